#pragma once

#include "styles/LetteringParams.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace corvantia {

/// The "True Type" dialog of the lettering page: how letters of TrueType fonts become stitches, their overlap,
/// stitch type and font evaluation. Values that differ among the selected letterings show blank and stay so.
class CTrueTypeParamDlg final : public QDialog {
public:
    explicit CTrueTypeParamDlg(QWidget* parent);

    void SetParams(const CTrueTypeParams& params);
    /// The values as the dialog left them; only meaningful after OK.
    CTrueTypeParams GetParams() const { return m_params; }
    /// Whether "Save As Default" was pressed while the dialog was open.
    bool SaveAsDefault() const { return m_saveAsDefault; }

    QLineEdit& OverlapEdit() const { return *m_overlap; }
    QComboBox& StitchTypeBox() const { return *m_stitchType; }
    QComboBox& FontEvaluationBox() const { return *m_fontEvaluation; }

private:
    void accept() override;

    CTrueTypeParams m_params;
    bool m_saveAsDefault = false;
    QLineEdit* m_overlap = nullptr;
    QComboBox* m_stitchType = nullptr;
    QComboBox* m_fontEvaluation = nullptr;
};

} // namespace corvantia
