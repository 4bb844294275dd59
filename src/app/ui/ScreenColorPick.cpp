/*
 * Runs a nested event loop while the user picks a colour from the screen. The owner widget grabs
 * mouse and keyboard, a filter on the application sees input before the windows do, and an event
 * that ends the pick quits the loop. The filter's colour is then the answer, empty unless a left
 * click filled it.
 */
#include "app/ui/ScreenColorPick.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace corvantia {

namespace {

/// Watches every event of the program while a pick runs.
class PickFilter final : public QObject {
public:
    explicit PickFilter(QEventLoop& loop) : m_loop(loop) { }

    std::optional<ColorRef> picked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            // Another button ends the pick too, but leaves the colour empty.
            if (press->button() == Qt::LeftButton)
                picked = ColorAt(press->globalPosition().toPoint());
            m_loop.quit();
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                m_loop.quit();
                return true;
            }
            break;
        case QEvent::UngrabMouse:
        case QEvent::ApplicationDeactivate:
            // Without the grab or the active application the click might never arrive, so the pick
            // ends; the event itself still goes on.
            m_loop.quit();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static ColorRef ColorAt(const QPoint& at)
    {
        QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // grabWindow counts from the screen's own corner: a click at (2000, 50) on a screen
        // starting at (1920, 0) reads (80, 50).
        const QPoint local = at - screen->geometry().topLeft();
        const QColor color = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage().pixelColor(0, 0);
        return MakeColorRef(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue()));
    }

    QEventLoop& m_loop;
};

} // namespace

std::optional<ColorRef> PickScreenColor(QWidget& owner)
{
    // Grabbing now would take the mouse from a window in the middle of using it.
    if (QWidget::mouseGrabber())
        return std::nullopt;
    QEventLoop loop;
    PickFilter filter(loop);
    qApp->installEventFilter(&filter);
    owner.grabMouse(Qt::CrossCursor);
    owner.grabKeyboard();
    loop.exec();
    owner.releaseKeyboard();
    owner.releaseMouse();
    qApp->removeEventFilter(&filter);
    return filter.picked;
}

} // namespace corvantia
