#pragma once

#include "document/StepAndRepeat.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvantia {

class COru4Doc;
class COru4View;

/// "Step and Repeat Placement": the grid of copies of the current design (or of every design), proposed to fit
/// the project's hoop, shown in the design view on Preview and laid out on OK.
class CStepAndRepeatDlg : public QDialog {
public:
    static constexpr const char* kCaption = "Step and Repeat Placement";

    /// `view` shows the preview; it may be null.
    CStepAndRepeatDlg(
        COru4Doc& document, COru4View* view, const std::optional<StepRepeatField>& field, QWidget* parent);
    ~CStepAndRepeatDlg() override;

    CStepAndRepeat& Repeat() { return m_repeat; }
    QLineEdit& ColumnsEdit() const { return *m_columns; }
    QLineEdit& RowsEdit() const { return *m_rows; }
    QLineEdit& ColumnSpaceEdit() const { return *m_columnSpace; }
    QLineEdit& RowSpaceEdit() const { return *m_rowSpace; }
    QLineEdit& LastRowEdit() const { return *m_lastRow; }
    QRadioButton& CentreButton() const { return *m_centre; }
    QPushButton& PreviewButton() const { return *m_preview; }

    /// Moves the controls into the values (`save`) or back; false when a value is no number.
    bool UpdateData(bool save);
    void OnPreview();
    void accept() override;
    void reject() override;

private:
    void RemovePreview();

    CStepAndRepeat m_repeat;
    COru4View* m_view;
    QLineEdit* m_columns = nullptr;
    QLineEdit* m_rows = nullptr;
    QLineEdit* m_columnSpace = nullptr;
    QLineEdit* m_rowSpace = nullptr;
    QLineEdit* m_lastRow = nullptr;
    QCheckBox* m_disableColorWrap = nullptr;
    QRadioButton* m_spacing = nullptr;
    QRadioButton* m_centre = nullptr;
    QPushButton* m_preview = nullptr;
};

} // namespace corvantia
