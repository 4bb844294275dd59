/*
 * Builds the two halves of the transfer dialogs: a browser for folders on the PC and a view of the
 * designs on a sewing machine. On the PC side a successful move changes the shared location object
 * and then runs through Moved, which redraws the combo and list, zeroes the count and tells the
 * owning dialog. On the machine side, button actions that talk to the machine go through
 * OnChosenMachine, which takes the communication lock and selects the link again before the step
 * runs. Both panels stay empty until their Start is called, and the owning dialog keeps the real
 * count of ticked designs and passes it in.
 */
#include "sewing/dialogs/pc/TransferPanels.h"

#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/dialogs/lists/MachineSelector.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/protocol/MachineCodes.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace corvantia::sewing {

namespace {

constexpr char kSelectedDesigns[] = "Selected Designs :";
constexpr int kMachinesToFind = 3;
constexpr int kTransferPictureSize = 32;
constexpr QSize kTransferButtonSize(130, 48);

QPushButton* Button(const char* name, const QString& text, const QIcon& icon, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(icon);
    return button;
}

std::filesystem::path StandardFolder(QStandardPaths::StandardLocation kind)
{
    // writableLocation returns an empty string when the platform cannot name the folder, so the
    // path can be empty.
    return QStandardPaths::writableLocation(kind).toStdString();
}

} // namespace

// Use it as a named local variable. The lock lasts until the enclosing block ends, on early
// returns too, while an unnamed temporary would release it within the same statement.
CommunicationScope::CommunicationScope()
{
    CommunicationLock();
}

CommunicationScope::~CommunicationScope()
{
    CommunicationUnlock();
}

PcBrowserPanel::PcBrowserPanel(bool checkBoxes, QWidget* parent)
    : QWidget(parent),
      m_location(StandardFolder(QStandardPaths::DesktopLocation), StandardFolder(QStandardPaths::DocumentsLocation))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* places = new QHBoxLayout;
    m_designs = Button("button8116", "Designs", style()->standardIcon(QStyle::SP_DirHomeIcon), this);
    auto* desktop = Button("button8117", "DeskTop", QIcon(FixedPicturePixmap(kPictureDesktop, 32)), this);
    auto* documents = Button("button8118", "My Document", QIcon(FixedPicturePixmap(kPictureDocuments, 32)), this);
    for (QPushButton* b : {m_designs, desktop, documents}) {
        b->setIconSize(QSize(32, 32));
        places->addWidget(b);
    }
    layout->addLayout(places);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("PC:"));
    m_combo = new CPcComboBox(this);
    bar->addWidget(m_combo, 1);
    auto* open = Button("button8122", {}, style()->standardIcon(QStyle::SP_DirOpenIcon), this);
    m_up = Button("button8123", {}, style()->standardIcon(QStyle::SP_FileDialogToParent), this);
    auto* view = Button("button8124", {}, style()->standardIcon(QStyle::SP_FileDialogDetailedView), this);
    for (QPushButton* b : {open, m_up, view})
        bar->addWidget(b);
    layout->addLayout(bar);
    m_list = new CPcListCtrl(this);
    m_list->checkBoxes = checkBoxes;
    // The flags and columns are set here because the list gets its first rows later, when Start
    // calls Refresh.
    m_list->listJefPlus = false;
    m_list->InsertListColumns();
    m_list->setMinimumSize(330, 260);
    // The panel shows no menu itself. The policy only makes the list emit
    // customContextMenuRequested, which the owning dialog connects to its own menu.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list, 1);
    m_count = new QLabel(this);
    m_count->setObjectName("text8130");
    layout->addWidget(m_count);
    ShowCount(0);

    connect(m_designs, &QPushButton::clicked, this, [this] {
        if (m_location.MoveToDesignsFolder())
            Moved();
    });
    connect(desktop, &QPushButton::clicked, this, [this] {
        m_location.MoveToDesktop();
        Moved();
    });
    connect(documents, &QPushButton::clicked, this, [this] {
        m_location.MoveToDocuments();
        Moved();
    });
    connect(m_up, &QPushButton::clicked, this, [this] {
        // An empty result counts as no move, so the list, the count and the owner are left alone.
        if (!m_location.Up().empty())
            Moved();
    });
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_list->selectedItems().size() == 1)
            OpenSelected();
    });
    connect(view, &QPushButton::clicked, this, [this] { m_list->ToggleViewStyle(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    // activated fires only when the user picks an entry, not when code changes the combo. Refresh
    // can therefore update the combo without starting another move.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, [this] {
        if (m_combo->OnFolderComboSelect(m_location))
            Moved();
    });
}

// Call it once the panel is built, to fill the list for the first time. It ends in Refresh and not
// in Moved, so onMoved is not called and the owner has to bring its buttons up to date itself.
void PcBrowserPanel::Start(const std::string& designsFolder)
{
    m_location.SetDesignsFolder(designsFolder);
    // The folder is read back from the location, so what SetDesignsFolder stored decides, not the
    // argument. Without a folder the Designs button is disabled and nothing in this class enables
    // it again.
    if (m_location.DesignsFolder().empty()) {
        m_designs->setEnabled(false);
        m_location.MoveToDesktop();
    } else {
        m_location.MoveToDesignsFolder();
    }
    Refresh();
}

void PcBrowserPanel::Refresh()
{
    m_combo->ShowLocationInCombo(m_location);
    m_list->ShowLocation(m_location);
    // At depth 0 there is no parent to go to. As every move passes through here, Up follows the
    // location.
    m_up->setEnabled(m_location.Depth() != 0);
}

void PcBrowserPanel::ShowCount(int count)
{
    m_count->setText(QString("%1%2").arg(kSelectedDesigns).arg(count));
}

// Common end of every move made by the user. The rows that were counted belong to the old place,
// so the count goes back to 0 before the owner is told.
void PcBrowserPanel::Moved()
{
    Refresh();
    ShowCount(0);
    if (onMoved)
        onMoved();
}

void PcBrowserPanel::OpenSelected()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // A double click arrives here directly, without the check made for the Open button, so the
    // single selection is tested again.
    if (selected.size() != 1)
        return;
    const int row = m_list->row(selected.front());
    // Picture numbers from kFirstFilePicture upwards mark files, which cannot be entered. Rows
    // below it are places, and for these the drive root is handed over along with the text.
    if (m_list->ImageOf(row) >= kFirstFilePicture)
        return;
    m_location.Enter(m_list->TextOf(row), m_list->DriveRootOf(row));
    Moved();
}

MachinePanel::MachinePanel(bool checkBoxes, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_machines = new CMachineListCtrl(this);
    m_machines->setMaximumHeight(110);
    layout->addWidget(m_machines);
    auto* bar = new QHBoxLayout;
    m_name = new QLabel(this);
    m_name->setObjectName("text8127");
    bar->addWidget(m_name, 1);
    auto* open = Button("button8125", {}, style()->standardIcon(QStyle::SP_DirOpenIcon), this);
    m_up = Button("button8126", {}, style()->standardIcon(QStyle::SP_FileDialogToParent), this);
    auto* view = Button("button8128", {}, style()->standardIcon(QStyle::SP_FileDialogDetailedView), this);
    for (QPushButton* b : {open, m_up, view})
        bar->addWidget(b);
    layout->addLayout(bar);
    m_designs = new CSwListCtrl(this);
    m_designs->setObjectName("list8121");
    m_designs->checkBoxes = checkBoxes;
    m_designs->setMinimumSize(330, 260);
    m_designs->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_designs, 1);
    m_count = new QLabel(this);
    m_count->setObjectName("text8131");
    layout->addWidget(m_count);
    ShowCount(0);
    // The row is read before the lock is taken and handed to the step by value. Up is then set
    // from the depth the list really has, whether or not the folder could be entered.
    const auto enter = [this] {
        const int row = m_designs->currentRow();
        OnChosenMachine([this, row] { m_designs->EnterMachineFolder(row); });
        m_up->setEnabled(m_designs->FolderDepth() != 0);
    };
    connect(open, &QPushButton::clicked, this, enter);
    connect(m_up, &QPushButton::clicked, this, [this] {
        OnChosenMachine([this] { m_designs->MachineFolderUp(); });
        m_up->setEnabled(m_designs->FolderDepth() != 0);
    });
    connect(view, &QPushButton::clicked, this, [this] { m_designs->ToggleView(); });
}

// Returns false only when the selector finds no machine. A machine that is listed but whose memory
// cannot be read still gives true, because the result of ReadMemory is not passed on and its row
// is marked as failed instead.
bool MachinePanel::Start()
{
    m_designs->Init();
    // One lock covers both the search and the first read, since ReadMemory takes none of its own.
    CommunicationScope lock;
    if (!m_machines->Fill(kMachinesToFind))
        return false;
    ReadMemory();
    return true;
}

// The caller must hold the communication lock. The label stored here is what OnChosenMachine later
// searches for, so it has to be renewed whenever another machine is chosen. Only the displayed
// count is reset; an owner with its own counter must clear that too.
bool MachinePanel::ReadMemory()
{
    QListWidgetItem* chosen = m_machines->currentItem();
    m_label = chosen ? chosen->text().toStdString() : std::string();
    m_name->setText(QString::fromStdString(m_label));
    const bool read = m_designs->ReadMachineFolder(kBuiltInMemory);
    if (!read) {
        SetCurrentDeviceLinkName("");
        m_machines->MarkFailed(m_machines->currentRow());
    }
    m_up->setEnabled(m_designs->FolderDepth() != 0);
    ShowCount(0);
    return read;
}

void MachinePanel::ShowCount(int count)
{
    m_count->setText(QString("%1%2").arg(kSelectedDesigns).arg(count));
}

void MachinePanel::OnChosenMachine(const std::function<void()>& steps)
{
    CommunicationScope lock;
    // rfind with position 0 can match only at the start of the text, so this is a prefix test. A
    // row still matches when its text has grown after the label was stored, and the first match
    // wins.
    for (int row = 0; row < m_machines->count(); ++row)
        if (m_machines->item(row)->text().toStdString().rfind(m_label, 0) == 0) {
            SetCurrentDeviceLinkName(m_machines->LinkNameOf(row).c_str());
            break;
        }
    steps();
}

// The icon comes from the style of the parent, so parent must not be null.
QPushButton* TransferButton(const char* name, const char* text, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(kTransferPictureSize, kTransferPictureSize));
    button->setMinimumSize(kTransferButtonSize);
    return button;
}

// The caller adds the PC side to layout and its own buttons to middle first. Items are appended in
// call order, so Close lands below those buttons and the machine panel to the right of the column.
MachinePanel* AddMachineSide(QDialog& dialog, QHBoxLayout& layout, QVBoxLayout* middle, bool checkBoxes)
{
    auto* close = new QPushButton("Close", &dialog);
    close->setObjectName("button2");
    middle->addWidget(close);
    layout.addLayout(middle);
    auto* machine = new MachinePanel(checkBoxes, &dialog);
    layout.addWidget(machine, 1);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    return machine;
}

} // namespace corvantia::sewing
