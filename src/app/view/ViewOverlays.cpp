#include "app/view/DesignDrawPass.h"
#include "app/view/Oru4View.h"
#include "app/view/QtSurface.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"

#include <QPainter>

#include <utility>

namespace corvantia {

namespace {

/// Calls the function for every shown object of the design and of the designs nested in it, in sewing order.
template <typename Visit> void ForEachShownObject(CDesign& design, const Visit& visit)
{
    const int count = design.GetChildCount();
    for (int i = 0; i < count; ++i) {
        COutlines* object = design.GetChild(i);
        if (object->m_bHidden)
            continue;
        if (dynamic_cast<COutlineGroup*>(object))
            visit(*object);
        else if (auto* nested = dynamic_cast<CDesign*>(object))
            ForEachShownObject(*nested, visit);
        else
            visit(*object);
    }
}

/// Lays the object's marks over the picture. A fill draws its lines and marks; any other object its wireframe and
/// points as it shows them, the marks of the document's edit mode (entry and exit, the symbols of its stitches,
/// direction lines) and the handles it is edited by. Machine functions mark themselves with their stitches.
void DrawMarksOf(COutlines& object, COutlineDrawParams& params)
{
    if (auto* group = dynamic_cast<COutlineGroup*>(&object)) {
        group->DrawDecorations(params);
        return;
    }
    if (IsMachineFunctionType(object.ObjectType()))
        return;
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

} // namespace

bool COru4View::HasUnselectedOverlays() const
{
    bool shown = false;
    for (int d = 0; d < m_document.GetDesignCount() && !shown; ++d)
        ForEachShownObject(
            *m_document.GetDesign(d), [&shown](COutlines& object) { shown = shown || ShowsOwnMarks(object); });
    return shown;
}

void COru4View::DrawObjectOverlays(QPainter& painter, const QRect& area, DrawnMarks& marks)
{
    if (m_document.GetDesignCount() == 0)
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
    for (int d = 0; d < m_document.GetDesignCount(); ++d)
        ForEachShownObject(*m_document.GetDesign(d), [&](COutlines& object) {
            // Only what the marks can reach is drawn: the object's rectangle with the way in from the object
            // before.
            CRect2D reach;
            if (!object.GetBoundingRectQuick(reach, &m_document) || IsAllZero(reach)
                || !DeviceRectOf(Normalized(reach)).intersects(area))
                return;
            // The only selected object is drawn highlighted: it shows its editing marks and tells the points
            // picked for editing apart.
            const int only = m_document.IsOnlySelected(&object) ? 1 : 0;
            params.m_nSelected = only;
            params.m_nHighlight = only;
            params.m_pSelection = only ? &m_selectedPoints : nullptr;
            DrawMarksOf(object, params);
        });
    m_pMarkerPainter = outerMarkerPainter;
    surface.End();
}

} // namespace corvantia
