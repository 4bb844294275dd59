#include "shellext/names/NamSelBase.h"

#include "nativefile/CompoundFile.h"
#include "nativefile/CompoundPart.h"
#include "platform/files/ReplacementFile.h"
#include "platform/serial/TextCodec.h"
#include "platform/text/StringTable.h"
#include "shellext/ShellTexts.h"
#include "shellext/names/NameListsForm.h"
#include "shellext/thumbnail/DesignThumbnailer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace corvantia::shellext {

namespace {

constexpr const char* kGroupNamesStream = "Group Names";
/// The product level that shows the step-and-repeat fields alone.
constexpr std::int16_t kStepRepeatOnlyLevel = -2;
/// An import reads at most this much: a list of names, not a document.
constexpr std::uintmax_t kMaxImportBytes = 16u * 1024u * 1024u;
constexpr std::array<int, 3> kModeButtons = {NameControl::kBoth, NameControl::kFirst, NameControl::kLast};

QString Text(int id)
{
    return QString::fromStdString(LookupText(id));
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file, std::uintmax_t limit)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > limit)
        return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

/// Text from outside: UTF-8 as it is, anything else as the 8-bit code page.
std::string OutsideText(std::string_view bytes)
{
    return IsWellFormedUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

/// The open-file filter of a text whose parts are separated by line feeds: name, pattern, name, pattern.
QString FileFilter(const std::string& text)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return filters.join(QStringLiteral(";;"));
}

} // namespace

CNamSelBase::CNamSelBase(std::filesystem::path file) : m_file(std::move(file))
{
    RegisterShellTexts();
}

CNamSelBase::~CNamSelBase() = default;

void CNamSelBase::OnAddSelected()
{
    const std::vector<int> rows = SelectedRows(true);
    m_lists.AddSelected(rows);
    ShowSelected();
    if (m_form)
        m_form->available->clearSelection();
    if (!rows.empty())
        SetModified(true);
}

void CNamSelBase::OnRemoveSelected()
{
    m_lists.RemoveSelected(SelectedRows(false));
    ShowSelected();
    SetModified(true);
}

void CNamSelBase::OnAddAll()
{
    m_lists.AddAll();
    ShowSelected();
    if (m_form)
        m_form->available->clearSelection();
    if (!m_lists.Available().empty())
        SetModified(true);
}

void CNamSelBase::OnRemoveAll()
{
    m_lists.RemoveAll();
    ShowSelected();
    SetModified(true);
}

void CNamSelBase::OnNameMode(int id)
{
    const auto button = std::find(kModeButtons.begin(), kModeButtons.end(), id);
    if (button == kModeButtons.end())
        return;
    const bool changed = m_lists.SetNameMode(static_cast<int>(button - kModeButtons.begin()));
    if (m_form)
        for (const int mode : kModeButtons)
            m_form->ModeButton(mode)->setChecked(mode == id);
    ShowSelected();
    if (changed)
        SetModified(true);
}

void CNamSelBase::OnOutputOption()
{
    if (!m_form)
        return;
    const bool changed = m_lists.SetOutputOption(m_form->outputOptions->currentIndex());
    ShowStepAndRepeat();
    if (changed)
        SetModified(true);
}

void CNamSelBase::OnClearAvailable()
{
    m_lists.ClearAvailable(SelectedRows(true));
    ShowAvailable();
    ShowSelected();
    SetModified(true);
}

void CNamSelBase::OnImport()
{
    std::filesystem::path file;
    if (chooseImportFile) {
        file = chooseImportFile();
    } else {
        const QString chosen = QFileDialog::getOpenFileName(
            m_form, QString(), QString(), FileFilter(LookupText(ShellText::kImportFilter)));
        file = chosen.toStdString();
    }
    if (!file.empty())
        ImportFile(file);
}

void CNamSelBase::ImportFile(const std::filesystem::path& file)
{
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(file, kMaxImportBytes);
    if (!bytes)
        return;
    ParseText(OutsideText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
}

void CNamSelBase::OnPaste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QString text = clipboard->text();
    if (text.isNull())
        return;
    ParseText(text.toStdString());
}

void CNamSelBase::OnAddTyped()
{
    if (!m_form)
        return;
    QLineEdit* edit = m_form->typedName;
    if (!edit->isHidden()) {
        const std::string text = edit->text().toStdString();
        edit->clear();
        ParseText(text);
    } else {
        edit->show();
    }
    edit->setFocus();
}

void CNamSelBase::CopyToClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(m_lists.ClipboardText()));
}

void CNamSelBase::ParseText(const std::string& text)
{
    m_lists.ParseNames(text);
    ShowAvailable();
    SetModified(true);
}

void CNamSelBase::SetModified(bool modified)
{
    m_modified = modified;
    if (changed)
        changed();
}

void CNamSelBase::OnFieldChanged()
{
    SetModified(true);
}

std::vector<std::uint8_t> CNamSelBase::SaveToStream(bool withClassId)
{
    ReadStepAndRepeat();
    return WriteGroupNames(m_lists.ToRecord(m_stepRepeat), withClassId);
}

bool CNamSelBase::LoadFromStream(std::span<const std::uint8_t> bytes, bool withClassId, std::size_t* consumed)
{
    std::optional<GroupNamesRecord> record = ReadGroupNames(bytes, withClassId, consumed);
    if (!record)
        return false;
    if (record->stepRepeat)
        m_stepRepeat = *record->stepRepeat;
    m_loaded = std::move(record);
    if (m_ready)
        ApplyLoadedData();
    return true;
}

std::size_t CNamSelBase::GetSizeMax() const
{
    return WriteGroupNames(m_lists.ToRecord(m_stepRepeat), false).size();
}

void CNamSelBase::ApplyLoadedData()
{
    if (m_loaded) {
        m_lists.Load(*m_loaded);
        m_loaded.reset();
    }
    m_ready = false;
    if (m_form) {
        ShowAvailable();
        OnNameMode(kModeButtons[static_cast<std::size_t>(m_lists.NameMode())]);
        FillOutputOptions();
        ShowStepAndRepeat();
    }
    m_ready = true;
    SetModified(false);
}

void CNamSelBase::InitDialog(CNameListsForm* form)
{
    m_form = form;
    SetCaptions();
    ConnectForm();
    if (!m_file.empty())
        LoadFileStream();
    m_ready = true;
    ApplyLoadedData();
}

void CNamSelBase::LoadFileStream()
{
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(m_file, MaxDesignFileBytes);
    if (!bytes)
        return;
    const std::optional<CompoundPart> part = FindCompoundPart(*bytes);
    if (!part)
        return;
    const std::optional<CompoundStreams> streams = ReadCompoundFile(
        std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(part->compoundBytes)));
    if (!streams)
        return;
    if (const auto stream = streams->find(kGroupNamesStream); stream != streams->end())
        LoadFromStream(stream->second, true);
}

bool CNamSelBase::Apply()
{
    if (!m_modified)
        return true;
    const std::vector<std::uint8_t> stream = SaveToStream(true);
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(m_file, MaxDesignFileBytes);
    std::optional<std::vector<std::uint8_t>> rewritten;
    if (bytes)
        rewritten = ReplaceCompoundStream(*bytes, kGroupNamesStream, stream);
    bool written = false;
    if (rewritten) {
        CReplacementFile replacement(m_file);
        try {
            if (replacement.Open()) {
                replacement.Write(rewritten->data(), rewritten->size());
                written = replacement.Commit();
            }
        } catch (const std::exception&) {
            written = false;
        }
    }
    if (!written) {
        const std::string text = FilledText(LookupText(ShellText::kWriteFailed), m_file.string());
        const std::string title = LookupText(ShellText::kWriteFailedTitle);
        if (warn)
            warn(title, text);
        else
            QMessageBox::warning(m_form, QString::fromStdString(title), QString::fromStdString(text));
        return false;
    }
    m_modified = false;
    return true;
}

void CNamSelBase::SetTovikLevel(std::int16_t level)
{
    m_productLevel = level;
    if (level == kStepRepeatOnlyLevel) {
        m_lists.SetOutputOption(kStepAndRepeatNoNames);
        if (m_form) {
            CNameListsForm& f = *m_form;
            for (QWidget* widget : std::initializer_list<QWidget*>{f.outputOptions, f.availableGroup, f.selectedGroup,
                     f.available, f.selected, f.typedName, f.addSelected, f.removeSelected, f.addAll, f.removeAll,
                     f.import, f.paste, f.clear, f.addTyped, f.copy, f.first, f.last, f.both})
                widget->hide();
            for (QWidget* widget : std::initializer_list<QWidget*>{
                     f.columns, f.rows, f.spacingX, f.spacingY, f.totalOnLastRow, f.unitX, f.unitY})
                widget->show();
            for (QWidget* label : f.fieldLabels)
                label->show();
        }
    }
    FillOutputOptions();
    ShowStepAndRepeat();
}

int CNamSelBase::GetSelectedCount() const
{
    return static_cast<int>(m_lists.Selected().size());
}

std::string CNamSelBase::GetSelectedName(int index) const
{
    if (index < 1 || index > GetSelectedCount())
        return {};
    return m_lists.Selected()[static_cast<std::size_t>(index - 1)].text;
}

std::string CNamSelBase::GetSelectedNameFile(int index) const
{
    return m_lists.SelectedNameFile(index - 1);
}

bool CNamSelBase::ChangeSelectedText(const std::string& before, const std::string& after)
{
    int row = -1;
    if (!m_lists.ChangeSelectedText(before, after, &row))
        return false;
    ShowAvailable();
    ShowSelected();
    if (m_form && row >= 0)
        m_form->selected->item(row)->setSelected(true);
    SetModified(true);
    return true;
}

const StepRepeat& CNamSelBase::GetStepAndRepeat()
{
    ReadStepAndRepeat();
    return m_stepRepeat;
}

void CNamSelBase::RunCommand(int id)
{
    using namespace NameControl;
    switch (id) {
    case kAddSelected:
        return OnAddSelected();
    case kRemoveSelected:
        return OnRemoveSelected();
    case kAddAll:
        return OnAddAll();
    case kRemoveAll:
        return OnRemoveAll();
    case kImport:
        return OnImport();
    case kFirst:
    case kLast:
    case kBoth:
        return OnNameMode(id);
    case kCopy:
        return CopyToClipboard();
    case kPaste:
        return OnPaste();
    case kClear:
        return OnClearAvailable();
    case kAddTyped:
        return OnAddTyped();
    case kOutputOptions:
        return OnOutputOption();
    default:
        return;
    }
}

void CNamSelBase::ConnectForm()
{
    using namespace NameControl;
    CNameListsForm& f = *m_form;
    const std::pair<QAbstractButton*, int> buttons[]
        = {{f.addSelected, kAddSelected}, {f.removeSelected, kRemoveSelected}, {f.addAll, kAddAll},
            {f.removeAll, kRemoveAll}, {f.import, kImport}, {f.first, kFirst}, {f.last, kLast}, {f.both, kBoth},
            {f.copy, kCopy}, {f.paste, kPaste}, {f.clear, kClear}, {f.addTyped, kAddTyped}};
    for (const auto& [button, id] : buttons) {
        const int command = id;
        QObject::connect(button, &QAbstractButton::clicked, button, [this, command] { RunCommand(command); });
    }
    QObject::connect(f.outputOptions, QOverload<int>::of(&QComboBox::activated), f.outputOptions,
        [this] { RunCommand(kOutputOptions); });
    QObject::connect(f.typedName, &QLineEdit::returnPressed, f.typedName, [this] { RunCommand(kAddTyped); });
    for (QLineEdit* field : {f.columns, f.rows, f.spacingX, f.spacingY, f.totalOnLastRow})
        QObject::connect(field, &QLineEdit::textEdited, field, [this] { OnFieldChanged(); });
}

void CNamSelBase::SetCaptions()
{
    CNameListsForm& f = *m_form;
    f.outputGroup->setTitle(Text(ShellText::kOutputOptions));
    f.availableGroup->setTitle(Text(ShellText::kAvailableNames));
    f.addTyped->setText(Text(ShellText::kAdd));
    f.clear->setText(Text(ShellText::kClear));
    f.paste->setText(Text(ShellText::kPaste));
    f.import->setText(Text(ShellText::kImport));
    f.selectedGroup->setTitle(Text(ShellText::kSelectedNames));
    f.first->setText(Text(ShellText::kFirst));
    f.last->setText(Text(ShellText::kLast));
    f.both->setText(Text(ShellText::kBoth));
    f.copy->setText(Text(ShellText::kCopyToClipboard));
    const QString unit = Text(SpacingInCentimetres() ? ShellText::kCentimetres : ShellText::kInches);
    f.unitX->setText(unit);
    f.unitY->setText(unit);
}

void CNamSelBase::FillOutputOptions()
{
    if (!m_form)
        return;
    QComboBox* options = m_form->outputOptions;
    options->clear();
    for (int i = 0; i < kOutputOptionCount; ++i) {
        const int id = i < 5 ? ShellText::kFirstOutputOption + i : ShellText::kMoreOutputOptions + i - 5;
        options->addItem(Text(id));
    }
    options->setCurrentIndex(m_lists.OutputOption());
}

void CNamSelBase::ShowStepAndRepeat()
{
    if (!m_form)
        return;
    CNameListsForm& f = *m_form;
    const bool on = UsesStepAndRepeat(m_lists.OutputOption());
    const int perUnit = SpacingPointsPerUnit();
    const std::pair<QLineEdit*, QString> fields[] = {
        {f.columns, QString::number(m_stepRepeat.columns)},
        {f.rows, QString::number(m_stepRepeat.rows)},
        {f.totalOnLastRow, QString::number(m_stepRepeat.totalOnLastRow)},
        {f.spacingX, QString::fromStdString(SpacingText(m_stepRepeat.spacingX, perUnit))},
        {f.spacingY, QString::fromStdString(SpacingText(m_stepRepeat.spacingY, perUnit))},
    };
    for (const auto& [field, text] : fields) {
        field->setEnabled(on);
        field->setText(on ? text : QString());
    }
}

void CNamSelBase::ReadStepAndRepeat()
{
    if (!m_form || !UsesStepAndRepeat(m_lists.OutputOption()))
        return;
    const CNameListsForm& f = *m_form;
    const int perUnit = SpacingPointsPerUnit();
    m_stepRepeat.columns = FieldInteger(f.columns->text().toStdString());
    m_stepRepeat.rows = FieldInteger(f.rows->text().toStdString());
    m_stepRepeat.totalOnLastRow = FieldInteger(f.totalOnLastRow->text().toStdString());
    m_stepRepeat.spacingX = FieldSpacing(f.spacingX->text().toStdString(), perUnit);
    m_stepRepeat.spacingY = FieldSpacing(f.spacingY->text().toStdString(), perUnit);
}

void CNamSelBase::ShowAvailable()
{
    if (!m_form)
        return;
    m_form->available->clear();
    for (const std::string& name : m_lists.Available())
        m_form->available->addItem(QString::fromStdString(name));
}

void CNamSelBase::ShowSelected()
{
    if (!m_form)
        return;
    QListWidget* list = m_form->selected;
    list->clear();
    for (const SelectedName& entry : m_lists.Selected()) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.text), list);
        item->setData(Qt::UserRole, entry.position);
    }
}

std::vector<int> CNamSelBase::SelectedRows(bool availableList) const
{
    std::vector<int> rows;
    if (!m_form)
        return rows;
    const QListWidget* list = availableList ? m_form->available : m_form->selected;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

} // namespace corvantia::shellext
