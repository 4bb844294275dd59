/*
 * Drives columns through digitising and checks what lands on each rail, on a single line or in an
 * outline inside the decorative handles. Clicker plays the mouse path, in which a rubber point
 * trails the newest click until Enter drops it; other tests add points through CalcWireframeAt or
 * straight to the lists, without a rubber point. m_nDigitizeRail tells which rail takes the next
 * point, and a handle outline being digitised takes points, steps back and closing ahead of the
 * rails. Deleting, splitting, archiving and conversion are checked on columns that already have
 * their points.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/FillOutline.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace corvantia {
namespace {

constexpr int kLeft = 2;
constexpr int kRight = 3;

/// Drives an object the way the design view does: the first press starts it, every press moves the rubber
/// point, every release fixes it.
struct Clicker {
    // Held by reference, so the object must outlive the clicker.
    COutlines& object;
    bool started = false;

    void Click(const CPoint2D& p, int kind = kLeft)
    {
        if (!started)
            object.DigitizeAddPoint(p, nullptr);
        started = true;
        object.DigitizeMovePoint(p, 0, nullptr);
        object.DigitizeSetLastPoint(p, static_cast<short>(kind), nullptr);
        object.DigitizeClick(p, kind, 0, 100, nullptr, nullptr);
    }
    // Zero means digitising goes on: a point is still wanted, or the second rail comes next. The
    // last argument asks for closing; it is 0 here, and the ring test passes 1 itself.
    int Enter() { return object.DigitizeComplete(nullptr, 100, nullptr, 0, 0); }
    int Backspace() { return object.DigitizeStepBack(nullptr, nullptr); }
};

// Copies the positions so that rails can be compared by value. A rubber point counts like the
// others, so an exact list fits only where none trails on that rail.
std::vector<CPoint2D> Positions(const DigitizePointList& rail)
{
    std::vector<CPoint2D> out;
    for (const DigitizePoint* p : rail)
        out.push_back(p->GetPoint());
    return out;
}

/// A straight point-pair column along x with `pairs` pairs 100 apart, 40 wide.
std::unique_ptr<CColumn1> PairColumn(int pairs)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (int i = 0; i < pairs; ++i) {
        column->m_rail1Points.Append(CPoint2D(100.0 * i, 0.0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(100.0 * i, 40.0), PointKind::Corner);
    }
    // The lists were filled directly; this brings the outline arrays in line with them, and kind 4
    // adds no point of its own.
    column->CalcWireframeAt({}, 4);
    return column;
}

class ColumnDigitizeTest : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentPrompts(&prompts); }
    void TearDown() override { SetCurrentPrompts(nullptr); }
    RecordingPrompts prompts;
};

TEST_F(ColumnDigitizeTest, PointPairsAlternateAndEnterWaitsForTheFourthPoint)
{
    CColumn1 column(nullptr);
    Clicker input{column};
    const CPoint2D p1(0, 0), p2(0, 40), p3(200, 0), p4(200, 40);
    input.Click(p1);
    input.Click(p2);
    input.Click(p3);
    EXPECT_EQ(column.m_nDigitizeRail, ColumnRail::kSecond);
    EXPECT_EQ(Positions(column.m_rail1Points), (std::vector<CPoint2D>{p1, p3}));
    // These are p2 and the rubber point that waits for the fourth click. The first rail has no
    // rubber point at this moment, so its list is exact.
    ASSERT_EQ(column.m_rail2Points.size(), 2u);
    EXPECT_EQ(column.m_rail2Points.front()->GetPoint(), p2);
    // The second pair still lacks its point on the second rail, so Enter is refused and digitising
    // goes on with p4.
    EXPECT_EQ(input.Enter(), 0);

    input.Click(p4);
    ASSERT_NE(input.Enter(), 0);
    EXPECT_EQ(Positions(column.m_rail1Points), (std::vector<CPoint2D>{p1, p3}));
    EXPECT_EQ(Positions(column.m_rail2Points), (std::vector<CPoint2D>{p2, p4}));
    // A finished column enters at the first rail's start and leaves at the second rail's end.
    EXPECT_EQ(column.m_EntryPoint.GetPoint(), p1);
    EXPECT_EQ(column.m_ExitPoint.GetPoint(), p4);
    column.CalcWireframeAt({}, 4);
    column.GenerateStitches(1);
    EXPECT_GT(column.m_stitches.size(), 20u);
}

TEST_F(ColumnDigitizeTest, RubberBandShowsThePairBeingMade)
{
    CColumn1 column(nullptr);
    Clicker input{column};
    input.Click({20, 20});
    input.Click({20, 80});
    input.Click({100, 20});
    // The next click lands on the second rail: the line from the first rail's newest point follows the cursor.
    const CPoint2D cursor(100, 80);
    // A move without a release: the rubber point follows the cursor, but nothing is fixed.
    column.DigitizeMovePoint(cursor, 0, nullptr);
    PictureSurface surface(120, 120);
    surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    column.DrawRubberBand(surface, cursor, 100);
    // The square's centre (60, 50) lies on no drawn line and gives the background colour. The
    // other three samples lie on the lines x = 100, y = 20 and y = 80 and must differ from it.
    const Picture& picture = surface.GetPicture();
    EXPECT_NE(picture.Pixel(100, 50), picture.Pixel(60, 50)) << "pair line";
    EXPECT_NE(picture.Pixel(60, 20), picture.Pixel(60, 50)) << "first rail";
    EXPECT_NE(picture.Pixel(60, 80), picture.Pixel(60, 50)) << "second rail";
}

TEST_F(ColumnDigitizeTest, FinishingWithCloseMakesARing)
{
    CColumn1 column(nullptr);
    Clicker input{column};
    // Clicks go to the rails in turn: (0, 0), (200, 0) and (200, 200) form the first rail, the
    // other three the second.
    for (const CPoint2D& p :
        {CPoint2D(0, 0), CPoint2D(30, 30), CPoint2D(200, 0), CPoint2D(170, 30), CPoint2D(200, 200), CPoint2D(170, 170)})
        input.Click(p);
    ASSERT_NE(column.DigitizeComplete(nullptr, 100, nullptr, 0, 1), 0);
    EXPECT_TRUE(column.IsClosed());
    // Closing adds no point to the rail list, which keeps its 3; it is the outline array that
    // returns to its first point.
    EXPECT_EQ(column.m_rail1Points.size(), 3u);
    EXPECT_EQ(column.m_outlinePts1.back().GetPoint(), CPoint2D(0, 0));
    column.GenerateStitches(1);
    EXPECT_FALSE(column.m_stitches.empty());
}

TEST_F(ColumnDigitizeTest, SecondRailStartsStraightAndControlPointsKeepTheAlternation)
{
    CColumn1 column(nullptr);
    Clicker input{column};
    input.Click({0, 0});
    input.Click({0, 40}, kRight);
    EXPECT_EQ(column.m_rail2Points.front()->GetType(), PointKind::Corner);

    // The same rule by the other route: a curve point is asked for at the start and becomes a
    // corner. The Bezier handle hangs on the newest point of the second rail without counting as a
    // turn, so (100, 0) still goes to the first rail.
    CColumn1 added(nullptr);
    added.CalcWireframeAt({0, 0}, PointKind::Curve);
    added.CalcWireframeAt({0, 40}, PointKind::Corner);
    added.CalcWireframeAt({10, 50}, PointKind::BezierHandle);
    added.CalcWireframeAt({100, 0}, PointKind::Corner);
    EXPECT_EQ(added.m_rail1Points.front()->GetType(), PointKind::Corner);
    EXPECT_EQ(added.m_rail2Points.size(), 1u);
    // Starts as null so that the assertion below shows a handle was found. The other side of the
    // point is not asked for.
    DigitizePoint* out = nullptr;
    added.FindAttachedAtPoint(added.m_rail2Points.front(), nullptr, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPoint(), CPoint2D(10, 50));
    EXPECT_EQ(Positions(added.m_rail1Points), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
}

TEST_F(ColumnDigitizeTest, BackspaceStepsBackAcrossTheRails)
{
    CColumn1 column(nullptr);
    Clicker input{column};
    input.Click({0, 0});
    input.Click({0, 40});
    input.Click({100, 0});
    // Three clicks leave two points on the first rail and one plus the rubber point on the second.
    // The step back drops that rubber point and frees (100, 0) to be the new one, so the first
    // rail still holds 2. The next step does the same the other way round.
    EXPECT_EQ(input.Backspace(), 1);
    EXPECT_EQ(column.m_nDigitizeRail, ColumnRail::kFirst);
    EXPECT_EQ(column.m_rail2Points.size(), 1u);
    EXPECT_EQ(column.m_rail1Points.size(), 2u);
    EXPECT_EQ(input.Backspace(), 1);
    EXPECT_EQ(column.m_nDigitizeRail, ColumnRail::kSecond);
    EXPECT_EQ(column.m_rail1Points.size(), 1u);
}

TEST_F(ColumnDigitizeTest, TakingBackClicksInTheCreationLoop)
{
    CColumn1 pairs(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(0, 40), CPoint2D(100, 0)})
        pairs.CalcWireframeAt(p, PointKind::Corner);
    ASSERT_EQ(pairs.m_nDigitizeRail, ColumnRail::kSecond);
    // There is no rubber point here, so each call removes a fixed point and hands the turn back to
    // its rail: (100, 0), then (0, 40). The last call returns 0 although it still removes (0, 0):
    // zero reports that no point is left.
    EXPECT_EQ(pairs.TakeBackPoint(), 1);
    EXPECT_EQ(pairs.m_rail1Points.size(), 1u);
    EXPECT_EQ(pairs.m_nDigitizeRail, ColumnRail::kFirst);
    EXPECT_EQ(pairs.TakeBackPoint(), 1);
    EXPECT_TRUE(pairs.m_rail2Points.empty());
    EXPECT_EQ(pairs.TakeBackPoint(), 0);
    EXPECT_TRUE(pairs.m_rail1Points.empty());

    CColumn2 rails(nullptr);
    rails.CalcWireframeAt({0, 0}, PointKind::Corner);
    rails.CalcWireframeAt({100, 0}, PointKind::Corner);
    // A two-rail column does not alternate; points go to the rail named here. When clicking, Enter
    // makes this switch, so a test that adds the points itself must set it.
    rails.m_nDigitizeRail = ColumnRail::kSecond;
    rails.CalcWireframeAt({0, 40}, PointKind::Corner);
    EXPECT_EQ(rails.TakeBackPoint(), 1);
    EXPECT_TRUE(rails.m_rail2Points.empty());
    EXPECT_EQ(rails.TakeBackPoint(), 1);
    EXPECT_EQ(rails.m_nDigitizeRail, ColumnRail::kFirst);
    EXPECT_EQ(rails.TakeBackPoint(), 0);
}

TEST_F(ColumnDigitizeTest, TwoRailsAreDigitisedOneAfterTheOther)
{
    CColumn2 column(nullptr);
    Clicker input{column};
    for (double x : {0.0, 100.0, 200.0, 300.0})
        input.Click({x, 0});
    // Enter drops the rubber point, leaving the 4 clicks, and moves on to the second rail. It
    // returns 0 because the column is not finished yet.
    EXPECT_EQ(input.Enter(), 0);
    EXPECT_EQ(column.m_rail1Points.size(), 4u);
    EXPECT_EQ(column.m_nDigitizeRail, ColumnRail::kSecond);
    EXPECT_TRUE(column.m_rail2Points.empty());

    // The second rail starts at the cursor; Backspace after its first click empties it again.
    input.Click({0, 40});
    EXPECT_EQ(column.m_rail2Points.size(), 2u);
    EXPECT_EQ(input.Backspace(), 1);
    EXPECT_TRUE(column.m_rail2Points.empty());
    EXPECT_EQ(column.m_nDigitizeRail, ColumnRail::kSecond);
    // With the second rail empty, a further step returns to the first rail and shortens it from 4
    // points to 3, the last of which is a rubber point again.
    input.Backspace();
    EXPECT_EQ(column.m_nDigitizeRail, ColumnRail::kFirst);
    EXPECT_EQ(column.m_rail1Points.size(), 3u);

    ASSERT_EQ(input.Enter(), 0);
    input.Click({0, 40});
    input.Click({150, 40});
    input.Click({250, 60});
    ASSERT_NE(input.Enter(), 0);
    // The step back took the fourth point; the third had become the rubber point that Enter dropped.
    EXPECT_EQ(Positions(column.m_rail1Points), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
    // The rails need not match in length: 3 points here against 2 on the first rail.
    EXPECT_EQ(column.m_rail2Points.size(), 3u);
    EXPECT_EQ(column.m_ExitPoint.GetPoint(), CPoint2D(250, 60));
    column.GenerateStitches(1);
    EXPECT_GT(column.m_stitches.size(), 20u);
}

TEST_F(ColumnDigitizeTest, DeletingPointsKeepsPairsAndRailsWhole)
{
    auto column = PairColumn(4);
    // One point of a pair is enough to remove the pair: both rails drop to 3, and index 1 on the
    // second rail now holds the former third point.
    std::vector<DigitizePoint*> one{column->m_rail1Points[1]};
    EXPECT_EQ(column->DeleteSelectedPairs(one), 1);
    EXPECT_EQ(column->m_rail1Points.size(), 3u);
    EXPECT_EQ(column->m_rail2Points.size(), 3u);
    EXPECT_EQ(column->m_rail2Points[1]->GetPoint(), CPoint2D(200, 40));

    auto full = PairColumn(4);
    // The three points belong to three different pairs, so one pair of four would remain, too few
    // for a column. The request is refused as a whole, with a beep.
    std::vector<DigitizePoint*> three{full->m_rail1Points[0], full->m_rail2Points[1], full->m_rail1Points[2]};
    EXPECT_EQ(full->DeleteSelectedPairs(three), 0);
    EXPECT_EQ(full->m_rail1Points.size(), 4u);
    EXPECT_EQ(prompts.BeepCount(), 1);

    CColumn2 rails(nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0, 400.0})
        rails.m_rail1Points.Append({x, 0}, PointKind::Corner);
    for (double x : {0.0, 200.0, 400.0})
        rails.m_rail2Points.Append({x, 40}, PointKind::Corner);
    // Two of three would leave a single point on the rail, which is refused; removing just the
    // middle one leaves two and is allowed.
    std::vector<DigitizePoint*> two{rails.m_rail2Points[1], rails.m_rail2Points[2]};
    EXPECT_EQ(rails.DeleteSelectedRailPoints(two), 0);
    EXPECT_EQ(rails.m_rail2Points.size(), 3u);
    std::vector<DigitizePoint*> middle{rails.m_rail2Points[1]};
    EXPECT_EQ(rails.DeleteSelectedRailPoints(middle), 1);
    EXPECT_EQ(rails.m_rail2Points.size(), 2u);
}

TEST_F(ColumnDigitizeTest, SplittingAnOpenColumnAtAPair)
{
    auto column = PairColumn(5);
    // One point is enough to name the pair at index 2. That pair ends the first part and starts
    // the second, so 5 pairs become 3 and 3.
    std::vector<DigitizePoint*> selection{column->m_rail2Points[2]};
    COutlines::SplitResult result = column->SplitAtSelection(selection);
    // object points at the resulting column and created owns it when it is new, so tail stays
    // valid only as long as result keeps that ownership.
    ASSERT_NE(result.object, nullptr);
    ASSERT_EQ(result.object, result.created.get());
    auto* tail = dynamic_cast<CColumn1*>(result.object);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(column->m_rail1Points.size(), 3u);
    EXPECT_EQ(tail->m_rail1Points.size(), 3u);
    EXPECT_EQ(tail->m_rail1Points.front()->GetPoint(), CPoint2D(200, 0));
    EXPECT_EQ(tail->m_rail2Points.back()->GetPoint(), CPoint2D(400, 40));
    EXPECT_EQ(column->m_rail2Points.back()->GetType(), PointKind::Corner);

    // At the first or last pair one part would have no length, so nothing is split. Together with
    // the two points from different pairs below, that makes three refusals and 3 messages.
    for (auto pick : {0, 4}) {
        auto other = PairColumn(5);
        std::vector<DigitizePoint*> end{other->m_rail1Points[pick]};
        EXPECT_EQ(other->SplitAtSelection(end).object, nullptr) << pick;
    }
    auto mismatched = PairColumn(5);
    std::vector<DigitizePoint*> strangers{mismatched->m_rail1Points[1], mismatched->m_rail2Points[2]};
    EXPECT_EQ(mismatched->SplitAtSelection(strangers).object, nullptr);
    EXPECT_EQ(prompts.Messages().size(), 3u);
}

TEST_F(ColumnDigitizeTest, SplittingAClosedColumnOpensTheRing)
{
    auto ring = std::make_unique<CColumn1>(nullptr);
    const double inner[5][2] = {{0, 0}, {100, 0}, {150, 80}, {50, 140}, {-50, 80}};
    for (const auto& p : inner) {
        ring->m_rail1Points.Append({p[0], p[1]}, PointKind::Corner);
        ring->m_rail2Points.Append({p[0] * 1.5, p[1] * 1.5 - 30}, PointKind::Corner);
    }
    // No handle outline is being digitised, so this closes the column itself.
    ring->FinishOutline(0);
    ASSERT_TRUE(ring->IsClosed());
    std::vector<DigitizePoint*> selection{ring->m_rail1Points[2]};
    // A ring is opened in place, so the column itself comes back instead of a new part. The cut
    // pair stands at both ends, hence 5 points become 6.
    EXPECT_EQ(ring->SplitAtSelection(selection).object, ring.get());
    EXPECT_FALSE(ring->IsClosed());
    ASSERT_EQ(ring->m_rail1Points.size(), 6u);
    EXPECT_EQ(ring->m_rail1Points.front()->GetPoint(), CPoint2D(150, 80));
    // The end stops 10 short of the start. Rail ends closer than 5 can be joined into a ring, as
    // the next test shows, so this distance keeps the opened ends apart.
    EXPECT_NEAR(PointDistance(ring->m_rail1Points.back()->GetPoint(), CPoint2D(150, 80)), 10.0, 1e-9);
    EXPECT_EQ(ring->m_EntryPoint.GetPoint(), ring->m_rail1Points.front()->GetPoint());
    EXPECT_EQ(ring->m_ExitPoint.GetPoint(), ring->m_rail2Points.back()->GetPoint());
}

TEST_F(ColumnDigitizeTest, RailsCloseWhenTheirEndsMeet)
{
    struct Case {
        double gap;
        bool closes;
    };
    // The limit itself does not close: 4.9 does, 5.0 does not.
    for (const Case& c : {Case{4.9, true}, Case{5.0, false}}) {
        CColumn1 column(nullptr);
        const double xs[] = {0.0, 100.0, 100.0, c.gap};
        const double ys[] = {0.0, 0.0, 100.0, 0.0};
        for (int i = 0; i < 4; ++i) {
            column.m_rail1Points.Append({xs[i], ys[i]}, PointKind::Corner);
            column.m_rail2Points.Append({xs[i] * 2 - 50, ys[i] * 2 - 50}, PointKind::Corner);
        }
        // The doubling above would leave this rail twice the gap, 9.8 in the closing case. Setting
        // its end by hand gives both rails the same gap.
        column.m_rail2Points.back()->SetPoint(CPoint2D(-50 + c.gap, -50));
        EXPECT_EQ(column.OnCloseOutline() != 0, c.closes) << c.gap;
        EXPECT_EQ(column.IsClosed() != 0, c.closes) << c.gap;
        if (c.closes) {
            // The fourth point merges into the first, so 3 remain.
            EXPECT_EQ(column.m_rail1Points.size(), 3u);
            // The ring's arrays come back to their first points.
            EXPECT_EQ(column.m_outlinePts1.back().GetPoint(), column.m_outlinePts1.front().GetPoint());
        }
    }
    // Rails of four points that end on their first points are closed without the flag; three are not.
    for (std::size_t count : {4u, 3u}) {
        CColumn2 column(nullptr);
        const CPoint2D square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
        for (std::size_t i = 0; i < count; ++i) {
            // The last point is the square's start whatever the count: three points run (0, 0),
            // (100, 0), (0, 0), a line out and back that encloses no area.
            const CPoint2D p = i + 1 == count ? square[3] : square[i];
            column.m_rail1Points.Append(p, PointKind::Corner);
            column.m_rail2Points.Append(p * 2.0, PointKind::Corner);
        }
        EXPECT_EQ(column.IsClosed() != 0, count == 4) << count;
    }
}

TEST_F(ColumnDigitizeTest, TwoRailColumnsArchiveAndSplit)
{
    // Done before the round trip so that reading can create the right column class from the
    // archive.
    RegisterColumnClasses();
    CColumn2 column(nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0, 400.0})
        column.m_rail1Points.Append({x, 0}, PointKind::Corner);
    for (double x : {0.0, 200.0, 400.0})
        column.m_rail2Points.Append({x, 50}, PointKind::Corner);
    // Columns digitised here finish in curve form, the form in which files bring them back.
    constexpr int kCurveForm = 1;
    column.SetDigitizingMode(kCurveForm, 0.0, 0);
    column.CalcWireframeAt({}, 4);
    column.GenerateStitches(1);
    auto copy = testing::RoundTrip<CColumn>(column);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(dynamic_cast<CColumn2*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->Equals(column));
    EXPECT_EQ(copy->ObjectType(), ObjectTypeCode::kColumnFree);
    EXPECT_EQ(dynamic_cast<CColumn2&>(*copy).m_bRailsGiven, 1);

    // A cut needs a point on each rail, so two on the same rail are refused. The next selection is
    // accepted although its indices differ and the second rail's point comes first.
    std::vector<DigitizePoint*> sameRail{column.m_rail1Points[1], column.m_rail1Points[2]};
    EXPECT_EQ(column.SplitAtSelection(sameRail).object, nullptr);
    std::vector<DigitizePoint*> pair{column.m_rail2Points[1], column.m_rail1Points[2]};
    COutlines::SplitResult split = column.SplitAtSelection(pair);
    ASSERT_NE(split.object, nullptr);
    const std::unique_ptr<COutlines>& created = split.created;
    // Both parts keep the cut points (200, 0) and (200, 50), so the 3 points of the second rail
    // give the new part 2.
    EXPECT_EQ(Positions(column.m_rail1Points), (std::vector<CPoint2D>{{0, 0}, {100, 0}, {200, 0}}));
    EXPECT_EQ(Positions(created->m_rail2Points), (std::vector<CPoint2D>{{200, 50}, {400, 50}}));
    EXPECT_FALSE(created->m_stitches.empty());
}

TEST_F(ColumnDigitizeTest, ConversionToTwoRailsKeepsPointsAndSettings)
{
    auto column = PairColumn(3);
    column->m_stitchParam.m_dDensity = 3.1;
    EXPECT_EQ(column->RailsPairUp(), 1);
    auto converted = column->ConvertToColumn2(nullptr);
    EXPECT_EQ(Positions(converted->m_rail2Points), Positions(column->m_rail2Points));
    EXPECT_DOUBLE_EQ(converted->m_stitchParam.m_dDensity, 3.1);
    EXPECT_EQ(converted->m_outlinePts1.size(), column->m_outlinePts1.size());
    // A fourth point on the second rail against 3 on the first breaks the pairing.
    column->m_rail2Points.Append({300, 40}, PointKind::Corner);
    EXPECT_EQ(column->RailsPairUp(), 0);
}

// A decorative-handle point starts an outline inside the decorative handles; the points after it go there, not
// to the rails, and taking them back undoes that outline and then the handles made for it.
TEST_F(ColumnDigitizeTest, DecorativeHandlePointsDigitizeAnOutlineInsideTheHandles)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CColumn>()> make;
    };
    const Case cases[] = {
        {"point pairs", [] { return std::make_unique<CColumn1>(nullptr); }},
        {"two rails", [] { return std::make_unique<CColumn2>(nullptr); }},
        {"single line", [] { return std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CColumn> column = c.make();
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(0, 40), CPoint2D(200, 0), CPoint2D(200, 40)})
            column->CalcWireframeAt(p, PointKind::Corner);
        // Counts the point lists of the three kinds together, so a point that strays from the
        // outline into one of them shows up whatever the kind.
        const auto lineCounts = [&column] {
            return std::array{column->m_rail1Points.size(), column->m_rail2Points.size(), column->MainPoints().size()};
        };
        const auto before = lineCounts();
        ASSERT_EQ(column->GetRootFillOutline(), nullptr);

        // OutlineStart opens the outline and is also its first point, so the three kinds give 3
        // points. Adding the kind to x just keeps the positions apart.
        for (int kind : {PointKind::OutlineStart, PointKind::Corner, PointKind::Curve})
            column->CalcWireframeAt(CPoint2D(50 + kind, 20), kind);
        CCmplxFillOutline* handles = column->GetRootFillOutline();
        ASSERT_NE(handles, nullptr);
        ASSERT_EQ(handles->ChildOutlines().size(), 1u);
        EXPECT_EQ(column->HandleOutlineBeingDigitized(), handles->ChildOutlines().front().get());
        EXPECT_EQ(handles->ChildOutlines().front()->MainPoints().size(), 3u);
        EXPECT_EQ(lineCounts(), before) << "the rails and the line keep their points";

        // A point of the other handle kind starts a second outline.
        column->AddManualPoint(DigitizePoint(CPoint2D(120, 20), PointKind::OutlineStartB));
        column->AddManualPoint(DigitizePoint(CPoint2D(140, 20), PointKind::Corner));
        ASSERT_EQ(handles->ChildOutlines().size(), 2u);
        EXPECT_EQ(handles->ChildOutlines().back()->MainPoints().size(), 2u);
        EXPECT_EQ(lineCounts(), before);

        // Taking back empties the newest outline, drops it, and then goes on with the one before it only
        // once a new handle point names it again: the rails are next.
        EXPECT_EQ(column->TakeBackPoint(), 1);
        EXPECT_EQ(column->m_refPoint, CPoint2D(120, 20));
        EXPECT_EQ(column->TakeBackPoint(), 1);
        EXPECT_EQ(handles->ChildOutlines().size(), 1u) << "the emptied outline is gone";
        EXPECT_EQ(column->HandleOutlineBeingDigitized(), nullptr);
        EXPECT_EQ(column->GetRootFillOutline(), handles) << "the handles still hold the first outline";
        EXPECT_EQ(lineCounts(), before);
    }
}

// Handles made for an outline being digitised go with it when it is taken back whole.
TEST_F(ColumnDigitizeTest, TakingBackTheOnlyHandleOutlineGivesUpTheHandlesMadeForIt)
{
    CColumn1 column(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(0, 40), CPoint2D(200, 0), CPoint2D(200, 40)})
        column.CalcWireframeAt(p, PointKind::Corner);
    column.CalcWireframeAt(CPoint2D(60, 20), PointKind::OutlineStart);
    column.CalcWireframeAt(CPoint2D(80, 20), PointKind::Corner);
    ASSERT_NE(column.GetRootFillOutline(), nullptr);
    EXPECT_EQ(column.TakeBackPoint(), 1);
    EXPECT_EQ(column.TakeBackPoint(), 1);
    EXPECT_EQ(column.GetRootFillOutline(), nullptr);
    // With the handles gone, taking back reaches the rails again.
    EXPECT_EQ(column.TakeBackPoint(), 1);
    // The step took (200, 40), the last of the four corners, so the rails hold 1 and 2.
    EXPECT_EQ(column.m_rail2Points.size(), 1u);
    EXPECT_EQ(column.m_rail1Points.size(), 2u);
}

// Closing on request closes the handle outline being digitised, not the column; the next points go to the rails.
TEST_F(ColumnDigitizeTest, ClosingWhileAHandleOutlineIsDigitisedClosesThatOutline)
{
    CColumn2 column(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(200, 0)})
        column.CalcWireframeAt(p, PointKind::Corner);
    column.CalcWireframeAt(CPoint2D(60, 20), PointKind::OutlineStart);
    for (const CPoint2D& p : {CPoint2D(90, 20), CPoint2D(90, 40)})
        column.CalcWireframeAt(p, PointKind::Corner);
    CCmplxFillOutline* outline = column.HandleOutlineBeingDigitized();
    ASSERT_NE(outline, nullptr);

    // A request to recompute is not a point: the rails are recomputed and the outline keeps its points.
    column.CalcWireframeAt({}, 4);
    EXPECT_EQ(column.m_outlinePts1.size(), column.m_rail1Points.size());
    EXPECT_EQ(outline->MainPoints().size(), 3u);

    EXPECT_EQ(column.FinishOutline(0), 1);
    EXPECT_EQ(column.m_bClosed, 0) << "the column stays open";
    EXPECT_EQ(column.HandleOutlineBeingDigitized(), nullptr);
    EXPECT_EQ(outline->m_bClosed, 1) << "ends without handles close by the flag";
    EXPECT_EQ(outline->MainPoints().size(), 3u);
    // With the outline done, points reach the column again, and this one lands on the first rail,
    // which is still the one being digitised.
    column.CalcWireframeAt(CPoint2D(300, 0), PointKind::Corner);
    EXPECT_EQ(column.m_rail1Points.size(), 4u);
}

// While a handle outline is being digitised, the line's digitising stage is that outline's, and the line's own
// stage waits unchanged until the outline is done.
TEST_F(ColumnDigitizeTest, ASinglelinesStageIsItsHandleOutlinesWhileThatIsDigitised)
{
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(200, 0)})
        line.CalcWireframeAt(p, PointKind::Corner);
    line.SetFillOutlineMode(SinglelineStage::kLine);
    line.CalcWireframeAt(CPoint2D(60, 20), PointKind::OutlineStart);
    line.CalcWireframeAt(CPoint2D(90, 20), PointKind::Corner);
    CCmplxFillOutline* outline = line.HandleOutlineBeingDigitized();
    ASSERT_NE(outline, nullptr);

    // Both the setter and the getter go to the outline while one is being digitised, so the member
    // has to be read directly to see the line's own stage.
    line.SetFillOutlineMode(SinglelineStage::kComplete);
    EXPECT_EQ(outline->GetFillOutlineKind(), SinglelineStage::kComplete) << "the stage went to the outline";
    EXPECT_EQ(line.GetFillOutlineKind(), SinglelineStage::kComplete);
    EXPECT_EQ(line.m_nDigitizeMode, SinglelineStage::kLine) << "the line's own stage is kept";

    // Taking the outline back whole ends its digitising, and the calls reach the line again.
    EXPECT_EQ(line.TakeBackPoint(), 1);
    EXPECT_EQ(line.TakeBackPoint(), 1);
    ASSERT_EQ(line.HandleOutlineBeingDigitized(), nullptr);
    line.SetFillOutlineMode(SinglelineStage::kFirstWidthPoint);
    EXPECT_EQ(line.GetFillOutlineKind(), SinglelineStage::kFirstWidthPoint);
}

// The rectangle to redraw around a column of every kind reaches its decorative handles.
TEST_F(ColumnDigitizeTest, TheFullRectangleHoldsTheHandleOutline)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CColumn>()> make;
        std::vector<CPoint2D> points;
    };
    const Case cases[] = {
        {"point pairs", [] { return std::make_unique<CColumn1>(nullptr); }, {{0, 0}, {0, 40}, {200, 0}, {200, 40}}},
        {"two rails", [] { return std::make_unique<CColumn2>(nullptr); }, {{0, 0}, {0, 40}, {200, 0}, {200, 40}}},
        {"single line", [] { return std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr); },
            {{0, 0}, {100, 0}, {200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CColumn> column = c.make();
        for (const CPoint2D& p : c.points)
            column->CalcWireframeAt(p, PointKind::Corner);
        // Lies well outside the column, whose points reach no further than x 200 and y 40, so a
        // rectangle that left out the handles would fail the checks on right and top. Top is the
        // larger y here.
        column->CalcWireframeAt(CPoint2D(400, 300), PointKind::OutlineStart);
        for (const CPoint2D& p : {CPoint2D(450, 300), CPoint2D(450, 350)})
            column->CalcWireframeAt(p, PointKind::Corner);
        column->FinishOutline(0);
        CRect2D rect;
        ASSERT_EQ(column->GetFullBoundingRect(rect), 1);
        EXPECT_GE(rect.right, 450.0);
        EXPECT_GE(rect.top, 350.0);
        EXPECT_LE(rect.left, 0.0);
        EXPECT_LE(rect.bottom, 0.0);
    }
}

// A single line's decorative handles move with it.
TEST_F(ColumnDigitizeTest, ASinglelinesHandleOutlineFollowsItsTransformation)
{
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(200, 0)})
        line.CalcWireframeAt(p, PointKind::Corner);
    line.CalcWireframeAt(CPoint2D(60, 20), PointKind::OutlineStart);
    CCmplxFillOutline* outline = line.HandleOutlineBeingDigitized();
    ASSERT_NE(outline, nullptr);
    ASSERT_FALSE(outline->MainPoints().empty());

    CAffineTransformation shift;
    shift.Translate(30.0, -10.0);
    line.Transform(shift, 0);
    // This is (60, 20) moved by (30, -10). The outline is changed in place, so the pointer taken
    // before the transformation still reads it.
    EXPECT_EQ(outline->MainPoints().front()->GetPoint(), CPoint2D(90, 10));
}

// The point list of each kind: pairs in turn, or each rail after its marker, or the line with its width points;
// entry and exit at the end when set.
TEST_F(ColumnDigitizeTest, PointListsFollowEachKindsOrder)
{
    auto pairs = PairColumn(2);
    pairs->SetEntryPoint({0, 0});
    pairs->SetExitPoint({100, 40});
    // The list points at the column's own points instead of copying them, so the test compares
    // addresses. It is usable only while the column lives and keeps those points.
    const std::vector<const DigitizePoint*> pairOrder = pairs->ConvertToOutline();
    EXPECT_EQ(pairOrder,
        (std::vector<const DigitizePoint*>{pairs->m_rail1Points[0], pairs->m_rail2Points[0], pairs->m_rail1Points[1],
            pairs->m_rail2Points[1], &pairs->m_EntryPoint, &pairs->m_ExitPoint}));

    CColumn2 rails(nullptr);
    for (double x : {0.0, 100.0})
        rails.m_rail1Points.Append({x, 0}, PointKind::Corner);
    rails.m_rail2Points.Append({0, 40}, PointKind::Corner);
    rails.SetExitPoint({0, 40});
    const std::vector<const DigitizePoint*> railOrder = rails.ConvertToOutline();
    ASSERT_EQ(railOrder.size(), 6u) << "two markers, three points and the exit alone";
    // A marker's type is the rail number, which tells a reader where the points after it belong.
    // With 2 points on the first rail and 1 on the second, the markers stand at 0 and 3.
    EXPECT_EQ(railOrder[0]->GetType(), ColumnRail::kFirst);
    EXPECT_EQ(railOrder[1], rails.m_rail1Points[0]);
    EXPECT_EQ(railOrder[3]->GetType(), ColumnRail::kSecond);
    EXPECT_EQ(railOrder[4], rails.m_rail2Points[0]);
    EXPECT_EQ(railOrder[5], &rails.m_ExitPoint);

    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (double x : {0.0, 100.0, 200.0})
        line.m_mainPoints.Append({x, 0}, PointKind::Corner);
    const CPoint2D first(0, -20);
    const CPoint2D second(0, 20);
    line.SetWidthPoint(&first, WidthPointKind::kFirst);
    line.SetWidthPoint(&second, WidthPointKind::kSecond);
    const std::vector<const DigitizePoint*> lineOrder = line.ConvertToOutline();
    EXPECT_EQ(lineOrder,
        (std::vector<const DigitizePoint*>{
            line.m_mainPoints[0], line.m_mainPoints[1], line.m_mainPoints[2], line.WidthPoint1(), line.WidthPoint2()}))
        << "without an entry and an exit only the line and its width points";
}

} // namespace
} // namespace corvantia
