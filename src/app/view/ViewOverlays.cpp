#include "app/view/DesignDrawPass.h"
#include "app/view/Oru4View.h"
#include "app/view/QtSurface.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/special/BridgeTransform.h"
#include "objects/special/NextOrigin.h"

#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvantia {

namespace {

/// Whether the element stands in the sewing sequence for a bore or a sequin drop: it lays its marks over the
/// picture wherever it is and whether or not it is hidden.
bool IsMarkerElement(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kBorer || type == ObjectTypeCode::kSequin;
}

/// Calls the function for every object of the design and of the designs nested in it that lays marks over the
/// picture, in sewing order: the shown objects and the marker elements.
template <typename Visit> void ForEachMarkedObject(CDesign& design, const Visit& visit)
{
    const int count = design.GetChildCount();
    for (int i = 0; i < count; ++i) {
        COutlines* object = design.GetChild(i);
        if (object->m_bHidden && !IsMarkerElement(*object))
            continue;
        if (dynamic_cast<COutlineGroup*>(object))
            visit(*object);
        else if (auto* nested = dynamic_cast<CDesign*>(object))
            ForEachMarkedObject(*nested, visit);
        else
            visit(*object);
    }
}

/// Lays the object's marks over the picture. A fill draws its lines and marks; any other object its wireframe and
/// points as it shows them, the marks of the document's edit mode (entry and exit, the symbols of its stitches,
/// direction lines) and the handles it is edited by. Machine functions carry their own marks, which for most
/// of them are none.
void DrawMarksOf(COutlines& object, COutlineDrawParams& params)
{
    if (auto* group = dynamic_cast<COutlineGroup*>(&object)) {
        group->DrawDecorations(params);
        return;
    }
    object.DrawEntryExitMarks(params, 0, nullptr);
    object.DrawEditHandles(params, nullptr, nullptr);
}

/// Whether the object lays anything over its stitches while it is not selected: its outline or its points, as
/// the user asked it to show them.
bool ShowsOwnMarks(const COutlines& object)
{
    return !IsMachineFunctionType(object.ObjectType())
        && (object.m_bShowWireframePoints || object.m_bShowWireframeLines);
}

/// Whether the selected element lays its marks once more after every object has laid its own: a colour change,
/// and a design of the document's own list, whose objects are then drawn as the design shows them.
bool MarksAgainWhenSelected(const COutlines& object, const COru4Doc& document)
{
    if (object.ObjectType() == ObjectTypeCode::kColorChange)
        return true;
    if (object.ObjectType() != ObjectTypeCode::kDesign)
        return false;
    const auto& designs = document.Designs();
    return std::any_of(designs.begin(), designs.end(), [&](const auto& design) { return design.get() == &object; });
}

} // namespace

bool COru4View::HasUnselectedOverlays() const
{
    bool shown = m_document.GetNextOriginFrame() != nullptr;
    for (int d = 0; d < m_document.GetDesignCount() && !shown; ++d)
        ForEachMarkedObject(
            *m_document.GetDesign(d), [&shown](COutlines& object) { shown = shown || ShowsOwnMarks(object); });
    return shown;
}

void COru4View::DrawObjectOverlays(QPainter& painter, const QRect& area, DrawnMarks& marks)
{
    CNextOrigin* frame = m_document.GetNextOriginFrame();
    if (m_document.GetDesignCount() == 0 && !frame)
        return;
    QtSurface surface;
    surface.Begin(painter, m_picture);
    ApplyDesignTransform(surface);
    COutlineDrawParams params(surface, m_mapping.Zoom(), PaletteColors(m_document));
    params.m_pView = this;
    params.m_pDocument = &m_document;
    params.m_bOverlayPass = 1;
    params.m_pDrawnMarks = &marks;
    // The objects mark the end of the object sewn before them on the same painter.
    QPainter* const outerMarkerPainter = std::exchange(m_pMarkerPainter, &painter);
    const auto reaches = [&](COutlines& object) {
        // Only what the marks can reach is drawn: the object's rectangle with the way in from the object before.
        CRect2D reach;
        return object.GetBoundingRectQuick(reach, &m_document) && !IsAllZero(reach)
            && DeviceRectOf(Normalized(reach)).intersects(area);
    };
    // The selected flag tells the only selected object, or the objects of the only selected design, to show
    // their editing marks; the points picked for editing belong to the selected object alone.
    const auto drawMarks = [&](COutlines& object, int selected, std::vector<DigitizePoint*>* picked) {
        params.m_nSelected = selected;
        params.m_nHighlight = selected;
        params.m_pSelection = picked;
        DrawMarksOf(object, params);
    };
    for (int d = 0; d < m_document.GetDesignCount(); ++d)
        ForEachMarkedObject(*m_document.GetDesign(d), [&](COutlines& object) {
            if (!IsMarkerElement(object) && !reaches(object))
                return;
            const bool only = m_document.IsOnlySelected(&object);
            drawMarks(object, only ? 1 : 0, only ? &m_selectedPoints : nullptr);
        });
    // A selected colour change lays its marks again, and a selected design has its objects drawn as it shows
    // them: highlighted while it is the one selected element.
    for (COutlines* selected : m_document.Selection()) {
        if (!MarksAgainWhenSelected(*selected, m_document))
            continue;
        const int only = m_document.IsOnlySelected(selected) ? 1 : 0;
        auto* design = dynamic_cast<CDesign*>(selected);
        if (!design) {
            drawMarks(*selected, only, only ? &m_selectedPoints : nullptr);
            continue;
        }
        ForEachMarkedObject(*design, [&](COutlines& object) {
            if (IsMarkerElement(object) || reaches(object))
                drawMarks(object, only, nullptr);
        });
    }
    // The letter frame of the alphabet editor lies over the letter, its points picked while nothing is selected.
    if (frame)
        drawMarks(*frame, 1, m_document.Selection().empty() ? &m_selectedPoints : nullptr);
    // The selection frame's envelope stands in its place, its rails over the objects they bend.
    if (CBridgeTransform* envelope = m_tracker.Envelope();
        envelope && m_tracker.GetMode() == CRectTrackerExt::ModeEnvelope && !m_document.Selection().empty())
        drawMarks(*envelope, 1, &m_tracker.EnvelopeSelection());
    DrawWizardTempLines(params);
    m_pMarkerPainter = outerMarkerPainter;
    surface.End();
}

} // namespace corvantia
