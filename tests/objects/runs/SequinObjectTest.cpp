/*
 * Exercises the sequin object from building and archiving to overlap tests, the drop grid, joining
 * and drawing. Sequin builds a standard object from a small pattern and a square shape, with
 * coordinates chosen so that results can be worked out by hand. Many tests then overwrite the
 * generated stitches with a short list, because the outcome depends on exact positions. A sequin
 * code in such a list is followed by the stitch at the drop. Overlap marks stay on a drop once
 * set, so the order of the checks within a test matters.
 */
#include "objects/runs/SequinObject.h"

#include "objects/ArchiveHelpers.h"
#include "objects/FakePatternLibrary.h"
#include "objects/RecordingRenderer.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RecordingSurface.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace corvantia {
namespace {

constexpr double kPi = 3.141592653589793;

// An unstitched run through corner points; tests that need stitches assign them directly.
std::unique_ptr<CWalk> Walk(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

/// A square sequin shape of the given whole width about the origin.
std::unique_ptr<CVectorFill> SquareShape(double width)
{
    auto shape = std::make_unique<CVectorFill>(nullptr);
    // Rounding half the width down keeps the corners on whole units while the full width stays
    // exact: 75 gives -37 and 38, not -37.5 and 37.5.
    const double low = -std::floor(width / 2.0);
    const double high = low + width;
    for (const CPoint2D& p : {CPoint2D(low, low), CPoint2D(high, low), CPoint2D(high, high), CPoint2D(low, high)})
        shape->MainPoints().Append(p, PointKind::Corner);
    shape->MainPoints().front()->SetType(PointKind::OutlineStart);
    shape->CalcWireframeAt({}, 4);
    return shape;
}

/// The classic pattern: a run up to the drop, the drop, and a run out of it to the right.
std::unique_ptr<CSequinObject> Sequin(double shapeWidth, const CDecorativeParams* record = nullptr)
{
    // The first run starts 30 before the drop. The last one goes out to x = 20 and returns, so the
    // pattern ends on the drop.
    SequinObjectList pattern;
    pattern.push_back(Walk({{-30, 0}, {0, 0}}));
    pattern.push_back(std::make_unique<CSequin>());
    pattern.push_back(Walk({{0, 0}, {20, 0}, {0, 0}}));
    SequinObjectList shapes;
    shapes.push_back(SquareShape(shapeWidth));
    auto sequin = std::make_unique<CSequinObject>();
    // The 50.0 is the sequin width the pattern was drawn for, so the pattern is scaled by
    // shapeWidth / 50. The record is optional and brings settings such as feed direction and
    // colour.
    sequin->BuildFromPattern(pattern, shapes, 50.0, nullptr, record, false, true);
    return sequin;
}

std::vector<CPoint2D> Positions(const StitchArray& stitches)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

int CountDrops(const StitchArray& stitches)
{
    int drops = 0;
    // The comparison adds 1 for a sequin code and 0 for anything else.
    for (const CExpandedPoint& stitch : stitches)
        drops += stitch.GetFunctionCode() == ExpandedFunction::Sequin;
    return drops;
}

class SequinObjectTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }
};

TEST_F(SequinObjectTest, APatternIsMovedOntoItsStartAndScaledToTheShape)
{
    auto sequin = Sequin(75.0);
    EXPECT_EQ(sequin->ObjectType(), 0x10010000);
    EXPECT_EQ(sequin->GetKindName(), "SequinDrop");
    EXPECT_EQ(sequin->GetEditFlags() & 1, 0);
    EXPECT_EQ(sequin->m_nShapeWidth, 75);
    ASSERT_FALSE(sequin->Stitches().empty());
    EXPECT_EQ(CountDrops(sequin->Stitches()), 1);
    // The start went to the origin and the drop, 30 further on, was scaled by 75 / 50.
    EXPECT_EQ(sequin->Stitches().front().GetPoint2D(), CPoint2D(0, 0));
    EXPECT_NEAR(sequin->m_dropPosition.x, 45.0, 1e-9);
    EXPECT_NEAR(sequin->m_dropPosition.y, 0.0, 1e-9);
    // The run leaves the drop along +x: the sequin starts to the left.
    EXPECT_EQ(sequin->m_nStartsLeft, 1);
    CRect2D bounds;
    EXPECT_EQ(sequin->GetBoundingRect(bounds, 0), 1);
}

TEST_F(SequinObjectTest, ArchivesOfBothKindsKeepPatternShapeAndAnalysis)
{
    auto sequin = Sequin(60.0);
    // These values are set after building, so the copies can only have them by way of the archive.
    sequin->m_strShapeName = "Round";
    sequin->m_strPatternName = "Center";
    sequin->m_dSequinSpace = 66.0;
    CSequinObject keyed;
    // The keyed form fills an object that already exists, while the class archive below creates a
    // new one and may return null, hence the check before use.
    testing::KeyedRoundTrip(*sequin, keyed, testing::KeyedForm::Xml);
    auto classCopy = testing::RoundTrip(*sequin);
    ASSERT_NE(classCopy, nullptr);
    for (CSequinObject* copy : {&keyed, classCopy.get()}) {
        EXPECT_EQ(copy->PatternObjects().size(), 3u);
        EXPECT_EQ(copy->ShapeObjects().size(), 1u);
        EXPECT_EQ(copy->m_shapeRect, sequin->m_shapeRect);
        EXPECT_EQ(copy->m_nStartsLeft, sequin->m_nStartsLeft);
        EXPECT_EQ(copy->m_dSequinSpace, 66.0);
        EXPECT_EQ(copy->Stitches().size(), sequin->Stitches().size());
        EXPECT_EQ(copy->m_dropPosition, sequin->m_dropPosition);
    }
    // The two names are compared on the keyed copy alone.
    EXPECT_EQ(keyed.m_strShapeName, "Round");
    EXPECT_EQ(keyed.m_strPatternName, "Center");
}

TEST_F(SequinObjectTest, AShapeOfAKindTheOlderVersionLacksTravelsInItsOlderForm)
{
    // A closed square run is converted into an outline group, which then becomes the sequin's
    // second shape beside the square it was built with.
    auto square = Walk({{-30, -30}, {30, -30}, {30, 30}, {-30, 30}});
    square->m_bClosed = 1;
    std::vector<std::unique_ptr<COutlines>> groups;
    ASSERT_EQ(ConvertOutlineObject(*square, nullptr, ConversionTarget::kOutlineGroup, groups, 2, 1), 1);
    auto sequin = Sequin(60.0);
    sequin->ShapeObjects().push_back(std::move(groups.front()));

    constexpr int kLastOlderVersion = 6;
    // Writes the sequin as version 6 would store it. The class names are readable in the bytes, so
    // a text search shows which form of the group was written.
    const auto older = testing::Store([&](CArchive& ar) { ar.WriteObject(sequin.get()); }, kLastOlderVersion);
    const std::string bytes(older.begin(), older.end());
    EXPECT_NE(bytes.find("CCmplxFill"), std::string::npos);
    EXPECT_EQ(bytes.find("COutlineGroup"), std::string::npos);
    std::unique_ptr<CSequinObject> copy;
    // The archive returns a plain pointer, which the unique_ptr takes over at once.
    testing::Load(older, [&](CArchive& ar) { copy.reset(ar.ReadObjectOf<CSequinObject>()); });
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->ShapeObjects().size(), 2u);
    // Read back, the older form is the current kind again.
    EXPECT_EQ(copy->ShapeObjects().back()->ObjectType(), 0x12000002);
    EXPECT_EQ(copy->PatternObjects().size(), 3u);
    EXPECT_EQ(copy->Stitches().size(), sequin->Stitches().size());
    // Writing the older form must not convert the object in memory: the original still holds its
    // outline group.
    EXPECT_EQ(sequin->ShapeObjects().back()->ObjectType(), 0x12000002);

    auto current = testing::RoundTrip(*sequin);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->ShapeObjects().back()->ObjectType(), 0x12000002);
}

TEST_F(SequinObjectTest, ADropIsMarkedWhenAnotherObjectSewsInsideTheSequinShapeLaidOnIt)
{
    auto shape = Sequin(50.0);
    // Makes a drop at a chosen place by moving its first stitch, which is where the overlap tests
    // look for it.
    const auto dropAt = [](double x, double y) {
        auto drop = std::make_unique<CSequin>(CSequin::DefaultDiameter, CSequin::DefaultFunctionType);
        drop->Stitches().front().SetPoint2D(CPoint2D(x, y));
        return drop;
    };
    auto through = Walk({{0, 100}, {110, 95}, {300, 100}});
    // The generated stitches are replaced, leaving one stitch near the drop. (110, 95) is 10 and 5
    // away from (100, 100), well within the 25 that a shape 50 wide reaches to each side.
    through->Stitches() = {CExpandedPoint(0, CPoint2D(0, 100)), CExpandedPoint(0, CPoint2D(110, 95)),
        CExpandedPoint(0, CPoint2D(300, 100))};
    auto farAway = Walk({{1000, 1000}, {1100, 1000}});
    farAway->Stitches() = {CExpandedPoint(0, CPoint2D(1000, 1000)), CExpandedPoint(0, CPoint2D(1100, 1000))};

    auto drop = dropAt(100, 100);
    // The cases that must not mark the drop come first, since a marked drop is no longer tested.
    // State 2 means that another object met it; a single stitch tested below gives state 1.
    drop->TestObjectOverlap(*through, nullptr);
    EXPECT_EQ(drop->GetOverlapState(), 0) << "no shape, no test";
    drop->TestObjectOverlap(*farAway, shape.get());
    EXPECT_EQ(drop->GetOverlapState(), 0);
    drop->TestObjectOverlap(*through, shape.get());
    EXPECT_EQ(drop->GetOverlapState(), 2);
    EXPECT_EQ(drop->TestStitchOverlap(CExpandedPoint(0, CPoint2D(100, 100)), shape.get()), 0)
        << "a drop already marked is not tested again";

    auto lone = dropAt(100, 100);
    // A stitch 100 away lies outside the shape, while one at (105, 110) lies inside the 25 on each
    // side.
    EXPECT_EQ(lone->TestStitchOverlap(CExpandedPoint(0, CPoint2D(200, 100)), shape.get()), 0);
    EXPECT_EQ(lone->TestStitchOverlap(CExpandedPoint(0, CPoint2D(105, 110)), shape.get()), 1);
    EXPECT_EQ(lone->GetOverlapState(), 1);
}

/// A library whose default sequin shape is the given sequin.
class SequinShapeLibrary : public testing::FakePatternLibrary {
public:
    // Keeps the pointer without owning it, so the sequin has to outlive the library.
    explicit SequinShapeLibrary(CSequinObject* shape) : m_shape(shape) { }
    CSequinObject* DefaultSequinShape() override { return m_shape; }

private:
    CSequinObject* m_shape;
};

TEST_F(SequinObjectTest, ExpandedStitchesMarkTheDropsTheirOwnStitchesMeet)
{
    auto shape = Sequin(50.0);
    const auto imported = [] {
        auto o = std::make_unique<CExpStitch>();
        // The drop entry itself stands at (0, 0). Its marker belongs at (100, 100), the position
        // of the stitch after it.
        o->m_stitches = {CExpandedPoint(0, CPoint2D(0, 100)), CExpandedPoint(16, CPoint2D(0, 0)),
            CExpandedPoint(0, CPoint2D(100, 100)), CExpandedPoint(0, CPoint2D(300, 100))};
        o->GenerateStitches(1);
        return o;
    };
    // This object is made and tested before the library exists, so there is no default sequin
    // shape to build a marker from.
    EXPECT_EQ(imported()->IsSequinDropAt({100, 100}), 0) << "without a sequin shape no drop is met";

    // The library is not passed to anything: declaring it is enough for objects made from here on
    // to find the shape.
    const SequinShapeLibrary library(shape.get());
    auto o = imported();
    ASSERT_EQ(o->SequinMarkers().size(), 1u);
    // The position need not match exactly: 100.4 and 99.6 still count as the drop at (100, 100).
    EXPECT_EQ(o->IsSequinDropAt({100.4, 99.6}), 1);
    EXPECT_EQ(o->IsSequinDropAt({300, 100}), 0);

    // Collecting takes back the mark another object left, and the object keeps its markers.
    auto other = imported();
    CSequin& drop = *other->SequinMarkers().front();
    // The object's own stitch at (100, 100) may already have marked the drop, so the mark is
    // cleared first. Otherwise the test against the other object would be skipped.
    drop.ResetOverlap();
    drop.TestObjectOverlap(*o, shape.get());
    ASSERT_EQ(drop.GetOverlapState(), 2);
    // The list receives plain pointers to markers that the object goes on owning, which is why the
    // collected address equals the marker's own.
    std::vector<CSequin*> collected;
    other->CollectSequins(collected);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected.front(), &drop);
    EXPECT_EQ(drop.GetOverlapState(), 0);
}

/// Whether drawing the objects one after the other through a renderer marks a sequin as met.
bool DrawsAMetDrop(const std::vector<COutlines*>& objects)
{
    constexpr std::int32_t kMetDropColour = 0xFFFF;
    testing::CallRecorder renderer;
    RecordingSurface surface;
    COutlineDrawParams params;
    // One set of parameters serves all the objects, as in a real pass. The highlight of a met
    // sequin function goes to the object drawn after it, so drawing them separately would lose it.
    params.m_pSurface = &surface;
    params.SetRenderer(&renderer);
    for (COutlines* object : objects)
        object->Draw(params);
    return std::count(renderer.outlineColours.begin(), renderer.outlineColours.end(), kMetDropColour) > 0;
}

TEST_F(SequinObjectTest, TheDrawingHighlightsADropThatAStitchMeets)
{
    auto shape = Sequin(50.0);
    const SequinShapeLibrary library(shape.get());
    // The argument is the function code of the stitch right after the drop, the only difference
    // between the two objects.
    const auto imported = [](std::int32_t afterDrop) {
        auto o = std::make_unique<CExpStitch>();
        o->m_stitches = {CExpandedPoint(0, CPoint2D(0, 100)), CExpandedPoint(16, CPoint2D(0, 0)),
            CExpandedPoint(afterDrop, CPoint2D(100, 100)), CExpandedPoint(0, CPoint2D(300, 100))};
        o->GenerateStitches(1);
        return o;
    };
    // The stitch after the drop falls on it; a jump there leaves the drop to a stitch far away.
    auto met = imported(0);
    auto missed = imported(4);
    EXPECT_TRUE(DrawsAMetDrop({met.get()}));
    EXPECT_FALSE(DrawsAMetDrop({missed.get()}));

    // A sequin machine function whose drop was met hands the highlight to the stitch drawn next.
    auto next = Walk({{100, 100}, {200, 100}});
    next->Stitches() = {CExpandedPoint(0, CPoint2D(100, 100)), CExpandedPoint(0, CPoint2D(200, 100))};
    CSequin drop(CSequin::DefaultDiameter, CSequin::DefaultFunctionType);
    drop.Stitches().front().SetPoint2D(CPoint2D(100, 100));
    // The same pair is drawn before and after the drop is marked, so only the mark can explain the
    // highlight.
    EXPECT_FALSE(DrawsAMetDrop({&drop, next.get()}));
    ASSERT_EQ(drop.TestStitchOverlap(CExpandedPoint(0, CPoint2D(100, 100)), shape.get()), 1);
    EXPECT_TRUE(DrawsAMetDrop({&drop, next.get()}));
}

TEST_F(SequinObjectTest, TheDropGridFindsStitchesThatPierceDroppedSequins)
{
    // Both coordinates are rounded to whole units before they are packed into one number: 100.4
    // becomes 100 and 200.6 becomes 201, giving 6553801.
    EXPECT_EQ(CSequinObject::HitKey(CPoint2D(100.4, 200.6)), 100 * 65536 + 201);
    auto sequin = Sequin(50.0);
    sequin->InitDropGrid(0, 0, 500, 300);
    EXPECT_EQ(sequin->GridColumnCount(), 14);
    // Positions beyond the grid are clamped to its first or last column, 0 or 13, so they never
    // give an index out of range.
    EXPECT_EQ(sequin->GridColumn(-1000), 0);
    EXPECT_EQ(sequin->GridColumn(5000), 13);

    sequin->AddDropPosition(CPoint2D(100, 100));
    sequin->AddDropPosition(CPoint2D(300, 100));
    const CExpandedPoint inside(0, CPoint2D(110, 95));
    const CExpandedPoint outside(0, CPoint2D(200, 100));
    // With true the call only answers whether a sequin is pierced and records nothing, so FindHit
    // still returns null. With false it records the hit.
    EXPECT_EQ(sequin->HitTestStitch(inside, true, nullptr), 1);
    EXPECT_EQ(sequin->HitTestStitch(outside, true, nullptr), 0);
    EXPECT_EQ(sequin->FindHit(CPoint2D(100, 100)), nullptr);
    sequin->HitTestStitch(inside, false, nullptr);
    // A hit is looked up by the position of the drop, but its x is that of the stitch that pierced
    // it, 110 and not 100.
    const SeqHit* hit = sequin->FindHit(CPoint2D(100, 100));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, SeqHit::kGrid);
    EXPECT_EQ(hit->x, 110);
    // A second piercing stitch does not replace the hit; a hit for one position is of the other kind.
    sequin->HitTestStitch(CExpandedPoint(0, CPoint2D(90, 105)), false, nullptr);
    EXPECT_EQ(sequin->FindHit(CPoint2D(100, 100))->x, 110);
    const CPoint2D second(300, 100);
    // Passing a position tests the stitch against that one drop instead of the whole grid, and the
    // hit is recorded as kOwnPosition.
    sequin->HitTestStitch(CExpandedPoint(0, CPoint2D(305, 100)), false, &second);
    ASSERT_NE(sequin->FindHit(second), nullptr);
    EXPECT_EQ(sequin->FindHit(second)->kind, SeqHit::kOwnPosition);

    std::vector<CSequinObject*> list;
    // The sequin adds itself to the list. Grid hits survive the update, while hits recorded for
    // one position are removed.
    sequin->UpdateSequinList(list);
    EXPECT_EQ(list, std::vector<CSequinObject*>{sequin.get()});
    EXPECT_NE(sequin->FindHit(CPoint2D(100, 100)), nullptr);
    EXPECT_EQ(sequin->FindHit(second), nullptr);
}

TEST_F(SequinObjectTest, AnAreaNoDesignSpansGetsNoDropGrid)
{
    // The widest ints a damaged outline's bounds give, and an area of a hundred metres: neither is gridded.
    auto sequin = Sequin(50.0);
    // The span is twice the reach. For the largest int that no longer fits into an int, so the
    // width must not be computed in one. A span of 1,000,000 does fit and is still refused.
    for (const int reach : {std::numeric_limits<int>::max(), 500'000}) {
        sequin->InitDropGrid(-reach, -reach, reach, reach);
        EXPECT_EQ(sequin->GridColumnCount(), 0);
        // Without a grid, adding a drop must do no harm, and a stitch that would pierce it in a
        // normal grid reports no hit.
        sequin->AddDropPosition(CPoint2D(100, 100));
        EXPECT_EQ(sequin->HitTestStitch(CExpandedPoint(0, CPoint2D(110, 95)), true, nullptr), 0);
    }
}

TEST_F(SequinObjectTest, AStitchListEndsOnItsDropWhenItCameBackNearIt)
{
    // After the drop, the first two stitches are 10 apart in this list and 40 apart in the second.
    // Only the close pair lets the list end on a stitch at (50, 50).
    StitchArray near{{0, {0, 0}}, {ExpandedFunction::Sequin, {0, 0}}, {0, {50, 50}}, {0, {60, 50}}, {0, {0, 0}}};
    EXPECT_EQ(AppendDropTieStitch(near, 0), 1);
    EXPECT_EQ(near.back().GetPoint2D(), CPoint2D(50, 50));
    StitchArray far{{ExpandedFunction::Sequin, {0, 0}}, {0, {50, 50}}, {0, {90, 50}}, {0, {0, 0}}};
    EXPECT_EQ(AppendDropTieStitch(far, 0), 0);
    EXPECT_EQ(AppendDropTieStitch(near, 1), 0);
}

TEST_F(SequinObjectTest, AFirstStitchBesideThePreviousOneIsMergedWithIt)
{
    CSequinObject sequin;
    sequin.m_nStartsLeft = 2;
    sequin.Stitches() = {{0, {5, 0}}, {ExpandedFunction::Sequin, {0, 0}}, {0, {30, 0}}, {0, {60, 0}}};
    // The caller's stitch is changed in place. It moves to the middle between (0, 0) and the
    // sequin's first stitch at (5, 0), which is (2.5, 0), and that first stitch is then removed,
    // leaving three.
    CExpandedPoint previous(0, CPoint2D(0, 0));
    EXPECT_EQ(sequin.JoinStitches(&previous, nullptr, nullptr), 0);
    EXPECT_EQ(previous.GetPoint2D(), CPoint2D(2.5, 0));
    EXPECT_EQ(sequin.Stitches().size(), 3u);
    EXPECT_EQ(sequin.Stitches().front().GetFunctionCode(), ExpandedFunction::Sequin);
}

TEST_F(SequinObjectTest, AnApproachWithTheFeedIsTurnedAway)
{
    CDecorativeParams record;
    // Both settings reach the sequin through the record it is built with, not through
    // JoinStitches.
    record.m_nFeedDirection = 1;
    record.m_nSequinCompensation = 118;
    struct Case {
        double approachDegrees;
        bool compensated;
    };
    for (const Case& c : {Case{50.0, true}, Case{160.0, false}}) {
        SCOPED_TRACE(c.approachDegrees);
        auto sequin = Sequin(50.0, &record);
        const CPoint2D d(200, 200);
        const double a = c.approachDegrees * kPi / 180.0;
        // The approach stitch lies 20 from the drop at the given angle: 50 degrees gives about
        // (212.9, 215.3) and 160 degrees about (181.2, 206.8). Only the first has to be
        // compensated.
        const CPoint2D approach(d.x + 20 * std::cos(a), d.y + 20 * std::sin(a));
        sequin->Stitches() = {{0, approach}, {ExpandedFunction::Sequin, d}, {0, d}, {0, {230, 200}}};
        // A copy of the positions is needed because JoinStitches edits the list itself. Whether
        // compensated or not, the list must keep its single drop.
        const std::vector<CPoint2D> before = Positions(sequin->Stitches());
        sequin->JoinStitches(nullptr, nullptr, nullptr);
        EXPECT_EQ(Positions(sequin->Stitches()) != before, c.compensated);
        EXPECT_EQ(CountDrops(sequin->Stitches()), 1);
    }
}

TEST_F(SequinObjectTest, OverlappingSequinsDropTheStitchesThatPointBack)
{
    CSequinObject sequin;
    sequin.m_bFixesBack = 1;
    sequin.m_nShapeWidth = 50;
    const CPoint2D d(100, 0);
    sequin.Stitches() = {{0, {80, 0}}, {ExpandedFunction::Sequin, d}, {0, d}, {0, {70, 2}}, {0, {100, 30}}};
    // The earlier drop is 40 away and the sequins are 50 wide, so they overlap. Stitches pointing
    // back towards it, (80, 0) and (70, 2), are removed, while (100, 30) leads away and remains
    // the last.
    const CPoint2D earlier(60, 0);
    EXPECT_EQ(sequin.JoinStitches(nullptr, nullptr, &earlier), 1);
    for (const CExpandedPoint& stitch : sequin.Stitches())
        EXPECT_NE(stitch.GetPoint2D(), CPoint2D(70, 2));
    EXPECT_EQ(sequin.Stitches().front().GetFunctionCode(), ExpandedFunction::Sequin);
    EXPECT_EQ(sequin.Stitches().back().GetPoint2D(), CPoint2D(100, 30));
}

TEST_F(SequinObjectTest, SequinsDrawTheirShapeAtTheDrop)
{
    CDecorativeParams record;
    record.m_nFeedDirection = 2;
    record.m_nSequinColor = static_cast<int>(MakeColorRef(230, 180, 0));
    auto sequin = Sequin(80.0, &record);
    // The sequin is moved clear of the picture's edge and stitched again, so that the drop
    // position read below belongs to the new place.
    sequin->Move(100, 100);
    sequin->GenerateStitches(1);
    PictureSurface surface(300, 220);
    // Flips the y axis: a design point (x, y) lands on pixel (x, 215 - y).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 215});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{MakeColorRef(0, 0, 200)});
    params.SetColor(MakeColorRef(0, 0, 200));
    sequin->Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "sequin-object.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    // The pixel tested is the design point 20 right of and 20 above the drop. The shape is 80 wide
    // and reaches 40 to each side, so the point lies inside it. It must show the record's sequin
    // colour, not the blue set for the stitches.
    const CPoint2D drop = sequin->m_dropPosition;
    EXPECT_EQ(
        ColorOfArgb(surface.GetPicture().Pixel(static_cast<int>(drop.x) + 20, 215 - static_cast<int>(drop.y) - 20)),
        MakeColorRef(230, 180, 0));
}

} // namespace
} // namespace corvantia
