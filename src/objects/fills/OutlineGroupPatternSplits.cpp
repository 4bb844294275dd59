/*
 * Swaps the pattern that a fill lays out as split outlines among its children. SetNameParam looks
 * the name up in the library, takes the earlier pattern's splits away and puts the new ones where
 * the old ones lay. RemovePatternSplits does the taking away, with the caller's predicate deciding
 * which splits go, and LibraryPatternOutlines turns the library's objects into fill outlines. The
 * old splits have to go before the new ones are added, since both are children of the group and
 * the predicate would match the new ones as well.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

/// The library category that holds the pattern fills a fill lays out as splits.
constexpr char kPatternCategory[] = "Patterns";
constexpr int kWireframeFinished = 4;
constexpr int kConvertCloseMode = 0;
constexpr int kConvertEveryPart = 1;

// A rectangle with left 8 and right 3 becomes 3 to 8. UnitedBounds takes minima and maxima side by
// side, and unordered sides would give it a union that is too small.
CRect2D Normalised(const CRect2D& r)
{
    return CRect2D(
        std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom));
}

/// The centre of the object's rectangle, each coordinate the whole half of the sum of its two sides.
std::optional<CPoint2D> WholeCentre(COutlines& object)
{
    CRect2D rect;
    if (!object.GetBoundingRect(rect, 0))
        return std::nullopt;
    // Truncation goes towards zero: sides at 3 and 8 give 5, sides at -8 and -3 give -5.
    return CPoint2D(std::trunc((rect.left + rect.right) / 2.0), std::trunc((rect.top + rect.bottom) / 2.0));
}

bool IsPatternFrame(int splitKind)
{
    return splitKind == SplitKind::kPatternFrame || splitKind == SplitKind::kPatternFrameB;
}

bool UnderTiledGroup(const CCmplxFillOutline& outline)
{
    const CCmplxFillOutline* parent = outline.GetParentOutline();
    return parent && parent->GetOutlineKind() == OutlineType::kParent && parent->GetSplitKind() != SplitKind::kNone;
}

/// Whether a split of an earlier pattern goes when the pattern is taken away: pattern frames always, tiled
/// splits unless a tiled group of splits holds them.
bool GoesWithoutPattern(const CCmplxFillOutline& split)
{
    const int kind = split.GetSplitKind();
    return IsPatternFrame(kind) || (kind != SplitKind::kNone && !UnderTiledGroup(split));
}

/// The pattern's objects as split outlines, each laid out as a tile.
std::vector<std::unique_ptr<CCmplxFillOutline>> PatternSplits(ILibraryPattern& pattern)
{
    std::vector<std::unique_ptr<CCmplxFillOutline>> splits = LibraryPatternOutlines(pattern);
    const CPoint2D none;
    for (auto& split : splits) {
        const int kind = split->GetSplitKind();
        // Outlines without a split kind and those under a tiled group become tiles; frames and
        // other splits keep the kind they came with.
        if (kind == SplitKind::kNone || (!IsPatternFrame(kind) && UnderTiledGroup(*split)))
            split->SetSplitType(SplitKind::kTiled, none, none, nullptr);
    }
    return splits;
}

/// Moves the splits so that their united rectangle is centred on the centre, in whole halves.
void CentreSplits(std::vector<std::unique_ptr<CCmplxFillOutline>>& splits, const CPoint2D& centre)
{
    const std::optional<CRect2D> united = UnitedBounds(splits);
    if (!united)
        return;
    // With the centre at 10 and a union from 3 to 8 this is (20 - 11) / 2 = 4.5, cut to 4, so the
    // splits end up at 7 to 12. One shift for all of them keeps the layout of the pattern.
    const double dx = std::trunc((2.0 * centre.x - united->left - united->right) / 2.0);
    const double dy = std::trunc((2.0 * centre.y - united->top - united->bottom) / 2.0);
    for (auto& split : splits)
        split->Move(dx, dy);
}

} // namespace

std::optional<CRect2D> UnitedBounds(const std::vector<std::unique_ptr<CCmplxFillOutline>>& outlines)
{
    std::optional<CRect2D> united;
    for (const auto& outline : outlines) {
        CRect2D rect;
        if (!outline->GetBoundingRect(rect, 0))
            continue;
        rect = Normalised(rect);
        if (!united) {
            united = rect;
            continue;
        }
        united->left = std::min(united->left, rect.left);
        united->right = std::max(united->right, rect.right);
        united->top = std::min(united->top, rect.top);
        united->bottom = std::max(united->bottom, rect.bottom);
    }
    return united;
}

std::vector<std::unique_ptr<CCmplxFillOutline>> LibraryPatternOutlines(ILibraryPattern& pattern)
{
    std::vector<std::unique_ptr<COutlines>> objects;
    pattern.CopyPatternObjects(objects);
    std::vector<std::unique_ptr<CCmplxFillOutline>> outlines;
    const CPrjDefaults defaults;
    const auto take = [&outlines](std::unique_ptr<COutlines>& object) {
        // The cast comes before the release, so an object of another type stays with its list and
        // is destroyed with it.
        if (auto* outline = dynamic_cast<CCmplxFillOutline*>(object.get())) {
            object.release();
            outlines.emplace_back(outline);
            return true;
        }
        return false;
    };
    for (auto& object : objects) {
        if (object->ObjectType() == ObjectTypeCode::kComplexFillOutline) {
            take(object);
            continue;
        }
        std::vector<std::unique_ptr<COutlines>> converted;
        ConvertOutlineObject(
            *object, &defaults, ConversionTarget::kFillOutline, converted, kConvertCloseMode, kConvertEveryPart);
        for (auto& part : converted)
            if (take(part))
                outlines.back()->SetOutlineKind(OutlineType::kSplit);
    }
    return outlines;
}

int COutlineGroup::RemovePatternSplits(bool (*goes)(const CCmplxFillOutline&), CPoint2D* centre)
{
    int removed = 0;
    for (auto it = m_children.begin(); it != m_children.end();) {
        auto* split = IsSplitLine(it->get()) ? static_cast<CCmplxFillOutline*>(it->get()) : nullptr;
        if (!split || !goes(*split)) {
            ++it;
            continue;
        }
        // Each removed split that has a rectangle overwrites the centre, so the last one decides;
        // if none has, the caller's value stays.
        if (centre)
            if (std::optional<CPoint2D> own = WholeCentre(*split))
                *centre = *own;
        // The sub-selection holds bare pointers, so the split has to leave it before the erase
        // destroys the object.
        m_SubSelection.erase(std::remove(m_SubSelection.begin(), m_SubSelection.end(), split), m_SubSelection.end());
        // Records on the outlines after the split keep naming them by their places.
        DeleteOutlineRecords(static_cast<int>(it - m_children.begin()));
        it = m_children.erase(it);
        ++removed;
    }
    return removed;
}

int COutlineGroup::SetNameParam(const std::string& name)
{
    ILibraryPattern* pattern = FindLibraryPatternInCategory(name, kPatternCategory);
    if (!pattern) {
        // An unknown name changes nothing, while an empty one or one that starts with '*' takes
        // the pattern away.
        if (!name.empty() && name.front() != '*')
            return 0;
        return RemovePatternSplits(&GoesWithoutPattern, nullptr) > 0 ? 1 : 0;
    }
    // The fill's own centre is only the fallback for when no removed split supplies one, and the
    // origin the fallback for that.
    CPoint2D centre = WholeCentre(*this).value_or(CPoint2D());
    RemovePatternSplits(
        [](const CCmplxFillOutline& split) { return split.GetSplitKind() != SplitKind::kNone; }, &centre);
    std::vector<std::unique_ptr<CCmplxFillOutline>> splits = PatternSplits(*pattern);
    CentreSplits(splits, centre);
    for (auto& split : splits)
        AddChild(std::move(split));
    CalcWireframeAt(CPoint2D(), kWireframeFinished);
    return 1;
}

} // namespace corvantia
