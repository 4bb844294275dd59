/*
 * Keeps a special stitch's point sequences at the sizes its users ask for, making each size once
 * and sharing it. The first entry of m_variants is the pattern as digitised, measured by
 * MeasureBaseVariant; it must exist before the other sizes, which BuildVariant scales from copies
 * of the outlines. GetSizedPoints records the user and hands out a pointer to the points, and that
 * forward pointer is the key by which ReleaseSizedPoints and GetVariantExtent find the entry
 * again. An extra size goes when its last user releases it.
 */
#include "document/patterns/Custom.h"

#include "document/PatternUse.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/runs/Connector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvantia {

namespace {

/// The stitch length of the connectors that pad a size to its length and bring it back to the baseline.
constexpr int kPaddingStitchLength = 25;
/// A first or last stitch farther than this from the baseline is led back to it.
constexpr int kBaselineTolerance = 4;
constexpr double kFullPercent = 100.0;

/// Turns the process-wide stitch generation on while it lives, when it was off.
class GenerationOn {
public:
    // Remembers whether this object did the switching, so that one made while generation is
    // already on leaves it on when it goes.
    GenerationOn() : m_switched(!IsStitchGenerationEnabled())
    {
        if (m_switched)
            SetStitchGenerationEnabled(true);
    }
    ~GenerationOn()
    {
        if (m_switched)
            SetStitchGenerationEnabled(false);
    }
    // A copy would switch generation off a second time, possibly while it is still needed.
    GenerationOn(const GenerationOn&) = delete;
    GenerationOn& operator=(const GenerationOn&) = delete;
    bool Switched() const { return m_switched; }

private:
    bool m_switched;
};

/// A rectangle with its left below its right and its bottom below its top (y upward).
CRect2D Normalised(CRect2D r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.bottom > r.top)
        std::swap(r.bottom, r.top);
    return r;
}

// A flat rectangle counts as empty too, so a level straight run has no say in the pattern's
// centre.
bool IsEmpty(const CRect2D& r)
{
    return r.left >= r.right || r.bottom >= r.top;
}

/// Scales one copy: x about the pattern's x centre, y about the baseline.
void ScaleObject(COutlines& object, int xc, int yc, int dy, float sx, float sy)
{
    CRect2D source;
    if (!object.GetBoundingRect(source, 0))
        return;
    source = Normalised(source);
    // Scaled about the origin first, for its size alone; the moves below then put its centre in
    // place.
    CRect2D target(static_cast<int>(source.left * sx), static_cast<int>(source.right * sx),
        static_cast<int>(source.top * sy), static_cast<int>(source.bottom * sy));
    const double t = std::trunc((source.left + source.right) / 2.0);
    const double u = std::trunc((source.top + source.bottom) / 2.0);
    const double cx = std::trunc((target.left + target.right) / 2.0);
    const double cy = std::trunc((target.top + target.bottom) / 2.0);
    double moveX = t - cx, moveY = u - cy;
    // An object centred on the pattern keeps its x and moves up or down by dy alone. For others
    // the offset from the centre is scaled: with yc = 10, sy = 2 and dy = 10, a centre at y 14
    // goes to (14 - 10) * 2 + 10 + 10 = 28, twice its height above the baseline.
    if (t == xc && u == yc) {
        moveY += dy;
    } else {
        moveX = static_cast<int>((t - xc) * sx + xc) - cx;
        moveY = static_cast<int>((u - yc) * sy + yc + dy) - cy;
    }
    target = CRect2D(target.left + moveX, target.right + moveX, target.top + moveY, target.bottom + moveY);
    object.FitToRect(target, source, 0);
    object.GenerateStitches(1);
}

/// Leads the sequence from the baseline and back to it, padded to the size's length.
void PadToLength(StitchObjectList& copies, const SizedPoints& entry)
{
    COutlines& first = *copies.front();
    COutlines& last = *copies.back();
    if (first.GetStitchCount() == 0 || last.GetStitchCount() == 0 || first.Stitches().empty()
        || last.Stitches().empty())
        return;
    const CPoint2D p = first.Stitches().front().GetPoint2D();
    const CPoint2D q = last.Stitches().back().GetPoint2D();
    int before = 0, after = 0;
    // At 100 percent the scaling itself gives the length. Otherwise the difference is split
    // between both ends: length 120 with stitches spanning 60 gives 30 and 30, and an odd gap of
    // 61 gives 30 and 31. Above 100 percent the gap is negative and the connectors run backwards.
    if (entry.xPercent != kFullPercent) {
        const int gap = entry.length - static_cast<int>(q.x - p.x);
        before = gap / 2;
        after = gap - before;
    }
    first.SetConnector(nullptr);
    const auto px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    const auto qx = static_cast<int>(q.x), qy = static_cast<int>(q.y);
    // The connectors run level at the stitch's own height; the step to the baseline itself is
    // added when ExtractSequence fills the points.
    if (std::abs(p.y) > kBaselineTolerance || before != 0)
        first.SetConnector(std::make_unique<CConnector>(px - before, py, px, py, kPaddingStitchLength, 1));
    if (std::abs(q.y) > kBaselineTolerance || after != 0) {
        auto closing = std::make_unique<CConnector>(qx, qy, qx + after, qy, kPaddingStitchLength, 1);
        closing->GenerateStitches(1);
        copies.push_back(std::move(closing));
    }
}

} // namespace

CSpecialStitch::CSpecialStitch() = default;
CSpecialStitch::CSpecialStitch(std::filesystem::path path, std::string name) : CCustom(std::move(path), std::move(name))
{
}
CSpecialStitch::~CSpecialStitch() = default;

// Users of any size are looked for first, which spares the search through the open documents when
// one is found.
bool CSpecialStitch::IsInUse() const
{
    const bool sized = std::any_of(
        m_variants.rbegin(), m_variants.rend(), [](const SizedPoints& entry) { return !entry.users.empty(); });
    return sized || OpenDocumentUses(*this, CustomType::kDecorativeStitch);
}

void CSpecialStitch::MeasureBaseVariant()
{
    SizedPoints& base = m_variants.front();
    // The users are carried over the reset, but the old points are destroyed, so pointers to them
    // handed out earlier end here.
    std::vector<const CObject*> users = std::move(base.users);
    base = SizedPoints();
    base.users = std::move(users);
    base.forward = std::make_unique<SizedPoints::Points>();
    ExtractSequence(m_outlines, base);
    if (base.forward->empty())
        return;
    // Signed: a pattern that ends to the left of its start gets a negative length, and
    // BuildVariant makes no other size from it.
    base.length = static_cast<int>(base.forward->back().GetPoint().x - base.forward->front().GetPoint().x);
}

// Drops the other sizes together with the base's users, so no pointer handed out before may be
// used afterwards.
void CSpecialStitch::RebuildBaseVariant()
{
    m_variants.resize(1);
    m_variants.front() = SizedPoints();
    m_mirrored.clear();
    MeasureBaseVariant();
}

// Null for a pattern without outlines, a length below 1 or a percentage not above 0, and also for
// the reversed points of a pattern that cannot be reversed. The points can be present but empty
// when the base has no length to scale from.
const SizedPoints::Points* CSpecialStitch::GetSizedPoints(
    const CObject* user, int length, double yPercent, double xPercent, bool reversed)
{
    if (!m_bPrepared)
        LoadPattern();
    if (m_outlines.empty() || length < 1 || yPercent <= 0.0 || xPercent <= 0.0)
        return nullptr;
    const auto answer
        = [reversed](const SizedPoints& entry) { return reversed ? entry.reversed.get() : entry.forward.get(); };
    for (SizedPoints& entry : m_variants)
        if (entry.length == length && entry.yPercent == yPercent && entry.xPercent == xPercent && entry.forward) {
            // Added on each request, so a user that asks twice must release twice.
            entry.users.push_back(user);
            if (entry.forward->empty())
                BuildVariant(entry);
            return answer(entry);
        }
    // Growing m_variants may move its entries, but the points sit behind their own pointers and
    // keep their address.
    SizedPoints& entry = m_variants.emplace_back();
    entry.forward = std::make_unique<SizedPoints::Points>();
    entry.length = length;
    entry.yPercent = yPercent;
    entry.xPercent = xPercent;
    entry.users.push_back(user);
    BuildVariant(entry);
    return answer(entry);
}

void CSpecialStitch::ReleaseSizedPoints(const CObject* user, const SizedPoints::Points* forward)
{
    for (std::size_t i = m_variants.size(); i-- > 0;) {
        SizedPoints& entry = m_variants[i];
        if (entry.forward.get() != forward)
            continue;
        const auto found = std::find(entry.users.begin(), entry.users.end(), user);
        if (found == entry.users.end())
            return;
        entry.users.erase(found);
        // The base stays even without users, since the other sizes are scaled from it.
        if (i != 0 && entry.users.empty())
            m_variants.erase(m_variants.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

bool CSpecialStitch::GetVariantExtent(const SizedPoints::Points* forward, int* highest, int* lowest)
{
    if (!m_bPrepared)
        LoadPattern();
    for (const SizedPoints& entry : m_variants)
        if (entry.forward.get() == forward) {
            *highest = entry.highestY;
            *lowest = entry.lowestY;
            return true;
        }
    *highest = *lowest = 0;
    return false;
}

// The length loses its fraction, so 59.9 shares the entry of 59, and anything below 1 gives null.
const std::vector<DigitizePt>* CSpecialStitch::MakeInstance(
    const CObject* user, double repeatLength, double heightPercent, double widthPercent)
{
    return GetSizedPoints(user, static_cast<int>(repeatLength), heightPercent, widthPercent, false);
}

void CSpecialStitch::ReleaseInstance(const CObject* user, const std::vector<DigitizePt>* instance)
{
    ReleaseSizedPoints(user, instance);
}

// Unlike GetVariantExtent, which sets both values to 0 for unknown points, this leaves the
// caller's values untouched.
bool CSpecialStitch::GetInstanceExtent(const std::vector<DigitizePt>* instance, int& lowest, int& highest)
{
    int top = 0;
    int bottom = 0;
    if (!GetVariantExtent(instance, &top, &bottom))
        return false;
    lowest = bottom;
    highest = top;
    return true;
}

int CSpecialStitch::GetWidthInt() const
{
    return m_variants.front().length;
}

// The extent is widened from 0, so the baseline is part of it: stitches between y 8 and 20 give a
// height of 20.
int CSpecialStitch::GetHeightInt() const
{
    const SizedPoints& base = m_variants.front();
    return std::abs(base.highestY - base.lowestY);
}

void CSpecialStitch::BuildVariant(SizedPoints& entry)
{
    // A pattern that ends where it starts has no length to scale another length from.
    if (m_variants.front().length < 1)
        return;
    StitchObjectList copies;
    for (const auto& object : m_outlines)
        copies.push_back(object->Clone());
    CRect2D box;
    bool any = false;
    for (const auto& copy : copies) {
        CRect2D rect;
        if (!copy->GetBoundingRect(rect, 0))
            continue;
        rect = Normalised(rect);
        if (IsEmpty(rect))
            continue;
        box = any ? CRect2D(std::min(box.left, rect.left), std::max(box.right, rect.right), std::max(box.top, rect.top),
                  std::min(box.bottom, rect.bottom))
                  : rect;
        any = true;
    }
    const int xc = static_cast<int>(box.left + box.right) / 2;
    const int yc = static_cast<int>(box.bottom + box.top) / 2;
    const SizedPoints& base = m_variants.front();
    // Length 120 from a base of 80 gives 1.5; at 50 percent width and 100 percent height, sx is
    // 0.75 and sy 1.5. With yc = 10, dy is 15 - 10 = 5, the rise of the centre when y is scaled
    // from the baseline.
    const float ratio = static_cast<float>(entry.length) / static_cast<float>(base.length);
    const float sx = ratio * static_cast<float>(entry.xPercent) / 100.0f;
    const float sy = ratio * static_cast<float>(entry.yPercent) / 100.0f;
    const int dy = static_cast<int>(sy * yc) - yc;

    // Lives to the end of the method, because ExtractSequence generates stitches as well when it
    // turns copies round for the reversed points.
    const GenerationOn generation;
    for (std::size_t i = 0; i < copies.size();) {
        // A connector must not stand before other objects: the index stays put while elements are
        // taken off the back, so those behind it would go first.
        if (copies[i]->ObjectType() == ObjectTypeCode::kConnector) {
            // Connectors stand at the end of a pattern: the last element goes.
            copies.pop_back();
            if (i >= copies.size())
                break;
            continue;
        }
        ScaleObject(*copies[i], xc, yc, dy, sx, sy);
        ++i;
    }
    if (!copies.empty())
        PadToLength(copies, entry);
    // Refills the vector that the entry already holds, so a pointer handed out while it was empty
    // stays valid.
    ExtractSequence(copies, entry);
}

} // namespace corvantia
