/*
 * Estimates the thread and stitches of each colour and the sewing time in one walk over the
 * records. `StitchStatistics` clears the caller's entries, copies the settings and lets one
 * `Tally` add up the steps between neighbouring records, with a separate thread factor inside
 * satin runs. The time goes into one value that all callers share, and the two Get functions read
 * it after the walk. A mutex guards that value and the settings but is not held during the walk,
 * so new settings count from the next walk on.
 */
#include "tools/density/StitchStatistics.h"

#include "tools/blockconverter/records/StitchCodes.h"
#include "tools/density/RunDetection.h"

#include "platform/numbers/Rounding.h"

#include <cmath>
#include <mutex>

namespace corvantia::tools::density {

namespace {

constexpr double kLongestCountedThread = 10000.0;
/// Thread added to every colour that was sewn at all, for its start and end.
constexpr double kThreadPerColour = 10000.0;
constexpr double kSecondsPerMinute = 60.0;
/// A slow stitch takes this many times the difference between the slow and normal stitch on top of a slow one.
constexpr double kSlowPenalty = 15.0;
constexpr std::int16_t kColourChangeCode = 8;
constexpr std::int16_t kSlowCode = 2;
constexpr std::int16_t kNormalCode = 4;
constexpr std::int16_t kStopCode = 3;
constexpr std::int32_t kSatinRecordsBeyond = 3;

struct Settings {
    std::int32_t allowance = 1;
    float satinFactor = 0.5f;
    std::int32_t normalSpeed = 750;
    std::int32_t slowSpeed = 450;
    std::int32_t longStitch = 80;
    std::int32_t colourChangeTime = 5;
    std::int32_t code3Time = 3;
};

std::mutex settingsLock;
Settings settings;
std::int32_t lastTime = 0;

/// One walk over the records with the settings it started with.
class Tally {
public:
    Tally(const Settings& s, ColourUsage* usage, std::int32_t colours)
        : m_s(s), m_usage(usage), m_colours(colours), m_normal(kSecondsPerMinute / s.normalSpeed),
          m_slowStitch(kSecondsPerMinute / s.slowSpeed)
    {
    }

    void Stitch(double dx, double dy, double factor)
    {
        // With the default settings a satin step of 30 by 40 takes 50 * 1.5 + 2 * 1 = 77 units. A
        // step over the limit adds no thread but still counts as a stitch.
        double length = std::hypot(dx, dy) * factor + 2.0 * m_s.allowance;
        if (length > kLongestCountedThread)
            length = 0.0;
        m_usage[m_colour].threadLength += std::trunc(length);
        ++m_usage[m_colour].stitchCount;
    }
    void Move(double dx, double dy) { m_time += IsSlow(dx, dy) ? SlowRate() : m_normal; }
    // Charges the record's time and sets the colour and speed for the records after it. The walk
    // measures the thread first, so the step to a colour change still belongs to the old colour.
    void Code(std::int16_t code, double dx, double dy)
    {
        if (code == kColourChangeCode) {
            m_time += m_s.colourChangeTime;
            m_colour = m_colour + 1 >= m_colours ? 0 : m_colour + 1;
        } else if (kestrol::IsNeedleCode(code)) {
            m_time += m_s.colourChangeTime;
            // Needles count from 1 and entries from 0. A needle beyond the last entry falls back
            // to entry 0: with 3 colours, needle 5 gives 4 and so 0.
            const int colour = kestrol::NeedleOfCode(code) - 1;
            m_colour = colour >= m_colours ? 0 : colour;
        } else if (code == kSlowCode) {
            m_time += m_slowStitch;
            m_slow = true;
        } else if (code == kNormalCode) {
            m_time += m_normal;
            m_slow = false;
        } else if (code == kStopCode) {
            m_time += m_s.code3Time;
        } else {
            Move(dx, dy);
        }
    }
    double Time() const { return m_time; }

private:
    bool IsSlow(double dx, double dy) const { return dx > m_s.longStitch || dy > m_s.longStitch || m_slow; }
    // At the default speeds a normal stitch takes 0.08 s and a slow one 0.133 s, so this gives
    // 0.133 + 15 * 0.053, about 0.93 s.
    double SlowRate() const { return m_slowStitch + kSlowPenalty * (m_slowStitch - m_normal); }

    // A reference, so the settings must outlive the tally.
    const Settings& m_s;
    ColourUsage* m_usage;
    std::int32_t m_colours;
    double m_normal;
    double m_slowStitch;
    int m_colour = 0;
    // Set by code 2 and kept until code 4, whatever the step lengths between them.
    bool m_slow = false;
    double m_time = 0.0;
};

} // namespace

void StitchStatistics(const FlatStitch* records, std::int32_t n, ColourUsage* usage, std::int32_t colours)
{
    // Leaves `lastTime` as the previous walk set it.
    if (!usage || colours < 1)
        return;
    for (std::int32_t c = 0; c < colours; ++c)
        usage[c] = {0.0, 0};
    const Settings s = [] {
        std::lock_guard lock(settingsLock);
        return settings;
    }();
    Tally tally(s, usage, colours);
    const StitchList list(records, records ? n : 0);
    // A larger setting means less thread: 0.5 gives a factor of 1.5, and 1.0 gives 1.0.
    const double satinFactor = 2.0 - s.satinFactor;
    // Starts at 1 because each step is measured from the record before; record 0 is only the
    // origin.
    for (std::int32_t k = 1; k < list.Count(); ++k) {
        const auto delta = [&list](std::int32_t at) {
            return PlanePoint{double(list[at].x) - list[at - 1].x, double(list[at].y) - list[at - 1].y};
        };
        PlanePoint d = delta(k);
        const std::int32_t e = FindSatinRun(list, k);
        // `FindSatinRun` returns k itself when it finds no run, and the list's end when fewer than
        // three records are left, so neither case gets in here.
        if (std::abs(e - k) > kSatinRecordsBeyond) {
            for (;;) {
                tally.Move(d.x, d.y);
                tally.Stitch(d.x, d.y, satinFactor);
                // Takes the run up to and including record e: from k = 1 to e = 5, five steps get
                // the satin factor. k stays on the last one, and the outer loop goes on behind it.
                if (k < e && list.IsPosition(k) && k + 1 < list.Count()) {
                    ++k;
                    d = delta(k);
                } else {
                    break;
                }
            }
        } else {
            // Adds thread only; the time of this record comes from `Code` below.
            tally.Stitch(d.x, d.y, 1.0);
        }
        tally.Code(list[k].code, d.x, d.y);
    }
    for (std::int32_t c = 0; c < colours; ++c)
        if (usage[c].stitchCount > 0)
            usage[c].threadLength += kThreadPerColour;
    std::lock_guard lock(settingsLock);
    lastTime = TruncateToInt(tally.Time());
}

int GetStitchStatistics(
    const FlatStitch* records, std::int32_t n, ColourUsage* usage, std::int32_t colours, std::int32_t* time)
{
    StitchStatistics(records, n, usage, colours);
    if (time)
        *time = LastStatisticsTime();
    return 1;
}

int GetStitchStatisticsTotal(const FlatStitch* records, std::int32_t n, ColourUsage* usage, std::int32_t colours,
    std::int32_t* time, double* total)
{
    GetStitchStatistics(records, n, usage, colours, time);
    if (total) {
        *total = 0.0;
        // The sum includes the fixed extra of each sewn colour: steps of 500 and 700 units in two
        // colours give 21200. Without entries it stays 0.
        for (std::int32_t c = 0; usage && c < colours; ++c)
            *total += usage[c].threadLength;
    }
    return 1;
}

int SetStatisticsSettings(std::int32_t allowance, float satinFactor, std::int32_t normalSpeed, std::int32_t slowSpeed,
    std::int32_t longStitch, std::int32_t colourChangeTime, std::int32_t code3Time)
{
    std::lock_guard lock(settingsLock);
    settings.allowance = allowance;
    settings.satinFactor = satinFactor;
    // The speeds are divisors in `Tally`, so a zero must not get through.
    if (normalSpeed > 0)
        settings.normalSpeed = normalSpeed;
    if (slowSpeed > 0)
        settings.slowSpeed = slowSpeed;
    settings.longStitch = longStitch;
    settings.colourChangeTime = colourChangeTime;
    settings.code3Time = code3Time;
    return 0;
}

std::int32_t LastStatisticsTime()
{
    std::lock_guard lock(settingsLock);
    return lastTime;
}

} // namespace corvantia::tools::density
