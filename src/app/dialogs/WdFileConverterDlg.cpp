/*
 * Starts picture conversions from a window and shows their progress and outcome. OnConvert saves
 * the two folders, locks the inputs and calls ConvertAll, which builds the runs from the folder
 * fields and m_selected. The dialog passes itself to the conversion, so counts and failed names
 * arrive through CountConverted and AddUnconverted. BeginRun and EndRun bracket the work, and
 * EnableInputs makes Cancel available exactly while the other controls are locked.
 */
#include "app/dialogs/WdFileConverterDlg.h"

#include "document/DstPictureConversion.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {
namespace {

// These keys are read by the constructor and written by OnConvert. Both places must use the same
// ones, or the folders are not remembered.
constexpr const char* kSourceFolderKey = "WdSourceFilePath";
constexpr const char* kDestinationFolderKey = "WdDestFilePath";
constexpr const char* kTajimaExtension = ".dst";

// The extension includes its dot and case is ignored: "A.DST" passes, while "a.dst.bak" has the
// extension ".bak" and fails.
bool IsTajimaFile(const std::filesystem::path& path)
{
    return QString::fromStdString(path.extension().string()).compare(kTajimaExtension, Qt::CaseInsensitive) == 0;
}

} // namespace

// The window is modeless and can outlive the caller's defaults, so it keeps a copy of its own.
// BuildControls has to run before the Cancel button and the folder edits are used, as it creates
// them.
CWdFileConverter::CWdFileConverter(const CPrjDefaults& defaults, QWidget* parent)
    : CBatchRunDialog(parent), m_defaults(std::make_unique<CPrjDefaults>(defaults))
{
    setWindowTitle(QString::fromUtf8(kCaption));
    setModal(false);
    BuildControls();
    CancelButton().setEnabled(false);
    const SettingsProfile& profile = CurrentHost().Profile();
    m_source->setText(QString::fromStdString(profile.GetString(ProfileSection::kFile, kSourceFolderKey, "")));
    m_destination->setText(QString::fromStdString(profile.GetString(ProfileSection::kFile, kDestinationFolderKey, "")));
}

// Defined here, where CPrjDefaults is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CWdFileConverter::~CWdFileConverter() = default;

void CWdFileConverter::BuildControls()
{
    m_source = new QLineEdit(this);
    m_destination = new QLineEdit(this);
    m_browseSource = new QPushButton(tr("Browse..."), this);
    m_browseDestination = new QPushButton(tr("Browse..."), this);
    m_pickFiles = new QPushButton(tr("Select Files..."), this);
    m_picked = new QLabel(this);
    m_convert = new QPushButton(tr("Convert"), this);
    // The base class makes the Cancel button, so this method only places it in the button row and
    // connects nothing to it.
    QPushButton* cancel = MakeCancelButton();
    m_close = new QPushButton(tr("Close"), this);
    m_count = new QLabel(QStringLiteral("0"), this);
    m_status = new QLabel(this);
    m_unconverted = new QListWidget(this);

    auto* grid = new QGridLayout;
    grid->addWidget(Caption("Source Folder"), 0, 0);
    grid->addWidget(m_source, 0, 1);
    grid->addWidget(m_browseSource, 0, 2);
    grid->addWidget(Caption("Destination Folder"), 1, 0);
    grid->addWidget(m_destination, 1, 1);
    grid->addWidget(m_browseDestination, 1, 2);
    grid->addWidget(m_picked, 2, 1);
    grid->addWidget(m_pickFiles, 2, 2);

    auto* progress = new QHBoxLayout;
    progress->addWidget(Caption("Files Converted:"));
    progress->addWidget(m_count);
    progress->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_convert);
    buttons->addWidget(cancel);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(progress);
    layout->addWidget(m_status);
    layout->addWidget(Caption("Unable to convert:"));
    layout->addWidget(m_unconverted);
    layout->addLayout(buttons);

    connect(m_browseSource, &QPushButton::clicked, this, [this] { Browse(*m_source); });
    connect(m_browseDestination, &QPushButton::clicked, this, [this] { Browse(*m_destination); });
    connect(m_pickFiles, &QPushButton::clicked, this, &CWdFileConverter::PickFiles);
    connect(m_convert, &QPushButton::clicked, this, &CWdFileConverter::OnConvert);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Writes the first text of the selection label, so it must come after m_picked is created.
    SetSelectedFiles({});
}

// The picker opens at the folder typed as the source. A new pick replaces the earlier one, and
// dismissing the picker gives an empty list, which returns the dialog to converting the whole
// folder.
void CWdFileConverter::PickFiles()
{
    std::vector<std::filesystem::path> files;
    for (const QString& name :
        QFileDialog::getOpenFileNames(this, QString(), m_source->text(), tr("Tajima (*.dst);;All Files (*)")))
        files.emplace_back(name.toStdString());
    SetSelectedFiles(std::move(files));
}

void CWdFileConverter::SetSelectedFiles(std::vector<std::filesystem::path> files)
{
    m_selected = std::move(files);
    // An empty selection means the whole source folder, and the label says so. Otherwise Qt puts
    // the count in place of %n, so three files read "3 file(s) selected".
    m_picked->setText(m_selected.empty() ? tr("Every Tajima file of the source folder")
                                         : tr("%n file(s) selected", nullptr, static_cast<int>(m_selected.size())));
}

QString CWdFileConverter::CountText() const
{
    return m_count->text();
}

QString CWdFileConverter::StatusText() const
{
    return m_status->text();
}

void CWdFileConverter::CountConverted()
{
    ++m_nConverted;
    m_count->setText(QString::number(m_nConverted));
    // Paints at once instead of waiting for the event loop, so the number moves while the
    // conversion keeps this thread busy.
    m_count->repaint();
}

void CWdFileConverter::AddUnconverted(const std::string& name)
{
    m_unconverted->addItem(QString::fromStdString(name));
}

// Results of the previous run are cleared before anything starts, so the count and the failure
// list belong to one run only.
void CWdFileConverter::OnConvert()
{
    m_nConverted = 0;
    m_count->setText(QStringLiteral("0"));
    m_unconverted->clear();
    m_status->clear();
    BeginRun();
    // Events are handled between files, so a click on Convert could otherwise start a second run
    // inside this one, and Close could end the dialog during the work.
    EnableInputs(false);

    BatchRun run;
    run.sourceFolder = m_source->text().toStdString();
    run.destinationFolder = m_destination->text().toStdString();
    SettingsProfile& profile = CurrentHost().Profile();
    // The folders are saved before the conversion, so they are remembered even when the run is
    // cancelled.
    profile.WriteString(ProfileSection::kFile, kSourceFolderKey, run.sourceFolder.string());
    profile.WriteString(ProfileSection::kFile, kDestinationFolderKey, run.destinationFolder.string());
    m_status->setText(QString::fromUtf8(ConvertAll(run) ? kCompleteText : kCancelledText));

    EndRun();
    EnableInputs(true);
}

// With nothing picked, one run without a file selection covers the source folder.
bool CWdFileConverter::ConvertAll(const BatchRun& run)
{
    if (m_selected.empty())
        return ConvertDstNstToPng(run, *this, m_defaults.get());
    // Each picked Tajima file is a run of its own; the others are passed over. One log holds the problems of all.
    std::vector<BatchRun> runs;
    // Each run copies the folders and names a single file. Picking a.dst, B.DST and c.txt gives
    // two runs. If no pick is a Tajima file, an empty list is passed on; there is no return to the
    // whole folder.
    for (const std::filesystem::path& file : m_selected) {
        if (!IsTajimaFile(file))
            continue;
        runs.push_back(run);
        runs.back().selected = {file};
    }
    return ConvertDstNstToPng(runs, *this, m_defaults.get());
}

void CWdFileConverter::EnableInputs(bool enabled)
{
    // The controls have different types, and the list in braces needs a common one, hence the
    // casts to QWidget.
    for (QWidget* input : {static_cast<QWidget*>(m_source), static_cast<QWidget*>(m_destination),
             static_cast<QWidget*>(m_browseSource), static_cast<QWidget*>(m_browseDestination),
             static_cast<QWidget*>(m_pickFiles), static_cast<QWidget*>(m_convert), static_cast<QWidget*>(m_close)})
        input->setEnabled(enabled);
    // Cancel is the reverse of the inputs: it can be used only during a run.
    CancelButton().setEnabled(!enabled);
}

} // namespace corvantia
