/*
 * Reshapes and duplicates groups of design objects for a pattern program's arrangement. Scaling,
 * rotation and mirroring change the objects in place, so a block that is placed twice has to be
 * duplicated first. Scaling and rotation measure the group's bounds once, before the first object
 * moves, while mirroring works from the design origin and needs no bounds. The two tests at the
 * end of the setup tell reshapeable groups from lone markers and show which groups a repeat
 * multiplies.
 */
#include "designlib/shc/ShcArrangement.h"

#include "geometry/points/Rect2D.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia::designlib {

namespace {

/// Markers of the pattern program carry the top bit in their type code.
constexpr unsigned kMarkerTypeBit = 0x80000000u;
/// Scale values are hundredths of a percent, angles hundredths of a degree.
constexpr float kHundredth = 0.01f;
constexpr double kRadiansPerDegree = 0.017453292522222223;
/// Bounds start out empty: every real rectangle widens them.
constexpr double kEmptyEdge = 32000.0;
constexpr int kRegenerate = 1;
constexpr int kFitStitches = 1;
constexpr int kPlainBounds = 0;

// Rounds the magnitude and puts the sign back, so opposite values give opposite results however
// RoundToInt treats a half.
int RoundHalfAway(double value)
{
    return value < 0 ? -RoundToInt(-value) : RoundToInt(value);
}

/// Bounds with y growing upwards: top above bottom.
struct Bounds {
    // With no rectangle added, opposite edges cancel, (32000 - 32000) / 2, and Centre gives the
    // origin.
    double left = kEmptyEdge;
    double right = -kEmptyEdge;
    double top = -kEmptyEdge;
    double bottom = kEmptyEdge;

    // Both edges of an axis go into both comparisons, so a rectangle with left and right or top
    // and bottom swapped still widens the bounds.
    void Add(const CRect2D& rect)
    {
        left = std::min({left, rect.left, rect.right});
        right = std::max({right, rect.left, rect.right});
        top = std::max({top, rect.top, rect.bottom});
        bottom = std::min({bottom, rect.top, rect.bottom});
    }
    CPoint2D Centre() const { return {(left + right) / 2.0, (top + bottom) / 2.0}; }
};

// Objects that report no bounding rectangle have no say in the centre; a group of nothing else is
// centred on the origin.
CPoint2D GroupCentre(const CDesign& group)
{
    Bounds bounds;
    for (const auto& child : group.Children()) {
        CRect2D rect;
        if (child->GetBoundingRect(rect, kPlainBounds))
            bounds.Add(rect);
    }
    return bounds.Centre();
}

// Moves the rectangle without resizing it: left 50 and right 150 recentred on x 200 become 150 and
// 250.
CRect2D Recentred(const CRect2D& rect, const CPoint2D& centre)
{
    const CPoint2D now = rect.Centre();
    const double dx = centre.x - now.x;
    const double dy = centre.y - now.y;
    return CRect2D(rect.left + dx, rect.right + dx, rect.top + dy, rect.bottom + dy);
}

// For a kind without a branch here the result is null and the caller leaves the object out, so a
// new kind of marker needs a branch to appear in copied blocks.
std::unique_ptr<COutlines> CopyObject(const COutlines& object)
{
    if (const auto* borer = dynamic_cast<const CBorer*>(&object)) {
        auto copy = std::make_unique<CBorer>();
        copy->SetCenter(borer->GetCenter().x, borer->GetCenter().y);
        copy->SetWidth(borer->GetWidth());
        copy->GenerateStitches(kRegenerate);
        return copy;
    }
    if (const auto* stitches = dynamic_cast<const CExpStitch*>(&object)) {
        auto copy = std::make_unique<CExpStitch>();
        copy->m_stitches = stitches->m_stitches;
        return copy;
    }
    if (const auto* speed = dynamic_cast<const CSpeed*>(&object)) {
        auto copy = std::make_unique<CSpeed>();
        copy->SetSpeed(speed->GetSpeed());
        return copy;
    }
    if (const auto* width = dynamic_cast<const CBoreWidth*>(&object)) {
        auto copy = std::make_unique<CBoreWidth>();
        copy->m_nValue = width->m_nValue;
        return copy;
    }
    if (const auto* mirror = dynamic_cast<const CMirror*>(&object)) {
        auto copy = std::make_unique<CMirror>();
        copy->m_nValue = mirror->m_nValue;
        return copy;
    }
    if (const auto* rotation = dynamic_cast<const CRotation*>(&object)) {
        auto copy = std::make_unique<CRotation>();
        copy->m_nValue = rotation->m_nValue;
        return copy;
    }
    if (const auto* stop = dynamic_cast<const CStop*>(&object)) {
        auto copy = std::make_unique<CStop>();
        copy->SetValue(static_cast<std::int16_t>(stop->GetValue()));
        return copy;
    }
    if (const auto* pragma = dynamic_cast<const CPragma*>(&object)) {
        auto copy = std::make_unique<CPragma>();
        copy->SetValue(pragma->GetValue());
        return copy;
    }
    if (const auto* scale = dynamic_cast<const CScale*>(&object)) {
        auto copy = std::make_unique<CScale>();
        copy->m_nX = scale->m_nX;
        copy->m_nY = scale->m_nY;
        return copy;
    }
    if (const auto* end = dynamic_cast<const CBlockEnd*>(&object)) {
        auto copy = std::make_unique<CBlockEnd>();
        copy->m_nFirst = end->m_nFirst;
        copy->m_nSecond = end->m_nSecond;
        return copy;
    }
    if (const auto* needle = dynamic_cast<const CNeedlePosition*>(&object)) {
        auto copy = std::make_unique<CNeedlePosition>();
        copy->m_nWord = needle->m_nWord;
        copy->m_nByte = needle->m_nByte;
        return copy;
    }
    if (const auto* comment = dynamic_cast<const CComment*>(&object)) {
        // The copy keeps the value; its number stays what a new comment starts with.
        auto copy = std::make_unique<CComment>();
        copy->SetArgument(comment->GetArgument());
        return copy;
    }
    if (const auto* block = dynamic_cast<const CDesignBlock*>(&object)) {
        auto copy = std::make_unique<CDesignBlock>();
        copy->SetValue(block->GetValue());
        return copy;
    }
    return nullptr;
}

// Doubles the projection on the line and subtracts the point, which holds only for a direction of
// length one. With direction (1, 0), the point (3, 4) projects to 3 and becomes (3, -4).
CPoint2D Reflected(const CPoint2D& point, const CPoint2D& direction)
{
    const double along = point.x * direction.x + point.y * direction.y;
    return {2 * along * direction.x - point.x, 2 * along * direction.y - point.y};
}

} // namespace

// The count is tested first, so an empty group never has its first child looked at and passes as a
// design group.
bool IsDesignGroup(const CDesign& group)
{
    return !(
        group.GetChildCount() == 1 && (static_cast<unsigned>(group.GetChild(0)->ObjectType()) & kMarkerTypeBit) != 0);
}

bool StartsWithDesignBlock(const CDesign& group)
{
    return group.GetChildCount() > 0 && dynamic_cast<const CDesignBlock*>(group.GetChild(0));
}

std::unique_ptr<CDesign> CopyDesignGroup(const CDesign& group)
{
    auto copy = std::make_unique<CDesign>();
    copy->SetName(group.GetName());
    for (const auto& child : group.Children())
        if (auto object = CopyObject(*child))
            copy->AddChild(std::move(object));
    return copy;
}

void ScaleDesignGroup(CDesign& group, int horizontal, int vertical)
{
    // The factors are taken in single precision, as the machine's own tools take them.
    const float sx = static_cast<float>(horizontal) * kHundredth * kHundredth;
    // The two factors of 0.01 turn 10000 into 1, up to single-precision rounding.
    const float sy = static_cast<float>(vertical) * kHundredth * kHundredth;
    // Taken before the loop, because each fitted object would shift the bounds that the centre
    // comes from.
    const CPoint2D centre = GroupCentre(group);
    for (const auto& child : group.Children()) {
        CRect2D old;
        if (!child->GetBoundingRect(old, kPlainBounds))
            continue;
        // At half size, an object from 100 to 300 first becomes 50 to 150, since the edges are
        // scaled about the origin. Recentring on its own centre, 200, gives 150 to 250. With the
        // group's centre at 400, the object's centre then goes to 400 - 200 * 0.5 = 300, so it
        // ends at 250 to 350.
        const CPoint2D own = old.Centre();
        CRect2D scaled(RoundHalfAway(old.left * sx), RoundHalfAway(old.right * sx), RoundHalfAway(old.top * sy),
            RoundHalfAway(old.bottom * sy));
        scaled = Recentred(scaled, own);
        if (own != centre)
            scaled = Recentred(scaled,
                CPoint2D(centre.x + RoundHalfAway((own.x - centre.x) * sx),
                    centre.y + RoundHalfAway((own.y - centre.y) * sy)));
        child->FitToRect(scaled, old, kFitStitches);
        child->GenerateStitches(kRegenerate);
    }
}

void RotateDesignGroup(CDesign& group, int hundredthsOfDegree)
{
    const CPoint2D centre = GroupCentre(group);
    const double angle = hundredthsOfDegree * 0.01 * kRadiansPerDegree;
    for (const auto& child : group.Children())
        child->Rotate(angle, &centre);
}

void MirrorDesignGroup(CDesign& group, int hundredthsOfDegree)
{
    const double angle = hundredthsOfDegree * 0.01 * kRadiansPerDegree;
    // Cosine and sine give the length-one direction that Reflected relies on; 9000 gives the
    // vertical axis, which flips x.
    const CPoint2D direction(std::cos(angle), std::sin(angle));
    // Rounding is applied to the point going in, not to its image, so a slanted axis can still
    // leave fractional coordinates.
    const auto whole = [](const CPoint2D& point) { return CPoint2D(RoundToInt(point.x), RoundToInt(point.y)); };
    for (const auto& child : group.Children()) {
        if (auto* borer = dynamic_cast<CBorer*>(child.get())) {
            const CPoint2D reflected = Reflected(whole(borer->GetCenter()), direction);
            borer->SetCenter(reflected.x, reflected.y);
            borer->GenerateStitches(kRegenerate);
            continue;
        }
        for (CExpandedPoint& point : child->Stitches())
            point.SetPoint2D(Reflected(whole(point.GetPoint2D()), direction));
        // The points were changed directly, so the bounds that the object holds no longer describe
        // them.
        child->SetBoundsValid(0);
    }
}

} // namespace corvantia::designlib
