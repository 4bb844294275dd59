#pragma once

#include "sewing/link/KavoUsbA.h"

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

namespace corvantia::sewing {

/// The machines a transfer dialog can talk to, one item "(ID : n) name" each; the selected one is the current
/// machine of the link library. The dialog is told, after the event that caused it, that no machine is left
/// (true) or that another became current (false).
class CMachineListCtrl final : public QListWidget {
public:
    explicit CMachineListCtrl(QWidget* parent = nullptr);

    /// Finds up to n machines; false, after the driver search, when none answered.
    bool Fill(int n);
    /// Lists the machines again after a change of the bus, keeping the selection while its machine stays.
    void Refresh();
    /// Makes item i's machine current; true when that changed the current machine.
    bool SelectIndex(int i);
    std::string LinkNameOf(int row) const;
    /// The link name of the selected item, looked up by its text.
    std::string SelectedLinkName() const;
    /// Marks the item whose machine failed to load, so that selecting it again lists the machines anew.
    void MarkFailed(int row);

    std::function<void(bool noMachineLeft)> onMachineChange;

private:
    void InsertItems();
    void Post(bool noMachineLeft);

    int m_size = 0;
    std::vector<MachineConnectionEntry> m_table;
    bool m_filling = false;
};

} // namespace corvantia::sewing
