/*
 * Runs the dialog in which the user gives commands new shortcut keys and takes old ones away.
 * Picking a command makes FillKeys list its keys; CKeyboardEdit turns key events into one captured
 * shortcut, which Assign checks against the listed commands and then adds. Changes go straight
 * into the manager, and the dialog keeps no record from which to undo them. The items of the key
 * list hold plain pointers to shortcuts that the commands own, so code that destroys a shortcut
 * must also drop or refill its item.
 */
#include "app/ui/AcceleratorEditor.h"

#include "app/frame/Commands.h"
#include "app/shell/ShellTexts.h"
#include "app/ui/Accelerators.h"
#include "app/ui/VirtualKeys.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace corvantia {

namespace {

constexpr int kCommandRole = Qt::UserRole;
constexpr int kBindingRole = Qt::UserRole + 1;

std::string Formatted(const std::string& text, const std::string& first, const std::string& second)
{
    return FilledText(FilledText(text, first), second);
}

void Tell(const std::string& text, PromptIcon icon)
{
    CurrentPrompts().Ask({text, PromptButtons::Ok, icon, 0, {}});
}

// The pointer travels through the item as void*, so the type here must match the one ShowBinding
// stores. The item does not keep the shortcut alive.
CAccelsOb* BindingOf(const QListWidgetItem* item)
{
    return item ? static_cast<CAccelsOb*>(item->data(kBindingRole).value<void*>()) : nullptr;
}

void ShowBinding(QListWidgetItem* item, CAccelsOb* accel)
{
    item->setData(kBindingRole, QVariant::fromValue(static_cast<void*>(accel)));
    if (accel->m_bLocked) {
        // Built-in keys are shown grey and cannot be selected for removal.
        item->setForeground(QPalette().brush(QPalette::Disabled, QPalette::Text));
        item->setToolTip(QObject::tr("Built-in key (locked)"));
    }
}

} // namespace

CKeyboardEdit::CKeyboardEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
}

void CKeyboardEdit::ResetKey()
{
    m_wKey = 0;
    m_bCtrl = m_bAlt = m_bShift = m_bCaptured = false;
    clear();
}

bool CKeyboardEdit::GetKey(unsigned short& key, bool& ctrl, bool& alt, bool& shift) const
{
    if (!m_bCaptured)
        return false;
    key = m_wKey;
    ctrl = m_bCtrl;
    alt = m_bAlt;
    shift = m_bShift;
    return true;
}

bool CKeyboardEdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key comes here first: none fires a shortcut while the box captures.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab keep their usual work of moving the focus, so they cannot be captured
        // as shortcuts.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return QLineEdit::event(event);
        HandleKey(key, event->type() == QEvent::KeyPress);
        return true;
    }
    default:
        return QLineEdit::event(event);
    }
}

// Modifiers follow the keyboard until another key is pressed, and that press freezes the
// combination. Ctrl down sets m_bCtrl, S down sets m_wKey and m_bCaptured, and the releases that
// follow change nothing, so the box still shows Ctrl+S once the keys are let go.
void CKeyboardEdit::HandleKey(QKeyEvent* event, bool down)
{
    // A fresh press after a finished capture begins a new one. Auto-repeat is left out, or holding
    // S in Ctrl+S would clear the capture and lose the Ctrl.
    if (down && !event->isAutoRepeat() && m_bCaptured)
        ResetKey();
    const int qtKey = event->key();
    if (qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt) {
        if (!m_bCaptured)
            (qtKey == Qt::Key_Shift ? m_bShift : qtKey == Qt::Key_Control ? m_bCtrl : m_bAlt) = down;
    } else if (!m_bCaptured) {
        const unsigned short virtualKey = VirtualKeyFromQtKey(qtKey, (event->modifiers() & Qt::KeypadModifier) != 0);
        if (virtualKey != 0) {
            m_wKey = virtualKey;
            if (down)
                m_bCaptured = true;
        }
    }
    ShowKey();
}

void CKeyboardEdit::ShowKey()
{
    QStringList parts;
    if (m_bCtrl)
        parts << "Ctrl";
    if (m_bAlt)
        parts << "Alt";
    if (m_bShift)
        parts << "Shift";
    if (m_wKey != 0)
        parts << QString::fromStdString(VirtualKeyName(m_wKey));
    setText(parts.join('+'));
}

CAccelMapDlg::CAccelMapDlg(CAcceleratorManager* manager, QWidget* parent) : QDialog(parent), m_manager(manager)
{
    setWindowTitle(tr("Accelerator Editor"));
    m_pCommands = new QListWidget(this);
    // Sorting decides where an item lands, so row numbers say nothing about command ids or
    // positions in m_Accels; the item data carries that link.
    m_pCommands->setSortingEnabled(true);
    m_pKeys = new QListWidget(this);
    m_pKeys->setSortingEnabled(true);
    m_pKeyEdit = new CKeyboardEdit(this);
    m_pAssign = new QPushButton(tr("&Assign"), this);
    m_pRemove = new QPushButton(tr("&Remove"), this);
    m_pResetAll = new QPushButton(tr("Re&set All"), this);
    m_pUsedBy = new QLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* commandsLabel = new QLabel(tr("&Commands:"), this);
    commandsLabel->setBuddy(m_pCommands);
    auto* keysLabel = new QLabel(tr("Current &Keys:"), this);
    keysLabel->setBuddy(m_pKeys);
    auto* newKeyLabel = new QLabel(tr("Select &New Shortcut Key:"), this);
    newKeyLabel->setBuddy(m_pKeyEdit);

    auto* grid = new QGridLayout(this);
    grid->addWidget(commandsLabel, 0, 0);
    grid->addWidget(m_pCommands, 1, 0, 6, 1);
    grid->addWidget(keysLabel, 0, 1);
    grid->addWidget(m_pKeys, 1, 1);
    grid->addWidget(m_pRemove, 1, 2, Qt::AlignTop);
    grid->addWidget(newKeyLabel, 2, 1);
    grid->addWidget(m_pKeyEdit, 3, 1);
    grid->addWidget(m_pAssign, 3, 2);
    grid->addWidget(new QLabel(tr("Currently affected to :"), this), 4, 1);
    grid->addWidget(m_pUsedBy, 5, 1);
    grid->addWidget(m_pResetAll, 6, 2, Qt::AlignBottom);
    grid->addWidget(buttons, 7, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    resize(640, 420);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pAssign, &QPushButton::clicked, this, &CAccelMapDlg::Assign);
    connect(m_pRemove, &QPushButton::clicked, this, &CAccelMapDlg::Remove);
    connect(m_pResetAll, &QPushButton::clicked, this, &CAccelMapDlg::ResetAll);
    connect(m_pCommands, &QListWidget::currentRowChanged, this, &CAccelMapDlg::FillKeys);

    if (!m_manager)
        return;
    if (!m_manager->Names().empty()) {
        FillCommands();
    } else {
        for (QWidget* control : {static_cast<QWidget*>(m_pAssign), static_cast<QWidget*>(m_pRemove),
                 static_cast<QWidget*>(m_pResetAll), static_cast<QWidget*>(m_pKeyEdit)})
            control->setEnabled(false);
    }
    m_pResetAll->setEnabled(m_manager->DefaultsSaved());
}

// FillKeys and the button handlers use the manager unchecked, so without one the dialog is not run
// and the caller gets the same answer as for Cancel.
int CAccelMapDlg::exec()
{
    if (!m_manager)
        return QDialog::Rejected;
    return QDialog::exec();
}

// With no row selected this gives 0, which finds a command only if the manager has one under id 0.
int CAccelMapDlg::SelectedCommand() const
{
    const QListWidgetItem* item = m_pCommands->currentItem();
    return item ? item->data(kCommandRole).toInt() : 0;
}

void CAccelMapDlg::FillCommands()
{
    // Signals are held back while the list is rebuilt, since a change of the current row would run
    // FillKeys on a half-filled list.
    m_pCommands->blockSignals(true);
    m_pCommands->clear();
    m_pUsedBy->clear();
    for (const auto& [name, id] : m_manager->Names()) {
        auto* item = new QListWidgetItem(QString::fromStdString(name));
        item->setData(kCommandRole, id);
        m_pCommands->addItem(item);
    }
    m_pCommands->blockSignals(false);
    m_pCommands->setCurrentRow(0);
    // Called outright as well, because an empty list has no row 0 to select and no signal would
    // then clear the old keys.
    FillKeys();
}

void CAccelMapDlg::FillKeys()
{
    m_pKeys->clear();
    if (CCmdAccelOb* command = m_manager->Command(SelectedCommand())) {
        for (const auto& accel : command->m_Accels) {
            auto* item = new QListWidgetItem(QString::fromStdString(accel->GetDisplayText()));
            ShowBinding(item, accel.get());
            m_pKeys->addItem(item);
        }
    }
    m_pKeyEdit->ResetKey();
}

void CAccelMapDlg::Assign()
{
    unsigned short key = 0;
    bool ctrl = false, alt = false, shift = false;
    if (!m_pKeyEdit->GetKey(key, ctrl, alt, shift))
        return;
    // A key may serve one command only, so the listed commands are all searched, the selected one
    // included. A match adds nothing: it names the owner and leaves the capture in the box.
    for (int row = 0; row < m_pCommands->count(); ++row) {
        CCmdAccelOb* command = m_manager->Command(m_pCommands->item(row)->data(kCommandRole).toInt());
        if (!command)
            continue;
        for (const auto& accel : command->m_Accels) {
            if (!accel->IsEqual(key, ctrl, alt, shift))
                continue;
            Tell(Formatted(LookupText(IDS_SHORTCUT_IN_USE), accel->GetDisplayText(), command->m_strName),
                PromptIcon::Error);
            m_pUsedBy->setText(QString::fromStdString(command->m_strName));
            m_pKeyEdit->selectAll();
            return;
        }
    }
    CCmdAccelOb* command = m_manager->Command(SelectedCommand());
    if (!command)
        return;
    // FVIRTKEY is set because the box captures virtual key codes, not characters; Ctrl+Shift+S
    // gives FVIRTKEY | FCONTROL | FSHIFT.
    const unsigned char flags = FVIRTKEY | (ctrl ? FCONTROL : 0) | (alt ? FALT : 0) | (shift ? FSHIFT : 0);
    command->AddAccel(flags, key, false);
    // AddAccel appends, so back() is the shortcut just made.
    auto* item = new QListWidgetItem(QString::fromStdString(command->m_Accels.back()->GetDisplayText()));
    ShowBinding(item, command->m_Accels.back().get());
    m_pKeys->addItem(item);
    m_pKeyEdit->ResetKey();
}

void CAccelMapDlg::Remove()
{
    QListWidgetItem* item = m_pKeys->currentItem();
    if (!item || !m_pCommands->currentItem())
        return;
    CCmdAccelOb* command = m_manager->Command(SelectedCommand());
    if (!command) {
        Tell("internal error (CAccelDlgHelper::Remove : Lookup failed)", PromptIcon::None);
        return;
    }
    CAccelsOb* selected = BindingOf(item);
    // The match is by address, so a pointer that does not belong to this command is reported and
    // not followed.
    const auto found = std::find_if(command->m_Accels.begin(), command->m_Accels.end(),
        [selected](const std::unique_ptr<CAccelsOb>& accel) { return accel.get() == selected; });
    if (found == command->m_Accels.end()) {
        Tell("internal error (CAccelDlgHelper::Remove : pAccel unavailable)", PromptIcon::None);
        return;
    }
    // This check is what keeps built-in keys: ShowBinding changes only their colour and tooltip,
    // and their row can still be the current one.
    if ((*found)->m_bLocked) {
        Tell("Unable to remove this\naccelerator (Locked)", PromptIcon::None);
        return;
    }
    // Erasing destroys the shortcut and leaves the item's pointer dangling, so the item goes right
    // after it; deleting the item also takes it out of the list.
    command->m_Accels.erase(found);
    delete item;
    m_pKeyEdit->ResetKey();
    m_pUsedBy->clear();
}

void CAccelMapDlg::ResetAll()
{
    const PromptMessage question{LookupText(IDS_RESET_ACCELERATORS), PromptButtons::YesNo, PromptIcon::Error, 0, {}};
    if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
        return;
    // Resetting destroys shortcuts that the key list still points to, so FillCommands has to
    // rebuild the lists straight away.
    m_manager->ResetToDefaults();
    FillCommands();
}

} // namespace corvantia
