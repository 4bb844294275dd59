/*
 * Times the sew time estimate over a long list of synthetic stitches. A database set up for the
 * run gets one machine and its speed rows, the stitch list is built once, and only the estimate
 * runs inside the timed loop. The request has to name the same machine and table type as the rows.
 */
#include "document/costs/SewTimeEstimate.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/MachineTables.h"
#include "platform/host/WindowlessHost.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace corvantia {
namespace {

constexpr int kStitches = 200000;
/// Stitches from 0.5 to 12 mm long, with a trim and a colour change every few thousand.
constexpr int kLengthSteps = 24;
constexpr int kTrimEvery = 3000;
constexpr int kColourChangeEvery = 20000;

std::vector<CExpandedPoint> Design()
{
    std::vector<CExpandedPoint> points;
    double x = 0.0;
    for (int i = 0; i < kStitches; ++i) {
        int function = ExpandedFunction::Stitch;
        // Colour change is tested first and wins where both fall due, as at i = 59,999. That
        // leaves 10 colour changes and 63 trims.
        if (i % kColourChangeEvery == kColourChangeEvery - 1)
            function = ExpandedFunction::ColorChange;
        else if (i % kTrimEvery == kTrimEvery - 1)
            function = ExpandedFunction::Trim;
        x += 5.0 * (1 + i % kLengthSteps);
        points.emplace_back(function, CPoint2D{x, (i % 2) * 20.0});
    }
    return points;
}

/// The sew time and price of a 200,000-stitch design over a machine's speed table of eight rows.
void BM_SewTimeEstimateTwoHundredThousandStitches(benchmark::State& state)
{
    const testing::TempFolder folder;
    WindowlessHost host(
        folder.Path() / "config", std::filesystem::path(CORVANTIA_TEST_DATA) / ".." / ".." / "data", folder.Path());
    CHoopDatabase database(host);
    CMachineTable machines(*database.Database());
    machines.Open();
    machines.AddNew();
    machines.m_machineName = "Bench";
    machines.Update();
    // The speed rows below copy their machine id from the current record, so the new machine has
    // to be stored and made current first.
    machines.MoveToLastModified();
    CStitchMetricsTable speeds(*database.Database());
    speeds.Open();
    for (int row = 0; row < 8; ++row) {
        speeds.AddNew();
        speeds.m_machineId = machines.m_uniqueId;
        speeds.m_speedTableType = static_cast<std::int32_t>(SpeedTableType::Flats);
        // Length falls as speed rises: row 0 is 12.0 at 400 and row 7 is 1.5 at 1,100.
        speeds.m_stitchLength = 12.0f - 1.5f * row;
        speeds.m_spm = 400 + 100 * row;
        speeds.Update();
    }
    const std::vector<CExpandedPoint> points = Design();
    SewTimeRequest request;
    request.machineId = machines.m_uniqueId;
    request.speedTable = SpeedTableType::Flats;
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimateSewTime(points, database, request));
}
BENCHMARK(BM_SewTimeEstimateTwoHundredThousandStitches)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
