#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace corvantia {

class SettingsProfile;

/// "Auto-Sequence": the sequencing switches of the profile and, when the caller gives one, the number of thread
/// colours the design should keep. OK stores the switches; Cancel leaves them as they were.
class CAutoSequenceDlg : public QDialog {
    Q_OBJECT
public:
    /// `colours` presets "Number of Colors:"; 0 or less hides it.
    CAutoSequenceDlg(SettingsProfile& profile, int colours, QWidget* parent = nullptr);

    bool AutoEntryExit() const;
    bool MinimizeJumps() const;
    bool MinimizeColorChanges() const;
    bool GenerateTravelWalks() const;
    int NumberOfColors() const;
    /// The travel threshold in points; false when the box holds no number.
    bool TravelThreshold(double& threshold) const;

    void done(int result) override;

private:
    SettingsProfile& m_profile;
    QCheckBox* m_entryExit = nullptr;
    QCheckBox* m_minimizeJumps = nullptr;
    QCheckBox* m_minimizeColours = nullptr;
    QCheckBox* m_travelWalks = nullptr;
    QSpinBox* m_colours = nullptr;
    QLabel* m_coloursLabel = nullptr;
    QLineEdit* m_threshold = nullptr;
};

} // namespace corvantia
