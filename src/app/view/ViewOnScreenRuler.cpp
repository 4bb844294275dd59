#include "app/view/Oru4View.h"

#include "app/view/OnScreenRuler.h"

namespace corvantia {

void COru4View::ToggleOnScreenRuler()
{
    m_bOnScreenRuler = !m_bOnScreenRuler;
    // With the ruler on, the status bar shows its readout from nothing measured yet.
    ShowSizeStatus(m_bOnScreenRuler ? "X: 0  Y: 0  Length: 0  Angle:  0.0 deg." : "", 1);
}

void COru4View::MeasureWithRuler(QPointF device)
{
    CRuler ruler(*this, m_mapping.Zoom());
    m_pActiveRuler = &ruler;
    ruler.Track(DesignFromDevice(device.x(), device.y()));
    m_pActiveRuler = nullptr;
    viewport()->update();
}

} // namespace corvantia
