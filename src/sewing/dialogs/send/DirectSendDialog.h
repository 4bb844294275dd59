#pragma once

#include "sewing/dialogs/send/SendList.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace corvantia::sewing {

class CMachineListCtrl;
class CSwListCtrl;

/// Dialog 8001 "Send a Design": sends the designs of its send list from memory into numbered slots of the
/// built-in memory of the machine chosen in its selector.
class CDirectSendDlg final : public QDialog {
public:
    CDirectSendDlg(SendList list, QWidget* owner);
    ~CDirectSendDlg() override;

    int exec() override;

    const SendList& List() const { return m_list; }
    CSwListCtrl* MachineDesigns() const { return m_machineDesigns; }

protected:
    bool event(QEvent* event) override;

private:
    /// Start-up: false when the dialog is to close at once.
    bool Start();
    bool LoadBuiltInMemory();
    void NumberRecords();
    void ShowNumber(int row);
    void UpdateButtons();
    void OnSend();
    void OnChangeName();
    void OnChangeNumber();
    void OnMachineChange(bool noMachineLeft);
    void OnMachineDesignClicked(int row);
    void OnRename();
    /// Runs machine steps inside the communication lock with the selected machine current.
    template <typename Steps> auto OnSelectedMachine(Steps steps);

    SendList m_list;
    DestinationNumbers m_numbers;
    bool m_standby = false;
    bool m_sendListHadFocus = false;
    bool m_disconnecting = false;
    void* m_notification = nullptr;

    QTreeWidget* m_sendList;
    CMachineListCtrl* m_machines;
    QLabel* m_machineName;
    CSwListCtrl* m_machineDesigns;
    QPushButton* m_send;
    QPushButton* m_up;
    QPushButton* m_open;
    QCheckBox* m_standbyBox;
};

} // namespace corvantia::sewing
