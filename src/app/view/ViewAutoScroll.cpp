#include "app/view/Oru4View.h"
#include "app/view/QtInputSource.h"
#include "platform/host/Host.h"
#include "platform/input/InputSource.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>

#include <algorithm>

namespace corvantia {

namespace {

/// How far inside the window's edge the pointer starts the scrolling, in logical units.
constexpr double kEdgeMargin = 10.0;
constexpr int kDefaultSpeed = 7;
constexpr int kFastestSpeed = 20;
constexpr int kDelayAtSpeedOne = 800;
constexpr int kLinesPerStep = 3;

/// -1 before the band from `low` to `high`, 1 beyond it, 0 inside.
int SideOf(double value, double low, double high)
{
    return value < low ? -1 : value > high ? 1 : 0;
}

/// Moves a bar three lines one way, never more than a page; true when its value changed.
bool StepBar(QScrollBar& bar, int side)
{
    if (side == 0 || !bar.isEnabled())
        return false;
    const int before = bar.value();
    bar.setValue(before + side * std::min(kLinesPerStep * bar.singleStep(), bar.pageStep()));
    return bar.value() != before;
}

} // namespace

bool COru4View::GetClientSize(int& width, int& height) const
{
    width = m_mapping.ClientWidth();
    height = m_mapping.ClientHeight();
    return true;
}

int COru4View::AutoScrollDelay(int speed)
{
    return kDelayAtSpeedOne / (speed <= 0 ? kFastestSpeed : speed);
}

bool COru4View::AutoScroll(double& x, double& y, bool testOnly)
{
    const auto sides = [this](double px, double py) {
        const double marginX = kEdgeMargin * m_mapping.ScaleX();
        const double marginY = kEdgeMargin * m_mapping.ScaleY();
        return QPoint(SideOf(px, marginX, m_mapping.ClientWidth() - marginX),
            SideOf(py, marginY, m_mapping.ClientHeight() - marginY));
    };
    QPoint side = sides(x, y);
    if (side.isNull())
        return false;
    if (testOnly)
        return true;
    QScrollBar& horizontal = *horizontalScrollBar();
    QScrollBar& vertical = *verticalScrollBar();
    if (!horizontal.isEnabled() && !vertical.isEnabled())
        return false;
    const int delay
        = AutoScrollDelay(CurrentHost().Profile().GetInt(ProfileSection::kOptions, "AutoScrollSpeed", kDefaultSpeed));
    const InputSource* input = m_pScriptInput;
    if (!input)
        input = m_qtInput.get();
    bool scrolled = false;
    while (!side.isNull()) {
        QElapsedTimer step;
        step.start();
        const bool movedX = StepBar(horizontal, side.x());
        const bool movedY = StepBar(vertical, side.y());
        // At the end of the scroll range the pointer would wait in vain: the drag goes on instead.
        if (!movedX && !movedY)
            break;
        scrolled = true;
        // The strips that came into view are drawn at once, as far as one drawing step reaches.
        OnDrawStep(true);
        viewport()->repaint();
        const qint64 left = delay - step.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(left));
        if (!input || !input->PointerPosition(x, y)) {
            const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
            x = at.x();
            y = at.y();
        }
        side = sides(x, y);
    }
    if (scrolled)
        viewport()->repaint();
    return scrolled;
}

} // namespace corvantia
