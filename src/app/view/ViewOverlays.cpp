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

/// Calls the function for every shown fill of the design and of the groups in it, in sewing order.
template <typename Visit> void ForEachShownFill(CDesign& design, const Visit& visit)
{
    ForEachShownObject(design, [&visit](COutlines& object) {
        if (auto* group = dynamic_cast<COutlineGroup*>(&object))
            visit(*group);
    });
}

/// The document's mode in which single stitches are edited.
constexpr int kEditModeExpanded = 3;

/// Lays the object's marks over the picture. A fill draws its overlay in every mode. Another object draws its
/// entry and exit marks, the symbols of its stitches, only while stitches are edited: in the other modes the
/// edit feedback draws the selected object's outline and points itself. Machine functions mark themselves with
/// their stitches.
void DrawMarksOf(COutlines& object, COutlineDrawParams& params, const COru4Doc& document)
{
    if (auto* group = dynamic_cast<COutlineGroup*>(&object))
        group->DrawDecorations(params);
    else if (document.GetEditMode() == kEditModeExpanded && !IsMachineFunctionType(object.ObjectType()))
        object.DrawEntryExitMarks(params, 0, nullptr);
}

} // namespace

bool COru4View::HasUnselectedOverlays() const
{
    // Without a selection a fill lays something over its stitches only where it shows its outlines or points.
    bool shown = false;
    for (int d = 0; d < m_document.GetDesignCount() && !shown; ++d)
        ForEachShownFill(*m_document.GetDesign(d), [&shown](COutlineGroup& group) {
            shown = shown || group.m_bShowWireframePoints || group.m_bShowWireframeLines;
        });
    return shown;
}

void COru4View::DrawObjectOverlays(QPainter& painter, const QRect& area)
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
            const bool only = m_document.IsOnlySelected(&object);
            params.m_nSelected = only ? 1 : 0;
            params.m_pSelection = only ? &m_selectedPoints : nullptr;
            DrawMarksOf(object, params, m_document);
        });
    m_pMarkerPainter = outerMarkerPainter;
    surface.End();
}

} // namespace corvantia
