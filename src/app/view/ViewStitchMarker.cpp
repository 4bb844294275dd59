#include "app/view/DesignDrawPass.h"
#include "app/view/MarkerShapes.h"
#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/Outlines.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include "app/view/QtSurface.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace corvantia {

namespace {

/// The marker's fill; its outline and cross are black.
constexpr ColorRef kMarkerFill = MakeColorRef(0xC3, 0xC3, 0xC3);

/// Whether the stitch is one of the object's own, so that a pointer left from before a change is never read.
bool BelongsTo(COutlines& object, const CExpandedPoint* stitch)
{
    for (int i = 0;; ++i) {
        const CExpandedPoint* each = object.GetStitchAndPart(i, nullptr);
        if (!each)
            return false;
        if (each == stitch)
            return true;
    }
}

/// The marker's arrow heads reach 51 pixels from the stitch; one more takes their outlines.
constexpr int kMarkerReach = 52;
/// The point markers and pens of an object's marks reach this many pixels beyond its bounds.
constexpr int kMarksMargin = 18;
/// How far round a found stitch, in design units, the view keeps in sight.
constexpr double kFoundStitchMargin = 20;

/// The highlight of a single current stitch reaches this many pixels beyond it on each side.
constexpr int kStitchHighlightReach = 52;

/// Stitches that mark no place of their own: no highlight is drawn round them.
bool IsHighlightedStitch(const CExpandedPoint& stitch)
{
    const int function = stitch.GetFunctionCode();
    return function != ExpandedFunction::ColorChange && function != ExpandedFunction::Trim;
}

bool IsMarkedFunction(const CExpandedPoint& stitch)
{
    const int function = stitch.GetFunctionCode();
    return function != ExpandedFunction::ColorChange && function != ExpandedFunction::Trim
        && function != ExpandedFunction::Sequin;
}

/// The stitches of the list that are the object's own, in the list's order; pointers left from before a change
/// are never read.
std::vector<const CExpandedPoint*> OwnStitches(COutlines& object, const std::vector<CExpandedPoint*>& list)
{
    std::vector<const CExpandedPoint*> own;
    if (list.empty())
        return own;
    std::unordered_set<const CExpandedPoint*> stitches;
    for (int i = 0; const CExpandedPoint* each = object.GetStitchAndPart(i, nullptr); ++i)
        stitches.insert(each);
    for (const CExpandedPoint* stitch : list)
        if (stitches.contains(stitch))
            own.push_back(stitch);
    return own;
}

} // namespace

void COru4View::EraseStitchHighlight(const CExpandedPoint& stitch)
{
    DrawRubberBand(&stitch, true);
}

const CExpandedPoint* COru4View::MarkedStitch() const
{
    // The one stitch chosen among the stitches of the one selected object: colour changes, trims and sequins get
    // no marker.
    auto& document = const_cast<COru4Doc&>(m_document);
    const std::vector<COutlines*>& selection = document.Selection();
    const std::vector<CExpandedPoint*>& chosen = document.SelectedStitches();
    if (selection.size() != 1 || chosen.size() != 1 || !BelongsTo(*selection.front(), chosen.front()))
        return nullptr;
    return IsMarkedFunction(*chosen.front()) ? chosen.front() : nullptr;
}

QRect COru4View::StitchMarkerArea(const IntPoint& at) const
{
    const QPoint centre = DeviceMarkerPoint(at);
    return QRect(centre - QPoint(kMarkerReach, kMarkerReach), centre + QPoint(kMarkerReach, kMarkerReach));
}

void COru4View::DrawRubberBand(const CExpandedPoint* stitch, bool erase)
{
    if (!stitch || !IsMarkedFunction(*stitch))
        return;
    // Shown once however often it is asked for; taken away only when shown.
    if (erase != m_bMarkerShown)
        return;
    if (erase) {
        // The marker goes where it was shown, wherever the stitch has moved since.
        viewport()->update(StitchMarkerArea(m_ptMarker));
        m_bMarkerShown = false;
        return;
    }
    if (m_document.SelectedStitches().size() != 1)
        return;
    m_ptMarker = stitch->GetPoint();
    m_bMarkerShown = true;
    viewport()->update(StitchMarkerArea(m_ptMarker));
}

std::optional<IntPoint> COru4View::StitchMarkerPosition() const
{
    return m_bMarkerShown ? std::optional<IntPoint>(m_ptMarker) : std::nullopt;
}

void COru4View::SyncStitchMarker()
{
    const CExpandedPoint* stitch = MarkedStitch();
    if (m_bMarkerShown && (!stitch || stitch->GetPoint() != m_ptMarker)) {
        viewport()->update(StitchMarkerArea(m_ptMarker));
        m_bMarkerShown = false;
    }
    if (stitch)
        DrawRubberBand(stitch, false);
}

void COru4View::UpdateHighlightRect()
{
    m_rcHighlight.reset();
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.size() != 1)
        return;
    COutlines& element = *selection.front();
    RectUnion area;
    const std::vector<const CExpandedPoint*> current = OwnStitches(element, m_document.SelectedStitches());
    if (element.ObjectType() == ObjectTypeCode::kLettering && !m_selectedPoints.empty()) {
        area.Add(Normalized(element.GetSelectionRect()));
    } else if (!m_selectedPoints.empty()) {
        for (const DigitizePoint* point : m_selectedPoints) {
            const double x = std::floor(point->GetX() + 0.5);
            const double y = std::floor(point->GetY() + 0.5);
            area.Add(CRect2D(x, x, y, y));
        }
    } else if (!current.empty()) {
        if (current.size() == 1) {
            if (IsHighlightedStitch(*current.front())) {
                // Reaches a fixed distance on the screen, whatever the zoom.
                const double reach = std::abs(DesignFromDevice(kStitchHighlightReach, 0).x - DesignFromDevice(0, 0).x);
                const CPoint2D at = current.front()->GetPoint2D();
                area.Add(CRect2D(at.x - reach, at.x + reach, at.y - reach, at.y + reach));
            }
        } else {
            for (const CExpandedPoint* stitch : current)
                if (IsHighlightedStitch(*stitch)) {
                    const CPoint2D at = stitch->GetPoint2D();
                    area.Add(CRect2D(at.x, at.x, at.y, at.y));
                }
        }
        for (const CExpandedPoint* stitch : OwnStitches(element, m_document.CurrentStitches())) {
            const CPoint2D at = stitch->GetPoint2D();
            area.Add(CRect2D(at.x, at.x, at.y, at.y));
        }
    }
    if (!area.Any())
        return;
    const double widen = std::ceil(1000.0 / m_mapping.Zoom());
    const CRect2D rect = Normalized(area.Get());
    m_rcHighlight = CRect2D(rect.left - widen, rect.right + widen, rect.top - widen, rect.bottom + widen);
}

void COru4View::OnCurrentStitchMoved(COutlines* object)
{
    if (m_rcHighlight && m_document.CurrentStitches().empty())
        InvalidateDesignRect(*m_rcHighlight);
    const std::size_t current = m_document.SelectedStitches().size();
    SyncStitchMarker();
    UpdateHighlightRect();
    if (current > 1) {
        UpdateTracker();
        const TrackerRect& frame = m_tracker.m_rect;
        const QRect area = QRect(QPoint(frame.left, frame.top), QPoint(frame.right, frame.bottom)).normalized();
        InvalidateDevice(&area);
    } else if (current == 0 && m_rcHighlight) {
        InvalidateDesignRect(*m_rcHighlight);
    }
    // The object's marks over its stitches show the new selection.
    if (object)
        if (const QRect marks = ObjectDeviceRect(object); !marks.isEmpty())
            viewport()->update(marks.adjusted(-kMarksMargin, -kMarksMargin, kMarksMargin, kMarksMargin));
}

void COru4View::ShowFoundObject(COutlines* object)
{
    m_selectedPoints.clear();
    OnCurrentStitchMoved(object);
    SelectionChanged();
    const std::vector<CExpandedPoint*>& current = m_document.CurrentStitches();
    if (!current.empty()) {
        const CPoint2D at = current.front()->GetPoint2D();
        EnsureVisible(CRect2D(at.x - kFoundStitchMargin, at.x + kFoundStitchMargin, at.y + kFoundStitchMargin,
            at.y - kFoundStitchMargin));
    } else if (object) {
        InvalidateObject(object, ObjectChange::Changed, true);
    }
}

void COru4View::OnCurrentStitchCleared()
{
    // The stitches and points picked before are picked no more; their marks over the stitches go with the next
    // paint.
    m_selectedPoints.clear();
    if (!m_rcHighlight || m_bMarkerShown)
        SyncStitchMarker();
    else
        InvalidateDesignRect(*m_rcHighlight);
    UpdateHighlightRect();
    viewport()->update();
}

void COru4View::DrawStitchMarker(QPainter& painter) const
{
    // A stitch that is no longer the current one, or has moved, keeps no marker until it is shown again.
    const CExpandedPoint* stitch = MarkedStitch();
    if (!m_bMarkerShown || !stitch || stitch->GetPoint() != m_ptMarker)
        return;
    const QPoint at = DeviceMarkerPoint(m_ptMarker);
    const int x = at.x();
    const int y = at.y();
    painter.save();
    // The feedback drawn before may have left the painter in design units.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Drawn not-xor, so that the marker stays visible on dark stitches as well as on the light background.
    QtSurface surface;
    surface.Begin(painter, m_picture);
    surface.SetTransform(SurfaceMatrix{});
    surface.SetRasterMode(RasterMode::NotXor);
    surface.SetPen(Pen{kBlack, 0, PenStyle::Solid});
    surface.SetBrush(Brush{kMarkerFill, BrushStyle::Solid});
    // The heads are given with y upwards; on the screen y grows downwards.
    for (const SurfacePoint mirror :
        {SurfacePoint{1, 1}, SurfacePoint{-1, 1}, SurfacePoint{-1, -1}, SurfacePoint{1, -1}}) {
        std::array<SurfacePoint, kMarkerArrowHead.size()> head;
        for (std::size_t i = 0; i < kMarkerArrowHead.size(); ++i)
            head[i] = {x + kMarkerArrowHead[i].x * mirror.x, y - kMarkerArrowHead[i].y * mirror.y};
        surface.Polygon(head);
    }
    surface.MoveTo({x + kMarkerCrossHalf, y + kMarkerCrossHalf});
    surface.LineTo({x - kMarkerCrossHalf, y - kMarkerCrossHalf});
    surface.MoveTo({x - kMarkerCrossHalf, y + kMarkerCrossHalf});
    surface.LineTo({x + kMarkerCrossHalf, y - kMarkerCrossHalf});
    surface.End();
    painter.restore();
}

void COru4View::DrawCurrentStitchesOutline(QPainter& painter)
{
    // With several current stitches, or stitches marked besides the current one, the one selected object shows
    // its outline inverted.
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.size() != 1 || selection.front()->m_bHidden)
        return;
    const std::size_t current = m_document.SelectedStitches().size();
    if (current == 0 || (current == 1 && m_document.CurrentStitches().empty()))
        return;
    QtSurface surface;
    surface.Begin(painter, m_picture);
    ApplyDesignTransform(surface);
    COutlineDrawParams params(surface, m_mapping.Zoom(), PaletteColors(m_document));
    params.m_pView = this;
    params.m_pDocument = &m_document;
    selection.front()->DrawXorOutline(params);
    surface.End();
}

} // namespace corvantia
