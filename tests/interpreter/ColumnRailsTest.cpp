#include "ColumnFixtures.h"
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/outline/PointArchive.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia::interpreter {
namespace {

using testing::Bar;
using testing::BentBar;
using testing::ColumnOfRing;
using testing::Square;

/// Every sample of a rail lies on one of the given lines y = value (within the tolerance).
bool OnLevel(const std::vector<CDPoint>& rail, double y)
{
    for (const CDPoint& p : rail)
        if (std::abs(p.y - y) > 1e-6)
            return false;
    return true;
}

TEST(ColumnMeasures, SquareRingArcsOrientationAndInsideness)
{
    ColumnOfRing piece(Square(0, 0, 10));
    CColumnInterpreter& c = piece.column;
    c.ComputeArcLengths();
    std::vector<double> arcs;
    for (const CDPoint* p : c.m_aPoints)
        arcs.push_back(p->m_dArc);
    EXPECT_EQ(arcs, (std::vector<double>{40, 10, 20, 30}));
    const CDPoint& p0 = *c.m_aPoints[0];
    const CDPoint& p1 = *c.m_aPoints[1];
    const CDPoint& p3 = *c.m_aPoints[3];
    for (const int mode : {-1, 0, 1})
        EXPECT_EQ(c.ArcDistance(p1, p3, mode), 20.0);
    EXPECT_EQ(c.ArcDistance(p3, p1, 1), 20.0);
    EXPECT_EQ(c.ArcDistance(p0, p1, 1), 10.0);
    EXPECT_EQ(c.ArcDistance(p0, p1, -1), 30.0);
    EXPECT_EQ(c.ArcDistance(p0, p1, 0), 10.0);
    int index = 3;
    c.StepIndex(index, 1);
    EXPECT_EQ(index, 0);
    c.StepIndex(index, -1);
    EXPECT_EQ(index, 3);
    c.m_bClockwise = 1;
    c.ComputeOrientation();
    EXPECT_EQ(c.m_bClockwise, 0);
    EXPECT_TRUE(c.IsCounterClockwise());
    EXPECT_TRUE(c.IsInside(5, 5));
    EXPECT_FALSE(c.IsInside(15, 5));
    EXPECT_EQ(c.GetSignedArea(), 100.0);
}

TEST(ColumnMeasures, BoundsRoundOutwardAndJunctionPointsAreCopiedOnce)
{
    CDPoint p(10.5, -3.2);
    CDPoint junction(1, 1);
    junction.m_nState = CColumnInterpreter::kJunctionState + 4;
    CDPoint copy(1, 1);
    copy.m_nOutline = -2;
    copy.m_Twins.push_back(&junction);
    CColumnInterpreter c;
    c.AddPoint(&p);
    EXPECT_EQ(c.m_rcBounds, (IntRect{10, -4, 11, -3}));
    c.AddPoint(&junction);
    c.AddPoint(&copy);
    ASSERT_EQ(c.m_aPoints.size(), 3u);
    EXPECT_EQ(c.m_aPoints[2], &junction);
    EXPECT_EQ(c.m_aJunctionCopies.size(), 2u);
    c.m_aPoints.clear();
}

TEST(ColumnMeasures, ProjectionsAnglesAndLeastOfFour)
{
    CDPoint r;
    double distance = 0.0;
    EXPECT_EQ(ProjectOnLine(CDPoint(0, 0), CDPoint(10, 0), CDPoint(15, 3), r, distance, 0), 1.0);
    EXPECT_EQ(r.x, 10.0);
    EXPECT_EQ(ProjectOnLine(CDPoint(0, 0), CDPoint(10, 0), CDPoint(15, 3), r, distance, 1), 1.5);
    EXPECT_EQ(ProjectOnLine(CDPoint(2, 2), CDPoint(2, 2), CDPoint(5, 6), r, distance, 0), 0.0);
    EXPECT_EQ(distance, 5.0);
    const std::vector<CDPoint> straight{CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 0), CDPoint(2, 0)};
    EXPECT_DOUBLE_EQ(AngleAtRailPoint(straight, 1), std::numbers::pi);
    EXPECT_EQ(MinOfFour(2, 1, 1, 3), 1.0);
    EXPECT_EQ(MinOfFour(1, 1, 1, 1), 1.0);
}

TEST(ColumnRails, StraightBarRunsItsRailsAlongTheLongSides)
{
    ColumnOfRing piece(Bar(200, 20));
    CColumnInterpreter& c = piece.Interpreted().column;
    testing::RenderColumn(c, "column-straight-bar");
    ASSERT_GE(c.m_nRailAStart, 0);
    EXPECT_EQ(c.m_nRailAStep, -1);
    EXPECT_EQ(c.m_nRailBStep, 1);
    ASSERT_FALSE(c.m_aRailA.empty());
    EXPECT_EQ(c.m_aRailA.size(), c.m_aRailB.size());
    const bool aBelow = OnLevel(c.m_aRailA, 0.0);
    EXPECT_TRUE(aBelow ? OnLevel(c.m_aRailB, 20.0) : OnLevel(c.m_aRailA, 20.0) && OnLevel(c.m_aRailB, 0.0));
    EXPECT_NEAR(c.m_dWidth, 20.0, 0.5);
    EXPECT_NEAR(c.m_aRailA.back().m_dArc, 200.0, 1e-9);
    // About two samples per point of length, sorted along the rail.
    EXPECT_GT(c.m_aRailA.size(), 380u);
    for (std::size_t k = 1; k < c.m_aRailA.size(); ++k)
        EXPECT_LE(c.m_aRailA[k - 1].m_dArc, c.m_aRailA[k].m_dArc);
    // Lines at most twice the width apart, every one across the bar.
    ASSERT_GE(c.m_aPosA.size(), 2u);
    // Breaks come at gaps of twice the width; those in line with their neighbours go again.
    for (std::size_t i = 1; i < c.m_aPosA.size(); ++i)
        EXPECT_LE(c.m_aPosA[i] - c.m_aPosA[i - 1], 80.0 + 1e-9);
    ASSERT_FALSE(c.m_aDirectionLines.empty());
    for (std::size_t k = 0; k + 1 < c.m_aDirectionLines.size(); k += 2)
        EXPECT_NEAR(c.m_aDirectionLines[k].x, c.m_aDirectionLines[k + 1].x, 1.0);
    EXPECT_EQ(c.m_aDirectionLines.front().m_nState, CColumnInterpreter::kLineStartState);
    EXPECT_EQ(c.m_aDirectionLines.back().m_nState, CColumnInterpreter::kLineStartState);
}

TEST(ColumnRails, BentBarKeepsItsDirectionLinesInsideAndTurnsThemRoundTheBend)
{
    ColumnOfRing piece(BentBar(150, 30));
    CColumnInterpreter& c = piece.Interpreted().column;
    testing::RenderColumn(c, "column-bent-bar");
    ASSERT_FALSE(c.m_aDirectionLines.empty());
    for (std::size_t k = 0; k + 1 < c.m_aDirectionLines.size(); k += 2) {
        const CDPoint& a = c.m_aDirectionLines[k];
        const CDPoint& b = c.m_aDirectionLines[k + 1];
        EXPECT_TRUE(c.IsInside((a.x + b.x) / 2, (a.y + b.y) / 2)) << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
    // The first lines cross the leg along x, the last ones the leg along y.
    const CDPoint& firstA = c.m_aDirectionLines.front();
    const CDPoint& lastA = c.m_aDirectionLines[c.m_aDirectionLines.size() - 2];
    const CDPoint& lastB = c.m_aDirectionLines.back();
    EXPECT_LT(std::abs(lastA.y - lastB.y), std::abs(lastA.x - lastB.x) + 1.0);
    EXPECT_NE(firstA.x, lastA.x);
    EXPECT_NEAR(c.m_dWidth, 30.0, 6.0);
}

TEST(ColumnRails, StraightRunsAndEndCandidatesOfARing)
{
    ColumnOfRing piece(Bar(100, 20, 10));
    CColumnInterpreter& c = piece.column;
    // Ring: 10 along the bottom, 2 up the right, 10 back along the top, 2 down the left.
    EXPECT_EQ(c.FindStraightRun(0, 1, 0.25), 10);
    EXPECT_EQ(c.FindStraightRun(0, -1, 0.25), 22);
    CDPoint line[4] = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(20, 0), CDPoint(30, 0)};
    CColumnInterpreter straight;
    for (CDPoint& p : line) {
        p.m_nOutline = 0;
        straight.AddPoint(&p);
    }
    EXPECT_EQ(straight.FindStraightRun(1, 1, 0.25), 1);
    straight.m_aPoints.clear();
}

TEST(ColumnRails, DegenerateRingsLeaveThePieceAlone)
{
    const std::vector<std::vector<std::pair<double, double>>> rings{
        {{0, 0}, {10, 0}}, {{0, 0}, {10, 0}, {20, 0}}, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}};
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.size());
        ColumnOfRing piece(ring);
        CColumnInterpreter& c = piece.Interpreted().column;
        EXPECT_TRUE(c.m_aRailA.empty() || c.m_aRailA.size() == c.m_aRailB.size());
        EXPECT_EQ(c.m_aPosA.size(), c.m_aPosB.size());
    }
    // A piece far longer than any hoop (a damaged shape) gets no rails rather than millions of samples.
    ColumnOfRing huge(Bar(200000, 20, 20000));
    huge.Interpreted();
    EXPECT_GE(huge.column.m_nRailAStart, 0);
    EXPECT_TRUE(huge.column.m_aRailA.empty());
    EXPECT_TRUE(huge.column.m_aDirectionLines.empty());

    // A ring whose points were never linked keeps its rail members.
    CDPoint a(0, 0), b(10, 0), d(10, 10);
    for (CDPoint* p : {&a, &b, &d})
        p->m_nOutline = 0;
    CColumnInterpreter c;
    c.AddPoint(&a);
    c.AddPoint(&b);
    c.AddPoint(&d);
    c.FindSides(0, 1.0, nullptr, 0, -1, -1);
    EXPECT_EQ(c.m_nRailAStart, -1);
    EXPECT_EQ(c.m_nRailBEnd, -1);
    c.Interpret(1);
    EXPECT_TRUE(c.m_aRailA.empty());
    c.m_aPoints.clear();
}

TEST(ColumnMatching, GivenRailsBreakAtTheirCornerPairs)
{
    CColumnInterpreter c;
    c.m_bGivenRails = 1;
    // Steps of 10, and of `late` after the fourth point, so that the corner pairs are not in proportion.
    const auto rail = [](double y, std::vector<int> codes, double late = 10.0) {
        std::vector<CDPoint> points;
        double x = 0.0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            CDPoint p(x, y);
            p.m_nCorner = codes[i];
            p.m_dArc = x;
            points.push_back(p);
            x += i < 3 ? 10.0 : late;
        }
        return points;
    };
    const int k = CDPoint::kCorner, s = CDPoint::kSmooth;
    c.m_aRailA = rail(0, {k, s, s, k, s, k});
    c.m_aRailB = rail(20, {k, s, s, k, s, k}, 15.0);
    c.MatchSides();
    EXPECT_EQ(c.m_aPosA, (std::vector<double>{0, 30, 50}));
    EXPECT_EQ(c.m_aPosB, (std::vector<double>{0, 30, 60}));
    c.m_aRailA = rail(0, {k, s, s, s, k});
    c.m_aRailB = rail(20, {k, k, s, s, s, s, k});
    c.MatchSides();
    EXPECT_EQ(c.m_aRailA.size(), c.m_aRailB.size());
}

TEST(ColumnArchive, StoresThePositionsAndLinksByVersion)
{
    RegisterInterpreterClasses();
    for (const int version : {2, 3, 4, 5}) {
        SCOPED_TRACE(version);
        ColumnOfRing piece(Bar(120, 20));
        CColumnInterpreter& stored = piece.Interpreted().column;
        stored.m_bKeepRails = 1;
        ColumnLink link;
        link.neighbour = 3;
        link.first = CDPoint(1.5, 2.5);
        link.second = CDPoint(4, 5);
        link.second.m_nState = 7;
        link.flag = 1;
        stored.m_aLinks.push_back(link);
        const ArchiveVersionScope scope(version);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            piece.set.Serialize(ar);
            stored.Serialize(ar);
        }
        file.Seek(0);
        COutlinePoints loadedSet;
        CColumnInterpreter loaded;
        {
            CArchive ar(&file, CArchive::load);
            PointPool pool;
            PointPoolScope poolScope(pool);
            loadedSet.Serialize(ar);
            loaded.Serialize(ar);
            EXPECT_EQ(ar.BytesLeft(), 0u);
        }
        EXPECT_EQ(loaded.m_aPoints.size(), stored.m_aPoints.size());
        EXPECT_EQ(loaded.m_aPoints.front(), loadedSet.GetHead(0));
        EXPECT_EQ(loaded.m_nRailAStart, stored.m_nRailAStart);
        EXPECT_EQ(loaded.m_nRailBEnd, stored.m_nRailBEnd);
        EXPECT_EQ(loaded.m_rcBounds, stored.m_rcBounds);
        EXPECT_EQ(loaded.m_dWidth, stored.m_dWidth);
        EXPECT_EQ(loaded.m_bInterpreted, 0);
        EXPECT_TRUE(loaded.m_aRailA.empty());
        EXPECT_EQ(loaded.m_aPosA, version >= 3 ? stored.m_aPosA : std::vector<double>{});
        EXPECT_EQ(loaded.m_aPosB, version >= 3 ? stored.m_aPosB : std::vector<double>{});
        ASSERT_EQ(loaded.m_aLinks.size(), version <= 4 ? 1u : 0u);
        if (version <= 4) {
            EXPECT_EQ(loaded.m_aLinks[0].neighbour, 3);
            EXPECT_EQ(loaded.m_aLinks[0].first.x, 1.5);
            EXPECT_EQ(loaded.m_aLinks[0].second.m_nState, 7);
            EXPECT_EQ(loaded.m_aLinks[0].flag, 1);
        }
        // Interpreting the loaded piece again gives the same direction lines.
        loaded.EnsureInterpreted();
        if (version >= 3) {
            EXPECT_EQ(loaded.m_aDirectionLines.size(), stored.m_aDirectionLines.size());
        }
    }
}

TEST(ColumnArchive, TruncatedArchivesFailWithoutTouchingThePiece)
{
    RegisterInterpreterClasses();
    ColumnOfRing piece(Bar(60, 20));
    piece.Interpreted();
    const ArchiveVersionScope scope(4);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        piece.set.Serialize(ar);
        piece.column.Serialize(ar);
    }
    const std::vector<unsigned char> bytes = file.Bytes();
    for (std::size_t cut = bytes.size() - 1; cut > bytes.size() - 120; cut -= 7) {
        CMemFile truncated;
        truncated.Write(bytes.data(), cut);
        truncated.Seek(0);
        COutlinePoints loadedSet;
        CColumnInterpreter loaded;
        CArchive ar(&truncated, CArchive::load);
        PointPool pool;
        PointPoolScope poolScope(pool);
        try {
            loadedSet.Serialize(ar);
            loaded.Serialize(ar);
            ADD_FAILURE() << "a cut at " << cut << " loaded";
        } catch (const CArchiveException&) {
        }
        EXPECT_TRUE(loaded.m_aPoints.empty());
    }
}

} // namespace
} // namespace corvantia::interpreter
