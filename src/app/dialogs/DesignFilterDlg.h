#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class CMeasurements;
class SettingsProfile;

/// "Design Filter": the settings of the stitch filter that cleans up stitch data, kept in the profile's
/// "Options" where the filter reads them. Lengths are edited in the user's stitch-length unit.
class CDesignFilterDlg : public QDialog {
    Q_OBJECT
public:
    /// The result of `exec` when the dialog ends with "Filter And Adjust Now".
    static constexpr int kFilterAndAdjustNow = 1351;

    /// Reads the settings and shows the lengths and their limits in the unit of `units`.
    CDesignFilterDlg(SettingsProfile& profile, const CMeasurements& units, QWidget* parent = nullptr);

    /// Whether "Filter And Adjust Now" may be pressed; set before `exec`.
    void AllowFilterNow(bool allow) { m_bAllowFilterNow = allow; }

    void accept() override;

    int m_bAccumulateJumpStitches = 0;
    int m_bAccumulateShortStitches = 1;
    int m_bDeleteSingleShortStitches = 1;
    int m_bOptimizeLocks = 0;
    int m_nShortStitchCount = 1;
    /// In the user's unit while the dialog runs, in design units after OK or "Filter And Adjust Now".
    double m_dShortStitchLength = 0.0;
    double m_dMaxStitchLength = 0.0;

    QCheckBox& AccumulateShortStitches() const { return *m_accumulateShort; }
    QCheckBox& DeleteSingleShortStitches() const { return *m_deleteSingle; }
    QLineEdit& ShortStitchCount() const { return *m_count; }
    QLineEdit& ShortStitchLength() const { return *m_shortLength; }
    QLineEdit& MaxStitchLength() const { return *m_maxLength; }
    QPushButton& FilterNow() const { return *m_filterNow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ApplyEnabling();
    /// Reads and checks the fields into the members; false, with the field focused, for a value out of range.
    bool ReadBack();
    void Store(int result);

    SettingsProfile& m_profile;
    const CMeasurements& m_units;
    bool m_bAllowFilterNow = false;
    bool m_bInitialized = false;
    double m_shortLengthLimit = 0.0; ///< the largest short length, in the user's unit
    double m_maxLengthLowest = 0.0;
    double m_maxLengthHighest = 0.0;

    QCheckBox* m_accumulateJump = nullptr;
    QCheckBox* m_accumulateShort = nullptr;
    QCheckBox* m_deleteSingle = nullptr;
    QCheckBox* m_optimizeLocks = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_shortLength = nullptr;
    QLineEdit* m_maxLength = nullptr;
    QLabel* m_shortUnit = nullptr;
    QLabel* m_maxUnit = nullptr;
    QPushButton* m_filterNow = nullptr;
};

} // namespace corvantia
