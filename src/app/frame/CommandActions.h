#pragma once

#include "app/frame/Commands.h"

#include <QObject>

#include <functional>
#include <map>
#include <span>
#include <string_view>

class QAction;
class QIcon;
class QMenu;
class QToolBar;
class QWidget;

namespace corvantia {

/// The property of an action that keeps its menu text without the shortcut texts.
inline constexpr const char* kMenuTextProperty = "menuText";

/// One QAction for every command of the table, shared by the menus, the tool bars and the shortcuts. A command
/// that cannot run in this program stays hidden.
class CommandActions final : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QWidget* owner);

    QAction* Action(CommandId id) const;
    QAction* Action(int id) const;

    /// Connects a command to what it does.
    void OnTriggered(CommandId id, std::function<void()> handler);
    /// The same for a handler that works on the receiver: the connection ends when the receiver goes.
    void OnTriggered(CommandId id, QObject* receiver, std::function<void()> handler);

    /// Adds the actions of a list of commands to a menu, 0 standing for a separator. A menu left without a
    /// visible entry is hidden.
    void Fill(QMenu* menu, std::initializer_list<int> ids) const;
    void Fill(QToolBar* bar, std::initializer_list<int> ids) const;
    void Fill(QToolBar* bar, std::span<const int> ids) const;

    const std::map<int, QAction*>& All() const { return m_actions; }

private:
    std::map<int, QAction*> m_actions;
};

/// A picture by its name: "corvantia:<name>" is one of the program's own, shipped as "icons/<name>.svg"; any
/// other name is looked up in the desktop's icon theme.
QIcon CommandIcon(std::string_view name);

/// Hides a menu while none of its entries is visible.
void HideWhenEmpty(QMenu* menu);

} // namespace corvantia
