#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace corvantia {

/// "Ruler Dimension": turns a length measured with the on-screen ruler into the length it should have, either a
/// true dimension in the user's design-size unit or a schiffli repeat counted in needles.
class CProductDimensionDlg : public QDialog {
    Q_OBJECT
public:
    /// The two ways of giving the target length.
    enum Mode { kRepeat = 0, kTrueDimension = 1 };
    /// One needle of a schiffli repeat, in internal points.
    static constexpr double kPointsPerNeedle = 271.0;
    static constexpr int kMinimumRepeat = 1;
    static constexpr int kMaximumRepeat = 2048;
    static constexpr int kDefaultRepeat = 4;

    /// The measured length in internal points; hideRepeat leaves only the true dimension to choose.
    CProductDimensionDlg(double measured, bool hideRepeat, Mode mode, QWidget* parent = nullptr);

    /// The target length in internal points: the true dimension converted from the user's unit, or the repeat
    /// count times the needle length.
    double GetValue() const;
    Mode GetMode() const { return m_mode; }
    int GetRepeat() const;

    QLineEdit& TrueDimension() const { return *m_trueDimension; }
    QSpinBox& Repeat() const { return *m_repeat; }
    QRadioButton& TrueDimensionChoice() const { return *m_trueChoice; }
    QRadioButton& RepeatChoice() const { return *m_repeatChoice; }

private:
    void SetMode(Mode mode);

    Mode m_mode = kTrueDimension;
    QLineEdit* m_trueDimension = nullptr;
    QSpinBox* m_repeat = nullptr;
    QRadioButton* m_trueChoice = nullptr;
    QRadioButton* m_repeatChoice = nullptr;
};

} // namespace corvantia
