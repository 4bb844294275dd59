#pragma once

#include "app/bars/DynamicPropertyBar.h"
#include "app/panels/DynPopup.h"

#include <map>
#include <string>
#include <vector>

namespace corvantia {

class CCrossStitchDlgBar;
class CDynToolbar;
class COutlines;
class CommandActions;

/// The context bar: the properties of the selection, laid out in one row of keyed groups of which only those that
/// fit the selected objects are shown. An edit in it is applied to every selected object as one undo step. A click
/// on the primary underlay opens the underlay popup, which follows the selection while it is open. Its tool strips
/// hold the commands that act on several objects and the property buttons of fills: short stitches, a stored
/// partition style and a pattern fill.
class CDynamicMainBar final : public CDynamicPropertyBar, public CDynPopupOwner {
    Q_OBJECT
public:
    static constexpr int kBoldFontPixels = 16;
    /// Edit mode in which a new object is being digitized.
    static constexpr int kDigitizingMode = 0;
    /// The control whose click opens the underlay popup.
    static constexpr const char* kUnderlayOpener = "underlay.primary.Type";

    /// The strip of the fill property buttons and its keys.
    static constexpr const char* kFillPropertiesStrip = "Fill.Properties";
    static constexpr const char* kShortStitchKey = "fill.ShortStitch";
    static constexpr const char* kPartitionPatternKey = "fill.PartitionPattern";
    static constexpr const char* kPatternFillKey = "fill.PatternFillName";
    /// The strips shown while several objects are selected.
    static constexpr const char* kAlignStrip = "AlignToolbar";
    static constexpr const char* kCombineStrip = "CombineToolbar";
    /// The single-vector conversion: its strips and the edit mode that waits for the next vector shape.
    static constexpr const char* kAlignStrip2 = "AlignToolbar2";
    static constexpr const char* kVectorSpliceStrip = "SingleVector.Splice.Tools";
    static constexpr const char* kVectorDirectionStrip = "SingleVector.Direction.Tools";
    static constexpr const char* kFabricStyleStrip = "SingleVectorFabricStyleToolbar";
    static constexpr const char* kFabricStyleKey = "SingleVector.FabricStyle";
    static constexpr int kNextVectorShapeMode = 6;

    /// What the user chose for converting vector art, kept for the program run.
    struct VectorConversionChoices {
        int conversionType = -1;
        bool manualComplexFill = false;
        bool flatten = false;
        double flattenOverlap = 5.0;
        bool useVectorColour = false;
    };
    static VectorConversionChoices& ConversionChoices();

    /// The strips' command buttons run the actions' commands.
    CDynamicMainBar(const CommandActions& actions, QWidget* parent = nullptr);

    void SetPropertyManager(CPropManagerBase* manager, COru4Doc* document) override;

    /// The kind whose groups a selection shows: a single object's type code, or for several objects the kind
    /// they all share (0 when they share none).
    static int SelectionKind(const std::vector<COutlines*>& selection);

    // CDynamicControls
    QFont GetControlFont() const override;
    void BuildControls() override;
    void OnControlClicked(const std::string& key, QWidget* control) override;
    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnValueChanged(const std::string& key) override;

    /// The tool strip of that name, or null.
    CDynToolbar* Strip(const std::string& name) const;
    /// The bar of cross-stitch painting, which shows while a single cross stitch is selected.
    CCrossStitchDlgBar* GetCrossStitchBar() const { return m_crossStitchBar; }

private:
    void BuildStrips();
    void ShowStrip(const std::string& name);
    /// The fill property buttons show the selection's values.
    void LoadFillButtons();
    /// Stores the value of a property button into the store's definition of its key; false without either.
    bool ReadButton(const std::string& key);
    /// Gives the selection the partition settings of the stored top-stitching style named in its button.
    void ApplyPartitionStyle();
    void BuildWalkGroup();
    void BuildParamsGroup();
    void BuildFunctionControls();
    void BuildVectorAndSplitGroups();
    void ShowKindGroups(int kind, bool digitizing);
    void ShowFillGroups();

    // Vector art and the single-vector tool
    void BuildVectorStrips();
    void BuildVectorConversionControls();
    void AddConversionTypeCombo();
    /// Whether the bar shows the single-vector tool or the conversion panel for the document's state.
    bool WantsVectorPanel(COru4Doc& document) const;
    /// Shows the controls of the running single-vector tool; false when the document has none.
    bool ShowSingleVectorTool();
    /// Shows the conversion panel for selected vector art, or while the next shape is awaited.
    bool ShowVectorConversion();
    void ShowConversionType();
    void ShowFabricStyleStrip();
    void ShowConversionChoices();
    /// Handles the keys of the single-vector conversion; false for any other key.
    bool OnVectorValueChanged(const std::string& key);
    void ChooseFabricStyle();
    void EditConversionOptions();
    bool GetVectorItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) const;

    // The pages of the vector digitizing wizard (DynamicMainBarWizard.cpp)
    void BuildWizardStrips();
    void BuildWizardGroups();
    void AddBoldStatic(const char* key, const char* text);
    /// Shows the page of the running wizard's step; false when no wizard runs.
    bool ShowWizardPage(COru4Doc& document);
    /// Handles the keys of the wizard's pages while it runs; false for any other key or without a wizard.
    bool OnWizardValueChanged(const std::string& key);

    const CommandActions& m_actions;
    QFont m_boldFont;
    bool m_bBoldFont = false;
    CCrossStitchDlgBar* m_crossStitchBar = nullptr;
};

} // namespace corvantia
