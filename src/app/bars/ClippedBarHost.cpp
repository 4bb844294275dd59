#include "app/bars/ClippedBarHost.h"

#include <QEvent>

namespace corvantia {

CClippedBarHost::CClippedBarHost(QWidget* parent) : QWidget(parent)
{
    // The width may fall below the bar's, down to nothing; the height is the bar's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CClippedBarHost::Hold(QWidget* bar)
{
    m_bar = bar;
    bar->setParent(this);
    bar->move(0, 0);
    bar->installEventFilter(this);
    updateGeometry();
}

QSize CClippedBarHost::sizeHint() const
{
    return m_bar ? m_bar->size() : QSize();
}

QSize CClippedBarHost::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool CClippedBarHost::eventFilter(QObject* watched, QEvent* event)
{
    // The bar changes its size as other groups show; the tool bar lays the host out again.
    if (watched == m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

} // namespace corvantia
