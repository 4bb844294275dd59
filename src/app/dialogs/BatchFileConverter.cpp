/*
 * Converts either a whole folder of one input format or a list of picked files, each by its own
 * extension, into one output format. OnConvert collects the folders and codes into a BatchRun and
 * passes it to ConvertFolder or ConvertSelected, which block until ConvertBatch is done. The
 * dialog is the progress receiver, so counts, names and cancel requests pass through it during the
 * run. Controls are locked for that time because events are still processed. Folders are
 * remembered in the profile from one use to the next.
 */
#include "app/dialogs/BatchFileConverter.h"

#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>

namespace corvantia {

namespace fs = std::filesystem;

namespace {

// One row of a format list. The code travels as the item's data, so the label can change without
// affecting the conversion.
struct FormatItem {
    const char* label;
    int code;
};

// The order matters beyond display: FillOutputTypes takes a stretch of these rows by index. A row
// inserted among the first sixteen shifts that stretch, and kFirstSharedRow and kLastSharedRow
// must follow.
constexpr FormatItem kInputTypes[] = {
    {"Varno Ziv (*.ziv)", 17},
    {"Varno Condensed (*.dav)", 0},
    {"Varno Expanded (*.exp)", 1},
    {"Tajima (*.dst)", 2},
    {"Barudan FDR (*.fdr)", 3},
    {"Barudan FMC (*.fmc)", 4},
    {"ZSK (*.zsk)", 5},
    {"Baby Lock/Dresmal/Brother (*.pes)", 6},
    {"Baby Lock/Dresmal/Brother (*.pec)", 7},
    {"Elna/Terlin (*.sew)", 8},
    {"Terlin (*.jef)", 9},
    {"Pfaff (*.pcs)", 10},
    {"Pfaff Macintosh (*.pcm)", 11},
    {"Poem/Singer Embroidery Unlimited (*.csd)", 12},
    {"Singer (*.xxx)", 13},
    {"Viking (*.hus)", 14},
    {"OESD (*.oef)", 15},
    {"Elna (*.emd)", 27},
    {"Viking (*.shv)", 28},
    {"Great Notions Condensed (*.gnc)", 26},
    {"Husqvarna / Viking (*.vip)", 33},
};

/// The output list: the native file first, then the input rows from condensed to Viking, then three more.
constexpr FormatItem kNativeOutput = {"Varno Universal ZIV (*.ziv)", ExportCode::Native};
// Counted from 0, row 1 is "*.dav" and row 15 is "*.hus". Row 0, the native input, is left out
// because kNativeOutput replaces it with an export code.
constexpr int kFirstSharedRow = 1;
constexpr int kLastSharedRow = 15;
constexpr FormatItem kLaterOutputs[] = {
    {"Elna (*.emd)", 27},
    {"Viking (*.shv)", 28},
    {"Husqvarna / Viking (*.vip)", 33},
};

/// A selected file's extension and the input code of the worker that reads it. ".vip" goes to the home-format
/// worker as it does in a folder run; ".jef+" has no three-letter extension and no worker.
struct ExtensionWorker {
    // Lower case and without the dot, as InputCodeOfPath compares it.
    std::string_view extension;
    int inputCode;
};

// Where numbers are written out they repeat those of kInputTypes, such as 9 for "jef" in both. The
// two tables have to agree, or a picked file would be read differently from the same file in a
// folder run.
constexpr ExtensionWorker kExtensionWorkers[] = {
    {"ziv", BatchInput::Native},
    {"dav", BatchInput::Condensed},
    {"exp", BatchInput::Expanded},
    {"dst", BatchInput::Tajima},
    {"fdr", BatchInput::BarudanFdr},
    {"fmc", BatchInput::BarudanFmc},
    {"zsk", BatchInput::Zsk},
    {"pes", 6},
    {"pec", 7},
    {"sew", 8},
    {"jef", 9},
    {"pcs", 10},
    {"pcm", 11},
    {"csd", 12},
    {"xxx", 13},
    {"hus", 14},
    {"oef", 15},
    {"gnc", 26},
    {"emd", 27},
    {"shv", 28},
    {"vip", 33},
};

// Labels and patterns alternate between the bars, and patterns of one entry are joined by
// semicolons. Being offered here does not give a file a reader; that depends on kExtensionWorkers.
constexpr const char* kSelectFilter
    = "All Embroidery "
      "Files|*.ziv;*.dav;*.exp;*.dst;*.fdr;*.fmc;*.zsk;*.pes;*.sew;*.jef;*.jef+;*.pcs;*.pcm;*.csd;*.hus;*.xxx;*.oef;*."
      "gnc;*.emd;*.shv;*.vip|Varno Project file (*.ziv)|*.ziv|Varno Condensed File (*.dav)|*.dav|Varno Expanded "
      "File (*.exp)|*.exp|Tajima File (*.dst)|*.dst|Barudan FDR File (*.fdr)|*.fdr|Barudan FMC File "
      "(*.fmc)|*.fmc|ZSK File (*.zsk)|*.zsk|Baby Lock/Dresmal/Brother (*.pes, *.pec)|*.pes;*.pec|Elna/Terlin "
      "(*.sew)|*.sew|Terlin (*.jef)|*.jef|Terlin Plus (*.jef+)|*.jef+|Pfaff (*.pcs)|*.pcs|Pfaff Macintosh "
      "(*.pcm)|*.pcm|Poem/Singer Embroidery Unlimited(*.csd)|*.csd|Singer (*.xxx)|*.xxx|Viking (*.hus)|*.hus|OESD "
      "(*.oef)|*.oef|Great Notions Condensed (*.gnc)|*.gnc|Elna (*.emd)|*.emd|Viking D1 (*.shv)|*.shv|Husqvarna / "
      "Viking (*.vip)|*.vip|";

constexpr std::string_view kSourceKey = "SourceFilePath";
constexpr std::string_view kDestinationKey = "DestFilePath";
constexpr std::string_view kFolderKey = "FilePath";
// Doubles as the mark of a folder that was never chosen: LoadFolders replaces exactly this text by
// the last folder used.
constexpr std::string_view kDefaultFolder = "C:";
constexpr const char* kDefaultColorTable = "Arc Poly.clr";
constexpr const char* kCompleteText = "Conversion Complete";
constexpr const char* kCancelledText = "***** Cancelled before completed converting all files! *****";
constexpr const char* kColorTableNeededText
    = "Choose a colour table to convert the colour data, or clear Convert Color Data.";

/// Where folders start before the user has chosen one.
std::string HomeFolder()
{
    return QDir::homePath().toStdString();
}

// Tells whether the wireframe option applies to an output code: the condensed format, or a code in
// the range from BatchInput::Native to LastDownLevel, both ends included.
bool WritesWireframe(int outputCode)
{
    return outputCode == ExportCode::Condensed
        || (outputCode >= BatchInput::Native && outputCode <= ExportCode::LastDownLevel);
}

/// Expanded, Tajima, Barudan and ZSK files carry no colours, so no colour table applies to them.
bool TakesColorTable(int code)
{
    // Expanded and ZSK themselves fall in the excluded band. The condensed code 0 lies below it,
    // and codes such as 6 or 17 lie above it.
    return code < ExportCode::Expanded || code > ExportCode::Zsk;
}

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Finds the reader of a file by what follows its last dot, ignoring case: "Rose.DST" gives the
// Tajima code. A path without a dot, or with an extension missing from the table such as "jef+",
// gives no code.
std::optional<int> InputCodeOfPath(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return std::nullopt;
    // A dot in a folder name alone does no harm: "a.b/rose" yields "b/rose", which matches no
    // entry.
    const std::string extension = Lower(path.substr(dot + 1));
    for (const ExtensionWorker& entry : kExtensionWorkers) {
        if (entry.extension == extension)
            return entry.inputCode;
    }
    return std::nullopt;
}

void AddItem(QComboBox& list, const FormatItem& item)
{
    list.addItem(QString::fromLatin1(item.label), item.code);
}

int CurrentCode(const QComboBox& list)
{
    // A list without a current row gives 0, which is also the code of the "*.dav" row. The lists
    // must therefore be filled before this is asked.
    return list.currentData().toInt();
}

} // namespace

// The controls are built first, since each later step writes into them. The wireframe option comes
// last because it reads the output list that FillOutputTypes fills.
CBatchFileConverter::CBatchFileConverter(
    SettingsProfile& profile, FolderChooser chooseFolder, FilesChooser chooseFiles, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_chooseFolder(std::move(chooseFolder)),
      m_chooseFiles(std::move(chooseFiles))
{
    setWindowTitle(tr("Varno Batch File Converter"));
    BuildControls();
    m_cancelButton->setEnabled(false);
    LoadFolders();
    m_convertingLabel->hide();
    FillInputTypes();
    FillOutputTypes();
    FillColorTables();
    // The fixed-string match ignores case. When the chart is not in the list, findText gives -1
    // and the list is left with no row selected, which OnConvert checks for.
    m_colorTables->setCurrentIndex(
        m_colorTables->findText(QString::fromLatin1(kDefaultColorTable), Qt::MatchFixedString));
    UpdateWireframeOption();
}

void CBatchFileConverter::BuildControls()
{
    m_source = new QLineEdit(this);
    m_destination = new QLineEdit(this);
    m_browseSource = new QPushButton(tr("Browse..."), this);
    m_browseDestination = new QPushButton(tr("Browse..."), this);
    m_inputTypes = new QComboBox(this);
    m_selectFiles = new QPushButton(tr("Select Files..."), this);
    m_outputTypes = new QComboBox(this);
    m_wireframe = new QCheckBox(tr("Convert Expanded To Wireframe"), this);
    m_mapColors = new QCheckBox(tr("Convert Color Data"), this);
    m_colorTables = new QComboBox(this);
    m_convert = new QPushButton(tr("Convert"), this);
    m_count = new QLineEdit(this);
    m_count->setReadOnly(true);
    m_count->setAlignment(Qt::AlignRight);
    m_total = new QLabel(this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    // A long status wraps rather than widening the columns of the lists below it.
    m_status->setWordWrap(true);
    m_convertingLabel = new QLabel(tr("Converting:"), this);
    m_convertingName = new QLabel(this);
    m_unconverted = new QListWidget(this);
    // Names appear in sorted order, not in the order in which the files failed.
    m_unconverted->setSortingEnabled(true);
    m_listErrors = new QListWidget(this);
    m_listErrors->setSortingEnabled(true);
    m_close = new QPushButton(tr("Close"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Source Folder"), this), 0, 0);
    grid->addWidget(m_source, 0, 1, 1, 2);
    grid->addWidget(m_browseSource, 0, 3);
    grid->addWidget(new QLabel(tr("Destination Folder"), this), 1, 0);
    grid->addWidget(m_destination, 1, 1, 1, 2);
    grid->addWidget(m_browseDestination, 1, 3);
    grid->addWidget(new QLabel(tr("Input File Type "), this), 2, 0);
    grid->addWidget(m_inputTypes, 2, 1, 1, 2);
    grid->addWidget(m_selectFiles, 2, 3);
    grid->addWidget(new QLabel(tr("Output File Type"), this), 3, 0);
    grid->addWidget(m_outputTypes, 3, 1, 1, 2);
    grid->addWidget(m_wireframe, 4, 1);
    grid->addWidget(m_mapColors, 4, 2);
    grid->addWidget(m_colorTables, 5, 1, 1, 2);
    grid->addWidget(m_convert, 5, 3);

    auto* results = new QGroupBox(tr("Results"), this);
    auto* resultGrid = new QGridLayout(results);
    resultGrid->addWidget(new QLabel(tr("Files Converted:"), results), 0, 0);
    resultGrid->addWidget(m_count, 0, 1);
    resultGrid->addWidget(m_total, 0, 2);
    resultGrid->addWidget(m_cancelButton, 0, 3);
    resultGrid->addWidget(m_status, 1, 0, 1, 4);
    resultGrid->addWidget(m_convertingLabel, 2, 0);
    resultGrid->addWidget(m_convertingName, 2, 1, 1, 3);
    resultGrid->addWidget(new QLabel(tr("Unable to convert:"), results), 3, 0, 1, 2);
    resultGrid->addWidget(new QLabel(tr("Errors reading *.txt file:"), results), 3, 2, 1, 2);
    resultGrid->addWidget(m_unconverted, 4, 0, 1, 2);
    resultGrid->addWidget(m_listErrors, 4, 2, 1, 2);
    grid->addWidget(results, 6, 0, 1, 4);
    grid->addWidget(m_close, 7, 3);

    connect(m_convert, &QPushButton::clicked, this, &CBatchFileConverter::OnConvert);
    connect(m_browseSource, &QPushButton::clicked, this, &CBatchFileConverter::OnBrowseSource);
    connect(m_browseDestination, &QPushButton::clicked, this, &CBatchFileConverter::OnBrowseDestination);
    connect(m_selectFiles, &QPushButton::clicked, this, &CBatchFileConverter::OnSelectFiles);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
    // sets a row itself must also bring the dependent state up to date.
    connect(m_inputTypes, &QComboBox::activated, this, &CBatchFileConverter::OnInputTypeChanged);
    connect(m_outputTypes, &QComboBox::activated, this, &CBatchFileConverter::OnOutputTypeChanged);
    connect(m_cancelButton, &QPushButton::clicked, this, &CBatchFileConverter::OnCancel);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

// Fills both folder edits. A stored folder wins; one that is absent or still "C:" gives way to the
// last folder used, and without that to the home folder.
void CBatchFileConverter::LoadFolders()
{
    using ProfileSection::kFile;
    const std::string source = m_profile.GetString(kFile, kSourceKey, kDefaultFolder);
    const std::string destination = m_profile.GetString(kFile, kDestinationKey, kDefaultFolder);
    const std::string last = m_profile.GetString(kFile, kFolderKey, HomeFolder());
    // With "D:/in" stored as the source, nothing stored for the destination and "D:/last" as the
    // last folder, the edits show "D:/in" and "D:/last".
    m_source->setText(QString::fromStdString(source == kDefaultFolder ? last : source));
    m_destination->setText(QString::fromStdString(destination == kDefaultFolder ? last : destination));
}

void CBatchFileConverter::FillInputTypes()
{
    for (const FormatItem& item : kInputTypes)
        AddItem(*m_inputTypes, item);
    m_inputTypes->setCurrentIndex(0);
}

// Builds 19 rows: the native one, the 15 shared with the input list, and three later ones.
void CBatchFileConverter::FillOutputTypes()
{
    AddItem(*m_outputTypes, kNativeOutput);
    for (int row = kFirstSharedRow; row <= kLastSharedRow; ++row)
        AddItem(*m_outputTypes, kInputTypes[row]);
    for (const FormatItem& item : kLaterOutputs)
        AddItem(*m_outputTypes, item);
    m_outputTypes->setCurrentIndex(0);
    // Setting the row sends no activated signal, so the code kept beside the list is set by hand.
    m_outputCode = ExportCode::Native;
}

void CBatchFileConverter::FillColorTables()
{
    const fs::path folder = GetColorDataPath();
    // All "*.clr" charts come before the "*.tch" ones. File names alone are listed, without their
    // folder.
    for (const char* mask : {"*.clr", "*.tch"}) {
        for (const fs::path& chart : MatchingFiles(folder, mask))
            m_colorTables->addItem(QString::fromStdString(chart.filename().string()));
    }
}

// Switches everything that could change a run's input while events are processed. Cancel and Close
// are left out, because StartRun and OnConvert handle them. Enabling also turns on the wireframe
// box whatever the output, so UpdateWireframeOption has to follow.
void CBatchFileConverter::EnableInputs(bool enable)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_colorTables, m_outputTypes, m_browseSource,
             m_browseDestination, m_listErrors, m_inputTypes, m_selectFiles, m_status, m_unconverted, m_convert,
             m_source, m_destination, m_wireframe, m_mapColors})
        control->setEnabled(enable);
}

void CBatchFileConverter::UpdateWireframeOption()
{
    m_wireframe->setEnabled(WritesWireframe(CurrentCode(*m_outputTypes)));
}

// A disabled check box keeps its tick, so the output code is tested too: a tick made for one
// output does not carry over to another that has no wireframe.
bool CBatchFileConverter::WantsWireframe() const
{
    return m_wireframe->isChecked() && WritesWireframe(m_outputCode);
}

void CBatchFileConverter::CountConverted()
{
    ++m_converted;
    m_count->setText(QString::number(m_converted));
    // Draws the new count at once, as the event loop is not in control during a run.
    repaint();
}

void CBatchFileConverter::ShowConverting(const std::string& name)
{
    m_convertingName->setText(QString::fromStdString(name));
    repaint();
}

void CBatchFileConverter::AddUnconverted(const std::string& name)
{
    m_unconverted->addItem(QString::fromStdString(name));
}

void CBatchFileConverter::AddListError(const std::string& name)
{
    m_listErrors->addItem(QString::fromStdString(name));
}

// Gives clicks on Cancel, Escape and the close button a chance to be handled in the middle of a
// run. Handlers can thus run while OnConvert is still active, which the locked controls and
// m_running allow for.
void CBatchFileConverter::PumpWaitingMessages()
{
    QCoreApplication::processEvents();
}

void CBatchFileConverter::OnBrowseSource()
{
    std::string folder = m_source->text().toStdString();
    if (m_chooseFolder && m_chooseFolder(folder) && !folder.empty()) {
        m_source->setText(QString::fromStdString(folder));
        // A new source also becomes the destination, replacing one chosen earlier.
        // OnBrowseDestination changes the destination alone.
        m_destination->setText(QString::fromStdString(folder));
    }
}

void CBatchFileConverter::OnBrowseDestination()
{
    std::string folder = m_destination->text().toStdString();
    if (m_chooseFolder && m_chooseFolder(folder) && !folder.empty())
        m_destination->setText(QString::fromStdString(folder));
}

// Adds picked files to the list for the next run and locks the controls that describe a folder
// run. ConvertSelected empties the list and unlocks them.
void CBatchFileConverter::OnSelectFiles()
{
    if (!m_chooseFiles)
        return;
    const std::string start = m_profile.GetString(ProfileSection::kFile, kFolderKey, HomeFolder());
    const std::vector<std::string> chosen = m_chooseFiles(kSelectFilter, start);
    if (chosen.empty())
        return;
    // Later picks add to earlier ones: three files and then two make five. A file picked twice is
    // in the list twice.
    m_selected.insert(m_selected.end(), chosen.begin(), chosen.end());
    // The files decide their own formats.
    m_source->setEnabled(false);
    m_browseSource->setEnabled(false);
    m_inputTypes->setEnabled(false);
    // The last file stands for the whole pick; its folder is where the next file choice starts.
    const fs::path folder = fs::path(chosen.back()).parent_path();
    m_profile.WriteString(ProfileSection::kFile, kFolderKey, (folder / "").string());
}

void CBatchFileConverter::OnInputTypeChanged()
{
    m_colorTables->setEnabled(TakesColorTable(CurrentCode(*m_inputTypes)));
}

void CBatchFileConverter::OnOutputTypeChanged()
{
    // The copy is what WantsWireframe consults, so it has to follow the list.
    m_outputCode = CurrentCode(*m_outputTypes);
    UpdateWireframeOption();
    m_colorTables->setEnabled(TakesColorTable(m_outputCode));
}

// Puts the dialog into its running state. It clears the old count and any cancel request, as
// OnCancel only sets that flag, and must come before the conversion, which may ask for it.
void CBatchFileConverter::StartRun()
{
    m_converted = 0;
    m_count->setText(QStringLiteral("0"));
    m_convertingName->clear();
    m_convertingLabel->show();
    m_cancel = false;
    m_running = true;
    m_cancelButton->setEnabled(true);
    m_close->setEnabled(false);
    m_convert->setEnabled(false);
    m_selectFiles->setEnabled(false);
    m_status->clear();
}

// Tells whether the coming run would map colours of a native file, the case that needs a colour
// table. The option must be ticked and the output must be able to carry colours.
bool CBatchFileConverter::MapsProjectColors(int inputCode) const
{
    if (!m_mapColors->isChecked() || !TakesColorTable(CurrentCode(*m_outputTypes)))
        return false;
    // In a folder run the input row decides. With picked files that row is ignored, and one ".ziv"
    // among them is enough.
    if (m_selected.empty())
        return inputCode == BatchInput::Native;
    return std::any_of(m_selected.begin(), m_selected.end(),
        [](const std::string& path) { return InputCodeOfPath(path) == BatchInput::Native; });
}

// Checks the colour table, stores the folders and runs one of the two kinds of conversion. It
// returns after the run has ended or been cancelled, or at once when a needed table is missing.
void CBatchFileConverter::OnConvert()
{
    const std::string colorTable = m_colorTables->currentIndex() >= 0 ? m_colorTables->currentText().toStdString() : "";
    // Mapping onto no colour table would change no colour, so no run starts until a table is chosen.
    if (colorTable.empty() && MapsProjectColors(CurrentCode(*m_inputTypes))) {
        m_status->setText(tr(kColorTableNeededText));
        // The list may be disabled: choosing the Tajima input row does that, and files picked
        // afterwards can still include a ".ziv". A disabled control could not take the focus.
        m_colorTables->setEnabled(true);
        m_colorTables->setFocus();
        return;
    }
    StartRun();
    BatchRun run;
    run.sourceFolder = m_source->text().toStdString();
    run.destinationFolder = m_destination->text().toStdString();
    // Stored before converting, so a cancelled run leaves its folders remembered too.
    m_profile.WriteString(ProfileSection::kFile, kDestinationKey, run.destinationFolder.string());
    m_profile.WriteString(ProfileSection::kFile, kFolderKey, run.sourceFolder.string());
    const int inputCode = CurrentCode(*m_inputTypes);
    run.outputCode = m_outputCode = CurrentCode(*m_outputTypes);

    // Picked files take precedence over the source folder.
    if (m_selected.empty())
        ConvertFolder(run, inputCode, colorTable);
    else
        ConvertSelected(run, colorTable);
    // Cleared only after the conversion has returned. Until then Escape and the close button
    // request a stop instead of closing the window under a running call.
    m_running = false;
    m_close->setEnabled(true);
}

// Runs one ConvertBatch call for every file of the chosen input type and reports the outcome.
void CBatchFileConverter::ConvertFolder(const BatchRun& run, int inputCode, const std::string& colorTable)
{
    EnableInputs(false);
    const std::optional<std::string> mask = BatchFileMask(inputCode);
    // An input code without a file mask counts as 0 files. The number is for display, as in "of
    // 12"; the run itself gets the folder and not this list.
    const std::size_t total = mask ? MatchingFiles(run.sourceFolder, *mask).size() : 0;
    m_total->setText(tr("of %1").arg(total));
    repaint();
    if (ConvertBatch(run, inputCode, colorTable, m_mapColors->isChecked(), *this)) {
        m_cancelButton->setEnabled(false);
        m_convert->setEnabled(true);
        m_selectFiles->setEnabled(true);
        ShowComplete();
    } else {
        // Cancel was already disabled by OnCancel, and EnableInputs below brings back Convert and
        // Select Files.
        ShowCancelled();
    }
    EnableInputs(true);
    // Needed after EnableInputs(true), which enables the wireframe box even for outputs without
    // wireframe.
    UpdateWireframeOption();
}

// Calls ConvertBatch once per picked file, since each can have a different input code. The run is
// taken by value because its selection is rewritten for each file.
void CBatchFileConverter::ConvertSelected(BatchRun run, const std::string& colorTable)
{
    m_total->setText(tr("of %1").arg(m_selected.size()));
    // Also keeps Select Files disabled while the loop runs. Events are processed inside it, and a
    // pick added then would grow m_selected and invalidate the loop's iterators.
    EnableInputs(false);
    repaint();
    bool cancelled = false;
    for (const std::string& path : m_selected) {
        const std::optional<int> inputCode = InputCodeOfPath(path);
        if (!inputCode)
            continue;
        // Replaces the previous file instead of adding to it, so no file is handed over twice.
        run.selected = {fs::path(path)};
        if (!ConvertBatch(run, *inputCode, colorTable, m_mapColors->isChecked(), *this)) {
            // Remembered past the loop so that the completion text does not overwrite the
            // cancelled one. The files after this one are left unconverted.
            cancelled = true;
            ShowCancelled();
            break;
        }
    }
    m_cancelButton->setEnabled(false);
    m_convert->setEnabled(true);
    m_selectFiles->setEnabled(true);
    m_source->setEnabled(true);
    m_browseSource->setEnabled(true);
    m_inputTypes->setEnabled(true);
    m_outputTypes->setEnabled(true);
    if (!cancelled)
        ShowComplete();
    // With the list empty, the next Convert works on the source folder again, whose controls are
    // unlocked here. This happens after a cancelled run too, so the files would have to be picked
    // again.
    m_selected.clear();
    EnableInputs(true);
    UpdateWireframeOption();
}

void CBatchFileConverter::ShowComplete()
{
    m_status->setText(tr(kCompleteText));
    m_convertingLabel->hide();
    m_convertingName->clear();
    repaint();
}

void CBatchFileConverter::ShowCancelled()
{
    m_status->setText(tr(kCancelledText));
}

void CBatchFileConverter::OnCancel()
{
    // Only a request: the run stops when the conversion next asks CancelRequested. StartRun clears
    // the flag and enables the button again.
    m_cancel = true;
    m_cancelButton->setEnabled(false);
}

void CBatchFileConverter::reject()
{
    // Escape asks a run to stop after the file in hand; between runs it closes the window.
    if (m_running)
        OnCancel();
    else
        close();
}

void CBatchFileConverter::closeEvent(QCloseEvent* event)
{
    // The window stays open, as OnConvert is still on the call stack and uses it. Closing in
    // mid-run therefore acts as Cancel, and the user closes again once the run has stopped.
    if (m_running) {
        OnCancel();
        event->ignore();
        return;
    }
    // The window closes itself; the dialog's own close handling would only reject again.
    event->accept();
}

} // namespace corvantia
