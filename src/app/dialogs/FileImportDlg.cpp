#include "app/dialogs/FileImportDlg.h"

#include "platform/host/Prompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kHelpTopic = "Import_exp.htm";
constexpr int kMaxNameLength = 128;

struct KindButtonText {
    int kind;
    const char* text;
};

constexpr KindButtonText kKindTexts[]
    = {{DiskKind::Varno, "Va&rno"}, {DiskKind::Fdr, "B&arudan FDR"}, {DiskKind::Fmc, "Barudan F&MC"},
        {DiskKind::Tajima, "&Tajima"}, {DiskKind::Zsk, "&ZSK"}, {DiskKind::Unknown, "&Unknown"}};

void Tell(const std::string& text, const std::string& title, PromptIcon icon)
{
    PromptMessage message;
    message.text = text;
    message.icon = icon;
    message.title = title;
    CurrentPrompts().Ask(message);
}

} // namespace

CFileImport::CFileImport(
    SettingsProfile& profile, bool exportMode, CDiskImport::TargetBinder binder, HelpOpener help, QWidget* parent)
    : QDialog(parent), m_session(profile, std::move(binder)), m_exportMode(exportMode), m_help(std::move(help))
{
    BuildLayout(exportMode);
    ShowDrive();
    ShowKind();
}

CFileImport::~CFileImport() = default;

void CFileImport::BuildLayout(bool exportMode)
{
    const QString action = exportMode ? tr("Export") : tr("&Import");
    setWindowTitle(exportMode ? tr("Export") : tr("Import"));

    m_drives = new QComboBox;
    m_drives->addItems({"A:", "B:"});
    auto* driveLabel = new QLabel(tr("D&rive:"));
    driveLabel->setBuddy(m_drives);
    m_image = new QLabel;
    m_image->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* chooseImage = new QPushButton(tr("Disk &Image..."));
    m_name = new QLineEdit;
    m_name->setMaxLength(kMaxNameLength);
    auto* nameLabel = new QLabel(tr("File &Name:"));
    nameLabel->setBuddy(m_name);
    m_list = new QListWidget;

    auto* left = new QGridLayout;
    left->addWidget(driveLabel, 0, 0);
    left->addWidget(m_drives, 0, 1);
    left->addWidget(chooseImage, 0, 2);
    left->addWidget(m_image, 1, 1, 1, 2);
    left->addWidget(nameLabel, 2, 0);
    left->addWidget(m_name, 2, 1, 1, 2);
    left->addWidget(m_list, 3, 0, 1, 3);

    m_directory = new QPushButton(tr("&Directory"));
    m_import = new QPushButton(action);
    m_delete = new QPushButton(tr("D&elete"));
    m_format = new QPushButton(tr("&Format"));
    m_options = new QPushButton(tr("&Options..."));
    auto* cancel = new QPushButton(tr("Cancel"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_directory, m_import, m_delete, m_format, m_options, cancel})
        buttons->addWidget(button);

    auto* formats = new QGroupBox(tr("Formats:"));
    auto* formatRows = new QVBoxLayout(formats);
    m_kinds = new QButtonGroup(this);
    for (const KindButtonText& kind : kKindTexts) {
        auto* radio = new QRadioButton(tr(kind.text));
        m_kinds->addButton(radio, kind.kind);
        formatRows->addWidget(radio);
    }
    buttons->addWidget(formats);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    m_import->setDefault(true);
    connect(m_directory, &QPushButton::clicked, this, &CFileImport::OnDirectory);
    connect(m_import, &QPushButton::clicked, this, &CFileImport::OnImportOrExport);
    connect(m_delete, &QPushButton::clicked, this, &CFileImport::OnDelete);
    connect(m_format, &QPushButton::clicked, this, &CFileImport::OnFormat);
    connect(m_options, &QPushButton::clicked, this, &CFileImport::OnOptions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(chooseImage, &QPushButton::clicked, this, &CFileImport::OnChooseImage);
    connect(m_kinds, &QButtonGroup::idClicked, this, &CFileImport::OnKindChosen);
    connect(m_drives, &QComboBox::currentIndexChanged, this, [this](int drive) {
        m_session.SetDrive(drive);
        ShowDrive();
    });
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { m_name->setText(item->text().left(kMaxNameLength)); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CFileImport::OnDoubleClick);
    resize(560, 380);
}

QAbstractButton& CFileImport::KindButton(int kind) const
{
    return *m_kinds->button(kind);
}

int CFileImport::CheckedKind() const
{
    const int checked = m_kinds->checkedId();
    return checked < 0 ? DiskKind::Solvane : checked;
}

void CFileImport::ShowKind()
{
    const int kind = m_session.Kind();
    if (QAbstractButton* button = m_kinds->button(kind)) {
        button->setChecked(true);
    } else {
        // A kind without a button of its own shows none checked.
        m_kinds->setExclusive(false);
        for (QAbstractButton* any : m_kinds->buttons())
            any->setChecked(false);
        m_kinds->setExclusive(true);
    }
    CFDisk* disk = m_session.Disk();
    m_options->setEnabled(disk && disk->HasOptions());
    m_format->setEnabled(disk != nullptr);
    ShowEntries();
}

void CFileImport::ShowDrive()
{
    const std::filesystem::path& image = m_session.DriveImage(m_session.Drive());
    m_image->setText(image.empty() ? tr("No disk image in this drive") : QString::fromStdString(image.string()));
    ShowEntries();
}

void CFileImport::ShowEntries()
{
    // Rows stand for the entries of the listing shown; with none shown there are no rows to pick.
    m_list->clear();
    if (!m_session.DirectoryShown())
        return;
    for (const CIXDirEntry* entry : m_session.Entries())
        m_list->addItem(QString::fromStdString(entry->GetName()));
}

int CFileImport::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void CFileImport::InsertImage(const std::filesystem::path& image)
{
    m_session.SetDriveImage(m_session.Drive(), image);
    ShowDrive();
    ShowKind();
}

void CFileImport::OnChooseImage()
{
    // A name that does not exist yet is allowed: formatting makes the image.
    QFileDialog dialog(this, tr("Disk Image"));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("Disk images (*.img *.ima *.dsk *.flp)"), tr("All files (*)")});
    const std::filesystem::path& current = m_session.DriveImage(m_session.Drive());
    if (!current.empty())
        dialog.selectFile(QString::fromStdString(current.string()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        InsertImage(dialog.selectedFiles().front().toStdString());
}

bool CFileImport::EnsureDiskKind()
{
    const int status = m_session.EnsureDiskKind();
    ShowKind();
    if (status == DiskStatus::NoDiskette)
        ShowDiskError(status);
    return status == DiskStatus::Detected;
}

void CFileImport::ShowDiskError(int status)
{
    Tell(DiskStatusText(status), "Diskette Error", PromptIcon::Error);
}

void CFileImport::OnDirectory()
{
    if (!EnsureDiskKind())
        return;
    m_session.ShowDirectory();
    ShowEntries();
}

void CFileImport::OnImportOrExport()
{
    const WaitCursor wait;
    const std::string name = m_name->text().toUpper().toStdString();
    if (!EnsureDiskKind()) {
        Tell("Unable to detect valid diskette format", "Import / Export", PromptIcon::Warning);
        return;
    }
    if (!m_session.DirectoryShown()) {
        m_session.ShowDirectory();
        ShowEntries();
    }
    if (!m_exportMode) {
        m_expanded.clear();
        m_condensed.clear();
        const bool found = m_session.ImportByName(name, m_expanded, m_condensed);
        ShowEntries();
        if (found)
            accept();
        return;
    }
    const int status = m_session.Export(name, 0);
    ShowEntries();
    // A declined replacement and a design beyond a machine file's reach have been answered already.
    if (status == DiskStatus::Declined || status == DiskStatus::BeyondReach)
        return;
    if (status == DiskStatus::Ok)
        accept();
    else
        ShowDiskError(status);
}

void CFileImport::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) {
        // Nothing to delete, but the directory is brought up as the button always does.
        if (EnsureDiskKind() && !m_session.DirectoryShown())
            m_session.ShowDirectory();
        ShowEntries();
        return;
    }
    m_session.Delete(static_cast<std::size_t>(row));
    ShowKind();
    if (m_session.LastDetection() == DiskStatus::NoDiskette)
        ShowDiskError(DiskStatus::NoDiskette);
}

void CFileImport::OnFormat()
{
    PromptMessage question;
    question.text = "This will delete all data on the diskette.  Are you sure?";
    question.title = "Format Diskette";
    question.icon = PromptIcon::Warning;
    question.buttons = PromptButtons::YesNo;
    if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
        return;
    const WaitCursor wait;
    m_session.Format();
    ShowEntries();
}

void CFileImport::OnOptions()
{
    if (CFDisk* disk = m_session.Disk())
        disk->ShowOptions(m_session.Drive(), false);
}

void CFileImport::OnKindChosen(int kind)
{
    m_session.ChooseKind(kind);
    ShowKind();
}

void CFileImport::OnDoubleClick()
{
    const int row = SelectedRow();
    // Exporting, the design clicked only gives its name, as a single click does.
    if (row < 0 || m_exportMode)
        return;
    const WaitCursor wait;
    std::vector<std::uint8_t> expanded;
    std::vector<std::uint8_t> condensed;
    const bool read = m_session.ImportEntry(static_cast<std::size_t>(row), expanded, condensed);
    ShowKind();
    if (m_session.LastDetection() == DiskStatus::NoDiskette)
        ShowDiskError(DiskStatus::NoDiskette);
    if (!read)
        return;
    m_expanded = std::move(expanded);
    m_condensed = std::move(condensed);
    accept();
}

void CFileImport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && m_help) {
        m_help(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvantia
