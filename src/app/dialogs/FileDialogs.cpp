#include "app/dialogs/FileDialogs.h"

#include "app/dialogs/preview/FilePreviewPanel.h"

#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>

namespace corvantia {

namespace {

// The filter entry that open dialogs start on: the one the last open dialog ended on.
int g_rememberedFilterIndex = 1;

std::string InitialFolder(const std::string& initialPath)
{
    const std::size_t slash = initialPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        return initialPath.substr(0, slash);
    if (!initialPath.empty() && std::filesystem::is_directory(initialPath))
        return initialPath;
    return LastOpenFolder(CurrentHost().Profile());
}

void WriteFileSetting(const FileSetting& setting, bool value)
{
    CurrentHost().Profile().WriteInt(ProfileSection::kFile, setting.key, value ? 1 : 0);
}

} // namespace

QStringList CFileBaseDlg::QtFilters(const std::string& filter)
{
    QStringList filters;
    for (const FilterEntry& entry : ParseFilter(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns)
            patterns << QString::fromStdString(pattern == "*.*" ? "*" : pattern);
        QString description = QString::fromStdString(entry.description);
        if (const qsizetype open = description.indexOf(" ("); open > 0)
            description.truncate(open);
        filters << description + " (" + patterns.join(' ') + ')';
    }
    return filters;
}

CFileBaseDlg::CFileBaseDlg(bool open, const std::string& filter, unsigned flags, int filterIndex, QWidget* parent,
    const std::string& initialFileName, const std::string& initialPath, bool stripExtension)
    : QFileDialog(parent), m_filter(filter), m_qtFilters(QtFilters(filter)), m_checks(filter, flags, CurrentPrompts())
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Any typed name can be confirmed: the checks complete a name without an extension and say when a file the
    // dialog must open does not exist, which the dialog's own existing-file mode would only refuse silently.
    setFileMode(QFileDialog::AnyFile);
    if (open && (flags & OFN_ALLOWMULTISELECT))
        AllowSeveralFiles();
    setNameFilters(m_qtFilters);
    const int tableSize = static_cast<int>(m_checks.Table().size());
    const int index = filterIndex > 0 && filterIndex < tableSize ? filterIndex : (filter.empty() ? 0 : 1);
    if (index > 0 && index <= m_qtFilters.size())
        selectNameFilter(m_qtFilters[index - 1]);
    m_checks.SetFilterIndex(index);
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& selected) {
        const int entry = static_cast<int>(m_qtFilters.indexOf(selected)) + 1;
        m_checks.SetFilterIndex(entry);
        // A name typed without an extension gets the one of the entry in force, not the one the dialog began with.
        const std::vector<std::string>& extensions = m_checks.Table();
        if (!defaultSuffix().isEmpty() && entry > 0 && entry < static_cast<int>(extensions.size())
            && !extensions[entry].empty())
            setDefaultSuffix(QString::fromStdString(extensions[entry]));
    });
    setDirectory(QString::fromStdString(InitialFolder(initialPath)));
    std::string name = initialFileName;
    if (stripExtension)
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name.erase(dot);
    if (!name.empty())
        selectFile(QString::fromStdString(name));
}

CFileBaseDlg::~CFileBaseDlg() = default;

void CFileBaseDlg::AllowSeveralFiles()
{
    for (const char* name : {"listView", "treeView"})
        if (auto* files = findChild<QAbstractItemView*>(name))
            files->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CFileBaseDlg::SetInitialFolder(const std::string& folder)
{
    if (!folder.empty())
        setDirectory(QString::fromStdString(folder));
}

void CFileBaseDlg::SelectFilter(int index, const std::string& defaultExtension)
{
    if (index >= 1 && index <= m_qtFilters.size()) {
        selectNameFilter(m_qtFilters[index - 1]);
        m_checks.SetFilterIndex(index);
    }
    setDefaultSuffix(QString::fromStdString(defaultExtension));
}

int CFileBaseDlg::FilterIndex() const
{
    return m_checks.FilterIndex();
}

bool CFileBaseDlg::Run()
{
    return exec() == QDialog::Accepted;
}

void CFileBaseDlg::accept()
{
    const QStringList selected = selectedFiles();
    if (selected.size() == 1 && QFileInfo(selected.front()).isDir()) {
        // A folder typed as the name is entered, as the dialog does with a double click.
        setDirectory(selected.front());
        return;
    }
    std::vector<std::string> paths;
    for (const QString& file : selected)
        paths.push_back(file.toStdString());
    if (paths.empty())
        return;
    if (!m_checks.CheckFileNames(paths))
        return;
    StoreLastOpenFolder(CurrentHost().Profile(), paths.back());
    m_accepted = std::move(paths);
    OnNamesAccepted();
    QDialog::accept();
}

CFileOpenDlg::CFileOpenDlg(const std::string& filter, bool showResolutionOption, QWidget* parent, unsigned extraFlags)
    : CFileBaseDlg(true, filter, extraFlags | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, g_rememberedFilterIndex, parent,
        {}, {}, false)
{
    const SettingsProfile& profile = CurrentHost().Profile();
    m_bInsertAsNewDesign = ReadFileSetting(profile, FileSettings::kInsertAsDesign) != 0;
    m_bStoredResolution = ReadFileSetting(profile, FileSettings::kUseStoredResolution) != 0;
    m_pInsert = new QCheckBox(tr("&Insert As New Design"), this);
    m_pInsert->setChecked(m_bInsertAsNewDesign);
    m_pResolution = new QCheckBox(tr("Open Raster Graphics At Stored &Resolution Settings"), this);
    m_pResolution->setChecked(m_bStoredResolution);
    m_pResolution->setVisible(showResolutionOption);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_pResolution, row, 0, 1, -1);
        grid->addWidget(m_pInsert, row + 1, 0, 1, -1);
    }
    SetAllowInsert(false);
    BuildPreviewPanel();
}

CFileOpenDlg::~CFileOpenDlg()
{
    m_preview->Stop();
    g_rememberedFilterIndex = FilterIndex();
}

void CFileOpenDlg::BuildPreviewPanel()
{
    m_preview = new CFilePreviewPanel(true, this);
    m_preview->SetChosenFile([this] { return ChosenFile(); });
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        if (m_preview->IsPreviewOn())
            ShowPreview(path);
    });
}

QString CFileOpenDlg::ChosenFile() const
{
    const QStringList selected = selectedFiles();
    return selected.size() == 1 ? selected.front() : QString();
}

void CFileOpenDlg::ShowPreview(const QString& path)
{
    if (selectedFiles().size() > 1)
        m_preview->ClearPreview();
    else
        m_preview->ShowPreview(path);
}

void CFileOpenDlg::ClearPreview()
{
    m_preview->ClearPreview();
}

QLabel* CFileOpenDlg::Pane() const
{
    return m_preview->Pane();
}

QString CFileOpenDlg::FactText(int fact) const
{
    return m_preview->FactText(fact);
}

CPreviewWorker* CFileOpenDlg::Worker() const
{
    return m_preview->Worker();
}

QCheckBox* CFileOpenDlg::PreviewBox() const
{
    return m_preview->PreviewBox();
}

void CFileOpenDlg::done(int result)
{
    m_preview->Stop();
    CFileBaseDlg::done(result);
}

void CFileOpenDlg::SetAllowInsert(bool allow)
{
    m_pInsert->setEnabled(allow);
    m_pInsert->setVisible(allow);
}

void CFileOpenDlg::OnNamesAccepted()
{
    if (m_pResolution->isChecked() != m_bStoredResolution) {
        m_bStoredResolution = m_pResolution->isChecked();
        WriteFileSetting(FileSettings::kUseStoredResolution, m_bStoredResolution);
    }
    if (m_pInsert->isChecked() != m_bInsertAsNewDesign) {
        m_bInsertAsNewDesign = m_pInsert->isChecked();
        WriteFileSetting(FileSettings::kInsertAsDesign, m_bInsertAsNewDesign);
    }
}

CFileSaveAsDlg::CFileSaveAsDlg(const std::string& filter, const std::string& initialFileName,
    const std::string& initialPath, QWidget* parent, unsigned extraFlags)
    : CFileBaseDlg(false, filter, extraFlags, 1, parent, initialFileName, initialPath, true)
{
    m_pSaveGraphic = new QCheckBox(tr("Save graphic in file"), this);
    m_pSaveGraphic->setObjectName("saveGraphic");
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_pSaveGraphic, grid->rowCount(), 0, 1, -1);
}

void CFileSaveAsDlg::SetSaveGraphic(bool save)
{
    m_bSaveGraphic = save;
    m_pSaveGraphic->setChecked(save);
}

void CFileSaveAsDlg::OnNamesAccepted()
{
    m_bSaveGraphic = m_pSaveGraphic->isChecked();
}

} // namespace corvantia
