#include "app/frame/ChildFrame.h"

#include "app/view/Oru4View.h"
#include "app/view/RulerSplitterWnd.h"

#include <QWheelEvent>

namespace corvantia {

CChildFrame::CChildFrame(COru4View* view) : m_pView(view)
{
    setObjectName("ChildFrame");
    setWidget(new CRulerSplitterWnd(view));
    // A closed design window goes at once, as the frames that the design area makes itself do.
    setAttribute(Qt::WA_DeleteOnClose);
}

void CChildFrame::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace corvantia
