/*
 * Lays out a strip of tool buttons in a grid and keeps the state of those that stand for
 * properties. Place puts each widget in the next free cell; between BeginFlyout and EndFlyout,
 * AddButton fills a menu instead of the grid. Property buttons are kept in m_properties under
 * their key. A click or list choice is stored in the entry first and then reported through
 * OnValueChanged, so that the owner can read it back with GetButtonInt or GetButtonText. Values
 * set through the setters are not reported.
 */
#include "app/bars/DynToolbar.h"

#include "app/frame/CommandActions.h"
#include "app/panels/DynamicControls.h"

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

// A column count of zero or less becomes 1, because Place divides by it. The command table is held
// by reference and has to exist for as long as buttons are added.
CDynToolbar::CDynToolbar(const CommandActions& actions, int columns, QWidget* parent)
    : QWidget(parent), m_actions(actions), m_layout(new QGridLayout(this)), m_columns(columns > 0 ? columns : 1)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void CDynToolbar::Place(QWidget* widget)
{
    // Cells fill row by row: with 2 columns, the widget placed when m_count is 3 goes to row 1,
    // column 1. With kOneRow columns the same widget goes to row 0, column 3.
    m_layout->addWidget(widget, m_count / m_columns, m_count % m_columns);
    ++m_count;
}

void CDynToolbar::AddButton(const std::string& key, int commandId)
{
    QAction* action = m_actions.Action(commandId);
    // A command without an action takes no cell and is not listed in m_commands.
    if (!action)
        return;
    m_commands.push_back(commandId);
    if (m_flyout) {
        m_flyout->menu()->addAction(action);
        // The first action added becomes the default, so the button has something to run before
        // the user picks from the menu.
        if (!m_flyout->defaultAction())
            m_flyout->setDefaultAction(action);
        return;
    }
    QToolButton* button = MakeButton(this);
    button->setObjectName(QString::fromStdString(key));
    // The button takes its text, icon, tool tip and enabled state from the action and follows
    // later changes to it.
    button->setDefaultAction(action);
    Place(button);
}

void CDynToolbar::BeginFlyout(const std::string& name)
{
    // One pointer holds the open fly-out, so EndFlyout has to be called before the next one
    // begins. Until then the button has no cell in the grid.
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
    // A default action exists only if at least one command was added. A fly-out left empty is
    // deleted together with its menu and leaves no gap in the grid.
    if (m_flyout && m_flyout->defaultAction())
        Place(m_flyout);
    else
        delete m_flyout;
    m_flyout = nullptr;
}

void CDynToolbar::AddSeparator()
{
    // In a strip that wraps, the line would use up a button's cell, so separators are made only
    // for one-row strips.
    if (m_columns != kOneRow)
        return;
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line);
}

void CDynToolbar::UpdateButtons()
{
    for (auto& [key, entry] : m_properties)
        UpdateButton(entry);
    adjustSize();
}

CDynToolbar::PropertyEntry& CDynToolbar::AddPropertyButton(
    const std::string& key, const std::string& name, const QIcon& picture)
{
    PropertyEntry& entry = m_properties[key];
    entry.button = MakeButton(this);
    entry.button->setObjectName(QString::fromStdString(key));
    entry.button->setIcon(picture);
    entry.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    entry.name = name;
    // PropertyEntry gives the integer no initial value, so it has to be set before UpdateButton
    // reads it.
    entry.value = kMixedInt;
    entry.text = kMixedText;
    Place(entry.button);
    UpdateButton(entry);
    return entry;
}

void CDynToolbar::AddCheckButton(
    const std::string& key, const std::string& name, const QIcon& picture, CDynamicControls& owner)
{
    PropertyEntry& entry = AddPropertyButton(key, name, picture);
    entry.button->setCheckable(true);
    // Qt emits clicked for the user's click but not for setChecked, so UpdateButton can show a
    // value without reporting a change. The owner is captured by reference and must outlive the
    // connection.
    connect(entry.button, &QToolButton::clicked, this, [this, key, &owner](bool checked) {
        SetButtonInt(key, checked ? 1 : 0, true);
        owner.OnValueChanged(key);
    });
}

void CDynToolbar::AddListButton(
    const std::string& key, const std::string& name, const QIcon& picture, CDynamicControls& owner)
{
    PropertyEntry& entry = AddPropertyButton(key, name, picture);
    entry.button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(entry.button);
    entry.button->setMenu(menu);
    // The items are asked for each time the list drops down: the owner's lists follow the files and the library.
    connect(menu, &QMenu::aboutToShow, this, [this, key, menu, &owner] { FillList(key, *menu, owner); });
}

void CDynToolbar::FillList(const std::string& key, QMenu& menu, CDynamicControls& owner)
{
    // Clearing deletes the actions the menu owns, and their connections with them, so items do not
    // pile up from one opening to the next.
    menu.clear();
    std::vector<std::string> names;
    std::vector<int> values;
    owner.GetComboItems(key, names, values);
    const std::string current = GetButtonText(key);
    for (std::size_t i = 0; i < names.size(); ++i) {
        QAction* item = menu.addAction(QString::fromStdString(names[i]));
        item->setCheckable(true);
        item->setChecked(names[i] == current);
        const std::string name = names[i];
        // An item without a matching value gets the mixed integer, so its text alone identifies
        // it.
        const int value = i < values.size() ? values[i] : kMixedInt;
        connect(item, &QAction::triggered, this, [this, key, name, value, &owner] {
            SetButtonText(key, name, false);
            // The integer has to follow SetButtonText, which resets it to mixed. In this way a
            // list choice leaves both its text and its number in the entry.
            m_properties[key].value = value;
            UpdateButton(m_properties[key]);
            owner.OnValueChanged(key);
        });
    }
}

void CDynToolbar::UpdateButton(PropertyEntry& entry)
{
    const QString name = QString::fromStdString(entry.name);
    if (entry.button->isCheckable()) {
        entry.button->setText(name);
        // A mixed value looks the same as zero: unchecked.
        entry.button->setChecked(entry.value != kMixedInt && entry.value != 0);
        entry.button->setToolTip(name);
        return;
    }
    // Only the icon is painted, so the tool tip carries the value. A button named "Pattern Fill"
    // with the text "*None" shows "Pattern Fill: *None"; with a mixed or empty text it shows
    // "Pattern Fill".
    const bool shown = entry.text != kMixedText && !entry.text.empty();
    entry.button->setText(shown ? QString::fromStdString(entry.text) : name);
    entry.button->setToolTip(shown ? name + ": " + QString::fromStdString(entry.text) : name);
}

QToolButton* CDynToolbar::PropertyButton(const std::string& key) const
{
    const auto found = m_properties.find(key);
    return found == m_properties.end() ? nullptr : found->second.button;
}

void CDynToolbar::SetButtonOption(const std::string& key, int option)
{
    if (auto found = m_properties.find(key); found != m_properties.end())
        found->second.option = option;
}

int CDynToolbar::GetButtonOption(const std::string& key) const
{
    const auto found = m_properties.find(key);
    // An unknown key gives 0, which is also the option of a button that was never given one.
    return found == m_properties.end() ? 0 : found->second.option;
}

std::string CDynToolbar::GetButtonText(const std::string& key) const
{
    const auto found = m_properties.find(key);
    return found == m_properties.end() ? std::string(kMixedText) : found->second.text;
}

int CDynToolbar::GetButtonInt(const std::string& key) const
{
    const auto found = m_properties.find(key);
    return found == m_properties.end() ? kMixedInt : found->second.value;
}

void CDynToolbar::SetButtonInt(const std::string& key, int value, bool update)
{
    const auto found = m_properties.find(key);
    if (found == m_properties.end())
        return;
    found->second.value = value;
    found->second.text = kMixedText;
    // The mark is set even if the value stays the same, so code that loads values has to call
    // ClearButtonMarks afterwards.
    found->second.changed = true;
    if (update)
        UpdateButton(found->second);
}

void CDynToolbar::SetButtonText(const std::string& key, const std::string& text, bool update)
{
    const auto found = m_properties.find(key);
    if (found == m_properties.end())
        return;
    found->second.text = text;
    found->second.value = kMixedInt;
    found->second.changed = true;
    if (update)
        UpdateButton(found->second);
}

bool CDynToolbar::IsButtonChanged(const std::string& key) const
{
    const auto found = m_properties.find(key);
    return found != m_properties.end() && found->second.changed;
}

void CDynToolbar::ClearButtonMarks()
{
    for (auto& [key, entry] : m_properties)
        entry.changed = false;
}

} // namespace corvantia
