/*
 * Trims short and retraced stitches from either end of an expanded-stitch object, selects and
 * deletes its stitches for the editor, and draws their markers. The selection lives in the
 * document as pointers into m_stitches, so inserting or erasing records shifts what those pointers
 * refer to; the deletion is ordered around that. The selecting methods compare whole positions and
 * answer with edit codes, 0 meaning there was nothing to select or clear. Marker drawing chooses a
 * size by zoom, then goes either to the renderer in design units or to a surface in device pixels.
 */
#include "geometry/points/Region2D.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ColumnEnds.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/StitchFunctions.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace corvantia {

namespace {

/// Edit answers of the stitch editor.
constexpr int kStitchesSelected = 45400;
// Answered when an edit leaves nothing selected although one of the lists held stitches before it.
constexpr int kSelectionEmptied = 45401;
/// Budgets of the end cleanup: short stitches and retraced stitches taken at most.
constexpr int kShortStitchBudget = 5;
constexpr int kRetraceBudget = 3;
// Angle at the second record below which the outermost stitch counts as doubling back over the
// next one.
constexpr double kFoldDegrees = 5.0;
constexpr double kDegreesPerRadian = 180.0 / 3.141592654;
/// Zooms at which stitch markers grow from dots to circles.
constexpr int kLargeMarkerZoom = 450;
constexpr int kCircleZoom = 850;
constexpr int kDotZoom = 200;
/// Below this zoom a selected marker in the renderer is drawn at half its size.
constexpr int kHalvedSelectionZoom = 300;

bool IsJump(const CExpandedPoint& stitch)
{
    return (stitch.GetFunctionCode() & 0xFF) == StitchFunction::Jump;
}

bool IsPlain(const CExpandedPoint& stitch)
{
    return (stitch.GetFunctionCode() & 0xFF) == ExpandedFunction::Stitch;
}

CPoint2D Whole(const CExpandedPoint& stitch)
{
    const IntPoint p = stitch.GetPoint();
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// The rectangle's corners may come in either order. Its left and low edges belong to it and its
// right and high edges do not, so with left 10 and right 0 a stitch at x = 0 is hit and one at x =
// 10 is missed; a rectangle without width or height hits nothing.
bool Inside(const CRect2D& rect, const CPoint2D& p)
{
    const double left = std::min(rect.left, rect.right);
    const double right = std::max(rect.left, rect.right);
    const double low = std::min(rect.top, rect.bottom);
    const double high = std::max(rect.top, rect.bottom);
    return p.x >= left && p.x < right && p.y >= low && p.y < high;
}

/// One end of the content, read from the start or from the end.
class StitchEnd {
public:
    // Keeps a reference to the caller's array, so changes go straight into it. Position 0 is the
    // outermost record and larger positions lie further inward, which lets one algorithm serve
    // both ends.
    StitchEnd(StitchArray& stitches, bool atStart) : m_stitches(stitches), m_atStart(atStart) { }
    std::size_t size() const { return m_stitches.size(); }
    CExpandedPoint& operator[](std::size_t k) { return m_stitches[Index(k)]; }
    CExpandedPoint Take(std::size_t k)
    {
        // Copied before the erase, because afterwards the same slot holds a neighbour. Records
        // further inward then move one position closer to the end.
        const CExpandedPoint taken = m_stitches[Index(k)];
        m_stitches.erase(m_stitches.begin() + static_cast<std::ptrdiff_t>(Index(k)));
        return taken;
    }
    /// Puts a record back in first place.
    void PutBack(const CExpandedPoint& stitch)
    {
        m_stitches.insert(m_atStart ? m_stitches.begin() : m_stitches.end(), stitch);
    }

private:
    // With five records, position 1 is index 1 from the start and index 3 from the end. The
    // position must be below the size, or the unsigned subtraction wraps.
    std::size_t Index(std::size_t k) const { return m_atStart ? k : m_stitches.size() - 1 - k; }
    StitchArray& m_stitches;
    bool m_atStart;
};

/// Whether the stitches begin (or end) with a satin column.
bool EndsInColumn(const StitchArray& stitches, bool atStart, bool strict)
{
    // Just the yes or no answer is used; the segment that was found is discarded.
    ColumnSegment segment;
    return FindColumnSegment(stitches, atStart, strict, segment);
}

} // namespace

// Works in stages: shed jumps and short stitches, shed stitches that retrace the first ones, stop
// if a satin column is reached, and finally resolve a sharp fold in the outermost three records.
// The order matters, since each stage judges the records that the previous one left outermost.
void CExpStitch::CleanupEnd(bool atStart, double minimumLength)
{
    // Without a single plain stitch there is nothing to tie, so the records stay as they are and
    // just the tie flags go.
    if (std::none_of(m_stitches.begin(), m_stitches.end(), IsPlain)) {
        m_nLockFlags &= ~(LockFlag::TieIn | LockFlag::TieOff);
        return;
    }
    StitchEnd end(m_stitches, atStart);
    StitchArray& removedJumps = atStart ? m_removedLeadingJumps : m_removedTrailingJumps;
    m_bBoundsValid = false;

    // Jumps are kept in the removed list and cost no budget; short stitches are discarded and do.
    // The first stitch of sufficient length ends the loop, and the size check leaves at least one
    // record.
    for (int budget = kShortStitchBudget; end.size() >= 2 && budget > 0;) {
        if (IsJump(end[0])) {
            removedJumps.push_back(end.Take(0));
        } else if (PointDistance(Whole(end[0]), Whole(end[1])) < minimumLength) {
            end.Take(0);
            --budget;
        } else {
            break;
        }
    }
    if (end.size() < 4)
        return;

    // Fixed before the loop, so later records are compared with the original outermost segment
    // even after its own records are taken.
    const CPoint2D middle = (end[0].GetPoint2D() + end[1].GetPoint2D()).Scale(0.5);
    // With a minimum length of 10, the outermost record goes when the measured record lies within
    // 15 of the middle and the third record lies within 5 of the line through the first two. Four
    // records are required because position 3 is read at the start; at least three remain
    // afterwards.
    for (int budget = kRetraceBudget; end.size() >= 4 && budget > 0;) {
        if (IsJump(end[2])) {
            end.Take(2);
            continue;
        }
        CPoint2D foot;
        const CPoint2D a = end[0].GetPoint2D();
        const CPoint2D b = end[1].GetPoint2D();
        const CPoint2D p = end[2].GetPoint2D();
        const CPoint2D direction = b - a;
        const double length = VectorLength(direction);
        // The cross product over the length is the distance from the line. Two coinciding records
        // give no line, so the distance to that point is used instead of dividing by zero.
        const double fromLine = length > 0.0 ? std::fabs(CrossProduct(direction, p - a)) / length : PointDistance(p, a);
        // At the start the record after the tested one is measured from the middle; at the end the tested one.
        const double fromMiddle = PointDistance(end[atStart ? 3 : 2].GetPoint2D(), middle);
        if (fromMiddle < 1.5 * minimumLength && fromLine < 0.5 * minimumLength) {
            end.Take(0);
            --budget;
        } else {
            break;
        }
    }
    // The legs of a column that reaches this end are no tie, also when one or two records ahead of it
    // are left over: those go and the column stays.
    if (EndsInColumn(m_stitches, atStart, true))
        return;
    // Two records can be taken without a size check, since the loop above leaves three or more.
    // The last attempt looks for a column without the strict flag.
    const CExpandedPoint first = end.Take(0);
    if (EndsInColumn(m_stitches, atStart, true))
        return;
    const CExpandedPoint second = end.Take(0);
    if (EndsInColumn(m_stitches, atStart, false))
        return;
    // Put back in reverse order of taking, so that the first record ends up outermost again.
    end.PutBack(second);
    end.PutBack(first);

    if (end.size() < 3)
        return;
    const CPoint2D p0 = end[0].GetPoint2D();
    const CPoint2D p1 = end[1].GetPoint2D();
    const CPoint2D p2 = end[2].GetPoint2D();
    const CPoint2D u = p0 - p1;
    const CPoint2D v = p2 - p1;
    // The second and third records coincide, so there is no angle to measure; one of the pair is
    // enough.
    if (VectorLength(v) == 0.0) {
        end.Take(1);
        return;
    }
    const double degrees = Vector2(u).AngleTo(Vector2(v)) * kDegreesPerRadian;
    if (degrees >= kFoldDegrees)
        return;
    // If the fold returns close to where it began, both of its outer records go. Otherwise just
    // the outermost goes, and only when its own stitch is short.
    if (PointDistance(p0, p2) < 1.5 * minimumLength) {
        end.Take(0);
        end.Take(0);
    } else if (VectorLength(u) < 1.5 * minimumLength) {
        end.Take(0);
    }
}

// Erases the selected stitches and selects the one that followed the last of them. An object with
// a single stitch is left alone.
int CExpStitch::DeleteSelectedStitches(COru4DocInterface& document)
{
    std::vector<CExpandedPoint*>& selected = document.SelectedStitches();
    if (selected.empty() || m_stitches.size() <= 1)
        return 0;
    bool removed = false;
    std::size_t select = 0;
    // Walks from the back, because erasing a record shifts those behind it while pointers to
    // earlier ones still refer to the right stitches.
    for (std::size_t i = m_stitches.size(); i-- > 0;) {
        const auto found = std::find(selected.begin(), selected.end(), &m_stitches[i]);
        if (found == selected.end())
            continue;
        // Worked out once, at the highest selected index and before the list shrinks. With
        // stitches 2 and 6 selected this gives 6 + 1 - 2 = 5, the place where old stitch 7 lands
        // after both are erased.
        if (!removed)
            select = i + 1 - selected.size();
        selected.erase(found);
        m_stitches.erase(m_stitches.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    m_bBoundsValid = false;
    if (removed && !m_stitches.empty()) {
        // When the last stitch was among those deleted, no follower exists and the new last one is
        // selected.
        select = std::min(select, m_stitches.size() - 1);
        selected.insert(selected.begin(), &m_stitches[select]);
        document.UpdateViews(COru4DocInterface::kStitchesDeletedHint, this);
    }
    return 1;
}

int CExpStitch::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& /*selection*/)
{
    return document ? DeleteSelectedStitches(*document) : 0;
}

// Adds to the present selection instead of replacing it, so the answer can report selected
// stitches even when the region hits none.
int CExpStitch::SelectInRegion(EditContext& context, const CRegion2D& region)
{
    if (!context.document)
        return 0;
    std::vector<CExpandedPoint*>& selected = context.document->SelectedStitches();
    for (CExpandedPoint& stitch : m_stitches)
        if (region.Contains(Whole(stitch)))
            selected.push_back(&stitch);
    return selected.empty() ? 0 : kStitchesSelected;
}

namespace {

/// Empties both stitch lists of the document; answers whether either held a stitch, as an edit code.
int EmptyStitchSelection(COru4DocInterface& document)
{
    auto& first = document.SelectedStitches();
    auto& second = document.CurrentStitches();
    const int answer = first.empty() && second.empty() ? 0 : kSelectionEmptied;
    first.clear();
    second.clear();
    return answer;
}

} // namespace

// Replaces the selection with the stitches inside the rectangle. A miss still answers
// kSelectionEmptied if it cleared something.
int CExpStitch::HitTestVector(COru4DocInterface* document, const CRect2D& rect)
{
    if (!document)
        return 0;
    auto& first = document->SelectedStitches();
    int answer = EmptyStitchSelection(*document);
    for (CExpandedPoint& stitch : m_stitches)
        if (Inside(rect, Whole(stitch)))
            first.push_back(&stitch);
    return first.empty() ? answer : kStitchesSelected;
}

// Despite its name, this just empties both stitch lists and reports whether that changed anything.
int CExpStitch::GetMachineFormat(COru4DocInterface* document)
{
    return document ? EmptyStitchSelection(*document) : 0;
}

// Selects anew after clearing: the first stitch hit goes into the selected list, while the current
// list receives all the hits.
int CExpStitch::ClearStitchSelection(COru4DocInterface* document, const CRect2D& rect)
{
    if (!document)
        return 0;
    auto& first = document->SelectedStitches();
    auto& second = document->CurrentStitches();
    int answer = EmptyStitchSelection(*document);
    for (CExpandedPoint& stitch : m_stitches) {
        if (!Inside(rect, Whole(stitch)))
            continue;
        if (first.empty()) {
            first.push_back(&stitch);
            answer = kStitchesSelected;
        }
        second.push_back(&stitch);
    }
    return answer;
}

void CExpStitch::DrawEntryExitMarks(COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    COru4DocInterface* document = params.m_pDocument;
    constexpr int kStitchEditing = 3;
    if (!force && !(document && params.m_nHighlight && document->GetEditingMode() == kStitchEditing))
        return;
    // A set built once, so that drawing does not search the selection list again for each stitch.
    std::unordered_set<const CExpandedPoint*> selected;
    const int count = document ? static_cast<int>(document->SelectedStitches().size()) : 0;
    if (document)
        selected.insert(document->SelectedStitches().begin(), document->SelectedStitches().end());
    for (const CExpandedPoint& stitch : m_stitches) {
        DigitizePoint point(stitch.GetPoint2D(), PointKind::Corner);
        if (transformation)
            transformation->TransformDigitizePoint2(point);
        DrawStitchMarker(params, point, selected.count(&stitch) != 0, transformation, count);
    }
}

namespace {

/// A stitch marker through the renderer, in design units: `pixel` is the size of one device pixel there.
void DrawRendererStitchMarker(CRenderer3d& renderer, const COutlineDrawParams& params, const CPoint2D& at, bool large,
    bool selected, int selectedCount, int size)
{
    const int zoom = params.m_nZoom;
    // Multiplying by this keeps a marker the same size on screen at any zoom.
    const double pixel = renderer.LogicalUnitsPerPixel(zoom);
    const auto disc = [&](double radius, std::int32_t colour, bool filled) {
        renderer.DrawEllipse(CRect2D(at.x - radius, at.x + radius, at.y + radius, at.y - radius), params, colour,
            CRenderer3d::StippleNone, filled);
    };
    // A lone selected stitch gets no marker here. Several get a black disc with a white outline.
    if (large && selected) {
        if (selectedCount <= 1)
            return;
        double radius = pixel * (size / 2);
        if (zoom < kHalvedSelectionZoom)
            radius /= 2;
        disc(radius, static_cast<std::int32_t>(kBlack), true);
        disc(radius, static_cast<std::int32_t>(kWhite), false);
    } else if (large && zoom > kCircleZoom) {
        disc(pixel * (size / 2), static_cast<std::int32_t>(kBlack), true);
    } else if (large && zoom > kDotZoom) {
        disc(pixel, static_cast<std::int32_t>(kBlack), true);
    } else {
        // One pixel's worth of the design.
        const double half = pixel / 2;
        renderer.DrawRect(at.x - half, at.x + half, at.y - half, at.y + half, params, static_cast<std::int32_t>(kBlack),
            CRenderer3d::StippleNone, true);
    }
}

} // namespace

void CExpStitch::DrawStitchMarker(COutlineDrawParams& params, const DigitizePoint& point, bool selected,
    const CGeneralTransformation* transformation, int selectedCount)
{
    const int zoom = params.m_nZoom;
    const int size = params.m_nPointSize;
    // Selection or a missing transformation counts as large even at low zoom, though an unselected
    // marker still needs the zoom limits below to become a circle.
    const bool large = zoom > kLargeMarkerZoom || selected || !transformation;
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        DrawRendererStitchMarker(*renderer, params, point.GetPoint(), large, selected, selectedCount, size);
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    // Selected markers are about a third larger: size 6 gives radius 4 instead of 3.
    const int n = selected ? (size + size / 3) / 2 : size / 2;
    const IntPoint whole{
        static_cast<int>(std::floor(point.GetX() + 0.5)), static_cast<int>(std::floor(point.GetY() + 0.5))};
    // The position goes through zoom and matrix by hand, so the marker can be drawn under an
    // identity transform with its radius in device pixels.
    const SurfaceMatrix matrix = surface->CurrentTransform();
    const double lx = whole.x * zoom / 100;
    const double ly = whole.y * zoom / 100;
    const SurfacePoint at{static_cast<int>(std::floor(matrix.m11 * lx + matrix.m21 * ly + matrix.dx + 0.5)),
        static_cast<int>(std::floor(matrix.m12 * lx + matrix.m22 * ly + matrix.dy + 0.5))};
    // -1 stands for a single pixel and -2 for no marker at all.
    int radius = -1;
    if (large && selected)
        radius = selectedCount > 1 ? n : -2;
    else if (large && zoom > kCircleZoom)
        radius = n;
    else if (large && zoom > kDotZoom)
        radius = zoom / 200;
    if (radius == -2)
        return;
    const Pen pen = surface->CurrentPen();
    const Brush brush = surface->CurrentBrush();
    // In this raster mode, drawing the same marker again at the same place restores the pixels
    // beneath it.
    const RasterMode mode = surface->SetRasterMode(RasterMode::NotXor);
    surface->SetTransform(SurfaceMatrix{});
    if (radius < 0) {
        surface->SetPixel(at, kBlack);
    } else {
        surface->SetPen(Pen{kBlack, 0, PenStyle::Solid});
        surface->SetBrush(selected ? Brush{kBlack, BrushStyle::Solid} : Brush{kWhite, BrushStyle::Hollow});
        surface->Ellipse({at.x - radius, at.y - radius, at.x + radius + 1, at.y + radius + 1});
    }
    // The surface belongs to the caller, so its transform, mode, pen and brush are all put back.
    surface->SetTransform(matrix);
    surface->SetRasterMode(mode);
    surface->SetPen(pen);
    surface->SetBrush(brush);
}

} // namespace corvantia
