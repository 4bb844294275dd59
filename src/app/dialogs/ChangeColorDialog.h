#pragma once

#include "platform/graphics/ColorRef.h"
#include "products/garment/ColorAdjustment.h"
#include "products/garment/ReducedView.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace corvantia {

class CGPColorChangeImageData;
class CGPColorComboData;
class CGPColorLayer;
class CGPColorSet;
class COru4Doc;

/// Gives the current mask's colour layer of the garment view further colours: the target colour is made from the
/// layer's own colour with hue, saturation and brightness sliders, a colour dialog or a pixel picked on the
/// screen, shown on a small recoloured copy of the view, and added as a new colour set or stored in the selected
/// one.
class CChangeColorDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewSide = 120;
    static constexpr int kDefaultSaturationVar = 100;

    /// The document shows a garment view and has a current mask; `selected` is the 1-based colour set the dialog
    /// starts from, 0 or less for none.
    CChangeColorDialog(COru4Doc& document, int selected, QWidget* parent = nullptr);
    ~CChangeColorDialog() override;

    ColorRef SourceColor() const { return m_source; }
    ColorRef TargetColor() const { return m_target; }
    ColorAdjustment SliderValues() const;
    /// The colour set the dialog stores into, 1-based; 0 for none.
    int SelectedSet() const { return m_selected; }
    /// Whether Add or Replace stored a colour since the dialog opened.
    bool StoredColor() const { return m_stored; }

    QSlider& HueSlider() const { return *m_hue; }
    QSlider& SaturationSlider() const { return *m_saturation; }
    QSlider& BrightnessSlider() const { return *m_brightness; }
    QSlider& SatVarSlider() const { return *m_satVar; }
    QLineEdit& CodeEdit() const { return *m_code; }
    QSpinBox& SmoothEdit() const { return *m_smooth; }
    QPushButton& AddButton() const { return *m_add; }
    QPushButton& ReplaceButton() const { return *m_replace; }
    QPushButton& PreviewButton() const { return *m_previewButton; }
    QLabel& RecoloredPreview() const { return *m_recolored; }

    /// The colour of the source or target as the colour dialog or the screen gave it.
    void TakeSourceColor(ColorRef color);
    void TakeTargetColor(ColorRef color);

    /// OK: the garment picture is recoloured, and a colour not stored yet is added.
    void accept() override;

private:
    void BuildControls();
    void ShowStartState();
    /// The target from the source and the sliders, when one is let go.
    void OnSliderReleased();
    void ChooseColor(bool source);
    void PickTarget();
    void ShowSwatches();
    void SetSlidersFromColors();
    /// The set that stands for the dialog's colour while it is not stored.
    std::unique_ptr<CGPColorSet> WorkingSet() const;
    void RefreshPreview();
    void RecolorGarment();
    void Add();
    void Replace();
    void AfterStoring();

    COru4Doc& m_document;
    CGPColorComboData* m_garment = nullptr;
    CGPColorChangeImageData* m_view = nullptr;
    CGPColorLayer* m_layer = nullptr;
    int m_selected = 0;
    ColorRef m_source = 0xFFFFFF;
    ColorRef m_target = 0xFFFFFF;
    bool m_stored = false;
    ReducedView m_reduced;

    QSlider* m_brightness = nullptr;
    QSlider* m_hue = nullptr;
    QSlider* m_saturation = nullptr;
    QSlider* m_satVar = nullptr;
    QLabel* m_sourceSwatch = nullptr;
    QLabel* m_targetSwatch = nullptr;
    QLabel* m_original = nullptr;
    QLabel* m_recolored = nullptr;
    QSpinBox* m_smooth = nullptr;
    QLineEdit* m_code = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_previewButton = nullptr;
};

} // namespace corvantia
