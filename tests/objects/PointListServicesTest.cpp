#include "DesignFixtures.h"

#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <numbers>

namespace corvantia::testing {
namespace {

/// A closed outline for the neighbour search.
class ClosedOutline : public FixtureStitchObject {
public:
    int IsClosed() const override { return 1; }
};

std::vector<CPoint2D> Positions(const DigitizePointList& list)
{
    std::vector<CPoint2D> points;
    for (std::size_t i = 0; i < list.size(); ++i)
        points.push_back(list[i]->GetPoint());
    return points;
}

TEST(PointListServices, NeighboursWrapRoundAClosedOutline)
{
    ClosedOutline object;
    for (CPoint2D p : {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(0, 10), CPoint2D(0, 0)})
        object.m_mainPoints.Append(p, PointKind::Corner);
    DigitizePoint* point = object.m_mainPoints[0];
    DigitizePoint* previous = nullptr;
    DigitizePoint* next = nullptr;
    ASSERT_EQ(object.GetNeighbourPoints(object.m_mainPoints, point, &previous, &next, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(point, object.m_mainPoints[4]) << "the repeated last point stands for the first";
    EXPECT_EQ(previous, object.m_mainPoints[3]);
    EXPECT_EQ(next, object.m_mainPoints[1]);

    DigitizePoint stranger;
    DigitizePoint* missing = &stranger;
    EXPECT_EQ(object.GetNeighbourPoints(object.m_mainPoints, missing, &previous, &next, nullptr, nullptr, nullptr), 0);
}

TEST(PointListServices, ClosingAddsAPointAndReopeningTakesItAway)
{
    ClosedOutline object;
    object.m_mainPoints.Append(CPoint2D(0, 0), PointKind::ArcPoint);
    object.m_mainPoints.Append(CPoint2D(10, 0), PointKind::Corner);
    object.m_mainPoints.Append(CPoint2D(10, 10), PointKind::Corner);
    int flags = 0;
    object.ClosePointList(true, &flags, false);
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(Positions(object.m_mainPoints).front(), CPoint2D(10, 10)) << "an arc marker first closes at the head";
    object.ClosePointList(false, &flags, false);
    EXPECT_EQ(Positions(object.m_mainPoints), (std::vector<CPoint2D>{{0, 0}, {10, 0}, {10, 10}}));

    object.m_mainPoints[0]->SetType(PointKind::OutlineStart);
    object.ClosePointList(true, &flags, false);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(object.m_mainPoints.back()->GetType(), PointKind::CuspBezier);
}

TEST(PointListServices, StepBackMovesTheLastPointBack)
{
    FixtureStitchObject object;
    object.m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    object.m_mainPoints.Append(CPoint2D(50, 50), PointKind::Corner);
    EXPECT_EQ(object.DigitizeStepBack(nullptr, nullptr), 0);
    EXPECT_EQ(Positions(object.m_mainPoints), (std::vector<CPoint2D>{{50, 50}}));

    object.m_mainPoints.Append(CPoint2D(60, 60), PointKind::Corner);
    EXPECT_EQ(object.RemoveLastPoint(nullptr), 0) << "a list of two points keeps them";
    object.m_mainPoints.Append(CPoint2D(80, 80), PointKind::BezierHandle);
    EXPECT_EQ(object.RemoveLastPoint(nullptr), 1);
    object.m_mainPoints.Append(CPoint2D(80, 80), PointKind::BezierHandle);
    object.ReduceOutlinePoints();
    EXPECT_EQ(Positions(object.m_mainPoints), (std::vector<CPoint2D>{{50, 50}, {60, 60}}));
}

TEST(PointListServices, KeyedPointListKeepsHandles)
{
    FixtureStitchObject object;
    DigitizePoint* node = object.m_mainPoints.Append(CPoint2D(10, 20), PointKind::CuspBezier);
    object.m_mainPoints.Append(CPoint2D(30, 40), PointKind::Corner);
    const DigitizePoint out(CPoint2D(15, 25), PointKind::BezierHandle);
    object.AttachAtPoint(node, nullptr, &out);

    CMemFile file;
    {
        CXBinStoreArchive ar;
        ar.OpenStream(&file);
        ar.WriteHeader();
        ar.ObjectBegin("Root");
        COutlines::ExchangePointList(ar, "Points", &object, object.m_mainPoints);
        ar.ObjectEnd();
        ar.Finalize();
    }
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(file.Detach()));
    ASSERT_TRUE(reader.ObjectBegin("Root"));
    FixtureStitchObject copy;
    ASSERT_EQ(COutlines::ExchangePointList(reader, "Points", &copy, copy.m_mainPoints), 1);
    ASSERT_EQ(Positions(copy.m_mainPoints), Positions(object.m_mainPoints));
    EXPECT_EQ(copy.m_mainPoints[0]->GetType(), PointKind::CuspBezier);
    DigitizePoint* in = nullptr;
    DigitizePoint* outHandle = nullptr;
    ASSERT_TRUE(copy.FindAttachedAtPoint(copy.m_mainPoints[0], &in, &outHandle));
    EXPECT_EQ(in, nullptr);
    ASSERT_NE(outHandle, nullptr);
    EXPECT_EQ(outHandle->GetPoint(), CPoint2D(15, 25));
}

TEST(PointListServices, OutlineChecksumCoversEveryListAndTheHandles)
{
    FixtureStitchObject object;
    EXPECT_EQ(object.GetOutlineChecksum(0, 1), 0u) << "no points, no checksum";
    DigitizePoint* node = object.m_mainPoints.Append(CPoint2D(10, 20), PointKind::SmoothBezier);
    object.m_mainPoints.Append(CPoint2D(40, 20), PointKind::Corner);
    const std::uint32_t mainOnly = object.GetOutlineChecksum(0, 1);
    EXPECT_NE(mainOnly, 0u);

    object.Rail1Points().Append(CPoint2D(0, 0), PointKind::Corner);
    const std::uint32_t withRail = object.GetOutlineChecksum(0, 1);
    EXPECT_NE(withRail, mainOnly) << "the further lists count, carried on from the main list";

    const DigitizePoint handle(CPoint2D(15, 30), PointKind::BezierHandle);
    object.AttachAtPoint(node, nullptr, &handle);
    const std::uint32_t withHandle = object.GetOutlineChecksum(0, 1);
    EXPECT_NE(withHandle, withRail) << "a handle changes the checksum";
    EXPECT_EQ(object.GetOutlineChecksum(0, 1), withHandle);
    node->SetPoint(CPoint2D(10.1, 20));
    EXPECT_NE(object.GetOutlineChecksum(0, 1), withHandle) << "a point moved by a tenth changes it";
}

TEST(PointListServices, SteppingTheSelectionMovesItAlongThePoints)
{
    COutlines object;
    for (double x : {0.0, 10.0, 20.0, 30.0})
        object.m_mainPoints.Append(CPoint2D(x, 0), PointKind::Corner);
    std::vector<DigitizePoint*> list;
    for (DigitizePoint* point : object.m_mainPoints)
        list.push_back(point);
    struct Case {
        const char* name;
        std::vector<int> selected;
        int count;
        bool forward;
        bool changed;
        std::vector<int> after;
    };
    for (const Case& c : {
             Case{"from nothing forward", {}, 1, true, true, {0}},
             Case{"from nothing backward", {}, 2, false, true, {2}},
             Case{"from nothing by none", {}, 0, true, false, {}},
             Case{"one on", {1}, 1, true, true, {2}},
             Case{"stops at the end", {2}, 5, true, true, {3}},
             Case{"stops at the head", {1}, 3, false, true, {0}},
             Case{"already at the end", {3}, 1, true, false, {3}},
             Case{"by none keeps a single point", {2}, 0, true, false, {2}},
             Case{"by none narrows a selection to its last point", {0, 2}, 0, true, true, {2}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<DigitizePoint*> selection;
        for (int i : c.selected)
            selection.push_back(list[static_cast<std::size_t>(i)]);
        EXPECT_EQ(object.StepSelection(list, selection, c.count, c.forward), c.changed);
        std::vector<DigitizePoint*> expected;
        for (int i : c.after)
            expected.push_back(list[static_cast<std::size_t>(i)]);
        EXPECT_EQ(selection, expected);
    }

    // A locked object gives up its selection but takes no new point.
    object.m_bLocked = 1;
    std::vector<DigitizePoint*> selection{list[0]};
    EXPECT_TRUE(object.StepSelection(list, selection, 1, true));
    EXPECT_TRUE(selection.empty());
}

TEST(ObjectTransformation, ReflectionRotationAndScaling)
{
    MirrorDescription mirror{CPoint2D(1, 1), true, true, false};
    CPoint2D p(3, 7);
    COutlines::ReflectPoint(mirror, p);
    EXPECT_EQ(p, CPoint2D(-1, -5));
    mirror = {CPoint2D(1, 1), false, false, true};
    COutlines::ReflectPoint(mirror, p);
    EXPECT_EQ(p, CPoint2D(-5, -1));

    auto walk = Stitched(kRed, {{10, 0}, {20, 0}});
    walk->m_mainPoints.Append(CPoint2D(10, 0), PointKind::Corner);
    const CPoint2D origin(0, 0);
    walk->SetEditingStitches(1);
    walk->Rotate(std::numbers::pi / 2, &origin);
    EXPECT_NEAR(walk->m_mainPoints[0]->GetY(), 10, 1e-9);
    EXPECT_NEAR(walk->m_stitches[1].GetY2D(), 20, 1e-9) << "hand-edited stitches turn with the outline";
    walk->Scale(2, 3, &origin);
    EXPECT_NEAR(walk->m_mainPoints[0]->GetY(), 30, 1e-9);
    EXPECT_NEAR(walk->m_stitches[1].GetY2D(), 20, 1e-9) << "scaling leaves the stitches";
}

TEST(ObjectRegeneration, LevelsAndColourFilter)
{
    FixtureStitchObject object;
    EXPECT_EQ(object.MarkForRegeneration(), 1);
    object.RegenerateNow();
    EXPECT_EQ(object.GetRegenerationLevel(), 0);
    EXPECT_TRUE(object.IsColorShown(0));
    EXPECT_FALSE(object.IsColorShown(3));
    object.m_excludedColors = {0};
    EXPECT_FALSE(object.IsColorShown(0));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// An object with an outline of its own and entry and exit points.
class OutlinedObject : public FixtureStitchObject {
public:
    OutlinedObject(std::initializer_list<CPoint2D> outline) : m_entry({}, 31), m_exit({}, 32)
    {
        for (CPoint2D p : outline)
            m_outlinePts0.emplace_back(p, PointKind::Corner);
        m_entry.SetPoint(CPoint2D(32000, 32000));
        m_exit.SetPoint(CPoint2D(32000, 32000));
    }
    int ObjectType() const override { return ObjectTypeCode::kComplexFill; }
    DigitizePoint* GetEntryPointPtr() override { return &m_entry; }
    DigitizePoint* GetExitPointPtr() override { return &m_exit; }
    DigitizePoint m_entry;
    DigitizePoint m_exit;
};

TEST(PointEditing, EntryAndExitMeetWhereTheOutlinesComeClosest)
{
    OutlinedObject previous({{0, 0}, {100, 0}, {100, 100}});
    OutlinedObject next({{300, 50}, {200, 50}, {200, 200}});
    EXPECT_EQ(next.ConnectEntryExit(&previous), 1);
    EXPECT_EQ(previous.m_exit.GetPoint(), CPoint2D(100, 50));
    EXPECT_EQ(next.m_entry.GetPoint(), CPoint2D(200, 50));
}

TEST(PointEditing, ClosingOnTheStartRemovesTheLastPoint)
{
    FixtureStitchObject object;
    DigitizePoint* start = object.m_mainPoints.Append(CPoint2D(0, 0), PointKind::CuspBezier);
    const DigitizePoint out(CPoint2D(10, 5), PointKind::BezierHandle);
    object.AttachAtPoint(start, nullptr, &out);
    object.m_mainPoints.Append(CPoint2D(100, 0), PointKind::Corner);
    object.m_mainPoints.Append(CPoint2D(50, 80), PointKind::Corner);
    DigitizePoint* last = object.m_mainPoints.Append(CPoint2D(0.4, 0), PointKind::CuspBezier);
    const DigitizePoint in(CPoint2D(-10, 5), PointKind::BezierHandle);
    object.AttachAtPoint(last, &in, nullptr);
    EXPECT_EQ(object.CloseOutline(object.m_mainPoints, false), 1);
    EXPECT_EQ(object.m_mainPoints.size(), 3u);
    EXPECT_EQ(object.m_bClosed, 1);
    DigitizePoint* startIn = nullptr;
    DigitizePoint* startOut = nullptr;
    ASSERT_TRUE(object.FindAttachedAtPoint(object.m_mainPoints[0], &startIn, &startOut));
    ASSERT_NE(startIn, nullptr);
    ASSERT_NE(startOut, nullptr);
    EXPECT_EQ(startIn->GetPoint(), CPoint2D(-10, 5));
    EXPECT_EQ(startOut->GetPoint(), CPoint2D(10, 5));
}

TEST(PointEditing, ClosingSmoothlyGivesAPlainLastPointItsHandles)
{
    FixtureStitchObject object;
    object.m_bSmoothCurves = 1;
    DigitizePoint* start = object.m_mainPoints.Append(CPoint2D(0, 0), PointKind::CuspBezier);
    const DigitizePoint out(CPoint2D(10, -10), PointKind::BezierHandle);
    object.AttachAtPoint(start, nullptr, &out);
    object.m_mainPoints.Append(CPoint2D(100, 0), PointKind::Corner);
    DigitizePoint* last = object.m_mainPoints.Append(CPoint2D(50, 80), PointKind::Corner);
    ASSERT_EQ(object.CloseOutline(object.m_mainPoints, true), 1);
    EXPECT_EQ(object.m_bClosed, 1);
    EXPECT_EQ(object.m_mainPoints.size(), 3u) << "the stand-in for the first point is gone again";
    EXPECT_EQ(last->GetType(), PointKind::SmoothBezier);
    EXPECT_EQ(start->GetType(), PointKind::SmoothBezier);
    DigitizePoint* lastIn = nullptr;
    DigitizePoint* lastOut = nullptr;
    ASSERT_TRUE(object.FindAttachedAtPoint(last, &lastIn, &lastOut));
    ASSERT_NE(lastIn, nullptr);
    ASSERT_NE(lastOut, nullptr);
    DigitizePoint* startIn = nullptr;
    DigitizePoint* startOut = nullptr;
    ASSERT_TRUE(object.FindAttachedAtPoint(start, &startIn, &startOut));
    ASSERT_NE(startIn, nullptr);
    EXPECT_EQ(startOut->GetPoint(), CPoint2D(10, -10)) << "the start keeps its outgoing handle";
    // The closing handle of the start lies opposite its outgoing one.
    const CPoint2D a = startIn->GetPoint() - start->GetPoint();
    const CPoint2D b = startOut->GetPoint() - start->GetPoint();
    EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0, 1e-6);
    EXPECT_LT(a.x * b.x + a.y * b.y, 0.0);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(PointEditing, ANewSmoothNodeGetsHandlesOnOneLine)
{
    FixtureStitchObject object;
    object.m_bSmoothCurves = 1;
    object.m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    DigitizePoint* node = object.m_mainPoints.Append(CPoint2D(60, 60), PointKind::SmoothBezier);
    object.m_mainPoints.Append(CPoint2D(120, 0), PointKind::Corner);
    EXPECT_EQ(object.UpdateNodeHandles(node, PointKind::Corner, nullptr), 1);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    ASSERT_TRUE(object.FindAttachedAtPoint(node, &in, &out));
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // the handles end on one line through the node, one on each side
    const CPoint2D m(60, 60);
    const CPoint2D a = in->GetPoint() - m;
    const CPoint2D b = out->GetPoint() - m;
    EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0, 0.02 * a.Distance({}) * b.Distance({}));
    EXPECT_LT(a.x * b.x + a.y * b.y, 0.0);
    DigitizePoint* firstIn = nullptr;
    DigitizePoint* firstOut = nullptr;
    object.FindAttachedAtPoint(object.m_mainPoints[0], &firstIn, &firstOut);
    ASSERT_NE(firstOut, nullptr) << "the neighbour gets the handle that faces the node";

    // The handles follow the circle through the three points: the neighbour's leaves it upwards, the node's run
    // level with the top of the arc.
    EXPECT_NEAR(firstOut->GetPoint().x, 0.0, 1e-6);
    EXPECT_GT(firstOut->GetPoint().y, 0.0);
    EXPECT_NEAR(in->GetPoint().y, 60.0, 1e-6);
    EXPECT_NEAR(out->GetPoint().y, 60.0, 1e-6);

    // Points on one line make no curve: each handle lies a sixth along its chord.
    FixtureStitchObject straight;
    straight.m_bSmoothCurves = 1;
    straight.m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    DigitizePoint* middle = straight.m_mainPoints.Append(CPoint2D(60, 0), PointKind::SmoothBezier);
    straight.m_mainPoints.Append(CPoint2D(120, 0), PointKind::Corner);
    straight.UpdateNodeHandles(middle, PointKind::Corner, nullptr);
    ASSERT_TRUE(straight.FindAttachedAtPoint(middle, &in, &out));
    ASSERT_NE(in, nullptr);
    EXPECT_NEAR(in->GetPoint().x, 60.0 - 60.0 * 0.1666, 1e-6);
    straight.FindAttachedAtPoint(straight.m_mainPoints[0], &firstIn, &firstOut);
    ASSERT_NE(firstOut, nullptr);
    EXPECT_NEAR(firstOut->GetPoint().x, 60.0 * 0.1666, 1e-6);

    FixtureStitchObject lonely;
    lonely.m_bSmoothCurves = 1;
    DigitizePoint* only = lonely.m_mainPoints.Append(CPoint2D(0, 0), PointKind::SmoothBezier);
    lonely.m_mainPoints.Append(CPoint2D(10, 0), PointKind::Corner);
    lonely.UpdateNodeHandles(only, PointKind::Corner, nullptr);
    EXPECT_EQ(only->GetType(), PointKind::Corner);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(ObjectListServices, StitchSteppingAndListCopies)
{
    std::vector<CExpandedPoint> stitches(5);
    std::vector<CExpandedPoint*> all;
    for (CExpandedPoint& stitch : stitches)
        all.push_back(&stitch);
    std::vector<CExpandedPoint*> current;
    EXPECT_EQ(COutlines::SelectStitchStep(all, current, 3, true), 1);
    EXPECT_EQ(current, (std::vector<CExpandedPoint*>{all[2]}));
    current = {all[4]};
    EXPECT_EQ(COutlines::SelectStitchStep(all, current, 1, true), 0) << "the last stitch stays";

    RegisterFixtures();
    std::vector<std::unique_ptr<COutlines>> source;
    source.push_back(Stitched(kRed, {{1, 2}}));
    source.front()->SetNameIndex(4);
    std::vector<std::unique_ptr<COutlines>> copies;
    CopyObjectList(copies, {}, true);
    EXPECT_TRUE(copies.empty());
    CopyObjectList(copies, source, true);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->GetNameIndex(), -1);
    EXPECT_NE(copies[0].get(), source[0].get());
    EXPECT_EQ(copies[0]->GetColorInfoCopy().m_nColor, kRed);
}

TEST(ObjectListServices, PointMarkersWidenARectangle)
{
    FixtureStitchObject object;
    DigitizePoint point(CPoint2D(99, 50), PointKind::Corner);
    const CRect2D rect = object.ExtendRectByPoints({&point}, CRect2D(0, 100, 100, 0));
    EXPECT_EQ(rect.right, 123);
    EXPECT_EQ(rect.left, 0);
}

} // namespace
} // namespace corvantia::testing
