#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CExpandedPoint;
class CHoopDatabase;
class COru4Doc;
enum class SpeedTableType : std::int32_t;

/// The speed a machine reaches at one stitch length.
struct MachineSpeed {
    /// Millimetres.
    float stitchLength = 0.0f;
    /// Stitches per minute.
    int spm = 0;
};

/// The sewing speed of a stitch `length` millimetres long, from the machine's speeds ordered slowest (longest
/// stitch) first: a stitch longer than every row runs at the first row's speed, one shorter than every row at the
/// last row's, and one in between at the speed interpolated between its two rows. Never above maximumSpeed; 0
/// without rows or for a stitch of no length.
int SewingSpeed(const std::vector<MachineSpeed>& speeds, double length, int maximumSpeed);

/// What sewing the stitches takes: the speed of every stitch that moves the needle, and the colour changes and
/// trims.
struct StitchTally {
    std::vector<int> speeds;
    int colourChanges = 0;
    int trims = 0;
};

StitchTally TallyStitches(
    const std::vector<CExpandedPoint>& points, const std::vector<MachineSpeed>& speeds, int maximumSpeed);

/// The sewing time in whole seconds: each stitch at its speed, 3 s a trim and 1.5 s a colour change. None when a
/// stitch has no speed to sew at.
std::optional<long long> SewSeconds(const StitchTally& tally);

/// "h:mm:ss".
std::string SewTimeText(long long seconds);

/// The price of a job of so many stitches.
double JobCost(std::size_t points, double costPer1000, double additionalCharge);

/// A machine of the estimate's list.
struct EstimateMachine {
    std::int32_t machineId = 0;
    std::string name;
};

/// The machines whose speeds the estimate knows: those of maker code 0, in the database's order.
std::vector<EstimateMachine> SewTimeMachines(CHoopDatabase& database);

/// The speeds of one machine's table, slowest first; empty when it has none.
std::vector<MachineSpeed> MachineSpeeds(CHoopDatabase& database, std::int32_t machineId, SpeedTableType type);

/// What the estimate is asked.
struct SewTimeRequest {
    /// 0 or a machine that is not in the database gives a time of 0.
    std::int32_t machineId = 0;
    SpeedTableType speedTable{};
    int maximumSpeed = 1200;
    double costPer1000 = 1.0;
    double additionalCharge = 0.0;
};

/// The sew time and price of a design.
struct SewTimeResult {
    /// False when the design gave no stitch; nothing else is set then.
    bool estimated = false;
    /// None when the time cannot be known; `problem` says why.
    std::optional<long long> seconds;
    double cost = 0.0;
    std::string problem;
};

SewTimeResult EstimateSewTime(
    const std::vector<CExpandedPoint>& points, CHoopDatabase& database, const SewTimeRequest& request);

/// Whether the document holds a design object to estimate.
bool HasDesignObjects(const COru4Doc& document);

/// Collects the document's stitches as a machine file would sew them and estimates them.
SewTimeResult EstimateSewTime(COru4Doc& document, CHoopDatabase& database, const SewTimeRequest& request);

} // namespace corvantia
