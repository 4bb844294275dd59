#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/shell/DigitizingTablet.h"
#include "app/view/Oru4View.h"
#include "objects/core/Oru4Interfaces.h"
#include "platform/host/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace corvantia {

namespace {

/// The prompt pane of the design window's status bar.
constexpr int kPromptPane = 1;

/// The puck's target in this program: the active design view, which takes the puck's points as pointer input
/// like the mouse's, whatever tool runs.
class CViewTabletTarget final : public TabletTarget {
public:
    CViewTabletTarget(COru4View* view, CommandActions& actions) : m_view(view), m_actions(actions) { }

    bool HasActiveView() const override { return m_view != nullptr; }
    bool ViewHasFocus() const override { return m_view->hasFocus() || m_view->viewport()->hasFocus(); }
    void FocusView() override
    {
        m_view->activateWindow();
        m_view->setFocus(Qt::OtherFocusReason);
    }
    bool InEditMode() const override
    {
        const COru4DocInterface* document = m_view->GetDocument();
        return document && document->GetEditingMode() != 0;
    }
    int InputState() const override { return kNormalInput; }

    Sight BringIntoSight(int x, int y) override
    {
        const CViewMapping& mapping = m_view->Mapping();
        // The workspace lies about the design's origin.
        if (std::abs(x) > mapping.DesignWidth() / 2 || std::abs(y) > mapping.DesignHeight() / 2)
            return Sight::Outside;
        const CRect2D shown = m_view->VisibleDesignRect();
        const bool inside = x >= std::min(shown.left, shown.right) && x <= std::max(shown.left, shown.right)
            && y >= std::min(shown.top, shown.bottom) && y <= std::max(shown.top, shown.bottom);
        if (inside)
            return Sight::Shown;
        m_view->CentreOn(CPoint2D(x, y));
        m_view->viewport()->repaint();
        return Sight::Scrolled;
    }
    void MovePointer(int x, int y) override { PostMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, x, y); }
    /// The puck reports a press once: the view takes it as a click of the left button.
    void PressPointer(int x, int y) override
    {
        PostMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x, y);
        PostMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x, y);
    }
    void ViewCommand(int command) override { Trigger(command); }
    void FrameCommand(int command) override { Trigger(command); }
    void ViewKey(int key) override
    {
        const int qtKey = key == CDigitizingTablet::kBackKey ? Qt::Key_Backspace
            : key == CDigitizingTablet::kEscapeKey           ? Qt::Key_Escape
                                                             : Qt::Key_Return;
        QApplication::postEvent(m_view, new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier));
        QApplication::postEvent(m_view, new QKeyEvent(QEvent::KeyRelease, qtKey, Qt::NoModifier));
    }
    void ShowPrompt(const std::string& text) override { m_view->ShowSizeStatus(text, kPromptPane); }
    void Play(Sound /*sound*/) override { CurrentPrompts().Beep(); }

private:
    void PostMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y)
    {
        const DevicePoint device = m_view->Mapping().DeviceFromDesign(CPoint2D(x, y));
        QWidget* viewport = m_view->viewport();
        const QPointF local(device.x, device.y);
        QApplication::postEvent(
            viewport, new QMouseEvent(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier));
    }
    /// A command that this program offers and allows now; any other does nothing.
    void Trigger(int command)
    {
        if (QAction* action = m_actions.Action(command); action && action->isEnabled())
            action->trigger();
    }

    COru4View* m_view;
    CommandActions& m_actions;
};

} // namespace

void CMainFrame::PollTablet()
{
    // A dialog or an open menu has the user's attention: the puck's reports wait until it closes.
    if (!m_tablet || !m_actions || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    CViewTabletTarget target(dynamic_cast<COru4View*>(GetActiveDesignView()), *m_actions);
    m_tablet->Poll(target);
}

} // namespace corvantia
