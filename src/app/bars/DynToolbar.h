#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QGridLayout;
class QIcon;
class QMenu;
class QToolButton;

namespace corvantia {

class CDynamicControls;
class CommandActions;

/// A strip of command buttons built at run time for a bar: each button runs a command of the frame's table, and a
/// fly-out gathers several commands behind one button that runs the one chosen last. Buttons wrap after a number
/// of columns. A command that cannot run in this program gets no button.
///
/// Property buttons show and change a property of the bar that owns the strip: a check button an integer, a list
/// button a name chosen from the items the owner lists for the key. A change marks the button and reports the key
/// to the owner, which reads the value back from the strip.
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
    /// Shows each property button's value and fits the strip to its buttons, as their commands came and went.
    void UpdateButtons();

    /// Property buttons show their picture; the name and the value are their tool tip.
    void AddCheckButton(const std::string& key, const std::string& name, const QIcon& picture, CDynamicControls& owner);
    void AddListButton(const std::string& key, const std::string& name, const QIcon& picture, CDynamicControls& owner);
    /// A per-button option; the strip keeps it for its owner.
    void SetButtonOption(const std::string& key, int option);
    int GetButtonOption(const std::string& key) const;
    /// The text of the button of the key; the mixed text when it holds none or no button has the key.
    std::string GetButtonText(const std::string& key) const;
    /// The integer of the button of the key; the mixed integer when it holds none or no button has the key.
    int GetButtonInt(const std::string& key) const;
    /// Gives the button an integer (its text becomes mixed) and marks it changed.
    void SetButtonInt(const std::string& key, int value, bool update);
    /// Gives the button a text (its integer becomes mixed) and marks it changed.
    void SetButtonText(const std::string& key, const std::string& text, bool update);
    bool IsButtonChanged(const std::string& key) const;
    void ClearButtonMarks();
    bool HasPropertyButton(const std::string& key) const { return m_properties.contains(key); }
    QToolButton* PropertyButton(const std::string& key) const;

    /// The commands of the buttons, in order; a fly-out's commands follow one another.
    const std::vector<int>& Commands() const { return m_commands; }

private:
    struct PropertyEntry {
        QToolButton* button = nullptr;
        std::string name;
        int value;
        std::string text;
        bool changed = false;
        int option = 0;
    };

    void Place(QWidget* widget);
    PropertyEntry& AddPropertyButton(const std::string& key, const std::string& name, const QIcon& picture);
    void UpdateButton(PropertyEntry& entry);
    void FillList(const std::string& key, QMenu& menu, CDynamicControls& owner);

    const CommandActions& m_actions;
    QGridLayout* m_layout = nullptr;
    int m_columns = kOneRow;
    int m_count = 0;
    QToolButton* m_flyout = nullptr;
    std::vector<int> m_commands;
    std::map<std::string, PropertyEntry> m_properties;
};

} // namespace corvantia
