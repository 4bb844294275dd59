#pragma once

#include "app/panels/DynTreePageBase.h"

#include <string>
#include <utility>
#include <vector>

namespace corvantia {

/// The underlay of stitch objects: lettering's continuous underlay, automatic underlay and the primary and
/// secondary underlays. The style form adds four width bands, each with its own pair of underlays. While
/// automatic underlay is on, the manual rows are greyed.
class CUnderlayTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching::Underlay";
    static constexpr const char* kAutoUnderlayKey = "underlay.AutoUnderlay";
    static constexpr const char* kAutoUnderlayEditKey = "underlay.AutoUnderlayEdit";

    explicit CUnderlayTreeProp(QWidget* parent = nullptr, bool autoUnderlayBands = false);
    void BuildControls() override;
    void RefreshControl(Record* record = nullptr) override;
    void OnValueChanged(const std::string& key) override;

private:
    void AddUnderlayBlock(const std::string& group, const std::string& caption, const std::string& prefix);
    void AddWidthBand(int band);

    bool m_autoUnderlayBands;
    std::vector<std::string> m_collapsingKeys;
};

/// Pull compensation and column width limits of satin columns.
class CPullCompTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching::Pull Comp";

    explicit CPullCompTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// Cap, miter and smooth corners, each with a picture of what it does.
class CCornersTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching::Corners";

    explicit CCornersTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void AfterBuild() override;

private:
    /// The picture statics, by the picture each shows and the widget id of the static.
    std::vector<std::pair<const char*, int>> m_pictures;
};

/// Width and side of single-line columns; the custom side shows an offset and a slider between "Left" and
/// "Right".
class CSinglelineTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching::Singleline";

    explicit CSinglelineTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void RefreshControl(Record* record = nullptr) override;
};

} // namespace corvantia
