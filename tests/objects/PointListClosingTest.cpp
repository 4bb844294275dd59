#include "ArchiveHelpers.h"

#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/Walk.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia::testing {
namespace {

/// A closed run through the corners, its last point `gap` away from the first.
std::unique_ptr<CWalk> ClosedRun(const std::vector<CPoint2D>& corners, double gap)
{
    auto run = std::make_unique<CWalk>();
    for (const CPoint2D& corner : corners)
        run->MainPoints().Append(corner, PointKind::Corner);
    run->MainPoints().Append(corners.front() + CPoint2D(gap, 0.0), PointKind::Corner);
    return run;
}

const std::vector<CPoint2D> kSquare{{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST(PointListClosing, ALastPointOnTheFirstBecomesTheClosedFlag)
{
    struct Case {
        double gap;
        int answer;
        std::size_t points;
        int closed;
    };
    for (const Case c : {Case{0.1, 1, 4, 1}, Case{0.25, 0, 5, 0}}) {
        SCOPED_TRACE(c.gap);
        auto run = ClosedRun(kSquare, c.gap);
        EXPECT_EQ(run->SplitAtPoint(&run->MainPoints(), nullptr, 0, nullptr), c.answer);
        EXPECT_EQ(run->MainPoints().size(), c.points);
        EXPECT_EQ(run->m_bClosed, c.closed);
    }
}

TEST(PointListClosing, ExplicitThenImplicitGivesTheListBack)
{
    CWalk run;
    for (const CPoint2D& corner : kSquare)
        run.MainPoints().Append(corner, PointKind::Corner);
    run.MainPoints().front()->SetType(PointKind::SmoothBezier);
    run.m_bClosed = 1;
    int flags = 0;
    ASSERT_EQ(run.SplitAtPoint(&run.MainPoints(), nullptr, 1, &flags), 1);
    ASSERT_EQ(run.MainPoints().size(), 5u);
    EXPECT_EQ(run.MainPoints().back()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(run.MainPoints().front()->GetType(), PointKind::Corner);
    EXPECT_EQ(run.SplitAtPoint(&run.MainPoints(), nullptr, 2, &flags), 1);
    EXPECT_EQ(run.MainPoints().size(), 4u);
    EXPECT_EQ(run.MainPoints().front()->GetType(), PointKind::SmoothBezier);

    // One point, or an open list that only ends where it starts, is left alone.
    CWalk single;
    single.MainPoints().Append({5, 5}, PointKind::Corner);
    single.m_bClosed = 1;
    EXPECT_EQ(single.SplitAtPoint(&single.MainPoints(), nullptr, 1, &flags), 1);
    EXPECT_EQ(single.MainPoints().size(), 1u);
    auto open = ClosedRun(kSquare, 0.0);
    ASSERT_EQ(open->SplitAtPoint(&open->MainPoints(), nullptr, 1, &flags), 1);
    EXPECT_EQ(open->SplitAtPoint(&open->MainPoints(), nullptr, 2, &flags), 1);
    EXPECT_EQ(open->MainPoints().size(), 5u);
    EXPECT_EQ(open->m_bClosed, 0);
}

TEST(PointListClosing, TheClosingPointKeepsTheCurveThroughTheStart)
{
    CWalk run;
    for (const CPoint2D& corner : kSquare)
        run.MainPoints().Append(corner, PointKind::Corner);
    run.m_bClosed = 1;
    DigitizePoint* first = run.MainPoints().front();
    const DigitizePoint in({-20, 10}, PointKind::BezierHandle);
    const DigitizePoint out({20, -10}, PointKind::BezierHandle);
    ASSERT_EQ(run.AttachAtPoint(first, &in, &out), 1);
    int flags = 0;
    run.SplitAtPoint(&run.MainPoints(), nullptr, 1, &flags);
    DigitizePoint* copyIn = nullptr;
    DigitizePoint* copyOut = nullptr;
    ASSERT_TRUE(run.FindAttachedAtPoint(run.MainPoints().back(), &copyIn, &copyOut));
    ASSERT_NE(copyIn, nullptr);
    EXPECT_EQ(copyIn->GetPoint(), CPoint2D(-20, 10));

    run.SplitAtPoint(&run.MainPoints(), nullptr, 2, &flags);
    DigitizePoint* firstIn = nullptr;
    DigitizePoint* firstOut = nullptr;
    ASSERT_TRUE(run.FindAttachedAtPoint(run.MainPoints().front(), &firstIn, &firstOut));
    ASSERT_TRUE(firstIn && firstOut);
    EXPECT_EQ(firstIn->GetPoint(), CPoint2D(-20, 10));
    EXPECT_EQ(firstOut->GetPoint(), CPoint2D(20, -10));
    // The handles lie on one line through the start: the node becomes smooth.
    EXPECT_EQ(run.MainPoints().front()->GetType(), PointKind::SmoothBezier);
    EXPECT_EQ(run.m_pointObjects.size(), 1u);
}

TEST(PointListClosing, OlderVersionsGetClosedRailsWrittenOutAndTheColumnStaysAsItWas)
{
    RegisterDesignCoreClasses();
    CColumn2 ring;
    for (const CPoint2D& corner : kSquare) {
        ring.Rail1Points().Append(corner, PointKind::Corner);
        ring.Rail2Points().Append(corner * 2.0, PointKind::Corner);
    }
    ring.m_bClosed = 1;
    const auto copy = RoundTrip(ring, 4);
    ASSERT_TRUE(copy);
    // Reading the older record makes its closing implicit again: the closing points go and the flag is set.
    ASSERT_EQ(copy->Rail1Points().size(), 4u);
    EXPECT_EQ(copy->Rail1Points().back()->GetPoint(), kSquare[3]);
    EXPECT_EQ(copy->Rail2Points().size(), 4u);
    EXPECT_EQ(copy->m_bClosed, 1);
    EXPECT_EQ(ring.Rail1Points().size(), 4u);
    EXPECT_EQ(ring.Rail2Points().size(), 4u);
}

} // namespace
} // namespace corvantia::testing
