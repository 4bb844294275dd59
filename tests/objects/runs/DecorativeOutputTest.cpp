/*
 * Checks how marked runs in a column's stitches are turned into decorations. BuildDecorativeOutput
 * looks for function codes 50 and 51 in m_stitches, makes a CDecorativeObjects for each run, joins
 * them over long moves and writes the result back in place of the marks. The first tests put
 * marked stitches in by hand; later ones let GenerateStitches run the whole path from rails to
 * laid pattern, sequins included. Others cover copies moved by hand, both archive forms and the
 * handles that size a pattern. Some also write a picture to the temporary directory, to be looked
 * at by eye.
 */
#include "objects/core/DecorativeOutput.h"
#include "geometry/points/VectorMath.h"
#include "objects/ArchiveHelpers.h"
#include "objects/FakePatternLibrary.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

// Code 50 opens a run. What 51 does depends on the stitch kind: the runs of kind 2 end with it,
// while in kind 1 it continues the run.
constexpr int kRunStart = 50;
constexpr int kRunMark = 51;

// The motif spans x from 10 to 30 and y from 0 to 10. Tests below rely on that 20 for how far a
// copy reaches and on the 10 for how high one can get.
std::vector<std::unique_ptr<COutlines>> Zigzag()
{
    std::vector<std::unique_ptr<COutlines>> motif;
    auto zigzag = std::make_unique<CManual>();
    for (const CPoint2D& p : {CPoint2D(10, 0), CPoint2D(15, 10), CPoint2D(20, 0), CPoint2D(25, 10), CPoint2D(30, 0)})
        zigzag->CalcWireframeAt(p, 2);
    motif.push_back(std::move(zigzag));
    return motif;
}

/// A column of the stitch kind whose stitches are given by hand, with a zigzag of 18 as its pattern.
std::unique_ptr<CColumn1> DecoratedColumn(int kind, std::initializer_list<std::pair<CPoint2D, int>> stitches)
{
    RegisterDesignCoreClasses();
    auto column = std::make_unique<CColumn1>();
    column->m_stitchParam.m_nStitchKind = kind;
    // A new motif is made for every column, since the list is handed over with its objects.
    column->CalcDecorativeSpacing(Zigzag());
    column->Style().GetFillDecorativeParams()->m_nAutoAdjust = DecorationLayout::kSpace;
    for (const auto& [p, code] : stitches)
        column->m_stitches.emplace_back(code, p, 0);
    return column;
}

std::vector<CPoint2D> Positions(const StitchArray& stitches)
{
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        positions.push_back(stitch.GetPoint2D());
    return positions;
}

TEST(DecorativeOutput, StitchesWithoutMarkedRunsStayAsTheyAre)
{
    auto column = DecoratedColumn(2, {{{0, 0}, 0}, {{10, 0}, 0}, {{20, 5}, 4}});
    const std::vector<CPoint2D> before = Positions(column->m_stitches);
    // A code other than 50, such as the 4 here, does not open a run.
    BuildDecorativeOutput(*column);
    EXPECT_EQ(Positions(column->m_stitches), before);
    EXPECT_TRUE(column->m_DecorativeObjects.empty());
}

TEST(DecorativeOutput, ColumnRunsAreJoinedByStitchesNoLongerThanFortyAndDecorated)
{
    // The run starts 100 from where the last stitch was: three parts, two stitches between.
    auto column = DecoratedColumn(2, {{{0, 0}, 0}, {{100, 0}, kRunStart}, {{150, 0}, 0}, {{200, 0}, kRunMark}});
    // 100 / 40 = 2.5 asks for three parts of 33.3, which puts the two joining stitches at 33.3 and
    // 66.7.
    BuildDecorativeOutput(*column);
    const StitchArray& stitches = column->m_stitches;
    ASSERT_GE(stitches.size(), 4u);
    EXPECT_EQ(stitches[0].GetPoint2D(), CPoint2D(0, 0));
    EXPECT_NEAR(stitches[1].GetX2D(), 100.0 / 3, 1e-9);
    EXPECT_NEAR(stitches[2].GetX2D(), 200.0 / 3, 1e-9);
    ASSERT_EQ(column->m_DecorativeObjects.size(), 2u);
    // The joining stitches get a set of their own, ahead of the run, with a type that sews the
    // path as it is. The list of sets thus follows the sewing order.
    const CDecorativeObjects& joins = *column->m_DecorativeObjects[0];
    EXPECT_EQ(joins.m_type, CDecorativeObjects::kNoDecorations);
    EXPECT_EQ(joins.m_path.size(), 2u);
    // Copies of the pattern, each 18 long, start along the run from 100 to 200; none of the marks is left.
    const CDecorativeObjects& run = *column->m_DecorativeObjects[1];
    // The plain stitch at 150 belongs to the run, since in this kind a run goes on until its mark.
    ASSERT_EQ(run.m_path.size(), 3u);
    EXPECT_EQ(run.m_path[1].GetType(), PointKind::Curve);
    // 100 / 18 = 5.56 goes up to six copies, spaced 16.7 apart.
    EXPECT_EQ(run.m_copies.size(), 6u);
    // Skips the first stitch and the two joining ones, which lie before the run.
    for (std::size_t i = 3; i < stitches.size(); ++i) {
        EXPECT_GE(stitches[i].GetX2D(), 100.0 - 1e-9);
        // The last copy starts at 200 - 16.7 = 183.3 and its motif is 20 wide, so stitches may
        // pass the end of the run, up to 203.3.
        EXPECT_LE(stitches[i].GetX2D(), 200.0 + 20.0 - 100.0 / 6 + 1e-9);
        EXPECT_LE(stitches[i].GetY2D(), 10.0 + 1e-9);
        EXPECT_NE(stitches[i].GetFunctionCode(), kRunMark);
        EXPECT_NE(stitches[i].GetFunctionCode(), kRunStart);
    }
}

TEST(DecorativeOutput, OutsideColumnRunsMarksGoOnAndAnyOtherStitchEndsTheRun)
{
    auto column = DecoratedColumn(
        1, {{{0, 0}, kRunStart}, {{40, 0}, kRunMark}, {{80, 0}, kRunMark}, {{120, 0}, 0}, {{130, 30}, 0}});
    BuildDecorativeOutput(*column);
    ASSERT_EQ(column->m_DecorativeObjects.size(), 1u);
    const CDecorativeObjects& run = *column->m_DecorativeObjects[0];
    // The unmarked stitch at 120 ends the run and is still its last point: one start, two marks
    // and this one make four.
    ASSERT_EQ(run.m_path.size(), 4u);
    EXPECT_EQ(run.m_path.back().GetPoint(), CPoint2D(120, 0));
    // The stitch after the run has to come through behind the decorations, not get lost with the
    // marks.
    EXPECT_EQ(column->m_stitches.back().GetPoint2D(), CPoint2D(130, 30));
}

TEST(DecorativeOutput, ADecorationMovedByHandIsPlacedAgainAndTheColumnKeepsIt)
{
    auto column = DecoratedColumn(2, {{{0, 0}, kRunStart}, {{60, 0}, 0}, {{120, 0}, kRunMark}});
    BuildDecorativeOutput(*column);
    ASSERT_EQ(column->m_DecorativeObjects.size(), 1u);
    CDecorativeObjects& run = *column->m_DecorativeObjects[0];
    ASSERT_FALSE(run.m_copies.empty());
    CDecorativeObj& copy = *run.m_copies[0];
    const CPoint2D anchor = copy.GetAnchorPoint();
    // Constrained, a sideways drag moves the copy only across the run: by the 15 it went up.
    run.m_snapped = 1;
    // The old handle is kept before the new point is set, so that the two differ by the drag.
    // Swapping these steps would leave no movement to see.
    copy.m_originalHandle = copy.m_handle;
    const CPoint2D dragged = copy.m_handle.GetPoint() + CPoint2D(7, 15);
    copy.m_handle.SetPoint(dragged);
    // run and copy are read again after this call, so it has to keep these very objects; building
    // new ones would leave both references dangling.
    RecalcDecorations(*column);
    EXPECT_NEAR(copy.m_yOffset, dragged.y - anchor.y, 1e-6);
    // The call also flags the column, so that later code can tell that its decorations were placed
    // by hand.
    EXPECT_EQ(column->GetEditingStitches(), kDecorationsPlacedByHand);
    CPoint2D moved;
    copy.m_transform.TransformPoint(moved);
    // The drag went 7 along the run as well, but the copy still starts at 0.
    EXPECT_NEAR(moved.x, 0.0, 1e-6);
    // The regenerated stitches are the placed decorations, the moved copy among them.
    ASSERT_EQ(column->m_DecorativeObjects.size(), 1u);
    double highest = 0.0;
    for (const CExpandedPoint& stitch : column->m_stitches)
        highest = std::max(highest, stitch.GetY2D());
    // The motif is 10 high, so a stitch above that can come only from the raised copy.
    EXPECT_GT(highest, 10.0 + 1e-6);
}

TEST(DecorativeOutput, ApplyingTheParametersDropsEmptyManualStitchesAndRegeneratesTheRest)
{
    RegisterDesignCoreClasses();
    CWalk owner;
    owner.m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    owner.m_mainPoints.Append(CPoint2D(100, 0), PointKind::Corner);
    owner.CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<COutlines>> created;
    // A manual object without points has nothing to sew, so it is the one expected to go; the walk
    // behind it stays.
    created.push_back(std::make_unique<CManual>());
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(200, 0), PointKind::Corner);
    created.push_back(std::move(walk));
    ApplyDecorativeParams(owner, created);
    ASSERT_EQ(created.size(), 1u);
    // Neither walk's stitches were generated here beforehand, and the call has to see to both the
    // created one and the owner.
    EXPECT_FALSE(created.front()->Stitches().empty());
    EXPECT_FALSE(owner.Stitches().empty());
    // While decorations are built the call does nothing.
    owner.m_nStitchState = kBuildingDecorations;
    // Another empty manual object serves as the probe: a working call would remove it, so a count
    // of two shows that the call returned early.
    created.push_back(std::make_unique<CManual>());
    ApplyDecorativeParams(owner, created);
    EXPECT_EQ(created.size(), 2u);
}

TEST(DecorativeOutput, APictureOfDecorationsLaidOnAColumnRun)
{
    auto column = DecoratedColumn(
        2, {{{0, 0}, 0}, {{20, 40}, kRunStart}, {{120, 120}, 0}, {{240, 60}, 0}, {{360, 140}, kRunMark}});
    BuildDecorativeOutput(*column);
    PictureSurface surface(400, 200);
    // Design y grows upwards and picture y downwards, hence the -1. The origin lands on pixel (20,
    // 180) and the run's end at (360, 140) on (380, 40), inside the 400 by 200 surface.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 180});
    const ColorRef blue = MakeColorRef(0, 0, 200);
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{blue});
    params.SetColor(blue);
    column->Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "column-decorations.png";
    // WritePng answers with an error text, so an empty one means success. The drawing itself is
    // not compared with anything.
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

TEST(DecorativeOutput, DecorationsPlacedByHandSurviveBothArchives)
{
    auto column = DecoratedColumn(2, {{{0, 0}, kRunStart}, {{60, 0}, 0}, {{120, 0}, kRunMark}});
    // The column needs its rails in this test because the loaded ones go through GenerateStitches,
    // not just BuildDecorativeOutput.
    column->m_rail1Points.Append(CPoint2D(0, -10), PointKind::Corner);
    column->m_rail1Points.Append(CPoint2D(120, -10), PointKind::Corner);
    column->m_rail2Points.Append(CPoint2D(0, 30), PointKind::Corner);
    column->m_rail2Points.Append(CPoint2D(120, 30), PointKind::Corner);
    BuildDecorativeOutput(*column);
    column->SetEditingStitches(kDecorationsPlacedByHand);
    ASSERT_EQ(column->m_DecorativeObjects.size(), 1u);
    // Both counts are taken before storing, as the measure for the two loaded columns.
    const std::size_t copies = column->m_DecorativeObjects[0]->m_copies.size();
    const std::vector<CPoint2D> placed = Positions(column->m_stitches);

    auto stored = testing::RoundTrip(*column);
    ASSERT_TRUE(stored);
    CColumn1 keyed;
    testing::KeyedRoundTrip(*column, keyed, testing::KeyedForm::Xml);
    // The class archive keeps the pattern in the column's record; the keyed form leaves it to the library.
    keyed.m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    // The keyed column gets a fresh pattern holder first and the motif after it, so it has
    // something to lay its stored copies with.
    keyed.CalcDecorativeSpacing(Zigzag());
    for (CColumn1* loaded : {stored.get(), &keyed}) {
        ASSERT_EQ(loaded->m_DecorativeObjects.size(), 1u);
        EXPECT_EQ(loaded->m_DecorativeObjects[0]->m_copies.size(), copies);
        // The flag is set again on both columns before they regenerate, so the comparison does not
        // depend on the archives carrying it.
        loaded->SetEditingStitches(kDecorationsPlacedByHand);
        loaded->GenerateStitches(1);
        // Only the number of stitches is compared; the positions may differ without failing the
        // test.
        EXPECT_EQ(Positions(loaded->m_stitches).size(), placed.size());
    }
}

TEST(DecorativeOutput, ASequinEdgeFillColumnLaysItsRunsOutAsSequins)
{
    RegisterDesignCoreClasses();
    RegisterFillClasses();
    testing::FakePatternLibrary library;
    // The library keeps a function and not objects, so every call builds a new set that the caller
    // owns.
    library.Add(4, "Fixing", [] {
        std::vector<std::unique_ptr<COutlines>> objects;
        for (auto points : {std::vector<CPoint2D>{{-30, 0}, {0, 0}}, std::vector<CPoint2D>{{0, 0}, {20, 0}, {0, 0}}}) {
            auto walk = std::make_unique<CWalk>();
            for (const CPoint2D& p : points)
                walk->MainPoints().Append(p, PointKind::Corner);
            walk->CalcWireframeAt({}, 4);
            objects.push_back(std::move(walk));
            // True just after the first walk, so the sequin goes between the two: the thread
            // arrives from (-30, 0), the sequin drops at the centre, and the second walk sews out
            // to 20 and back.
            if (objects.size() == 1)
                objects.push_back(std::make_unique<CSequin>());
        }
        return objects;
    });
    library.Add(3, "Square", [] {
        std::vector<std::unique_ptr<COutlines>> objects;
        auto shape = std::make_unique<CVectorFill>(nullptr);
        for (const CPoint2D& p : {CPoint2D(-15, -15), CPoint2D(15, -15), CPoint2D(15, 15), CPoint2D(-15, 15)})
            shape->MainPoints().Append(p, PointKind::Corner);
        // The first point has to be marked as the start of an outline before the wireframe is
        // calculated from the points.
        shape->MainPoints().front()->SetType(PointKind::OutlineStart);
        shape->CalcWireframeAt({}, 4);
        objects.push_back(std::move(shape));
        return objects;
    });

    CColumn1 column(nullptr);
    // Both rails get a point at the same x, five pairs from 0 to 400, so the column is straight
    // and 120 wide throughout.
    for (double x = 0.0; x <= 400.0; x += 100.0) {
        column.m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column.m_rail2Points.Append(CPoint2D(x, 120.0), PointKind::Corner);
    }
    column.m_stitchParam.m_nStitchKind = 7;
    // The column's own record names its sequin; its style takes the record over.
    column.m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    column.m_pDecorativeParams->m_nKind = CDecorativeParams::kSequinKind;
    column.m_pDecorativeParams->m_strSequinPattern = "Fixing";
    column.m_pDecorativeParams->m_strSequinShape = "Square";
    column.CalcWireframeAt({}, 4);
    column.GenerateStitches(1);

    ASSERT_NE(column.GetSequinObject(), nullptr);
    EXPECT_EQ(column.GetSequinObject()->m_strShapeName, "Square");
    // Counts the stitches that drop a sequin. The limit is loose on purpose of the layout: it
    // shows that sequins are laid in number, without fixing how many.
    int drops = 0;
    for (const CExpandedPoint& stitch : column.Stitches()) {
        drops += stitch.GetFunctionCode() == ExpandedFunction::Sequin;
        EXPECT_NE(stitch.GetFunctionCode(), kRunStart);
    }
    EXPECT_GT(drops, 5);
    EXPECT_FALSE(column.m_DecorativeObjects.empty());

    PictureSurface surface(440, 160);
    // Puts the origin at pixel (20, 140) and the far corner (400, 120) at (420, 20), which leaves
    // a margin of 20 on the 440 by 160 surface.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 140});
    COutlineDrawParams params(surface, 100, {0x008000});
    params.SetColor(0x008000);
    column.Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "column-sequins.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

/// A straight column 200 long and 60 wide of the stitch kind, with the zigzag as its pattern.
std::unique_ptr<CColumn1> PatternedColumn(int kind)
{
    RegisterDesignCoreClasses();
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x : {0.0, 100.0, 200.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 60.0), PointKind::Corner);
    }
    column->m_stitchParam.m_nStitchKind = kind;
    column->CalcDecorativeSpacing(Zigzag());
    // These values are set after CalcDecorativeSpacing and before the wireframe. The minimum
    // stitch length of 4 serves as a probe that the rung test looks for again after generating.
    column->m_stitchParam.m_dDensity = 20.0;
    column->m_stitchParam.m_nUnderlay1Type = -1;
    column->m_stitchParam.m_filter.m_dMinStitchLength = 4.0;
    column->CalcWireframeAt({}, 4);
    return column;
}

TEST(DecorativeOutput, ACustomEStitchColumnLaysItsPatternAlongItsRungs)
{
    struct Case {
        const char* name;
        int kind;
        int reason;
        bool keepsParameters;
        bool laid;
    };
    // The first two cases share a kind and differ in the reason given to GenerateStitches: reason
    // 1 lays the pattern, reason 10 leaves the marked stitches in place. In the third, kind 0 has
    // no use for a pattern and ends up without its parameters.
    for (const Case& c : {Case{"custom E stitch", 6, 1, true, true}, Case{"kept output", 6, 10, true, false},
             Case{"satin", 0, 1, false, false}}) {
        SCOPED_TRACE(c.name);
        auto column = PatternedColumn(c.kind);
        // All three columns start with parameters, so a missing record afterwards is the work of
        // GenerateStitches.
        ASSERT_NE(column->GetDecorativeParams(), nullptr);
        column->GenerateStitches(c.reason);

        // The kind and the minimum stitch length must read the same after the call, even if
        // generating works with other values in between.
        EXPECT_EQ(column->m_stitchParam.m_nStitchKind, c.kind);
        EXPECT_DOUBLE_EQ(column->m_stitchParam.m_filter.m_dMinStitchLength, 4.0);
        EXPECT_EQ(column->GetDecorativeParams() != nullptr, c.keepsParameters);
        EXPECT_EQ(!column->m_DecorativeObjects.empty(), c.laid);
        ASSERT_FALSE(column->m_stitches.empty());
        int marks = 0;
        for (const CExpandedPoint& stitch : column->m_stitches) {
            // A mark may also come with a negative code, so the sign is dropped before comparing.
            const int code = std::abs(stitch.GetFunctionCode());
            marks += code == kRunStart || code == kRunMark;
            // The column runs from 0 to 200; the 30 on either side leave room for a motif that
            // reaches past its ends.
            EXPECT_GE(stitch.GetX2D(), -30.0);
            EXPECT_LE(stitch.GetX2D(), 230.0);
        }
        // The rungs are sewn marked while the pattern waits; laid, no mark is left.
        EXPECT_EQ(marks > 0, c.keepsParameters && !c.laid);
        // The picture is drawn only for the laid case, so the cases do not overwrite each other's
        // file.
        if (!c.laid)
            continue;
        PictureSurface surface(500, 200);
        // Drawn at twice the size: the corner (200, 60) lands on 2 * 200 + 30 = 430 across and 160
        // - 2 * 60 = 40 down.
        surface.SetTransform(SurfaceMatrix{2, 0, 0, -2, 30, 160});
        const ColorRef blue = MakeColorRef(0, 0, 200);
        COutlineDrawParams params(surface, 100, std::vector<ColorRef>{blue});
        params.SetColor(blue);
        column->Draw(params);
        const auto path = std::filesystem::path(::testing::TempDir()) / "column-custom-e-stitch.png";
        EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
        std::printf("picture: %s\n", path.c_str());
    }
}

TEST(DecorativeOutput, ACustomColumnsHandlesFrameItsPatternAndSizeItWhenDragged)
{
    struct Case {
        int kind;
        int setting;
        double widthShare;
    };
    // The share says how much of the pattern's height the handle across the column spans. For a
    // pattern 10 high it would stand 10 from the centre handle in kind 6, but 5 in kind 7.
    for (const Case& c : {Case{6, SplitKind::kPatternFrameB, 1.0}, Case{7, SplitKind::kPatternFrame, 0.5}}) {
        SCOPED_TRACE(c.kind);
        auto column = PatternedColumn(c.kind);
        // The handles span the pattern's rectangle across the column.
        CRect2D rect;
        ASSERT_TRUE(column->m_pDecorativeParams->GetPatternRect(rect));
        // In this rectangle top is the larger y, so the difference is a positive height.
        const double height = rect.top - rect.bottom;
        const double length = column->GetDecorativePattern()->layout.patternWidth;
        column->GenerateStitches(1);
        // Read after generating, because the call sets up the outline that carries the handles.
        // The column owns it and the pointer is borrowed.
        CCmplxFillOutline* handles = column->GetRootFillOutline();
        ASSERT_NE(handles, nullptr);
        EXPECT_EQ(handles->GetSplitKind(), c.setting);
        const CPoint2D origin = handles->m_CenterTilePoint.GetPoint();
        EXPECT_NEAR(PointDistance(origin, handles->m_XTilePoint.GetPoint()), length, 1e-9);
        EXPECT_NEAR(PointDistance(origin, handles->m_YTilePoint.GetPoint()), height * c.widthShare, 1e-9);
        // At its own size the pattern sets the spacing across and the stitch length along.
        EXPECT_NEAR(column->m_stitchParam.m_dDensity, height, 1e-9);
        EXPECT_NEAR(column->m_stitchParam.m_dStitchLength, length, 1e-9);

        // Dragged to twice its length and width, the frame doubles both and both percentages.
        handles->m_XTilePoint.SetPoint(origin + (handles->m_XTilePoint.GetPoint() - origin) * 2.0);
        handles->m_YTilePoint.SetPoint(origin + (handles->m_YTilePoint.GetPoint() - origin) * 2.0);
        // Generating reads the dragged handles back into the parameters, so nothing checked below
        // has changed before this call.
        column->GenerateStitches(1);
        EXPECT_NEAR(column->m_stitchParam.m_dDensity, 2.0 * height, 1e-9);
        EXPECT_NEAR(column->m_stitchParam.m_dStitchLength, 2.0 * length, 1e-9);
        // The percentages relate to the pattern's own size, so twice the length and width is 200
        // and not a further factor on an earlier value.
        EXPECT_NEAR(column->GetDecorativeParams()->m_dTargetX, 200.0, 1e-9);
        EXPECT_NEAR(column->GetDecorativeParams()->m_dTargetY, 200.0, 1e-9);

        // A column that is no longer of a custom kind gives the frame up.
        column->m_stitchParam.m_nStitchKind = 0;
        // This call gives up the outline, so handles must not be used after it.
        column->GenerateStitches(1);
        EXPECT_EQ(column->GetRootFillOutline(), nullptr);
    }
}

} // namespace
} // namespace corvantia
