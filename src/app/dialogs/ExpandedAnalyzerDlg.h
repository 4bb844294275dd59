#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace corvantia {

/// "Stitch Proximity Filter": how far a crowded penetration may move and how readily the filter moves one.
class CExpandedAnalyzerDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExpandedAnalyzerDlg(QWidget* parent = nullptr);

    /// The maximum offset in design units; false when the box holds no number.
    bool GetMaxOffset(double& offset) const;
    /// 0 "Low", 1 "Medium", 2 "High".
    int GetSensitivity() const;

    QLineEdit& MaxOffset() const { return *m_maxOffset; }
    QComboBox& Sensitivity() const { return *m_sensitivity; }

    void accept() override;

private:
    QLineEdit* m_maxOffset = nullptr;
    QComboBox* m_sensitivity = nullptr;
};

} // namespace corvantia
