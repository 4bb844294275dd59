#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSlider;
class QSpinBox;

namespace corvantia::interpreter {
class CImageOptions;
}

namespace corvantia {

class CColourOrderWidget;

/// "Image Processing Options": the number of colours a picture is reduced to, its filtering, the overlap of
/// colours, the background, the bitmap editor and the kind of output, over the reduced colours in sewing order.
/// The colour choices show their reduction at once; everything else takes effect on OK.
class CImageOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImageOptionsDlg(interpreter::CImageOptions& options, QWidget* parent = nullptr);

    QCheckBox* SpecifyBox() const { return m_specify; }
    QSpinBox* ColourCountBox() const { return m_colourCount; }
    QSlider* SensitivitySlider() const { return m_sensitivity; }
    QSlider* FilterSlider() const { return m_filter; }
    QSpinBox* OverlapBox() const { return m_overlap; }
    QCheckBox* EditorBox() const { return m_editor; }
    QCheckBox* BackgroundBox() const { return m_background; }
    QComboBox* OutputList() const { return m_output; }
    CColourOrderWidget* ColourOrder() const { return m_colourOrder; }

    void accept() override;

private:
    void ReadControls();
    void ShowValues();
    void RefreshPreview();

    interpreter::CImageOptions& m_options;
    QCheckBox* m_specify = nullptr;
    QSpinBox* m_colourCount = nullptr;
    QSlider* m_sensitivity = nullptr;
    QSlider* m_filter = nullptr;
    QSpinBox* m_overlap = nullptr;
    QCheckBox* m_editor = nullptr;
    QCheckBox* m_background = nullptr;
    QComboBox* m_output = nullptr;
    CColourOrderWidget* m_colourOrder = nullptr;
};

} // namespace corvantia
