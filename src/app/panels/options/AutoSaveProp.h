#pragma once

#include "app/panels/options/OptionPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace corvantia {

/// "File Options": automatic saving, the zoom of "Actual Size", the view a design opens in, the resolution of
/// opened pictures and the open and save switches, all kept in the profile.
class CAutoSaveProp : public COptionPage {
public:
    static constexpr const char* kCaption = "File Options";
    static constexpr int kMinimumInterval = 1;
    static constexpr int kMaximumInterval = 60;
    static constexpr int kMinimumDpi = 1;
    static constexpr int kMaximumDpi = 100000;

    /// Where a design opens, as "Options"/"OpenFileAt" stores it.
    enum OpenFileAt { kActualSize = 0, kFitWindow = 1, kFillScreen = 2 };

    explicit CAutoSaveProp(const OptionEffects& effects);

    bool UpdateData(bool save) override;
    bool OnApply() override;

    QCheckBox& AutosaveBox() const { return *m_autosaveBox; }
    QLineEdit& IntervalEdit() const { return *m_intervalEdit; }
    QComboBox& OpenFileAtList() const { return *m_openFileAtList; }
    QLineEdit& ZoomEdit() const { return *m_zoomEdit; }
    QLineEdit& JumpsEdit() const { return *m_jumpsEdit; }
    QLineEdit& DpiEdit() const { return *m_dpiEdit; }

protected:
    void OnInitDialog() override;

private:
    void OnAutosaveClicked();

    const OptionEffects& m_effects;
    bool m_bAutosave = false;
    int m_nInterval = 3;
    int m_nOpenFileAt = kActualSize;
    int m_nActualSizeZoom = 100;
    int m_nJumpsForTrim = 3;
    bool m_bUseStoredResolution = false;
    bool m_bPreserveConnector = false;
    bool m_bWriteShadowFiles = true;
    int m_nGraphicDpi = 254;
    bool m_bAddToLookup = false;

    QCheckBox* m_autosaveBox = nullptr;
    QLineEdit* m_intervalEdit = nullptr;
    QComboBox* m_openFileAtList = nullptr;
    QLineEdit* m_zoomEdit = nullptr;
    QLineEdit* m_jumpsEdit = nullptr;
    QCheckBox* m_storedResolutionBox = nullptr;
    QCheckBox* m_preserveConnectorBox = nullptr;
    QCheckBox* m_shadowFilesBox = nullptr;
    QLineEdit* m_dpiEdit = nullptr;
    QCheckBox* m_lookupBox = nullptr;
};

} // namespace corvantia
