#pragma once

#include "app/panels/garment/GarmentPages.h"
#include "platform/graphics/ColorRef.h"
#include "products/garment/ColorAdjustment.h"
#include "products/garment/ReducedView.h"

#include <optional>

class QLabel;

namespace corvantia {

class CGPColorLayer;
class CGPColorSet;

/// "Product::Colors": the colour sets of a mask's garment layer. In list mode the page lists them to choose, show,
/// delete and rename the mask; in edit mode one colour is made from the layer's own with hue, saturation and
/// brightness sliders, the colour dialog or a pixel picked on the screen, previewed on a small copy of the view,
/// and stored as a new set or into the one edited.
class CGPColorsProp final : public CGarmentPage {
public:
    static constexpr const char* kTreePath = "Product::Colors";
    static constexpr const char* kMasksKey = "Masks";
    static constexpr const char* kColorsKey = "Colors";
    static constexpr const char* kNameKey = "ColorName";
    static constexpr const char* kCodeKey = "ColorCode";
    static constexpr const char* kHueKey = "Hue";
    static constexpr const char* kSaturationKey = "Saturation";
    static constexpr const char* kBrightnessKey = "Brightness";
    static constexpr const char* kSatVarKey = "SatVar";
    static constexpr const char* kSmoothKey = "SmoothEdges";
    static constexpr const char* kPreviewKey = "PreviewImage";
    static constexpr const char* kSwatchKey = "ColorPreview";
    static constexpr int kPreviewSide = 120;
    /// Editing states besides the index of the colour being edited.
    static constexpr int kListMode = -1;
    static constexpr int kNewColor = -2;

    explicit CGPColorsProp(QWidget* parent = nullptr) : CGarmentPage(kTreePath, parent) { }
    void BuildControls() override;
    void OnValueEditing(const std::string& key) override;

    /// -1 in list mode, -2 while a new colour is made, else the 0-based index of the colour being edited.
    int EditingState() const { return m_nEditing; }
    ColorRef WorkingColor() const { return m_working; }
    ColorRef BaseColor() const { return m_base; }

    /// Asks for a colour, starting from the one given; none when the user cancelled.
    std::function<std::optional<ColorRef>(ColorRef)> chooseColor;
    /// Lets the user pick a pixel on the screen; none when the pick was ended without one.
    std::function<std::optional<ColorRef>()> pickColor;
    /// Asks for a new name; false when the user cancelled.
    std::function<bool(std::string&)> askName;

protected:
    void LoadLists(COru4Doc& document) override;
    void OnAction(COru4Doc& document, const std::string& key) override;

private:
    /// The garment layer named like the mask chosen in "Masks", made when missing; null without a mask.
    CGPColorLayer* ChosenLayer(COru4Doc& document) const;
    std::string ChosenMaskName() const;
    /// The chosen layer's own colour in the current view.
    ColorRef LayerColor(const COru4Doc& document, const std::string& layer) const;
    void LoadListMode(COru4Doc& document);
    void LoadEditMode();
    void StartEditing(COru4Doc& document, int state);
    void EndEditing();
    void ShowMode();
    void SetSlidersFromColors();
    void TakeSliders();
    void TakeWorkingColor(ColorRef color);
    void ShowSwatch();
    QLabel* PreviewLabel() const;
    /// The set that stands for the colour being made while it is not stored.
    std::unique_ptr<CGPColorSet> WorkingSet(const std::string& layer) const;
    void RefreshPreview(COru4Doc& document);
    bool FinishEditing(COru4Doc& document);
    void Rename(COru4Doc& document);

    int m_nEditing = kListMode;
    ColorRef m_base = 0xFFFFFF;
    ColorRef m_working = 0xFFFFFF;
    ColorAdjustment m_adjustment;
    int m_nSatVar = 100;
    std::string m_name;
    std::string m_code;
    std::string m_layer;
    std::string m_lastView;
    std::string m_lastMask;
    ReducedView m_reduced;
};

} // namespace corvantia
