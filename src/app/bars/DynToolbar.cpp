#include "app/bars/DynToolbar.h"

#include "app/frame/CommandActions.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

namespace corvantia {
namespace {

constexpr int kButtonSize = 24;

QToolButton* MakeButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setMinimumSize(kButtonSize, kButtonSize);
    return button;
}

} // namespace

CDynToolbar::CDynToolbar(const CommandActions& actions, int columns, QWidget* parent)
    : QWidget(parent), m_actions(actions), m_layout(new QGridLayout(this)), m_columns(columns > 0 ? columns : 1)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void CDynToolbar::Place(QWidget* widget)
{
    m_layout->addWidget(widget, m_count / m_columns, m_count % m_columns);
    ++m_count;
}

void CDynToolbar::AddButton(const std::string& key, int commandId)
{
    QAction* action = m_actions.Action(commandId);
    if (!action)
        return;
    m_commands.push_back(commandId);
    if (m_flyout) {
        m_flyout->menu()->addAction(action);
        if (!m_flyout->defaultAction())
            m_flyout->setDefaultAction(action);
        return;
    }
    QToolButton* button = MakeButton(this);
    button->setObjectName(QString::fromStdString(key));
    button->setDefaultAction(action);
    Place(button);
}

void CDynToolbar::BeginFlyout(const std::string& name)
{
    m_flyout = MakeButton(this);
    m_flyout->setObjectName(QString::fromStdString(name));
    m_flyout->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(m_flyout);
    m_flyout->setMenu(menu);
    // The command chosen from the fly-out becomes the one its button runs.
    connect(menu, &QMenu::triggered, m_flyout, &QToolButton::setDefaultAction);
}

void CDynToolbar::EndFlyout()
{
    if (m_flyout && m_flyout->defaultAction())
        Place(m_flyout);
    else
        delete m_flyout;
    m_flyout = nullptr;
}

void CDynToolbar::AddSeparator()
{
    if (m_columns != kOneRow)
        return;
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line);
}

void CDynToolbar::UpdateButtons()
{
    adjustSize();
}

} // namespace corvantia
