#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/PageContext.h"
#include "document/pages/QuickChangePresets.h"

#include <array>

class QAbstractSpinBox;
class QComboBox;
class QSpinBox;

namespace corvantia {

class CDensitySpin;

/// The classic "Quick Change" page: the four density, stitch length and complex-fill partition presets that the
/// quick-change commands set the design defaults from, kept in the user's profile.
class CStitchProperties final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = MakePageId(0, 1);
    static constexpr const char* kCaption = "Quick Change";
    static constexpr const char* kHelpTopic = "QuickChange.htm";
    static constexpr int kMostDensity = 200;

    CStitchProperties();
    ~CStitchProperties() override;

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    const CQuickChangePresets& Presets() const { return m_presets; }
    QAbstractSpinBox& DensityBox(int preset) const;
    QSpinBox& StitchLengthBox(int preset) const { return *m_lengths[static_cast<std::size_t>(preset)]; }
    QComboBox& PartitionList(int preset) const { return *m_partitions[static_cast<std::size_t>(preset)]; }

private:
    void ShowValues();

    CQuickChangePresets m_presets;
    std::array<CDensitySpin*, CQuickChangePresets::kCount> m_densities{};
    std::array<QSpinBox*, CQuickChangePresets::kCount> m_lengths{};
    std::array<QComboBox*, CQuickChangePresets::kCount> m_partitions{};
};

} // namespace corvantia
