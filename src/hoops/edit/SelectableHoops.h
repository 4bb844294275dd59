#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

class CHoopDatabase;
class CMeasurements;

/// Which hoops the list of selectable hoops lets the user tick: all of them, or only those that the larger
/// machines' sew area takes.
enum class SelectableHoopsMode { All = 0, WithinLargeField = 1 };

/// One hoop of the list: its row, its name in the user's hoop unit, and whether it is offered for selection.
struct SelectableHoop {
    std::int32_t uniqueId = 0;
    std::int32_t hoopId = 0;
    std::string name;
    bool selectable = true;
    /// False for a hoop that the mode does not let the user tick.
    bool enabled = true;
};

/// The hoops of the machine in the order of their numbers, or every hoop when the machine has none or is not in
/// the database. The hoop numbered 44 is never listed.
std::vector<SelectableHoop> LoadSelectableHoops(
    CHoopDatabase& database, std::int32_t machineId, SelectableHoopsMode mode, const CMeasurements& units);

/// Stores the ticks, one per listed hoop, in one change of the database; only hoops whose tick differs from
/// what was loaded are written. False, with the database as it was, when the database refused a write.
bool SaveSelectableHoops(
    CHoopDatabase& database, const std::vector<SelectableHoop>& hoops, const std::vector<bool>& ticks);

} // namespace corvantia
