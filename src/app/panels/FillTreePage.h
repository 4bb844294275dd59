#pragma once

#include "app/panels/DynTreePageBase.h"

#include <string>
#include <vector>

namespace corvantia {

/// The top stitching of fills and columns: stitch type, density, the stitch line with its partitions, the
/// pattern of a pattern fill, trapunto and short stitches. The partition pattern and the pattern fill are chosen
/// from lists of the stored styles and of the library's patterns, or from their pictures. While the stitch type
/// follows the width, "..." opens the sheet's editor of the narrow and wide settings.
class CFillTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Top Stitching";
    static constexpr const char* kPartitionPatternKey = "fill.PartitionPattern";
    static constexpr const char* kPatternFillKey = "fill.PatternFillName";
    /// The buttons that show the choices of the two lists as pictures.
    static constexpr const char* kPartitionPreviewKey = "fill.PartitionPatternPreview";
    static constexpr const char* kPatternPreviewKey = "fill.PatternFillPreview";
    static constexpr const char* kAutoStitchTypeKey = "fill.AutoStitchType";
    /// The button that opens the editor of the automatic fill settings.
    static constexpr const char* kAutoStitchTypeEditKey = "fill.AutoStitchTypeEdit";
    /// The sections of the settings for narrow and for wide objects.
    static constexpr const char* kNarrowSection = "fill.auto1.";
    static constexpr const char* kWideSection = "fill.auto2.";
    /// The width that parts narrow from wide objects, shown as the end of the narrow range; the start of the
    /// narrow range and the start of the wide one only show.
    static constexpr const char* kThresholdKey = "fill.auto1.Range1b";
    static constexpr const char* kNarrowStartKey = "fill.auto1.Range1a";
    static constexpr const char* kWideStartKey = "fill.auto2.Range2a";

    explicit CFillTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void RefreshControl(Record* record = nullptr) override;
    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnValueChanged(const std::string& key) override;

protected:
    /// The style editor's form: the page shows the narrow and wide settings of a style, by which an object's
    /// width chooses its fill, in place of the fill of the objects.
    void SetBuildAutoSection(bool on) { m_autoSection = on; }
    /// The narrow and wide settings sit side by side in one row rather than one below the other.
    void SetAutoSectionAsRow(bool on) { m_autoSectionAsRow = on; }

private:
    /// The rows of one fill block: `section` starts its keys, `groupPrefix` its group keys. The stored pattern
    /// lists belong to the objects' own block only.
    void AddFillRows(const std::string& section, const std::string& groupPrefix, bool styleLists);
    /// The narrow or wide settings with their width range.
    void AddAutoBlock(bool narrow);
    /// Notes a key whose row collapses without a value, and gives it back.
    std::string Collapsing(const std::string& key);
    /// Every key the rows made so far collapse when no value is supplied for them.
    void CollapseBuiltRows();
    /// The key without the page's prefix.
    std::string PlainKey(const std::string& key) const;
    /// Runs the picture dialog of a list and takes the chosen name into its key as if it had been picked.
    void ChooseByPicture(const std::string& key, bool patterns);

    bool m_autoSection = false;
    bool m_autoSectionAsRow = false;
    /// The keys of the rows built, which collapse when the selection supplies no value for them.
    std::vector<std::string> m_collapsingKeys;
};

/// The fill page of the style editors: the narrow and wide fill settings side by side, with their threshold.
class CFillTreeFabricStyleProp : public CFillTreeProp {
public:
    explicit CFillTreeFabricStyleProp(QWidget* parent = nullptr);
};

} // namespace corvantia
