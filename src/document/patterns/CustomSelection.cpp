/*
 * Collects a polygon from mouse and keyboard events in a loop of its own and selects what lies
 * inside it. Corners are kept in device pixels and converted to design units each time they are
 * drawn or made into a region. Run gathers the corners and calls Apply when the user confirms;
 * Apply builds the region, decides between picking whole objects and picking parts of one object,
 * and then clears the polygon. The region therefore exists only between MakeRegion and the end of
 * Apply, and the selecting methods rely on it.
 */
#include "document/patterns/CustomSelection.h"

#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "platform/numbers/Rounding.h"
#include "platform/units/Measurements.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

// IsInside ignores points of other types when it judges an object.
constexpr std::array kOutlinePointKinds{2, 3, 9, 10, 30, 46, 48, 52, 53};
/// The document's edit mode in which the stitches of an object are edited.
constexpr int kStitchEditMode = 3;

// Object points are rounded before the region test while the polygon's corners are not: a point at
// (10.4, 7.8) is tested as (10, 8).
CPoint2D Rounded(const CPoint2D& point)
{
    return {static_cast<double>(RoundToInt(point.x)), static_cast<double>(RoundToInt(point.y))};
}

std::string CursorValue(double points)
{
    std::string text;
    CurrentHost().Units().FromPoints(PV_CURSOR, points, &text, true);
    return text;
}

} // namespace

bool CCustomSelection::IsOutlinePointKind(int kind)
{
    return std::find(kOutlinePointKinds.begin(), kOutlinePointKinds.end(), kind) != kOutlinePointKinds.end();
}

// Document and view are held by reference and must outlive this object.
CCustomSelection::CCustomSelection(COru4Doc& document, CEditView& view, ContextMaker makeContext)
    : m_document(document), m_view(view), m_makeContext(std::move(makeContext))
{
}

int CCustomSelection::Run(double pressX, double pressY)
{
    InputSource* input = m_view.BeginTracking();
    if (!input)
        return 0;
    // The press that started the loop has already happened and will not arrive as an event, so the
    // first mouse move counts as a drag.
    m_bButtonDown = true;
    m_bDragging = false;
    m_press = CPoint2D(pressX, pressY);
    m_cursor = m_press;
    ShowPolygon();
    bool apply = false;
    bool running = true;
    unsigned endModifiers = 0;
    while (running) {
        const InputEvent event = input->NextEvent();
        endModifiers = event.modifiers;
        const CPoint2D at(event.x, event.y);
        switch (event.kind) {
        // Losing the capture leaves apply false, so the polygon is discarded as with Escape.
        case InputEventKind::CaptureLost:
            running = false;
            break;
        case InputEventKind::MiddleDown:
            apply = true;
            running = false;
            break;
        case InputEventKind::KeyDown:
            if (event.key == InputKey::kReturn) {
                apply = true;
                running = false;
            } else if (event.key == InputKey::kEscape) {
                m_points.clear();
                running = false;
            } else if (event.key == InputKey::kBackspace && !m_points.empty()) {
                RemoveLastPoint();
                ShowPolygon();
            }
            break;
        case InputEventKind::MouseMove:
            ShowCursorStatus(at);
            // With the button held the polygon follows the mouse; without, the rubber line does.
            if (m_bButtonDown) {
                // A drag draws from where the button went down.
                if (!m_bDragging && m_press)
                    AddPoint(*m_press);
                // Setting the flag here keeps the press point from being added twice. A press at
                // (10, 10) with moves to (12, 11) and (15, 14) gives exactly three corners.
                m_bDragging = true;
                AddPoint(at);
            }
            m_cursor = at;
            ShowPolygon();
            break;
        // The press is only remembered; a corner comes from the next move or from the release.
        case InputEventKind::LeftDown:
            m_bButtonDown = true;
            m_bDragging = false;
            m_press = at;
            break;
        case InputEventKind::LeftUp:
            // The button is marked up before ShowPolygon so that the rubber line can appear, but
            // m_bDragging is cleared only after ClickAt, which reads it to tell a click from the
            // end of a drag.
            m_bButtonDown = false;
            if (m_view.InClientArea(at.x, at.y))
                ClickAt(at);
            else
                CurrentPrompts().Beep();
            m_bDragging = false;
            ShowPolygon();
            break;
        default:
            break;
        }
    }
    // Ctrl held as the polygon is ended adds to the selection.
    const bool ctrl = ((endModifiers | input->Modifiers()) & kModifierCtrl) != 0;
    // The drawn feedback is removed and tracking ended before Apply, which changes the selection
    // and updates views.
    m_view.ShowOutlineFeedback({});
    m_view.ShowLineFeedback(false, {}, {});
    m_view.EndTracking();
    if (apply)
        Apply(ctrl);
    else
        m_points.clear();
    m_view.ShowFeedback();
    return 1;
}

void CCustomSelection::ClickAt(const CPoint2D& device)
{
    // A click adds a corner only over the one object whose points or stitches are being picked.
    const std::vector<COutlines*>& selection = m_document.Selection();
    // After a drag the moves have already added their corners, so the release adds none.
    if (m_bDragging || selection.size() != 1)
        return;
    CRect2D bounds;
    if (!selection.front()->GetBoundingRect(bounds, 0))
        return;
    const CPoint2D point = m_view.DesignFromDevice(device.x, device.y);
    // The rectangle's sides may come in either order, hence min and max; a point on the edge
    // counts as inside.
    const bool inside = point.x >= std::min(bounds.left, bounds.right) && point.x <= std::max(bounds.left, bounds.right)
        && point.y >= std::min(bounds.top, bounds.bottom) && point.y <= std::max(bounds.top, bounds.bottom);
    if (inside)
        AddPoint(device);
}

void CCustomSelection::AddPoint(const CPoint2D& device)
{
    m_points.push_back(device);
}

void CCustomSelection::RemoveLastPoint()
{
    if (!m_points.empty())
        m_points.pop_back();
}

void CCustomSelection::ShowPolygon()
{
    std::vector<CPoint2D> outline;
    for (const CPoint2D& device : m_points)
        outline.push_back(m_view.DesignFromDevice(device.x, device.y));
    m_view.ShowOutlineFeedback(outline);
    // The rubber line needs a last corner to start from and a known cursor to end at. The outline
    // has one entry for each corner, so its last element exists whenever this is true.
    const bool rubber = !m_points.empty() && m_cursor && !m_bButtonDown;
    m_view.ShowLineFeedback(rubber, rubber ? outline.back() : CPoint2D(),
        rubber ? m_view.DesignFromDevice(m_cursor->x, m_cursor->y) : CPoint2D());
    m_view.ShowFeedback();
}

void CCustomSelection::ShowCursorStatus(const CPoint2D& device)
{
    const CPoint2D point = m_view.DesignFromDevice(device.x, device.y);
    m_view.ShowStatusText("Cursor X:" + CursorValue(point.x) + " Y:" + CursorValue(point.y));
}

bool CCustomSelection::MakeRegion()
{
    // Dropping the old region first means that a polygon with too few corners cannot leave an
    // earlier one in force.
    m_region.reset();
    if (m_points.size() < 3)
        return false;
    std::vector<CPoint2D> polygon;
    for (const CPoint2D& device : m_points)
        polygon.push_back(m_view.DesignFromDevice(device.x, device.y));
    // With the winding rule, a patch that the lasso circles twice in the same direction stays
    // inside; an even-odd rule would make it a hole.
    m_region.emplace(std::move(polygon), CRegion2D::FillRule::Winding);
    return true;
}

bool CCustomSelection::IsInside(COutlines& object) const
{
    if (!m_region || object.ObjectType() < 0)
        return false;
    std::vector<DigitizePoint*> points;
    object.GetOutlinePoints(points);
    const CAffineTransformation* placement = object.GetTransformation();
    bool any = false;
    for (const DigitizePoint* point : points) {
        if (!point || !IsOutlinePointKind(point->GetType()))
            continue;
        // Points are stored without the object's placement, so it is applied before the test. One
        // counted point outside settles the answer.
        if (!m_region->Contains(Rounded(PlacedPoint(placement, point->GetPoint()))))
            return false;
        any = true;
    }
    // Without this flag, an object with no counted points would pass as inside without any test.
    if (any)
        return true;
    // An object that keeps its outline elsewhere, such as a lettering, is inside when its rectangle is.
    CRect2D bounds;
    if (!object.GetBoundingRect(bounds, 0))
        return false;
    for (const CPoint2D& corner : {CPoint2D(bounds.left, bounds.top), CPoint2D(bounds.right, bounds.top),
             CPoint2D(bounds.right, bounds.bottom), CPoint2D(bounds.left, bounds.bottom)})
        if (!m_region->Contains(Rounded(corner)))
            return false;
    return true;
}

void CCustomSelection::Apply(bool ctrl)
{
    m_view.ShowOutlineFeedback({});
    if (MakeRegion()) {
        const WaitCursor wait;
        const std::vector<COutlines*>& selection = m_document.Selection();
        // Picked stitches or points mean the user is working within an object, and they keep even
        // a Ctrl lasso on parts.
        const bool partsPicked = !m_document.SelectedStitches().empty() || !m_makeContext(0).selection.empty();
        // With one object selected, a plain lasso picks its parts; with Ctrl and no parts picked
        // yet, it adds whole objects instead. With two objects selected and no Ctrl, nothing is
        // selected.
        if ((!selection.empty() && !ctrl) || partsPicked) {
            if (selection.size() == 1)
                SelectPartsInside(*selection.front(), ctrl);
        } else {
            SelectObjectsInside();
        }
    }
    // Cleared last because both selecting methods read the region; this also runs when the polygon
    // had too few corners.
    m_points.clear();
    m_cursor.reset();
    m_region.reset();
}

// Requires a region, which Apply has made before calling.
void CCustomSelection::SelectPartsInside(COutlines& object, bool ctrl)
{
    EditContext context = m_makeContext(ctrl ? kModifierCtrl : 0);
    const bool stitches = dynamic_cast<CExpStitch*>(&object) || m_document.GetEditMode() == kStitchEditMode;
    // Without Ctrl the new pick replaces the old one, so earlier stitches or points are dropped
    // first and the views are told.
    if (!ctrl) {
        std::vector<CExpandedPoint*>& picked = m_document.SelectedStitches();
        if (stitches && !picked.empty()) {
            picked.clear();
            m_document.UpdateViews(nullptr, HintPointsDeselected, &object);
        } else if (!stitches && !context.selection.empty()) {
            context.selection.clear();
            m_document.UpdateViews(nullptr, HintPointsDeselected, &object);
        }
    }
    // The result doubles as the hint for the view update; 0 means there is nothing to redraw.
    if (const int result = object.SelectInRegion(context, *m_region); result != 0)
        m_document.UpdateViews(nullptr, result, &object);
}

void CCustomSelection::SelectObjectsInside()
{
    // Nothing is cleared here: Apply comes this way with an empty selection or with Ctrl, so the
    // objects found are appended.
    std::vector<COutlines*>& selection = m_document.Selection();
    CDesign* found = nullptr;
    bool added = false;
    for (const auto& design : m_document.Designs())
        for (const auto& child : design->Children()) {
            COutlines* object = child.get();
            // An object already selected is skipped, which keeps it from being listed twice.
            if (!IsInside(*object) || std::find(selection.begin(), selection.end(), object) != selection.end())
                continue;
            selection.push_back(object);
            found = design.get();
            added = true;
        }
    // The last design that gained an object becomes the current one: if the first and the third
    // both gain, the third is chosen.
    if (found && found != m_document.GetCurrentDesign()) {
        m_document.SetCurrentDesign(found);
        m_document.UpdateViews(nullptr, HintObjectSelected);
    }
    if (added)
        m_document.UpdateViews(nullptr, HintSelectionChanged);
}

} // namespace corvantia
