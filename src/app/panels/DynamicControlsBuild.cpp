/*
 * Creates the widgets of property rows and keeps the records through which they are found again by
 * key or id. An Add method typically fills a record, creates the label and then the control, and
 * places the control beside the label. AddRecord then stores and indexes the record, and
 * ConnectSignals wires it up. The ids must be in the record before AddRecord, because the id index
 * is filled there and nowhere else here. Groups and rows are begin and end markers in the same
 * flat list, so the order of the calls carries the structure.
 */
#include "app/panels/ColorPickerButton.h"
#include "app/panels/DropDownCombo.h"
#include "app/panels/DynamicControls.h"
#include "app/panels/SpinArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <functional>

namespace corvantia {

namespace {

constexpr int kLabelGap = 4;
constexpr int kRowHeight = 24;
constexpr int kNumberEditWidth = 80;
constexpr int kReadOnlyNumberEditWidth = 68;
constexpr int kUnitsGap = 5;
constexpr int kDefaultBoxWidth = 65;
// Counted from the left edge of the row, so the box itself is narrower by kCheckLeft: a text 100
// wide gives a box 127 wide, from 5 to 132.
constexpr int kCheckTextExtra = 32;
constexpr int kCheckLeft = 5;
/// An option shown as a picture button, and the frame its picture leaves free inside every picture button.
constexpr int kIconRadioWidth = 22;
constexpr int kIconRadioHeight = 20;
constexpr int kIconInset = 6;

/// The spin limits of a number range, each kept inside the 32-bit range.
int SpinLimit(double value)
{
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. The cast drops the fraction, so 99.9 becomes 99.
    return static_cast<int>(std::clamp(value, -2147483647.0, 2147483647.0));
}

} // namespace

CDynamicControls::CDynamicControls() = default;

CDynamicControls::~CDynamicControls()
{
    // The entries are QPointers, which turn null when a parent widget has already deleted a
    // window, and deleting null does nothing. A window deleted here leaves its parent's child
    // list, so it is not deleted twice.
    for (auto& [id, window] : m_windows)
        delete window.data();
}

// Gives a new widget its id, the host's font and an entry in m_windows, which also hands it to the
// destructor. The explicit show is needed because a child created under a parent that is already
// visible stays hidden.
int CDynamicControls::AdoptWidget(QWidget* widget)
{
    const int id = NextId();
    widget->setProperty(kControlIdProperty, id);
    widget->setFont(GetControlFont());
    widget->show();
    m_windows[id] = widget;
    return id;
}

// Null both for an id that was never entered and for a widget destroyed since, so callers test the
// result.
QWidget* CDynamicControls::Window(int id) const
{
    const auto found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second.data();
}

// Records live on the heap, so the pointer returned here and held by the maps and by signal
// handlers stays valid as the list grows. Of two records with the same key, the later one is the
// one found by key.
CDynamicControls::Record* CDynamicControls::AddRecord(std::unique_ptr<Record> record)
{
    Record* added = record.get();
    m_records.push_back(std::move(record));
    if (!added->key.empty())
        m_byKey[added->key] = added;
    // An id of 0 means that the row has no such window. Any of the four ids leads back to the same
    // row.
    for (const int id : {added->labelId, added->controlId, added->spinId, added->unitsId})
        if (id)
            m_byId[id] = added;
    return added;
}

int CDynamicControls::CreateLabel(const std::string& text)
{
    auto* label = new QLabel(QString::fromStdString(text), m_parent);
    const int id = AdoptWidget(label);
    // A label is measured in the emphasis font where there is one, so that it fits when its value stands out.
    QFont measured = label->font();
    // The base implementation leaves the font as it is, so without an emphasis font the measuring
    // goes on in the control font set by AdoptWidget.
    GetEmphasisFont(measured);
    const QFontMetrics metrics(measured);
    const QString shown = label->text();
    // Only a text with a line break is laid out in lines, wrapped at a width of 400. A single line
    // keeps its full width: 60 by 15 gives a label of 62 by 17.
    const QSize size = shown.contains('\n')
        ? metrics.boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, shown).size()
        : QSize(metrics.horizontalAdvance(shown), metrics.height());
    label->setGeometry(0, 0, size.width() + 2, size.height() + 2);
    return id;
}

/// Puts a row's control right of its label, centred on it vertically.
void CDynamicControls::PlaceBesideLabel(Record& record, QWidget* control, int x)
{
    const QWidget* label = record.labelId ? Window(record.labelId) : nullptr;
    // QRect::bottom() is one short of the true edge, hence the added 1. A label 17 high at the top
    // has its centre at 8, so a control 24 high goes to -4. Without a label the control is centred
    // on itself and lands at 0. The control must have its size before this call.
    const int centre = label ? (label->geometry().top() + label->geometry().bottom() + 1) / 2 : control->height() / 2;
    control->move(x, centre - control->height() / 2);
}

// New labels start at x 0, so the width serves as the right edge: a label 62 wide puts its control
// at 66. Without a label the control starts at 0.
static int LabelRight(const CDynamicControls& controls, int labelId)
{
    const QWidget* label = labelId ? controls.Window(labelId) : nullptr;
    return label ? label->width() + 4 : 0;
}

CDynamicControls::Record* CDynamicControls::BeginGroup(std::string key, std::string label, std::uint32_t flags)
{
    auto record = std::make_unique<Record>();
    // An empty key stays empty instead of becoming the bare prefix; AddRecord then leaves the
    // record out of the key index, so unnamed groups do not replace one another there.
    record->key = key.empty() ? key : m_keyPrefix + key;
    record->kind = kGroup;
    record->flags = flags;
    if (flags & kHasGroupBox) {
        auto* box = new QGroupBox(QString::fromStdString(label), m_parent);
        box->setGeometry(0, 0, 100, 100);
        record->labelId = AdoptWidget(box);
        // Qt stacks a new child above its siblings; lowering the box keeps it from covering the
        // controls it frames.
        box->lower();
    }
    return AddRecord(std::move(record));
}

CDynamicControls::Record* CDynamicControls::BeginRow(std::string key, std::string label, std::uint32_t flags)
{
    Record* row = BeginGroup(std::move(key), std::move(label), flags);
    // The kind can change after AddRecord because neither index depends on it.
    row->kind = kRow;
    return row;
}

// The end marker has neither key nor ids, so it exists only by its place in the record list.
CDynamicControls::Record* CDynamicControls::EndGroup()
{
    auto record = std::make_unique<Record>();
    record->kind = kEnd;
    return AddRecord(std::move(record));
}

CDynamicControls::Record* CDynamicControls::AddComboBox(
    std::string key, std::string label, int width, int height, bool custom, bool dropList)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kCombo;
    if (!label.empty())
        record->labelId = CreateLabel(label);
    auto* combo = new CDropDownCombo(m_parent);
    // The user can type into the combo only when it is neither custom nor a plain drop list.
    combo->setEditable(!custom && !dropList);
    // The height is capped at one row: 200 becomes 24, while 20 stays 20.
    combo->resize(width, std::min(height, kRowHeight));
    record->controlId = AdoptWidget(combo);
    if (custom)
        record->flags |= kCustomCombo;
    PlaceBesideLabel(*record, combo, LabelRight(*this, record->labelId));
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    // The flags are tested at each drop-down, not now, so items set later through kComboItemsSet
    // also stop the request to the host. A custom combo makes no request here.
    combo->onDropDown = [this, added] {
        if (!(added->flags & (kCustomCombo | kComboItemsSet)))
            OnComboDropDown(*added);
    };
    return added;
}

// The width and height count only for an empty text; otherwise CreateLabel sizes the label to its
// text. Either way the window is entered as the label, and the row has no control id.
CDynamicControls::Record* CDynamicControls::AddStatic(std::string key, std::string text, int width, int height)
{
    auto record = std::make_unique<Record>();
    record->key = key.empty() ? key : m_keyPrefix + key;
    record->kind = kStatic;
    if (!text.empty()) {
        record->labelId = CreateLabel(text);
    } else {
        auto* empty = new QLabel(m_parent);
        empty->setGeometry(0, 0, width, height);
        record->labelId = AdoptWidget(empty);
    }
    return AddRecord(std::move(record));
}

CDynamicControls::Record* CDynamicControls::AddColorSwatch(std::string key, std::string label, int width, int height)
{
    Record* swatch = AddStatic(std::move(key), std::move(label), width, height);
    swatch->flags |= kColorSwatch;
    if (QWidget* window = Window(swatch->labelId)) {
        // A label does not paint its own background by default, so without this the palette colour
        // below would not show. The swatch starts as a mid grey.
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(127, 127, 127));
        window->setPalette(palette);
    }
    return swatch;
}

CDynamicControls::Record* CDynamicControls::AddColorButton(
    std::string key, std::string label, int width, int height, int pickerOption)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kColorButton;
    if (!label.empty())
        record->labelId = CreateLabel(label);
    // The picker option goes straight to the button and is not kept in the record.
    auto* button = new CColorPickerButton(pickerOption, m_parent);
    button->resize(width, height);
    record->controlId = AdoptWidget(button);
    PlaceBesideLabel(*record, button, LabelRight(*this, record->labelId));
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddNumberEdit(
    std::string key, std::string label, std::string units, const NumberEditRange& range, bool readOnlyEdit)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kNumberEdit;
    // The initial value is only remembered as the last value; the edit stays empty and doubleValue
    // stays 0 at this point.
    record->lastValue = range.initialValue;
    record->minimum = range.minimum;
    record->maximum = range.maximum;
    record->decimals = range.decimals;
    record->measureKind = range.measureKind;
    record->spinStep = range.spinStep;
    record->scale = range.scale;
    if (!label.empty())
        record->labelId = CreateLabel(label);
    auto* edit = new QLineEdit(m_parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(readOnlyEdit);
    edit->resize(readOnlyEdit ? kReadOnlyNumberEditWidth : kNumberEditWidth, kRowHeight);
    record->controlId = AdoptWidget(edit);
    PlaceBesideLabel(*record, edit, LabelRight(*this, record->labelId));
    int right = edit->geometry().right() + 1;
    // A read-only edit has no arrows: its spin id stays 0 and the edit is narrower.
    if (!readOnlyEdit) {
        auto* spin = new CSpinArrows(m_parent);
        // The arrows count in whole steps of the last shown decimal. With two decimals, a range of
        // 10 to 50 becomes 1000 to 5000, and a spin step of 0.25 becomes 25.
        const double power = std::pow(10.0, range.decimals);
        const double lower = range.minimum * power;
        spin->SetRange(SpinLimit(lower), SpinLimit(lower + (range.maximum - range.minimum) * power));
        // A step finer than the decimals would truncate to 0 and the arrows would not move: 0.1
        // with no decimals is raised to 1.
        spin->SetStep(std::max(1, SpinLimit(range.spinStep * power)));
        // The arrows lie over the right end of the edit, so the text margin keeps the
        // right-aligned digits out from under them. They are created after the edit, which puts
        // them above it.
        spin->setGeometry(right - CSpinArrows::kWidth, edit->y(), CSpinArrows::kWidth, kRowHeight);
        edit->setTextMargins(0, 0, CSpinArrows::kWidth, 0);
        record->spinId = AdoptWidget(spin);
        m_spins[record->spinId] = spin;
    }
    // The switch is read while building, so the host has to set m_unitsTextOff before it adds the
    // row.
    if (!units.empty() && !m_unitsTextOff) {
        auto* unitsLabel = new QLabel(QString::fromStdString(units), m_parent);
        unitsLabel->adjustSize();
        unitsLabel->move(right + kUnitsGap, edit->y() + (kRowHeight - unitsLabel->height()) / 2);
        record->unitsId = AdoptWidget(unitsLabel);
    }
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

QWidget* CDynamicControls::FindChildWindow(int id) const
{
    // A widget without the id property reads as 0, so looking for 0 would match an unrelated
    // child. The search below covers nested children too and stops at the first match.
    if (!m_parent || id == 0)
        return nullptr;
    for (QWidget* child : m_parent->findChildren<QWidget*>())
        if (child->property(kControlIdProperty).toInt() == id)
            return child;
    return nullptr;
}

/// Enters an existing window under its own id; the id stays 0 when the parent has no such window.
int CDynamicControls::AdoptExisting(int id)
{
    QWidget* window = FindChildWindow(id);
    if (!window)
        return 0;
    // Existing windows share this map with created ones, which are numbered from kFirstControlId
    // up, so a dialog's own ids have to stay clear of that range. Font, size and visibility are
    // left as they are.
    m_windows[id] = window;
    return id;
}

CDynamicControls::Record* CDynamicControls::BindNumberEdit(
    std::string key, int labelId, int editId, int unitsId, const NumberEditRange& range)
{
    auto record = std::make_unique<Record>();
    record->key = std::move(key);
    record->kind = kNumberEdit;
    record->bound = true;
    record->lastValue = range.initialValue;
    record->minimum = range.minimum;
    record->maximum = range.maximum;
    record->decimals = range.decimals;
    record->measureKind = range.measureKind;
    record->spinStep = range.spinStep;
    record->scale = range.scale;
    // An id that is not found leaves a 0 in the record, which is still added and can be found by
    // key. A bound edit gets no spin arrows.
    record->labelId = AdoptExisting(labelId);
    record->controlId = AdoptExisting(editId);
    if (!m_unitsTextOff)
        record->unitsId = AdoptExisting(unitsId);
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::BindCheckBox(std::string key, int controlId)
{
    auto record = std::make_unique<Record>();
    record->key = std::move(key);
    record->kind = kCheckBox;
    record->bound = true;
    // The box is entered as the label, as in AddCheckBox, so code that handles check boxes finds
    // both in the same place.
    record->labelId = AdoptExisting(controlId);
    // The cast is null for a missing window or another kind of button, which is then left alone.
    // The third state lets the box show a value on which the selected objects disagree.
    if (auto* box = qobject_cast<QCheckBox*>(Window(record->labelId)))
        box->setTristate(true);
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddTextEdit(
    std::string key, std::string label, int width, int height, bool multiLine)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kTextEdit;
    if (!label.empty())
        record->labelId = CreateLabel(label);
    // The cast gives both branches of the conditional one type, since the two edit classes have
    // only a base class in common.
    QWidget* edit = multiLine ? static_cast<QWidget*>(new QPlainTextEdit(m_parent)) : new QLineEdit(m_parent);
    // The default size of 65 by 24 applies only when both numbers are 0; a single 0 is taken as
    // given.
    if (width == 0 && height == 0)
        edit->resize(kDefaultBoxWidth, kRowHeight);
    else
        edit->resize(width, height);
    record->controlId = AdoptWidget(edit);
    PlaceBesideLabel(*record, edit, LabelRight(*this, record->labelId));
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddListBox(std::string key, std::string label, int width, int height)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kListBox;
    if (!label.empty())
        record->labelId = CreateLabel(label);
    auto* list = new QListWidget(m_parent);
    if (width == 0 && height == 0)
        list->resize(kDefaultBoxWidth, kRowHeight);
    else
        list->resize(width, height);
    record->controlId = AdoptWidget(list);
    PlaceBesideLabel(*record, list, LabelRight(*this, record->labelId));
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddSlider(
    std::string key, std::string label, int width, int minimum, int maximum)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kSlider;
    // Callers pass a minimum no larger than the maximum: QSlider would raise a smaller maximum to
    // the minimum, while the record keeps both numbers as given.
    record->sliderMinimum = minimum;
    record->sliderMaximum = maximum;
    if (!label.empty())
        record->labelId = CreateLabel(label);
    auto* slider = new QSlider(Qt::Horizontal, m_parent);
    slider->setRange(minimum, maximum);
    slider->resize(width, kRowHeight);
    record->controlId = AdoptWidget(slider);
    PlaceBesideLabel(*record, slider, LabelRight(*this, record->labelId));
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddButton(std::string key, std::string text, int inset)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kButton;
    auto* button = new QPushButton(QString::fromStdString(text), m_parent);
    // The text is measured in the font that AdoptWidget sets below. The inset counts on both
    // sides: a text 50 wide with an inset of 10 gives 70.
    button->resize(QFontMetrics(GetControlFont()).horizontalAdvance(button->text()) + 2 * inset, kRowHeight);
    record->labelId = AdoptWidget(button);
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

// The box carries its own text, so it is entered as the label and the control id stays 0. The
// other buttons here follow the same rule.
CDynamicControls::Record* CDynamicControls::AddCheckBox(std::string key, std::string text)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kCheckBox;
    auto* box = new QCheckBox(QString::fromStdString(text), m_parent);
    box->setTristate(true);
    const QFontMetrics metrics(GetControlFont());
    box->setGeometry(
        kCheckLeft, 0, metrics.horizontalAdvance(box->text()) + kCheckTextExtra - kCheckLeft, metrics.height() + 2);
    record->labelId = AdoptWidget(box);
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddRadioButton(std::string key, std::string text)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kRadio;
    auto* button = new QRadioButton(QString::fromStdString(text), m_parent);
    // Qt would otherwise treat all radio buttons under one parent as a single group. Every group
    // here shares m_parent, so a choice in one would clear the choice in another.
    button->setAutoExclusive(false);
    const QFontMetrics metrics(GetControlFont());
    button->setGeometry(
        kCheckLeft, 0, metrics.horizontalAdvance(button->text()) + kCheckTextExtra - kCheckLeft, metrics.height() + 2);
    record->labelId = AdoptWidget(button);
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddIconButton(
    std::string key, const QIcon& picture, int width, int height, bool check)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    // With check set, the record is a check box but its widget is a QPushButton, so a cast to
    // QCheckBox gives null and there are only the two states on and off.
    record->kind = check ? kCheckBox : kButton;
    auto* button = new QPushButton(m_parent);
    button->setIcon(picture);
    button->setIconSize(QSize(width, height) - QSize(kIconInset, kIconInset));
    button->setCheckable(check);
    button->resize(width, height);
    record->labelId = AdoptWidget(button);
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddIconRadioButton(std::string key, std::string label, const QIcon& picture)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kIconRadio;
    auto* button = new QPushButton(m_parent);
    button->setIcon(picture);
    // The inset is the total for both sides: a button of 22 by 20 shows a picture of 16 by 14.
    button->setIconSize(QSize(kIconRadioWidth, kIconRadioHeight) - QSize(kIconInset, kIconInset));
    button->setCheckable(true);
    button->setAutoExclusive(false);
    // The label exists only as the tool tip. The button's own text is empty, so GetLabelText
    // returns an empty text for this key.
    button->setToolTip(QString::fromStdString(label));
    button->resize(kIconRadioWidth, kIconRadioHeight);
    record->labelId = AdoptWidget(button);
    Record* added = AddRecord(std::move(record));
    ConnectSignals(*added);
    return added;
}

CDynamicControls::Record* CDynamicControls::AddCustomWindow(
    std::string key, QWidget* window, CDymamicWindowInterface* handler)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kCustomWindow;
    record->margin = 0;
    record->window = window;
    // The geometry is read once, here, so the caller sizes the window first. The window must not
    // be null.
    record->bounds = window->geometry();
    record->handler = handler;
    // This entry makes the destructor delete the window; the handler is not deleted there. The id
    // is not stored in the record, so the window is reached through record->window and not by
    // FindById.
    m_windows[NextId()] = window;
    if (handler) {
        handler->m_builder = this;
        // The handler gets the full key, prefix included, which is the form FindControl expects.
        handler->m_key = record->key;
    }
    return AddRecord(std::move(record));
}

// A row without any window: the record only stores a value under its key.
CDynamicControls::Record* CDynamicControls::AddValueHolder(std::string key)
{
    auto record = std::make_unique<Record>();
    record->key = m_keyPrefix + key;
    record->kind = kValueHolder;
    return AddRecord(std::move(record));
}

CDynamicControls::Record* CDynamicControls::AddPlaceholder(std::string key, int width, int height)
{
    auto record = std::make_unique<Record>();
    record->key = key.empty() ? key : m_keyPrefix + key;
    record->kind = kPlaceholder;
    // No widget is made; the bounds alone stand for the room to keep free.
    record->bounds = QRect(0, 0, width, height);
    return AddRecord(std::move(record));
}

// Expects the full key, including any prefix the row was added with; nothing is put before it
// here. The methods that look rows up through this one follow the same rule.
CDynamicControls::Record* CDynamicControls::FindControl(const std::string& key) const
{
    const auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : found->second;
}

CDynamicControls::Record* CDynamicControls::FindById(int id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

std::string CDynamicControls::GetLabelText(const std::string& key) const
{
    const Record* record = FindControl(key);
    // The label id may hold a label, a button or a group box, depending on the kind of row, and
    // each keeps its text in a different place.
    const QWidget* first = record && record->labelId ? Window(record->labelId) : nullptr;
    if (const auto* label = qobject_cast<const QLabel*>(first))
        return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(first))
        return button->text().toStdString();
    if (const auto* box = qobject_cast<const QGroupBox*>(first))
        return box->title().toStdString();
    return {};
}

const void* CDynamicControls::GetCustomWindowValue(const std::string& key) const
{
    const Record* record = FindControl(key);
    // Null stands alike for an unknown key, a row of another kind and a custom window without a
    // handler.
    return record && record->kind == kCustomWindow && record->handler ? record->handler->GetValue() : nullptr;
}

void CDynamicControls::SetReadOnly(const std::string& key, bool readOnly)
{
    // Only the record is marked; the widget is not touched here. This is separate from the
    // readOnlyEdit argument of AddNumberEdit, which locks the edit itself.
    if (Record* record = FindControl(key))
        record->readOnly = readOnly ? 1 : 0;
}

void CDynamicControls::SetHideWhenDisabled(const std::string& key, bool collapse)
{
    // The prefix is added here, unlike in the lookups, so callers pass the short key. The mode is
    // kept by key and not in the record, so it can be set before the row exists.
    m_disableModes[m_keyPrefix + key] = collapse ? kCollapseWhenDisabled : kHideWhenDisabled;
}

int CDynamicControls::DisableModeOf(const std::string& key) const
{
    // kGrey means that there is no override, so the override can hide or collapse every row but
    // cannot force a row back to grey.
    if (m_disableModeOverride != kGrey)
        return m_disableModeOverride;
    const auto found = m_disableModes.find(key);
    return found == m_disableModes.end() ? kGrey : found->second;
}

QFont CDynamicControls::GetControlFont() const
{
    // The parent has to be set before rows are built, as they are measured and shown in its font.
    return m_parent ? m_parent->font() : QFont();
}

bool CDynamicControls::GetEmphasisFont(QFont&) const
{
    return false;
}

int CDynamicControls::GetComboItems(const std::string&, std::vector<std::string>&, std::vector<int>&)
{
    // Answers 1 with both lists left as they came; a host with items to offer overrides this.
    return 1;
}

// The empty callbacks let a host override only the events it needs.
void CDynamicControls::OnValueChanged(const std::string&)
{
}
void CDynamicControls::OnControlClicked(const std::string&, QWidget*)
{
}
void CDynamicControls::OnLinkClicked(const QPoint&, const std::string&, QWidget*)
{
}

int& PopupMarker()
{
    // One marker serves the whole program, and the returned reference lets a caller set it as well
    // as read it.
    static int marker = 0;
    return marker;
}

namespace {

/// Reports left clicks on a window while no popup is open.
class ClickFilter final : public QObject {
public:
    // The watched control is also the filter's parent, so Qt deletes the filter with it and nobody
    // else has to keep track of it.
    ClickFilter(QWidget* control, std::function<void()> clicked)
        : QObject(control), m_control(control), m_clicked(std::move(clicked))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is checked before the cast, which is valid only for mouse events. The report
        // comes on the press, not on the release.
        if (watched == m_control && event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && PopupMarker() != kPopupOpenMarker)
            m_clicked();
        // Returning false passes the event on, so the control still reacts to the click in its
        // usual way.
        return false;
    }

private:
    QWidget* m_control;
    std::function<void()> m_clicked;
};

} // namespace

void CDynamicControls::MakeClickable(const std::string& key)
{
    Record* record = FindControl(key);
    // Rows whose only window is entered as the label, such as buttons and check boxes, have no
    // control id, so the call does nothing for them.
    QWidget* control = record ? Window(record->controlId) : nullptr;
    if (!control)
        return;
    control->setCursor(Qt::PointingHandCursor);
    // Each call adds another filter, so calling this twice for one key would report every click
    // twice.
    control->installEventFilter(new ClickFilter(control, [this, key, control] { OnControlClicked(key, control); }));
}

void CDynamicControls::AddLinkControl(const std::string& key)
{
    Record* record = FindControl(key);
    if (!record)
        return;
    QWidget* label = record->labelId ? Window(record->labelId) : nullptr;
    QWidget* link = label ? label : Window(record->controlId);
    if (!link)
        return;
    if (label)
        label->setCursor(Qt::PointingHandCursor);
    // The corner is mapped at the time of the click, so it is right even after the row has moved
    // or scrolled.
    link->installEventFilter(new ClickFilter(
        link, [this, key, link] { OnLinkClicked(link->mapToGlobal(link->rect().bottomLeft()), key, link); }));
}

std::string CDynamicControls::KeyAt(const QPoint& parentPosition) const
{
    for (const auto& record : Records()) {
        // A group box encloses its rows and its record comes before theirs, so without this test
        // the group's key would be returned for a point on a row.
        if (record->key.empty() || record->kind == kGroup || record->kind == kRow || record->kind == kEnd)
            continue;
        // Hidden windows keep their geometry and so must be tested for visibility. The spin arrows
        // need no test of their own because they lie inside the edit.
        for (const int id : {record->controlId, record->labelId, record->unitsId})
            if (const QWidget* window = id ? Window(id) : nullptr;
                window && window->isVisible() && window->geometry().contains(parentPosition))
                return record->key;
    }
    return {};
}

void CDynamicControls::OnValueEditing(const std::string&)
{
}
void CDynamicControls::OnContentSize(int, int)
{
}

} // namespace corvantia
