#pragma once

#include "hoops/edit/SelectableHoops.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace corvantia {

class CHoopDatabase;
class CMeasurements;

/// "Choose Selectable Hoops": one check box per hoop of a machine; OK stores which hoops the hoop choice offers.
class CCustomizeHoops : public QDialog {
    Q_OBJECT
public:
    CCustomizeHoops(CHoopDatabase* database, std::int32_t machineId, SelectableHoopsMode mode,
        const CMeasurements& units, QWidget* parent = nullptr);

    void accept() override;

    QListWidget& List() const { return *m_checkList; }

private:
    CHoopDatabase* m_database;
    std::vector<SelectableHoop> m_hoops;
    QListWidget* m_checkList;
};

} // namespace corvantia
