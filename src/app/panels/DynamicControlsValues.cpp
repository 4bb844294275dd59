/*
 * Carries values between callers, who name controls by key, and the records and widgets behind
 * them. Setters called without reset merge several values into one record, which shows a "mixed"
 * marker as soon as two differ; ResetControlState starts such a round by zeroing the counts.
 * Getters mostly read the widget itself and return the same marker when there is no single value.
 * Between BeginCollect and EndCollect the int, double and string calls disregard their key and
 * step through the child records of one record, sharing the cursor m_collectPosition.
 */
#include "app/panels/ColorPickerButton.h"
#include "app/panels/DynamicControls.h"
#include "app/panels/SpinArrows.h"

#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <charconv>
#include <cmath>

namespace corvantia {

namespace {

constexpr const char* kValidationMessage
    = "Data Validation Error on \"%s\" Entered Value of \"%s\" outside range of [%s,%s]";

/// As printf "%.3g" in the C locale.
std::string ThreeDigits(double value)
{
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the end pointer. Three
    // significant digits with sign and exponent fit easily into 64 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
    return std::string(buffer, result.ptr);
}

// The fields go in the order of the message: label, entered value, lower limit, upper limit.
std::string FillMessage(const std::vector<std::string>& fields)
{
    std::string text = kValidationMessage;
    for (const std::string& field : fields)
        text = FilledText(std::move(text), field);
    return text;
}

/// The integer after the last "." of a radio option's key.
int OptionValue(const std::string& key)
{
    // A key such as "size.2.7" gives 7; one without a dot is read from its start.
    const auto dot = key.rfind('.');
    return LeadingInteger(dot == std::string::npos ? std::string_view(key) : std::string_view(key).substr(dot + 1));
}

// Folds one more value into a record. The values 12, 12, 15 leave 12, 12 and then mixed, and a
// further 12 stays mixed because it differs from the marker. The first value after a reset, or
// after the count was zeroed elsewhere, overwrites whatever the field held.
template <typename Value>
void Merge(CDynamicControls::Record& record, Value& field, Value value, Value mixed, bool reset)
{
    if (reset)
        record.valueCount = 0;
    if (++record.valueCount == 1)
        field = value;
    else if (field != value)
        field = mixed;
}

const CMeasurements& Units()
{
    return CurrentHost().Units();
}

} // namespace

// Only containers with this flag have a value of their own, that of the option chosen among their
// children.
bool CDynamicControls::IsRadioGroup(const Record& record)
{
    return (record.kind == kGroup || record.kind == kRow) && (record.flags & kRadioGroup);
}

CDynamicControls::Record* CDynamicControls::FindOfKind(const std::string& key, std::initializer_list<int> kinds) const
{
    Record* record = FindControl(key);
    if (!record)
        return nullptr;
    for (const int kind : kinds)
        if (record->kind == kind)
            return record;
    return nullptr;
}

// Null stands for the whole active page. Only the counts are cleared; the old values stay in their
// fields until the next first value replaces them.
void CDynamicControls::ResetControlState(Record* record)
{
    if (!record)
        record = GetActiveRoot();
    if (!record)
        return;
    record->valueCount = 0;
    for (Record* child : record->children)
        ResetControlState(child);
}

void CDynamicControls::SetControlState(const std::string& key, int count, bool nested)
{
    Record* record = FindControl(key);
    if (!record)
        return;
    record->valueCount = count;
    // Reaches the direct children only, unlike ResetControlState, which goes down the whole tree.
    if (nested)
        for (Record* child : record->children)
            if (child)
                child->valueCount = count;
}

// Pairs names and values by position; what one list has beyond the other's length is dropped.
void CDynamicControls::SetComboItems(
    const std::string& key, const std::vector<std::string>& names, const std::vector<int>& values)
{
    Record* record = FindOfKind(key, {kCombo, kListBox});
    if (!record)
        return;
    const std::size_t count = std::min(names.size(), values.size());
    if (auto* combo = qobject_cast<QComboBox*>(Window(record->controlId))) {
        combo->clear();
        // The value travels as item data, which GetIntValue reads back through currentData().
        for (std::size_t i = 0; i < count; ++i)
            combo->addItem(QString::fromStdString(names[i]), values[i]);
        record->flags |= kComboItemsSet;
    } else if (auto* list = qobject_cast<QListWidget*>(Window(record->controlId))) {
        list->clear();
        for (std::size_t i = 0; i < count; ++i) {
            // Giving the list as parent appends the item and makes the list its owner.
            auto* item = new QListWidgetItem(QString::fromStdString(names[i]), list);
            item->setData(Qt::UserRole, values[i]);
        }
    }
}

// With reset the value replaces the old one and the control is refreshed at once. Without it the
// value is only merged into the record, and the refresh is left to the caller.
void CDynamicControls::SetIntValue(const std::string& key, int value, bool reset, std::uint32_t valueFlags)
{
    if (m_collect) {
        CollectedChild()->intValue = value;
        return;
    }
    Record* record = FindControl(key);
    if (!record)
        return;
    record->valueFlags = valueFlags;
    switch (record->kind) {
    case kNumberEdit:
        // The mixed marker has to be translated, or the edit would take kMixedInt for an ordinary
        // number.
        SetDoubleValue(key, value == kMixedInt ? kMixedDouble : value, false, valueFlags);
        return;
    case kCombo:
        // A combo box given a number alone shows no text of a value it held before.
        Merge(*record, record->intValue, value, kMixedInt, reset);
        record->textValue = record->intValue == kMixedInt ? std::string(kMixedText) : std::string();
        break;
    case kStatic:
    case kCheckBox:
    case kSlider:
    case kColorButton:
    case kCustomWindow:
    case kValueHolder:
    case kListBox:
        Merge(*record, record->intValue, value, kMixedInt, reset);
        break;
    case kGroup:
    case kRow:
        // A container that is no radio group has no value to set.
        if (!IsRadioGroup(*record))
            return;
        Merge(*record, record->intValue, value, kMixedInt, reset);
        for (Record* child : record->children)
            ++child->valueCount;
        break;
    case kButton:
        if (!(record->flags & kToggleButton))
            return;
        // Reduced to 0 or 1 before merging, so that 2 and 7 count as the same state and not as
        // mixed.
        Merge(*record, record->intValue, value != 0 ? 1 : 0, kMixedInt, reset);
        break;
    default:
        return;
    }
    if (reset)
        RefreshControl(record);
}

void CDynamicControls::SetDoubleValue(const std::string& key, double value, bool reset, std::uint32_t valueFlags)
{
    if (m_collect) {
        CollectedChild()->doubleValue = value;
        return;
    }
    Record* record = FindControl(key);
    if (!record)
        return;
    record->valueFlags = valueFlags;
    switch (record->kind) {
    case kNumberEdit:
        Merge(*record, record->doubleValue, value, kMixedDouble, reset);
        // lastValue takes the first real number of a round and never the marker. The marker is
        // recognised by ==, so kMixedDouble has to be a number that equals itself.
        if (record->valueCount == 1 && value != kMixedDouble)
            record->lastValue = value;
        break;
    case kSlider:
        // The cast drops the fraction towards zero: 3.9 becomes 3.
        SetIntValue(key, value == kMixedDouble ? kMixedInt : static_cast<int>(value), false, 0);
        return;
    case kCustomWindow:
    case kValueHolder:
        Merge(*record, record->doubleValue, value, kMixedDouble, reset);
        break;
    default:
        return;
    }
    if (reset)
        RefreshControl(record);
}

// While collecting, the text and the number go into the same child, so one call fills one entry.
void CDynamicControls::SetStringValue(
    const std::string& key, const std::string& text, int value, bool reset, std::uint32_t valueFlags)
{
    if (m_collect) {
        Record* child = CollectedChild();
        child->textValue = text;
        child->intValue = value;
        return;
    }
    Record* record = FindControl(key);
    if (!record)
        return;
    record->valueFlags = valueFlags;
    switch (record->kind) {
    case kCombo:
        // Merge is not used here because one count covers two fields, and two calls would count
        // the value twice. Equal numbers with different texts make only the text mixed; different
        // numbers make both mixed.
        if (reset)
            record->valueCount = 0;
        if (++record->valueCount == 1) {
            record->textValue = text;
            record->intValue = value;
        } else if (record->textValue != text || record->intValue != value) {
            record->textValue = kMixedText;
            if (record->intValue != value)
                record->intValue = kMixedInt;
        }
        break;
    case kTextEdit:
    case kCustomWindow:
    case kValueHolder:
        Merge(*record, record->textValue, text, std::string(kMixedText), reset);
        break;
    case kGroup:
    case kRow:
        // For a radio group the number picks the option; the text plays no part.
        SetIntValue(key, value, reset, valueFlags);
        return;
    default:
        return;
    }
    if (reset)
        RefreshControl(record);
}

// The record never looks into the value. Its handler takes the first one and merges the others, so
// without a handler nothing is counted. Collecting has no effect on this call.
void CDynamicControls::SetCustomValue(const std::string& key, const void* value, bool reset, std::uint32_t valueFlags)
{
    Record* record = FindOfKind(key, {kCustomWindow});
    if (!record)
        return;
    record->valueFlags = valueFlags;
    if (reset)
        record->valueCount = 0;
    if (record->handler) {
        if (++record->valueCount == 1)
            record->handler->TakeFirstValue(value);
        else
            record->handler->MergeValue(value);
    }
    if (reset)
        RefreshControl(record);
}

std::string CDynamicControls::GetStringValue(const std::string& key) const
{
    const std::string mixed(kMixedText);
    if (m_collect) {
        const Record* child = NextCollected();
        return child ? child->textValue : mixed;
    }
    const Record* record = FindControl(key);
    if (!record)
        return mixed;
    switch (record->kind) {
    case kCombo:
        if (const auto* combo = qobject_cast<const QComboBox*>(Window(record->controlId)))
            return combo->currentText().toStdString();
        break;
    case kListBox:
        // The current item of a list need not be selected, so both are checked before its text
        // counts as the value.
        if (const auto* list = qobject_cast<const QListWidget*>(Window(record->controlId)))
            return list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text().toStdString()
                                                                            : mixed;
        break;
    case kTextEdit:
        // A text edit may be a single-line or a multi-line widget, so both types are tried.
        if (const auto* edit = qobject_cast<const QLineEdit*>(Window(record->controlId)))
            return edit->text().toStdString();
        if (const auto* edit = qobject_cast<const QPlainTextEdit*>(Window(record->controlId)))
            return edit->toPlainText().toStdString();
        break;
    case kCustomWindow:
    case kValueHolder:
        // A count of zero means that no value was set in this round, and what the field holds may
        // be left from an earlier one.
        return record->valueCount > 0 ? record->textValue : mixed;
    default:
        break;
    }
    return mixed;
}

// Reading a number edit can open a prompt: an entry out of range is reported and clamped, so 12 in
// a range of 0 to 10 returns 10. The text in the edit is not changed here, so another read reports
// it again.
double CDynamicControls::GetDoubleValue(const std::string& key) const
{
    if (m_collect) {
        const Record* child = NextCollected();
        return child ? child->doubleValue : kMixedDouble;
    }
    const Record* record = FindControl(key);
    if (!record)
        return kMixedDouble;
    switch (record->kind) {
    case kNumberEdit: {
        const auto* edit = qobject_cast<const QLineEdit*>(Window(record->controlId));
        const std::string text = edit ? edit->text().trimmed().toStdString() : std::string();
        // Empty text is how an edit shows that it has no single value, and text that is no number
        // is treated alike, without a prompt.
        if (text.empty())
            return kMixedDouble;
        const std::optional<double> parsed = ParseNumber(text);
        if (!parsed)
            return kMixedDouble;
        double value = *parsed;
        const bool withUnits = record->measureKind != kPlainNumber;
        std::string lowerText;
        std::string upperText;
        double lower = record->minimum;
        double upper = record->maximum;
        if (withUnits) {
            // The limits are held in points but the entry is in the user's units, so the limits
            // are converted for the comparison. The same calls supply the limit texts for the
            // message.
            lower = Units().FromPoints(record->measureKind, lower, &lowerText, true);
            upper = Units().FromPoints(record->measureKind, upper, &upperText, true);
        } else {
            lowerText = ThreeDigits(lower);
            upperText = ThreeDigits(upper);
        }
        if (value < lower || value > upper) {
            const std::string entered
                = withUnits ? ThreeDigits(value) + " " + Units().GetUnitsText(record->measureKind) : ThreeDigits(value);
            CurrentPrompts().Tell(FillMessage({GetLabelText(key), entered, lowerText, upperText}), PromptIcon::Warning);
            value = value < lower ? lower : upper;
        }
        // Converted back after the clamp, so callers get points whichever units are shown.
        return withUnits ? Units().ToPoints(record->measureKind, value) : value;
    }
    case kSlider: {
        const int value = GetIntValue(key);
        return value == kMixedInt ? kMixedDouble : value;
    }
    case kCustomWindow:
    case kValueHolder:
        return record->valueCount > 0 ? record->doubleValue : kMixedDouble;
    default:
        return kMixedDouble;
    }
}

int CDynamicControls::GetIntValue(const std::string& key) const
{
    if (m_collect) {
        const Record* child = NextCollected();
        return child ? child->intValue : kMixedInt;
    }
    const Record* record = FindControl(key);
    if (!record)
        return kMixedInt;
    // Controls without a control id of their own, such as those made of a label window alone, are
    // reached through labelId.
    QWidget* control = Window(record->controlId ? record->controlId : record->labelId);
    switch (record->kind) {
    case kNumberEdit: {
        const double value = GetDoubleValue(key);
        // Rounds to the nearest integer with halves upwards, after GetDoubleValue has done its
        // range check and any prompt.
        return value == kMixedDouble ? kMixedInt : static_cast<int>(std::floor(value + 0.5));
    }
    case kSlider:
        if (const auto* slider = qobject_cast<const QSlider*>(control))
            return slider->value();
        break;
    case kCombo:
        if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
            // An index of -1 means that nothing is chosen.
            if (combo->currentIndex() < 0)
                return kMixedInt;
            const QVariant data = combo->currentData();
            // Items without data of their own are told apart by their position.
            return data.isValid() ? data.toInt() : combo->currentIndex();
        }
        break;
    case kListBox:
        if (const auto* list = qobject_cast<const QListWidget*>(control)) {
            const auto selected = list->selectedItems();
            // No selection and several selected rows both count as mixed.
            return selected.size() == 1 ? selected.front()->data(Qt::UserRole).toInt() : kMixedInt;
        }
        break;
    case kCheckBox:
        // Tried before the general button type, which QCheckBox derives from: isChecked() is true
        // for a partly checked box as well and would turn mixed into 1.
        if (const auto* box = qobject_cast<const QCheckBox*>(control))
            return box->checkState() == Qt::PartiallyChecked ? kMixedInt : box->checkState() == Qt::Checked ? 1 : 0;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            return button->isChecked() ? 1 : 0;
        break;
    case kButton:
        // Taken from the record, not from the widget. A button that does not toggle has no value.
        return (record->flags & kToggleButton) ? record->intValue : kMixedInt;
    case kColorButton:
        if (const auto* button = dynamic_cast<const CColorPickerButton*>(control)) {
            if (button->IsEmpty())
                return kMixedInt;
            // An empty button means mixed, whereas the default colour is a real choice and is
            // returned as -1.
            return button->Color() == CColorPickerButton::kDefaultColor ? -1 : static_cast<int>(button->Color());
        }
        break;
    case kGroup:
    case kRow:
        if (!IsRadioGroup(*record))
            break;
        // The options are child records whose label window is the button. The first checked one
        // supplies the number at the end of its key; if none is checked the result is mixed.
        for (const Record* child : record->children)
            if (const auto* button = qobject_cast<const QAbstractButton*>(Window(child->labelId)))
                if (button->isChecked())
                    return OptionValue(child->key);
        break;
    case kCustomWindow:
    case kValueHolder:
        return record->valueCount > 0 ? record->intValue : kMixedInt;
    default:
        break;
    }
    return kMixedInt;
}

// Starts a pass over the children of one record, for writing or for reading. m_collect is cleared
// first, so an unknown key leaves collecting switched off.
void CDynamicControls::BeginCollect(const std::string& key, bool fromListBox)
{
    Record* record = FindControl(key);
    m_collect = nullptr;
    if (!record)
        return;
    if (record->kind == kListBox) {
        // Children left from an earlier pass lose their values. If five exist and the list now has
        // three rows, only the first three are filled, and reading the fourth gives mixed.
        for (Record* child : record->children)
            child->valueCount = 0;
        if (const auto* list = qobject_cast<const QListWidget*>(Window(record->controlId)); list && fromListBox) {
            // CollectedChild works on m_collect, so it has to be set before the rows are copied.
            m_collect = record;
            m_collectPosition = 0;
            for (int row = 0; row < list->count(); ++row)
                CollectedChild()->textValue = list->item(row)->text().toStdString();
        }
    }
    m_collect = record;
    // Copying the rows moved the cursor to the end; it goes back so that the caller starts at the
    // first child.
    m_collectPosition = 0;
}

// The cursor decides what remains: children it has passed are kept and counted as set, and the
// rest are removed. After two steps over five children, three go. Does nothing when no pass is
// open.
void CDynamicControls::EndCollect()
{
    if (!m_collect)
        return;
    std::vector<Record*>& children = m_collect->children;
    const std::size_t kept = std::min(m_collectPosition, children.size());
    for (std::size_t i = 0; i < kept; ++i)
        children[i]->valueCount = 1;
    // m_records owns the children, so this destroys them. The pointers are only compared, never
    // followed, and the resize below drops them from the list.
    for (std::size_t i = kept; i < children.size(); ++i)
        std::erase_if(m_records, [gone = children[i]](const std::unique_ptr<Record>& r) { return r.get() == gone; });
    children.resize(kept);
    m_collect = nullptr;
    m_collectPosition = 0;
}

// Goes through the children directly without the cursor, so it needs no open pass.
std::vector<std::string> CDynamicControls::CollectedTexts(const std::string& key) const
{
    std::vector<std::string> texts;
    if (const Record* record = FindControl(key))
        for (const Record* child : record->children)
            if (child->valueCount > 0)
                texts.push_back(child->textValue);
    return texts;
}

void CDynamicControls::SetCollectedTexts(const std::string& key, const std::vector<std::string>& texts)
{
    Record* record = FindControl(key);
    if (!record || record->kind != kListBox)
        return;
    // The rows in the widget are about to be replaced, so they are not read in first. If there are
    // fewer texts than before, EndCollect removes the surplus children.
    BeginCollect(key, false);
    for (const std::string& text : texts)
        CollectedChild()->textValue = text;
    EndCollect();
    record->flags |= kListsChildren;
    RefreshControl(record);
}

// Returns the child at the cursor and steps on, adding a new one at the end if needed. m_collect
// must not be null.
CDynamicControls::Record* CDynamicControls::CollectedChild()
{
    std::vector<Record*>& children = m_collect->children;
    if (m_collectPosition >= children.size()) {
        // A collected value is a record of its own without a window, known only to the record it belongs to.
        auto child = std::make_unique<Record>();
        child->key = m_collect->key;
        child->kind = kValueHolder;
        // The plain pointer has to be taken before the move, which empties child. It stays valid
        // because moving a unique_ptr does not move the record.
        children.push_back(child.get());
        m_records.push_back(std::move(child));
    }
    Record* child = children[m_collectPosition++];
    child->valueCount = 1;
    return child;
}

// The cursor moves even in the const getters, so each get call uses up one child: asking for a
// text and then for a number reads two different entries. A child without a value is stepped over
// too, but gives null, which the getters turn into mixed.
const CDynamicControls::Record* CDynamicControls::NextCollected() const
{
    const std::vector<Record*>& children = m_collect->children;
    if (m_collectPosition >= children.size())
        return nullptr;
    const Record* child = children[m_collectPosition++];
    return child->valueCount > 0 ? child : nullptr;
}

std::string CDynamicControls::NumberText(const Record& record, double value) const
{
    if (record.measureKind == kPlainNumber)
        return FormatFixed(value, record.decimals);
    std::string text;
    // Only the text written through the pointer is wanted here; the converted number is dropped.
    Units().FromPoints(record.measureKind, value, &text, false);
    return text;
}

} // namespace corvantia
