/*
 * Times GenerateStitches on a long wavy satin column with two underlays. Both sides come from the
 * same wave, so their points match by index. The record keeps the addresses of the sides, the
 * stitch vector and the entry and exit points, which therefore have to live through the whole
 * loop.
 */
#include "generator/GenerateStitches.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace corvantia {
namespace {

constexpr int kCurvePoint = 3;
constexpr int kCornerPoint = 2;

/// One side of a 1 m column along a smooth wave, 4 mm wide, digitised every 2 mm.
std::vector<DigitizePt> WaveSide(double offset)
{
    constexpr double kLength = 10000.0;
    constexpr int kPoints = 500;
    std::vector<DigitizePt> side;
    // The end is inclusive: 501 points, 20 units apart, over four full waves of 2500.
    for (int i = 0; i <= kPoints; ++i) {
        const double x = kLength * i / kPoints;
        const double y = offset + 300.0 * std::sin(2.0 * std::numbers::pi * x / 2500.0);
        // Only the two ends are corners; the points between them lie on the curve.
        side.emplace_back(CPoint2D{x, y}, i == 0 || i == kPoints ? kCornerPoint : kCurvePoint);
    }
    return side;
}

void SatinColumnWithUnderlay(benchmark::State& state)
{
    std::vector<DigitizePt> sideA = WaveSide(0.0);
    // The offset of 40 is along y, so the width across the column narrows to about 32 where the
    // wave is steepest.
    std::vector<DigitizePt> sideB = WaveSide(40.0);
    std::vector<CExpandedPoint> stitches;
    CPoint2D entry = sideA.front().GetPoint();
    CPoint2D exit = sideB.back().GetPoint();
    CStitchParam record(ObjectTypeCode::kColumnMatched);
    record.m_pStitches = &stitches;
    record.m_pOutlinePts1 = &sideA;
    record.m_pOutlinePts2 = &sideB;
    record.m_pEntryPoint = &entry;
    record.m_pExitPoint = &exit;
    record.m_nUnderlay1Type = UnderlayType::kCentreWalk;
    record.m_nUnderlay2Type = UnderlayType::kZigzag;

    std::int64_t produced = 0;
    for (auto _ : state) {
        GenerateStitches(&record);
        // Summed over the iterations for the rate, while the plain count below is the last vector
        // size alone.
        produced += static_cast<std::int64_t>(stitches.size());
        benchmark::DoNotOptimize(stitches.data());
    }
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(produced), benchmark::Counter::kIsRate);
    state.counters["stitches"] = static_cast<double>(stitches.size());
}

BENCHMARK(SatinColumnWithUnderlay)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
