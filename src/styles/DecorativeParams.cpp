/*
 * Holds the settings of a decorative or sequin pattern together with the objects that draw it, and
 * copies, measures and transforms them. The objects are stored as CObject and reached through
 * IPatternObject, and those without that interface are passed over. CopyFrom takes the objects
 * only when the pattern name changes, while assignment takes them in either case. Both measuring
 * calls regenerate the main pattern first, and GetPatternLength also moves it to the origin.
 */
#include "styles/DecorativeParams.h"

#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "styles/PatternObject.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <optional>

namespace corvantia {
namespace {

/// A measured pattern is never flatter than this.
constexpr double kLeastPatternHeight = 4.0;
/// Type code of the sequin drop among a pattern's objects.
constexpr int kSequinObjectType = static_cast<int>(0x80000080u);

std::unique_ptr<CCustomID> CopyId(const CCustomID* id)
{
    return id ? std::make_unique<CCustomID>(*id) : nullptr;
}

// A null entry also gives null here, so callers need only the one test.
IPatternObject* AsPatternObject(const std::unique_ptr<CObject>& object)
{
    return dynamic_cast<IPatternObject*>(object.get());
}

void CopyObjects(CDecorativeParams::PatternObjects& target, const CDecorativeParams::PatternObjects& source)
{
    // The clones are gathered apart and moved in at the end, so the target keeps its old objects
    // if cloning throws. Objects without the pattern interface are left out of the copy.
    CDecorativeParams::PatternObjects copies;
    for (const auto& object : source)
        if (const IPatternObject* member = AsPatternObject(object))
            copies.push_back(member->ClonePatternObject());
    target = std::move(copies);
}

void Regenerate(const CDecorativeParams::PatternObjects& objects)
{
    for (const auto& object : objects)
        if (IPatternObject* member = AsPatternObject(object))
            member->RegenerateAsPattern();
}

void Transform(const CDecorativeParams::PatternObjects& objects, const CAffineTransformation& transformation)
{
    for (const auto& object : objects)
        if (IPatternObject* member = AsPatternObject(object)) {
            member->TransformAsPattern(transformation);
            // Regenerating follows the transformation, so that what the object generates matches
            // its new position.
            member->RegenerateAsPattern();
        }
}

// The vertical axis points up here: top 8, bottom 2 united with top 5, bottom -1 gives top 8,
// bottom -1. The first rectangle is taken as it stands.
void Unite(std::optional<CRect2D>& united, const CRect2D& rect)
{
    if (!united) {
        united = rect;
        return;
    }
    united->left = std::min(united->left, rect.left);
    united->right = std::max(united->right, rect.right);
    united->top = std::max(united->top, rect.top);
    united->bottom = std::min(united->bottom, rect.bottom);
}

/// The union of the objects' rectangles, each ordered so that its top is the larger vertical value.
std::optional<CRect2D> UnitedBounds(const CDecorativeParams::PatternObjects& objects)
{
    std::optional<CRect2D> united;
    for (const auto& object : objects) {
        IPatternObject* member = AsPatternObject(object);
        CRect2D rect;
        // Objects that report no bounds do not count; when none does, the result is empty instead
        // of a rectangle at zero.
        if (member && member->PatternBounds(rect))
            Unite(united, rect);
    }
    return united;
}

} // namespace

CDecorativeParams::CDecorativeParams() = default;
CDecorativeParams::~CDecorativeParams() = default;

// Starts from a default object and leaves the copying to assignment, so both follow the same rules
// for pattern objects.
CDecorativeParams::CDecorativeParams(const CDecorativeParams& other) : CObject()
{
    *this = other;
}

CDecorativeParams& CDecorativeParams::operator=(const CDecorativeParams& other)
{
    if (this == &other)
        return *this;
    // A copy takes every pattern object, whatever the names.
    const bool samePattern = m_strPattern1 == other.m_strPattern1;
    // The names must be compared before CopyFrom, which makes them equal. Afterwards it could not
    // be told which object lists CopyFrom had already taken and which are still to be copied.
    const bool sameSequinPattern = m_strPattern2 == other.m_strPattern2;
    m_nDeco3 = other.m_nDeco3;
    m_dSpacingX = other.m_dSpacingX;
    m_dSpacingY = other.m_dSpacingY;
    CopyFrom(other);
    // With equal names CopyFrom left the objects alone, so they are taken here. With different
    // names it has already cloned them, and doing it again would only repeat the work.
    if (samePattern) {
        TakePatternObjects(m_pattern, other.m_pattern, other);
        TakePatternObjects(m_objects, other.m_objects, other);
    }
    if (sameSequinPattern)
        TakePatternObjects(m_sequinPattern, other.m_sequinPattern, other);
    return *this;
}

void CDecorativeParams::CopyFrom(const CDecorativeParams& source)
{
    if (this == &source)
        return;
    m_pPatternId1 = CopyId(source.m_pPatternId1.get());
    m_pPatternId2 = CopyId(source.m_pPatternId2.get());
    m_pPatternId3 = CopyId(source.m_pPatternId3.get());
    m_dPatternLength = source.m_dPatternLength;
    m_dPatternHeight = source.m_dPatternHeight;
    m_strDecorativePattern = source.m_strDecorativePattern;
    m_strSequinPattern = source.m_strSequinPattern;
    m_strSequinShape = source.m_strSequinShape;
    m_nDeco1 = source.m_nDeco1;
    m_nAutoAdjust = source.m_nAutoAdjust;
    m_nScalePercent = source.m_nScalePercent;
    m_dTargetY = source.m_dTargetY;
    m_dTargetX = source.m_dTargetX;
    m_nSequinColor = source.m_nSequinColor;
    m_nDeco5 = source.m_nDeco5;
    m_strDeco = source.m_strDeco;
    m_dDeco6 = source.m_dDeco6;
    m_dHeightPercent = source.m_dHeightPercent;
    m_dAngle = source.m_dAngle;
    m_dDeco7 = source.m_dDeco7;
    m_nKind = source.m_nKind;
    m_nSubType = source.m_nSubType;
    m_nFeedDirection = source.m_nFeedDirection;
    m_nSequinCompensation = source.m_nSequinCompensation;
    m_nDeco10 = source.m_nDeco10;
    m_nDeco11 = source.m_nDeco11;
    m_nDeco12 = source.m_nDeco12;
    // The rows sewn the other way belong to the pattern.
    if (m_strPattern1 != source.m_strPattern1) {
        TakePatternObjects(m_pattern, source.m_pattern, source);
        TakePatternObjects(m_objects, source.m_objects, source);
        m_strPattern1 = source.m_strPattern1;
    }
    if (m_strPattern2 != source.m_strPattern2) {
        TakePatternObjects(m_sequinPattern, source.m_sequinPattern, source);
        m_strPattern2 = source.m_strPattern2;
    }
}

void CDecorativeParams::TakePatternObjects(
    PatternObjects& target, const PatternObjects& objects, const CDecorativeParams& source)
{
    CopyObjects(target, objects);
    // An empty source list still empties the target, but leaves the spacing and the state set by
    // SetPatternCurrent as they are.
    if (objects.empty())
        return;
    // The copies are as large as the source made them, and their holder lays them out afresh.
    m_dSpacingX = source.m_dSpacingX;
    m_dSpacingY = source.m_dSpacingY;
    SetPatternCurrent(false);
}

// Measures from the first stitch to the end of the last object that has stitches, and stores
// length and height. For stitches (10,5), (14,8), (30,5) and no separate end point the length is
// 20, and the height of 3 is raised to 4. The pattern is then moved by (-10,-5), so a second call
// finds the same length and nothing left to move.
double CDecorativeParams::GetPatternLength()
{
    Regenerate(m_pattern);
    std::optional<CPoint2D> first;
    std::optional<CPoint2D> last;
    double lowest = 0.0;
    double highest = 0.0;
    for (const auto& object : m_pattern) {
        const IPatternObject* member = AsPatternObject(object);
        if (!member)
            continue;
        const std::vector<CPoint2D> stitches = member->PatternStitchPoints();
        if (stitches.empty())
            continue;
        for (const CPoint2D& stitch : stitches) {
            // The first stitch sets both limits; the initial zeros would otherwise stretch the
            // height of a pattern lying away from zero.
            lowest = first ? std::min(lowest, stitch.y) : stitch.y;
            highest = first ? std::max(highest, stitch.y) : stitch.y;
            if (!first)
                first = stitch;
        }
        // An object's own end point takes precedence over its last stitch, and each later object
        // with stitches replaces the value.
        last = member->PatternEndPoint().value_or(stitches.back());
    }
    // Without a stitch there is no start to move to the origin, so the pattern stays in place with
    // length 0 and the least height.
    if (!first) {
        m_dPatternLength = 0.0;
        m_dPatternHeight = kLeastPatternHeight;
        return m_dPatternLength;
    }
    m_dPatternLength = first->Distance(*last);
    m_dPatternHeight = std::max(highest - lowest, kLeastPatternHeight);
    CAffineTransformation toOrigin;
    toOrigin.Translate(-first->x, -first->y);
    Transform(m_pattern, toOrigin);
    return m_dPatternLength;
}

// Answers false and leaves the rectangle untouched when nothing has bounds.
bool CDecorativeParams::GetPatternRect(CRect2D& rect)
{
    Regenerate(m_pattern);
    std::optional<CRect2D> united = UnitedBounds(m_pattern);
    if (m_nKind == kSequinKind) {
        std::optional<CPoint2D> sequinEnd;
        // With several sequin drops the last one in the list decides the position.
        for (const auto& object : m_pattern)
            if (const IPatternObject* member = AsPatternObject(object);
                member && member->PatternObjectType() == kSequinObjectType)
                sequinEnd = member->PatternEndPoint();
        std::optional<CRect2D> sequin = UnitedBounds(m_sequinPattern);
        if (sequin && sequinEnd) {
            // The sequin drawing has coordinates of its own, so its bounds are shifted to centre
            // on the drop: centre (1,1) and drop (11,6) give a shift of (10,5). The sequin objects
            // themselves are not moved.
            const CPoint2D shift = *sequinEnd - sequin->Centre();
            Unite(united,
                CRect2D(
                    sequin->left + shift.x, sequin->right + shift.x, sequin->top + shift.y, sequin->bottom + shift.y));
        }
    }
    if (!united)
        return false;
    rect = *united;
    // The caller can rely on top being no smaller than bottom.
    if (rect.bottom > rect.top)
        std::swap(rect.top, rect.bottom);
    return true;
}

// Both object lists get the same transformation so that they stay aligned; the sequin drawing is
// left out.
void CDecorativeParams::TransformPattern(const CAffineTransformation& transformation)
{
    Transform(m_pattern, transformation);
    Transform(m_objects, transformation);
}

void CDecorativeParams::RegeneratePattern()
{
    Regenerate(m_pattern);
    Regenerate(m_objects);
}

// Keeps a copy, so the caller's id need not outlive the call; null clears the stored one.
void CDecorativeParams::SetPatternId(const CCustomID* id)
{
    m_pPatternId3 = CopyId(id);
}

void CDecorativeParams::SetSequinIds(const CCustomID* pattern, const CCustomID* sequin)
{
    // The pattern goes into the second id and the sequin into the first, the reverse of the
    // parameter order.
    m_pPatternId2 = CopyId(pattern);
    m_pPatternId1 = CopyId(sequin);
}

} // namespace corvantia
