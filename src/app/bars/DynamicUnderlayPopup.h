#pragma once

#include "app/panels/DynPopup.h"

namespace corvantia {

/// The underlay popup of the context bar: type, width mode, border margin, width, density, angle and stitch
/// length of the primary and the secondary underlay of the selected objects, side by side.
class CDynamicUnderlayPopup final : public CDynPopup {
    Q_OBJECT
public:
    static constexpr const char* kUnderlayGroup = "Top Stitching::Underlay";

    CDynamicUnderlayPopup();

    void BuildControls() override;

private:
    void BuildBox(const std::string& key, const std::string& caption, const std::string& prefix);
};

} // namespace corvantia
