#pragma once

#include "app/panels/options/OptionPage.h"

#include <array>

class QButtonGroup;
class QRadioButton;

namespace corvantia {

/// "Measurement Units": the display unit of each kind of measurement, one row of unit buttons a kind.
class CMeasurementProp : public COptionPage {
public:
    static constexpr const char* kCaption = "Measurement Units";
    /// The kinds the page shows, from density to the grid.
    static constexpr int kRowCount = 13;
    static constexpr int kUnitCount = 5;

    explicit CMeasurementProp(const OptionEffects& effects);

    bool UpdateData(bool save) override;
    bool OnApply() override;

    /// The button of a unit (points, mm, cm, inches, French inches) in the row of a kind.
    QRadioButton& Button(int kind, int unit) const;

protected:
    void OnInitDialog() override;

private:
    const OptionEffects& m_effects;
    std::array<int, kRowCount> m_units{};
    std::array<QButtonGroup*, kRowCount> m_groups{};
};

} // namespace corvantia
