/*
 * Runs a batch conversion over a folder tree from a modeless dialog. OnConvert stores the two
 * folders and starts ConvertTree, which handles a folder's own files through ConvertFolder and
 * then descends into its subfolders. ConvertFolder calls ConvertZivWithStyle and passes the dialog
 * along, so that the overrides for counts, names and failures can update the widgets. The two root
 * paths stay fixed during a run, because the target of each subfolder is worked out from them.
 * Cancelling is polled with CancelRequested, and the walk then simply returns, level by level.
 */
#include "app/dialogs/StyleFileConverterDlg.h"

#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/FabricStyleFiles.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>

namespace corvantia {
namespace {

constexpr const char* kSourceFolderKey = "StyleSourceFilePath";
constexpr const char* kDestinationFolderKey = "StyleDestFilePath";
constexpr const char* kFilePathKey = "FilePath";
/// The value a folder key reads as when it was never written.
constexpr const char* kNoFolder = "C:";

// This entry is recognised by its item data of 0 and not by its text, so a fabric style with the
// same name would still count as a style.
constexpr const char* kNoStyleText = "None";

// A line of a type box: the text shown and the code stored as its item data. Code that needs the
// type reads the data, so entries can be reordered freely, except that the first one is the
// initial choice.
struct TypeEntry {
    const char* text;
    int code;
};

// ConvertFolder compares the chosen code with kNativeInput, so another input type added here would
// also need a branch there.
constexpr TypeEntry kInputTypes[] = {{"Varno Ziv (*.ziv)", CStyleFileConverter::kNativeInput}};
constexpr TypeEntry kOutputTypes[] = {
    {"Varno Universal ZIV (*.ziv)", ExportCode::Native},
    {"Varno Version 7.00 (*.ziv)", ExportCode::FirstDownLevel},
    {"Varno Expanded (*.exp)", ExportCode::Expanded},
    {"Tajima (*.dst)", ExportCode::Tajima},
};

void FillTypes(QComboBox& box, std::span<const TypeEntry> entries)
{
    for (const TypeEntry& entry : entries)
        box.addItem(QString::fromUtf8(entry.text), entry.code);
    box.setCurrentIndex(0);
}

/// The folder a key shows: its own value, or the program's file folder while the key was never written, or the
/// user's home folder before any file was opened.
QString FolderOf(const SettingsProfile& profile, const char* key)
{
    // Since "C:" doubles as the mark for a missing value, a folder saved as exactly that text also
    // counts as never written. If this key is unset and the file folder is "D:/Designs", the
    // result is "D:/Designs"; if both are unset, it is the home folder.
    std::string folder = profile.GetString(ProfileSection::kFile, key, kNoFolder);
    if (folder == kNoFolder)
        folder = profile.GetString(ProfileSection::kFile, kFilePathKey, kNoFolder);
    return folder == kNoFolder ? QDir::homePath() : QString::fromStdString(folder);
}

} // namespace

CStyleFileConverter::CStyleFileConverter(QWidget* parent) : CBatchRunDialog(parent)
{
    setWindowTitle(QString::fromUtf8(kCaption));
    setModal(false);
    // The controls must exist before the calls below: BuildControls also makes the Cancel button,
    // and LoadFolders and FillLists write into its widgets.
    BuildControls();
    CancelButton().setEnabled(false);
    LoadFolders();
    FillLists();
}

void CStyleFileConverter::BuildControls()
{
    m_source = new QLineEdit(this);
    m_destination = new QLineEdit(this);
    m_browseSource = new QPushButton(tr("Browse..."), this);
    m_browseDestination = new QPushButton(tr("Browse..."), this);
    m_inputTypes = new QComboBox(this);
    m_outputTypes = new QComboBox(this);
    m_fabricStyles = new QComboBox(this);
    m_convert = new QPushButton(tr("Convert"), this);
    m_close = new QPushButton(tr("Close"), this);
    QPushButton* cancel = MakeCancelButton();
    m_count = new QLabel(QStringLiteral("0"), this);
    m_ofCount = new QLabel(this);
    m_converting = new QLabel(this);
    m_status = new QLabel(this);
    m_unconverted = new QListWidget(this);
    m_readErrors = new QListWidget(this);

    auto* grid = new QGridLayout;
    int row = 0;
    // Only the last widget added to a line advances the row, so the widgets before it share the
    // same row number. Lines without a Browse button advance at column 1.
    grid->addWidget(Caption("Source Folder"), row, 0);
    grid->addWidget(m_source, row, 1);
    grid->addWidget(m_browseSource, row++, 2);
    grid->addWidget(Caption("Destination Folder"), row, 0);
    grid->addWidget(m_destination, row, 1);
    grid->addWidget(m_browseDestination, row++, 2);
    grid->addWidget(Caption("Input File Type "), row, 0);
    grid->addWidget(m_inputTypes, row++, 1);
    grid->addWidget(Caption("Output File Type"), row, 0);
    grid->addWidget(m_outputTypes, row++, 1);
    grid->addWidget(Caption("New Fabric Style"), row, 0);
    grid->addWidget(m_fabricStyles, row++, 1);

    auto* progress = new QHBoxLayout;
    progress->addWidget(Caption("Files Converted:"));
    progress->addWidget(m_count);
    progress->addWidget(m_ofCount);
    progress->addStretch();
    auto* converting = new QHBoxLayout;
    converting->addWidget(Caption("Converting:"));
    converting->addWidget(m_converting, 1);

    auto* lists = new QGridLayout;
    lists->addWidget(Caption("Unable to convert:"), 0, 0);
    lists->addWidget(Caption("Errors reading *.txt file:"), 0, 1);
    lists->addWidget(m_unconverted, 1, 0);
    lists->addWidget(m_readErrors, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_convert);
    buttons->addWidget(cancel);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(progress);
    layout->addLayout(converting);
    layout->addWidget(m_status);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(m_browseSource, &QPushButton::clicked, this, [this] { Browse(*m_source); });
    connect(m_browseDestination, &QPushButton::clicked, this, [this] { Browse(*m_destination); });
    connect(m_convert, &QPushButton::clicked, this, &CStyleFileConverter::OnConvert);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // The stored type is the entry's code and not its position: choosing the second entry gives
    // ExportCode::FirstDownLevel, not 1.
    connect(m_outputTypes, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_nOutputType = m_outputTypes->itemData(index).toInt(); });
    connect(m_fabricStyles, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The first entry stands for no style at all.
        m_strFabricStyle = m_fabricStyles->itemData(index).toInt() == 0 ? std::string()
                                                                        : m_fabricStyles->itemText(index).toStdString();
    });
}

void CStyleFileConverter::LoadFolders()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    m_source->setText(FolderOf(profile, kSourceFolderKey));
    m_destination->setText(FolderOf(profile, kDestinationFolderKey));
}

void CStyleFileConverter::FillLists()
{
    FillTypes(*m_inputTypes, kInputTypes);
    FillTypes(*m_outputTypes, kOutputTypes);
    // Read directly, so that the initial type does not depend on a change signal being raised
    // while the box was filled.
    m_nOutputType = m_outputTypes->currentData().toInt();
    m_fabricStyles->addItem(QString::fromUtf8(kNoStyleText), 0);
    // Numbering starts at 1 because 0 marks the entry for no style, which the change handler turns
    // into an empty name. Two styles therefore give the data 0, 1 and 2.
    int number = 0;
    for (const std::string& name : FabricStyleNames())
        m_fabricStyles->addItem(QString::fromStdString(name), ++number);
    m_fabricStyles->setCurrentIndex(0);
}

QString CStyleFileConverter::StatusText() const
{
    return m_status->text();
}

void CStyleFileConverter::ShowCount()
{
    m_count->setText(QString::number(m_nConverted));
    // repaint draws at once, whereas setText alone would leave the new number waiting for the
    // event loop while a conversion keeps it busy.
    m_count->repaint();
}

void CStyleFileConverter::CountConverted()
{
    ++m_nConverted;
    ShowCount();
}

void CStyleFileConverter::ShowConverting(const std::string& name)
{
    m_converting->setText(QString::fromStdString(name));
    m_converting->repaint();
}

void CStyleFileConverter::AddUnconverted(const std::string& name)
{
    m_unconverted->addItem(QString::fromStdString(name));
}

void CStyleFileConverter::AddListError(const std::string& name)
{
    m_readErrors->addItem(QString::fromStdString(name));
}

void CStyleFileConverter::OnConvert()
{
    m_nConverted = 0;
    ShowCount();
    m_converting->clear();
    // The run is opened before the walk because EnableInputs asks IsRunning after each folder
    // whether Convert may come back on.
    BeginRun();
    CancelButton().setEnabled(true);
    // Window events are handled between files, so Close and Convert are disabled to keep a click
    // from ending the dialog or starting a second run inside this one.
    m_close->setEnabled(false);
    m_convert->setEnabled(false);
    m_status->clear();

    // The roots are copied once here. The walk uses these members, so text typed into the edits
    // later does not redirect a run in progress.
    m_sourceRoot = m_source->text().toStdString();
    m_destinationRoot = m_destination->text().toStdString();
    SettingsProfile& profile = CurrentHost().Profile();
    // Both folders are saved before any conversion, so a cancelled run is remembered as well.
    profile.WriteString(ProfileSection::kFile, kDestinationFolderKey, m_destinationRoot.string());
    profile.WriteString(ProfileSection::kFile, kSourceFolderKey, m_sourceRoot.string());
    m_nOutputType = m_outputTypes->currentData().toInt();

    ConvertTree(m_sourceRoot, m_destinationRoot);

    // Reached after a cancelled walk too, since ConvertTree then just returns. This puts the
    // buttons back to their idle state in both cases.
    EndRun();
    CancelButton().setEnabled(false);
    m_close->setEnabled(true);
    m_convert->setEnabled(true);
}

void CStyleFileConverter::ConvertTree(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    if (CancelRequested())
        return;
    ConvertFolder(source, destination);
    // The count belongs to one folder, like the "of N" total beside it, so the next folder starts
    // from 0. The label is not redrawn here and keeps showing the last figure.
    m_nConverted = 0;
    std::error_code error;
    // With an error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(source, error)) {
        // Links to folders are not followed: one that points back up the tree would never end.
        if (CancelRequested())
            return;
        // An entry whose type cannot be determined makes is_directory return false, so it is
        // passed over like a plain file.
        if (entry.is_symlink(error) || !entry.is_directory(error))
            continue;
        // A destination inside the source tree holds what this run wrote, which is not converted again.
        if (std::filesystem::equivalent(entry.path(), m_destinationRoot, error))
            continue;
        // The path is taken relative to the source root and not to the current folder. With the
        // roots /in and /out, the entry /in/a/b gives a/b and is converted into /out/a/b.
        const std::filesystem::path relative = entry.path().lexically_relative(m_sourceRoot);
        ConvertTree(entry.path(), m_destinationRoot / relative);
    }
}

void CStyleFileConverter::ConvertFolder(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    if (CancelRequested())
        return;
    const int inputType = m_inputTypes->currentData().toInt();
    EnableInputs(false);
    if (inputType == kNativeInput) {
        m_ofCount->setText(tr("of %1").arg(CountNativeDesignFiles(source)));
        // A false result is shown as a cancelled run, and the name of the file last worked on then
        // stays visible. The status is rewritten for each folder, so after a run it describes the
        // last one handled.
        if (ConvertZivWithStyle(source, destination, m_nOutputType, m_strFabricStyle, *this)) {
            m_status->setText(QString::fromUtf8(kCompleteText));
            m_converting->clear();
            m_converting->repaint();
        } else {
            m_status->setText(QString::fromUtf8(kCancelledText));
        }
    }
    EnableInputs(true);
}

void CStyleFileConverter::EnableInputs(bool enabled)
{
    // The casts give the list a single element type, which the loop over a braced list needs in
    // order to compile.
    for (QWidget* input :
        {static_cast<QWidget*>(m_source), static_cast<QWidget*>(m_destination), static_cast<QWidget*>(m_browseSource),
            static_cast<QWidget*>(m_browseDestination), static_cast<QWidget*>(m_inputTypes),
            static_cast<QWidget*>(m_outputTypes), static_cast<QWidget*>(m_unconverted),
            static_cast<QWidget*>(m_readErrors), static_cast<QWidget*>(m_status)})
        input->setEnabled(enabled);
    // Convert stays off for the whole run; the run turns it back on when it ends.
    if (!IsRunning() || !enabled)
        m_convert->setEnabled(enabled);
}

} // namespace corvantia
