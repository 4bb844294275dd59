#include "app/frame/ChildFrame.h"

#include <QWheelEvent>

namespace corvantia {

CChildFrame::CChildFrame(QWidget* view)
{
    setObjectName("ChildFrame");
    setWidget(view);
    // A closed design window goes at once, as the frames that the design area makes itself do.
    setAttribute(Qt::WA_DeleteOnClose);
}

void CChildFrame::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace corvantia
