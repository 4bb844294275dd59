#include "app/panels/classic/ScaleProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {

namespace {

/// The two switches of the page that every scale page of the running program shares.
struct SharedScaleSwitches {
    bool proportional = true;
    bool expandedProcessing = false;
};

SharedScaleSwitches& SharedSwitches()
{
    static SharedScaleSwitches switches;
    return switches;
}

constexpr const char* kFactorLabels[] = {"Column Density:", "Walk/Underlay Stitch Length:", "Fill Density:",
    "Fill Stitch Length:", "Column Fill Density:", "Column Fill Stitch Length:"};
enum Factor { kColumnDensity, kWalkLength, kFillDensity, kFillLength, kColumnFillDensity, kColumnFillLength };

QString UnitText(int kind)
{
    return QString::fromStdString(CurrentHost().Units().GetUnitsText(kind));
}

QHBoxLayout* WithUnit(QWidget* control, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(control, 1);
    row->addWidget(new QLabel(unit));
    return row;
}

int& FactorOf(CScaleValues& values, int index)
{
    int* factors[] = {&values.columnDensity, &values.walkLength, &values.fillDensity, &values.fillLength,
        &values.columnFillDensity, &values.columnFillLength};
    return *factors[index];
}

} // namespace

CScaleProp::CScaleProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    auto* layout = new QVBoxLayout(this);
    BuildSize(*layout);
    BuildFactors(*layout);
    BuildColumnWidth(*layout);
    layout->addStretch();
}

void CScaleProp::BuildSize(QVBoxLayout& layout)
{
    auto* size = new QGroupBox(" Size ", this);
    auto* form = new QFormLayout(size);
    m_proportional = new QCheckBox(size);
    form->addRow("Proportional:", m_proportional);
    m_width = new QLineEdit(size);
    m_height = new QLineEdit(size);
    form->addRow("Width:", WithUnit(m_width, UnitText(PV_DESIGN_SIZE)));
    form->addRow("Height:", WithUnit(m_height, UnitText(PV_DESIGN_SIZE)));
    m_horizontal = new QLineEdit(size);
    m_vertical = new QLineEdit(size);
    form->addRow("Horizontal:", WithUnit(m_horizontal, "%"));
    form->addRow("Vertical:", WithUnit(m_vertical, "%"));
    layout.addWidget(size);

    const std::pair<QLineEdit*, int> linked[] = {{m_horizontal, kHorizontalTyped}, {m_vertical, kVerticalTyped},
        {m_width, kWidthTyped}, {m_height, kHeightTyped}};
    for (const auto& [edit, typed] : linked) {
        connect(edit, &QLineEdit::textEdited, this, [this, typed = typed] {
            m_typed |= typed;
            SetModified();
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, typed = typed] { OnLinkedEditLeft(typed); });
    }
    connect(m_proportional, &QCheckBox::clicked, this, [this](bool on) {
        m_values.proportional = on;
        SharedSwitches().proportional = on;
        if (on) {
            m_values.ProportionalTicked();
            ShowValues();
        }
        SetModified();
    });
}

void CScaleProp::BuildFactors(QVBoxLayout& layout)
{
    auto* factors = new QGroupBox(" Scale Factors ", this);
    auto* form = new QFormLayout(factors);
    m_expanded = new QCheckBox("Expanded Stitch Processing:", factors);
    m_expanded->setLayoutDirection(Qt::RightToLeft);
    form->addRow(m_expanded);
    connect(m_expanded, &QCheckBox::clicked, this, [this](bool on) {
        m_values.expandedProcessing = on;
        SetModified();
    });
    for (std::size_t i = 0; i < m_factors.size(); ++i) {
        m_factors[i] = new QLineEdit(factors);
        form->addRow(kFactorLabels[i], WithUnit(m_factors[i], "%"));
        connect(m_factors[i], &QLineEdit::textEdited, this, [this] { SetModified(); });
    }
    layout.addWidget(factors);
}

void CScaleProp::BuildColumnWidth(QVBoxLayout& layout)
{
    m_columnGroup = new QGroupBox(" Column Width Adjustment / Pull Comp ", this);
    auto* grid = new QGridLayout(m_columnGroup);
    m_columnX = new QLineEdit(m_columnGroup);
    m_columnY = new QLineEdit(m_columnGroup);
    m_columnXOffset = new QLineEdit(m_columnGroup);
    m_columnYOffset = new QLineEdit(m_columnGroup);
    m_minimumWidth = new QLineEdit(m_columnGroup);
    m_lock = new QCheckBox("Lock", m_columnGroup);
    const QString width = UnitText(PV_COLUMN_WIDTH);
    grid->addWidget(new QLabel("X :"), 0, 0);
    grid->addLayout(WithUnit(m_columnX, "%"), 0, 1);
    grid->addWidget(new QLabel("X :"), 0, 2);
    grid->addLayout(WithUnit(m_columnXOffset, width), 0, 3);
    grid->addWidget(new QLabel("Y :"), 1, 0);
    grid->addLayout(WithUnit(m_columnY, "%"), 1, 1);
    grid->addWidget(new QLabel("Y :"), 1, 2);
    grid->addLayout(WithUnit(m_columnYOffset, width), 1, 3);
    grid->addWidget(new QLabel("Min Width:"), 2, 0);
    grid->addLayout(WithUnit(m_minimumWidth, width), 2, 1);
    grid->addWidget(m_lock, 2, 3);
    layout.addWidget(m_columnGroup);
    connect(m_columnX, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_columnX, *m_columnY); });
    connect(m_columnY, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_columnY, *m_columnX); });
    connect(
        m_columnXOffset, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_columnXOffset, *m_columnYOffset); });
    connect(
        m_columnYOffset, &QLineEdit::textEdited, this, [this] { OnLockedEdit(*m_columnYOffset, *m_columnXOffset); });
    connect(m_minimumWidth, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_lock, &QCheckBox::clicked, this, [this](bool on) {
        m_values.lockXY = on;
        if (on) {
            m_columnY->setText(m_columnX->text());
            m_columnYOffset->setText(m_columnXOffset->text());
        }
        SetModified();
    });

    m_pullGroup = new QGroupBox("Complex Fill Pull Compensation", this);
    auto* pull = new QHBoxLayout(m_pullGroup);
    m_pullPercent = new QLineEdit(m_pullGroup);
    m_pullOffset = new QLineEdit(m_pullGroup);
    pull->addLayout(WithUnit(m_pullPercent, "%"));
    pull->addLayout(WithUnit(m_pullOffset, "pts"));
    layout.addWidget(m_pullGroup);
    for (QLineEdit* edit : {m_pullPercent, m_pullOffset})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

void CScaleProp::OnLockedEdit(QLineEdit& typed, QLineEdit& other)
{
    if (m_lock->isChecked())
        other.setText(typed.text());
    SetModified();
}

bool CScaleProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    const bool objectMode = context.mode == PageMode::kAllDesigns || context.mode == PageMode::kWholeDesign
        || context.mode == PageMode::kSelection;
    return !objectMode || !context.hasObjects;
}

bool CScaleProp::TakeContextSize()
{
    const bool sized = m_values.TakeContextSize();
    setEnabled(sized);
    return sized;
}

void CScaleProp::LoadFromDefaults()
{
    m_values.proportional = SharedSwitches().proportional;
    m_values.expandedProcessing = SharedSwitches().expandedProcessing;
    m_kinds = CScaleValues::KindsOfContext();
    if (const CPrjDefaults* defaults = PageContext().defaults)
        m_values.LoadFromDefaults(*defaults, m_kinds.onlyExpanded);
    TakeContextSize();
}

void CScaleProp::LoadFromObject(COutlines* object, int pass)
{
    // The page scales the context as a whole: it loads the context's size once, and its column width
    // adjustment from the defaults.
    if (object || pass != 2)
        return;
    LoadFromDefaults();
}

void CScaleProp::StoreToDefaults(CPrjDefaults& defaults)
{
    if (m_values.Validate() == 0)
        m_values.StoreToDefaults(defaults, m_kinds.onlyExpanded);
}

void CScaleProp::StoreToObject(COutlines& object)
{
    m_values.AdjustObject(object);
}

bool CScaleProp::OnSetActive()
{
    const bool first = !m_bActivated;
    if (!COru4VisualObjPropPage::OnSetActive())
        return false;
    if (!first) {
        // Later activations measure the context again and keep the typed percentages.
        const double horizontal = m_values.horizontal;
        const double vertical = m_values.vertical;
        TakeContextSize();
        m_values.horizontal = horizontal;
        m_values.vertical = vertical;
        m_values.HorizontalChanged();
        m_values.VerticalChanged();
        ShowValues();
    }
    EnableByContent();
    return true;
}

void CScaleProp::EnableByContent()
{
    m_kinds = CScaleValues::KindsOfContext();
    for (int index = 0; index < static_cast<int>(m_factors.size()); ++index)
        FactorOf(m_values, index) = static_cast<int>(CScaleValues::kFullPercent);
    const ScaleKinds& k = m_kinds;
    const bool any = k.column || k.columnFill || k.fill || k.walk;
    const bool enabled[] = {k.column != 0, any, k.fill != 0, k.fill != 0, k.columnFill != 0, k.columnFill != 0};
    for (std::size_t i = 0; i < m_factors.size(); ++i)
        m_factors[i]->setEnabled(enabled[i]);
    m_columnGroup->setEnabled(k.columnWidth);
    m_pullGroup->setEnabled(k.pullCompensation);
    m_expanded->setVisible(k.expandedStitches);
    ShowValues();
}

void CScaleProp::ShowValues()
{
    m_showing = true;
    CScaleValues& v = m_values;
    m_proportional->setChecked(v.proportional);
    m_expanded->setChecked(v.expandedProcessing);
    ExchangeNumber(*m_width, false, v.width, CScaleValues::kMixed);
    ExchangeNumber(*m_height, false, v.height, CScaleValues::kMixed);
    ExchangeNumber(*m_horizontal, false, v.horizontal, CScaleValues::kMixed);
    ExchangeNumber(*m_vertical, false, v.vertical, CScaleValues::kMixed);
    for (int index = 0; index < static_cast<int>(m_factors.size()); ++index)
        m_factors[static_cast<std::size_t>(index)]->setText(QString::number(FactorOf(v, index)));
    ExchangeNumber(*m_columnX, false, v.columnX, CScaleValues::kMixed);
    ExchangeNumber(*m_columnY, false, v.columnY, CScaleValues::kMixed);
    ExchangeNumber(*m_columnXOffset, false, v.columnXOffset, CScaleValues::kMixed);
    ExchangeNumber(*m_columnYOffset, false, v.columnYOffset, CScaleValues::kMixed);
    ExchangeNumber(*m_minimumWidth, false, v.minimumWidth, CScaleValues::kMixed);
    m_lock->setChecked(v.lockXY);
    ExchangeNumber(*m_pullPercent, false, v.pullPercent, CScaleValues::kMixed);
    ExchangeNumber(*m_pullOffset, false, v.pullOffset, CScaleValues::kMixed);
    m_showing = false;
}

void CScaleProp::OnLinkedEditLeft(int typed)
{
    if (m_showing || !(m_typed & typed))
        return;
    QLineEdit* edits[] = {m_horizontal, m_vertical, m_width, m_height};
    double* values[] = {&m_values.horizontal, &m_values.vertical, &m_values.width, &m_values.height};
    const int index = typed == kHorizontalTyped ? 0 : typed == kVerticalTyped ? 1 : typed == kWidthTyped ? 2 : 3;
    const double before = *values[index];
    if (!ExchangeNumber(*edits[index], true, *values[index], before))
        return;
    m_typed &= ~typed;
    if (*values[index] == before)
        return;
    switch (typed) {
    case kHorizontalTyped:
        m_values.HorizontalChanged();
        break;
    case kVerticalTyped:
        m_values.VerticalChanged();
        break;
    case kWidthTyped:
        m_values.WidthChanged();
        break;
    default:
        m_values.HeightChanged();
        break;
    }
    ShowValues();
}

void CScaleProp::RunTypedUpdates()
{
    for (const int typed : {kHorizontalTyped, kVerticalTyped, kWidthTyped, kHeightTyped})
        if (m_typed & typed)
            OnLinkedEditLeft(typed);
}

bool CScaleProp::UpdateData(bool save)
{
    if (!save) {
        ShowValues();
        return true;
    }
    CScaleValues read = m_values;
    read.proportional = m_proportional->isChecked();
    read.expandedProcessing = m_expanded->isChecked();
    read.lockXY = m_lock->isChecked();
    bool valid = ExchangeNumber(*m_columnX, true, read.columnX, CScaleValues::kMixed)
        && ExchangeNumber(*m_columnY, true, read.columnY, CScaleValues::kMixed)
        && ExchangeNumber(*m_columnXOffset, true, read.columnXOffset, CScaleValues::kMixed)
        && ExchangeNumber(*m_columnYOffset, true, read.columnYOffset, CScaleValues::kMixed)
        && ExchangeNumber(*m_minimumWidth, true, read.minimumWidth, CScaleValues::kMixed)
        && ExchangeNumber(*m_pullPercent, true, read.pullPercent, CScaleValues::kMixed)
        && ExchangeNumber(*m_pullOffset, true, read.pullOffset, CScaleValues::kMixed);
    for (int index = 0; valid && index < static_cast<int>(m_factors.size()); ++index) {
        double factor = FactorOf(read, index);
        valid = ExchangeNumber(*m_factors[static_cast<std::size_t>(index)], true, factor, CScaleValues::kMixed);
        if (factor != CScaleValues::kMixed)
            FactorOf(read, index) = static_cast<int>(std::floor(factor + 0.5));
    }
    if (!valid)
        return false;
    // Blank column width edits leave the objects' values as they are.
    for (double* value : {&read.columnX, &read.columnY})
        if (*value == CScaleValues::kMixed)
            *value = CScaleValues::kFullPercent;
    for (double* value : {&read.columnXOffset, &read.columnYOffset, &read.minimumWidth})
        if (*value == CScaleValues::kMixed)
            *value = 0.0;
    if (const int field = read.Validate()) {
        QLineEdit* edits[]
            = {m_width, m_height, m_columnX, m_columnY, m_columnXOffset, m_columnYOffset, m_pullPercent, m_pullOffset};
        PrepareEdit(*edits[field - 1]);
        return false;
    }
    m_values = read;
    return true;
}

bool CScaleProp::OnApply()
{
    if (!IsModified())
        return COru4PropertyPage::OnApply();
    RunTypedUpdates();
    if (!UpdateData(true))
        return false;
    SharedSwitches().proportional = m_values.proportional;
    SharedSwitches().expandedProcessing = m_values.expandedProcessing;
    if (!m_values.Apply())
        return false;
    TakeContextSize();
    ShowValues();
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
