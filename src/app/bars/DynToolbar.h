#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QGridLayout;
class QMenu;
class QToolButton;

namespace corvantia {

class CommandActions;

/// A strip of command buttons built at run time for a bar: each button runs a command of the frame's table, and a
/// fly-out gathers several commands behind one button that runs the one chosen last. Buttons wrap after a number
/// of columns. A command that cannot run in this program gets no button.
class CDynToolbar final : public QWidget {
    Q_OBJECT
public:
    /// Columns of a strip that never wraps.
    static constexpr int kOneRow = 1000;

    CDynToolbar(const CommandActions& actions, int columns, QWidget* parent);

    void AddButton(const std::string& key, int commandId);
    void BeginFlyout(const std::string& name);
    void EndFlyout();
    void AddSeparator();
    /// Fits the strip to its buttons, as their commands came and went.
    void UpdateButtons();

    /// The commands of the buttons, in order; a fly-out's commands follow one another.
    const std::vector<int>& Commands() const { return m_commands; }

private:
    void Place(QWidget* widget);

    const CommandActions& m_actions;
    QGridLayout* m_layout = nullptr;
    int m_columns = kOneRow;
    int m_count = 0;
    QToolButton* m_flyout = nullptr;
    std::vector<int> m_commands;
};

} // namespace corvantia
