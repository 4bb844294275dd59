#pragma once

#include "app/panels/DynTreePageBase.h"

namespace corvantia {

/// The parameters of walks: the stitch type, the decorative and sequin kinds, stitch length and retrace. Rows
/// that no selected object supplies collapse, except the stitch type.
class CWalkTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Walk";

    explicit CWalkTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// The tie-in, tie-off, automatic trim and automatic tie parameters of stitch objects.
class CTieInAndOffTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Tie In And Tie Off";

    static constexpr const char* kViewStylesKey = "ViewTieStyles";

    explicit CTieInAndOffTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    /// "Show Tie Types..." shows the lock stitch styles; every other key goes to the page.
    void OnValueChanged(const std::string& key) override;
};

} // namespace corvantia
