#include "app/panels/ColorPickerButton.h"
#include "app/panels/DynamicControls.h"
#include "app/panels/SpinArrows.h"

#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <functional>
#include <utility>

namespace corvantia {

namespace {

/// Calls back when the widget it watches loses the keyboard focus, other than to a popup menu of its own.
class FocusLossWatcher : public QObject {
public:
    FocusLossWatcher(QWidget& widget, std::function<void()> onLoss) : QObject(&widget), m_onLoss(std::move(onLoss))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_onLoss();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onLoss;
};

bool Definite(const CDynamicControls::Record& record, bool mixed)
{
    return record.valueCount > 0 && !mixed;
}

int OptionOf(const std::string& key)
{
    const auto dot = key.rfind('.');
    return LeadingInteger(dot == std::string::npos ? std::string_view(key) : std::string_view(key).substr(dot + 1));
}

std::string GroupKeyOf(const std::string& optionKey)
{
    const auto dot = optionKey.rfind('.');
    return dot == std::string::npos ? optionKey : optionKey.substr(0, dot);
}

} // namespace

void CDynamicControls::ShowNumber(Record& record)
{
    auto* edit = qobject_cast<QLineEdit*>(Window(record.controlId));
    CSpinArrows* spin = record.spinId ? m_spins[record.spinId] : nullptr;
    auto* units = qobject_cast<QLabel*>(Window(record.unitsId));
    if (units && record.measureKind != kPlainNumber) {
        const QString unitText = QString::fromStdString(CurrentHost().Units().GetUnitsText(record.measureKind));
        if (units->text() != unitText) {
            units->setText(unitText);
            // The units text is wide enough for the user's unit, whatever the placeholder it was built with.
            const int width = units->fontMetrics().horizontalAdvance(unitText) + 2;
            if (units->width() < width)
                units->resize(width, units->height());
        }
    }
    std::string text;
    if (Definite(record, record.doubleValue == kMixedDouble)) {
        const double power = std::pow(10.0, record.decimals);
        int position = record.decimals == 0 ? static_cast<int>(std::floor(record.doubleValue + 0.5))
                                            : static_cast<int>(record.doubleValue * power);
        if (spin)
            position = spin->SetPosition(position);
        text = record.measureKind == kPlainNumber
            ? FormatFixed(record.decimals ? position / power : position, record.decimals)
            : NumberText(record, record.doubleValue);
    }
    if (edit && edit->text().toStdString() != text)
        edit->setText(QString::fromStdString(text));
    record.textValue = text;
}

void CDynamicControls::RefreshControl(Record* record)
{
    if (!record) {
        if (Record* root = GetActiveRoot())
            RefreshControl(root);
        QPoint change;
        if (Record* root = GetActiveRoot(); root && (root->kind == kGroup || root->kind == kRow)) {
            RelayoutRecord(*root, change);
            if (!change.isNull() && !m_fixedExtent) {
                m_contentExtent.adjust(0, 0, change.x(), change.y());
                if (m_parent)
                    OnContentSize(m_parent->width(), m_parent->height());
            }
        }
        if (m_parent)
            m_parent->update();
        return;
    }
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    Record& r = *record;
    const bool open = !r.readOnly;
    QWidget* control = Window(r.controlId ? r.controlId : r.labelId);
    bool enable = r.valueCount > 0 && open;
    switch (r.kind) {
    case kCombo:
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if (r.flags & kComboItemsSet) {
                combo->setCurrentIndex(r.valueCount > 0 ? combo->findData(r.intValue) : -1);
                enable = open;
            } else if (Definite(r, r.textValue == kMixedText)) {
                if (combo->currentText().toStdString() != r.textValue) {
                    combo->clear();
                    combo->addItem(QString::fromStdString(r.textValue), r.intValue);
                    combo->setCurrentIndex(0);
                }
            } else {
                combo->setCurrentIndex(-1);
                if (combo->isEditable())
                    combo->setEditText({});
            }
        }
        break;
    case kNumberEdit:
        ShowNumber(r);
        enable = r.valueCount > 0;
        if (enable)
            if (auto* edit = qobject_cast<QLineEdit*>(control); edit && r.spinId) {
                edit->setReadOnly(r.readOnly != 0);
                if (QWidget* spin = Window(r.spinId))
                    spin->setEnabled(!r.readOnly);
            }
        break;
    case kCheckBox:
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setCheckState(r.valueCount == 0 ? Qt::Unchecked
                    : r.intValue == kMixedInt    ? Qt::PartiallyChecked
                    : r.intValue != 0            ? Qt::Checked
                                                 : Qt::Unchecked);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            // A picture button shows a mixed value released.
            button->setChecked(Definite(r, r.intValue == kMixedInt) && r.intValue != 0);
        break;
    case kRadio:
    case kIconRadio:
        enable = false;
        break;
    case kGroup:
    case kRow:
        if (IsRadioGroup(r)) {
            for (Record* child : r.children) {
                if (auto* button = qobject_cast<QAbstractButton*>(Window(child->labelId)))
                    button->setChecked(r.valueCount > 0 && OptionOf(child->key) == r.intValue);
                ShowEmphasis(*child, OverridesDefault(r));
            }
            EnableRecord(r, enable);
            m_refreshing = wasRefreshing;
            return;
        }
        enable = true;
        break;
    case kButton:
        if (r.flags & kToggleButton) {
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                button->setCheckable(true);
                button->setChecked(Definite(r, r.intValue == kMixedInt) && r.intValue != 0);
            }
        } else {
            enable = (r.valueCount > 0 || m_keepEnabledWithoutValue) && open;
        }
        break;
    case kTextEdit: {
        const QString text
            = r.valueCount == 0 || r.textValue == kMixedText ? QString() : QString::fromStdString(r.textValue);
        enable = r.valueCount > 0;
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (edit->text() != text)
                edit->setText(text);
            if (enable)
                edit->setReadOnly(r.readOnly != 0);
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
            if (edit->toPlainText() != text)
                edit->setPlainText(text);
            if (enable)
                edit->setReadOnly(r.readOnly != 0);
        }
        break;
    }
    case kStatic:
        if (r.key.empty()) {
            m_refreshing = wasRefreshing;
            return;
        }
        enable = r.valueCount > 0;
        break;
    case kSlider:
        if (auto* slider = qobject_cast<QSlider*>(control))
            slider->setValue(r.intValue == kMixedInt ? (r.sliderMinimum + r.sliderMaximum) / 2 : r.intValue);
        break;
    case kListBox:
        if (auto* list = qobject_cast<QListWidget*>(control);
            list && (!r.children.empty() || (r.flags & kListsChildren))) {
            const QString remembered = list->currentItem() ? list->currentItem()->text() : QString();
            const int formerRow = list->currentRow();
            list->clear();
            int index = 0;
            for (const Record* child : r.children)
                if (child->valueCount > 0) {
                    auto* item = new QListWidgetItem(QString::fromStdString(child->textValue), list);
                    item->setData(Qt::UserRole, index++);
                }
            const auto matches = list->findItems(remembered, Qt::MatchExactly);
            list->setCurrentRow(!matches.isEmpty() ? list->row(matches.front()) : formerRow);
        }
        enable = r.valueCount > 0 || !r.children.empty();
        break;
    case kCustomWindow:
        if (r.handler)
            r.handler->Refresh();
        break;
    case kColorButton:
        if (auto* button = dynamic_cast<CColorPickerButton*>(control)) {
            const bool definite = r.valueCount > 0 && r.intValue != kMixedInt;
            button->SetColor(!definite ? static_cast<std::uint32_t>(CColorPickerButton::kEmpty)
                    : r.intValue == -1 ? CColorPickerButton::kDefaultColor
                                       : static_cast<std::uint32_t>(r.intValue));
        }
        enable = (r.valueCount > 0 || m_keepEnabledWithoutValue) && open;
        break;
    default:
        break;
    }
    for (Record* child : r.children)
        RefreshControl(child);
    ShowEmphasis(r, OverridesDefault(r));
    if (r.kind == kGroup || r.kind == kRow)
        UpdateGroupState(r);
    else if (r.kind != kPlaceholder && r.kind != kValueHolder && r.kind != kEnd)
        EnableRecord(r, enable);
    m_refreshing = wasRefreshing;
}

bool CDynamicControls::OverridesDefault(const Record& record)
{
    return record.valueCount > 0 && (record.valueFlags & kOverridesDefault);
}

void CDynamicControls::ShowEmphasis(const Record& record, bool emphasis)
{
    QFont emphasisFont;
    if (!GetEmphasisFont(emphasisFont))
        return;
    const QFont font = emphasis ? emphasisFont : GetControlFont();
    for (const int id : WindowIds(record))
        if (QWidget* window = Window(id); window && window->font() != font)
            window->setFont(font);
}

/// A group is disabled when every child is, and hidden when every child is hidden or collapsed.
void CDynamicControls::UpdateGroupState(Record& record)
{
    bool allDisabled = true;
    bool allHidden = true;
    bool allCollapsed = !record.children.empty();
    for (const Record* child : record.children) {
        allDisabled = allDisabled && (child->flags & kDisabled);
        allHidden = allHidden && (child->flags & (kHidden | kCollapsed));
        allCollapsed = allCollapsed && (child->flags & kCollapsed);
    }
    // A collapsing group whose rows all folded away folds away itself, box and margins, so that the rows below
    // move up into its place.
    const bool folds = DisableModeOf(record.key) == kCollapseWhenDisabled && !record.key.empty();
    if (folds && allCollapsed != ((record.flags & kCollapsed) != 0)) {
        record.flags ^= kCollapsed;
        record.flags |= kCollapseChanged;
    }
    if (folds && allCollapsed) {
        record.flags &= ~kHidden;
        record.flags |= kDisabled;
        if (QWidget* box = record.labelId ? Window(record.labelId) : nullptr)
            box->setVisible(false);
        return;
    }
    record.flags = allDisabled ? record.flags | kDisabled : record.flags & ~kDisabled;
    record.flags = allHidden ? record.flags | kHidden : record.flags & ~kHidden;
    if (record.labelId && DisableModeOf(record.key) != kGrey)
        if (QWidget* box = Window(record.labelId))
            box->setVisible(!allHidden);
}

std::vector<int> CDynamicControls::WindowIds(const Record& record) const
{
    std::vector<int> ids;
    for (const int id : {record.labelId, record.controlId, record.spinId, record.unitsId})
        if (id)
            ids.push_back(id);
    return ids;
}

void CDynamicControls::EnableRecord(Record& record, bool enable)
{
    switch (DisableModeOf(record.key)) {
    case kCollapseWhenDisabled:
        CollapseRecord(record, !enable);
        return;
    case kHideWhenDisabled:
        HideRecord(record, !enable);
        return;
    default:
        break;
    }
    const bool filtered = !m_enableFilter.empty() && record.key.find(m_enableFilter) == std::string::npos;
    const bool on = enable && !filtered;
    if (record.window)
        record.window->setEnabled(on);
    for (const int id : WindowIds(record))
        if (QWidget* window = Window(id))
            window->setEnabled(on);
    record.flags = enable ? record.flags & ~kDisabled : record.flags | kDisabled;
    for (Record* child : record.children)
        EnableRecord(*child, enable);
}

void CDynamicControls::HideRecord(Record& record, bool hide)
{
    record.flags = hide ? record.flags | kHidden : record.flags & ~kHidden;
    const bool filtered = !m_enableFilter.empty() && record.key.find(m_enableFilter) == std::string::npos;
    std::vector<QWidget*> windows;
    if (record.window)
        windows.push_back(record.window);
    for (const int id : WindowIds(record))
        if (QWidget* window = Window(id))
            windows.push_back(window);
    for (QWidget* window : windows) {
        window->setVisible(!hide);
        if (!hide && !filtered)
            window->setEnabled(true);
    }
    record.flags = hide ? record.flags | kDisabled : record.flags & ~kDisabled;
    for (Record* child : record.children)
        HideRecord(*child, hide);
}

void CDynamicControls::CollapseRecord(Record& record, bool collapse)
{
    HideRecord(record, collapse);
    if (collapse != ((record.flags & kCollapsed) != 0))
        record.flags |= kCollapseChanged;
    record.flags &= ~kHidden;
    record.flags = collapse ? record.flags | kCollapsed : record.flags & ~kCollapsed;
}

void CDynamicControls::ConnectSignals(Record& record)
{
    QWidget* control = Window(record.controlId ? record.controlId : record.labelId);
    Record* r = &record;
    const auto live = [this] { return m_built && !m_refreshing; };
    switch (record.kind) {
    case kNumberEdit:
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, r, live] {
                if (live())
                    OnNumberEditFinished(*r);
            });
        if (CSpinArrows* spin = record.spinId ? m_spins[record.spinId] : nullptr)
            spin->onStepped = [this, r, live](int position) {
                if (live())
                    OnSpinScroll(*r, position);
            };
        break;
    case kTextEdit:
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, r, live] {
                if (live())
                    OnTextEditFinished(*r);
            });
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this, r, edit, live] {
                if (live() && edit->hasFocus() && TextEditReports(*r))
                    OnValueEditing(r->key);
            });
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
            // A text of several lines takes Enter as a line break: it is done with when the focus leaves it.
            new FocusLossWatcher(*edit, [this, r, live] {
                if (live())
                    OnTextEditFinished(*r);
            });
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, r, edit, live] {
                if (live() && edit->hasFocus() && TextEditReports(*r))
                    OnValueEditing(r->key);
            });
        }
        break;
    case kColorButton:
        if (auto* button = dynamic_cast<CColorPickerButton*>(control))
            button->onChosen = [this, r, live] {
                if (live())
                    OnValueChanged(r->key);
            };
        break;
    case kCombo:
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            QObject::connect(combo, &QComboBox::activated, combo, [this, r, live](int) {
                if (live())
                    OnComboChosen(*r);
            });
            if (QLineEdit* edit = combo->lineEdit())
                QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, r, live] {
                    if (live())
                        OnComboChosen(*r);
                });
        }
        break;
    case kCheckBox:
        if (auto* box = qobject_cast<QCheckBox*>(control))
            QObject::connect(box, &QCheckBox::clicked, box, [this, r, box, live] {
                if (!live())
                    return;
                // Qt steps unchecked, mixed, checked; the user only ever steps between checked and unchecked, and
                // a mixed box becomes unchecked.
                if (box->checkState() == Qt::PartiallyChecked)
                    box->setCheckState(Qt::Checked);
                else if (box->checkState() == Qt::Checked)
                    box->setCheckState(Qt::Unchecked);
                OnValueChanged(r->key);
            });
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            // A picture button toggles between on and off; a mixed value turns on.
            QObject::connect(button, &QAbstractButton::clicked, button, [this, r, live] {
                if (live())
                    OnValueChanged(r->key);
            });
        break;
    case kRadio:
    case kIconRadio:
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, button, [this, r, live] {
                if (!live())
                    return;
                const std::string group = GroupKeyOf(r->key);
                if (Record* owner = FindControl(group))
                    for (Record* option : owner->children)
                        if (auto* other = qobject_cast<QAbstractButton*>(Window(option->labelId)))
                            other->setChecked(option == r);
                OnValueChanged(group);
            });
        break;
    case kButton:
        if (auto* button = qobject_cast<QPushButton*>(control))
            QObject::connect(button, &QPushButton::clicked, button, [this, r, button, live] {
                if (!live())
                    return;
                if (r->flags & kToggleButton) {
                    r->intValue = r->intValue ? 0 : 1;
                    button->setChecked(r->intValue != 0);
                }
                OnValueChanged(r->key);
            });
        break;
    case kSlider:
        if (auto* slider = qobject_cast<QSlider*>(control)) {
            // The slider reports a move before it takes the new position: the host reads it already moved.
            QObject::connect(slider, &QSlider::sliderMoved, slider, [this, r, slider, live](int position) {
                slider->setValue(position);
                if (live())
                    OnValueEditing(r->key);
            });
            QObject::connect(slider, &QSlider::sliderReleased, slider, [this, r, live] {
                if (live())
                    OnValueChanged(r->key);
            });
        }
        break;
    case kListBox:
        if (auto* list = qobject_cast<QListWidget*>(control)) {
            QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, r, live] {
                if (live())
                    OnValueChanged(r->key);
            });
        }
        break;
    default:
        break;
    }
}

/// An edited number is reported when its text changed since it was shown, or when the row had no value.
void CDynamicControls::OnNumberEditFinished(Record& record)
{
    auto* edit = qobject_cast<QLineEdit*>(Window(record.controlId));
    if (!edit)
        return;
    const std::string text = edit->text().trimmed().toStdString();
    if (text == record.textValue && record.valueCount > 0)
        return;
    const std::optional<double> parsed = ParseNumber(text);
    if (!parsed && record.doubleValue == 0.0)
        return;
    if (parsed && record.spinId) {
        const double points = record.measureKind == kPlainNumber
            ? *parsed
            : CurrentHost().Units().ToPoints(record.measureKind, *parsed);
        m_spins[record.spinId]->SetPosition(static_cast<int>(points * std::pow(10.0, record.decimals)));
    }
    OnValueChanged(record.key);
}

bool CDynamicControls::TextEditReports(const Record& record) const
{
    const std::string text = GetStringValue(record.key);
    const bool leftMixed = text.empty() && record.textValue == kMixedText;
    if (leftMixed)
        return false;
    return text != record.textValue || record.valueCount == 0 || AcceptEditedText(record.key);
}

void CDynamicControls::OnTextEditFinished(Record& record)
{
    if (TextEditReports(record))
        OnValueChanged(record.key);
}

void CDynamicControls::OnComboChosen(Record& record)
{
    auto* combo = qobject_cast<QComboBox*>(Window(record.controlId));
    if (!combo)
        return;
    const std::string text = combo->currentText().toStdString();
    const bool leftMixed = text.empty() && record.textValue == kMixedText;
    if (leftMixed || text == record.textValue)
        return;
    record.textValue = text;
    OnValueChanged(record.key);
}

namespace {

QString WithoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QChar(' '))
        --end;
    return text.left(end);
}

} // namespace

/// Fills a combo box's list from the host as it opens, keeping the shown choice selected when it is listed.
void CDynamicControls::OnComboDropDown(Record& record)
{
    auto* combo = qobject_cast<QComboBox*>(Window(record.controlId));
    if (!combo)
        return;
    std::vector<std::string> names;
    std::vector<int> values;
    GetComboItems(record.key, names, values);
    const QString remembered = combo->currentText();
    // A value shown padded with blanks, as names from fixed-width records are, is the listed name without them.
    const QString unpadded = WithoutTrailingBlanks(remembered);
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    combo->clear();
    int match = -1;
    int unpaddedMatch = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromStdString(names[i]);
        combo->addItem(name, i < values.size() ? values[i] : static_cast<int>(i));
        if (match < 0 && name == remembered)
            match = static_cast<int>(i);
        if (unpaddedMatch < 0 && WithoutTrailingBlanks(name) == unpadded)
            unpaddedMatch = static_cast<int>(i);
    }
    if (match < 0 && !unpadded.isEmpty())
        match = unpaddedMatch;
    combo->setCurrentIndex(match);
    if (match < 0 && combo->isEditable())
        combo->setEditText(remembered);
    m_refreshing = wasRefreshing;
}

void CDynamicControls::OnSpinScroll(Record& record, int position)
{
    const double value = position / std::pow(10.0, record.decimals);
    if (value == record.doubleValue && record.valueCount > 0)
        return;
    record.doubleValue = value;
    const std::string text = NumberText(record, value);
    if (auto* edit = qobject_cast<QLineEdit*>(Window(record.controlId))) {
        edit->setText(QString::fromStdString(text));
        edit->setFocus();
    }
    record.textValue = text;
    OnValueChanged(record.key);
}

} // namespace corvantia
