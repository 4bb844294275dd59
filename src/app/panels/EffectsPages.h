#pragma once

#include "app/panels/DynTreePageBase.h"

namespace corvantia {

class CCustDensityView;

/// The stitch effects of fills and columns: random edge, custom density with its drawn curve, and the distortion
/// effect. The curve and the distortion box collapse when no selected object supplies them.
class CEffectsTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching::Effects";
    static constexpr const char* kCurveKey = "effects.CustomDensityPoints";
    /// The size of the curve window in pixels.
    static constexpr int kCurveWidth = 150;
    static constexpr int kCurveHeight = 100;

    explicit CEffectsTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    CCustDensityView* CurveView() const { return m_curve; }

private:
    CCustDensityView* m_curve = nullptr;
};

/// The fine parameters of fills: shortest stitch on a stitch line, overlap lines, interior entry and exit, travel
/// length, the stitch length filter, short stitches, and the winding and splice overlap of automatic processing.
class CFilterTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching::Advanced";

    explicit CFilterTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

} // namespace corvantia
