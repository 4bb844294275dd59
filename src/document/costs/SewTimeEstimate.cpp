/*
 * Estimates how long a machine needs to sew a list of points and what the job costs. TallyStitches
 * turns the points into one speed per stitch plus counts of trims and colour changes, with
 * SewingSpeed looking each length up in the machine's table, and SewSeconds adds them up. A speed
 * of 0 travels through the tally as the sign that no time can be given, and EstimateSewTime turns
 * it into a message. The functions keep no state between calls; machines and speed tables come
 * from the database on each request.
 */
#include "document/costs/SewTimeEstimate.h"

#include "document/Oru4Doc.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/MachineTables.h"
#include "objects/core/design/Design.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvantia {
namespace {

/// A function code that the machine sews like a plain stitch.
constexpr int kSewnLikeAStitch = 4;
constexpr double kMillimetresPerPoint = 0.1;
constexpr double kSecondsPerTrim = 3.0;
constexpr double kSecondsPerColourChange = 1.5;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kStitchesPerCostUnit = 1000.0;

constexpr const char* kNoSpeed
    = "The machine has no sewing speed for some stitches of this design (no speed table for this hoop type, or a "
      "maximum speed of 0), so no sew time can be estimated.";

/// The length in millimetres of the stitch between two points, both taken to whole points.
double StitchLength(const CExpandedPoint& from, const CExpandedPoint& to)
{
    // Moves of 30 and 40 points give 50 points, or 5 mm. Two positions on the same whole point
    // give exactly 0.0, which TallyStitches tests for.
    const IntPoint a = from.GetPoint();
    const IntPoint b = to.GetPoint();
    const float dx = static_cast<float>(b.x - a.x);
    const float dy = static_cast<float>(b.y - a.y);
    return static_cast<double>(std::sqrt(dx * dx + dy * dy)) * kMillimetresPerPoint;
}

int InterpolatedSpeed(const MachineSpeed& row, const MachineSpeed& previous, double length)
{
    // Linear between two rows: with 800 at 3 mm and 600 at 5 mm, a 4 mm stitch gets 0.5 * -200 +
    // 800 = 700. The two row lengths must differ, or the division has a zero divisor; the caller
    // checks this.
    const double c = row.stitchLength;
    const double s = row.spm;
    return FloorToInt((length - c) / (previous.stitchLength - c) * (previous.spm - s) + s + 0.5);
}

} // namespace

int SewingSpeed(const std::vector<MachineSpeed>& speeds, double length, int maximumSpeed)
{
    if (length == 0.0 || speeds.empty())
        return 0;
    size_t current = 0;
    size_t previous = 0;
    // Stops at the first row that is not longer than the stitch, which works only with rows
    // ordered longest first. With rows at 5, 3 and 1 mm, a 4 mm stitch stops at 3 with 5 as the
    // previous row, and a 0.5 mm stitch runs off the end and takes the last speed.
    while (length < speeds[current].stitchLength) {
        previous = current;
        if (++current == speeds.size())
            return std::min(speeds.back().spm, maximumSpeed);
    }
    const MachineSpeed& row = speeds[current];
    int speed = row.spm;
    // The lengths are equal when the loop stopped at the very first row, where both indexes are 0
    // and there is nothing to interpolate with.
    if (row.stitchLength != speeds[previous].stitchLength)
        speed = InterpolatedSpeed(row, speeds[previous], length);
    // A row without a speed falls back to the last row's. The result can still be 0, also through
    // a maximum of 0, and SewSeconds then gives no time.
    if (speed == 0)
        speed = speeds.back().spm;
    return std::min(speed, maximumSpeed);
}

StitchTally TallyStitches(
    const std::vector<CExpandedPoint>& points, const std::vector<MachineSpeed>& speeds, int maximumSpeed)
{
    StitchTally tally;
    for (size_t i = 1; i < points.size(); ++i) {
        const CExpandedPoint& previous = points[i - 1];
        // The function of the earlier point decides what the step to the next one is, so the last
        // point starts no step and is looked at separately after the loop.
        switch (previous.GetFunction()) {
        case ExpandedFunction::Stitch:
        case kSewnLikeAStitch:
            // Stitches without length are left out, because their speed of 0 would make the time
            // of the whole design unknown.
            if (const double length = StitchLength(previous, points[i]); length != 0.0)
                tally.speeds.push_back(SewingSpeed(speeds, length, maximumSpeed));
            break;
        case ExpandedFunction::ColorChange:
            ++tally.colourChanges;
            break;
        case ExpandedFunction::Trim:
            ++tally.trims;
            break;
        default:
            break;
        }
    }
    // Covers a colour change on the last point, also when it is the only point. Any other function
    // there adds nothing.
    if (!points.empty() && points.back().GetFunction() == ExpandedFunction::ColorChange)
        ++tally.colourChanges;
    return tally;
}

std::optional<long long> SewSeconds(const StitchTally& tally)
{
    double minutes = 0.0;
    for (const int speed : tally.speeds) {
        if (speed <= 0)
            return std::nullopt;
        // A stitch at 600 per minute adds 1/600 minute, so 600 of them take 60 s; with two trims
        // and two colour changes the total is 60 + 6 + 3 = 69 s. Rounding happens once, on the
        // final sum.
        minutes += 1.0 / speed;
    }
    minutes += (tally.trims * kSecondsPerTrim + tally.colourChanges * kSecondsPerColourChange) / kSecondsPerMinute;
    return RoundToInt64(minutes * kSecondsPerMinute);
}

std::string SewTimeText(long long seconds)
{
    char text[48];
    // 3725 seconds print as 1:02:05. Hours are not wrapped into days.
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

double JobCost(std::size_t points, double costPer1000, double additionalCharge)
{
    // Every point counts, including trims and colour changes, and the result is not rounded to
    // cents: 12500 points at 2.00 plus 5.00 cost 30.00.
    return costPer1000 / kStitchesPerCostUnit * static_cast<double>(points) + additionalCharge;
}

std::vector<EstimateMachine> SewTimeMachines(CHoopDatabase& database)
{
    std::vector<EstimateMachine> machines;
    if (auto rows = database.OpenMachines())
        for (; !rows->IsEOF(); rows->MoveNext())
            if (rows->m_manufacturer == 0)
                machines.push_back({rows->m_uniqueId, rows->m_machineName});
    return machines;
}

std::vector<MachineSpeed> MachineSpeeds(CHoopDatabase& database, std::int32_t machineId, SpeedTableType type)
{
    std::vector<MachineSpeed> speeds;
    auto machine = database.OpenMachine(machineId);
    auto rows = machine ? machine->OpenStitchMetrics(type) : nullptr;
    // Rows are taken in the order the database delivers them, with no sorting here, though
    // SewingSpeed depends on that order.
    if (rows)
        for (; !rows->IsEOF(); rows->MoveNext())
            speeds.push_back({rows->m_stitchLength, rows->m_spm});
    return speeds;
}

SewTimeResult EstimateSewTime(
    const std::vector<CExpandedPoint>& points, CHoopDatabase& database, const SewTimeRequest& request)
{
    SewTimeResult result;
    if (points.empty())
        return result;
    result.estimated = true;
    // The cost is set before the machine is looked up, so it stands even when no time can be
    // given. Negative prices count as 0.
    result.cost = JobCost(points.size(), std::max(0.0, request.costPer1000), std::max(0.0, request.additionalCharge));
    if (!database.OpenMachine(request.machineId)) {
        result.seconds = 0;
        return result;
    }
    const auto speeds = MachineSpeeds(database, request.machineId, request.speedTable);
    result.seconds = SewSeconds(TallyStitches(points, speeds, request.maximumSpeed));
    if (!result.seconds)
        result.problem = kNoSpeed;
    return result;
}

bool HasDesignObjects(const COru4Doc& document)
{
    return std::any_of(document.Designs().begin(), document.Designs().end(),
        [](const std::unique_ptr<CDesign>& design) { return !design->Children().empty(); });
}

SewTimeResult EstimateSewTime(COru4Doc& document, CHoopDatabase& database, const SewTimeRequest& request)
{
    // Must run before the stitches are collected, as the estimate uses the points the document
    // holds after this call.
    document.PrepareStitchExport();
    return EstimateSewTime(document.CollectStitches(), database, request);
}

} // namespace corvantia
