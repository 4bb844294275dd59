#include "app/panels/classic/GroupNamesProp.h"

#include "app/dialogs/FileDialogs.h"
#include "document/Oru4Doc.h"
#include "document/pages/GroupNameLists.h"
#include "document/pages/LetteringValues.h"
#include "lettering/object/Lettering.h"
#include "platform/files/ReplacementFile.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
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

constexpr const char* kFolderSection = "File";
constexpr const char* kFolderKey = "GroupNamesPath";
constexpr const char* kFolderName = "GroupNames";
constexpr const char* kGroupExtension = "grn";
constexpr const char* kTextExtension = "txt";
/// The item data of a selected name: the index of the available name it came from.
constexpr int kSourceRole = Qt::UserRole;
constexpr const char* kModeTexts[] = {"Both", "First", "Last"};

QString Text(int id)
{
    return QString::fromStdString(LookupText(id));
}

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

CGroupNamesProp::CGroupNamesProp(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Group Names Properties");
    BuildControls();
}

CGroupNamesProp::~CGroupNamesProp() = default;

void CGroupNamesProp::BuildControls()
{
    auto* availableGroup = new QGroupBox("Available Names", this);
    auto* availableLayout = new QVBoxLayout(availableGroup);
    m_available = new QListWidget(availableGroup);
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_addEdit = new QLineEdit(availableGroup);
    m_addEdit->hide();
    m_addEdit->installEventFilter(this);
    availableLayout->addWidget(m_available);
    availableLayout->addWidget(m_addEdit);
    auto* poolButtons = new QHBoxLayout;
    m_add = new QPushButton("Add", availableGroup);
    poolButtons->addWidget(m_add);
    for (const char* text : {"Clear", "Paste", "Import"})
        poolButtons->addWidget(new QPushButton(text, availableGroup));
    availableLayout->addLayout(poolButtons);

    auto* moveButtons = new QVBoxLayout;
    moveButtons->addStretch();
    for (const char* text : {">", "<", ">>", "<<"})
        moveButtons->addWidget(new QPushButton(text, this));
    moveButtons->addStretch();

    auto* selectedGroup = new QGroupBox("Selected Names", this);
    auto* selectedLayout = new QVBoxLayout(selectedGroup);
    m_selected = new QListWidget(selectedGroup);
    m_selected->setSelectionMode(QAbstractItemView::MultiSelection);
    selectedLayout->addWidget(m_selected);
    auto* modeRow = new QHBoxLayout;
    m_modes = new QButtonGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(kModeTexts[mode], selectedGroup);
        m_modes->addButton(radio, mode);
        modeRow->addWidget(radio);
    }
    selectedLayout->addLayout(modeRow);
    selectedLayout->addWidget(new QPushButton("Copy to Clipboard", selectedGroup));

    auto* lists = new QHBoxLayout;
    lists->addWidget(availableGroup, 1);
    lists->addLayout(moveButtons);
    lists->addWidget(selectedGroup, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QPushButton("Open Group", this));
    bottom->addWidget(new QPushButton("Save Group", this));
    bottom->addStretch();
    bottom->addWidget(new QLabel("Output Type:", this));
    m_outputType = new QComboBox(this);
    for (int text = LetteringText::kFirstOutputType; text <= LetteringText::kLastOutputType; ++text)
        m_outputType->addItem(Text(text));
    bottom->addWidget(m_outputType);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(bottom);
    layout->addWidget(buttons);

    const std::pair<const char*, void (CGroupNamesProp::*)()> actions[]
        = {{"Add", &CGroupNamesProp::Add}, {"Clear", &CGroupNamesProp::ClearLists}, {"Paste", &CGroupNamesProp::Paste},
            {"Import", &CGroupNamesProp::Import}, {">", &CGroupNamesProp::MoveSelected},
            {">>", &CGroupNamesProp::MoveAll}, {"<", &CGroupNamesProp::RemoveSelected},
            {"<<", &CGroupNamesProp::RemoveAll}, {"Copy to Clipboard", &CGroupNamesProp::CopyToClipboard},
            {"Open Group", &CGroupNamesProp::OpenGroup}, {"Save Group", &CGroupNamesProp::SaveGroup}};
    for (const auto& [text, action] : actions)
        connect(&Button(text), &QPushButton::clicked, this, action);
    connect(m_selected, &QListWidget::itemSelectionChanged, this, [this] { ShowSelectedName(); });
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) { ChangeMode(mode); });
}

QPushButton& CGroupNamesProp::Button(const char* text) const
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == text)
            return *button;
    throw std::invalid_argument(std::string("group names: no button ") + text);
}

void CGroupNamesProp::SetSource(const CGroupNamesParams& params, COru4Doc* document, CLettering* lettering)
{
    m_params = params;
    m_document = document;
    m_lettering = lettering;
    m_preview = lettering ? lettering->GetText(true) : std::u16string();
    ShowParams();
}

void CGroupNamesProp::ShowParams()
{
    m_outputType->setCurrentIndex(std::clamp(m_params.OutputType, 0, m_outputType->count() - 1));
    m_mode = m_params.NameOutputMode == 1 || m_params.NameOutputMode == 2 ? m_params.NameOutputMode : 0;
    m_modes->button(m_mode)->setChecked(true);
    m_addEdit->hide();
    m_available->clear();
    m_selected->clear();
    for (const std::string& name : m_params.AvailableNames)
        m_available->addItem(ToQt(name));
    const QSignalBlocker quiet(m_selected);
    for (const std::string& name : m_params.SelectedNames) {
        const auto found = std::find(m_params.AvailableNames.begin(), m_params.AvailableNames.end(), name);
        auto* item = new QListWidgetItem(ToQt(CGroupNamesParams::GetName(name, m_mode)), m_selected);
        item->setData(kSourceRole, static_cast<int>(found - m_params.AvailableNames.begin()));
    }
}

void CGroupNamesProp::Add()
{
    if (m_addEdit->isHidden()) {
        m_addEdit->clear();
        m_addEdit->show();
        m_addEdit->setFocus();
        return;
    }
    AddTypedNames();
    m_addEdit->setFocus();
}

void CGroupNamesProp::AddTypedNames()
{
    const QString typed = m_addEdit->text();
    if (typed.isEmpty())
        return;
    // Every comma ends a name; the names keep their blanks.
    for (const QString& name : typed.split(','))
        m_available->addItem(name);
    m_addEdit->clear();
}

bool CGroupNamesProp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_addEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter while typing names takes them and leaves the edit; it does not close the dialog.
            AddTypedNames();
            m_addEdit->hide();
            m_add->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CGroupNamesProp::AddLines(const std::string& text)
{
    for (const std::string& line : SplitNameLines(text))
        m_available->addItem(ToQt(line));
}

void CGroupNamesProp::Paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        AddLines(text.toStdString());
}

std::string CGroupNamesProp::ReadNamesFile(const std::filesystem::path& path)
{
    return ReadNamesText(path).value_or(std::string());
}

void CGroupNamesProp::Import()
{
    CFileBaseDlg dialog(
        true, LookupText(LetteringText::kNamesTextFilter), 0, 1, this, "", GroupFolder().string() + "/", false);
    dialog.SelectFilter(1, kTextExtension);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    AddLines(ReadNamesFile(dialog.SelectedPaths().front()));
}

void CGroupNamesProp::AddSelectedEntry(int availableIndex)
{
    const std::string name = m_available->item(availableIndex)->text().toStdString();
    auto* item = new QListWidgetItem(ToQt(CGroupNamesParams::GetName(name, m_mode)), m_selected);
    item->setData(kSourceRole, availableIndex);
}

void CGroupNamesProp::MoveSelected()
{
    for (int i = 0; i < m_available->count(); ++i)
        if (m_available->item(i)->isSelected())
            AddSelectedEntry(i);
}

void CGroupNamesProp::MoveAll()
{
    for (int i = 0; i < m_available->count(); ++i)
        AddSelectedEntry(i);
}

void CGroupNamesProp::RemoveSelected()
{
    {
        const QSignalBlocker quiet(m_selected);
        for (int i = m_selected->count() - 1; i >= 0; --i)
            if (m_selected->item(i)->isSelected())
                delete m_selected->takeItem(i);
    }
    if (m_selected->count() == 0) {
        RestoreLetteringTitle();
        return;
    }
    m_selected->item(m_selected->count() - 1)->setSelected(true);
    ShowSelectedName();
}

void CGroupNamesProp::RemoveAll()
{
    RestoreLetteringTitle();
    m_selected->clear();
}

void CGroupNamesProp::ClearLists()
{
    m_available->clear();
    m_selected->clear();
}

void CGroupNamesProp::RestoreLetteringTitle()
{
    if (m_lettering)
        m_lettering->SetText(Utf8ToUtf16Replacing(m_lettering->GetGroupNames().Title));
}

void CGroupNamesProp::ShowSelectedName()
{
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    if (chosen.isEmpty())
        return;
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < m_selected->count() && !first; ++i)
        if (m_selected->item(i)->isSelected())
            first = m_selected->item(i);
    const std::u16string text = first->text().toStdU16String();
    if (text != m_preview)
        m_preview = text;
}

void CGroupNamesProp::ChangeMode(int mode)
{
    m_mode = mode;
    for (int i = 0; i < m_selected->count(); ++i) {
        QListWidgetItem* item = m_selected->item(i);
        const int source = item->data(kSourceRole).toInt();
        if (source >= 0 && source < m_available->count())
            item->setText(ToQt(CGroupNamesParams::GetName(m_available->item(source)->text().toStdString(), mode)));
    }
}

void CGroupNamesProp::CopyToClipboard()
{
    QString text;
    for (int i = 0; i < m_selected->count(); ++i)
        if (m_selected->item(i)->isSelected())
            text += m_selected->item(i)->text() + "\r\n";
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

std::filesystem::path CGroupNamesProp::GroupFolder() const
{
    std::filesystem::path fallback = CurrentHost().UserFolder(DataKind::Program, false) / kFolderName;
    std::error_code error;
    if (!std::filesystem::is_directory(fallback, error) && m_document)
        fallback = m_document->GetPathName().parent_path();
    return CurrentHost().Profile().GetString(kFolderSection, kFolderKey, fallback.string());
}

void CGroupNamesProp::RememberFolder(const std::filesystem::path& file) const
{
    CurrentHost().Profile().WriteString(kFolderSection, kFolderKey, file.parent_path().string());
}

bool CGroupNamesProp::OpenGroupFile(const std::filesystem::path& path, std::string& error)
{
    std::unique_ptr<CLettering> read;
    try {
        CDiskFile file;
        if (!file.Open(path, CDiskFile::Mode::read)) {
            error = "the file cannot be opened";
            return false;
        }
        CArchive load(&file, CArchive::load);
        read.reset(load.ReadOwnedObjectOf<CLettering>());
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    if (!read) {
        error = "the file holds no lettering";
        return false;
    }
    m_opened = std::move(read);
    m_preview = m_opened->GetText(true);
    m_params = m_opened->GetGroupNames();
    ShowParams();
    return true;
}

void CGroupNamesProp::OpenGroup()
{
    CFileBaseDlg dialog(
        true, LookupText(LetteringText::kGroupFileFilter), 0, 1, this, "", GroupFolder().string() + "/", false);
    dialog.SelectFilter(1, kGroupExtension);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    const std::filesystem::path path = dialog.SelectedPaths().front();
    RememberFolder(path);
    std::string error;
    if (!OpenGroupFile(path, error))
        CurrentPrompts().Tell(LookupText(LetteringText::kBadGroupFile) + "\n" + error, PromptIcon::Warning);
}

bool CGroupNamesProp::SaveGroupFile(const std::filesystem::path& path)
{
    if (!m_lettering)
        return false;
    CollectParams();
    std::unique_ptr<CLettering> copy = m_lettering->CloneLettering(false);
    CGroupNamesParams names = copy->GetGroupNames();
    ApplyToLettering(*copy, names);
    copy->SetGroupNames(names);
    copy->CalcWireframeAt(CPoint2D(0, 0), 4);
    CReplacementFile file(path);
    if (!file.Open())
        return false;
    try {
        CArchive store(&file, CArchive::store);
        store.WriteObject(copy.get());
        store.Flush();
    } catch (const std::exception&) {
        file.Abandon();
        return false;
    }
    return file.Commit();
}

void CGroupNamesProp::SaveGroup()
{
    std::error_code error;
    std::filesystem::create_directories(CurrentHost().UserFolder(DataKind::Program, false) / kFolderName, error);
    CFileBaseDlg dialog(
        false, LookupText(LetteringText::kGroupFileFilter), 0, 1, this, "", GroupFolder().string() + "/", false);
    dialog.SelectFilter(1, kGroupExtension);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    const std::filesystem::path path = dialog.SelectedPaths().front();
    RememberFolder(path);
    if (!SaveGroupFile(path))
        CurrentPrompts().Tell(LookupText(LetteringText::kGroupFileNotSaved), PromptIcon::Warning);
}

void CGroupNamesProp::CollectParams()
{
    m_params.SelectedNames.clear();
    bool anySelected = false;
    for (int i = 0; i < m_selected->count(); ++i) {
        QListWidgetItem* item = m_selected->item(i);
        const int source = item->data(kSourceRole).toInt();
        const bool known = source >= 0 && source < m_available->count();
        m_params.SelectedNames.push_back((known ? m_available->item(source)->text() : item->text()).toStdString());
        anySelected = anySelected || item->isSelected();
    }
    if (!anySelected && m_selected->count() > 0)
        m_preview = m_selected->item(0)->text().toStdU16String();
    m_params.AvailableNames.clear();
    for (int i = 0; i < m_available->count(); ++i)
        m_params.AvailableNames.push_back(m_available->item(i)->text().toStdString());
    m_params.OutputType = m_outputType->currentIndex();
    m_params.NameOutputMode = m_mode;
}

void CGroupNamesProp::accept()
{
    CollectParams();
    QDialog::accept();
}

bool CGroupNamesProp::ApplyToLettering(CLettering& lettering, CGroupNamesParams& params)
{
    bool changed = false;
    if (m_opened) {
        CopyLetteringSettings(lettering, *m_opened);
        changed = true;
    }
    params = m_params;
    if (!m_preview.empty()) {
        lettering.SetText(m_preview);
        changed = true;
    }
    return changed;
}

void CGroupNamesProp::CopyLetteringSettings(CLettering& target, const CLettering& source)
{
    // What the lettering page edits travels through the page's values; the rest follows by hand.
    CLetteringValues values;
    values.LoadFromObject(const_cast<CLettering&>(source), false);
    values.textLocked = false;
    if (source.Params().BaselineType == BaselineKind::Arc)
        values.justification = Justification::Centre;
    target.SetGroupNames(source.GetGroupNames());
    target.Params().LetterParams.AutoBorders = source.Params().LetterParams.AutoBorders;
    values.StoreToObject(target);
}

} // namespace corvantia
