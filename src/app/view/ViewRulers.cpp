/*
 * Keeps the view's rulers and its crosshair cursor in step with the mapping, the edit mode and the
 * pointer. Ruler updates turn the project's corner into window pixels and pass it on with the
 * zoom. The crosshair exists only while the mode and tool call for it: pointer updates create,
 * move or discard it, and leaving the view merely disables it.
 */
#include "app/view/CrosshairCursor.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "app/view/RulerSplitterWnd.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <cmath>

namespace corvantia {

void COru4View::CentreOn(const CPoint2D& point)
{
    // The scroll position is worked out on a copy, so the view's own mapping changes only through
    // `MoveScrollPosition`.
    CViewMapping target = m_mapping;
    target.PlaceDesignPoint(point, {m_mapping.ClientWidth() / 2.0, m_mapping.ClientHeight() / 2.0});
    MoveScrollPosition(target.ScrollX(), target.ScrollY());
    SyncScrollBars();
}

CRect2D COru4View::VisibleDesignRect() const
{
    const CPoint2D a = m_mapping.DesignFromDevice({0, 0});
    const CPoint2D b
        = m_mapping.DesignFromDevice({static_cast<double>(m_mapping.ClientWidth()), double(m_mapping.ClientHeight())});
    return CRect2D(a.x, b.x, a.y, b.y);
}

void COru4View::ToggleGridRuler()
{
    m_bShowGridRuler = !m_bShowGridRuler;
    if (!m_pRulers)
        return;
    m_pRulers->ShowRulers(m_bShowGridRuler, true);
    ShowPositionStatus(3);
}

void COru4View::ShowPositionStatus(int kind, int markerX, int markerY)
{
    // Hidden rulers are not updated, which is why `ToggleGridRuler` asks for a position update
    // after showing them.
    if (!m_bShowGridRuler || !m_pRulers)
        return;
    int width = 0;
    int height = 0;
    m_document.GetProjectSize(width, height);
    // The rulers count from the project's left and top edge: its distance above and left of the window.
    const DevicePoint edge = m_mapping.DeviceFromDesign(CPoint2D(-width / 2.0, height / 2.0));
    // The project is centred on the design origin with y upwards, so a 1000 by 600 project has its
    // corner at (-500, 300). The sign is turned: a corner 40 pixels right of the window's left
    // edge is passed as -40, one scrolled 25 pixels out of sight as 25.
    m_pRulers->UpdateRulers(kind, static_cast<int>(std::lround(-edge.x)), static_cast<int>(std::lround(-edge.y)),
        markerX, markerY, width, height, static_cast<float>(m_mapping.Zoom()));
}

void COru4View::LoadCursorStyle()
{
    m_nCursorStyle = CurrentHost().Profile().GetInt(ProfileSection::kOptions, "Digitizing_Cursor", kDefaultCursorStyle);
}

bool COru4View::CrosshairWanted() const
{
    // The bore input asks for the crosshair whatever the cursor style, but only in edit mode 0.
    const bool input = m_document.GetEditMode() == 0;
    return m_nCursorStyle == kCrosshairCursorStyle || (input && m_nInputKind == InputKind::kBore);
}

bool COru4View::CrosshairFollows() const
{
    // Being wanted is not enough: outside edit mode 0 only the outline tool lets it follow, and
    // the on-screen ruler and graphical zoom suppress it.
    return CrosshairWanted() && (m_document.GetEditMode() == 0 || m_nInputKind == InputKind::kOutlineTool)
        && !m_bOnScreenRuler && !m_bGraphicalZoom;
}

void COru4View::UpdateCrosshair(QPoint device)
{
    if (!CrosshairFollows()) {
        if (m_pCrosshair) {
            m_pCrosshair->Erase();
            m_pCrosshair.reset();
            viewport()->unsetCursor();
        }
        return;
    }
    if (!m_pCrosshair)
        m_pCrosshair = std::make_unique<CCrosshairCursor>(*this);
    // Only the crosshair shows over the design.
    viewport()->setCursor(Qt::BlankCursor);
    // Undoes the disabling done by `leaveEvent` when the pointer comes back.
    m_pCrosshair->SetEnabled(true);
    m_pCrosshair->Erase();
    const CPoint2D design = DesignFromDevice(device.x(), device.y());
    // The crosshair takes design units scaled by the zoom percentage: at zoom 200, design x 30 is
    // passed as 60.
    const double scale = m_mapping.Zoom() / 100.0;
    m_pCrosshair->DrawAt(CPoint2D(design.x * scale, design.y * scale));
}

bool COru4View::ShowCrosshair3d(const CPoint2D* at)
{
    if (!Shows3D() || !m_pCrosshair)
        return false;
    // A loop that reads the events itself moves the crosshair, which the view's drawing may be holding back.
    m_pCrosshair->Erase();
    if (at) {
        const double scale = m_mapping.Zoom() / 100.0;
        // Forced drawing is on for this one call only, so later moves obey the usual holding back
        // again.
        m_pCrosshair->SetForceDraw(true);
        m_pCrosshair->DrawAt(CPoint2D(at->x * scale, at->y * scale));
        m_pCrosshair->SetForceDraw(false);
    }
    return true;
}

void COru4View::leaveEvent(QEvent* event)
{
    // The crosshair is kept, only erased and disabled, so the next `UpdateCrosshair` can use it
    // again.
    if (m_pCrosshair && m_document.GetEditMode() == 0 && CrosshairWanted()) {
        m_pCrosshair->Erase();
        m_pCrosshair->SetEnabled(false);
    }
    QAbstractScrollArea::leaveEvent(event);
}

} // namespace corvantia
