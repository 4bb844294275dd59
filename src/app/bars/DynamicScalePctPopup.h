#pragma once

#include "app/panels/DynPopup.h"

namespace corvantia {

/// The scale popup: the selection is scaled by a width and a height percentage, locked together or not, and
/// turned by an angle when Enter is pressed or the popup closes.
class CDynamicScalePctPopup final : public CDynPopup {
    Q_OBJECT
public:
    /// The command under which the change is recorded.
    static constexpr int kScaleCommand = 46287;

    bool LoadValues() override;
    bool ApplyValues() override;
    void BuildControls() override;
    void OnValueChanged(const std::string& key) override;

    bool IsLocked() const { return m_lock != 0; }

private:
    void HoldPercent(const char* key, const char* other);

    int m_lock = 1;
    double m_width = 100.0;
    double m_height = 100.0;
    double m_rotate = 0.0;
};

} // namespace corvantia
