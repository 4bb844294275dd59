#pragma once

#include "generator/params/AdvColWidthParams.h"

#include <QDialog>

#include <array>
#include <cfloat>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace corvantia {

/// The "Variable Pull Compensation" dialog: for thirteen column widths, the X and Y pull compensation in
/// percent and as an absolute amount, taken from a preset. A preset other than "Disabled" that the user
/// accepts is kept in the settings and offered with these values the next time it is chosen.
class CAdvColWidthDlg : public QDialog {
public:
    static constexpr int kRows = CAdvColWidthParams::kRowCount;
    /// The entries of the preset list: "Disabled", "Custom1", "Custom2" and the cap frame preset.
    static constexpr const char* kPresetNames[] = {"Disabled", "Custom1", "Custom2", "Cap Frame"};
    enum Column { kWidth, kPercentX, kPercentY, kAmountX, kAmountY, kColumns };

    explicit CAdvColWidthDlg(QWidget* parent = nullptr);

    void SetRecord(const CAdvColWidthParams& record, bool lockPercents, bool lockAmounts);
    const CAdvColWidthParams& Record() const { return m_record; }
    bool LockPercents() const { return m_lockPercents; }
    bool LockAmounts() const { return m_lockAmounts; }

    QLineEdit& Edit(int row, Column column) const;
    QComboBox& PresetList() const { return *m_presets; }
    QCheckBox& PercentLock() const { return *m_percentLock; }

    void accept() override;

private:
    void OnPresetChosen(int index);
    void OnTwinEdited(int row, Column column);
    void OnLockToggled(bool percents, bool on);
    void OnWidthLeft();
    void EnableTable();
    void WriteTable();
    bool ReadTable();

    CAdvColWidthParams m_record;
    bool m_lockPercents = true;
    bool m_lockAmounts = true;
    QComboBox* m_presets = nullptr;
    QCheckBox* m_percentLock = nullptr;
    QCheckBox* m_amountLock = nullptr;
    std::array<std::array<QLineEdit*, kColumns>, kRows> m_edits{};
};

} // namespace corvantia
