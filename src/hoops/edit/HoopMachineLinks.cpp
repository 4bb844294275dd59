/*
 * Reads and rewrites the links between one hoop and the machines. Loading sorts every machine row
 * into one of two lists by looking its number up among the hoop's links; saving compares the
 * stored links with the wanted ones and writes only the differences, inside one transaction.
 */
#include "hoops/edit/HoopMachineLinks.h"

#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlTransaction.h"

#include <algorithm>

namespace corvantia {

HoopMachineLists LoadHoopMachines(CHoopDatabase& database, std::int32_t hoopId)
{
    HoopMachineLists lists;
    auto machines = database.OpenMachines();
    if (!machines)
        return lists;
    std::vector<std::int32_t> linked;
    if (auto links = database.OpenMachineHoopLinks(hoopId))
        for (; !links->IsEOF(); links->MoveNext())
            linked.push_back(links->m_machineId);
    for (; !machines->IsEOF(); machines->MoveNext()) {
        const bool fits = std::find(linked.begin(), linked.end(), machines->m_uniqueId) != linked.end();
        (fits ? lists.selected : lists.available).push_back({machines->m_uniqueId, machines->m_machineName});
    }
    return lists;
}

bool SaveHoopMachines(CHoopDatabase& database, const CHoop& hoop, const std::vector<std::int32_t>& machineIds)
{
    if (!hoop.m_bEditable)
        return true;
    SqlDatabase* connection = database.Database();
    if (!connection)
        return false;
    // The early returns below skip Commit, so a refused write leaves no half-changed set of links.
    SqlTransaction change(*connection);
    if (!change.Begun())
        return false;
    std::vector<std::int32_t> toAppend = machineIds;
    CMachineToHoopTable links(*connection);
    if (!links.Open("[Hoop ID] = ?", {std::int64_t{hoop.m_nHoopId}}))
        return false;
    // With links 1, 2, 3 stored and 2, 3, 4 wanted, 2 and 3 are struck off toAppend, 1 is deleted,
    // and 4 is left to append. Only a kept row calls MoveNext; after a Delete the loop relies on
    // the recordset having moved on by itself.
    while (!links.IsEOF()) {
        const auto kept = std::find(toAppend.begin(), toAppend.end(), links.m_machineId);
        if (kept != toAppend.end()) {
            toAppend.erase(kept);
            links.MoveNext();
        } else if (!links.Delete()) {
            return false;
        }
    }
    for (const std::int32_t machineId : toAppend) {
        links.AddNew();
        links.m_hoopId = hoop.m_nHoopId;
        links.m_machineId = machineId;
        if (!links.Update())
            return false;
    }
    return change.Commit();
}

} // namespace corvantia
