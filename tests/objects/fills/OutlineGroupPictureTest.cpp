/*
 * Sews outline groups with holes, splice lines, splits and direction lines, checks the stitches by
 * number and writes pictures to the temporary test folder for a look by eye. The usual path is to
 * register the fill classes, add outlines and lines, set a placement if there is one, call
 * CalcWireframeAt and GenerateStitches, then read the stitches. Placed groups are mostly judged by
 * taking positions back through the inverse placement, so that bounds can be written in digitised
 * coordinates. Where no fixed value is at hand, a second group, unplaced or with its points moved,
 * supplies the expected slants, records or split data.
 */
#include "fillengine/regions/islands/IslandOutline.h"
#include "fillengine/request/FillInformation.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

// The corners run along x first, and the first one is not repeated at the end. Rectangles built
// with x0 < x1 and y0 < y1 therefore all run the same way round, which the fill rule test counts
// on.
std::vector<CPoint2D> Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// Draws the fill as the view does: its body into the picture, then its overlay over it.
void DrawAsTheView(COutlineGroup& group, COutlineDrawParams& params)
{
    // The overlay flag is expected to be down on entry, so that just one pass flag is up at a
    // time. Both are down on return, which leaves the parameters ready for another draw.
    params.m_bBodyPass = 1;
    group.DrawDecorations(params);
    params.m_bBodyPass = 0;
    params.m_bOverlayPass = 1;
    group.DrawDecorations(params);
    params.m_bOverlayPass = 0;
}

/// The placement of the tests that place a group: a turn by 30 degrees and a shift well away from the digitised shape.
CAffineTransformation TurnedAndShifted()
{
    // A turn and a shift keep lengths, so a tolerance means the same in placed and in digitised
    // space.
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 6);
    placement.Translate(1800, 300);
    return placement;
}

void WritePicture(COutlineGroup& group, const char* name)
{
    PictureSurface surface(800, 700);
    // The y scale is negative because drawing y runs up while picture rows run down. Pixel x is
    // 0.35 * x - 350, so the 800 columns show x from 1000 to about 3286, and the 700 rows show y
    // from 1600 down to -400. A shape left unplaced near the origin would fall outside this
    // window.
    surface.SetTransform(SurfaceMatrix{0.35, 0, 0, -0.35, -350, 560});
    COutlineDrawParams params(surface, 100, {0x804000});
    params.SetColor(0x804000);
    params.m_nSelected = 1;
    DrawAsTheView(group, params);
    // The pictures share one folder, so the name alone keeps them apart.
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

TEST(OutlineGroupPicture, HolesSpliceLineAndDirectionLines)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 1500, 1000));
    group.AddFillOutline(Rectangle(200, 300, 500, 700));
    group.AddFillOutline({{1000, 300}, {1300, 300}, {1150, 750}});
    // The splice line reaches 50 units past the outline at both ends, so it crosses the whole
    // fill.
    group.AddSpliceLine({{750, -50}, {750, 1050}});
    group.AddDirectionLine({100, 100}, {400, 900});
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    // An assertion rather than an expectation, so that no picture is written of a fill that was
    // not sewn.
    ASSERT_GT(group.GetStitchCount(), 1000);

    PictureSurface surface(800, 540);
    // Half scale with a margin of 20 pixels: (0, 0) lands on (20, 520) and (1500, 1000) on (770,
    // 20), so the outline fits the 800 by 540 surface.
    surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 520});
    COutlineDrawParams params(surface, 100, {0x804000});
    params.SetColor(0x804000);
    params.m_nSelected = 1;
    DrawAsTheView(group, params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-holes-splice-directions.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

// Keeps positions only, so comparing two results says nothing about the other data of a stitch.
std::vector<CPoint2D> StitchPositions(const COutlineGroup& group)
{
    std::vector<CPoint2D> points;
    for (const CExpandedPoint& stitch : group.Stitches())
        points.push_back(stitch.GetPoint2D());
    return points;
}

TEST(OutlineGroupPicture, TwoHolesASpliceAndTwoDirectionsSewAlikeEveryTimeAndAfterReloading)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 1500, 1000));
    group.AddFillOutline(Rectangle(200, 300, 500, 700));
    group.AddFillOutline({{1000, 300}, {1300, 300}, {1150, 750}});
    group.AddSpliceLine({{750, -50}, {750, 1050}});
    group.AddDirectionLine({100, 100}, {400, 900});
    group.AddDirectionLine({1100, 50}, {1450, 950});
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    const std::vector<CPoint2D> first = StitchPositions(group);
    ASSERT_GT(first.size(), 1000u);
    for (const CPoint2D& p : first)
        ASSERT_TRUE(p.x > -2 && p.x < 1502 && p.y > -2 && p.y < 1002) << p.x << "," << p.y;
    // A lone straight line is replaced by records when stitches are generated, as later tests
    // show. Two lines stay in the list, and the copies read below must hold both again.
    EXPECT_EQ(group.DirectionList().size(), 2u) << "two lines are no lone straight direction";
    // Sewing again with nothing changed brings out state left by the first run: old stitches kept
    // in the list or altered lines would change the positions.
    group.GenerateStitches(1);
    EXPECT_EQ(StitchPositions(group), first);

    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed archive" : "class archive");
        std::unique_ptr<COutlineGroup> copy;
        if (keyed) {
            // The keyed form reads into a group that already exists, while the class archive below
            // hands back an object of its own, hence the null check after both.
            copy = std::make_unique<COutlineGroup>(nullptr);
            testing::KeyedRoundTrip(group, *copy, testing::KeyedForm::Xml);
        } else {
            copy = testing::RoundTrip<COutlineGroup>(group);
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetFillOutlineCount(), 3);
        EXPECT_EQ(copy->SpliceLines().size(), 1u);
        EXPECT_EQ(copy->DirectionList().size(), 2u);
        // The copy gets no CalcWireframeAt call here, so reading it must leave it ready to sew.
        copy->GenerateStitches(1);
        EXPECT_EQ(StitchPositions(*copy), first);
    }

    PictureSurface surface(800, 540);
    surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 520});
    COutlineDrawParams params(surface, 100, {0x206020});
    params.SetColor(0x206020);
    params.m_nSelected = 1;
    DrawAsTheView(group, params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-two-directions.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

TEST(OutlineGroupPicture, WithoutStitchesTheAreaIsFilledByTheRule)
{
    constexpr ColorRef kThread = 0x2040C0;
    for (int rule : {COutlineGroup::kOddEvenRule, COutlineGroup::kNonZeroRule}) {
        SCOPED_TRACE(rule);
        COutlineGroup group(nullptr);
        group.AddFillOutline(Rectangle(0, 0, 400, 400));
        group.AddFillOutline(Rectangle(100, 100, 300, 300));
        // GenerateStitches is not called in this test, so Draw has no stitches to show and paints
        // the area instead.
        group.CalcWireframeAt({}, 4);
        group.m_nFillRule = rule;
        group.m_colorInfo.m_nColor = static_cast<std::int32_t>(kThread);
        PictureSurface surface(420, 420);
        COutlineDrawParams params(surface, 100, {kThread});
        EXPECT_EQ(group.Draw(params), 1);
        // (50, 200) lies in the outer square alone and is wound once, so both rules fill it. (200,
        // 200) lies in both squares and is wound twice: an even count, open by the odd-even rule,
        // but not zero, so filled by the other.
        EXPECT_EQ(surface.GetPixel({50, 200}), kThread);
        // Both outlines run the same way round: the hole stays open only by the odd-even rule.
        EXPECT_EQ(surface.GetPixel({200, 200}) == kThread, rule == COutlineGroup::kNonZeroRule);
        // Hiding the stitches must hide the painted area too. A fresh surface is needed, as the
        // first one already holds the thread colour.
        group.m_bShowStitches = 0;
        PictureSurface hidden(420, 420);
        COutlineDrawParams hiddenParams(hidden, 100, {kThread});
        group.Draw(hiddenParams);
        EXPECT_NE(hidden.GetPixel({50, 200}), kThread);
        // Both rounds would write to the same file name, so only the picture with the open hole is
        // kept.
        if (rule == COutlineGroup::kOddEvenRule) {
            const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-filled-area.png";
            EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
            std::printf("picture: %s\n", path.c_str());
        }
    }
}

TEST(OutlineGroupPicture, UnderAPlacementTheFillIsSewnWhereThePlacedShapeIsFromThePlacedEntryToThePlacedExit)
{
    RegisterFillClasses();
    const CPoint2D entry(40, 40);
    const CPoint2D exit(960, 560);
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 1000, 600));
    group.AddFillOutline(Rectangle(300, 200, 600, 400));
    group.AddSpliceLine({{800, -50}, {800, 650}});
    // Entry and exit are given in digitised coordinates, like the outlines; the group has to place
    // them itself.
    group.GetEntryPointPtr()->SetPoint(entry);
    group.GetExitPointPtr()->SetPoint(exit);
    const CAffineTransformation placement = TurnedAndShifted();
    group.SetTransformation(&placement);
    // The wireframe is calculated after the placement is set. The placed groups in these tests all
    // keep this order, and one placed later is calculated again.
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    ASSERT_GT(group.GetStitchCount(), 500);

    // Taken back through the placement, every stitch lies in the outline and none in the hole.
    int outside = 0;
    int inHole = 0;
    for (const CExpandedPoint& stitch : group.Stitches()) {
        const CPoint2D p = placement.InverseTransformCopy(stitch.GetPoint2D());
        // Each condition adds 0 or 1, so the sums count stray stitches. There are 2 units of slack
        // around the outline and 3 inside the edge of the hole: (302, 300) still passes as on the
        // edge, (304, 300) counts as in the hole.
        outside += p.x < -2 || p.x > 1002 || p.y < -2 || p.y > 602;
        inHole += p.x > 303 && p.x < 597 && p.y > 203 && p.y < 397;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inHole, 0);
    const auto distance = [](CPoint2D a, CPoint2D b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // These two are compared in placed space. Entry and exit lie near opposite corners, over 1000
    // units apart, so a fill sewn from the wrong end would break both limits.
    EXPECT_LT(distance(group.Stitches().front().GetPoint2D(), placement.TransformCopy(entry)), 40.0);
    EXPECT_LT(distance(group.Stitches().back().GetPoint2D(), placement.TransformCopy(exit)), 40.0);
    // The digitised points stay where they were.
    EXPECT_EQ(group.GetEntryPointPtr()->GetPoint().x, entry.x);

    WritePicture(group, "outline-group-placed.png");
}

/// The mean slant in degrees (0 to 180) of the stitches at least `least` long, taken back into the group's own
/// space through the placement when there is one.
double MeanSlant(const COutlineGroup& group, const CAffineTransformation* placement, double least)
{
    double sum = 0.0;
    int count = 0;
    const StitchArray& stitches = group.Stitches();
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        CPoint2D a = stitches[i - 1].GetPoint2D();
        CPoint2D b = stitches[i].GetPoint2D();
        if (placement) {
            a = placement->InverseTransformCopy(a);
            b = placement->InverseTransformCopy(b);
        }
        // Short steps are left out because they need not follow the rows.
        if (std::hypot(b.x - a.x, b.y - a.y) < least)
            continue;
        double angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
        // Rows are sewn both ways, so opposite directions are folded onto one slant: -135 becomes
        // 45. The plain average suits slants well away from 0 and 180, like the 45 and 53 degrees
        // of the lines measured here.
        if (angle < 0)
            angle += 180.0;
        sum += angle;
        ++count;
    }
    // With no stitch long enough the result is -1, which lies outside the range of slants.
    return count ? sum / count : -1.0;
}

TEST(OutlineGroupPicture, UnderAPlacementTheStitchesKeepTheSlantOfTheDirectionLineAndOfTheRecordsItBecomes)
{
    RegisterFillClasses();
    constexpr double kLongStitch = 20.0;
    constexpr double kSlantTolerance = 2.0;
    const CAffineTransformation placement = TurnedAndShifted();
    // Both groups come from the same recipe, so the placement is the only difference between them.
    const auto make = [] {
        auto group = std::make_unique<COutlineGroup>(nullptr);
        group->AddFillOutline(Rectangle(0, 0, 1000, 600));
        group->AddDirectionLine({100, 100}, {400, 500});
        return group;
    };

    // Unplaced, the lone straight line becomes a record on the outline at the first generation.
    const auto plain = make();
    plain->CalcWireframeAt({}, 4);
    plain->GenerateStitches(1);
    ASSERT_EQ(plain->DirectionEndPositions().size(), 1u);
    // The reference is measured on sewn stitches and not computed from the line, whose own slant
    // is atan(400 / 300), about 53 degrees.
    const double expected = MeanSlant(*plain, nullptr, kLongStitch);

    const auto placed = make();
    placed->SetTransformation(&placement);
    placed->CalcWireframeAt({}, 4);
    placed->GenerateStitches(1);
    EXPECT_NEAR(MeanSlant(*placed, &placement, kLongStitch), expected, kSlantTolerance);

    // A group that holds the record, placed afterwards, sews along the placed record.
    plain->SetTransformation(&placement);
    // The record dates from the unplaced generation, so this run shows that an existing record
    // follows a later placement, not just one made under it.
    plain->CalcWireframeAt({}, 4);
    plain->GenerateStitches(1);
    EXPECT_NEAR(MeanSlant(*plain, &placement, kLongStitch), expected, kSlantTolerance);
}

/// A close look at the stitches taken back through the placement: the thread in grey, each needle point as a
/// small black cross, and the given outlines in blue, over the window from (x0, y0) at twice the scale.
void WriteNeedlePoints(const COutlineGroup& group, const CAffineTransformation& placement,
    const std::vector<std::vector<CPoint2D>>& outlines, double x0, double y0, const char* name)
{
    constexpr int kSize = 600;
    constexpr double kScale = 2.0;
    PictureSurface surface(kSize, kSize);
    // At two pixels per unit the 600 pixels cover 300 units. (x0, y0) lands on the lower left
    // corner (0, 600) and (x0 + 300, y0 + 300) on the upper right corner (600, 0).
    surface.SetTransform(SurfaceMatrix{kScale, 0, 0, -kScale, -kScale * x0, kSize + kScale * y0});
    // Surface points hold whole numbers, so a position is rounded to the nearest unit, which
    // shifts it by at most one pixel along each axis at this scale.
    const auto at = [](const CPoint2D& p) {
        return SurfacePoint{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    };
    std::vector<CPoint2D> points;
    for (const CExpandedPoint& stitch : group.Stitches())
        points.push_back(placement.InverseTransformCopy(stitch.GetPoint2D()));
    surface.SetPen(Pen{0xC0C0C0});
    // Starting at 1 gives each point a predecessor; an empty or single-point list draws no thread.
    for (std::size_t i = 1; i < points.size(); ++i) {
        surface.MoveTo(at(points[i - 1]));
        surface.LineTo(at(points[i]));
    }
    surface.SetPen(Pen{0x000000});
    for (const CPoint2D& p : points) {
        // Each arm reaches one unit from the needle point, which makes a cross about four pixels
        // wide.
        surface.MoveTo(at(p + CPoint2D(-1, 0)));
        surface.LineTo(at(p + CPoint2D(1, 0)));
        surface.MoveTo(at(p + CPoint2D(0, -1)));
        surface.LineTo(at(p + CPoint2D(0, 1)));
    }
    surface.SetPen(Pen{0xFF0000, 1});
    for (const std::vector<CPoint2D>& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i) {
            surface.MoveTo(at(outline[i]));
            // The remainder leads from the last point back to the first, closing an outline that
            // does not repeat its start.
            surface.LineTo(at(outline[(i + 1) % outline.size()]));
        }
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

CCmplxFillOutline& AddSplit(COutlineGroup& group, int kind, const std::vector<CPoint2D>& points)
{
    auto split = std::make_unique<CCmplxFillOutline>(kind);
    for (const CPoint2D& p : points)
        split->MainPoints().Append(p, PointKind::Corner);
    split->m_bClosed = 1;
    // The reference is taken before ownership moves to the group, since the pointer is not to be
    // used after that. It stays good as long as the group keeps the child.
    CCmplxFillOutline& added = *split;
    group.AddChild(std::move(split));
    return added;
}

bool InsideRect(const CPoint2D& p, double x0, double y0, double x1, double y1, double margin)
{
    // A positive margin shrinks the rectangle and a negative one grows it: 20 turns 300..700 into
    // 320..680, and -2 turns 0..1000 into -2..1002. Points exactly on the limit count as outside.
    return p.x > x0 + margin && p.x < x1 - margin && p.y > y0 + margin && p.y < y1 - margin;
}

TEST(OutlineGroupPicture, UnderAPlacementASplitRegionIsSewnWithItsOwnStitchLengthWhereThePlacedSplitLies)
{
    RegisterFillClasses();
    constexpr double kSplitStitch = 15.0;
    constexpr double kMargin = 20.0;
    const CAffineTransformation placement = TurnedAndShifted();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 1000, 600));
    CCmplxFillOutline& split = AddSplit(group, OutlineType::kFill, Rectangle(300, 150, 700, 450));
    // Only the split's own style gets the short length, so the rest of the fill has to show longer
    // stitches.
    split.Style().GetStitchLineParams()->StitchLine.StLength = kSplitStitch;
    group.SetTransformation(&placement);
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    ASSERT_GT(group.GetStitchCount(), 500);

    // Taken back through the placement: every stitch in the outline, the steps well inside the split short,
    // and plenty of long ones well outside it.
    double longestInside = 0.0;
    int stepsInside = 0;
    int longOutside = 0;
    int outside = 0;
    const StitchArray& stitches = group.Stitches();
    for (std::size_t i = 0; i < stitches.size(); ++i) {
        const CPoint2D b = placement.InverseTransformCopy(stitches[i].GetPoint2D());
        outside += !InsideRect(b, 0, 0, 1000, 600, -2.0);
        if (i == 0)
            continue;
        const CPoint2D a = placement.InverseTransformCopy(stitches[i - 1].GetPoint2D());
        // Both ends must lie within 320..680 by 170..430 to count as inside, or outside 280..720
        // by 130..470 to count as outside. A step near or across the border of the split falls in
        // neither group, as it may take either length.
        if (InsideRect(a, 300, 150, 700, 450, kMargin) && InsideRect(b, 300, 150, 700, 450, kMargin)) {
            longestInside = std::max(longestInside, a.Distance(b));
            ++stepsInside;
        } else if (!InsideRect(a, 300, 150, 700, 450, -kMargin) && !InsideRect(b, 300, 150, 700, 450, -kMargin)) {
            longOutside += a.Distance(b) > 2 * kSplitStitch;
        }
    }
    EXPECT_EQ(outside, 0);
    // Without this count the next check would prove nothing: with no step inside, the longest
    // would stay 0 and pass.
    EXPECT_GT(stepsInside, 500);
    EXPECT_LT(longestInside, kSplitStitch + 1.0);
    EXPECT_GT(longOutside, 500);
    WritePicture(group, "outline-group-placed-split.png");
    // The window from (200, 50) to (500, 350) shows the lower left corner of the split at (300,
    // 150) and fill on both sides of its border.
    WriteNeedlePoints(group, placement, {Rectangle(0, 0, 1000, 600), Rectangle(300, 150, 700, 450)}, 200, 50,
        "outline-group-placed-split-close.png");
}

/// A group with one tiled split; `place` puts each digitised position where the group is to lie.
template <class Place> std::unique_ptr<COutlineGroup> GroupWithTiledSplit(Place place)
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    std::vector<CPoint2D> outline = Rectangle(0, 0, 1000, 600);
    std::vector<CPoint2D> tile = Rectangle(300, 150, 700, 450);
    for (CPoint2D& p : outline)
        p = place(p);
    for (CPoint2D& p : tile)
        p = place(p);
    group->AddFillOutline(outline);
    CCmplxFillOutline& split = AddSplit(*group, OutlineType::kFill, tile);
    split.m_Params.m_bTiled = SplitKind::kTiled;
    // The tile steps run from the centre (500, 300): 60 units along x and 40 along y, before they
    // are placed.
    split.m_CenterTilePoint.SetPoint(place({500, 300}));
    split.m_XTilePoint.SetPoint(place({560, 300}));
    split.m_YTilePoint.SetPoint(place({500, 340}));
    // A direction is not a position, so it is placed as the difference of two placed points, which
    // cancels the shift and keeps the turn and the scale.
    split.m_RelativeDirection = place({1, 1}) - place({0, 0});
    // This covers the points as given. A caller that sets a placement afterwards has to calculate
    // the wireframe again.
    group->CalcWireframeAt({}, 4);
    return group;
}

TEST(OutlineGroupPicture, UnderAPlacementATiledSplitIsHandedOverAsIfItsPointsHadBeenMovedThere)
{
    RegisterFillClasses();
    CAffineTransformation skewed = TurnedAndShifted();
    // The unequal scale changes lengths, and by different amounts along the axes, which a turn and
    // a shift alone would not bring out.
    skewed.Scale(1.5, 0.8);
    for (const CAffineTransformation& placement : {TurnedAndShifted(), skewed}) {
        // This group keeps the digitised points and carries the placement itself; the other has
        // its points moved and carries none. Both must hand over the same split.
        const auto placed = GroupWithTiledSplit([](CPoint2D p) { return p; });
        placed->SetTransformation(&placement);
        placed->CalcWireframeAt({}, 4);
        const auto moved = GroupWithTiledSplit([&](CPoint2D p) { return placement.TransformCopy(p); });

        CSGFillInformation fromPlaced;
        CSGFillInformation fromMoved;
        // The outer outline was added first, so the split is child 1, and the cast relies on that
        // order. The split data is asked for directly and no stitches are generated.
        placed->AddSplitInformation(static_cast<CCmplxFillOutline&>(*placed->Children()[1]), fromPlaced);
        moved->AddSplitInformation(static_cast<CCmplxFillOutline&>(*moved->Children()[1]), fromMoved);
        // The sizes are asserted because front() needs at least one child.
        ASSERT_EQ(fromPlaced.GetSplitRoot()->children.size(), 1u);
        ASSERT_EQ(fromMoved.GetSplitRoot()->children.size(), 1u);
        const CIslandOutline& a = *fromPlaced.GetSplitRoot()->children.front();
        const CIslandOutline& b = *fromMoved.GetSplitRoot()->children.front();
        EXPECT_EQ(a.tiled, 1);
        // The steps must agree almost exactly, while the outline points below are allowed 0.01.
        EXPECT_NEAR(a.tileStepA.Distance(b.tileStepA), 0.0, 1e-6);
        EXPECT_NEAR(a.tileStepB.Distance(b.tileStepB), 0.0, 1e-6);
        ASSERT_EQ(a.outlines.size(), 1u);
        ASSERT_EQ(a.outlines.size(), b.outlines.size());
        ASSERT_EQ(a.outlines[0].GetSize(), b.outlines[0].GetSize());
        for (int i = 0; i < a.outlines[0].GetSize(); ++i)
            EXPECT_NEAR(a.outlines[0][i].Distance(b.outlines[0][i]), 0.0, 0.01) << i;
    }
}

TEST(OutlineGroupPicture, UnderAPlacementALoneStraightDirectionBecomesTheRecordsItGivesUnplaced)
{
    RegisterFillClasses();
    const CAffineTransformation placement = TurnedAndShifted();
    const auto make = [] {
        auto group = std::make_unique<COutlineGroup>(nullptr);
        group->AddFillOutline(Rectangle(0, 0, 1000, 600));
        group->AddFillOutline(Rectangle(400, 200, 600, 400));
        group->AddSpliceLine({{800, -50}, {800, 650}});
        group->AddDirectionLine({300, 100}, {700, 500});
        return group;
    };
    const auto plain = make();
    plain->CalcWireframeAt({}, 4);
    plain->GenerateStitches(1);
    const auto placed = make();
    placed->SetTransformation(&placement);
    placed->CalcWireframeAt({}, 4);
    placed->GenerateStitches(1);

    // The line becomes records attached to the same outline places as without the placement, and is gone.
    ASSERT_GE(plain->DirectionEndPositions().size(), 1u);
    EXPECT_TRUE(plain->DirectionList().empty());
    EXPECT_TRUE(placed->DirectionList().empty());
    // Equal counts are required before the records are compared by index.
    ASSERT_EQ(placed->DirectionEndPositions().size(), plain->DirectionEndPositions().size());
    for (std::size_t r = 0; r < plain->DirectionEndPositions().size(); ++r) {
        SCOPED_TRACE(r);
        // The ends are read here right after the generation that made the records, and are
        // compared in digitised coordinates without being taken back through the placement.
        const auto& want = plain->DirectionEndPositions()[r];
        const auto& got = placed->DirectionEndPositions()[r];
        // Both ends lie on the outer outline where it was digitised, within the few units by which the placed
        // rows' longest stretch differs from the unplaced one.
        for (const CPoint2D& end : {got.end1, got.end2})
            EXPECT_TRUE(InsideRect(end, 0, 0, 1000, 600, -0.01) && !InsideRect(end, 0, 0, 1000, 600, 0.01))
                << end.x << "," << end.y;
        // The pair of InsideRect calls above leaves a band 0.01 wide on either side of the
        // outline, so an end has to lie on the edge itself. Here it must also be near the matching
        // end, in the same order.
        EXPECT_NEAR(got.end1.Distance(want.end1), 0.0, 3.0);
        EXPECT_NEAR(got.end2.Distance(want.end2), 0.0, 3.0);
    }
    // Sewn along the placed records, the next generation keeps the slant of the first.
    placed->GenerateStitches(1);
    // The placed group has now been sewn from its records, while the plain one still holds the
    // stitches of its first run.
    EXPECT_NEAR(MeanSlant(*placed, &placement, 20.0), MeanSlant(*plain, nullptr, 20.0), 2.0);
    for (const CPoint2D& p : StitchPositions(*placed)) {
        const CPoint2D q = placement.InverseTransformCopy(p);
        ASSERT_TRUE(InsideRect(q, 0, 0, 1000, 600, -2.0)) << q.x << "," << q.y;
        // A positive margin of 3 shrinks the hole to 403..597 by 203..397, so stitches on its edge
        // do not count as inside it.
        ASSERT_FALSE(InsideRect(q, 400, 200, 600, 400, 3.0)) << q.x << "," << q.y;
    }
    WritePicture(*placed, "outline-group-placed-records.png");
}

TEST(OutlineGroupPicture, TheStitchAngleKeptFromTheRecordsIsTheOneTheFillIsSewnAtPlacedOrNot)
{
    RegisterFillClasses();
    constexpr double kAngle = 20.0;
    const CAffineTransformation placement = TurnedAndShifted();
    // The cast gives both entries of the list one type; a bare nullptr beside a pointer would
    // leave the type of the list undecided.
    for (const CAffineTransformation* place : {static_cast<const CAffineTransformation*>(nullptr), &placement}) {
        SCOPED_TRACE(place ? "placed" : "unplaced");
        COutlineGroup group(nullptr);
        group.AddFillOutline(Rectangle(0, 0, 1000, 600));
        group.StoreStitchAngle(kAngle);
        // A null pointer leaves the group unplaced, so both rounds share the same code.
        group.SetTransformation(place);
        group.CalcWireframeAt({}, 4);
        group.GenerateStitches(1);
        ASSERT_EQ(group.DirectionEndPositions().size(), 1u) << "the angle's line becomes a record";
        EXPECT_NEAR(group.GetStitchAngle(), kAngle, 1.0);
        // The first run sewed from the line and this one sews from the record, and the angle must
        // not drift between them.
        group.GenerateStitches(1);
        EXPECT_NEAR(group.GetStitchAngle(), kAngle, 1.0);
    }
}

TEST(OutlineGroupPicture, ARecordAlongAPlacedSpliceLineTurnsTheSplitsAsItRunsWhereTheyWereDigitised)
{
    RegisterFillClasses();
    const CAffineTransformation placement = TurnedAndShifted();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 1000, 600));
    CCmplxFillOutline& split = AddSplit(group, OutlineType::kFill, Rectangle(300, 150, 700, 450));
    split.m_Params.m_bTiled = SplitKind::kTiled;
    group.AddSpliceLine({{850, -50}, {850, 650}});
    DirectionPoints record;
    // Both ends name the same splice line and differ only in the last value. With 0.2 first and
    // 0.8 second the record runs in the direction the line was given, from y = -50 towards y =
    // 650.
    record.first = {COutlineGroup::kSpliceLineIndexBit, 0, 0.2};
    record.second = {COutlineGroup::kSpliceLineIndexBit, 0, 0.8};
    group.AppendDirectionRecord(record, {}, {});
    group.SetTransformation(&placement);
    // No stitches are generated here, so the cached ends and the direction of the split must be
    // right once this call returns.
    group.CalcWireframeAt({}, 4);

    // The record's cached ends lie on the placed splice line; the split is told the direction straight up.
    const auto& ends = group.DirectionEndPositions().front();
    EXPECT_NEAR(placement.InverseTransformCopy(ends.end1).x, 850.0, 1e-6);
    // The direction is kept in digitised space: 90 degrees, not the 120 that the turn by 30 would
    // make of it.
    const CPoint2D d = split.m_RelativeDirection;
    EXPECT_NEAR(std::atan2(d.y, d.x) * 180.0 / std::numbers::pi, 90.0, 1e-6);
}

} // namespace
} // namespace corvantia
