#pragma once

#include "app/panels/DynModalDlg.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

/// The keys of the vector conversion options' controls.
namespace VectorConversionKeys {
inline constexpr const char* kMinHoleArea = "VectorConversion.MinHoleArea";
inline constexpr const char* kMinObjectArea = "VectorConversion.MinObjectArea";
inline constexpr const char* kStitchSatin = "VectorConversion.StitchSatin";
inline constexpr const char* kStitchSingleline = "VectorConversion.StitchSingleline";
inline constexpr const char* kGenerateWalksWidth = "VectorConversion.GenerateWalksWidth";
inline constexpr const char* kGenerateWalks = "VectorConversion.GenerateWalks";
inline constexpr const char* kMinSinglelineWidth = "VectorConversion.MinSinglelineWidth";
inline constexpr const char* kOffset = "VectorConversion.Offset";
} // namespace VectorConversionKeys

/// "Vector Options": the seven options that steer how vector artwork becomes stitch objects. The caller copies
/// the options in before the dialog runs and takes them after OK; "Save As Defaults" writes the shown values to
/// the user's "VectorOptions" settings file at once and leaves the dialog open.
class CVectorConversionOptionsDlg : public CDynModalDlg {
public:
    /// The settings file that "Save As Defaults" writes and new documents read.
    static constexpr const char* kSettingsFile = "VectorOptions";

    explicit CVectorConversionOptionsDlg(QWidget* parent = nullptr);

    CVectorOptions m_options;

    /// Into the controls, or out of them; a control left empty keeps the value held.
    void ExchangeValues(bool toControls);

    void BuildControls() override;
    void LoadValues() override;
    void OnSaveAsDefaults() override;
    void OnValueChanged(const std::string& key) override;
    void accept() override;
    std::string HelpText(const std::string& key) const override;
};

/// "Offset": the distance by which Offset Outline grows (or, negative, shrinks) the selected outlines, in points.
class CVectorOffsetDlg : public CDynModalDlg {
public:
    explicit CVectorOffsetDlg(QWidget* parent = nullptr);

    double m_offset = 0.0;

    void ExchangeValues(bool toControls);

    void BuildControls() override;
    void LoadValues() override;
    void OnSaveAsDefaults() override;
    void accept() override;
};

} // namespace corvantia
