#pragma once

#include "styles/LetteringParams.h"

#include <QDialog>

#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class COru4Doc;
class CPrjDefaults;

/// "Auto Border Parameters": the outline a lettering sews around every letter. It chooses the border's stitch
/// kind with its width, density or stitch length and its underlay, whether borders are sewn last, after a colour
/// change, and whether the letters are sewn at all. "Properties..." opens the full pages of the kind on the
/// border's own copy of the project defaults, which the dialog keeps as long as it lives.
class CAutoBorderParamDlg final : public QDialog {
public:
    /// Border kinds in the order of the "Stitch Type:" list.
    enum Kind { kSatin, kWalkNormal, kWalkBean, kApplique, kTackle, kKindCount };

    explicit CAutoBorderParamDlg(QWidget* parent = nullptr);
    ~CAutoBorderParamDlg() override;

    void LoadFromParams(const CAutoBorderParams& params);
    void StoreToParams(CAutoBorderParams& params) const;
    /// The document whose defaults a first "Properties..." copies.
    void SetDocument(COru4Doc* document) { m_document = document; }

    QComboBox& KindBox() const { return *m_kind; }
    QComboBox& UnderlayBox() const { return *m_underlayType; }
    QLineEdit& ColumnWidthEdit() const { return *m_columnWidth; }
    QLineEdit& DensityEdit() const { return *m_density; }
    QLineEdit& StitchLengthEdit() const { return *m_stitchLength; }
    QLineEdit& UnderlayWidthEdit() const { return *m_underlayWidth; }
    QLineEdit& UnderlayLengthEdit() const { return *m_underlayLength; }
    QLineEdit& UnderlayDensityEdit() const { return *m_underlayDensity; }
    QCheckBox& BordersLastCheck() const { return *m_bordersLast; }
    QCheckBox& ColorChangeCheck() const { return *m_colorChange; }
    QCheckBox& StitchLettersCheck() const { return *m_stitchLetters; }
    QPushButton& PropertiesButton() const { return *m_properties; }
    const CPrjDefaults* BorderDefaults() const { return m_borderDefaults.get(); }

    void accept() override;

private:
    /// The values the dialog shows, lengths in display units.
    struct Values {
        int kind = kSatin;
        double columnWidth = 15.0;
        double density = 4.0;
        double stitchLength = 7.0;
        bool bordersLast = false;
        bool colorChange = false;
        bool stitchLetters = true;
        int underlayType = -1;
        double underlayWidth = 0.0;
        double underlayLength = 0.0;
        double underlayDensity = 0.0;
    };

    QWidget* AddRow(QBoxLayout& layout, const char* label, QLineEdit*& edit, const QString& unit);
    bool ReadControls();
    void ShowControls();
    void ShowKindRows();
    void ShowUnderlayRows();
    void ChangeKind();
    void OpenProperties();
    /// Takes what the pages left in the border's defaults back into the dialog's values.
    void TakeBorderDefaults();

    Values m_values;
    bool m_rememberedStitchLetters = true;
    COru4Doc* m_document = nullptr;
    std::unique_ptr<CPrjDefaults> m_borderDefaults;

    QComboBox* m_kind = nullptr;
    QLineEdit* m_columnWidth = nullptr;
    QLineEdit* m_density = nullptr;
    QLineEdit* m_stitchLength = nullptr;
    QWidget* m_columnWidthRow = nullptr;
    QWidget* m_densityRow = nullptr;
    QWidget* m_stitchLengthRow = nullptr;
    QCheckBox* m_bordersLast = nullptr;
    QCheckBox* m_colorChange = nullptr;
    QCheckBox* m_stitchLetters = nullptr;
    QComboBox* m_underlayType = nullptr;
    QLineEdit* m_underlayWidth = nullptr;
    QLineEdit* m_underlayLength = nullptr;
    QLineEdit* m_underlayDensity = nullptr;
    QWidget* m_underlayWidthRow = nullptr;
    QWidget* m_underlayLengthRow = nullptr;
    QWidget* m_underlayDensityRow = nullptr;
    QLabel* m_underlayNote = nullptr;
    QPushButton* m_properties = nullptr;
};

} // namespace corvantia
