#include "app/panels/options/MeasurementProp.h"

#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace corvantia {

namespace {

constexpr std::array<const char*, CMeasurementProp::kRowCount> kRowLabels
    = {"Density", "Stitch Length", "Column Width", "Letter Height", "Letter Spacing", "Letter Arc Radius",
        "Design Size", "Cursor Position", "Ruler", "Pattern Fill Size", "Connectors", "Hoops", "Grid/Grid Ruler"};
constexpr std::array<const char*, CMeasurementProp::kUnitCount> kUnitLabels = {"points", "mm", "cm", "inches", "fr in"};

constexpr int kPatternFillSizeRow = PV_PATTERN_FILL_SIZE;
constexpr int kHoopsRow = PV_HOOPS;

std::vector<int>& UnitTable()
{
    std::vector<int>& units = CurrentHost().Units().m_units;
    if (units.size() < CMeasurementProp::kRowCount)
        throw std::invalid_argument("the unit table lacks measurement kinds");
    return units;
}

} // namespace

CMeasurementProp::CMeasurementProp(const OptionEffects& effects) : COptionPage(kCaption), m_effects(effects)
{
    m_units.fill(-1);
    auto* grid = new QGridLayout;
    for (int unit = 0; unit < kUnitCount; ++unit)
        grid->addWidget(new QLabel(kUnitLabels[unit], this), 0, unit + 1, Qt::AlignCenter);
    for (int kind = 0; kind < kRowCount; ++kind) {
        auto* label = new QLabel(kRowLabels[kind], this);
        grid->addWidget(label, kind + 1, 0);
        auto* group = new QButtonGroup(this);
        for (int unit = 0; unit < kUnitCount; ++unit) {
            auto* button = new QRadioButton(this);
            button->setAccessibleName(QString("%1 %2").arg(kRowLabels[kind], kUnitLabels[unit]));
            group->addButton(button, unit);
            grid->addWidget(button, kind + 1, unit + 1, Qt::AlignCenter);
            // Hoops are measured in centimetres or inches only.
            if (kind == kHoopsRow && unit < PU_CM)
                button->hide();
            if (kind == kPatternFillSizeRow)
                button->hide();
        }
        if (kind == kPatternFillSizeRow)
            label->hide();
        connect(group, &QButtonGroup::idClicked, this, [this] { SetModified(); });
        m_groups[kind] = group;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
}

QRadioButton& CMeasurementProp::Button(int kind, int unit) const
{
    return *static_cast<QRadioButton*>(m_groups.at(kind)->button(unit));
}

void CMeasurementProp::OnInitDialog()
{
    const std::vector<int>& units = UnitTable();
    std::copy_n(units.begin(), kRowCount, m_units.begin());
    UpdateData(false);
}

bool CMeasurementProp::UpdateData(bool save)
{
    for (int kind = 0; kind < kRowCount; ++kind) {
        if (save) {
            if (const int checked = m_groups[kind]->checkedId(); checked >= 0)
                m_units[kind] = checked;
        } else if (QAbstractButton* button = m_groups[kind]->button(m_units[kind])) {
            button->setChecked(true);
        }
    }
    return true;
}

bool CMeasurementProp::OnApply()
{
    if (IsModified()) {
        std::vector<int>& units = UnitTable();
        std::copy(m_units.begin(), m_units.end(), units.begin());
        CurrentHost().Units().Save(CurrentHost().Profile());
        if (m_effects.unitsChanged)
            m_effects.unitsChanged();
    }
    return COptionPage::OnApply();
}

} // namespace corvantia
