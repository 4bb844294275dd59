/*
 * Edits the name, the horizontal and vertical repeats and the preview flag of designs. Loading
 * merges the designs of the list into m_values, UpdateData moves those values to and from the
 * controls, and storing writes them into each design in the list. Spacings are held in points and
 * converted to the design size unit only on their way through UpdateData. OnAcross and OnDown
 * serve both the user's choice and a refresh by the page, which is why UpdateData(false) has to
 * protect the modified state around them.
 */
#include "app/panels/classic/DsgnGeneralProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvantia {

namespace {

using Across = CDesignValues::Across;

// One line of a drop-down list, with the stored value its text stands for.
struct Entry {
    const char* text;
    int value;
};

constexpr Entry kAcrossEntries[] = {{"Disabled", static_cast<int>(Across::Disabled)},
    {"By Count", static_cast<int>(Across::Count)}, {"By Needles", static_cast<int>(Across::Needles)}};
constexpr Entry kDownEntries[] = {{"Disabled", static_cast<int>(RepeatMode::Disabled)},
    {"Step And Repeat", static_cast<int>(RepeatMode::StepAndRepeat)},
    {"First To Last", static_cast<int>(RepeatMode::FirstToLast)},
    {"Along Path", static_cast<int>(RepeatMode::AlongPath)}};

QComboBox* MakeList(QWidget* parent, std::initializer_list<Entry> entries)
{
    auto* list = new QComboBox(parent);
    // The value travels as item data, so the page reads and finds entries by value and does not
    // depend on their position in the list.
    for (const Entry& entry : entries)
        list->addItem(entry.text, entry.value);
    return list;
}

/// The spacings are shown in the unit of design sizes.
double ShownSpacing(double points)
{
    // PageMixed::kDouble is a marker and not a length. Converting it would turn it into an
    // ordinary number that ExchangeNumber, which is given the same marker, could no longer
    // recognise.
    return points == PageMixed::kDouble ? points
                                        : CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, points, nullptr, false);
}

// The inverse of ShownSpacing, letting the marker through in the same way so that a mixed spacing
// survives a round trip.
double StoredSpacing(double shown)
{
    return shown == PageMixed::kDouble ? shown : CurrentHost().Units().ToPoints(PV_DESIGN_SIZE, shown);
}

void ShowAll(const std::vector<QWidget*>& controls, bool shown)
{
    for (QWidget* control : controls)
        control->setVisible(shown);
}

void EnableAll(const std::vector<QWidget*>& controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace

CDsgnGeneralProp::CDsgnGeneralProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_DESIGN_SIZE));
    const auto modified = [this] { SetModified(); };

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QGridLayout;
    m_name = new QLineEdit(this);
    nameRow->addWidget(new QLabel("Name:", this), 0, 0);
    nameRow->addWidget(m_name, 0, 1);
    layout->addLayout(nameRow);
    connect(m_name, &QLineEdit::textEdited, this, modified);

    auto* across = new QGroupBox(this);
    auto* acrossGrid = new QGridLayout(across);
    m_across = MakeList(across, {kAcrossEntries[0], kAcrossEntries[1], kAcrossEntries[2]});
    acrossGrid->addWidget(new QLabel("Horizontal Repeat:", across), 0, 0);
    acrossGrid->addWidget(m_across, 0, 1, 1, 2);
    auto* countLabel = new QLabel("#:", across);
    m_countAcross = new QLineEdit(across);
    m_spacingAcross = new QLineEdit(across);
    auto* spacingUnit = new QLabel(unit, across);
    acrossGrid->addWidget(countLabel, 1, 0);
    acrossGrid->addWidget(m_countAcross, 1, 1);
    acrossGrid->addWidget(m_spacingAcross, 2, 1);
    acrossGrid->addWidget(spacingUnit, 2, 2);
    m_needles = new QLineEdit(across);
    m_needleText = new QLabel(across);
    acrossGrid->addWidget(m_needles, 3, 1);
    acrossGrid->addWidget(m_needleText, 3, 2);
    // OnAcross shows one of these two groups and hides the other, so a control added to either row
    // has to be entered here as well.
    m_countControls = {countLabel, m_countAcross, m_spacingAcross, spacingUnit};
    m_needleControls = {m_needles, m_needleText};
    layout->addWidget(across);
    // activated is sent for a choice by the user and not for setCurrentIndex, so UpdateData must
    // call OnAcross itself; the vertical list works the same way.
    connect(m_across, &QComboBox::activated, this, [this] { OnAcross(); });
    // The text beside the box follows each keystroke, before the number has been taken into
    // m_values.
    connect(m_needles, &QLineEdit::textEdited, this, [this] {
        UpdateNeedleText();
        SetModified();
    });
    connect(m_countAcross, &QLineEdit::textEdited, this, modified);
    connect(m_spacingAcross, &QLineEdit::textEdited, this, modified);

    auto* down = new QGroupBox(this);
    auto* downGrid = new QGridLayout(down);
    m_down = MakeList(down, {kDownEntries[0], kDownEntries[1], kDownEntries[2], kDownEntries[3]});
    downGrid->addWidget(new QLabel("Vertical Repeat:", down), 0, 0);
    downGrid->addWidget(m_down, 0, 1, 1, 2);
    auto* downLabel = new QLabel("#:", down);
    m_countDown = new QLineEdit(down);
    m_spacingDown = new QLineEdit(down);
    auto* downUnit = new QLabel(unit, down);
    downGrid->addWidget(downLabel, 1, 0);
    downGrid->addWidget(m_countDown, 1, 1);
    downGrid->addWidget(m_spacingDown, 2, 1);
    downGrid->addWidget(downUnit, 2, 2);
    m_downControls = {downLabel, m_countDown, m_spacingDown, downUnit};
    layout->addWidget(down);
    connect(m_down, &QComboBox::activated, this, [this] { OnDown(); });
    connect(m_countDown, &QLineEdit::textEdited, this, modified);
    connect(m_spacingDown, &QLineEdit::textEdited, this, modified);

    auto* preview = new CClassicCheckBox("Preview", this);
    preview->setTristate(true);
    m_preview = preview;
    connect(preview, &QCheckBox::clicked, this, [this] { m_values.preview = OnCheckBoxClicked(*m_preview); });
    layout->addWidget(preview);
    layout->addStretch();
}

// In selection mode the page is offered whatever is selected. In whole design mode it needs a
// document with a current design, and in other modes it is skipped.
bool CDsgnGeneralProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    if (context.mode == PageMode::kSelection)
        return false;
    return context.mode != PageMode::kWholeDesign || !context.document || !context.document->GetCurrentDesign();
}

void CDsgnGeneralProp::LoadFromList(const std::vector<COutlines*>& list, int& pass)
{
    for (COutlines* object : list) {
        if (!object || object->ObjectType() != ObjectTypeCode::kDesign)
            continue;
        LoadFromObject(object, pass);
        // The first design loads with the incoming pass and later ones with 1, so three designs
        // starting from 0 load with 0, 1 and 1. LoadFromObject passes on pass 0 as the first load.
        // Other objects and null entries are stepped over before this line and do not use up the
        // first pass.
        pass = 1;
        m_bFound = true;
    }
}

void CDsgnGeneralProp::StoreToList(const std::vector<COutlines*>& list)
{
    for (COutlines* object : list)
        if (object && object->ObjectType() == ObjectTypeCode::kDesign)
            StoreToObject(*object);
}

void CDsgnGeneralProp::LoadFromObject(COutlines* object, int pass)
{
    // The cast yields null for a null pointer or an object that is not a design, and both are then
    // ignored.
    if (auto* design = dynamic_cast<CDesign*>(object))
        m_values.Load(*design, pass == 0);
}

void CDsgnGeneralProp::StoreToObject(COutlines& object)
{
    if (auto* design = dynamic_cast<CDesign*>(&object))
        m_values.Store(*design);
}

void CDsgnGeneralProp::UpdateNeedleText()
{
    // The loaded count is the fallback for text that cannot be parsed, such as a half-typed entry.
    // m_values itself is not changed here.
    int needles = m_values.needles;
    if (const auto typed = ParseIntOrMixed(m_needles->text().toStdString()))
        needles = *typed;
    m_needleText->setText(QString::fromStdString(CDesignValues::NeedleText(needles)));
}

void CDsgnGeneralProp::OnAcross()
{
    const auto across = static_cast<Across>(m_across->currentData().toInt());
    m_values.across = across;
    // The count controls stand in for "Disabled" too: that choice hides the needle row, shows the
    // count row and greys it out. "By Needles" shows the needle row enabled and hides the count
    // row.
    const bool byNeedles = across == Across::Needles;
    ShowAll(m_needleControls, byNeedles);
    ShowAll(m_countControls, !byNeedles);
    EnableAll(m_needleControls, across != Across::Disabled);
    EnableAll(m_countControls, across != Across::Disabled);
    if (byNeedles)
        UpdateNeedleText();
    SetModified();
}

// Unlike OnAcross this leaves m_values alone; the chosen kind is picked up from the list when
// UpdateData saves.
void CDsgnGeneralProp::OnDown()
{
    EnableAll(m_downControls, m_down->currentData().toInt() != static_cast<int>(RepeatMode::Disabled));
    SetModified();
}

bool CDsgnGeneralProp::UpdateData(bool save)
{
    if (save) {
        // Everything is collected in a copy that replaces m_values only at the end, so a refused
        // number, even in the last box, leaves the earlier values untouched.
        CDesignValues values = m_values;
        values.name = m_name->text().trimmed().toStdString();
        values.across = static_cast<Across>(m_across->currentData().toInt());
        // Index -1 means that no entry is selected, which is kept as the mixed kind and not read
        // as a real choice.
        values.repeatKind = m_down->currentIndex() < 0 ? CDesignValues::kMixedKind : m_down->currentData().toInt();
        double spacingAcross = ShownSpacing(values.spacingAcross);
        double spacingDown = ShownSpacing(values.spacingDown);
        if (!ExchangeWholeNumber(*m_needles, true, values.needles)
            || !ExchangeWholeNumber(*m_countAcross, true, values.countAcross)
            || !ExchangeNumber(*m_spacingAcross, true, spacingAcross, PageMixed::kDouble)
            || !ExchangeWholeNumber(*m_countDown, true, values.countDown)
            || !ExchangeNumber(*m_spacingDown, true, spacingDown, PageMixed::kDouble))
            return false;
        // Converting back waits until all five boxes have been accepted, since the local spacings
        // are in the shown unit until then.
        values.spacingAcross = StoredSpacing(spacingAcross);
        values.spacingDown = StoredSpacing(spacingDown);
        values.preview = CheckState(*m_preview);
        m_values = values;
        return true;
    }
    m_name->setText(QString::fromStdString(m_values.name));
    ExchangeWholeNumber(*m_needles, false, m_values.needles);
    ExchangeWholeNumber(*m_countAcross, false, m_values.countAcross);
    double spacingAcross = ShownSpacing(m_values.spacingAcross);
    double spacingDown = ShownSpacing(m_values.spacingDown);
    ExchangeNumber(*m_spacingAcross, false, spacingAcross, PageMixed::kDouble);
    ExchangeWholeNumber(*m_countDown, false, m_values.countDown);
    ExchangeNumber(*m_spacingDown, false, spacingDown, PageMixed::kDouble);
    SetCheckState(*m_preview, m_values.preview);
    m_across->setCurrentIndex(m_across->findData(static_cast<int>(m_values.across)));
    // A kind without an entry gives index -1 and an empty selection, which the save branch reads
    // back as mixed. The indexes must be set before OnAcross and OnDown, because both work from
    // the current entry.
    m_down->setCurrentIndex(m_down->findData(m_values.repeatKind));
    // Showing the loaded choices is no edit of the user's.
    const int modified = m_nModified;
    OnAcross();
    OnDown();
    m_nModified = modified;
    NotifySheet();
    // OnAcross refreshes this text only for "By Needles", so this call covers the other choices.
    UpdateNeedleText();
    return true;
}

} // namespace corvantia
