/*
 * Times GenerateStitches on a single complex fill record. Outlines, direction and entry and exit
 * points are set up once before the loop, and the record refers to them by address, so those
 * locals have to outlive every call. Each iteration passes the same record and the same stitch
 * vector.
 */
#include "generator/GenerateStitches.h"
#include "generator/params/FillOutlineParams.h"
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

/// A 100 x 100 mm complex fill with a round 40 mm hole in its middle, both underlays on.
void BM_ComplexFillWithHoleAndUnderlays(benchmark::State& state)
{
    std::vector<DigitizePt> outer{{{0, 0}, 0}, {{1000, 0}, 0}, {{1000, 1000}, 0}, {{0, 1000}, 0}};
    std::vector<DigitizePt> hole;
    constexpr int kHolePoints = 72;
    // Points stand 5 degrees apart and stop at 355, so the first point is not repeated at the end.
    for (int i = 0; i < kHolePoints; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kHolePoints;
        hole.emplace_back(CPoint2D(500.0 + 200.0 * std::cos(a), 500.0 + 200.0 * std::sin(a)), 0);
    }
    CFillOutlineParams root;
    CFillOutlineParams inner;
    root.m_pOutlinePoints = &outer;
    inner.m_pOutlinePoints = &hole;
    // The hole hangs under the outer outline as a child, so one record carries both.
    root.m_children.push_back(&inner);
    // Two points give the direction, here along the x axis.
    const CPoint2D directionStart(0, 0);
    const CPoint2D directionEnd(1, 0);
    const CPoint2D entry(0, 0);
    const CPoint2D exit(1000, 1000);

    std::vector<CExpandedPoint> stitches;
    CStitchParam record;
    record.m_nObjectType = ObjectTypeCode::kComplexFill;
    record.m_nStitchKind = 207;
    record.m_dStitchLength = 40.0;
    record.m_pStitches = &stitches;
    record.m_pAreaParams = &root;
    record.m_pDirectionStart = &directionStart;
    record.m_pDirectionEnd = &directionEnd;
    record.m_pEntryPoint = &entry;
    record.m_pExitPoint = &exit;
    record.m_nUnderlay1Type = UnderlayType::kZigzag;
    record.m_nUnderlay2Type = UnderlayType::kZigzag;
    for (auto _ : state) {
        GenerateStitches(&record);
        benchmark::DoNotOptimize(stitches.data());
    }
    // The vector's size after the last iteration, not a sum over all of them.
    state.counters["stitches"] = static_cast<double>(stitches.size());
}
BENCHMARK(BM_ComplexFillWithHoleAndUnderlays)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
