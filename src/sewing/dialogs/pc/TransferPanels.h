#pragma once

#include "sewing/dialogs/pc/PcFolderLocation.h"

#include <QStyle>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace corvantia::sewing {

class CMachineListCtrl;
class CPcComboBox;
class CPcListCtrl;
class CSwListCtrl;

/// The PC side of the multi-design transfer dialogs: the folder combo, the list of the current place, the Designs,
/// DeskTop and My Document buttons, Open, Up and Style, and the count of selected designs.
class PcBrowserPanel final : public QWidget {
public:
    PcBrowserPanel(bool checkBoxes, QWidget* parent);

    /// Moves to the caller's designs folder, or to the Desktop when it has none.
    void Start(const std::string& designsFolder);
    /// Shows the location again in the combo and the list.
    void Refresh();
    void ShowCount(int count);

    CPcFolderLocation& Location() { return m_location; }
    CPcListCtrl* List() const { return m_list; }
    CPcComboBox* Combo() const { return m_combo; }
    QPushButton* UpButton() const { return m_up; }

    /// Told after every move of the location.
    std::function<void()> onMoved;

private:
    void Moved();
    void OpenSelected();

    CPcFolderLocation m_location;
    CPcComboBox* m_combo;
    CPcListCtrl* m_list;
    QPushButton* m_designs;
    QPushButton* m_up;
    QLabel* m_count;
};

/// The machine side: the machine selector, the chosen machine's name, its design list with Open, Up and Style,
/// and the count of selected designs.
class MachinePanel final : public QWidget {
public:
    MachinePanel(bool checkBoxes, QWidget* parent);

    /// Lists the machines and reads the chosen one's built-in memory; false when no machine answers.
    bool Start();
    /// Reads the chosen machine's built-in memory into the design list.
    bool ReadMemory();
    void ShowCount(int count);
    /// Runs machine steps in the communication lock with the chosen machine current.
    void OnChosenMachine(const std::function<void()>& steps);

    CMachineListCtrl* Machines() const { return m_machines; }
    CSwListCtrl* Designs() const { return m_designs; }
    const std::string& MachineLabel() const { return m_label; }
    QPushButton* UpButton() const { return m_up; }

private:
    CMachineListCtrl* m_machines;
    QLabel* m_name;
    CSwListCtrl* m_designs;
    QPushButton* m_up;
    QLabel* m_count;
    std::string m_label;
};

/// A transfer button of a dialog's middle column: large, with the standard picture of what it does.
QPushButton* TransferButton(const char* name, const char* text, QStyle::StandardPixmap icon, QWidget* parent);

/// Ends the middle column of a machine transfer dialog with its "Close" button, which cancels the dialog, and puts
/// the machine's side to the right of the column.
MachinePanel* AddMachineSide(QDialog& dialog, QHBoxLayout& layout, QVBoxLayout* middle, bool checkBoxes);

/// Holds the link library's communication lock for one scope.
struct CommunicationScope {
    CommunicationScope();
    ~CommunicationScope();
};

} // namespace corvantia::sewing
