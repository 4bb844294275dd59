#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvantia {

class SettingsProfile;

/// "Vector Import/Export Options": how vector artwork is imported (as vector objects, sequenced automatically)
/// and what its export and the clipboard carry. OK stores the switches in the profile; Cancel stores nothing.
class CVectorOptionsDlg : public QDialog {
    Q_OBJECT
public:
    /// The curve import modes, as the list shows them; the profile keeps the index less one.
    enum CurveImport : int { kBezier = 0, kLow = 1, kMedium = 2, kHigh = 3 };
    enum ColourSpace : int { kCmyk = 0, kRgb = 1 };

    explicit CVectorOptionsDlg(SettingsProfile& profile, QWidget* parent = nullptr);

    int m_autoSequence = 0;
    int m_breakVectors = 1;
    int m_curveImport = kBezier;
    int m_colourSpace = kCmyk;
    int m_addEmbroidery = 1;
    int m_emfClipboard = 1;
    int m_aicbClipboard = 1;

    QPushButton& SequenceOptionsButton() const { return *m_sequenceOptions; }
    void accept() override;

private:
    void TakeValues();
    void ShowSequenceOptions();

    SettingsProfile& m_profile;
    QCheckBox* m_autoSequenceBox = nullptr;
    QCheckBox* m_breakVectorsBox = nullptr;
    QComboBox* m_curveList = nullptr;
    QLabel* m_curveLabel = nullptr;
    QComboBox* m_colourSpaceList = nullptr;
    QCheckBox* m_addEmbroideryBox = nullptr;
    QCheckBox* m_emfBox = nullptr;
    QCheckBox* m_aicbBox = nullptr;
    QPushButton* m_sequenceOptions = nullptr;
};

/// "Subtract Properties": the overlap by which Subtract Element(s) cuts, shown in the user's units and kept in
/// points as "Settings"/"VectorSubOverlap".
class CVectorSubDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kOverlapKey = "VectorSubOverlap";

    explicit CVectorSubDlg(SettingsProfile& profile, QWidget* parent = nullptr);

    /// The overlap as the edit shows it, in display units.
    QString OverlapText() const;
    QLineEdit& OverlapEdit() const { return *m_overlap; }
    /// OK refuses an edit that holds no number and keeps the dialog open.
    void accept() override;

private:
    SettingsProfile& m_profile;
    QLineEdit* m_overlap = nullptr;
};

/// "Pasting Vector": what to do with outlines modified in a vector program and pasted back.
class CVectorWarnDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice : int { kAddToNewDesign = 0, kMergeModifiedOutlines = 1 };

    explicit CVectorWarnDlg(QWidget* parent = nullptr);

    int m_choice = kAddToNewDesign;
    void accept() override;
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* m_add = nullptr;
    QRadioButton* m_merge = nullptr;
};

} // namespace corvantia
