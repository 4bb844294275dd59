#pragma once

#include <QDialog>
#include <QRect>

#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvantia {

class CCustomFactory;
class COru4Doc;

/// Lists the library's customs of one kind and opens the pattern editor for one, deletes one, or lets the user
/// choose one by its picture. The dialog ends with kClosed.
class CEditCustomsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClosed = 8;

    QComboBox* Combo() const { return m_combo; }
    QPushButton* PickerButton() const { return m_picker; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* EditButton() const { return m_edit; }
    /// Empties the list and fills it again from the library.
    void Refill();
    void EditSelected();
    void DeleteSelected();
    void PickByPicture();

protected:
    CEditCustomsDlg(COru4Doc* document, CCustomFactory& library, bool specialStitches, const QString& title,
        const QString& label, const QString& pickerText, QWidget* parent);

private:
    void UpdateButtons();

    COru4Doc* m_document;
    CCustomFactory& m_library;
    bool m_bSpecialStitches;
    QComboBox* m_combo = nullptr;
    QPushButton* m_picker = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_edit = nullptr;
};

/// "Edit Pattern Fill": the library's pattern fills.
class CEditPatternFillDlg final : public CEditCustomsDlg {
    Q_OBJECT
public:
    CEditPatternFillDlg(COru4Doc* document, CCustomFactory& library, QWidget* parent = nullptr);
};

/// "Edit Decorative Stitches": the library's decorative stitches.
class CEditSpecialStitchDlg final : public CEditCustomsDlg {
    Q_OBJECT
public:
    CEditSpecialStitchDlg(COru4Doc* document, CCustomFactory& library, QWidget* parent = nullptr);
};

/// "Save Custom Shape": names a new pattern, chooses its kind and category, and asks before a pattern of the same
/// name is replaced, which it then deletes.
class CCustomSaveDlg final : public QDialog {
    Q_OBJECT
public:
    CCustomSaveDlg(CCustomFactory* library, bool shapeSelection, QWidget* parent = nullptr);

    void SetName(const std::string& name);
    void SetCategory(const std::string& category);
    void SetKind(int kind);

    std::string GetName() const { return m_name; }
    std::string GetCategory() const { return m_category; }
    bool GetCreateInMakerLibrary() const { return m_makerShape; }
    bool GetCreateOriginal() const { return m_original; }
    int GetKind() const { return m_kind; }
    bool IsSequin() const { return m_sequin; }
    int RotationIndex() const { return m_rotation; }
    int TieIndex() const { return m_tie; }

    QLineEdit* NameField() const { return m_nameEdit; }
    QComboBox* CategoryList() const { return m_categoryList; }
    QCheckBox* SequinBox() const { return m_sequinBox; }
    QRadioButton* KindButton(int kind) const;
    QCheckBox* MakerShapeBox() const { return m_makerBox; }
    QCheckBox* OriginalShapeBox() const { return m_originalBox; }
    QComboBox* RotationList() const { return m_rotationList; }
    QComboBox* TieList() const { return m_tieList; }

    void accept() override;

private:
    void FillCategories();
    void UpdateKindControls();
    void TakeValues();
    void ShowValues();
    void ToggleSequin();

    CCustomFactory* m_library;
    bool m_bShapeSelection;
    std::string m_name;
    std::string m_category;
    bool m_makerShape = false;
    bool m_original = false;
    int m_kind = 0;
    bool m_sequin = false;
    int m_rotation = 0;
    int m_tie = 0;

    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_categoryList = nullptr;
    QCheckBox* m_sequinBox = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QCheckBox* m_makerBox = nullptr;
    QCheckBox* m_originalBox = nullptr;
    QLabel* m_rotationLabel = nullptr;
    QComboBox* m_rotationList = nullptr;
    QLabel* m_tieLabel = nullptr;
    QComboBox* m_tieList = nullptr;
};

/// Asks for a new name of a custom, beside the place it was chosen at.
class CCustomRenameDlg final : public QDialog {
    Q_OBJECT
public:
    /// `place` is the screen rectangle of the entry chosen; the dialog stands 16 pixels right of its left side.
    CCustomRenameDlg(const QRect& place, const std::string& currentName, QWidget* parent = nullptr);
    std::string Name() const;
    QLineEdit* NameField() const { return m_edit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRect m_place;
    QLineEdit* m_edit = nullptr;
};

} // namespace corvantia
