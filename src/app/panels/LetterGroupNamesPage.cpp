/*
 * Runs the page on which a lettering gets its list of names. Buttons, keys and list choices arrive
 * through OnValueChanged and eventFilter, which call one command each; the commands rebuild a
 * whole list of names and hand it to ChangeNames, which stores, shows and reports it. The selected
 * list shows shortened names, so m_shownNames holds the full ones row for row and has to be
 * refilled together with the list. Group files pass through a CGroupNamesParams that ShownNames
 * gathers from the page and OpenGroupFile spreads over it again.
 */
#include "app/panels/LetterGroupNamesPage.h"

#include "app/dialogs/FileDialogs.h"
#include "document/pages/GroupNameLists.h"
#include "document/pages/LetteringValues.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "styles/LetteringParams.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

constexpr int kListWidth = 150;
constexpr int kListHeight = 150;
constexpr int kEditWidth = 150;
constexpr int kEditHeight = 22;
constexpr int kMoveInset = 4;
constexpr int kOutputTypeWidth = 160;
constexpr int kOutputTypeListHeight = 120;
constexpr int kStaticWidth = 80;
constexpr int kStaticHeight = 20;

// These keys name buttons and hold no value. OnValueChanged compares against them to find the
// command, so a new button needs a key here, a row in BuildControls, a case there and, if "Enable"
// is to govern it, an entry in kNameRows.
constexpr const char* kAddKey = "lettering.groupnames.Add";
constexpr const char* kMoveToSelectedKey = "lettering.groupnames.MoveToSelected";
constexpr const char* kMoveFromSelectedKey = "lettering.groupnames.MoveFromSelected";
constexpr const char* kMoveAllToSelectedKey = "lettering.groupnames.MoveAllToSelected";
constexpr const char* kMoveAllFromSelectedKey = "lettering.groupnames.MoveAllFromSelected";
constexpr const char* kCopyKey = "lettering.groupnames.CopyToClipboard";
constexpr const char* kClearKey = "lettering.groupnames.Clear";
constexpr const char* kPasteKey = "lettering.groupnames.Paste";
constexpr const char* kImportKey = "lettering.groupnames.Import";
constexpr const char* kOpenGroupKey = "lettering.groupnames.OpenGroup";
constexpr const char* kSaveGroupKey = "lettering.groupnames.SaveGroup";

/// The names by which the store knows the output kinds, in the order of their display texts.
constexpr std::array<const char*, 5> kOutputTypeNames{
    "DesignNameRepeat", "DesignOnce", "NamesOnly", "DesignOnly", "SeparateFiles"};

/// Every row that "Enable" switches on and off.
constexpr const char* kNameRows[] = {CLetterGroupnamesTreeProp::kAvailableKey, CLetterGroupnamesTreeProp::kAddEditKey,
    kAddKey, kMoveToSelectedKey, kMoveFromSelectedKey, kMoveAllToSelectedKey, kMoveAllFromSelectedKey,
    CLetterGroupnamesTreeProp::kSelectedKey, kCopyKey, kClearKey, kPasteKey, kImportKey, kOpenGroupKey, kSaveGroupKey};

constexpr const char* kFolderSection = "File";
constexpr const char* kFolderKey = "GroupNamesPath";
constexpr const char* kFolderName = "GroupNames";
constexpr const char* kGroupExtension = "grn";
constexpr const char* kTextExtension = "txt";

// Relies on the display texts lying one after another in the string table, in the order of
// kOutputTypeNames: value 2 looks up kFirstOutputType + 2, the text for "NamesOnly".
std::string OutputTypeText(int value)
{
    return LookupText(LetteringText::kFirstOutputType + value);
}

std::filesystem::path GroupNamesFolder()
{
    return CurrentHost().UserFolder(DataKind::Program, false) / kFolderName;
}

/// Where the file dialogs start: the folder last used, else the group names folder when it exists.
std::string StartFolder()
{
    std::error_code error;
    // With an error code passed in, a folder that is missing or cannot be examined counts as no
    // folder instead of raising an exception.
    const std::filesystem::path folder = GroupNamesFolder();
    const std::string fallback = std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
    const std::string remembered = CurrentHost().Profile().GetString(kFolderSection, kFolderKey, fallback);
    // An empty path stays empty, because a slash alone would name the root of the file system.
    return remembered.empty() ? remembered : remembered + "/";
}

// Keeps the folder of the file, not the file itself, for StartFolder to find. Opening and saving
// groups call this; Import starts in the same folder but does not change it.
void RememberFolder(const std::filesystem::path& file)
{
    CurrentHost().Profile().WriteString(kFolderSection, kFolderKey, file.parent_path().string());
}

} // namespace

CLetterGroupnamesTreeProp::CLetterGroupnamesTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
    // The lettering's text, which a chosen name becomes, lies among the letters' values.
    AddFurtherGroup("Letters");
}

void CLetterGroupnamesTreeProp::BuildControls()
{
    // The buttons carry no value of their own; "Enable" decides whether they can be used.
    m_keepEnabledWithoutValue = true;
    BeginGroup("", "", 0);
    AddCheckBox(kEnableKey, "Enable");
    BeginRow("", "", 0);
    BeginGroup("", "Available Names", kHasGroupBox);
    AddListBox(kAvailableKey, "", kListWidth, kListHeight)->flags |= kListsChildren;
    AddTextEdit(kAddEditKey, "", kEditWidth, kEditHeight);
    AddButton(kAddKey, "Add", kMoveInset);
    EndGroup();
    BeginGroup("", "", 0);
    AddButton(kMoveToSelectedKey, ">", kMoveInset);
    AddButton(kMoveFromSelectedKey, "<", kMoveInset);
    AddButton(kMoveAllToSelectedKey, ">>", kMoveInset);
    AddButton(kMoveAllFromSelectedKey, "<<", kMoveInset);
    EndGroup();
    BeginGroup("", "Selected Names", kHasGroupBox);
    AddListBox(kSelectedKey, "", kListWidth, kListHeight)->flags |= kListsChildren;
    // The numbers that end the radio button keys are the output modes, the same 0 to 2 to which
    // the code below clamps the row's value before it calls GetName.
    BeginRow(kModeKey, "", kRadioGroup);
    AddRadioButton(std::string(kModeKey) + ".0", "Both");
    AddRadioButton(std::string(kModeKey) + ".1", "First");
    AddRadioButton(std::string(kModeKey) + ".2", "Last");
    EndGroup();
    AddButton(kCopyKey, "Copy To Clipboard", kMoveInset);
    EndGroup();
    EndGroup();
    BeginRow("", "", 0);
    for (const auto& [key, text] : {std::pair{kClearKey, "Clear"}, {kPasteKey, "Paste"}, {kImportKey, "Import"},
             {kOpenGroupKey, "Open Group"}, {kSaveGroupKey, "Save Group"}})
        AddButton(key, text, kMoveInset);
    EndGroup();
    BeginRow("", "", 0);
    AddStatic("", "Output Type:", kStaticWidth, kStaticHeight);
    AddComboBox(kOutputTypeKey, "", kOutputTypeWidth, kOutputTypeListHeight, false, true);
    EndGroup();
    // The lettering's text has no visible row on this page, yet ShowSelectedNames compares names
    // with it and ChooseSelectedName sets it, so it needs a holder here.
    AddValueHolder(kTextKey);
    EndGroup();
}

// Needs the windows that BuildControls asked for. The event filters bring the key presses of the
// lists and the edit field to eventFilter; extended selection lets several names be moved or
// copied at once.
void CLetterGroupnamesTreeProp::AfterBuild()
{
    for (QListWidget* list : {AvailableList(), SelectedList()})
        if (list) {
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            list->installEventFilter(this);
        }
    if (const Record* record = FindControl(kAddEditKey))
        if (QWidget* edit = Window(record->controlId))
            edit->installEventFilter(this);
}

// Gives null when the key has no record, when its window does not exist yet or when that window is
// no list, so callers test the result before using it.
QListWidget* CLetterGroupnamesTreeProp::ListOf(const std::string& key) const
{
    const Record* record = FindControl(key);
    return record ? qobject_cast<QListWidget*>(Window(record->controlId)) : nullptr;
}

QListWidget* CLetterGroupnamesTreeProp::AvailableList() const
{
    return ListOf(kAvailableKey);
}

QListWidget* CLetterGroupnamesTreeProp::SelectedList() const
{
    return ListOf(kSelectedKey);
}

// Any value other than 1 counts as off.
bool CLetterGroupnamesTreeProp::NamesOn() const
{
    return GetIntValue(kEnableKey) == 1;
}

void CLetterGroupnamesTreeProp::RefreshControl(Record* record)
{
    // The names chosen in the selected list stay chosen while the list holds as many names.
    std::vector<int> chosen = SelectedRows(kSelectedKey);
    // Rows and count are taken before the base class refreshes, since that may refill the list and
    // lose the selection.
    const std::size_t formerCount = SelectedList() ? static_cast<std::size_t>(SelectedList()->count()) : 0;
    // Row numbers mean little once the number of names differs: with 3 rows before and 4 names
    // now, the former choice is dropped. The comparison is by number alone, so replacing names one
    // for one keeps the rows chosen.
    const auto keepChosen = [&] {
        if (CollectedTexts(kSelectedKey).size() != formerCount)
            chosen.clear();
    };
    if (record) {
        CDynTreePageBase::RefreshControl(record);
        keepChosen();
        if (record->key == kSelectedKey)
            ShowSelectedNames(chosen);
        // Refreshing one record ends here; the output kind and the enabled state of the rows are
        // settled by a full refresh.
        return;
    }
    // The store names the output kind by its list name; the page shows its text.
    if (Record* outputType = FindControl(kOutputTypeKey)) {
        // This has to happen before the base class shows the record. "NamesOnly" is found at index
        // 2 and replaced by the third display text; a value that already is a display text is not
        // found and stays, so refreshing twice does no harm.
        const auto named = std::find(kOutputTypeNames.begin(), kOutputTypeNames.end(), outputType->textValue);
        if (named != kOutputTypeNames.end())
            outputType->textValue = OutputTypeText(static_cast<int>(named - kOutputTypeNames.begin()));
    }
    CDynTreePageBase::RefreshControl(nullptr);
    keepChosen();
    ShowSelectedNames(chosen);
    EnableNameRows();
}

// The "Enable" box is not among kNameRows, so it stays usable to switch the names on again. The
// mode and output type rows are not governed here either.
void CLetterGroupnamesTreeProp::EnableNameRows()
{
    const bool on = NamesOn();
    for (const char* key : kNameRows)
        if (Record* row = FindControl(key))
            EnableRecord(*row, on);
}

/// The selected list shows each full name shortened by the output mode, and the first that shows as the
/// lettering's text is the chosen one.
void CLetterGroupnamesTreeProp::ShowSelectedNames(const std::vector<int>& chosen)
{
    QListWidget* list = SelectedList();
    if (!list)
        return;
    // Full names and list rows must stay in step: CopyToClipboard and ChooseSelectedName use a row
    // number of the list as an index into this vector.
    m_shownNames = CollectedTexts(kSelectedKey);
    // The clamp keeps a mixed or otherwise foreign value within the three modes.
    const int mode = std::clamp(GetIntValue(kModeKey), 0, 2);
    const std::string text = GetStringValue(kTextKey);
    m_matching = 0;
    // Holds back the list's signals until the method returns, so that emptying, filling and
    // selecting are not taken for a user's choice of a name.
    const QSignalBlocker quiet(list);
    list->clear();
    for (std::size_t i = 0; i < m_shownNames.size(); ++i) {
        const std::string shown = CGroupNamesParams::GetName(m_shownNames[i], mode);
        list->addItem(QString::fromStdString(shown));
        // The first match wins. If the rows at 0 and 2 both show "Ann" and the text is "Ann",
        // m_matching becomes 1, the position counted from 1, and the later row is passed over.
        if (m_matching == 0 && shown == text)
            m_matching = static_cast<int>(i) + 1;
    }
    for (int row : chosen)
        if (row < list->count())
            list->item(row)->setSelected(true);
    // With no rows to keep, the matching name becomes the sole selection; otherwise it is added to
    // the rows just selected. Either way it becomes the current row, which is m_matching - 1 as
    // rows count from 0.
    if (m_matching > 0)
        list->setCurrentRow(
            m_matching - 1, chosen.empty() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
}

std::string CLetterGroupnamesTreeProp::GetStringValue(const std::string& key) const
{
    // The output kind goes back to the store by its list name.
    if (key == kOutputTypeKey && !IsCollecting()) {
        const std::string shown = CDynTreePageBase::GetStringValue(key);
        for (std::size_t i = 0; i < kOutputTypeNames.size(); ++i)
            if (shown == OutputTypeText(static_cast<int>(i)))
                return kOutputTypeNames[i];
        // A text that belongs to none of the output kinds is handed on as it is.
        return shown;
    }
    return CDynTreePageBase::GetStringValue(key);
}

// Names and values are filled in parallel, each value being the index into kOutputTypeNames, which
// OpenGroupFile also passes along with the text.
int CLetterGroupnamesTreeProp::GetComboItems(
    const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    if (key != kOutputTypeKey)
        return CDynTreePageBase::GetComboItems(key, names, values);
    for (std::size_t i = 0; i < kOutputTypeNames.size(); ++i) {
        names.push_back(OutputTypeText(static_cast<int>(i)));
        values.push_back(static_cast<int>(i));
    }
    return 1;
}

void CLetterGroupnamesTreeProp::OnValueChanged(const std::string& key)
{
    using Command = void (CLetterGroupnamesTreeProp::*)();
    // Commands that take no argument are found in this table; the cases with a little work of
    // their own follow it. Each returns before the base class is called, so a button press is not
    // itself reported as a value change.
    static const std::pair<const char*, Command> kCommands[] = {
        {kAddKey, &CLetterGroupnamesTreeProp::AddTypedNames},
        {kMoveToSelectedKey, &CLetterGroupnamesTreeProp::MoveToSelected},
        {kMoveFromSelectedKey, &CLetterGroupnamesTreeProp::MoveFromSelected},
        {kCopyKey, &CLetterGroupnamesTreeProp::CopyToClipboard},
        {kPasteKey, &CLetterGroupnamesTreeProp::Paste},
        {kImportKey, &CLetterGroupnamesTreeProp::Import},
        {kSaveGroupKey, &CLetterGroupnamesTreeProp::SaveGroup},
        {kOpenGroupKey, &CLetterGroupnamesTreeProp::OpenGroup},
        {kSelectedKey, &CLetterGroupnamesTreeProp::ChooseSelectedName},
    };
    for (const auto& [name, command] : kCommands)
        if (key == name)
            return (this->*command)();
    // Replaces the selected names with a copy of the available ones, where MoveToSelected appends.
    // The available list keeps its names.
    if (key == kMoveAllToSelectedKey)
        return ChangeNames(kSelectedKey, CollectedTexts(kAvailableKey));
    if (key == kMoveAllFromSelectedKey)
        return ChangeNames(kSelectedKey, {});
    if (key == kClearKey) {
        SetCollectedTexts(kSelectedKey, {});
        SetCollectedTexts(kAvailableKey, {});
        ShowSelectedNames({});
        SetModified(true);
        // Both lists are reported in one call, so emptying them is one change; two calls of
        // ChangeNames would report two.
        if (Owner())
            Owner()->OnPageValuesChanged(TreePath(), {kSelectedKey, kAvailableKey});
        return;
    }
    // Choosing a row among the available names or typing in the field changes nothing in the
    // lettering yet. Real changes to the available list are reported by ChangeNames, which goes
    // past this test.
    if (key == kAvailableKey || key == kAddEditKey)
        return;
    // The base class handles the change first, so the steps below work with the new value. A new
    // mode alters how names are shown but not which there are, so the chosen rows can be kept.
    CDynTreePageBase::OnValueChanged(key);
    if (key == kEnableKey)
        EnableNameRows();
    else if (key == kModeKey)
        ShowSelectedNames(SelectedRows(kSelectedKey));
}

// Calls the base class's OnValueChanged directly. The override would drop a change of the
// available list and would take a change of the selected list for the choosing of a name.
void CLetterGroupnamesTreeProp::ChangeNames(const std::string& key, const std::vector<std::string>& names)
{
    SetCollectedTexts(key, names);
    // No rows are carried over, since after an insertion or removal the old numbers could point at
    // other names.
    if (key == kSelectedKey)
        ShowSelectedNames({});
    CDynTreePageBase::OnValueChanged(key);
}

// Rows come in ascending order, on which MoveFromSelected depends.
std::vector<int> CLetterGroupnamesTreeProp::SelectedRows(const std::string& key) const
{
    std::vector<int> rows;
    if (const QListWidget* list = ListOf(key))
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected())
                rows.push_back(row);
    return rows;
}

void CLetterGroupnamesTreeProp::AddTypedNames()
{
    const Record* record = FindControl(kAddEditKey);
    auto* edit = record ? qobject_cast<QLineEdit*>(Window(record->controlId)) : nullptr;
    if (!edit || edit->text().isEmpty())
        return;
    std::vector<std::string> names = CollectedTexts(kAvailableKey);
    // Typed names go behind those already available, and one entry can yield several.
    for (std::string& name : SplitTypedNames(edit->text().toStdString()))
        names.push_back(std::move(name));
    ChangeNames(kAvailableKey, names);
    // The field is emptied and keeps the focus, so that the next name can be typed at once.
    edit->clear();
    edit->setFocus();
}

void CLetterGroupnamesTreeProp::AddNameLines(const std::string& text)
{
    std::vector<std::string> names = CollectedTexts(kAvailableKey);
    for (std::string& line : SplitNameLines(text))
        names.push_back(std::move(line));
    ChangeNames(kAvailableKey, names);
}

/// The chosen available names are appended to the selected ones; the available list keeps them.
void CLetterGroupnamesTreeProp::MoveToSelected()
{
    const std::vector<std::string> available = CollectedTexts(kAvailableKey);
    std::vector<std::string> selected = CollectedTexts(kSelectedKey);
    // Duplicates are not filtered: moving the same name twice lists it twice. The bound guards
    // against a list that holds more rows than there are collected names.
    for (int row : SelectedRows(kAvailableKey))
        if (row < static_cast<int>(available.size()))
            selected.push_back(available[static_cast<std::size_t>(row)]);
    ChangeNames(kSelectedKey, selected);
}

void CLetterGroupnamesTreeProp::MoveFromSelected()
{
    std::vector<std::string> selected = CollectedTexts(kSelectedKey);
    const std::vector<int> rows = SelectedRows(kSelectedKey);
    // Erasing runs from the last row to the first so that earlier positions stay valid. From A, B,
    // C, D with rows 1 and 3 chosen, D goes and then B, leaving A and C; going forward, D would
    // have moved to row 2 before its turn.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row < static_cast<int>(selected.size()))
            selected.erase(selected.begin() + *row);
    ChangeNames(kSelectedKey, selected);
}

// Works on the current row, not on the whole selection, so one press of Delete removes one name.
void CLetterGroupnamesTreeProp::RemoveCurrentAvailable()
{
    QListWidget* list = AvailableList();
    std::vector<std::string> available = CollectedTexts(kAvailableKey);
    const int row = list ? list->currentRow() : -1;
    if (row < 0 || row >= static_cast<int>(available.size()))
        return;
    available.erase(available.begin() + row);
    ChangeNames(kAvailableKey, available);
}

void CLetterGroupnamesTreeProp::CopyToClipboard()
{
    const std::vector<int> rows = SelectedRows(kSelectedKey);
    if (rows.empty())
        return;
    QString text;
    // Copies the full names, not the shortened ones on show, each closed by a line end. With
    // nothing chosen the clipboard keeps what it had.
    for (int row : rows)
        if (row < static_cast<int>(m_shownNames.size()))
            text += QString::fromStdString(m_shownNames[static_cast<std::size_t>(row)]) + "\r\n";
    QApplication::clipboard()->setText(text);
}

void CLetterGroupnamesTreeProp::Paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        AddNameLines(text.toStdString());
}

void CLetterGroupnamesTreeProp::Import()
{
    CFileBaseDlg dialog(true, LookupText(LetteringText::kNamesTextFilter), 0, 1, this, "", StartFolder(), false);
    dialog.SelectFilter(1, kTextExtension);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    // One file is taken; if its text cannot be had, the names stay as they are.
    if (const std::optional<std::string> text = ReadNamesText(dialog.SelectedPaths().front()))
        AddNameLines(*text);
}

/// A chosen selected name, as the output mode shows it, becomes the lettering's text.
void CLetterGroupnamesTreeProp::ChooseSelectedName()
{
    const QListWidget* list = SelectedList();
    const int row = list ? list->currentRow() : -1;
    // The current row may be unselected, as after a Ctrl+click that takes a name out of the
    // selection, and then it must not become the text.
    if (!Owner() || row < 0 || row >= static_cast<int>(m_shownNames.size()) || !list->item(row)->isSelected())
        return;
    const int mode = std::clamp(GetIntValue(kModeKey), 0, 2);
    const std::string name = CGroupNamesParams::GetName(m_shownNames[static_cast<std::size_t>(row)], mode);
    // An empty name would wipe the lettering's text, and an equal one would report a change where
    // there is none.
    if (name.empty() || name == GetStringValue(kTextKey))
        return;
    SetStringValue(kTextKey, name, 0, true, 0);
    // The list is not refilled here, so the matching position is set by hand.
    m_matching = row + 1;
    CDynTreePageBase::OnValueChanged(kTextKey);
}

CGroupNamesParams CLetterGroupnamesTreeProp::ShownNames() const
{
    CGroupNamesParams names;
    names.Enable = NamesOn() ? 1 : 0;
    names.AvailableNames = CollectedTexts(kAvailableKey);
    names.SelectedNames = CollectedTexts(kSelectedKey);
    const int mode = GetIntValue(kModeKey);
    names.NameOutputMode = mode == kMixedInt ? 0 : std::clamp(mode, 0, 2);
    // The overridden GetStringValue turns the display text into the list name that is searched
    // for. If none fits, OutputType keeps its default.
    const std::string type = GetStringValue(kOutputTypeKey);
    const auto named = std::find(kOutputTypeNames.begin(), kOutputTypeNames.end(), type);
    if (named != kOutputTypeNames.end())
        names.OutputType = static_cast<int>(named - kOutputTypeNames.begin());
    return names;
}

bool CLetterGroupnamesTreeProp::SaveGroupFile(const std::filesystem::path& path) const
{
    return WriteGroupNamesFile(path, ShownNames());
}

bool CLetterGroupnamesTreeProp::OpenGroupFile(const std::filesystem::path& path)
{
    // Starting from what the page shows means that a value the reader leaves alone keeps its
    // present setting. Nothing on the page is touched until the read has succeeded.
    CGroupNamesParams names = ShownNames();
    if (!ReadGroupNamesFile(path, names))
        return false;
    SetIntValue(kEnableKey, names.Enable, true, 0);
    SetIntValue(kModeKey, names.NameOutputMode, true, 0);
    // A number outside the five kinds leaves the output type as shown.
    if (names.OutputType >= 0 && names.OutputType < static_cast<int>(kOutputTypeNames.size()))
        SetStringValue(kOutputTypeKey, OutputTypeText(names.OutputType), names.OutputType, true, 0);
    SetCollectedTexts(kAvailableKey, names.AvailableNames);
    SetCollectedTexts(kSelectedKey, names.SelectedNames);
    // Comes after all values are set, because it shortens the names by the new mode and enables
    // the rows by the new "Enable" value.
    RefreshControl();
    SetModified(true);
    if (Owner())
        Owner()->OnPageValuesChanged(TreePath(), {kEnableKey, kModeKey, kOutputTypeKey, kAvailableKey, kSelectedKey});
    return true;
}

void CLetterGroupnamesTreeProp::SaveGroup()
{
    if (!Owner())
        return;
    std::error_code error;
    // The folder is made before StartFolder runs, which offers it only if it exists. A failure is
    // ignored here, and the dialog then starts elsewhere.
    std::filesystem::create_directories(GroupNamesFolder(), error);
    CFileBaseDlg dialog(false, LookupText(LetteringText::kGroupFileFilter), 0, 1, this, "", StartFolder(), false);
    dialog.SelectFilter(1, kGroupExtension);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    const std::filesystem::path path = dialog.SelectedPaths().front();
    // Remembered before writing, so the next dialog opens there even when the save fails.
    RememberFolder(path);
    if (!SaveGroupFile(path))
        CurrentPrompts().Tell(LookupText(LetteringText::kGroupFileNotSaved), PromptIcon::Warning);
}

void CLetterGroupnamesTreeProp::OpenGroup()
{
    if (!Owner())
        return;
    CFileBaseDlg dialog(true, LookupText(LetteringText::kGroupFileFilter), 0, 1, this, "", StartFolder(), false);
    dialog.SelectFilter(1, kGroupExtension);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    const std::filesystem::path path = dialog.SelectedPaths().front();
    RememberFolder(path);
    OpenGroupFile(path);
}

bool CLetterGroupnamesTreeProp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return CDynTreePageBase::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const Record* edit = FindControl(kAddEditKey);
    // Returning true ends the key press here, so Enter adds the typed names and does not travel on
    // to the surrounding window.
    if (edit && watched == Window(edit->controlId) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        AddTypedNames();
        return true;
    }
    if (watched == AvailableList() && key == Qt::Key_Delete) {
        RemoveCurrentAvailable();
        return true;
    }
    return CDynTreePageBase::eventFilter(watched, event);
}

} // namespace corvantia
