#pragma once

#include "sewing/dialogs/send/SendList.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace corvantia::sewing {

class MachinePanel;
class PcBrowserPanel;

/// Dialog 8002 "Send Designs": the ticked design files of a PC folder go into numbered slots of the machine's
/// built-in memory in one transfer.
class CSendFilesDlg final : public QDialog {
public:
    CSendFilesDlg(const std::string& designsFolder, QWidget* owner);
    ~CSendFilesDlg() override;

    int exec() override;

    PcBrowserPanel* Pc() const { return m_pc; }
    MachinePanel* Machine() const { return m_machine; }
    QTreeWidget* SendListView() const { return m_sendList; }
    int CurrentNumber() const { return m_currentNumber; }
    const DestinationNumbers& Numbers() const { return m_numbers; }

    /// A click that ticked or unticked the PC design in the row.
    void OnPcClicked(int row);
    void OnSend();
    void CheckAll();
    void UncheckAll();
    void OnChangeNumber();

protected:
    bool event(QEvent* event) override;

private:
    bool ReadMemory();
    void AdvanceNumber();
    void ShowNumber();
    void AddToSendList(const std::string& name);
    /// The row of the Send List entry of a name, or -1.
    int EntryOf(const std::string& name) const;
    int NumberOfEntry(int row) const;
    void RemoveEntry(int row, DestinationNumbers::Use released = DestinationNumbers::kFree);
    void ClearSendList();
    /// The number is taken in the Send List: asks whether the new design takes it; false keeps the old one.
    bool ReplaceAssigned(int newRow, bool* cancelled);
    void UntickPc(const std::string& name);
    void UpdatePcSide();
    void OnMachineChange(bool noMachineLeft);
    void OnPcMenu(const QPoint& at);

    std::string m_designsFolder;
    PcBrowserPanel* m_pc;
    MachinePanel* m_machine;
    QTreeWidget* m_sendList;
    QSpinBox* m_number;
    QCheckBox* m_serial;
    QCheckBox* m_standby;
    QPushButton* m_send;
    DestinationNumbers m_numbers;
    int m_currentNumber = 1;
    int m_lastSpinPos = 1;
    int m_tickedCount = 0;
    bool m_sendListFocused = false;
    bool m_disconnecting = false;
    bool m_settingNumber = false;
    void* m_notification = nullptr;
};

} // namespace corvantia::sewing
