/*
 * Turns the command table into one QAction per row, owned by the given widget and found again by
 * command number. A menu entry, a tool bar button and a handler for the same command therefore
 * meet in one action. The constructor makes all the actions; after that the Fill and OnTriggered
 * methods only look them up, and skip numbers that the table lacks.
 */
#include "app/frame/CommandActions.h"

#include "platform/host/WindowlessHost.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace corvantia {

namespace {

// Takes the text after the last line break, or the whole prompt if it has none: "Create a new
// design\nNew" gives "New".
QString NameOf(std::string_view prompt)
{
    const std::size_t lineBreak = prompt.rfind('\n');
    return QString::fromUtf8(lineBreak == std::string_view::npos ? prompt : prompt.substr(lineBreak + 1));
}

QString DescriptionOf(std::string_view prompt)
{
    // Without a line break find gives npos, and substr then keeps the whole prompt.
    return QString::fromUtf8(prompt.substr(0, prompt.find('\n')));
}

constexpr std::string_view kOwnIconPrefix = "corvantia:";

} // namespace

QIcon CommandIcon(std::string_view name)
{
    if (!name.starts_with(kOwnIconPrefix))
        return QIcon::fromTheme(QString::fromUtf8(name));
    const std::filesystem::path file
        = ShippedDataRoot() / "icons" / (std::string(name.substr(kOwnIconPrefix.size())) + ".svg");
    return QIcon(QString::fromStdString(file.string()));
}

CommandActions::CommandActions(QWidget* owner) : QObject(owner)
{
    for (const CommandEntry& entry : CommandTable()) {
        auto* action = new QAction(QString::fromUtf8(entry.menuText), owner);
        action->setToolTip(NameOf(entry.prompt));
        action->setIconText(NameOf(entry.prompt));
        action->setProperty(kMenuTextProperty, QString::fromUtf8(entry.menuText));
        action->setStatusTip(DescriptionOf(entry.prompt));
        action->setCheckable(entry.checkable);
        // Commands that need a document or a view start hidden too, since only Available shows
        // here.
        action->setVisible(entry.availability == CommandAvailability::Available);
        action->setData(static_cast<int>(entry.id));
        if (!entry.icon.empty())
            action->setIcon(CommandIcon(entry.icon));
        owner->addAction(action);
        // A repeated id would replace the earlier action here, while the owner kept both.
        m_actions[static_cast<int>(entry.id)] = action;
    }
}

QAction* CommandActions::Action(CommandId id) const
{
    return Action(static_cast<int>(id));
}

QAction* CommandActions::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CommandActions::OnTriggered(CommandId id, std::function<void()> handler)
{
    OnTriggered(id, this, std::move(handler));
}

void CommandActions::OnTriggered(CommandId id, QObject* receiver, std::function<void()> handler)
{
    // An unknown command drops the handler silently. A second call for the same id adds a handler
    // and keeps the first.
    if (QAction* action = Action(id))
        connect(action, &QAction::triggered, receiver, [handler = std::move(handler)] { handler(); });
}

void CommandActions::Fill(QMenu* menu, std::initializer_list<int> ids) const
{
    for (const int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else if (QAction* action = Action(id))
            menu->addAction(action);
    }
    HideWhenEmpty(menu);
}

void CommandActions::Fill(QToolBar* bar, std::initializer_list<int> ids) const
{
    Fill(bar, std::span<const int>(ids.begin(), ids.size()));
}

void CommandActions::Fill(QToolBar* bar, std::span<const int> ids) const
{
    for (const int id : ids) {
        if (id == 0)
            bar->addSeparator();
        else if (QAction* action = Action(id))
            bar->addAction(action); // the bar shows the button only while its command is visible
    }
}

// Looks once, at the moment of the call, so a later change of visibility needs another call. A
// submenu counts by its own menu action, so inner menus come first.
void HideWhenEmpty(QMenu* menu)
{
    bool any = false;
    for (QAction* action : menu->actions())
        any = any || (!action->isSeparator() && action->isVisible());
    menu->menuAction()->setVisible(any);
}

} // namespace corvantia
