/*
 * Shows the connected sewing machines as icons and keeps the link library's current device in step
 * with the chosen row. Fill and Refresh search the bus into m_table and let InsertItems turn that
 * into items, with m_filling set so that row changes of their own making are ignored. A row change
 * by the user goes through SelectIndex, and Post reports it later from the event loop. Refresh
 * searches for as many machines as the last successful Fill.
 */
#include "sewing/dialogs/lists/MachineSelector.h"

#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/link/KavoUsbA.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstring>

namespace corvantia::sewing {

namespace {

// The link name and failure flag live on the item itself, because rows need not match indexes of
// m_table.
constexpr int kLinkRole = Qt::UserRole + 1;
constexpr int kFailedRole = Qt::UserRole + 2;

// Restores the cursor on every return path. Qt stacks override cursors, so these may nest.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

CMachineListCtrl::CMachineListCtrl(QWidget* parent) : QListWidget(parent)
{
    setObjectName("list8134");
    setViewMode(QListView::IconMode);
    setIconSize(QSize(48, 48));
    setGridSize(QSize(75, 85));
    setMovement(QListView::Static);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Clearing and refilling also change the current row, and an emptied list reports row -1; both
    // are filtered out here.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0 && SelectIndex(row))
            Post(false);
    });
}

void CMachineListCtrl::Post(bool noMachineLeft)
{
    // Queuing lets the current event finish before the dialog reacts, and Qt drops the call if the
    // list is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, noMachineLeft] {
            if (onMachineChange)
                onMachineChange(noMachineLeft);
        },
        Qt::QueuedConnection);
}

void CMachineListCtrl::InsertItems()
{
    for (const MachineConnectionEntry& entry : m_table) {
        // Entries with id 0 get no item, so the list can be shorter than the table.
        if (entry.id == 0)
            continue;
        char text[300];
        std::snprintf(text, sizeof text, "(ID : %d) %s", entry.id, entry.machineName);
        auto* it = new QListWidgetItem(QIcon(MachinePicture()), QString::fromLatin1(text));
        it->setData(kLinkRole, QString::fromLatin1(entry.linkName));
        it->setData(kFailedRole, 0);
        addItem(it);
    }
}

bool CMachineListCtrl::Fill(int n)
{
    WaitCursor wait;
    m_filling = true;
    clear();
    m_table.assign(static_cast<std::size_t>(n), MachineConnectionEntry{});
    if (!SearchConnectMachine(m_table.data(), n, this)) {
        m_filling = false;
        SearchUSBDriver(this);
        return false;
    }
    m_size = n;
    InsertItems();
    if (count() > 0) {
        // The row handler is muted while m_filling is set, so the current device has to be set by
        // hand.
        SetCurrentDeviceLinkName(LinkNameOf(0).c_str());
        setCurrentRow(0);
    }
    m_filling = false;
    return true;
}

void CMachineListCtrl::Refresh()
{
    WaitCursor wait;
    char remembered[260] = {};
    GetCurrentDeviceLinkName(remembered);
    m_filling = true;
    setUpdatesEnabled(false);
    clear();
    m_table.assign(static_cast<std::size_t>(m_size), MachineConnectionEntry{});
    if (!SearchConnectMachine(m_table.data(), m_size, this)) {
        Post(true);
        SetCurrentDeviceLinkName("");
    }
    InsertItems();
    setUpdatesEnabled(true);
    if (count() > 0) {
        // If the remembered machine is still listed, it stays selected without a notice. Otherwise
        // the first one becomes current and the dialog is told.
        int keep = -1;
        for (int row = 0; row < count() && keep < 0; ++row)
            if (LinkNameOf(row) == remembered)
                keep = row;
        if (keep >= 0) {
            SetCurrentDeviceLinkName(remembered);
            setCurrentRow(keep);
        } else {
            SetCurrentDeviceLinkName(LinkNameOf(0).c_str());
            setCurrentRow(0);
            Post(false);
        }
    }
    m_filling = false;
}

bool CMachineListCtrl::SelectIndex(int i)
{
    if (i < 0 || i >= count())
        return false;
    const std::string link = LinkNameOf(i);
    char current[260] = {};
    GetCurrentDeviceLinkName(current);
    // Choosing the machine that is already current changes nothing and so causes no notice.
    if (link.empty() || link == current)
        return false;
    SetCurrentDeviceLinkName(link.c_str());
    // The new link must be current before this call, because Refresh reads it back as the machine
    // to keep selected.
    if (item(i)->data(kFailedRole).toInt() == 1)
        Refresh();
    return true;
}

std::string CMachineListCtrl::LinkNameOf(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kLinkRole).toString().toLatin1().toStdString() : std::string();
}

std::string CMachineListCtrl::SelectedLinkName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    // The item is found again by its text, as the list may have been refilled since it was selected.
    const QList<QListWidgetItem*> found = findItems(selected.front()->text(), Qt::MatchExactly);
    return found.isEmpty() ? std::string() : found.front()->data(kLinkRole).toString().toLatin1().toStdString();
}

void CMachineListCtrl::MarkFailed(int row)
{
    if (QListWidgetItem* it = item(row)) {
        it->setData(kFailedRole, 1);
        it->setSelected(false);
    }
}

} // namespace corvantia::sewing
