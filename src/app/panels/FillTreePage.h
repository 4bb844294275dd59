#pragma once

#include "app/panels/DynTreePageBase.h"

#include <string>
#include <vector>

namespace corvantia {

/// The top stitching of fills and columns: stitch type, density, the stitch line with its partitions, the
/// pattern of a pattern fill, trapunto and short stitches. The partition pattern and the pattern fill are chosen
/// from lists of the stored styles and of the library's patterns, or from their pictures.
class CFillTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching";
    static constexpr const char* kPartitionPatternKey = "fill.PartitionPattern";
    static constexpr const char* kPatternFillKey = "fill.PatternFillName";
    /// The buttons that show the choices of the two lists as pictures.
    static constexpr const char* kPartitionPreviewKey = "fill.PartitionPatternPreview";
    static constexpr const char* kPatternPreviewKey = "fill.PatternFillPreview";

    explicit CFillTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void RefreshControl(Record* record = nullptr) override;
    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnValueChanged(const std::string& key) override;

private:
    /// The key without the page's prefix.
    std::string PlainKey(const std::string& key) const;
    /// Runs the picture dialog of a list and takes the chosen name into its key as if it had been picked.
    void ChooseByPicture(const std::string& key, bool patterns);
};

} // namespace corvantia
