#pragma once

#include "tools/threadoptimiser/dialog/ThDialogModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace corvantia::thopti {

/// The thread optimiser's own dialog for one pattern file: the parameters, Start to optimise the file in place,
/// the Options dialog for the enable range and the log, and About.
class ThOptimizerDialog : public QDialog {
public:
    explicit ThOptimizerDialog(const std::string& argument, QWidget* parent = nullptr);

    ThDialogModel& Model() { return m_model; }
    /// The control values; false, after the range message, when an edit holds a value outside its range.
    bool TakeValues();
    void ShowValues();
    void Validate();
    void StartOptimization();
    void ShowOptions();
    void ShowAbout();
    void done(int result) override;

    QPushButton* StartButton() const { return m_start; }
    QLabel* Status() const { return m_status; }

private:
    void Build();
    void EnableByChecks();
    QLineEdit* NumberEdit();

    ThDialogModel m_model;
    ThDialogValues m_values;
    QCheckBox* m_th = nullptr;
    QCheckBox* m_ps = nullptr;
    QCheckBox* m_stitchType = nullptr;
    QCheckBox* m_pragma = nullptr;
    QLineEdit* m_range = nullptr;
    QLineEdit* m_thValue = nullptr;
    QLineEdit* m_psValue = nullptr;
    QComboBox* m_stitches = nullptr;
    QPushButton* m_start = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

/// The Options dialog: the optimisation enable range and whether a log file is written.
class ThOptionsDialog : public QDialog {
public:
    ThOptionsDialog(int enableRange, bool writeLog, QWidget* parent);
    int EnableRange() const;
    bool WriteLog() const;
    void accept() override;

private:
    QLineEdit* m_enableRange = nullptr;
    QCheckBox* m_writeLog = nullptr;
};

} // namespace corvantia::thopti
