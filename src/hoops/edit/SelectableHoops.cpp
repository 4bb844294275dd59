/*
 * Builds the list of hoops that a user can tick and writes changed ticks back to the hoop rows.
 * Loading turns each listed row into an entry holding its unique id and its stored tick. Saving
 * needs that same list with the ticks in the same order, because it pairs the two by index and
 * compares each tick with the loaded one.
 */
#include "hoops/edit/SelectableHoops.h"

#include "hoops/HoopDatabase.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlTransaction.h"

#include <array>

namespace corvantia {
namespace {

/// A hoop that the list of selectable hoops never shows.
constexpr std::int32_t kUnlistedHoopId = 44;

/// The largest hoop, in whole points, that the large sew field takes, and the hoops it never takes.
constexpr int kLargeFieldWidth = 3625;
constexpr int kLargeFieldHeight = 3020;
constexpr std::array<std::int32_t, 3> kOutsideLargeField = {48, 110, 111};

int WholePoints(float value)
{
    // Adding a half before the cast rounds a size to the nearest point: 3625.4 becomes 3625 and
    // still fits, 3625.5 becomes 3626 and does not.
    return static_cast<int>(value + 0.5f);
}

bool FitsLargeField(const CHoopTable& hoop)
{
    for (const std::int32_t excluded : kOutsideLargeField)
        if (hoop.m_hoopId == excluded)
            return false;
    return WholePoints(hoop.m_xDimension) <= kLargeFieldWidth && WholePoints(hoop.m_yDimension) <= kLargeFieldHeight;
}

} // namespace

std::vector<SelectableHoop> LoadSelectableHoops(
    CHoopDatabase& database, std::int32_t machineId, SelectableHoopsMode mode, const CMeasurements& units)
{
    std::unique_ptr<CHoopTable> hoops;
    if (auto machine = database.OpenMachine(machineId))
        hoops = machine->OpenHoops();
    if (!hoops)
        hoops = database.OpenAllHoops();
    std::vector<SelectableHoop> list;
    if (!hoops)
        return list;
    for (; !hoops->IsEOF(); hoops->MoveNext()) {
        if (hoops->m_hoopId == kUnlistedHoopId)
            continue;
        SelectableHoop entry;
        entry.uniqueId = hoops->m_uniqueId;
        entry.hoopId = hoops->m_hoopId;
        entry.name = hoops->GetDisplayName(units);
        entry.selectable = hoops->m_selectable;
        // A hoop that does not fit is disabled but stays in the list, so the user still sees it.
        entry.enabled = mode != SelectableHoopsMode::WithinLargeField || FitsLargeField(*hoops);
        list.push_back(std::move(entry));
    }
    return list;
}

bool SaveSelectableHoops(
    CHoopDatabase& database, const std::vector<SelectableHoop>& hoops, const std::vector<bool>& ticks)
{
    SqlDatabase* connection = database.Database();
    if (!connection)
        return false;
    SqlTransaction change(*connection);
    if (!change.Begun())
        return false;
    // The shorter list ends the loop, so a hoop without a tick keeps its stored value.
    for (size_t i = 0; i < hoops.size() && i < ticks.size(); ++i) {
        if (ticks[i] == hoops[i].selectable)
            continue;
        CHoopTable row(*connection);
        if (!row.Open("[Unique ID] = ?", {std::int64_t{hoops[i].uniqueId}}))
            return false;
        // A hoop whose row has gone since loading is passed over, and the other ticks are still
        // stored.
        if (row.IsEOF())
            continue;
        row.Edit();
        row.m_selectable = ticks[i];
        if (!row.Update())
            return false;
    }
    return change.Commit();
}

} // namespace corvantia
