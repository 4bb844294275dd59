#include "app/bars/GarmentToolbar.h"
#include "app/frame/MainFrame.h"

#include <QToolBar>

namespace corvantia {

void CMainFrame::CreateGarmentBar()
{
    m_garmentBar = new CGarmentToolbar(*m_actions, this);
    m_garmentBar->setAllowedAreas(Qt::AllToolBarAreas);
    // A row of its own: the bar is wide, and the rows above are full.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_garmentBar);
    if (m_prepareGarmentBar)
        m_prepareGarmentBar(*m_garmentBar);
}

void CMainFrame::ShowBar(bool garment)
{
    if (garment == m_bGarmentMode)
        return;
    if (garment) {
        m_barsPutAway.clear();
        // Only the bars that are shown go away, so that leaving garment mode brings back the layout it found.
        for (QWidget* bar : EditingBars())
            if (!bar->isHidden()) {
                m_barsPutAway.emplace_back(bar);
                bar->hide();
            }
        if (!m_garmentBar)
            CreateGarmentBar();
        m_garmentBar->show();
    } else {
        for (const QPointer<QWidget>& bar : m_barsPutAway)
            if (bar)
                bar->show();
        m_barsPutAway.clear();
        if (m_garmentBar)
            m_garmentBar->hide();
    }
    m_bGarmentModeUsed = true;
    m_bGarmentMode = garment;
    UpdateBarChecks();
    emit garmentModeChanged(garment);
}

} // namespace corvantia
