#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

class CHoop;
class CHoopDatabase;

/// A machine as the machine lists of a hoop show it.
struct MachineChoice {
    std::int32_t machineId = 0;
    std::string name;

    friend bool operator==(const MachineChoice&, const MachineChoice&) = default;
};

/// The machines that a hoop fits and those that it does not, in the database's order.
struct HoopMachineLists {
    std::vector<MachineChoice> selected;
    std::vector<MachineChoice> available;
};

/// Splits the database's machines by whether the hoop numbered hoopId is linked to them. A hoop without a link
/// has every machine available.
HoopMachineLists LoadHoopMachines(CHoopDatabase& database, std::int32_t hoopId);

/// Links the hoop to exactly the given machines, in one change of the database: a link that stays is kept as it
/// is, the others go and the new ones are appended. Only an editable hoop changes. False, with the database as it
/// was, when the database refused a write.
bool SaveHoopMachines(CHoopDatabase& database, const CHoop& hoop, const std::vector<std::int32_t>& machineIds);

} // namespace corvantia
