/*
 * Checks a warp whose shape is given by a lower and an upper rail drawn around a source rectangle.
 * Most tests follow one path: set the rectangle, move a rail point, recalculate the wireframe so
 * that the rail's curve follows, update the distortion, then apply it to a run object and compare
 * its main points. Two further tests cover hit testing and archiving. The last one reaches the
 * same warp through the rectangle tracker, with a scripted mouse drag in place of direct calls.
 */
#include "objects/special/BridgeTransform.h"
#include "objects/ArchiveHelpers.h"
#include "objects/ScriptedEditView.h"
#include "objects/core/KindRegistry.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace corvantia::testing {
namespace {

// Both x bounds come first, then both y bounds: a band 200 wide and 100 high.
constexpr CRect2D kSource{0, 200, 0, 100};

// Builds a run through corner points and takes it as far as stitches, wireframe first, so that a
// warp has a finished object to bend.
std::unique_ptr<CWalk> Walk(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

CPoint2D PointOf(COutlines& object, int index)
{
    // The iterator is advanced unchecked, so the index must be below the number of main points.
    auto it = object.MainPoints().begin();
    std::advance(it, index);
    return (*it)->GetPoint();
}

void MoveRailEnd(DigitizePointList& rail, const CPoint2D& to)
{
    // Changes the control point alone; the tests call CalcWireframeAt afterwards to bring the
    // rail's curve up to date.
    rail.back()->SetPoint(to);
}

TEST(BridgeTransform, ANewBridgeHasStraightRailsAndWarpsNothing)
{
    CBridgeTransform bridge;
    // Both bound pairs are given in reverse, and the source rectangle must still come out as 0 to
    // 200 by 0 to 100.
    bridge.SetRectangle(CRect2D(200, 0, 100, 0));
    EXPECT_EQ(bridge.SourceRect(), kSource);
    EXPECT_EQ(bridge.LowerRail().front()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(bridge.UpperRail().back()->GetPoint(), CPoint2D(200, 100));
    EXPECT_EQ(bridge.GetEditList(CBridgeTransform::kLowerRailList), &bridge.LowerRail());
    EXPECT_EQ(bridge.GetEditList(CBridgeTransform::kUpperRailList), &bridge.UpperRail());
    EXPECT_EQ(bridge.GetEditList(3), nullptr);
    bridge.UpdateDistortion();
    auto walk = Walk({{10, 10}, {100, 50}, {190, 90}});
    bridge.ApplyTo(*walk);
    // With straight rails the warp is the identity, hence a far tighter tolerance than for the
    // bent bands below.
    for (int i = 0; i < 3; ++i) {
        const CPoint2D expected = i == 0 ? CPoint2D(10, 10) : i == 1 ? CPoint2D(100, 50) : CPoint2D(190, 90);
        EXPECT_NEAR(PointOf(*walk, i).Distance(expected), 0.0, 1e-6) << i;
    }
}

TEST(BridgeTransform, ObjectsFollowTheRailsAndABridgeMadeStraightAgainGivesThemBack)
{
    CBridgeTransform bridge;
    bridge.SetRectangle(kSource);
    bridge.UpdateDistortion();
    // The second point lies exactly on the band's top right corner, so it must travel the full 100
    // units with the rail end.
    auto walk = Walk({{0, 0}, {200, 100}});
    // Raising the upper rail's right end bends the band's top right corner up with it.
    MoveRailEnd(bridge.UpperRail(), {200, 200});
    bridge.CalcWireframeAt({}, 4);
    bridge.UpdateDistortion();
    bridge.ApplyTo(*walk);
    EXPECT_NEAR(PointOf(*walk, 1).Distance({200, 200}), 0.0, 0.5);
    EXPECT_NEAR(PointOf(*walk, 0).Distance({0, 0}), 0.0, 0.5);
    // The next edit takes the last warp back before it bends the object anew.
    MoveRailEnd(bridge.UpperRail(), {200, 100});
    bridge.CalcWireframeAt({}, 4);
    bridge.UpdateDistortion();
    bridge.ApplyTo(*walk);
    // A straight band leaves points where they are, so a warp laid on top of the last one would
    // leave this point near (200, 200).
    EXPECT_NEAR(PointOf(*walk, 1).Distance({200, 100}), 0.0, 0.5);
}

TEST(BridgeTransform, APointIsHitBetweenTheRailsAndWithinTheJoiningLines)
{
    CBridgeTransform bridge;
    // Before a rectangle is set there is no band, and a hit test must answer 0.
    EXPECT_EQ(bridge.HitTestPoint({10, 10}), 0);
    bridge.SetRectangle(kSource);
    // A bent upper rail: its middle rises to 150, so the band's top is a roof.
    bridge.UpperRail().InsertAt(1, std::make_unique<DigitizePoint>(CPoint2D(100, 150), PointKind::Corner));
    bridge.CalcWireframeAt({}, 4);
    struct Case {
        const char* name;
        CPoint2D at;
        int hit;
    };
    // The rail climbs from (0, 100) to (100, 150), so at x = 40 the roof is at 120 and a point at
    // 140 misses. At x = 100 the roof is at 150, and 140 hits although it lies above the source
    // rectangle.
    for (const Case& c : {Case{"between the rails", {100, 50}, 1}, Case{"under the roof", {100, 140}, 1},
             Case{"above the roof", {40, 140}, 0}, Case{"below the lower rail", {100, -5}, 0},
             Case{"beyond the left joining line", {-1, 50}, 0}, Case{"beyond the right one", {201, 50}, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bridge.HitTestPoint(c.at), c.hit);
    }
}

TEST(BridgeTransform, ItsArchiveKeepsTheFlipAndTheSourceAndRefusesOtherSchemas)
{
    RegisterDesignCoreClasses();
    CBridgeTransform bridge;
    bridge.SetRectangle(kSource);
    MoveRailEnd(bridge.UpperRail(), {200, 180});
    bridge.CalcWireframeAt({}, 4);
    bridge.ToggleFlip();
    const std::unique_ptr<CBridgeTransform> copy = RoundTrip(bridge);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsFlipped());
    EXPECT_EQ(copy->SourceRect(), kSource);
    // The test calls no wireframe calculation on the copy, so loading itself has to supply the
    // curve.
    ASSERT_FALSE(copy->UpperCurve().empty());
    EXPECT_EQ(copy->UpperCurve().back().GetPoint(), CPoint2D(200, 180));

    auto bytes = Store([&](CArchive& ar) { ar.WriteObject(&bridge); });
    const char* name = "CBridgeTransform";
    // Finding the record by its class name avoids counting the bytes that precede it.
    const auto at = std::search(bytes.begin(), bytes.end(), name, name + std::strlen(name));
    ASSERT_NE(at, bytes.end());
    // The class record's schema stands before the name's length.
    *(at - 4) = 2;
    // Both ways of failing are covered: a load that succeeds reaches ADD_FAILURE, with the object
    // deleted, and one that throws must carry the right cause.
    try {
        Load(bytes, [](CArchive& ar) { delete ar.ReadObjectOf<CBridgeTransform>(); });
        ADD_FAILURE() << "schema 2 loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    try {
        Store([&](CArchive& ar) { ar.WriteObject(&bridge); }, 4);
        ADD_FAILURE() << "stored for a version that does not know the class";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

/// A view of one design unit per pixel, y upward, whose drags come from a script.
class ScriptView : public ScriptedEditView {
public:
    // The list must not be empty, since its last position is read for the release. Three positions
    // give moves at times 150, 300 and 450, with the button going up at 450.
    void Drag(std::initializer_list<std::pair<double, double>> through)
    {
        unsigned time = 0;
        for (const auto& [x, y] : through) {
            time += 150;
            script.Add({InputEventKind::MouseMove, x, y, 0, 0, time});
        }
        const auto& last = *(through.end() - 1);
        script.Add({InputEventKind::LeftUp, last.first, last.second, 0, 0, time});
        script.SetTime(0);
    }
};

TEST(BridgeTransform, TheTrackersEnvelopeBendsTheTrackedObjectsAsItsRailIsDragged)
{
    RegisterDesignCoreClasses();
    ScriptView view;
    auto walk = Walk({{0, 0}, {200, 100}});
    CRectTrackerExt tracker;
    // The view's pixel y is the negated design y, so the design band from 0 to 100 is written here
    // as -100 to 0.
    tracker.m_rect = {0, -100, 200, 0};
    tracker.m_tracked = {walk.get()};
    tracker.CreateEnvelope(view);
    tracker.SetMode(CRectTrackerExt::ModeEnvelope);
    CBridgeTransform& envelope = *tracker.Envelope();
    // The envelope stands 5 units outside the tracked rectangle on every side.
    EXPECT_EQ(envelope.SourceRect(), CRect2D(-5, 205, -5, 105));
    // Inside the band the press moves; on the upper rail's right end it grabs the point.
    EXPECT_EQ(tracker.HitTestHandles(100, -50, view), CRectTrackerExt::HitInside);
    EXPECT_GT(tracker.HitTestHandles(205, -105, view), 10);
    EXPECT_EQ(tracker.HitTestHandles(400, -50, view), CRectTrackerExt::HitNothing);

    // The release at pixel y -205 is design y 205, which lifts the rail end from (205, 105) to
    // (205, 205).
    view.Drag({{205, -130}, {205, -170}, {205, -205}});
    ASSERT_TRUE(tracker.Track(view, 205, -105));
    EXPECT_EQ(tracker.GetOperation(), CRectTrackerExt::OpAffine);
    EXPECT_EQ(envelope.UpperRail().back()->GetPoint(), CPoint2D(205, 205));
    tracker.TransformObject(*walk);
    // The point began at y = 100, a little inside the envelope's corner, so it rises less than the
    // rail end does. A linear blend between the rails would put it near 193.
    EXPECT_GT(PointOf(*walk, 1).y, 180.0);
    EXPECT_NEAR(PointOf(*walk, 0).Distance({0, 0}), 0.0, 1.0);
    EXPECT_GT(walk->GetStitchCount(), 0);
}

} // namespace
} // namespace corvantia::testing
