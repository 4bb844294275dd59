/*
 * Deletes selected stitches, selects by rubber band and draws the band for line objects. The
 * stitch selection lives in the document as raw pointers into the object's stitch array, so
 * replacing that array and refreshing the selection belong together. Point selection goes into a
 * list that the caller owns.
 */
#include "objects/runs/RunEditing.h"

#include "objects/core/Oru4Interfaces.h"
#include "objects/core/Outlines.h"
#include "platform/host/Prompts.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia::RunEditing {

namespace {

constexpr int kEditedStitches = 1;

// The corners may come in either order, so a band dragged up or to the left works too; points on
// the edge count as inside.
bool InRect(const CRect2D& rect, const CPoint2D& p)
{
    const double left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const double low = std::min(rect.top, rect.bottom), high = std::max(rect.top, rect.bottom);
    return p.x >= left && p.x <= right && p.y >= low && p.y <= high;
}

SurfacePoint Rounded(const CPoint2D& p)
{
    return {RoundToInt(p.x), RoundToInt(p.y)};
}

} // namespace

int DeleteSelectedStitches(COutlines& object, COru4DocInterface& document)
{
    std::vector<CExpandedPoint*>& selected = document.SelectedStitches();
    if (selected.empty()) {
        CurrentPrompts().Beep();
        return 0;
    }
    StitchArray& stitches = object.Stitches();
    if (stitches.size() < 2)
        return 0;
    // Selection is by address, not by value: two stitches at the same position stay distinct.
    const auto isSelected = [&](const CExpandedPoint* stitch) {
        return std::find(selected.begin(), selected.end(), stitch) != selected.end();
    };
    const int selectedCount = static_cast<int>(selected.size());
    int kept = -1;
    std::vector<bool> remove(stitches.size(), false);
    for (int i = static_cast<int>(stitches.size()) - 1; i >= 0; --i) {
        if (!isSelected(&stitches[i]))
            continue;
        remove[i] = true;
        // Runs once, at the highest selected index. With 4, 5 and 6 selected it gives 6 - 3 + 1 =
        // 4, where old stitch 7 lands after the removal.
        if (kept < 0)
            kept = i - selectedCount + 1;
    }
    StitchArray remaining;
    for (std::size_t i = 0; i < stitches.size(); ++i)
        if (!remove[i])
            remaining.push_back(stitches[i]);
    stitches = std::move(remaining);
    // The selected pointers refer to the replaced array, so both lists are emptied before a new
    // pointer goes in.
    selected.clear();
    document.CurrentStitches().clear();
    if (kept >= 0 && !stitches.empty()) {
        // When the last stitch was deleted, kept equals the new size and the clamp picks the new
        // last stitch.
        CExpandedPoint* next = &stitches[std::clamp(kept, 0, static_cast<int>(stitches.size()) - 1)];
        selected.push_back(next);
        document.CurrentStitches().push_back(next);
        document.UpdateViews(COru4DocInterface::kStitchesDeletedHint, &object);
    }
    object.SetArchiveContext(kEditedStitches);
    return 1;
}

int SelectInRect(
    COutlines& object, COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect)
{
    if (document && document->GetEditingMode() == kStitchEditingMode)
        return object.SelectStitchesInRect(document, rect);
    // Stays 0 when nothing was selected before and the band is empty; a hit overrides the cleared
    // code.
    int answer = 0;
    if (!selection.empty()) {
        selection.clear();
        answer = kSelectionCleared;
    }
    // The band takes the points where their marks are shown.
    for (DigitizePoint* point : object.MainPoints()) {
        const CPoint2D shown = object.ShownPointAt(*point);
        const CPoint2D rounded(std::round(shown.x), std::round(shown.y));
        if (InRect(rect, rounded)) {
            selection.push_back(point);
            answer = kSelected;
        }
    }
    return answer;
}

void DrawInvertedLine(Surface& surface, const CPoint2D& from, const CPoint2D& to)
{
    const RasterMode previous = surface.SetRasterMode(RasterMode::NotXor);
    surface.MoveTo(Rounded(from));
    surface.LineTo(Rounded(to));
    surface.SetRasterMode(previous);
}

CPoint2D ToDevice(const CPoint2D& position, int zoomPercent)
{
    constexpr double kFullZoom = 100.0;
    return {position.x * zoomPercent / kFullZoom, position.y * zoomPercent / kFullZoom};
}

} // namespace corvantia::RunEditing
