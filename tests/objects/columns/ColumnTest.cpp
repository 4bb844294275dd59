/*
 * Checks how column objects behave from digitised points to sewn stitches and back through the
 * archives. A test appends points straight to the rails or main line, has CalcWireframeAt derive
 * the wireframe, and then lets GenerateStitches fill m_stitches, which most checks read. Archive
 * tests write an object, read it into a second one and compare fields, stitches or raw bytes.
 * Class registration has to come before an archive reads objects back by class. Stitches are
 * compared by position and count, so two objects count as sewing the same when their needle points
 * agree in order.
 */
#include "objects/columns/Column.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/ScriptedEditView.h"
#include "objects/columns/Singleline.h"
#include "objects/columns/TransGuide.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace corvantia {
namespace {

/// The point mode of rails with curves, in which columns digitised here finish.
constexpr int kCurveForm = 1;

/// A straight column 200 long and 40 wide, digitised as three point pairs.
std::unique_ptr<CColumn1> StraightColumn()
{
    // Null defaults leave the column on its built-in parameters, so the tests that share this
    // shape don't depend on project settings.
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x : {0.0, 100.0, 200.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 40.0), PointKind::Corner);
    }
    // The mode is set after the rails have their points. A column that never gets this call stays
    // in state 0, which the tests of plain points rely on.
    column->SetDigitizingMode(kCurveForm, 0.0, 0);
    column->CalcWireframeAt({}, 4);
    return column;
}

TEST(ColumnTest, SwitchingThePointFormBackAndForthKeepsBothRails)
{
    // The column starts in form 1, so the sequence 0, 1, 0, 1 makes a real change on each pass and
    // goes both ways twice.
    const auto column = StraightColumn();
    for (const int form : {0, kCurveForm, 0, kCurveForm}) {
        SCOPED_TRACE(form);
        column->SetDigitizingMode(form, 1.0, 0);
        EXPECT_EQ(column->m_nDigitizingState, form);
        // The sizes are asserted, not just expected, because front() below needs a rail that is
        // not empty.
        ASSERT_EQ(column->m_rail1Points.size(), 3u);
        ASSERT_EQ(column->m_rail2Points.size(), 3u);
        EXPECT_EQ(column->m_rail2Points.front()->GetPoint(), CPoint2D(0, 40));
        // A conversion could keep three points and still turn one into an outline start, which the
        // size checks would not show, so the types are checked as well.
        for (const DigitizePointList* rail : {&column->m_rail1Points, &column->m_rail2Points})
            for (const DigitizePoint* p : *rail)
                EXPECT_NE(p->GetType(), PointKind::OutlineStart);
    }
}

TEST(ColumnTest, NewColumnHasUnsetEndsAndColumnDefaults)
{
    CColumn1 column(nullptr);
    EXPECT_EQ(column.ObjectType(), ObjectTypeCode::kColumnMatched);
    EXPECT_FALSE(CColumn::IsSet(column.m_EntryPoint));
    // An unset entry point has to ignore offsets. If the shift were applied, the marker position
    // would become (32005, 32005) and no longer match the value expected below.
    column.OffsetEntryPoint(5, 5);
    EXPECT_EQ(column.m_EntryPoint.GetPoint(), CPoint2D(32000, 32000));
    // Entry and exit carry different point types even while both are unset, so they can be told
    // apart by type alone.
    EXPECT_EQ(column.m_EntryPoint.GetType(), 31);
    EXPECT_EQ(column.m_ExitPoint.GetType(), 32);
    EXPECT_DOUBLE_EQ(column.m_stitchParam.m_dDensity, 4.2);
    EXPECT_EQ(column.m_nCornerMaxSpan, 127);
}

TEST(ColumnTest, DefaultsChooseDensityByStitchKind)
{
    struct Case {
        int kind;
        int expectedKind;
        double expectedDensity;
    };
    // The three densities differ from one another, so a column that picked the wrong default would
    // show a wrong number.
    CPrjDefaults defaults;
    defaults.StitchParams.m_dDensity = 4.5;
    defaults.ColumnType2Density = 30.0;
    defaults.DecorativeFillDensity = 80.0;
    // Kinds 0, 2, 6 and 7 are kept. Kind 6 expects 40, half of the decorative density of 80, while
    // kind 7 expects the full 80. Kinds 9 and -3 fall back to kind 0 and so to the plain density
    // of 4.5.
    for (const Case& c :
        {Case{0, 0, 4.5}, Case{2, 2, 30.0}, Case{6, 6, 40.0}, Case{7, 7, 80.0}, Case{9, 0, 4.5}, Case{-3, 0, 4.5}}) {
        // The kind must be in the defaults before the column is built, since the checks read what
        // the constructor took over.
        defaults.StitchParams.m_nStitchKind = c.kind;
        CColumn1 column(&defaults);
        EXPECT_EQ(column.m_stitchParam.m_nStitchKind, c.expectedKind) << c.kind;
        EXPECT_DOUBLE_EQ(column.m_stitchParam.m_dDensity, c.expectedDensity) << c.kind;
    }
}

TEST(ColumnTest, EndPointsAreFoundInOrder)
{
    auto column = StraightColumn();
    CPoint2D point(0.0, 0.0);
    EXPECT_EQ(column->GetEndPoint(-1, point), 1);
    // The second end is the last point of rail 2, (200, 40), and it is written over the (0, 0)
    // that point started with. The return value numbers the end that was found.
    EXPECT_EQ(column->GetEndPoint(2, point), 2);
    EXPECT_EQ(point, CPoint2D(200.0, 40.0));
    // The column is 40 wide at both ends, so the mean is 40 as well.
    EXPECT_DOUBLE_EQ(column->GetMeanEndWidth(), 40.0);
}

TEST(ColumnTest, EditListsAreTheRailsByKind)
{
    auto column = StraightColumn();
    const struct {
        int kind;
        DigitizePointList* expected;
    } cases[] = {{2, &column->m_rail1Points}, {4, &column->m_rail2Points}, {0, nullptr}, {3, nullptr}};
    // The comparison is by address: an editor must get the column's own list, because changes made
    // to a copy would never reach the rail. Kinds 0 and 3 name no rail and give null.
    for (const auto& c : cases)
        EXPECT_EQ(column->GetEditList(c.kind), c.expected) << c.kind;
}

TEST(ColumnTest, PointsKnownByIdentityIncludeThoseOfTheDecorativeHandles)
{
    auto column = StraightColumn();
    DigitizePoint own({10, 10}, PointKind::Corner);
    DigitizePoint handle({20, 20}, PointKind::Corner);
    // The id list takes the bare address of a local point, so the column doesn't own it and the
    // expected lists can be written with the same addresses.
    column->m_pointIds.push_back(&own);
    std::vector<DigitizePoint*> ids;
    column->GetPointIdList(ids);
    EXPECT_EQ(ids, std::vector<DigitizePoint*>{&own}) << "no decorative handles yet";
    column->m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    column->m_pRootFillOutline->m_pointIds.push_back(&handle);
    // The list is emptied so that the second check sees the output of one call only: the column's
    // own points first, then those of the fill outline.
    ids.clear();
    column->GetPointIdList(ids);
    EXPECT_EQ(ids, (std::vector<DigitizePoint*>{&own, &handle}));
}

TEST(ColumnTest, AHandleLeftAtTheEndOfARailOrOfASingleLineIsDropped)
{
    auto column = StraightColumn();
    // Each rail now has four points, the last a handle with no point after it to complete a curve.
    column->m_rail1Points.Append(CPoint2D(250, 0), PointKind::BezierHandle);
    column->m_rail2Points.Append(CPoint2D(250, 40), PointKind::BezierHandle);
    column->ReduceOutlinePoints();
    EXPECT_EQ(column->m_rail1Points.size(), 3u);
    EXPECT_EQ(column->m_rail2Points.size(), 3u);
    // The second call finds rails that end on a corner. A version that dropped the last point
    // regardless of its type would leave two here.
    column->ReduceOutlinePoints();
    EXPECT_EQ(column->m_rail1Points.size(), 3u) << "a rail ending on a point keeps it";

    CSingleline line(SinglelinePosition::kCentre, nullptr);
    line.m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    // One corner and one handle must reduce to the corner alone, so the line may shrink to a
    // single point but keeps its start.
    line.m_mainPoints.Append(CPoint2D(50, 0), PointKind::BezierHandle);
    line.ReduceOutlinePoints();
    ASSERT_EQ(line.m_mainPoints.size(), 1u);
    EXPECT_EQ(line.m_mainPoints.back()->GetType(), PointKind::Corner);
}

TEST(ColumnTest, CopiedParamsTakeCornersOnlyFromAColumnAndAlwaysMatchTheDecorativeParams)
{
    CColumn1 column(nullptr);
    // The corner fields get recognisable values before copying; the span of 90, for instance,
    // differs from the 127 of a new column.
    column.m_nCornerFlags = 3;
    column.m_fCornerAngleA = 60.0f;
    column.m_nCornerCutLength = 11;
    column.m_fCornerAngleB = 30.0f;
    column.m_nCornerOffset = 7;
    column.m_nCornerMaxSpan = 90;
    column.m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    column.m_pDecorativeParams->m_nKind = CDecorativeParams::kSequinKind;
    CWalk run;
    // A walk has no corner settings to give, so in that case the copy should still have the values
    // of a freshly built column, and this one supplies them.
    const CColumn1 factory(nullptr);
    struct Case {
        const COutlines* from;
        const CColumn* cornersOf;
        bool decorative;
    };
    for (const Case& c : {Case{&column, &column, true}, Case{&run, &factory, false}}) {
        auto copy = StraightColumn();
        // The copy starts with decorative parameters of its own. Copying from the walk must
        // therefore remove them; merely skipping a source without any would leave stale ones
        // behind.
        copy->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        copy->CopyParamsFrom(*c.from);
        EXPECT_EQ(copy->m_nCornerFlags, c.cornersOf->m_nCornerFlags);
        EXPECT_FLOAT_EQ(copy->m_fCornerAngleA, c.cornersOf->m_fCornerAngleA);
        EXPECT_EQ(copy->m_nCornerCutLength, c.cornersOf->m_nCornerCutLength);
        EXPECT_FLOAT_EQ(copy->m_fCornerAngleB, c.cornersOf->m_fCornerAngleB);
        EXPECT_EQ(copy->m_nCornerOffset, c.cornersOf->m_nCornerOffset);
        EXPECT_EQ(copy->m_nCornerMaxSpan, c.cornersOf->m_nCornerMaxSpan);
        // This is an assertion because the lines below dereference the pointer when the source is
        // decorative.
        ASSERT_EQ(copy->GetDecorativeParams() != nullptr, c.decorative) << c.decorative;
        if (c.decorative) {
            EXPECT_EQ(copy->GetDecorativeParams()->m_nKind, CDecorativeParams::kSequinKind);
            // The kinds are equal but the objects must differ: source and copy each own their
            // parameters, so editing one can't change the other.
            EXPECT_NE(copy->GetDecorativeParams(), column.GetDecorativeParams());
        }
    }
}

TEST(ColumnTest, GeneratesStitchesBetweenTheRails)
{
    auto column = StraightColumn();
    column->GenerateStitches(0);
    ASSERT_GT(column->m_stitches.size(), 20u);
    // With no ends set beforehand, sewing starts at the first point of rail 1 and finishes at the
    // last point of rail 2.
    EXPECT_EQ(column->m_EntryPoint.GetPoint(), CPoint2D(0.0, 0.0));
    EXPECT_EQ(column->m_ExitPoint.GetPoint(), CPoint2D(200.0, 40.0));
    // The stitch parameters must not keep a pointer to the entry point once generation is over.
    EXPECT_EQ(column->m_stitchParam.m_pEntryPoint, nullptr);

    // Moving a point regenerates the column with a new extent.
    column->m_rail2Points.back()->SetPoint(CPoint2D(300.0, 40.0));
    // The rail point was moved directly, without the editor, so the wireframe has to be derived
    // again before sewing.
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(0);
    double furthest = 0.0;
    for (const CExpandedPoint& stitch : column->m_stitches)
        furthest = std::max(furthest, stitch.GetX2D());
    // The old column ended at x = 200. Reaching past 210 can only come from the rail end moved to
    // 300, with some slack for how far the last stitches reach.
    EXPECT_GT(furthest, 210.0);
}

/// A column bent to a right angle at (200, 0), 40 wide, digitised as point pairs.
std::unique_ptr<CColumn1> BentColumn()
{
    auto column = std::make_unique<CColumn1>(nullptr);
    // The inner rail turns at (160, 40) and the outer at (200, 0), which keeps both legs 40 wide:
    // the first between y = 0 and 40, the second between x = 160 and 200.
    for (const auto& [inner, outer] : {std::pair{CPoint2D(0, 40), CPoint2D(0, 0)},
             std::pair{CPoint2D(160, 40), CPoint2D(200, 0)}, std::pair{CPoint2D(160, 200), CPoint2D(200, 200)}}) {
        column->m_rail1Points.Append(inner, PointKind::Corner);
        column->m_rail2Points.Append(outer, PointKind::Corner);
    }
    // Corner treatments take the right angle.
    column->m_fCornerAngleA = 100.0f;
    column->m_fCornerAngleB = 100.0f;
    column->CalcWireframeAt({}, 4);
    return column;
}

TEST(ColumnTest, APlacedColumnIsSewnWhereItsPlacementShowsIt)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CColumn1>()> make;
        int cornerFlags;
    };
    // Columns are given the address of this object, so it is declared outside the loop and
    // outlives each of them.
    CAffineTransformation placement;
    placement.Translate(1000.0, 500.0);
    for (const Case& c : {Case{"straight", StraightColumn, 0}, Case{"capped corner", BentColumn, 1},
             Case{"mitred corner", BentColumn, 8}}) {
        SCOPED_TRACE(c.name);
        // The unplaced column is the reference: the placed one must give the same stitches in the
        // same order, shifted by (1000, 500).
        auto plain = c.make();
        plain->m_nCornerFlags = c.cornerFlags;
        plain->GenerateStitches(1);
        auto placed = c.make();
        placed->m_nCornerFlags = c.cornerFlags;
        placed->SetTransformation(&placement);
        // The factory has already derived a wireframe without the placement, so it must be derived
        // again now that the placement is set.
        placed->CalcWireframeAt({}, 4);
        placed->GenerateStitches(1);

        // The digitised points stay; what is shown and sewn moves with the placement, the ends too.
        EXPECT_EQ(placed->m_rail1Points.front()->GetPoint(), plain->m_rail1Points.front()->GetPoint());
        // The rails stay in digitised coordinates while the wireframe outline is in placed ones: a
        // first outline point at (0, 0) would appear at (1000, 500).
        EXPECT_EQ(
            placed->m_outlinePts1.front().GetPoint(), plain->m_outlinePts1.front().GetPoint() + CPoint2D(1000, 500));
        // The stored entry point is kept in digitised coordinates, like the rails, so it equals
        // that of the unplaced column.
        EXPECT_EQ(placed->m_EntryPoint.GetPoint(), plain->m_EntryPoint.GetPoint());
        ASSERT_EQ(placed->m_stitches.size(), plain->m_stitches.size());
        for (std::size_t i = 0; i < plain->m_stitches.size(); ++i) {
            const CPoint2D expected = plain->m_stitches[i].GetPoint2D() + CPoint2D(1000, 500);
            // The shift is computed in floating point, so a small tolerance is allowed here
            // instead of exact equality.
            ASSERT_NEAR(placed->m_stitches[i].GetX2D(), expected.x, 1e-6) << i;
            ASSERT_NEAR(placed->m_stitches[i].GetY2D(), expected.y, 1e-6) << i;
        }
        // With a corner flag the bend is sewn through separate pieces, so an empty list would mean
        // that the corner treatment never ran. The straight column makes no such promise.
        if (c.cornerFlags != 0)
            EXPECT_FALSE(placed->GetPieces().empty());
        // The stitches checked above are shifted exactly once. Pieces hold no placement of their
        // own, so there is nothing that could shift them again.
        for (const auto& piece : placed->GetPieces())
            EXPECT_EQ(piece->GetTransformation(), nullptr);
    }
}

TEST(ColumnTest, EmptyFirstRailKeepsOldStitches)
{
    auto column = StraightColumn();
    column->GenerateStitches(0);
    ASSERT_FALSE(column->m_stitches.empty());
    std::vector<CPoint2D> before;
    for (const CExpandedPoint& stitch : column->m_stitches)
        before.push_back(stitch.GetPoint2D());
    // Only the first rail is emptied; the second still has its three points. Generation must give
    // up before it clears the stitches it already has.
    column->m_rail1Points.clear();
    column->GenerateStitches(0);
    std::vector<CPoint2D> after;
    for (const CExpandedPoint& stitch : column->m_stitches)
        after.push_back(stitch.GetPoint2D());
    EXPECT_EQ(after, before);
}

/// The lowest needle point of the stitches within `reach` of x.
double LowestStitchNear(const COutlines& object, double x, double reach)
{
    // If no stitch is within reach, this start value is returned, so callers should pick an x
    // where the object is known to be sewn. The reach is exclusive: 100 with reach 5 covers 95 to
    // 105 without the limits.
    double lowest = 1e300;
    for (const CExpandedPoint& stitch : object.Stitches())
        if (std::abs(stitch.GetPoint2D().x - x) < reach)
            lowest = std::min(lowest, stitch.GetPoint2D().y);
    return lowest;
}

TEST(ColumnTest, DraggingARailPointRegeneratesTheStitches)
{
    auto pairs = StraightColumn();
    auto rails = std::make_unique<CColumn2>(nullptr);
    for (double x : {0.0, 100.0, 200.0}) {
        rails->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        rails->m_rail2Points.Append(CPoint2D(x, 40.0), PointKind::Corner);
    }
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    for (double x : {0.0, 100.0, 200.0})
        line->MainPoints().Append(CPoint2D(x, 0.0), PointKind::Corner);
    struct Case {
        COutlines* object;
        DigitizePoint* point;
    };
    // Each case takes the middle point, at (100, 0), so the same script drags all three kinds of
    // object.
    for (const Case& c : {Case{pairs.get(), pairs->m_rail1Points[1]}, Case{rails.get(), rails->m_rail1Points[1]},
             Case{line.get(), line->MainPoints()[1]}}) {
        SCOPED_TRACE(c.object->ObjectType());
        c.object->CalcWireframeAt({}, 4);
        c.object->GenerateStitches(1);
        const double before = LowestStitchNear(*c.object, 100, 5);
        // The point is pressed and dragged 60 units down, then let go.
        testing::ScriptedEditView view;
        unsigned time = 0;
        // The view's y axis runs opposite to the object's, hence the sign change: the object's y
        // of -20 is scripted as 20. The times advance to 100, 200 and 300.
        for (const double y : {-20.0, -40.0, -60.0})
            view.script.Add({InputEventKind::MouseMove, 100, -y, 0, 0, time += 100});
        // The button is released where the last move ended, at view y 60, so letting go adds no
        // further movement.
        view.script.Add({InputEventKind::LeftUp, 100, 60, 0, 0, time});
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        ASSERT_NE(c.object->PointEditor(), nullptr);
        // This one call takes the press, runs through the scripted moves up to the release and
        // reports the change. No wireframe or stitch call follows it, so the drag itself must have
        // regenerated the stitches.
        EXPECT_EQ(c.object->HitTestHandles(context, c.point->GetPoint(), 2, 0, 0), EditResult::kWireframeChange);
        EXPECT_EQ(c.point->GetPoint(), CPoint2D(100, -60));
        // The point moved by 60, but the stitches near x = 100 need not land exactly on it, so a
        // drop of more than 40 is enough.
        EXPECT_LT(LowestStitchNear(*c.object, 100, 5), before - 40.0);
    }
}

TEST(ColumnTest, EveryKindReloadsEqualFromTheClassArchiveAndTheBinaryKeyedArchive)
{
    // Reading by class creates objects from the registered classes, so registration must come
    // before the first round trip.
    RegisterDesignCoreClasses();
    RegisterColumnClasses();
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CColumn>()> make;
        std::function<void(CColumn&)> shape;
    };
    // The rails have three and two points on purpose: a two-rail column doesn't need its points to
    // face each other in pairs.
    const auto twoRails = [](CColumn& column) {
        for (double x : {0.0, 120.0, 240.0})
            column.m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        for (double x : {0.0, 240.0})
            column.m_rail2Points.Append(CPoint2D(x, 50.0), PointKind::Corner);
    };
    const Case cases[] = {
        {"point pairs", [] { return std::make_unique<CColumn1>(nullptr); },
            [](CColumn& column) {
                for (double x : {0.0, 100.0, 200.0}) {
                    column.m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
                    column.m_rail2Points.Append(CPoint2D(x, 40.0), PointKind::Corner);
                }
            }},
        {"two rails", [] { return std::make_unique<CColumn2>(nullptr); }, twoRails},
        {"single line", [] { return std::make_unique<CSingleline>(SinglelinePosition::kLeft, nullptr); },
            [](CColumn& column) {
                for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(150, 60), CPoint2D(300, 0)})
                    column.MainPoints().Append(p, PointKind::Corner);
                column.m_nCornerFlags = CornerFlag::kCap | CornerFlag::kMiterType2;
                column.m_fCornerAngleB = 60.0f;
            }},
        {"transition guide", [] { return std::make_unique<CTransGuide>(); },
            [](CColumn& column) { static_cast<CTransGuide&>(column).InitFromRect(CRect2D(10, 210, 20, 120)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CColumn> column = c.make();
        c.shape(*column);
        column->SetDigitizingMode(kCurveForm, 0.0, 0);
        column->SetEntryPoint(CPoint2D(2.0, 3.0));
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        // A transition guide bends other objects and sews nothing itself.
        if (column->ObjectType() != CTransGuide::kTypeCode) {
            // An empty result would make the stitch comparison at the end pass without comparing
            // anything.
            ASSERT_FALSE(column->m_stitches.empty());
        }

        const std::unique_ptr<CColumn> fromClass = testing::RoundTrip<CColumn>(*column);
        ASSERT_NE(fromClass, nullptr);
        EXPECT_EQ(fromClass->ObjectType(), column->ObjectType());
        EXPECT_TRUE(fromClass->Equals(*column));

        // The class archive creates the object it reads, while the keyed one fills an existing
        // object, so an empty one of the same kind is made first.
        std::unique_ptr<CColumn> fromKeys = c.make();
        testing::KeyedRoundTrip(*column, *fromKeys, testing::KeyedForm::Binary);
        EXPECT_TRUE(fromKeys->Equals(*column));
        // Both copies sew what the original sews.
        for (CColumn* copy : {fromClass.get(), fromKeys.get()}) {
            // No wireframe call is made on the copies, so reading has to leave them ready to sew.
            copy->GenerateStitches(1);
            ASSERT_EQ(copy->m_stitches.size(), column->m_stitches.size());
            for (std::size_t i = 0; i < copy->m_stitches.size(); ++i)
                ASSERT_EQ(copy->m_stitches[i].GetPoint2D(), column->m_stitches[i].GetPoint2D()) << i;
        }
    }
}

// The keyed "Style" of a point-pair or two-rail column is exchanged under "Fill"; the corners travel with it.
TEST(ColumnTest, ACornerTreatedColumnKeepsItsCornersInKeyedFiles)
{
    RegisterDesignCoreClasses();
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CColumn>()> make;
        int flags;
    };
    // Between them the cases use four different flags, two at a time, so a flag lost or swapped in
    // the file changes the combined value.
    const Case cases[] = {
        {"point pairs, cap and miter 2", [] { return std::make_unique<CColumn1>(nullptr); },
            CornerFlag::kCap | CornerFlag::kMiterType2},
        {"two rails, miter 1 and smooth", [] { return std::make_unique<CColumn2>(nullptr); },
            CornerFlag::kMiterType1 | CornerFlag::kSmooth},
    };
    for (const Case& c : cases)
        for (const testing::KeyedForm form : {testing::KeyedForm::Binary, testing::KeyedForm::Xml}) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<CColumn> column = c.make();
            for (double x : {0.0, 100.0, 200.0}) {
                column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
                column->m_rail2Points.Append(CPoint2D(x, 40.0), PointKind::Corner);
            }
            column->m_nCornerFlags = c.flags;
            column->m_fCornerAngleA = 80.0f;
            column->m_nCornerCutLength = 25;
            column->m_fCornerAngleB = 60.0f;
            column->m_nCornerOffset = 5;
            column->m_nCornerMaxSpan = 90;
            // The receiving column starts with default corners, for example a span of 127, so the
            // 90 expected below can only come from the file.
            std::unique_ptr<CColumn> copy = c.make();
            // Neither column has a wireframe or stitches here; the corner settings have to travel
            // without them.
            testing::KeyedRoundTrip(*column, *copy, form);
            EXPECT_EQ(copy->m_nCornerFlags, c.flags);
            EXPECT_FLOAT_EQ(copy->m_fCornerAngleA, 80.0f);
            EXPECT_EQ(copy->m_nCornerCutLength, 25);
            EXPECT_FLOAT_EQ(copy->m_fCornerAngleB, 60.0f);
            EXPECT_EQ(copy->m_nCornerOffset, 5);
            EXPECT_EQ(copy->m_nCornerMaxSpan, 90);
        }
}

TEST(ColumnTest, ArchivesAndReloadsEqual)
{
    RegisterColumnClasses();
    auto column = StraightColumn();
    column->m_nCornerFlags = CornerFlag::kCap;
    column->m_fCornerAngleB = 50.0f;
    column->SetEntryPoint(CPoint2D(10.0, 5.0));
    column->m_stitchParam.m_dDensity = 3.3;
    column->GenerateStitches(0);
    auto copy = testing::RoundTrip<CColumn>(*column);
    ASSERT_NE(copy, nullptr);
    // The object is read through the base type, so this confirms that the concrete class was
    // restored and not just some column.
    EXPECT_NE(dynamic_cast<CColumn1*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->Equals(*column));
    EXPECT_EQ(copy->ObjectType(), ObjectTypeCode::kColumnMatched);
    EXPECT_EQ(copy->m_rail2Points.size(), 3u);
    EXPECT_DOUBLE_EQ(copy->m_stitchParam.m_dDensity, 3.3);
    copy->GenerateStitches(0);
    EXPECT_EQ(copy->m_stitches.size(), column->m_stitches.size());
}

TEST(ColumnTest, RailsOfPlainPointsAreReadBackInCurveFormAndSewTheSame)
{
    RegisterColumnClasses();
    for (const bool pairs : {true, false}) {
        SCOPED_TRACE(pairs ? "point pairs" : "two rails");
        std::unique_ptr<CColumn> column;
        if (pairs)
            column = std::make_unique<CColumn1>(nullptr);
        else
            column = std::make_unique<CColumn2>(nullptr);
        for (double x : {0.0, 100.0, 200.0}) {
            column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, 40.0), PointKind::Corner);
        }
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        // SetDigitizingMode was never called, so the column is still in plain form; this pins down
        // the starting state that the reading below changes.
        ASSERT_EQ(column->m_nDigitizingState, 0);

        auto copy = testing::RoundTrip<CColumn>(*column);
        ASSERT_NE(copy, nullptr);
        // Reading brings the rails into curve form, yet they keep three points each and must sew
        // stitch for stitch like the plain ones.
        EXPECT_EQ(copy->m_nDigitizingState, kCurveForm);
        EXPECT_EQ(copy->m_rail1Points.size(), 3u);
        EXPECT_EQ(copy->m_rail2Points.size(), 3u);
        copy->GenerateStitches(1);
        ASSERT_EQ(copy->m_stitches.size(), column->m_stitches.size());
        for (std::size_t i = 0; i < copy->m_stitches.size(); ++i)
            ASSERT_EQ(copy->m_stitches[i].GetPoint2D(), column->m_stitches[i].GetPoint2D()) << i;
    }
}

TEST(ColumnTest, RailsAppendedWithoutDigitizingSaveReopenAndSaveToTheSameBytes)
{
    RegisterColumnClasses();
    RegisterObjectBaseClasses();
    struct Case {
        const char* name;
        bool pairs;
        int kind;
    };
    for (const Case& c : {Case{"point pairs", true, 0}, Case{"two rails", false, 0}, Case{"edge fill", true, 4}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CColumn> column;
        if (c.pairs)
            column = std::make_unique<CColumn1>(nullptr);
        else
            column = std::make_unique<CColumn2>(nullptr);
        for (double x : {0.0, 100.0, 200.0}) {
            column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, 40.0), PointKind::Corner);
        }
        column->m_stitchParam.m_nStitchKind = c.kind;
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        // This is a copy, because the same column is sewn again after saving and m_stitches is
        // then replaced.
        const StitchArray sewn = column->m_stitches;
        const auto saved = testing::Store([&](CArchive& ar) { ar.WriteObject(column.get()); });
        std::unique_ptr<CColumn> reopened;
        // The archive hands over a raw pointer, and reset makes the test its owner.
        testing::Load(saved, [&](CArchive& ar) { reopened.reset(ar.ReadObjectOf<CColumn>()); });
        ASSERT_NE(reopened, nullptr);
        const auto again = testing::Store([&](CArchive& ar) { ar.WriteObject(reopened.get()); });
        EXPECT_EQ(again.size(), saved.size());
        // Since reading turns plain rails into curve form, equal bytes mean that saving writes the
        // same data whichever form the column is in.
        EXPECT_TRUE(again == saved);
        // Saving changes nothing the column sews.
        column->GenerateStitches(1);
        ASSERT_EQ(column->m_stitches.size(), sewn.size());
        for (std::size_t i = 0; i < sewn.size(); ++i)
            ASSERT_EQ(column->m_stitches[i].GetPoint2D(), sewn[i].GetPoint2D()) << i;
    }
}

TEST(ColumnTest, StitchesAreCountedAsColumnsOrColumnFillsBesideTheOtherKinds)
{
    auto satin = StraightColumn();
    satin->GenerateStitches(1);
    auto fill = StraightColumn();
    fill->m_stitchParam.m_nStitchKind = ColumnKind::kFill;
    fill->GenerateStitches(1);
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(0, 100), CPoint2D(300, 100)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    // The counts are taken now because the objects are moved into the design below, which leaves
    // these pointers null.
    const int satinStitches = satin->GetStitchCount();
    const int fillStitches = fill->GetStitchCount();
    const int walkStitches = walk->GetStitchCount();
    ASSERT_GT(satinStitches, 0);
    ASSERT_GT(fillStitches, 0);
    ASSERT_GT(walkStitches, 0);

    CDesign design(0);
    design.AddChild(std::move(satin));
    design.AddChild(std::move(fill));
    design.AddChild(std::move(walk));
    int total = 0, column = 0, columnFill = 0, fills = 0, walks = 0, other = 0;
    // The design adds up its three children in one set of counters, so they start from zero. The
    // order is total, column, column fill, fills, walks and other; the filled column belongs under
    // the third, not the fourth.
    design.AddStitchCounts({&total, &column, &columnFill, &fills, &walks, &other});
    EXPECT_EQ(total, satinStitches + fillStitches + walkStitches);
    EXPECT_EQ(column, satinStitches);
    EXPECT_EQ(columnFill, fillStitches);
    EXPECT_EQ(walks, walkStitches);
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(other, 0);

    // Without a column counter a satin column counts as a column fill; absent counters are left alone.
    int onlyTotal = 0, onlyColumnFill = 0;
    // Child 0 is the satin column, the first one added. The counters after the third are left out
    // of the list and must be treated as absent.
    design.GetChild(0)->AddStitchCounts({&onlyTotal, nullptr, &onlyColumnFill});
    EXPECT_EQ(onlyTotal, satinStitches);
    EXPECT_EQ(onlyColumnFill, satinStitches);
}

TEST(ColumnTest, OlderVersionsWriteTheirLayouts)
{
    RegisterColumnClasses();
    auto column = StraightColumn();
    // The fractions show how old layouts round: 10.4 becomes 10 and 5.6 becomes 6, where cutting
    // off the decimals would give 5.
    column->SetEntryPoint(CPoint2D(10.4, 5.6));
    // Index 2 writes whole-number entry and exit points; index 0 a plain object base without them.
    auto copy = testing::RoundTrip<CColumn>(*column, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_EntryPoint.GetPoint(), CPoint2D(10.0, 6.0));
    auto oldest = testing::RoundTrip<CColumn>(*column, 0);
    ASSERT_NE(oldest, nullptr);
    // The oldest layout has no place for the entry point, so the reloaded column has it unset
    // although the original had one. The rails still survive.
    EXPECT_FALSE(CColumn::IsSet(oldest->m_EntryPoint));
    EXPECT_EQ(oldest->m_rail1Points.size(), 3u);
}

TEST(ColumnTest, OlderVersionsLeaveOutThePatternOutlinesOfDecorativeColumns)
{
    RegisterDesignCoreClasses();
    constexpr int kPatternFillKind = 6;
    // Index 6 is the newest older layout; -1 the current one.
    for (const bool decorative : {false, true})
        for (const int downRev : {6, -1}) {
            SCOPED_TRACE(
                std::string(decorative ? "decorative" : "plain") + " column, index " + std::to_string(downRev));
            auto column = StraightColumn();
            if (decorative) {
                column->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
                column->m_stitchParam.m_nStitchKind = kPatternFillKind;
            }
            // An outline start followed by two corners makes the column create its root fill
            // outline. This happens for the plain column too, so both have something that could be
            // written.
            for (int kind : {PointKind::OutlineStart, PointKind::Corner, PointKind::Corner})
                column->CalcWireframeAt(CPoint2D(50 + 10 * kind, 20), kind);
            ASSERT_NE(column->GetRootFillOutline(), nullptr);
            const auto with = testing::Store([&](CArchive& ar) { ar.WriteObject(column.get()); }, downRev);
            // The same column without the outline, its outlines kept alive while the archive may look at them.
            std::unique_ptr<CCmplxFillOutline> kept = std::move(column->m_pRootFillOutline);
            // Moving the outline out leaves a null pointer in the column and changes nothing else,
            // so a difference in the bytes can only come from the outline.
            const auto without = testing::Store([&](CArchive& ar) { ar.WriteObject(column.get()); }, downRev);
            // Equal bytes mean that the outline was left out. That is expected only for a
            // decorative column at index 6; a plain column at index 6, and either column at -1,
            // still writes it.
            EXPECT_EQ(with == without, decorative && downRev >= 0);
        }
}

} // namespace
} // namespace corvantia
