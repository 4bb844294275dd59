#pragma once

#include <QDialog>

#include <string>

class QPushButton;

namespace corvantia::sewing {

class MachinePanel;
class PcBrowserPanel;

/// Dialog 8003 "Receive and Delete Designs": the ticked designs of the machine are copied into the current PC
/// folder or deleted on the machine.
class CReceiveFilesDlg final : public QDialog {
public:
    CReceiveFilesDlg(const std::string& designsFolder, QWidget* owner);
    ~CReceiveFilesDlg() override;

    int exec() override;

    MachinePanel* Machine() const { return m_machine; }
    PcBrowserPanel* Pc() const { return m_pc; }
    int MachineCount() const { return m_machineCount; }

    void OnReceive();
    void OnDelete();

protected:
    bool event(QEvent* event) override;

private:
    void UpdateButtons();
    void OnMachineDesignClicked(int row);
    void OnMachineMenu(const QPoint& at);
    void OnPcMenu(const QPoint& at);
    void OnMachineChange(bool noMachineLeft);
    /// The ticked designs, in list order, as machine paths with their numbers.
    std::vector<int> TickedRows() const;

    std::string m_designsFolder;
    PcBrowserPanel* m_pc;
    MachinePanel* m_machine;
    QPushButton* m_receive;
    QPushButton* m_delete;
    int m_machineCount = 0;
    bool m_disconnecting = false;
    void* m_notification = nullptr;
};

} // namespace corvantia::sewing
