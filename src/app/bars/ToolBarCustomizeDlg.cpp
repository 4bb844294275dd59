/*
 * Edits the button list of a tool bar as a vector of ids, with two list widgets that only display
 * it. Each edit alters a copy of m_buttons and hands it to Change, which stores it, passes it to
 * the Apply callback and has Fill rebuild both lists. Row n of the current list is therefore entry
 * n of m_buttons, and the edits use the selected row directly as an index. Changes take effect as
 * they are made, so closing the dialog has nothing left to confirm.
 */
#include "app/bars/ToolBarCustomizeDlg.h"

#include "app/frame/ToolBarButtons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kListWidth = 300;

// No item gives -1 and not 0, because 0 is the id of a separator, which is a valid choice.
int ItemId(const QListWidgetItem* item)
{
    return item ? item->data(kIdRole).toInt() : -1;
}

} // namespace

CToolBarCustomizeDlg::CToolBarCustomizeDlg(const QString& barTitle, std::vector<Button> offered,
    std::vector<int> current, std::vector<int> resetTo, Apply apply, QWidget* parent)
    : QDialog(parent), m_offered(std::move(offered)), m_buttons(std::move(current)), m_resetTo(std::move(resetTo)),
      m_apply(std::move(apply))
{
    setObjectName("CustomizeToolbar");
    setWindowTitle(tr("Customize Toolbar - %1").arg(barTitle));
    m_available = new QListWidget(this);
    m_available->setObjectName("AvailableButtons");
    m_current = new QListWidget(this);
    m_current->setObjectName("ToolbarButtons");
    // The buttons are named by their descriptions, which are long.
    for (QListWidget* list : {m_available, m_current})
        list->setMinimumWidth(kListWidth);

    auto* add = new QPushButton(tr("&Add ->"), this);
    auto* remove = new QPushButton(tr("<- &Remove"), this);
    auto* up = new QPushButton(tr("Move &Up"), this);
    auto* down = new QPushButton(tr("Move &Down"), this);
    auto* reset = new QPushButton(tr("R&eset"), this);
    connect(add, &QPushButton::clicked, this, &CToolBarCustomizeDlg::AddSelected);
    connect(remove, &QPushButton::clicked, this, &CToolBarCustomizeDlg::RemoveSelected);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(reset, &QPushButton::clicked, this, &CToolBarCustomizeDlg::Reset);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &CToolBarCustomizeDlg::AddSelected);
    connect(m_current, &QListWidget::itemDoubleClicked, this, &CToolBarCustomizeDlg::RemoveSelected);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(up);
    right->addWidget(down);
    right->addStretch();
    right->addWidget(reset);

    auto* grid = new QGridLayout;
    auto* availableLabel = new QLabel(tr("A&vailable toolbar buttons:"), this);
    availableLabel->setBuddy(m_available);
    auto* currentLabel = new QLabel(tr("&Toolbar buttons:"), this);
    currentLabel->setBuddy(m_current);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_current, 1, 2);
    grid->addLayout(right, 1, 3);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role in Qt, so its click arrives as rejected; here it ends the
    // dialog as accepted.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(close);
    // Both lists must exist by now, as Fill clears and refills them.
    Fill(0);
}

// The pointer leads into m_offered, which is not changed after construction, so it stays valid as
// long as the dialog.
const CToolBarCustomizeDlg::Button* CToolBarCustomizeDlg::Find(int id) const
{
    const auto found = std::find_if(m_offered.begin(), m_offered.end(), [id](const Button& b) { return b.id == id; });
    return found == m_offered.end() ? nullptr : &*found;
}

void CToolBarCustomizeDlg::AddItem(QListWidget* list, int id) const
{
    // Passing the list to the constructor appends the item and makes the list its owner; the clear
    // calls in Fill delete it.
    auto* item = new QListWidgetItem(list);
    item->setData(kIdRole, id);
    if (const Button* button = id == kSeparatorButton ? nullptr : Find(id)) {
        item->setText(button->text);
        item->setIcon(button->icon);
    } else {
        item->setText(tr("Separator"));
    }
}

void CToolBarCustomizeDlg::Fill(int selectRow)
{
    m_available->clear();
    m_current->clear();
    // A separator can always be added; every other button is either on the bar or offered here.
    AddItem(m_available, kSeparatorButton);
    for (const Button& button : m_offered)
        if (std::find(m_buttons.begin(), m_buttons.end(), button.id) == m_buttons.end())
            AddItem(m_available, button.id);
    for (const int id : m_buttons)
        AddItem(m_current, id);
    // Each rebuild puts the choice on the left back on the separator, the first row.
    m_available->setCurrentRow(0);
    // The row asked for may be gone: after removing row 4 of five buttons, four are left and row 3
    // is chosen. On an empty bar the clamp gives 0, which selects nothing.
    m_current->setCurrentRow(std::clamp(selectRow, 0, std::max(0, m_current->count() - 1)));
}

// m_buttons is replaced before the callback runs, so Buttons() already gives the new list inside
// it. The test is needed because calling an empty std::function throws.
void CToolBarCustomizeDlg::Change(std::vector<int> buttons, int selectRow)
{
    m_buttons = std::move(buttons);
    if (m_apply)
        m_apply(m_buttons);
    Fill(selectRow);
}

void CToolBarCustomizeDlg::AddSelected()
{
    const int id = ItemId(m_available->currentItem());
    if (id < 0)
        return;
    // Without a chosen row the button goes to the end, which also covers an empty bar. With 5, 7,
    // 9 on the bar and row 1 chosen, adding 8 gives 5, 8, 7, 9. The new button is then the chosen
    // one, so the next addition lands in front of it.
    const int row = m_current->currentRow() < 0 ? static_cast<int>(m_buttons.size()) : m_current->currentRow();
    std::vector<int> buttons = m_buttons;
    buttons.insert(buttons.begin() + row, id);
    Change(std::move(buttons), row);
}

void CToolBarCustomizeDlg::RemoveSelected()
{
    const int row = m_current->currentRow();
    if (row < 0 || row >= static_cast<int>(m_buttons.size()))
        return;
    std::vector<int> buttons = m_buttons;
    buttons.erase(buttons.begin() + row);
    // The same row number now holds the button that followed, so repeated removals work their way
    // along the bar.
    Change(std::move(buttons), row);
}

void CToolBarCustomizeDlg::MoveSelected(int by)
{
    const int row = m_current->currentRow();
    const int target = row + by;
    // The row needs its own test: with nothing chosen it is -1, and moving down would give the
    // valid target 0.
    if (row < 0 || target < 0 || target >= static_cast<int>(m_buttons.size()))
        return;
    std::vector<int> buttons = m_buttons;
    std::swap(buttons[row], buttons[target]);
    // The selection follows the button: with 5, 7, 9 and row 2, moving up gives 5, 9, 7 with row 1
    // chosen, ready to be moved again.
    Change(std::move(buttons), target);
}

void CToolBarCustomizeDlg::Reset()
{
    // Change receives a copy, so m_resetTo stays intact for another reset.
    Change(m_resetTo, 0);
}

} // namespace corvantia
