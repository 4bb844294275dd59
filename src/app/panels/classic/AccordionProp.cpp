/*
 * Edits the random edge and the density curve of columns, keeping the settings in one m_values
 * that the curve view changes through a reference. Lists and check boxes write to it at once from
 * their handlers, while the three typed numbers stay in their fields until UpdateData(true) reads
 * and validates them. UpdateData(false) goes the other way and rebuilds the curve list. Choosing a
 * curve reads the numbers first, then builds the preset and lets AddCurveItem decide which
 * controls are enabled. The load and store methods pass m_values to and from defaults and objects
 * without touching the controls.
 */
#include "app/panels/classic/AccordionProp.h"

#include "app/panels/classic/AccordionView.h"
#include "app/panels/classic/PageControls.h"
#include "document/pages/ColumnValues.h"
#include "document/pages/PageContext.h"
#include "objects/core/Outlines.h"
#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/units/Measurements.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <tuple>

namespace corvantia {

namespace {

// Pairs a curve type with its list text. List items carry the type as their data, so lookups go by
// type and not by position.
struct CurveEntry {
    int type;
    const char* text;
};
constexpr CurveEntry kCurveTexts[]
    = {{CurveType::kNone, "None"}, {CurveType::kLinear, "Linear Increasing"}, {CurveType::kConvex, "Convex"},
        {CurveType::kExponential, "Exponential Increasing"}, {CurveType::kWave, "Wave Increasing"},
        {CurveType::kCustom, "Custom"}, {CurveType::kMix, "Accordion Mix"}, {CurveType::kAutoDensity, "Auto Density"}};
// The position of a text is the value kept in m_values.edge, so reordering the array would change
// what an existing value means.
constexpr const char* kEdgeTexts[] = {"None", "Edge One", "Edge Two", "Both"};
// The percent sign after %1 is followed by a space, so arg() leaves it as plain text; %3 takes the
// density unit.
constexpr const char* kCurrentPointText = "Current Point:  Length: %1 %  Density: %2 %3";

const char* CurveText(int type)
{
    // A type without an entry falls through to "None".
    for (const CurveEntry& entry : kCurveTexts)
        if (entry.type == type)
            return entry.text;
    return "None";
}

constexpr int kEchoDecimals = 4;

QString Echo(double value)
{
    return QString::fromStdString(FormatFixed(value, kEchoDecimals));
}

} // namespace

CAccordionProp::CAccordionProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;
    // The size must be set before the view is created below, because the view fixes its own size
    // from it in its constructor.
    m_values.SetDrawingSize(kViewWidth, kViewHeight);
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_DENSITY));

    auto* density = new QGroupBox("Custom Density", this);
    auto* densityLayout = new QVBoxLayout(density);
    auto* curveRow = new QHBoxLayout;
    m_curves = new QComboBox(density);
    m_invert = new CClassicCheckBox("Invert:", density);
    curveRow->addWidget(m_curves, 1);
    curveRow->addWidget(m_invert);
    densityLayout->addLayout(curveRow);
    auto* form = new QFormLayout;
    m_maximum = new QLineEdit(density);
    m_minimum = new QLineEdit(density);
    m_maximumEcho = new QLabel(density);
    m_minimumEcho = new QLabel(density);
    for (const auto& [label, edit, echo] :
        {std::tuple{"Max Density:", m_maximum, m_maximumEcho}, std::tuple{"Min Density:", m_minimum, m_minimumEcho}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(new QLabel(unit, density));
        row->addWidget(echo);
        form->addRow(label, row);
        // The bindings are copied by init captures, since structured bindings cannot be captured
        // by name before C++20. textEdited reports typing only, so the setText calls in UpdateData
        // do not mark the page as modified. Typing refreshes the echo, not m_values.
        connect(edit, &QLineEdit::textEdited, this, [this, edit = edit, echo = echo] {
            echo->setText(Echo(edit->text() == "." ? 0.0 : edit->text().toDouble()));
            SetModified();
        });
    }
    densityLayout->addLayout(form);
    m_view = new CAccordionView(m_values, density);
    densityLayout->addWidget(m_view, 0, Qt::AlignHCenter);
    m_currentPoint = new QLabel(density);
    densityLayout->addWidget(m_currentPoint);
    m_autoBlend = new CClassicCheckBox("Auto-Blend", density);
    densityLayout->addWidget(m_autoBlend);

    auto* edge = new QGroupBox("Random Edge", this);
    auto* edgeForm = new QFormLayout(edge);
    m_edge = new QComboBox(edge);
    for (const char* text : kEdgeTexts)
        m_edge->addItem(text);
    m_edgeWidth = new QLineEdit(edge);
    edgeForm->addRow("Edge:", m_edge);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_edgeWidth, 1);
    widthRow->addWidget(new QLabel("%", edge));
    edgeForm->addRow("Width:", widthRow);

    m_saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(density);
    layout->addWidget(edge);
    layout->addStretch();
    layout->addWidget(m_saveAsDefault, 0, Qt::AlignLeft);

    connect(m_curves, &QComboBox::activated, this, [this] { OnCurveChosen(); });
    connect(m_invert, &QCheckBox::clicked, this, [this] {
        // BuildPreset is passed only the type, so the new flag has to be in m_values before
        // OnCurveChosen rebuilds the curve.
        m_values.invert = OnCheckBoxClicked(*m_invert) == 1;
        OnCurveChosen();
    });
    // Unlike the invert flag, the state is kept as returned and goes back to SetCheckState
    // unconverted.
    connect(m_autoBlend, &QCheckBox::clicked, this, [this] { m_values.autoBlend = OnCheckBoxClicked(*m_autoBlend); });
    connect(m_edge, &QComboBox::activated, this, [this](int index) {
        m_values.edge = index;
        SetModified();
    });
    connect(m_edgeWidth, &QLineEdit::textEdited, this, [this] {
        // Set only by typing, not when UpdateData fills the field; the width itself is read in
        // UpdateData(true).
        m_values.widthEdited = true;
        SetModified();
    });
    connect(m_saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    // The view has already changed the points in m_values when it calls this. An inserted point
    // makes the curve a custom one, and the list must follow; a moved or deleted point only marks
    // the page as modified.
    m_view->onChanged = [this](bool inserted) {
        if (inserted) {
            m_values.type = CurveType::kCustom;
            AddCurveItem(CurveType::kCustom);
        }
        SetModified();
    };
    m_view->onCurrentPoint = [this](const CurvePoint* point) { ShowCurrentPoint(point); };
}

bool CAccordionProp::IsPageSkipped() const
{
    // Besides the base rule, the page needs an edited column in the context.
    return CObjectPageCore::IsPageSkipped()
        || !ContextHolds([](const COutlines& object) { return CColumnValues::IsEditedColumn(object); });
}

void CAccordionProp::LoadFromDefaults()
{
    // Without defaults in the context the current values stay as they are.
    if (const CPrjDefaults* defaults = PageContext().defaults)
        m_values.LoadFromDefaults(*defaults);
}

void CAccordionProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

void CAccordionProp::LoadFromObject(COutlines* object, int /*pass*/)
{
    if (object)
        m_values.LoadFromObject(*object);
}

void CAccordionProp::StoreToObject(COutlines& object)
{
    m_values.StoreToObject(object);
}

void CAccordionProp::RemoveItem(int type)
{
    // Positions shift as the special types come and go, so the item is found by its type; a type
    // not in the list is ignored.
    if (const int index = m_curves->findData(type); index >= 0)
        m_curves->removeItem(index);
}

void CAccordionProp::AddCurveItem(int type)
{
    int index = m_curves->findData(type);
    if (index < 0) {
        m_curves->addItem(CurveText(type), type);
        index = m_curves->count() - 1;
    }
    // Selecting in code does not emit activated, so this does not lead back into OnCurveChosen.
    m_curves->setCurrentIndex(index);
    const bool special = type == CurveType::kCustom || type == CurveType::kMix || type == CurveType::kAutoDensity;
    // A custom curve locks only the invert box: its points and densities stay editable. Mix and
    // auto density also lock the view, both density fields and the default button. Auto-blend is
    // available for every type but "None".
    m_invert->setEnabled(!special);
    const bool mix = type == CurveType::kMix || type == CurveType::kAutoDensity;
    m_view->setEnabled(!mix);
    m_saveAsDefault->setEnabled(!mix);
    m_minimum->setEnabled(type != CurveType::kMix && type != CurveType::kAutoDensity);
    m_maximum->setEnabled(type != CurveType::kMix && type != CurveType::kAutoDensity);
    m_autoBlend->setEnabled(type != CurveType::kNone);
}

void CAccordionProp::OnCurveChosen()
{
    // The typed densities must reach m_values before a preset is built; when a number is refused,
    // the type and the curve stay unchanged.
    if (!UpdateData(true))
        return;
    const int type = m_curves->currentData().toInt();
    m_values.type = type;
    // Choosing a preset leaves the drawn and the mixed curves behind.
    if (type != CurveType::kCustom)
        RemoveItem(CurveType::kCustom);
    if (type != CurveType::kMix)
        RemoveItem(CurveType::kMix);
    // Types up to kWave are presets whose points are built anew. The types above it keep the
    // points they have.
    if (type <= CurveType::kWave)
        m_values.BuildPreset(type);
    AddCurveItem(type);
    ShowCurrentPoint(nullptr);
    SetModified();
    // The view draws from the shared m_values and does not notice changes made here, so it has to
    // be told to repaint.
    m_view->update();
}

void CAccordionProp::ShowCurrentPoint(const CurvePoint* point)
{
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_DENSITY));
    // No point blanks the length and the density but keeps the unit, so the line does not vanish.
    if (!point) {
        m_currentPoint->setText(QString(kCurrentPointText).arg("", "", unit));
        return;
    }
    double length = 0.0;
    double density = 0.0;
    // The point is in view pixels; the length is shown as it comes back, while the density is
    // converted from points to the user's unit.
    m_values.ToCurveSpace(*point, length, density);
    const double shown = CurrentHost().Units().FromPoints(PV_DENSITY, density, nullptr, false);
    m_currentPoint->setText(QString(kCurrentPointText).arg(Echo(length), Echo(shown), unit));
}

bool CAccordionProp::UpdateData(bool save)
{
    CEffectsValues& v = m_values;
    if (!save) {
        m_curves->clear();
        // The loop needs the types from kNone to kWave to be consecutive; a value without a text
        // would be listed as "None". The special types are left out here, and AddCurveItem appends
        // the current one if it is special, so with a custom curve "Custom" follows the presets
        // and is selected.
        for (int type = CurveType::kNone; type <= CurveType::kWave; ++type)
            m_curves->addItem(CurveText(type), type);
        AddCurveItem(v.type);
        SetCheckState(*m_invert, v.invert ? 1 : 0);
        ExchangeNumber(*m_maximum, false, v.maximumDensity, DBL_MAX);
        ExchangeNumber(*m_minimum, false, v.minimumDensity, DBL_MAX);
        m_maximumEcho->setText(Echo(v.maximumDensity));
        m_minimumEcho->setText(Echo(v.minimumDensity));
        m_edge->setCurrentIndex(v.edge);
        ExchangeNumber(*m_edgeWidth, false, v.edgeWidth, 0.0);
        SetCheckState(*m_autoBlend, v.autoBlend);
        ShowCurrentPoint(nullptr);
        m_view->update();
        return true;
    }
    // The numbers go into a copy, so a refused field or a failed validation leaves m_values
    // untouched, even if the fields before it were read successfully.
    CEffectsValues read = v;
    if (!ExchangeNumber(*m_maximum, true, read.maximumDensity, v.maximumDensity)
        || !ExchangeNumber(*m_minimum, true, read.minimumDensity, v.minimumDensity)
        || !ExchangeNumber(*m_edgeWidth, true, read.edgeWidth, 0.0))
        return false;
    if (!read.Validate()) {
        // The density outside the range returns to its default; the user corrects the rest.
        ExchangeNumber(*m_maximum, false, read.maximumDensity, DBL_MAX);
        ExchangeNumber(*m_minimum, false, read.minimumDensity, DBL_MAX);
        m_maximumEcho->setText(Echo(read.maximumDensity));
        m_minimumEcho->setText(Echo(read.minimumDensity));
        PrepareEdit(read.maximumDensity != v.maximumDensity ? *m_maximum : *m_minimum);
        return false;
    }
    // Only the typed numbers are taken over; type, edge and check box states were already stored
    // by their own handlers.
    v.maximumDensity = read.maximumDensity;
    v.minimumDensity = read.minimumDensity;
    v.edgeWidth = read.edgeWidth;
    return true;
}

bool CAccordionProp::OnApply()
{
    return COru4VisualObjPropPage::OnApply();
}

} // namespace corvantia
