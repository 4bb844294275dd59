/*
 * Copies lists of outline objects, steps point, object and stitch selections forward or back, and
 * draws the marks that go with stitches. The stepping functions look up the present selection in
 * an ordered list, stop at its ends, and report whether anything changed, so a caller can tell a
 * real move from a blocked one. StepStitchSelection gathers an object's stitches and hands them to
 * SelectStitchStep. The two drawing methods split on m_nHighlight: one works when it is zero, the
 * other when it is set.
 */
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/drawing/StitchCursor.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The cross around the last stitch that marks an object's end: four strokes leaving an open centre.
constexpr int kEndMarkInner = 4;
constexpr int kEndMarkOuter = 16;
constexpr int kEndMarkPenWidth = 5;

} // namespace

// Deep-copies by writing the objects to a memory archive and reading them back, so the copies
// share no ownership with the source; the results are appended to what destination already holds.
void CopyObjectList(std::vector<std::unique_ptr<COutlines>>& destination,
    const std::vector<std::unique_ptr<COutlines>>& source, bool clearIndexes)
{
    if (source.empty())
        return;
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        store.WriteCount(source.size());
        for (const auto& object : source)
            store.WriteObject(object.get());
        // The stored data must be complete before the file is rewound and read, hence the close
        // and the inner scope.
        store.Close();
    }
    file.Seek(0);
    CArchive load(&file, CArchive::load);
    const std::size_t count = load.ReadCount(2);
    // Loading finishes before destination is touched, so an exception while reading leaves it as
    // it was.
    std::vector<std::unique_ptr<COutlines>> copies;
    for (std::size_t i = 0; i < count; ++i)
        copies.emplace_back(load.ReadObjectOf<COutlines>());
    // This list points at the new objects alone and stays valid when ownership moves to
    // destination, so objects that were already there are not passed to ClearNameIndexes.
    OutlineList copied;
    for (auto& copy : copies) {
        copied.push_back(copy.get());
        destination.push_back(std::move(copy));
    }
    if (clearIndexes)
        COutlines::ClearNameIndexes(copied);
}

int COutlines::SelectStitchStep(const std::vector<CExpandedPoint*>& stitches, std::vector<CExpandedPoint*>& current,
    int steps, bool forward, COru4ViewInterface* view)
{
    if (stitches.empty())
        return 0;
    CExpandedPoint* previous = current.empty() ? nullptr : current.front();
    std::ptrdiff_t index = 0;
    int walks = steps;
    if (previous) {
        const auto found = std::find(stitches.begin(), stitches.end(), previous);
        index = found == stitches.end() ? 0 : found - stitches.begin();
        // The walk records a stitch before advancing, so its first turn lands on the current
        // stitch and one extra turn is needed. From index 3 with one step forward, two turns land
        // on 3 and then 4.
        walks = steps + 1;
    } else if (!forward) {
        index = static_cast<std::ptrdiff_t>(stitches.size()) - 1;
    }
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(stitches.size()) - 1;
    CExpandedPoint* landed = nullptr;
    for (int i = 0; i < walks; ++i) {
        landed = stitches[static_cast<std::size_t>(index)];
        index = std::clamp(index + (forward ? 1 : -1), std::ptrdiff_t{0}, last);
    }
    // Landing on the same stitch still counts as a change when several were selected, because the
    // selection then shrinks to one.
    if ((!landed || landed == previous) && (!previous || current.size() <= 1))
        return 0;
    if (previous && view)
        view->EraseStitchHighlight(*previous);
    current.clear();
    if (landed)
        current.push_back(landed);
    return 1;
}

void COutlines::SetBoundsValid(int valid)
{
    m_bBoundsValid = valid;
}

bool COutlines::StepSelection(
    const std::vector<DigitizePoint*>& list, std::vector<DigitizePoint*>& selection, int count, bool forward) const
{
    if (list.empty())
        return false;
    const DigitizePoint* reference = selection.empty() ? nullptr : selection.back();
    const auto found = std::find(list.begin(), list.end(), reference);
    const bool referenced = reference && found != list.end();
    if (!referenced && count == 0)
        return false;
    const int last = static_cast<int>(list.size()) - 1;
    int target = 0;
    if (referenced) {
        const int from = static_cast<int>(found - list.begin());
        // In a list of 10, stepping 5 forward from index 8 gives 13, clamped to 9.
        target = std::clamp(forward ? from + count : from - count, 0, last);
    } else {
        // The first step from outside the list lands on its first (or last) point.
        target = std::clamp(forward ? count - 1 : last - (count - 1), 0, last);
    }
    if (list[static_cast<std::size_t>(target)] == reference && selection.size() <= 1)
        return false;
    if (reference)
        selection.clear();
    // When m_bLocked is set nothing takes the place of the dropped selection, and the result is
    // still true.
    if (!m_bLocked)
        selection.push_back(list[static_cast<std::size_t>(target)]);
    return true;
}

int COutlines::StepSelection(
    OutlineList& selection, const OutlineList& candidates, bool forward, COru4ViewInterface* view)
{
    if (candidates.empty())
        return 0;
    COutlines* next = nullptr;
    const auto found
        = selection.empty() ? candidates.end() : std::find(candidates.begin(), candidates.end(), selection.front());
    // The neighbour is taken without wrapping; at either end next stays null and the call returns
    // 0.
    if (found != candidates.end()) {
        if (forward && found + 1 != candidates.end())
            next = *(found + 1);
        else if (!forward && found != candidates.begin())
            next = *(found - 1);
    } else if (selection.size() > 1) {
        // The first selected object is not a candidate: a selection of several then collapses to
        // its last object.
        next = selection.back();
    }
    // A non-null next implies a non-empty selection, so back() is valid here and below.
    if (!next || (next == selection.back() && selection.size() <= 1))
        return 0;
    if (view)
        view->DrawUnselected(*selection.back());
    selection.clear();
    selection.push_back(next);
    return 1;
}

int COutlines::StepStitchSelection(std::vector<CExpandedPoint*>& current, bool forward, COru4ViewInterface* view)
{
    const int count = GetStitchCount();
    // The list is rebuilt for each step and emptied afterwards, because it points into the stitch
    // arrays and would dangle once they change.
    m_stitchRefs.clear();
    for (int i = 0; i < count; ++i)
        if (CExpandedPoint* stitch = GetStitch(i))
            m_stitchRefs.push_back(stitch);
    const int changed = SelectStitchStep(m_stitchRefs, current, 1, forward, view);
    m_stitchRefs.clear();
    return changed;
}

// Tests with one point size but extends by two, so a point just inside an edge also pushes it out.
// With size 5 and left at 100, x = 103 reaches 98 and left becomes 93. Top is the larger y.
CRect2D COutlines::ExtendRectByPoints(const std::vector<DigitizePoint*>& points, CRect2D rect) const
{
    const double m = m_nPointSize;
    const auto extend = [&](const DigitizePoint* point) {
        const CPoint2D p = point->GetPoint();
        if (rect.left > p.x - m)
            rect.left = std::trunc(p.x - 2 * m);
        if (rect.right < p.x + m)
            rect.right = std::trunc(p.x + 2 * m);
        if (rect.top < p.y + m)
            rect.top = std::trunc(p.y + 2 * m);
        if (rect.bottom > p.y - m)
            rect.bottom = std::trunc(p.y - 2 * m);
    };
    for (const DigitizePoint* point : points)
        extend(point);
    for (const DigitizePoint* point : m_pointIds)
        extend(point);
    return rect;
}

void COutlines::DrawStitchSymbols(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    if (!surface || !m_bShowExitPoints || m_stitches.empty() || params.m_nHighlight)
        return;
    const CPoint2D end = m_stitches.back().GetPoint2D();
    const int cx = static_cast<int>(std::floor(end.x * params.m_nZoom / 100.0 + 0.5));
    const int cy = static_cast<int>(std::floor(end.y * params.m_nZoom / 100.0 + 0.5));
    const Pen previousPen = surface->CurrentPen();
    // NotXor with a black pen inverts what lies below, so the same strokes drawn again restore it.
    const RasterMode previousMode = surface->SetRasterMode(RasterMode::NotXor);
    surface->SetPen(Pen{kBlack, kEndMarkPenWidth, PenStyle::Solid});
    for (const auto& [sx, sy] : {std::pair{-1, 1}, std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}}) {
        surface->MoveTo({cx + sx * kEndMarkInner, cy + sy * kEndMarkInner});
        surface->LineTo({cx + sx * kEndMarkOuter, cy + sy * kEndMarkOuter});
    }
    surface->SetPen(previousPen);
    surface->SetRasterMode(previousMode);
}

void COutlines::DrawBitmapsAtPoints(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    COru4DocInterface* document = params.m_pView ? params.m_pView->GetDocument() : params.m_pDocument;
    if (!surface || !params.m_nHighlight || !document || document->CurrentStitches().size() != 1)
        return;
    static const Picture cursor = StitchCursor::MaskedCursor();
    const CPoint2D at = document->CurrentStitches().front()->GetPoint2D();
    const int cx = RoundToInt(at.x * params.m_nZoom / 100.0);
    const int cy = RoundToInt(at.y * params.m_nZoom / 100.0);
    const int left = cx - cursor.Width() / 2;
    const int top = cy - cursor.Height() / 2;
    surface->DrawPicture(cursor, SurfaceRect{left, top, left + cursor.Width(), top + cursor.Height()});
}

} // namespace corvantia
