/*
 * Edits the stitch settings of columns: type, density, lengths, underlays, width adjustment and
 * splitting. Everything passes through m_values: the load methods fill it from the defaults or the
 * objects, UpdateData(false) shows it, UpdateData(true) reads the edits back, and the store
 * methods write it out. Choices in lists and dialogs go into m_values at once. A new type runs
 * ApplyTypeRules, which shows and hides controls, may put in a default density and may change the
 * corners page. Since ShowValues rewrites every edit, typed text has to be read before it runs.
 */
#include "app/panels/classic/ColumnProp.h"

#include "app/panels/classic/AccordionProp.h"
#include "app/panels/classic/ColumnDialogs.h"
#include "app/panels/classic/PageControls.h"
#include "app/panels/classic/PropertyPages.h"
#include "document/pages/LetteringValues.h"
#include "document/pages/PageContext.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

// Pairs a list text with its code. The code becomes the item's data, so lookups go by code and not
// by the place in the list.
struct TypeEntry {
    const char* text;
    int type;
};
constexpr TypeEntry kTypes[]
    = {{"Satin", ColumnStitch::kSatin}, {"Fill", ColumnStitch::kFill}, {"E Stitch", ColumnStitch::kEStitch},
        {"Zigzag", ColumnStitch::kZigzag}, {"Edge Fill", ColumnStitch::kEdgeFill}, {"Tackle", ColumnStitch::kTackle},
        {"Custom E Stitch", ColumnStitch::kCustomEStitch}, {"Custom Edge Fill", ColumnStitch::kCustomEdgeFill}};
// The order matters here: TakeFabricAdjustment uses a fabric's underlay position as an index into
// this table, so position 2 means "Center Walk" and position 4 no underlay.
constexpr TypeEntry kUnderlays[] = {{"Double ZigZag", UnderlayType::kDoubleZigzag}, {"Zigzag", UnderlayType::kZigzag},
    {"Center Walk", UnderlayType::kCentreWalk}, {"Edge Walk", UnderlayType::kEdgeWalk},
    {"(No Underlay)", ColumnUnderlay::kNone}};
constexpr const char* kEffectsOnText = "Effects On";
constexpr const char* kEffectsCaption = "Column Effects";
/// The effects page set of columns, not the distortion of complex fills.
constexpr std::uint32_t kOrdinaryEffects = 0x80000000u;
constexpr const char* kDensityText = "Density:";
constexpr const char* kCustomDensityText = "Custom Density";
/// Shows every number, 0 included: a 0 means "not given" and is never stored.
constexpr double kShowEveryValue = DBL_MAX;

QString Units(int kind)
{
    return QString::fromStdString(CurrentHost().Units().GetUnitsText(kind));
}

/// A row of a label, an edit and its unit, shown and hidden as one.
QWidget* EditRow(
    QWidget* parent, const QString& label, QLineEdit*& edit, const QString& unit, QLabel** labelOut = nullptr)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(label, row);
    text->setMinimumWidth(120);
    edit = new QLineEdit(row);
    layout->addWidget(text);
    layout->addWidget(edit, 1);
    if (!unit.isEmpty())
        layout->addWidget(new QLabel(unit, row));
    // Only the density row asks for its label, because UpdateLabels changes that text.
    if (labelOut)
        *labelOut = text;
    return row;
}

void Show(QLineEdit& edit, double value)
{
    // ExchangeNumber takes the number by reference, so it works on a copy and the caller's value
    // stays as it is.
    double shown = value;
    ExchangeNumber(edit, false, shown, kShowEveryValue);
}

/// Reads an edit whose 0 or blank means "not given".
bool Read(QLineEdit& edit, double& value)
{
    // The number is read into a local first, so a refused edit leaves the caller's value
    // untouched.
    double read = value;
    if (!ExchangeNumber(edit, true, read, 0.0))
        return false;
    value = read;
    return true;
}

bool ReadInt(QLineEdit& edit, int& value, int blank)
{
    double read = value;
    if (!ExchangeNumber(edit, true, read, blank))
        return false;
    // Rounds to the nearest whole number, halves upwards: 2.4 gives 2 and 2.5 gives 3.
    value = static_cast<int>(std::floor(read + 0.5));
    return true;
}

void SelectData(QComboBox& list, int value)
{
    // findData gives -1 for a code that is not in the list, and index -1 clears the selection. A
    // mixed type is shown this way.
    list.setCurrentIndex(list.findData(value));
}

bool IsFillLike(int type)
{
    return type == ColumnStitch::kFill || type == ColumnStitch::kEdgeFill;
}

bool IsCustom(int type)
{
    return type == ColumnStitch::kCustomEStitch || type == ColumnStitch::kCustomEdgeFill;
}

} // namespace

CColumnProp::CColumnProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;
    auto* layout = new QVBoxLayout(this);
    BuildStitchRows(*layout);
    m_underlayBox = new QGroupBox("Underlay", this);
    auto* underlays = new QHBoxLayout(m_underlayBox);
    // Index 0 is the primary underlay and index 1 the secondary; the methods that take a primary
    // flag rely on this.
    underlays->addWidget(BuildUnderlay("Primary", m_underlays[0], true));
    underlays->addWidget(BuildUnderlay("Secondary", m_underlays[1], false));
    layout->addWidget(m_underlayBox);
    BuildWidthAdjustment(*layout);
    layout->addStretch();
    m_saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    connect(m_saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    layout->addWidget(m_saveAsDefault, 0, Qt::AlignLeft);
}

void CColumnProp::BuildStitchRows(QVBoxLayout& layout)
{
    auto* top = new QHBoxLayout;
    m_type = new QComboBox(this);
    for (const TypeEntry& entry : kTypes)
        m_type->addItem(entry.text, entry.type);
    top->addWidget(m_type, 1);
    m_effectsLabel = new QLabel(this);
    top->addWidget(m_effectsLabel);
    m_effectsButton = new QPushButton("Effects", this);
    top->addWidget(m_effectsButton);
    connect(m_effectsButton, &QPushButton::clicked, this, [this] { OnEffects(); });
    layout.addLayout(top);
    connect(m_type, &QComboBox::activated, this, [this](int index) { OnTypeChosen(index); });

    layout.addWidget(EditRow(this, kDensityText, m_density, Units(PV_DENSITY), &m_densityLabel));
    auto* checks = new QGridLayout;
    m_autoDensity = new CClassicCheckBox("Auto-Density On:", this);
    m_autoDensityTable = new QPushButton("...", this);
    m_shortStitches = new CClassicCheckBox("Short Stitches On:", this);
    m_shortStitchParams = new QPushButton("...", this);
    for (QPushButton* button : {m_autoDensityTable, m_shortStitchParams})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance("...") * 3);
    checks->addWidget(m_autoDensity, 0, 0);
    checks->addWidget(m_autoDensityTable, 0, 1);
    checks->addWidget(m_shortStitches, 1, 0);
    checks->addWidget(m_shortStitchParams, 1, 1);
    layout.addLayout(checks);
    connect(m_autoDensity, &QCheckBox::clicked, this, [this] {
        // The new state is stored before UpdateLabels runs, which opens or closes the density edit
        // to match the check box.
        m_values.autoDensity = OnCheckBoxClicked(*m_autoDensity);
        UpdateLabels();
    });
    connect(m_shortStitches, &QCheckBox::clicked, this,
        [this] { m_values.shortStitches = OnCheckBoxClicked(*m_shortStitches); });
    connect(m_autoDensityTable, &QPushButton::clicked, this, [this] { OnEditAutoDensity(); });
    connect(m_shortStitchParams, &QPushButton::clicked, this, [this] { OnEditShortStitches(); });

    m_lengthRow = EditRow(this, "Stitch Length:", m_stitchLength, Units(PV_STITCH_LEN));
    layout.addWidget(m_lengthRow);
    m_partitionRow = new QWidget(this);
    auto* partitions = new QHBoxLayout(m_partitionRow);
    partitions->setContentsMargins(0, 0, 0, 0);
    m_partitions = new QLineEdit(m_partitionRow);
    m_sequence = new QLineEdit(m_partitionRow);
    partitions->addWidget(new QLabel("# Partitions:", m_partitionRow));
    partitions->addWidget(m_partitions);
    partitions->addWidget(new QLabel("Part. Seq:", m_partitionRow));
    partitions->addWidget(m_sequence);
    layout.addWidget(m_partitionRow);
    // The count is read into m_values first, since LimitSequence takes it from there. If an edit
    // is refused, the old limit stays.
    connect(m_partitions, &QLineEdit::editingFinished, this, [this] {
        if (UpdateData(true))
            LimitSequence();
    });
    connect(m_sequence, &QLineEdit::textEdited, this, [this] {
        RejectEditInput(*m_sequence, m_values.partitions != 0);
        SetModified();
    });
    layout.addWidget(EditRow(this, "Overlap:", m_overlap, "lines"));
    m_interior = new CClassicCheckBox("Interior Entry/Exit pts On:", this);
    layout.addWidget(m_interior);
    connect(
        m_interior, &QCheckBox::clicked, this, [this] { m_values.interiorEntryExit = OnCheckBoxClicked(*m_interior); });

    auto* split = new QHBoxLayout;
    m_autoSplit = new CClassicCheckBox("Auto-Split", this);
    split->addWidget(m_autoSplit);
    m_maximumLengthRow = EditRow(this, "Max Length:", m_maximumLength, Units(PV_STITCH_LEN));
    split->addWidget(m_maximumLengthRow, 1);
    layout.addLayout(split);
    connect(m_autoSplit, &QCheckBox::clicked, this, [this] {
        m_values.autoSplit = OnCheckBoxClicked(*m_autoSplit);
        ApplyTypeRules(m_values.type);
    });
    layout.addWidget(EditRow(this, "Min St. Length:", m_minimumStitchLength, Units(PV_STITCH_LEN)));
    for (QLineEdit* edit : {m_density, m_stitchLength, m_partitions, m_overlap, m_maximumLength, m_minimumStitchLength})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

QGroupBox* CColumnProp::BuildUnderlay(const char* title, UnderlayControls& controls, bool primary)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(group);
    controls.type = new QComboBox(group);
    for (const TypeEntry& entry : kUnderlays)
        controls.type->addItem(entry.text, entry.type);
    layout->addWidget(controls.type);
    controls.widthRow = EditRow(group, "Width:", controls.width, "%");
    controls.densityRow = EditRow(group, "Density:", controls.density, Units(PV_DENSITY));
    controls.lengthRow = EditRow(group, "Stitch Length:", controls.length, Units(PV_STITCH_LEN));
    for (QWidget* row : {controls.widthRow, controls.densityRow, controls.lengthRow})
        layout->addWidget(row);
    // The chosen code must be stored here, because UpdateData(true) reads an underlay's three
    // edits but not its type list.
    connect(controls.type, &QComboBox::activated, this, [this, primary](int index) {
        (primary ? m_values.underlay1 : m_values.underlay2).type = UnderlayList(primary).itemData(index).toInt();
        UpdateUnderlayControls(primary);
        SetModified();
    });
    for (QLineEdit* edit : {controls.width, controls.density, controls.length})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return group;
}

void CColumnProp::BuildWidthAdjustment(QVBoxLayout& layout)
{
    auto* group = new QGroupBox(" Column Width Adjustment / Pull Comp", this);
    auto* grid = new QGridLayout(group);
    // The left column holds percentages and the right one absolute widths, with the smallest and
    // largest width in the third row. The lock ties X to Y within a column, never a percentage to
    // an absolute width.
    const auto add = [group, grid](int row, int column, const char* label, QLineEdit*& edit, const QString& unit) {
        grid->addWidget(EditRow(group, label, edit, unit), row, column);
    };
    add(0, 0, "X :", m_widthXPercent, "%");
    add(1, 0, "Y :", m_widthYPercent, "%");
    add(0, 1, "X :", m_widthX, Units(PV_COLUMN_WIDTH));
    add(1, 1, "Y :", m_widthY, Units(PV_COLUMN_WIDTH));
    add(2, 0, "Min Width:", m_minimumWidth, Units(PV_COLUMN_WIDTH));
    add(2, 1, "Max Width:", m_maximumWidth, Units(PV_COLUMN_WIDTH));
    m_lock = new QCheckBox("Lock", group);
    grid->addWidget(m_lock, 3, 0);
    layout.addWidget(group);
    connect(
        m_widthXPercent, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_widthXPercent, *m_widthYPercent); });
    connect(
        m_widthYPercent, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_widthYPercent, *m_widthXPercent); });
    connect(m_widthX, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_widthX, *m_widthY); });
    connect(m_widthY, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_widthY, *m_widthX); });
    for (QLineEdit* edit : {m_minimumWidth, m_maximumWidth})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_lock, &QCheckBox::clicked, this, [this](bool on) {
        m_values.lockXY = on;
        // Switching the lock on makes Y follow X at once, for both the percentage and the absolute
        // pair. Switching it off leaves the four texts as they are.
        if (on) {
            m_widthYPercent->setText(m_widthXPercent->text());
            m_widthY->setText(m_widthX->text());
        }
        SetModified();
    });
}

// Copies the text as typed, even half a number; it is parsed later by UpdateData(true). setText
// raises no textEdited, so the two edits of a pair do not keep calling each other.
void CColumnProp::OnLockedEdit(QLineEdit& typed, QLineEdit& other)
{
    if (m_lock->isChecked() && other.text() != typed.text())
        other.setText(typed.text());
    SetModified();
}

// May be null, so callers test the result before they use it.
const CPrjDefaults* CColumnProp::Defaults() const
{
    return PageContext().defaults;
}

// Null when there is no such sibling or it is of another class, and callers have to test for that.
// ApplyTypeRules passes true because it goes on to work the page's controls, while StoreToObject
// passes false and only asks whether the page was shown.
CCornersProp* CColumnProp::CornersPage(bool load)
{
    return dynamic_cast<CCornersProp*>(FindSiblingPage(static_cast<std::uint32_t>(CCornersProp::kPageId), 0, load));
}

// Besides the general reasons, the page is skipped when no object of the context is a column that
// these values can edit.
bool CColumnProp::IsPageSkipped() const
{
    return CObjectPageCore::IsPageSkipped()
        || !ContextHolds([](const COutlines& object) { return CColumnValues::IsEditedColumn(object); });
}

void CColumnProp::LoadFromDefaults()
{
    if (const CPrjDefaults* defaults = Defaults())
        m_values.LoadFromDefaults(*defaults);
}

void CColumnProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

// Each object is merged into m_values as it comes. A null object carries no values; in pass 2 it
// marks the point where FinishLoading completes them, which needs the project defaults.
void CColumnProp::LoadFromObject(COutlines* object, int pass)
{
    if (object) {
        m_values.LoadFromObject(*object);
        return;
    }
    if (pass == 2 && Defaults())
        m_values.FinishLoading(*Defaults(), PageContext().mode == PageMode::kAllDesigns);
}

void CColumnProp::StoreToObject(COutlines& object)
{
    CCornersProp* corners = CornersPage(false);
    m_values.StoreToObject(object, corners && corners->WasShown());
}

void CColumnProp::SetEffectsFlag(bool on)
{
    m_values.effects = on;
    UpdateLabels();
}

// A custom density outranks everything else: its bit renames the density label and closes both the
// edit and the auto-density box, whatever that box says. Without it the density edit is closed
// only while auto-density is fully on (state 1); any other state leaves it open. The effects text
// appears for an effects bit, for a custom density or for the flag set through SetEffectsFlag.
void CColumnProp::UpdateLabels()
{
    const int word = m_values.effectsWord;
    const bool effects = (word & (CColumnValues::kEffectsBits | CColumnValues::kCustomDensityBit)) || m_values.effects;
    m_effectsLabel->setText(effects ? kEffectsOnText : "");
    if (word & CColumnValues::kCustomDensityBit) {
        m_densityLabel->setText(kCustomDensityText);
        m_density->setEnabled(false);
        m_autoDensity->setEnabled(false);
        return;
    }
    m_densityLabel->setText(kDensityText);
    m_autoDensity->setEnabled(true);
    m_density->setEnabled(CheckState(*m_autoDensity) != 1);
}

// Allows as many characters as there are partitions, but at least one: 4 partitions allow 4
// characters, and 0 allow 1. Lowering the limit also cuts text that is already in the edit.
void CColumnProp::LimitSequence()
{
    m_sequence->setMaxLength(std::max(m_values.partitions, 1));
}

void CColumnProp::ShowValues()
{
    CColumnValues& v = m_values;
    Show(*m_density, v.density);
    SetCheckState(*m_autoDensity, v.autoDensity);
    SetCheckState(*m_shortStitches, v.shortStitches);
    Show(*m_stitchLength, v.stitchLength);
    Show(*m_partitions, v.partitions);
    // The limit has to be set before the text. With an old limit of 3, a new sequence of 5
    // characters would otherwise be cut to 3.
    LimitSequence();
    m_sequence->setText(QString::fromStdString(FormatPartitionSequence(v.sequence)));
    // Only the mixed value is shown blank; an overlap of 0 is a real value and appears as "0".
    m_overlap->setText(v.overlap == CColumnValues::kMixedOverlap ? QString() : QString::number(v.overlap));
    SetCheckState(*m_interior, v.interiorEntryExit);
    for (const bool primary : {true, false}) {
        const ColumnUnderlayValues& values = primary ? v.underlay1 : v.underlay2;
        const UnderlayControls& controls = m_underlays[primary ? 0 : 1];
        SelectData(*controls.type, values.type);
        Show(*controls.width, values.width);
        Show(*controls.density, values.density);
        Show(*controls.length, values.stitchLength);
    }
    // The widths use kMixedWidth as their blank value and not 0, since 0 is an adjustment a user
    // can enter.
    ExchangeNumber(*m_widthXPercent, false, v.widthXPercent, CColumnValues::kMixedWidth);
    ExchangeNumber(*m_widthYPercent, false, v.widthYPercent, CColumnValues::kMixedWidth);
    ExchangeNumber(*m_widthX, false, v.widthX, CColumnValues::kMixedWidth);
    ExchangeNumber(*m_widthY, false, v.widthY, CColumnValues::kMixedWidth);
    ExchangeNumber(*m_minimumWidth, false, v.minimumWidth, CColumnValues::kMixedWidth);
    ExchangeNumber(*m_maximumWidth, false, v.maximumWidth, CColumnValues::kMixedWidth);
    m_lock->setChecked(v.lockXY);
    SetCheckState(*m_autoSplit, v.autoSplit);
    Show(*m_maximumLength, v.maximumLength);
    Show(*m_minimumStitchLength, v.minimumStitchLength);
}

// With save false, m_values goes to the controls; with save true, the controls go to m_values.
// Reading works on a copy that replaces m_values only at the end, so a false result leaves the
// stored values as they were. The stitch type, the underlay types, the density table and the short
// stitch width are not read here, because their own handlers have already stored them.
bool CColumnProp::UpdateData(bool save)
{
    if (!save) {
        if (m_values.type >= ColumnStitch::kCount)
            m_values.type = ColumnStitch::kMixed;
        SelectData(*m_type, m_values.type);
        ShowValues();
        m_shownType = m_values.type;
        // Passing kMixed as the previous type tells ApplyTypeRules that values were loaded and not
        // chosen, so it adjusts the controls but leaves the loaded density and the corners page
        // alone.
        ApplyTypeRules(ColumnStitch::kMixed);
        UpdateLabels();
        return true;
    }
    CColumnValues read = m_values;
    read.autoDensity = CheckState(*m_autoDensity);
    read.shortStitches = CheckState(*m_shortStitches);
    read.interiorEntryExit = CheckState(*m_interior);
    read.autoSplit = CheckState(*m_autoSplit);
    read.lockXY = m_lock->isChecked();
    // The chain stops at the first edit that fails, so the user is held up by one edit at a time.
    bool valid = Read(*m_density, read.density) && Read(*m_stitchLength, read.stitchLength)
        && ReadInt(*m_partitions, read.partitions, 0) && ReadInt(*m_overlap, read.overlap, CColumnValues::kMixedOverlap)
        && Read(*m_maximumLength, read.maximumLength) && Read(*m_minimumStitchLength, read.minimumStitchLength)
        && ExchangeNumber(*m_widthXPercent, true, read.widthXPercent, CColumnValues::kMixedWidth)
        && ExchangeNumber(*m_widthYPercent, true, read.widthYPercent, CColumnValues::kMixedWidth)
        && ExchangeNumber(*m_widthX, true, read.widthX, CColumnValues::kMixedWidth)
        && ExchangeNumber(*m_widthY, true, read.widthY, CColumnValues::kMixedWidth)
        && ExchangeNumber(*m_minimumWidth, true, read.minimumWidth, CColumnValues::kMixedWidth)
        && ExchangeNumber(*m_maximumWidth, true, read.maximumWidth, CColumnValues::kMixedWidth);
    for (const bool primary : {true, false}) {
        ColumnUnderlayValues& values = primary ? read.underlay1 : read.underlay2;
        const UnderlayControls& controls = m_underlays[primary ? 0 : 1];
        valid = valid && Read(*controls.width, values.width) && Read(*controls.density, values.density)
            && Read(*controls.length, values.stitchLength);
    }
    if (!valid)
        return false;
    if (!read.Validate())
        return false;
    const std::string sequence = m_sequence->text().toStdString();
    // The sequence is checked only for the plain fill type. A replacement is put into the edit
    // even when the check also refuses the text.
    if (read.type == ColumnStitch::kFill && !sequence.empty()) {
        const TextCheck check = CheckPartitionSequence(sequence, read.partitions);
        if (check.replacement)
            m_sequence->setText(QString::fromStdString(*check.replacement));
        if (!check.accepted) {
            PrepareEdit(*m_sequence);
            return false;
        }
    }
    // The edit is read again, and not the local string, because the check may have replaced its
    // text. A blank edit over a mixed sequence is skipped, so the mixed mark survives and is not
    // turned into an empty sequence.
    if (!sequence.empty() || read.sequence[0] != CColumnValues::kMixedSequence)
        read.sequence = ParsePartitionSequence(m_sequence->text().toStdString());
    m_values = read;
    return true;
}

// Fits the page to the type in m_values. With a real previous type it may also replace the density
// by a project default and set the method on the corners page; with kMixed it only shows, hides,
// opens and closes controls. It can end in ShowValues, so the edits must already have been read.
void CColumnProp::ApplyTypeRules(int previous)
{
    const int type = m_values.type;
    const bool decorative = m_values.decorativePresent;
    const bool fillLike = IsFillLike(type);
    // A custom E stitch shows the length only when a decorative is present, while a custom edge
    // fill shows it in any case.
    const bool lengthShown
        = fillLike || (type == ColumnStitch::kCustomEStitch && decorative) || (type == ColumnStitch::kCustomEdgeFill);
    m_lengthRow->setVisible(lengthShown);
    m_partitionRow->setVisible(fillLike);
    m_autoSplit->setVisible(
        type != ColumnStitch::kFill && type != ColumnStitch::kEStitch && type != ColumnStitch::kEdgeFill);
    m_maximumLengthRow->setVisible(!fillLike);
    // Only a satin or zigzag column whose auto-split is fully on (state 1) opens the maximum
    // length. The minimum length is open for the two fill types as well.
    const bool splitting = (type == ColumnStitch::kSatin || type == ColumnStitch::kZigzag) && m_values.autoSplit == 1;
    m_maximumLength->setEnabled(splitting);
    m_minimumStitchLength->setEnabled(splitting || fillLike);

    const bool eStitch = type == ColumnStitch::kEStitch;
    bool densitySet = false;
    // This part runs when an E stitch is entered or left, after a load, and for a custom E stitch.
    // A plain E stitch hides short stitches, auto-density and the underlays.
    if (previous == ColumnStitch::kEStitch || eStitch || previous == ColumnStitch::kMixed
        || type == ColumnStitch::kCustomEStitch) {
        for (QWidget* control : {static_cast<QWidget*>(m_shortStitches), static_cast<QWidget*>(m_shortStitchParams),
                 static_cast<QWidget*>(m_autoDensity), static_cast<QWidget*>(m_autoDensityTable),
                 static_cast<QWidget*>(m_underlayBox)})
            control->setVisible(!eStitch);
        if (previous != ColumnStitch::kMixed && !decorative && Defaults()) {
            // The defaults hold densities in points, while m_values holds them in the user's
            // units.
            m_values.density = CurrentHost().Units().FromPoints(PV_DENSITY,
                eStitch ? Defaults()->ColumnType2Density : Defaults()->StitchParams.m_dDensity, nullptr, false);
            // Remembers that the density is settled. Going from zigzag to E stitch also enters the
            // block below, which would otherwise overwrite the E stitch density with the ordinary
            // one.
            densitySet = true;
        }
        UpdateUnderlayControls(true);
        UpdateUnderlayControls(false);
    }
    const bool zigzagOrTackle = [](int t) { return t == ColumnStitch::kZigzag || t == ColumnStitch::kTackle; }(type);
    const bool fromZigzagOrTackle = previous == ColumnStitch::kZigzag || previous == ColumnStitch::kTackle;
    if (fromZigzagOrTackle || (previous != ColumnStitch::kMixed && zigzagOrTackle)) {
        // Leaving tackle takes the corners page back to its first method. UpdateData(true) then
        // moves the choice from that page's controls into its values.
        if (previous == ColumnStitch::kTackle)
            if (CCornersProp* corners = CornersPage(true);
                corners && corners->MethodList().currentIndex() != CCornersValues::kMethodType1) {
                corners->MethodList().setCurrentIndex(CCornersValues::kMethodType1);
                corners->UpdateData(true);
                corners->SetModified();
            }
        const CPrjDefaults* defaults = Defaults();
        // A negative number means that no default applies and the density stays. That is the case,
        // for example, when the type goes from zigzag to a custom edge fill.
        double points = -1.0;
        if (type == ColumnStitch::kZigzag && defaults) {
            points = defaults->ColumnType3Density;
        } else if (type == ColumnStitch::kTackle && defaults) {
            points = defaults->ColumnType5Density;
            if (CCornersProp* corners = CornersPage(true)) {
                // Compared before the list is set, so that the corners page is marked as modified
                // only if its method really changes. Both miter boxes are checked either way.
                const bool changed = corners->MethodList().currentIndex() != CCornersValues::kMethodType2;
                corners->MethodList().setCurrentIndex(CCornersValues::kMethodType2);
                for (const bool singleline : {true, false})
                    corners->MiterCheck(singleline).setCheckState(Qt::Checked);
                corners->UpdateData(true);
                if (changed)
                    corners->SetModified();
            }
        } else if (!IsCustom(type) && !densitySet && defaults) {
            points = defaults->StitchParams.m_dDensity;
        }
        if (points >= 0.0)
            m_values.density = CurrentHost().Units().FromPoints(PV_DENSITY, points, nullptr, false);
        ShowValues();
    } else if (densitySet) {
        ShowValues();
    }
}

// Shows only the rows that the underlay type uses: width and density for the zigzags, width and
// length for an edge walk, length alone for a center walk, none for no underlay. An E stitch
// column hides all three.
void CColumnProp::UpdateUnderlayControls(bool primary)
{
    const UnderlayControls& controls = m_underlays[primary ? 0 : 1];
    const int code = controls.type->currentData().toInt();
    // With nothing selected, currentData is empty and toInt gives 0, which could pass for a real
    // code, so the index is tested too.
    const bool real = controls.type->currentIndex() >= 0 && code != ColumnUnderlay::kNone
        && m_values.type != ColumnStitch::kEStitch;
    const bool zigzag = code == UnderlayType::kZigzag || code == UnderlayType::kDoubleZigzag;
    controls.lengthRow->setVisible(real && !zigzag);
    controls.densityRow->setVisible(real && zigzag);
    controls.widthRow->setVisible(real && code != UnderlayType::kCentreWalk);
}

// The edits are read while m_values still holds the old type, so a partition sequence is checked
// by the rules of the type it was typed for. If that fails, the list returns to the old type and
// nothing else changes.
void CColumnProp::OnTypeChosen(int index)
{
    const int previous = m_values.type;
    const int chosen = m_type->itemData(index).toInt();
    if (!UpdateData(true)) {
        SelectData(*m_type, previous);
        return;
    }
    m_values.type = chosen;
    ApplyTypeRules(previous);
    UpdateLabels();
    SetModified();
}

// Density and stitch length arrive in points and are converted, while the percentages are taken as
// they are. One pull compensation serves both X and Y. An underlay position outside the table
// leaves the current type in place, and only the primary underlay is touched.
void CColumnProp::TakeFabricAdjustment(const FabricColumnValues& fabric)
{
    const CMeasurements& units = CurrentHost().Units();
    m_values.density = units.FromPoints(PV_DENSITY, fabric.density, nullptr, false);
    m_values.widthXPercent = fabric.pullCompensationPercent;
    m_values.widthYPercent = fabric.pullCompensationPercent;
    ColumnUnderlayValues& underlay = m_values.underlay1;
    if (fabric.underlayPosition >= 0 && fabric.underlayPosition < static_cast<int>(std::size(kUnderlays)))
        underlay.type = kUnderlays[fabric.underlayPosition].type;
    underlay.stitchLength = units.FromPoints(PV_STITCH_LEN, fabric.underlayStitchLength, nullptr, false);
    underlay.width = fabric.underlayWidthPercent;
    // Showing the values this way runs the type rules with kMixed, so the fabric's density is not
    // replaced by a default.
    UpdateData(false);
    SetModified();
}

void CColumnProp::OnEffects()
{
    // An edit that cannot be read keeps the effects from opening.
    if (!UpdateData(true))
        return;
    const CPageContext& context = PageContext();
    ClassicPageSet set;
    set.caption = kEffectsCaption;
    set.parent = this;
    set.pagesLow = static_cast<std::uint32_t>(CAccordionProp::kPageId);
    set.pagesHigh = kOrdinaryEffects;
    set.mode = context.mode;
    set.document = context.document;
    set.defaults = context.defaults;
    // The nested page set runs between this push and its pop, so that the reload further down
    // works in this page's own context again.
    PushPageContext();
    BuildPropertyPages(set);
    PopPageContext();
    // The effects changed what the page shows: it loads again.
    m_values = CColumnValues{};
    // OnSetActive loads only a page that is not yet activated, so the mark has to be cleared
    // first.
    ClearActivated();
    OnSetActive();
    UpdateLabels();
}

void CColumnProp::OnEditAutoDensity()
{
    CAutoDensDialog dialog(this);
    dialog.SetTable(m_values.autoDensityTable.data());
    // The dialog works on its own copy, so after Cancel, or when an edit of the page is refused,
    // the stored table is unchanged.
    if (dialog.exec() != QDialog::Accepted || !UpdateData(true))
        return;
    dialog.GetTable(m_values.autoDensityTable.data());
    SetModified();
}

void CColumnProp::OnEditShortStitches()
{
    CShortStitchDialog dialog(this);
    // A stored width of 0 is not passed on, so the dialog then opens with its own starting value
    // of 100.
    if (m_values.shortStitchWidth != 0)
        dialog.SetWidthPercent(m_values.shortStitchWidth);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_values.shortStitchWidth = dialog.WidthPercent();
    SetModified();
}

} // namespace corvantia
