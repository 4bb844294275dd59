/*
 * Builds single line columns, takes them through digitizing, editing, placing, archiving and
 * stitching, and checks the points, rails and stage that result. In the column, m_mainPoints holds
 * the digitized line and two width points hold its width; CalcWireframeAt derives the rails
 * m_outlinePts1 and m_outlinePts2 and the direction points from them, and GenerateStitches fills
 * m_stitches. A change to points, width or transformation therefore has to be followed by a new
 * wireframe before the rails are read, unless the edit under test does that itself. The Line
 * helper carries out that sequence once, so that most tests start from finished rails.
 */
#include "objects/columns/Singleline.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/RecordingRenderer.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace corvantia {
namespace {

/// A complete single line along the points, with width points the width apart.
std::unique_ptr<CSingleline> Line(std::initializer_list<CPoint2D> points, double width,
    std::uint32_t position = SinglelinePosition::kCentre, int percent = 50)
{
    // Registered here for every line, so a test that archives a line made by this helper needs no
    // registration of its own.
    RegisterDesignCoreClasses();
    auto line = std::make_unique<CSingleline>(position, nullptr);
    line->m_nCustomPercent = percent;
    for (const CPoint2D& p : points)
        line->m_mainPoints.Append(p, PointKind::Corner);
    // Needs at least one point in the list: begin() of an empty list must not be dereferenced.
    const CPoint2D first = *points.begin();
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    // The second width point stands straight above the first, so their distance is the width: for
    // a width of 20 from (0, 0) it is (0, 20).
    const CPoint2D second = first + CPoint2D(0, width);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    // Comes last, because the computation reads the points and the width points set above;
    // m_fWidth too is measured from them here.
    line->CalcWireframeAt({}, 4);
    return line;
}

double LeastY(const DigitizePtArray& rail)
{
    // An empty rail returns this start value, which no expected offset comes near, so a missing
    // rail fails the check instead of passing it.
    double y = 1e300;
    for (const DigitizePt& p : rail)
        y = std::min(y, p.GetPoint().y);
    return y;
}

double MostY(const DigitizePtArray& rail)
{
    // The mirror image of LeastY: the start value lies below any real coordinate and is what an
    // empty rail returns.
    double y = -1e300;
    for (const DigitizePt& p : rail)
        y = std::max(y, p.GetPoint().y);
    return y;
}

TEST(SinglelineTest, NewLineTakesWidthAndCornersFromTheDefaults)
{
    RegisterDesignCoreClasses();
    CPrjDefaults defaults;
    defaults.SinglelineWidth = 35;
    defaults.CapFlags = CornerFlag::kCap;
    CSingleline line(SinglelinePosition::kLeft, &defaults);
    EXPECT_EQ(line.ObjectType(), ObjectTypeCode::kSingleLineColumn);
    EXPECT_DOUBLE_EQ(line.m_fWidth, 35.0);
    EXPECT_EQ(line.m_nCustomPercent, 50);
    EXPECT_EQ(line.m_nDigitizeMode, SinglelineStage::kComplete);
    EXPECT_EQ(line.m_nCornerFlags, CornerFlag::kCap);
    // The constructor takes a width from the defaults but places no width points, so callers must
    // expect null here until they are set.
    EXPECT_EQ(line.WidthPoint1(), nullptr);
    EXPECT_EQ(line.GetName(), "Single Line Left");

    defaults.SinglelineRatio = 0.3;
    // A centred line with an uneven ratio cannot stay centred: 0.3 becomes the custom position
    // with 0.3 * 100 = 30 percent.
    const auto custom = CSingleline::CreateForInput(SinglelinePosition::kCentre, defaults);
    EXPECT_EQ(custom->m_nPosition, SinglelinePosition::kCustom);
    EXPECT_EQ(custom->m_nCustomPercent, 30);
    EXPECT_EQ(custom->GetName(), "Single Line Custom");
}

TEST(SinglelineTest, RailsLieBesideTheLineByThePositionRule)
{
    struct Case {
        std::uint32_t position;
        int percent;
        double width;
        double left;
        double right;
    };
    // The percentage is the share of the width on the right of the line: 25 percent of 40 puts 10
    // on the right and 30 on the left. It counts for the custom position alone; the left case
    // passes 50 and still has its whole 30 on one side. For a line running towards positive x,
    // left is positive y.
    for (const Case& c :
        {Case{SinglelinePosition::kCentre, 50, 20, 10, 10}, Case{SinglelinePosition::kLeft, 50, 30, 30, 0},
            Case{SinglelinePosition::kRight, 50, 30, 0, 30}, Case{SinglelinePosition::kCustom, 25, 40, 30, 10}}) {
        const auto line = Line({{0, 0}, {100, 0}}, c.width, c.position, c.percent);
        EXPECT_DOUBLE_EQ(line->m_fWidth, c.width);
        // Rails and centre line match point for point, also where one rail lies on the line itself
        // with an offset of 0.
        ASSERT_EQ(line->m_outlinePts1.size(), line->m_outlinePts0.size()) << c.position;
        ASSERT_EQ(line->m_outlinePts2.size(), line->m_outlinePts0.size()) << c.position;
        // Least and greatest y must both equal the offset, which proves that the whole rail is
        // level and not just right on average.
        EXPECT_NEAR(LeastY(line->m_outlinePts1), c.left, 1e-9) << c.position;
        EXPECT_NEAR(MostY(line->m_outlinePts1), c.left, 1e-9) << c.position;
        EXPECT_NEAR(LeastY(line->m_outlinePts2), -c.right, 1e-9) << c.position;
        EXPECT_NEAR(MostY(line->m_outlinePts2), -c.right, 1e-9) << c.position;
        // The rails of a single line are derived into the outlines; the list of digitized rail
        // points stays empty.
        EXPECT_TRUE(line->m_rail1Points.empty());
    }
}

TEST(SinglelineTest, SharpCornersGetPointsBeforeAndAfterThem)
{
    // h = 10, Z = 10 + 10 / sin 45 = 24.14: points go 24.14 before and after the corner on legs of 200.
    const auto line = Line({{0, 0}, {200, 0}, {200, 200}}, 20);
    // Half the width plus half the width over the sine of 45 degrees, half the right angle: 10 +
    // 14.14.
    const double z = 10.0 + 10.0 / std::sin(M_PI / 4);
    bool before = false;
    bool after = false;
    // The line turns left, so rail 1 is on the inside: it runs along y = 10, then along x = 190.
    // The point before the corner is expected at (175.86, 10), the one after it at (190, 24.14).
    // They are searched for by position, because their index depends on how many points the rail
    // builder adds.
    for (const DigitizePt& p : line->m_outlinePts1) {
        before = before || (std::abs(p.GetPoint().y - 10.0) < 1e-6 && std::abs(p.GetPoint().x - (200 - z)) < 1e-6);
        after = after || (std::abs(p.GetPoint().x - 190.0) < 1e-6 && std::abs(p.GetPoint().y - z) < 1e-6);
    }
    EXPECT_TRUE(before);
    EXPECT_TRUE(after);

    // Direction points are a by-product of the same wireframe computation; the flag and the list
    // have to agree.
    EXPECT_EQ(line->HasDirectionPoints(), 1);
    EXPECT_FALSE(line->m_directionPoints.empty());

    // Legs of 40 are shorter than two distances of 24.14. The rail must then keep to its two
    // offset lines, y = 10 and x = 40 - 10 = 30, with no point thrown off them; points that share
    // the x of the rail's start are let through.
    const auto shortLegs = Line({{0, 0}, {40, 0}, {40, 40}}, 20);
    for (const DigitizePt& p : shortLegs->m_outlinePts1)
        EXPECT_TRUE(p.GetPoint().x == shortLegs->m_outlinePts1.front().GetPoint().x
            || std::abs(p.GetPoint().y - 10.0) < 1e-6 || std::abs(p.GetPoint().x - 30.0) < 1e-6);
}

TEST(SinglelineTest, WidthFollowsTheWidthPoints)
{
    const auto line = Line({{0, 0}, {100, 0}}, 20);
    // 20.4 comes to the same whole number as the present width, so the width points must not move
    // at all.
    line->SetWidth(20.4);
    EXPECT_EQ(line->WidthPoint2()->GetPoint(), CPoint2D(0, 20));
    // Here the two records of the width part: m_fWidth takes the whole number 30, while the second
    // width point moves to the exact 30.2.
    line->SetWidth(30.2);
    EXPECT_DOUBLE_EQ(line->m_fWidth, 30.0);
    EXPECT_NEAR(line->WidthPoint2()->GetPoint().y, 30.2, 1e-9);
    EXPECT_DOUBLE_EQ(line->WidthPoint2()->GetPoint().x, 0.0);
    // The next wireframe measures the width points again, so the exact distance replaces the whole
    // number: m_fWidth goes from 30 to 30.2.
    line->CalcWireframeAt({}, 4);
    EXPECT_NEAR(line->m_fWidth, 30.2, 1e-9);
}

// Under a placement the width is measured where the line is shown: at twice the size, width points 30 apart
// show a width of 60, so a width of 40 brings them 20 apart.
TEST(SinglelineTest, APlacedLineTakesItsWidthAsShown)
{
    const auto line = Line({{0, 0}, {200, 0}}, 30);
    CAffineTransformation placement;
    placement.Scale(2.0, 2.0);
    line->SetTransformation(&placement);
    line->SetWidth(40.0);
    EXPECT_DOUBLE_EQ(line->m_fWidth, 40.0);
    EXPECT_NEAR(PointDistance(line->WidthPoint1()->GetPoint(), line->WidthPoint2()->GetPoint()), 20.0, 1e-9);
    // The placement is declared after the line and so is destroyed before it; the line is detached
    // while the placement still exists.
    line->SetTransformation(nullptr);
}

/// Draws the stitches of each line, and its rails in grey, into CORVANTIA_RENDER_DIR when that is set.
void RenderLines(const std::vector<const CSingleline*>& lines, const std::string& name)
{
    // getenv gives null for a variable that is not set; an ordinary test run then returns before
    // any picture is made.
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    Picture picture(700, 500, 0xffffffff);
    // Plots a segment as 201 samples, ends included. Segments longer than 200 units show gaps: one
    // of 400 sets about every second pixel.
    const auto plot = [&](const CPoint2D& a, const CPoint2D& b, std::uint32_t colour) {
        for (int k = 0; k <= 200; ++k) {
            // The divisor is a floating-point number on purpose of the arithmetic: k / 200 in
            // whole numbers would be 0 for every sample but the last.
            const CPoint2D p = a + (b - a) * (k / 200.0);
            // A margin of 50 on the left and below, with y turned over because picture rows count
            // downwards: the design's (0, 0) lands on pixel (50, 450).
            const int px = static_cast<int>(50 + p.x);
            const int py = static_cast<int>(450 - p.y);
            // A placed line may reach beyond the picture; samples outside it are dropped, since
            // the pixel must exist before it is set.
            if (picture.Contains(px, py))
                picture.SetPixel(px, py, colour);
        }
    };
    // Rails go first and stitches after them, so that where both hit a pixel the stitch colour
    // remains.
    for (const CSingleline* line : lines) {
        for (const DigitizePtArray* rail : {&line->m_outlinePts1, &line->m_outlinePts2})
            for (std::size_t i = 1; i < rail->size(); ++i)
                plot((*rail)[i - 1].GetPoint(), (*rail)[i].GetPoint(), 0xffa0a0a0u);
        const StitchArray& stitches = line->Stitches();
        for (std::size_t i = 1; i < stitches.size(); ++i)
            plot(stitches[i - 1].GetPoint2D(), stitches[i].GetPoint2D(), 0xff2040c0u);
    }
    WritePng(picture, std::string(folder) + "/" + name);
}

TEST(SinglelineTest, APlacedLineIsRailedAndSewnWhereItIsShown)
{
    const auto line = Line({{0, 0}, {200, 0}}, 20);
    CAffineTransformation placement;
    placement.Scale(2.0, 2.0);
    placement.Translate(100.0, 50.0);
    line->SetTransformation(&placement);
    line->CalcWireframeAt({}, 4);
    // The expected ends are taken from the transformation itself, so the checks do not depend on
    // the order in which Scale and Translate are combined.
    const CPoint2D start = placement.TransformCopy({0, 0});
    const CPoint2D end = placement.TransformCopy({200, 0});
    // 200 units at twice the size; had the scale been lost, the comparisons below would agree with
    // an unscaled line.
    ASSERT_NEAR(end.x - start.x, 400.0, 1e-9);
    // The width of 20 is shown 40 wide: each rail lies 20 beside the placed line, from its start to its end.
    EXPECT_NEAR(LeastY(line->m_outlinePts1), start.y + 20.0, 1e-6);
    EXPECT_NEAR(MostY(line->m_outlinePts1), start.y + 20.0, 1e-6);
    EXPECT_NEAR(LeastY(line->m_outlinePts2), start.y - 20.0, 1e-6);
    EXPECT_NEAR(line->m_outlinePts1.front().GetPoint().x, start.x, 1e-6);
    EXPECT_NEAR(line->m_outlinePts1.back().GetPoint().x, end.x, 1e-6);
    EXPECT_NEAR(line->m_outlinePts0.back().GetPoint().x, end.x, 1e-6) << "the wireframe is shown placed too";
    // The wireframe measures the width points as they are kept, so the width stays 20 although the
    // rails now lie 40 apart.
    EXPECT_DOUBLE_EQ(line->m_fWidth, 20.0);

    line->GenerateStitches(1);
    // Must hold before the extremes are compared: without stitches, least and most would keep
    // their start values.
    ASSERT_GT(line->GetStitchCount(), 10);
    double least = 1e300, most = -1e300;
    for (const CExpandedPoint& stitch : line->Stitches()) {
        least = std::min(least, stitch.GetPoint2D().x);
        most = std::max(most, stitch.GetPoint2D().x);
    }
    // The stitches have to span the shown 400 units; sewn from the kept points they would span
    // about 200. The margin of 5 leaves room for where the first and last rungs fall.
    EXPECT_NEAR(least, start.x, 5.0);
    EXPECT_NEAR(most, end.x, 5.0);

    // Turned as well, beside the same line unplaced.
    CAffineTransformation turned;
    // From here on nothing is compared by value: the turned and the plain line are stitched and
    // handed to RenderLines, to be judged by eye.
    turned.Scale(1.5, 1.5);
    turned.Rotate(0.5);
    turned.Translate(330.0, 60.0);
    const auto bent = Line({{0, 0}, {100, 60}, {200, 0}}, 20);
    bent->SetTransformation(&turned);
    bent->CalcWireframeAt({}, 4);
    bent->GenerateStitches(1);
    const auto plain = Line({{0, 0}, {100, 60}, {200, 0}}, 20);
    plain->GenerateStitches(1);
    RenderLines({plain.get(), bent.get()}, "singleline-placed.png");
    bent->SetTransformation(nullptr);
    line->SetTransformation(nullptr);
}

TEST(SinglelineTest, APlacedLinesWidthLineIsDrawnAcrossItsPlacedRails)
{
    const auto line = Line({{0, 0}, {200, 0}}, 20);
    CAffineTransformation placement;
    placement.Translate(100.0, 50.0);
    line->SetTransformation(&placement);
    line->CalcWireframeAt({}, 4);
    PictureSurface surface(400, 200);
    // Turns y over within a height of 200, so a point at height y is found in pixel row 200 - y,
    // which is how the rows below are written.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 200});
    COutlineDrawParams params(surface, 100, {});
    params.m_nSelected = 1;
    line->DrawEditHandles(params);
    const Picture& picture = surface.GetPicture();
    // The background sample must be a place no drawing reaches: the placed line ends at x = 300,
    // and row 190 is height 10, below the lower rail at 40. The height tested next, 66, lies
    // within the width line from 50 to 70 but clear of the centre line at 50 and the rails at 40
    // and 60, so neither of those can colour it.
    const std::uint32_t white = picture.Pixel(390, 190);
    // The width points stand at (0, 0) and (0, 20); placed, the width line runs from (100, 50) to (100, 70).
    EXPECT_NE(picture.Pixel(100, 200 - 66), white);
    // Height 10 at x = 0 is halfway between the unplaced width points (0, 0) and (0, 20).
    EXPECT_EQ(picture.Pixel(0, 200 - 10), white) << "nothing is drawn where the width points are kept";
    line->SetTransformation(nullptr);
}

TEST(SinglelineTest, MirroringSwapsTheSides)
{
    const auto custom = Line({{0, 0}, {100, 0}}, 20, SinglelinePosition::kCustom, 30);
    // A mirror exchanges left and right, so the right-hand share becomes the rest of the width:
    // 100 - 30 = 70.
    custom->MirrorAt(50);
    EXPECT_EQ(custom->m_nCustomPercent, 70);
    const auto left = Line({{0, 0}, {100, 0}}, 20, SinglelinePosition::kLeft);
    left->MirrorAt(50);
    // The fixed sides change their position code instead of a percentage, and the name follows the
    // code.
    EXPECT_EQ(left->m_nPosition, SinglelinePosition::kRight);
    EXPECT_EQ(left->GetName(), "Single Line Right");
}

TEST(SinglelineTest, NarrowLinesAreStitchedWiderAndKeepTheirValues)
{
    const auto line = Line({{0, 0}, {200, 0}}, 4);
    // The line is 4 wide and the least column width 8, so stitching has to widen it.
    line->m_stitchParam.m_dMinColWidth = 8.0;
    line->GenerateStitches(1);
    // The widening may last only as long as the generation: both pull compensations must read 100
    // afterwards, or each further generation would start from altered values.
    EXPECT_DOUBLE_EQ(line->m_stitchParam.m_dXPullComp, 100.0);
    EXPECT_DOUBLE_EQ(line->m_stitchParam.m_dYPullComp, 100.0);
    ASSERT_FALSE(line->m_stitches.empty());
    // The line lies on y = 0, so the greatest absolute y is the reach to one side. Unwidened rungs
    // would reach 4 / 2 = 2.
    double spread = 0.0;
    for (const CExpandedPoint& s : line->m_stitches)
        spread = std::max(spread, std::abs(s.GetPoint2D().y));
    // Widened to at least twice the line's width: rungs reach 4 each side.
    EXPECT_GE(spread, 3.9);
}

TEST(SinglelineTest, EntryOnARailEndStaysThereWhenTheRailsMove)
{
    const auto line = Line({{0, 0}, {100, 0}}, 20);
    // The entry must sit exactly on the rail end before the line is changed, as that coincidence
    // is what ties it to the end.
    line->m_EntryPoint.SetPoint(line->m_outlinePts2.back().GetPoint());
    // Moving the last main point shifts the rail end with it. The recomputation then has to carry
    // the entry along, though nothing here sets it again.
    line->m_mainPoints.back()->SetPoint(CPoint2D(150, 30));
    line->CalcWireframeAt({}, 4);
    EXPECT_EQ(line->m_EntryPoint.GetPoint(), line->m_outlinePts2.back().GetPoint());
    // 2 is the answer for a point on the end of the second rail, so the tie still names the same
    // rail after the move.
    EXPECT_EQ(line->GetEndPoint(&line->m_EntryPoint, -1), 2);
}

/// The same pairings, positions equal to the thousandth that keyed files keep.
::testing::AssertionResult SamePairing(const std::vector<DirectionPoints>& a, const std::vector<DirectionPoints>& b)
{
    // Checked first, because the loop below uses the indices of the first list on the second one
    // too.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " pairings against " << b.size();
    // Outline and segment are indices and must match exactly; the fraction along the segment is
    // the one value that rounding may shift.
    const auto same = [](const DirectionPoints::Position& p, const DirectionPoints::Position& q) {
        return p.outline == q.outline && p.segment == q.segment && std::abs(p.fraction - q.fraction) < 1e-3;
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i].first, b[i].first) || !same(a[i].second, b[i].second) || a[i].type != b[i].type)
            return ::testing::AssertionFailure() << "pairing " << i << " differs";
    return ::testing::AssertionSuccess();
}

TEST(SinglelineTest, ASwitchOfThePointFormPairsTheRailsAfreshButArchivesKeepTheUsersPairing)
{
    // A line kept in the classic form, whose first pairing the user has moved along the first rail.
    const auto edited = [] {
        auto line = Line({{0, 0}, {200, 0}, {200, 200}}, 20);
        // front() relies on the right angle with legs of 200, which gives the line direction
        // points. 0.25 stands for the user's edit and is what later tells the edited pairing from
        // a fresh one.
        line->m_directionPoints.front().first.fraction = 0.25;
        return line;
    };
    const auto line = edited();
    ASSERT_EQ(line->m_nDigitizingState, 0);
    const std::vector<DirectionPoints> pairing = line->m_directionPoints;

    // Both archives keep the line in curve form; that is no edit of the pairing.
    const auto binary = testing::RoundTrip(*line);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->m_nDigitizingState, 1);
    EXPECT_EQ(binary->m_directionPoints, pairing);
    for (const testing::KeyedForm form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        // A new line for each form, so that a change made by storing it would show in this line
        // and could not come from the round before.
        const auto stored = edited();
        CSingleline keyed;
        testing::KeyedRoundTrip(*stored, keyed, form);
        EXPECT_EQ(stored->m_directionPoints, pairing) << "storing switched the line's form";
        EXPECT_TRUE(SamePairing(keyed.m_directionPoints, pairing));
    }

    // The user's switch drops the pairing; the next rail build makes a fresh one, which a save then keeps.
    const auto switched = edited();
    // From the same edited state as above, but now through the call behind the user's switch: the
    // flag and the list must both be cleared.
    switched->SetDigitizingMode(1, 0.0, 0);
    EXPECT_EQ(switched->HasDirectionPoints(), 0);
    EXPECT_TRUE(switched->m_directionPoints.empty());
    switched->CalcWireframeAt({}, 4);
    ASSERT_EQ(switched->HasDirectionPoints(), 1);
    // A fresh pairing lacks the edited fraction of 0.25, so it cannot equal the old one.
    EXPECT_NE(switched->m_directionPoints, pairing);
    const auto saved = testing::RoundTrip(*switched);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->m_directionPoints, switched->m_directionPoints);
}

TEST(SinglelineTest, ClassArchiveKeepsTheLineAndWritesOlderLayouts)
{
    RegisterDesignCoreClasses();
    const auto line = Line({{0, 0}, {100, 0}, {100, 100}}, 19.5, SinglelinePosition::kCustom, 30);
    line->m_fWidth = 19.5;
    const auto copy = testing::RoundTrip(*line);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_nPosition, SinglelinePosition::kCustom);
    EXPECT_EQ(copy->m_nCustomPercent, 30);
    ASSERT_TRUE(copy->WidthPoint2());
    EXPECT_EQ(copy->WidthPoint2()->GetPoint(), line->WidthPoint2()->GetPoint());
    EXPECT_EQ(copy->m_mainPoints.size(), 3u);
    // The rails are not stored: the copy builds them as the line does from its second computation on.
    line->CalcWireframeAt({}, 4);
    // Rail sizes and direction points are compared after that second computation, since the first
    // one on a new line may give other counts than those that follow.
    EXPECT_EQ(copy->m_outlinePts1.size(), line->m_outlinePts1.size());
    EXPECT_EQ(copy->m_directionPoints, line->m_directionPoints);

    // Version index 1 writes schema 3, which knows no custom split: position 0 is written, the object keeps 3.
    const auto older = testing::RoundTrip(*line, 1);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->m_nPosition, SinglelinePosition::kCentre);
    EXPECT_EQ(older->m_nCustomPercent, 50);
    // Writing an older layout must not change the line being written: the simplified position goes
    // into the archive alone.
    EXPECT_EQ(line->m_nPosition, SinglelinePosition::kCustom);
    // Layout index 0 leaves the copy with smooth corner flags, whatever the line had.
    const auto oldest = testing::RoundTrip(*line, 0);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->m_nCornerFlags, CornerFlag::kSmooth);

    // A line of plain points is read into the Bezier form of curves, from older layouts and today's alike.
    const auto curved = Line({{0, 0}, {100, 60}, {200, 0}}, 20, SinglelinePosition::kCentre, 50);
    curved->m_mainPoints[1]->SetType(PointKind::Curve);
    curved->CalcWireframeAt({}, 4);
    struct Case {
        int version;
        std::vector<int> kinds;
    };
    // Three layouts with one expected result. The version -1 is no layout index: it selects the
    // round trip without a version argument, which is today's layout.
    for (const Case& c : {Case{0, {PointKind::Corner, PointKind::SmoothBezier, PointKind::CuspBezier}},
             Case{1, {PointKind::Corner, PointKind::SmoothBezier, PointKind::CuspBezier}},
             Case{-1, {PointKind::Corner, PointKind::SmoothBezier, PointKind::CuspBezier}}}) {
        SCOPED_TRACE(c.version);
        const auto read = c.version < 0 ? testing::RoundTrip(*curved) : testing::RoundTrip(*curved, c.version);
        ASSERT_TRUE(read);
        // The kinds are gathered into a list, so one comparison covers both their number and their
        // order.
        std::vector<int> kinds;
        for (const DigitizePoint* point : read->m_mainPoints)
            kinds.push_back(point->GetType());
        EXPECT_EQ(kinds, c.kinds);
        // The conversion changes the kinds of the points and leaves the middle one where it was
        // digitized.
        EXPECT_EQ(read->m_mainPoints[1]->GetPoint(), CPoint2D(100, 60));
    }
}

TEST(SinglelineTest, WidthIsArchivedAsAWholeNumber)
{
    RegisterDesignCoreClasses();
    // Halves go up: 19.5 is read back as 20, while 19.49 falls to 19.
    for (const auto& [width, stored] : {std::pair{19.5, 20.0}, std::pair{19.49, 19.0}}) {
        CSingleline line(SinglelinePosition::kCentre, nullptr);
        line.m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
        line.m_mainPoints.Append(CPoint2D(100, 0), PointKind::Corner);
        // This line has no width points, so m_fWidth is the one source of the width and the
        // rounding cannot be hidden by measuring it again.
        line.m_fWidth = width;
        const auto copy = testing::RoundTrip(line);
        ASSERT_TRUE(copy);
        EXPECT_DOUBLE_EQ(copy->m_fWidth, stored);
    }
}

TEST(SinglelineTest, KeyedArchiveReloadsEqual)
{
    RegisterDesignCoreClasses();
    for (const auto form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        const auto line = Line({{0, 0}, {120, 40}, {240, 0}}, 30, SinglelinePosition::kRight);
        // Gives the line entry and exit points before storing, so that the exit comparison below
        // has a real position to check.
        line->ResetEntryExitPoints();
        CSingleline copy;
        testing::KeyedRoundTrip(*line, copy, form);
        EXPECT_EQ(copy.m_nPosition, SinglelinePosition::kRight);
        EXPECT_DOUBLE_EQ(copy.m_fWidth, 30.0);
        ASSERT_TRUE(copy.WidthPoint1() && copy.WidthPoint2());
        EXPECT_EQ(copy.WidthPoint2()->GetType(), WidthPointKind::kSecond);
        EXPECT_EQ(copy.m_outlinePts2.size(), line->m_outlinePts2.size());
        // The text form keeps positions to a thousandth of a unit.
        EXPECT_LT(PointDistance(copy.m_ExitPoint.GetPoint(), line->m_ExitPoint.GetPoint()), 0.001);
        // Exact equality is asked of the binary form alone, because positions rounded to a
        // thousandth need not compare equal.
        if (form == testing::KeyedForm::Binary) {
            EXPECT_TRUE(copy.Equals(*line));
        }
    }
}

TEST(SinglelineTest, KeyedArchiveWritesTheLineBeforeTheColumnsOwnElements)
{
    const auto line = Line({{0, 0}, {120, 40}, {240, 0}}, 30);
    line->ResetEntryExitPoints();
    line->m_bClosed = 1;
    line->m_nGroupNumber = 3;
    const std::string xml = testing::KeyedXml(*line);
    // Positions must rise strictly from 0, so even the style element may not stand at the very
    // start of the text.
    std::size_t last = 0;
    for (const char* element : {"<Style", "<WidthPoint1", "<WidthPoint2", "<EntryPoint", "<ExitPoint", "<MainPointList",
             "<Closed", "<DirectionPoints", "<GroupNum"}) {
        SCOPED_TRACE(element);
        // Finds the first occurrence. The names are searched without a closing bracket, so
        // elements with attributes match as well.
        const std::size_t at = xml.find(element);
        // A missing element has to stop the test here: npos is the largest value and would pass
        // the order check below.
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, last);
        last = at;
    }
}

TEST(SinglelineTest, StyleRecordCarriesThePositionRule)
{
    const auto line = Line({{0, 0}, {100, 0}}, 20, SinglelinePosition::kCustom, 30);
    CStyleDefaults style;
    // With 1 as the third argument the line fills the style record; the later call with 0 goes the
    // other way and applies the record to the line.
    line->GetParamsRecord(style, line->ObjectType(), 1, 0);
    EXPECT_EQ(style.GetCapMiterParams()->Type, CStyleCapMiterParams::kCustom);
    EXPECT_DOUBLE_EQ(style.GetCapMiterParams()->Width, 20.0);
    style.GetCapMiterParams()->Type = CStyleCapMiterParams::kLeft;
    style.GetCapMiterParams()->Width = 32.0;
    line->GetParamsRecord(style, line->ObjectType(), 0, 0);
    EXPECT_EQ(line->m_nPosition, SinglelinePosition::kLeft);
    EXPECT_DOUBLE_EQ(line->m_fWidth, 32.0);
    // Applying a width is more than setting m_fWidth: the second width point has to move to (0,
    // 32), or the next wireframe would measure the old 20 again.
    EXPECT_NEAR(line->WidthPoint2()->GetPoint().y, 32.0, 1e-9);
    EXPECT_EQ(line->GetName(), "Single Line Left");
}

TEST(SinglelineTest, DigitizingGoesFromTheLineToBothWidthPoints)
{
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    line.DigitizeAddPoint({0, 0}, nullptr);
    line.DigitizeClick({0, 0}, 2, 0, 100, nullptr, nullptr);
    line.DigitizeMovePoint({100, 0}, 0, nullptr);
    // Two points and the one following the cursor do not yet make a line to give a width to.
    EXPECT_EQ(line.DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    EXPECT_EQ(line.m_nDigitizeMode, SinglelineStage::kLine);
    line.DigitizeClick({100, 0}, 2, 0, 100, nullptr, nullptr);
    line.DigitizeMovePoint({200, 50}, 0, nullptr);
    line.DigitizeClick({200, 50}, 2, 0, 100, nullptr, nullptr);
    // Now three points are clicked and the line can end. The answer is still 0, as the width
    // points are missing, but the stage moves on and the point that followed the cursor is
    // dropped, leaving the three clicked ones.
    EXPECT_EQ(line.DigitizeComplete(nullptr, 100, nullptr, 0, 0), 0);
    EXPECT_EQ(line.m_nDigitizeMode, SinglelineStage::kFirstWidthPoint);
    EXPECT_EQ(line.m_mainPoints.size(), 3u);

    line.DigitizeMovePoint({100, 50}, 0, nullptr);
    // 1 means the click was taken and digitizing goes on; kObjectComplete comes with the second
    // width point.
    EXPECT_EQ(line.DigitizeClick({100, 50}, 2, 0, 100, nullptr, nullptr), 1);
    line.DigitizeMovePoint({100, 80}, 0, nullptr);
    // Stepping back puts the first width point where the second was.
    EXPECT_EQ(line.DigitizeStepBack(nullptr, nullptr), 1);
    EXPECT_EQ(line.WidthPoint1()->GetPoint(), CPoint2D(100, 80));
    EXPECT_EQ(line.m_nDigitizeMode, SinglelineStage::kFirstWidthPoint);
    // The first width point is placed once more after the step back, and the second follows the
    // cursor again.
    line.DigitizeClick({100, 50}, 2, 0, 100, nullptr, nullptr);
    line.DigitizeMovePoint({100, 80}, 0, nullptr);
    EXPECT_EQ(line.DigitizeClick({100, 80}, 2, 0, 100, nullptr, nullptr), CSingleline::kObjectComplete);
    // The width is the distance from (100, 50) to (100, 80). The last click also builds the rails,
    // without a wireframe call from here.
    EXPECT_DOUBLE_EQ(line.m_fWidth, 30.0);
    EXPECT_FALSE(line.m_outlinePts1.empty());
}

TEST(SinglelineTest, TheThreeDViewInvertsTheWidthLineOnceTheFirstWidthPointIsPlaced)
{
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    CAffineTransformation shown;
    shown.Translate(0, 50);
    line.SetTransformation(&shown);
    line.DigitizeAddPoint({0, 0}, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(200, 0)}) {
        line.DigitizeMovePoint(p, 0, nullptr);
        line.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
    }
    // Ends the line, so the following moves carry the first width point and no longer a main
    // point.
    line.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    testing::CallRecorder renderer;
    // Starts in copy mode, so that any switch of the raster mode made while drawing can be seen.
    renderer.raster = CRenderer3d::RasterCopy;
    COutlineDrawParams params;
    params.SetRenderer(&renderer);

    line.DigitizeMovePoint({100, 50}, 0, nullptr);
    line.DrawDigitizeState3d(params);
    EXPECT_TRUE(renderer.lines.empty()) << "no width line before the first width point is placed";
    EXPECT_EQ(renderer.raster, CRenderer3d::RasterCopy);

    line.DigitizeClick({100, 50}, 2, 0, 100, nullptr, nullptr);
    line.DigitizeMovePoint({100, 80}, 0, nullptr);
    // kComplete is already the stage while the second width point follows the cursor, so this
    // stage alone does not mean that digitizing has ended.
    ASSERT_EQ(line.m_nDigitizeMode, SinglelineStage::kComplete);
    line.DrawDigitizeState3d(params);
    EXPECT_EQ(renderer.raster, CRenderer3d::RasterNotXor);
    ASSERT_EQ(renderer.lines.size(), 1u);
    // Both ends are drawn where the line is shown: the translation lifts (100, 50) and (100, 80)
    // by 50.
    EXPECT_EQ(renderer.lines[0].first, CPoint2D(100, 100));
    EXPECT_EQ(renderer.lines[0].second, CPoint2D(100, 130));
}

TEST(SinglelineTest, EnterWhilePlacingTheFirstWidthPointPlacesBoth)
{
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    line.DigitizeAddPoint({0, 0}, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(200, 0)}) {
        line.DigitizeMovePoint(p, 0, nullptr);
        line.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
    }
    line.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    // The first call ended the line; this second one finds no width point placed yet and supplies
    // both, which completes the object.
    EXPECT_EQ(line.DigitizeComplete(nullptr, 100, nullptr, 0, 0), 1);
    // The line ends at (200, 0). The first width point lands 20 beyond and 20 above that end, the
    // second 20 further on, which makes them 20 apart.
    EXPECT_EQ(line.WidthPoint1()->GetPoint(), CPoint2D(220, 20));
    EXPECT_EQ(line.WidthPoint2()->GetPoint(), CPoint2D(240, 20));
    EXPECT_EQ(line.m_nDigitizeMode, SinglelineStage::kComplete);
    EXPECT_TRUE(CColumn::IsSet(line.m_EntryPoint));
}

TEST(SinglelineTest, CtrlAtEnterPutsTheExitAtTheEndOfTheEntrysRail)
{
    for (const int ctrl : {0, 1}) {
        SCOPED_TRACE(ctrl);
        CSingleline line(SinglelinePosition::kCentre, nullptr);
        line.DigitizeAddPoint({0, 0}, nullptr);
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(200, 0)}) {
            line.DigitizeMovePoint(p, 0, nullptr);
            line.DigitizeClick(p, 2, 0, 100, nullptr, nullptr);
        }
        line.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
        ASSERT_EQ(line.DigitizeComplete(nullptr, 100, nullptr, ctrl, 0), 1);
        // front() and back() below need rails with points, so an empty rail has to stop the test
        // first.
        ASSERT_FALSE(line.m_outlinePts1.empty());
        ASSERT_FALSE(line.m_outlinePts2.empty());
        // Without Ctrl the exit goes to the far end of the other rail, with Ctrl it stays on the
        // entry's rail; the entry is the start of rail 1 either way.
        const DigitizePtArray& exitRail = ctrl ? line.m_outlinePts1 : line.m_outlinePts2;
        EXPECT_EQ(line.m_EntryPoint.GetPoint(), line.m_outlinePts1.front().GetPoint());
        EXPECT_EQ(line.m_ExitPoint.GetPoint(), exitRail.back().GetPoint());
        // The two far ends must differ, otherwise the exit check could not tell one rail from the
        // other.
        EXPECT_NE(line.m_outlinePts1.back().GetPoint(), line.m_outlinePts2.back().GetPoint());
    }
}

TEST(SinglelineTest, NearlyClosedLineSnapsShut)
{
    // The last point is (0, gap) and the first (0, 0), so the gap is their distance. The limit is
    // exclusive: 4.9 snaps shut, exactly 5 stays open.
    for (const auto& [gap, closes] : {std::pair{4.9, 1}, std::pair{5.0, 0}}) {
        const auto line = Line({{0, 0}, {100, 0}, {100, 100}, {0, gap}}, 20);
        EXPECT_EQ(line->OnCloseOutline(), closes) << gap;
        EXPECT_EQ(line->IsClosed(), closes) << gap;
    }
}

TEST(SinglelineTest, DeletingKeepsTwoPoints)
{
    const auto line = Line({{0, 0}, {100, 0}, {200, 0}, {300, 0}}, 20);
    std::vector<DigitizePoint*> three{line->m_mainPoints[0], line->m_mainPoints[1], line->m_mainPoints[2]};
    // Deleting three of four points would leave one. The request is refused as a whole, not
    // carried out as far as it could be.
    EXPECT_EQ(line->DeleteSelectedPoints(three), 0);
    EXPECT_EQ(line->m_mainPoints.size(), 4u);
    std::vector<DigitizePoint*> two{line->m_mainPoints[1], line->m_mainPoints[2]};
    EXPECT_EQ(line->DeleteSelectedPoints(two), 1);
    EXPECT_EQ(line->m_mainPoints.size(), 2u);
    // After a deletion the selection no longer holds the deleted points but the one before them,
    // so pointers kept from the old selection must not be used.
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two.front(), line->m_mainPoints[0]);
}

TEST(SinglelineTest, TransformsKeepDirectionLinesOnlyForNearlyUniformScales)
{
    struct Case {
        double sx;
        double sy;
        bool kept;
    };
    // Kept direction lines are applied to the plain line; cleared ones make the rail builder refine it afresh,
    // with the points around the corner again.
    for (const Case& c : {Case{2, 2, true}, Case{1.5, 1.1, false}, Case{-1, 1, false}}) {
        const auto line = Line({{0, 0}, {200, 0}, {200, 200}}, 20);
        // The count includes the points added around the corner. A different count after scaling
        // therefore shows that the kept direction lines were applied.
        const std::size_t refined = line->m_outlinePts1.size();
        line->Scale(c.sx, c.sy, nullptr);
        EXPECT_EQ(line->m_outlinePts1.size() != refined, c.kept) << c.sx << " " << c.sy;
    }
}

TEST(SinglelineTest, SplittingAtAStraightInnerPointGivesTwoLines)
{
    const auto line = Line({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}, 26, SinglelinePosition::kLeft);
    // Point 2 of five becomes the end of one line and the start of the other, so five points turn
    // into three and three.
    std::vector<DigitizePoint*> selection{line->m_mainPoints[2]};
    COutlines::SplitResult result = line->SplitAtSelection(selection);
    ASSERT_TRUE(result.created);
    // The split hands back its new object through a base class pointer; the cast proves that it is
    // a single line too, with result still owning it.
    auto* second = dynamic_cast<CSingleline*>(result.created.get());
    ASSERT_TRUE(second);
    ASSERT_EQ(line->m_mainPoints.size(), 3u);
    ASSERT_EQ(second->m_mainPoints.size(), 3u);
    EXPECT_EQ(line->m_mainPoints.back()->GetPoint(), CPoint2D(200, 0));
    EXPECT_EQ(second->m_mainPoints.front()->GetPoint(), CPoint2D(200, 0));
    EXPECT_EQ(second->m_mainPoints.back()->GetPoint(), CPoint2D(400, 0));
    EXPECT_EQ(second->m_nPosition, SinglelinePosition::kLeft);
    EXPECT_DOUBLE_EQ(second->m_fWidth, 26.0);
    // The new line comes out already stitched, although nothing here asks for stitches.
    EXPECT_FALSE(second->m_stitches.empty());
}

TEST(SinglelineTest, SplittingAtAnEndOrACurvePointIsRefused)
{
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const auto line = Line({{0, 0}, {100, 0}, {200, 50}, {300, 0}}, 20);
    line->m_mainPoints[2]->SetType(PointKind::Curve);
    // The first end, the last end and the inner curve point: one index for each reason to refuse.
    for (std::size_t index : {std::size_t{0}, std::size_t{3}, std::size_t{2}}) {
        // Emptied in each round, so that exactly one message per refusal can be counted.
        prompts.Clear();
        std::vector<DigitizePoint*> selection{line->m_mainPoints[index]};
        const COutlines::SplitResult result = line->SplitAtSelection(selection);
        EXPECT_EQ(result.object, nullptr) << index;
        EXPECT_EQ(line->m_mainPoints.size(), 4u);
        const std::vector<PromptMessage> told = prompts.Messages();
        ASSERT_EQ(told.size(), 1u) << index;
        EXPECT_EQ(told.front().text,
            "Cannot split at selected point(s). \nSelected split point must be a straight point between the first "
            "and last digitized point.");
    }
    // The recorder is a local object, so it must not remain the current prompts once this test has
    // ended.
    SetCurrentPrompts(nullptr);
}

TEST(SinglelineTest, SplittingAClosedLineOpensItWithAGap)
{
    const auto line = Line({{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 20);
    line->m_bClosed = 1;
    line->CalcWireframeAt({}, 4);
    std::vector<DigitizePoint*> selection{line->m_mainPoints[1]};
    const COutlines::SplitResult result = line->SplitAtSelection(selection);
    // Opening a closed line makes no second object: the result names the line itself.
    EXPECT_EQ(result.object, line.get());
    EXPECT_EQ(line->IsClosed(), 0);
    // Four points become five, as the line now starts at the split point (200, 0), runs round
    // through (0, 0) and gets a new last point. That one stops at (190, 0), 10 short of the start,
    // so the ends do not meet.
    ASSERT_EQ(line->m_mainPoints.size(), 5u);
    EXPECT_EQ(line->m_mainPoints.front()->GetPoint(), CPoint2D(200, 0));
    EXPECT_NEAR(PointDistance(line->m_mainPoints.back()->GetPoint(), CPoint2D(190, 0)), 0.0, 1e-9);
    EXPECT_EQ(line->m_EntryPoint.GetPoint(), CPoint2D(200, 0));
}

} // namespace
} // namespace corvantia
