/*
 * Feeds 6000 generated records through GenerateStitches and checks the stitches for a bounded
 * count, finite positions and, for most object types, a maximum length. Point lists come from a
 * random generator with a fixed seed, while types and settings are derived from the loop index
 * with different periods so that they meet in changing combinations. The status returned by the
 * generator is not looked at; only the stitches are judged.
 */
#include "generator/GenerateStitches.h"
#include "generator/support/StitchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace corvantia::test {
namespace {

constexpr double kLargestStitch = 127.0;

// These types are exempt from the length check, but not from the checks on count and position.
bool LongStitchAllowed(int type)
{
    return type == ObjectTypeCode::kManual || type == ObjectTypeCode::kBorer || type == ObjectTypeCode::kConnector;
}

/// Every object kind over thousands of random point lists and settings: rails of different lengths and key
/// counts, closed rings, entry and exit anywhere. Nothing may crash, hang, leave the hoop or, for walks and
/// columns, sew a stitch longer than the maximum.
TEST(Generation, RandomRecordsStayFiniteAndWithinTheMaximumStitch)
{
    // The fixed seed repeats the same records on each run with the same standard library, so a
    // failing index can be run again.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> coordinate(-300, 300);
    // Empty lists and single points are drawn too.
    std::uniform_int_distribution<int> pointCount(0, 9);
    const auto randomPoint = [&] { return CPoint2D{coordinate(rng), coordinate(rng)}; };
    const int types[] = {ObjectTypeCode::kWalk, ObjectTypeCode::kColumnMatched, ObjectTypeCode::kColumnFree,
        ObjectTypeCode::kSingleLineColumn, ObjectTypeCode::kManual, ObjectTypeCode::kConnector, ObjectTypeCode::kBorer};
    const int kinds[] = {0, 1, 2, 3, 4, 5, 104, 105, 106, 107, 209, 210, 213};
    constexpr int kTypes = static_cast<int>(std::size(types));
    constexpr int kKinds = static_cast<int>(std::size(kinds));

    for (int i = 0; i < 6000; ++i) {
        SCOPED_TRACE(i);
        const int type = types[i % kTypes];
        ObjectRecord r(type);
        // The kind moves on after a full round of the seven types, so each pair of type and kind
        // comes up once in 91 records.
        r.param.m_nStitchKind = kinds[(i / kTypes) % kKinds];
        std::vector<CPoint2D> a(static_cast<std::size_t>(pointCount(rng)));
        // Each fifth record gives both rails the same number of points; the others draw a second
        // count.
        std::vector<CPoint2D> b(static_cast<std::size_t>(i % 5 == 0 ? a.size() : pointCount(rng)));
        for (CPoint2D& p : a)
            p = randomPoint();
        for (CPoint2D& p : b)
            p = randomPoint();
        // Closes the ring by repeating the first point, only where three or more points exist.
        if (i % 11 == 0 && a.size() > 2)
            a.back() = a.front();
        if (i % 13 == 0 && b.size() > 2)
            b.back() = b.front();
        r.points1 = i % 3 ? SmoothRail(a) : Points(a);
        r.points2 = i % 4 ? SmoothRail(b) : Points(b);
        // Record 0 has neither entry nor exit, record 1 both, record 2 only an exit and record 3
        // only an entry.
        if (i % 2)
            r.SetEntry(randomPoint());
        if (i % 3)
            r.SetExit(randomPoint());
        r.param.m_nUnderlay1Type = i % 6 - 1;
        // Changes once the first underlay has gone through its six values from -1 to 4, so 36
        // records cover all pairs.
        r.param.m_nUnderlay2Type = (i / 6) % 6 - 1;
        r.param.m_nColumnEndMode = (i / 17) % 7;
        r.param.m_nNumOverlapLines = (i / 19) % 4;
        r.param.m_bAllowInteriorEntryExit = i % 2;
        r.param.m_nFlags = (i / 23) % 256;
        r.param.m_bShortStitch = (i / 3) % 2;
        r.param.m_bUseSatinValue2 = (i / 5) % 2;
        r.param.m_dSatinValue2 = 30 + i % 50;
        r.param.m_dDensity = 1 + i % 9;
        r.param.m_nRetrace = (i / 29) % 2;
        r.param.m_dRetraceOffset = (i / 31) % 2 ? 3.0 : 0.0;
        r.param.m_dLegacyEdgeWidth = i % 120;

        GenerateStitches(&r.param);
        // A bound against runaway output, checked before the loop goes over the stitches.
        ASSERT_LT(r.stitches.size(), 200000u);
        for (std::size_t k = 0; k < r.stitches.size(); ++k) {
            const CPoint2D p = r.stitches[k].GetPoint2D();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 5000 && std::fabs(p.y) < 5000);
            // The test for k == 0 has to come first, as the later ones read stitch k - 1. Only two
            // plain stitches in a row are measured, so the move to or from a trim or another
            // special function may be longer.
            if (k == 0 || LongStitchAllowed(type) || r.stitches[k].GetFunction() != 0
                || r.stitches[k - 1].GetFunction() != 0)
                continue;
            ASSERT_LE(p.Distance(r.stitches[k - 1].GetPoint2D()), kLargestStitch + 0.5)
                << "kind " << r.param.m_nStitchKind << " stitch " << k;
        }
    }
}

} // namespace
} // namespace corvantia::test
