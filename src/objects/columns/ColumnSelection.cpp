/*
 * Selects what lies in a rectangle or region and sets up the column's direction lines. In stitch
 * editing mode the column's stitches go into the document's selection; otherwise the points of
 * both rails go into the caller's. The rectangle tests replace the earlier selection, while the
 * region test adds to it. The answer is a view hint, or 0 when there is nothing to report.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/Region2D.h"
#include "objects/columns/Column.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>

namespace corvantia {

namespace {

/// View hints of a selection made or cleared.
constexpr int kSelectionMade = 45400;
constexpr int kSelectionCleared = 45401;
/// The document edits single stitches in this mode.
constexpr int kStitchEditing = 3;

/// Left and top edges inside, right and bottom outside, whatever way round the rectangle's sides are given.
bool Inside(const CRect2D& rect, const CPoint2D& p)
{
    const double left = std::min(rect.left, rect.right);
    const double right = std::max(rect.left, rect.right);
    const double low = std::min(rect.top, rect.bottom);
    const double high = std::max(rect.top, rect.bottom);
    // Rectangles that only share an edge never hold the same point, and one without width or
    // height holds none. Rail points arrive rounded: with edges at 10 and 20, 19.6 becomes 20 and
    // falls outside.
    return p.x >= left && p.x < right && p.y >= low && p.y < high;
}

CPoint2D Rounded(const CPoint2D& p)
{
    return CPoint2D(RoundToInt(p.x), RoundToInt(p.y));
}

} // namespace

int CColumn::HitTestVector(COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect)
{
    if (document && document->GetEditingMode() == kStitchEditing)
        return HitTestVector(document, rect);
    // Worked out before the clearing, so that a test which finds nothing can still report that an
    // earlier selection is gone.
    const int answer = selection.empty() ? 0 : kSelectionCleared;
    selection.clear();
    for (const DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        for (DigitizePoint* point : *rail)
            if (Inside(rect, Rounded(ShownPointAt(*point))))
                selection.push_back(point);
    return selection.empty() ? answer : kSelectionMade;
}

int CColumn::SelectInRegion(EditContext& context, const CRegion2D& region)
{
    if (context.editMode == kStitchEditing) {
        if (!context.document)
            return 0;
        auto& selected = context.document->SelectedStitches();
        for (CExpandedPoint& stitch : m_stitches) {
            const IntPoint p = stitch.GetPoint();
            if (region.Contains(CPoint2D(p.x, p.y)))
                selected.push_back(&stitch);
        }
        return selected.empty() ? 0 : kSelectionMade;
    }
    for (const DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        for (DigitizePoint* point : *rail)
            if (region.Contains(Rounded(ShownPointAt(*point))))
                context.selection.push_back(point);
    // Entries from before the call count too, so this can report a selection even when the region
    // holds no point.
    return context.selection.empty() ? 0 : kSelectionMade;
}

int CColumn::HitTestVector(COru4DocInterface* document, const CRect2D& rect)
{
    if (!document || document->GetEditingMode() != kStitchEditing)
        return 0;
    auto& selected = document->SelectedStitches();
    auto& current = document->CurrentStitches();
    const int answer = selected.empty() && current.empty() ? 0 : kSelectionCleared;
    selected.clear();
    current.clear();
    // The document gets pointers into m_stitches, which hold only until the column's stitches are
    // generated anew.
    for (CExpandedPoint& stitch : m_stitches) {
        const IntPoint p = stitch.GetPoint();
        if (Inside(rect, CPoint2D(p.x, p.y)))
            selected.push_back(&stitch);
    }
    return selected.empty() ? answer : kSelectionMade;
}

void CColumn::InitDirectionPoints()
{
    if (ObjectType() != ObjectTypeCode::kColumnFree && !m_bHasDirectionPoints) {
        std::vector<TypedPoint> typed;
        for (const DigitizePt& p : m_outlinePts1)
            typed.push_back({p.GetPoint(), p.GetKind()});
        // Only the first rail is measured, and its section numbers serve both rails. With four
        // keys, sections 1 and 2 get a line; with two or fewer, none does.
        CMeasuredPath path;
        path.Build(typed, false);
        // One line from the start of each inner section of the first rail to the same section of the second.
        for (int i = 1; i + 1 < path.GetKeyCount(); ++i)
            m_directionPoints.push_back({{0, i, 0.0}, {1, i, 0.0}, 0});
    }
    // Set even when no line was added, so a later call does not add lines again.
    m_bHasDirectionPoints = 1;
}

} // namespace corvantia
