#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

namespace corvantia {

class CHoop;
class CHoopDatabase;
class CMeasurements;

/// "Associated Machines": which machines a hoop fits. Every hoop of the database can be chosen; machines move
/// between the available and the selected list, and OK links the hoop to the selected ones.
class CHoopMachineDlg : public QDialog {
    Q_OBJECT
public:
    CHoopMachineDlg(CHoopDatabase* database, const CMeasurements& units, QWidget* parent = nullptr);
    ~CHoopMachineDlg() override;

    /// The hoop to show first, known by its row and number.
    void SetHoop(const CHoop& hoop);

    /// Ends at once, as cancelled, without a hoop database.
    int exec() override;
    void accept() override;

    QComboBox& Hoops() const { return *m_hoopList; }
    QListWidget& Available() const { return *m_available; }
    QListWidget& Selected() const { return *m_selected; }
    QPushButton& MoveButton(int index) const { return *m_move[index]; }
    /// The hoop whose machines are shown.
    const CHoop& CurrentHoop() const { return *m_hoop; }

    /// The move buttons: ">" moves the selected available machines, ">>" all of them, "<" and "<<" move back.
    enum Move { kMoveSelected = 0, kMoveAll = 1, kReturnSelected = 2, kReturnAll = 3, kMoveCount = 4 };

private:
    void FillHoops();
    void ChooseHoop(int index);
    void FillMachines();
    static void MoveEntries(QListWidget& from, QListWidget& to, bool all);

    CHoopDatabase* m_database;
    const CMeasurements& m_units;
    /// The hoop handed in, until the hoop list holds it.
    std::unique_ptr<CHoop> m_given;
    /// One hoop per entry of the hoop list, by the entry's data.
    std::vector<std::unique_ptr<CHoop>> m_hoops;
    CHoop* m_hoop = nullptr;
    QComboBox* m_hoopList;
    QListWidget* m_available;
    QListWidget* m_selected;
    QPushButton* m_move[kMoveCount];
};

} // namespace corvantia
