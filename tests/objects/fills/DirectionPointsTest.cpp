#include "fillengine/params/CustDensParams.h"
#include "fillengine/pipeline/FillPipeline.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// A 400 x 400 square with a 100 x 100 hole in its middle.
std::unique_ptr<COutlineGroup> SquareWithHole()
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Rectangle(0, 0, 400, 400));
    group->AddFillOutline(Rectangle(150, 150, 250, 250));
    group->CalcWireframeAt({}, 4);
    return group;
}

void ExpectNear(const CPoint2D& actual, const CPoint2D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

TEST(DirectionPoints, ALineAcrossAHoleGivesARecordOnEachSideUnlessTheGroupIsFresh)
{
    // With a direction line already there, each run of the fill gets its own record.
    auto group = SquareWithHole();
    group->AddDirectionLine({-100, 200}, {500, 200});
    ASSERT_TRUE(group->DirectionPointsFromLine({-100, 200}, {500, 200}, 0));
    group->RecalcColumnPieces();
    ASSERT_EQ(group->m_directionPoints.size(), 2u);
    ExpectNear(group->DirectionEndPositions()[0].end1, {0, 200});
    ExpectNear(group->DirectionEndPositions()[0].end2, {150, 200});
    ExpectNear(group->DirectionEndPositions()[1].end1, {250, 200});
    ExpectNear(group->DirectionEndPositions()[1].end2, {400, 200});
    EXPECT_EQ(group->m_directionPoints[1].first.outline, 1); // on the hole
    EXPECT_EQ(group->m_DirectionMarkers.size(), 4u);
    EXPECT_EQ(group->m_DirectionMarkers[0]->GetType(), 50);

    // A fresh group keeps one record from the first run to the last.
    auto fresh = SquareWithHole();
    ASSERT_TRUE(fresh->DirectionPointsFromLine({-100, 200}, {500, 200}, 0));
    fresh->RecalcColumnPieces();
    ASSERT_EQ(fresh->m_directionPoints.size(), 1u);
    ExpectNear(fresh->DirectionEndPositions()[0].end1, {0, 200});
    ExpectNear(fresh->DirectionEndPositions()[0].end2, {400, 200});
}

TEST(DirectionPoints, ALineOutsideTheFillMakesNoRecord)
{
    auto group = SquareWithHole();
    EXPECT_FALSE(group->DirectionPointsFromLine({-100, 600}, {500, 600}, 0));
    EXPECT_TRUE(group->m_directionPoints.empty());
    // A line inside the hole crosses nothing: its two points are fitted to the nearest run of the fill.
    ASSERT_TRUE(group->DirectionPointsFromLine({160, 200}, {240, 200}, 0));
    ASSERT_EQ(group->m_directionPoints.size(), 1u);
    ExpectNear(group->DirectionEndPositions()[0].end1, {0, 200});
    ExpectNear(group->DirectionEndPositions()[0].end2, {150, 200});
}

TEST(DirectionPoints, FittingStretchesARecordAcrossItsRunOfTheFill)
{
    struct Case {
        const char* name;
        CPoint2D end1;
        CPoint2D end2;
        bool fitted;
        CPoint2D fit1;
        CPoint2D fit2;
    };
    const Case cases[] = {
        {"short line inside", {20, 100}, {60, 100}, true, {0, 100}, {400, 100}},
        {"beside the hole", {20, 200}, {60, 200}, true, {0, 200}, {150, 200}},
        {"ends too close", {20, 100}, {20.000005, 100}, false, {}, {}},
        {"vertical through the hole", {300, 10}, {300, 20}, true, {300, 0}, {300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = SquareWithHole();
        group->AppendDirectionRecord(DirectionPoints{}, c.end1, c.end2);
        EXPECT_EQ(group->FitDirectionPoints(0, 1, 0) != 0, c.fitted);
        EXPECT_FALSE(group->FitDirectionPoints(0, 2, 0));
        if (!c.fitted)
            continue;
        // The cached ends and the references agree once the references are read back.
        const COutlineGroup::DirectionEnds fitted = group->DirectionEndPositions()[0];
        ExpectNear(fitted.end1, c.fit1);
        ExpectNear(fitted.end2, c.fit2);
        group->RecalcColumnPieces();
        ExpectNear(group->DirectionEndPositions()[0].end1, c.fit1);
        ExpectNear(group->DirectionEndPositions()[0].end2, c.fit2);
    }
}

TEST(DirectionPoints, ADirectionAlongAnOutlineIsFixedOnTheNearestObject)
{
    auto group = SquareWithHole();
    // Both points lie a little outside the hole's bottom edge; the outer square is farther.
    ASSERT_TRUE(group->DirectionPointsFromLine({160, 147}, {240, 146}, 22));
    ASSERT_EQ(group->m_directionPoints.size(), 1u);
    const DirectionPoints& record = group->m_directionPoints[0];
    EXPECT_EQ(record.first.outline, 1);
    EXPECT_EQ(record.second.outline, 1);
    EXPECT_EQ(record.type, 1);
    group->RecalcColumnPieces();
    ExpectNear(group->DirectionEndPositions()[0].end1, {160, 150});
    ExpectNear(group->DirectionEndPositions()[0].end2, {240, 150});
    EXPECT_EQ(group->m_DirectionMarkers[0]->GetType(), 9);
    // Two points whose nearest places lie within a unit add nothing.
    EXPECT_FALSE(group->DirectionPointsFromLine({160, 147}, {160.5, 146}, 22));
    EXPECT_EQ(group->m_directionPoints.size(), 1u);
}

TEST(DirectionPoints, MovedMarkersAreRefittedOrBecomeADirectionLine)
{
    auto group = SquareWithHole();
    group->AppendDirectionRecord(DirectionPoints{}, {20, 100}, {60, 100});
    ASSERT_TRUE(group->FitDirectionPoints(0, 1, 0));
    group->RecalcColumnPieces();
    ASSERT_EQ(group->m_DirectionMarkers.size(), 2u);

    // Markers moved onto a vertical line: the record follows it across the fill.
    group->m_DirectionMarkers[0]->SetPoint({100, 20});
    group->m_DirectionMarkers[1]->SetPoint({100, 60});
    group->m_DirectionInputPending = 1;
    group->ConvertDirectionPoints();
    EXPECT_EQ(group->m_DirectionInputPending, 0);
    ASSERT_EQ(group->m_directionPoints.size(), 1u);
    ExpectNear(group->DirectionEndPositions()[0].end1, {100, 0});
    ExpectNear(group->DirectionEndPositions()[0].end2, {100, 400});

    // Markers moved out of the fill: the drawn line becomes a direction line and the records go.
    group->m_DirectionMarkers[0]->SetPoint({600, 20});
    group->m_DirectionMarkers[1]->SetPoint({600, 60});
    group->ConvertDirectionPoints();
    EXPECT_TRUE(group->m_directionPoints.empty());
    ASSERT_EQ(group->DirectionList().size(), 1u);
    auto* line = dynamic_cast<CVectorLine*>(group->DirectionList()[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->MainPoints()[0]->GetPoint(), CPoint2D(600, 20));
    EXPECT_EQ(line->MainPoints()[1]->GetPoint(), CPoint2D(600, 60));
}

TEST(DirectionPoints, RefittingAFreeRecordKeepsEndsNearTheOldOnes)
{
    auto group = SquareWithHole();
    // The old ends lie 1 unit inside the square's sides: the crossings there are within half the length.
    group->AppendDirectionRecord(DirectionPoints{}, {1, 100}, {399, 100});
    EXPECT_EQ(group->RefitDirectionPoints(0, 0), 2);
    group->RecalcColumnPieces();
    ExpectNear(group->DirectionEndPositions()[0].end1, {0, 100});
    ExpectNear(group->DirectionEndPositions()[0].end2, {400, 100});

    // Old ends 20 apart whose nearest crossing lies 11 away are not refitted.
    auto near = SquareWithHole();
    near->AppendDirectionRecord(DirectionPoints{}, {11, 100}, {31, 100});
    EXPECT_EQ(near->RefitDirectionPoints(0, 0), 0);

    // A fixed record is never refitted.
    auto fixed = SquareWithHole();
    DirectionPoints record;
    record.type = 1;
    fixed->AppendDirectionRecord(record, {1, 100}, {399, 100});
    EXPECT_EQ(fixed->RefitDirectionPoints(0, 0), 0);
}

TEST(DirectionPoints, UnderAPlacementARecordFromAnOutlineToASpliceLineIsRefittedWhereItLies)
{
    auto group = SquareWithHole();
    group->AddSpliceLine({{100, -10}, {100, 410}});
    CAffineTransformation placement;
    placement.Translate(1000, 0);
    group->SetTransformation(&placement);
    group->CalcWireframeAt({}, 4);

    // From the square's left side, kept where it was digitised, to the splice line, which lies placed.
    COutlineGroup::OutlinePosition onSide;
    COutlineGroup::OutlinePosition onSplice;
    ASSERT_TRUE(group->FindNearestOutlinePosition({1001, 100}, onSide, false));
    ASSERT_TRUE(group->FindNearestOutlinePosition({1099, 100}, onSplice, true));
    ASSERT_EQ(onSplice.object, COutlineGroup::kSpliceLineIndexBit);
    DirectionPoints record;
    record.first = {onSide.object, onSide.segment, onSide.parameter};
    record.second = {onSplice.object, onSplice.segment, onSplice.parameter};
    group->AppendDirectionRecord(record, onSide.position, onSplice.position);

    // The record spans the run between the two and keeps both ends where they are.
    EXPECT_EQ(group->RefitDirectionPoints(0, 0), 2);
    EXPECT_EQ(group->m_directionPoints[0].first.outline, 0);
    EXPECT_EQ(group->m_directionPoints[0].second.outline, COutlineGroup::kSpliceLineIndexBit);
    group->RecalcColumnPieces();
    ExpectNear(group->DirectionEndPositions()[0].end1, {0, 100});
    ExpectNear(group->DirectionEndPositions()[0].end2, {1100, 100});
}

TEST(DirectionPoints, ALoneRecordGivesTheStitchAngleFromStraightUp)
{
    struct Case {
        CPoint2D d;
        double angle;
    };
    for (const Case& c : {Case{{0, 1}, 0.0}, Case{{1, 0}, 90.0}, Case{{-1, -1}, 225.0}, Case{{-1, 1}, 315.0}}) {
        auto group = SquareWithHole();
        group->AppendDirectionRecord(DirectionPoints{}, {200, 50}, CPoint2D(200, 50) + c.d.Scale(10));
        EXPECT_DOUBLE_EQ(group->GetStitchAngle(), c.angle) << c.d.x << " " << c.d.y;
    }
    // With a direction line beside it the group's own angle stands.
    auto group = SquareWithHole();
    group->m_dStitchAngle = 30.0;
    group->AppendDirectionRecord(DirectionPoints{}, {200, 50}, {210, 50});
    group->AddDirectionLine({0, 0}, {100, 100});
    EXPECT_DOUBLE_EQ(group->GetStitchAngle(), 30.0);

    // The angle that a lone record gave stays with the group once the record is gone.
    auto kept = SquareWithHole();
    kept->AppendDirectionRecord(DirectionPoints{}, {200, 50}, {210, 50});
    EXPECT_DOUBLE_EQ(kept->GetStitchAngle(), 90.0 - 0.0);
    kept->m_dStitchAngle = 30.0;
    EXPECT_DOUBLE_EQ(kept->GetStitchAngle(), 90.0);
    kept->ClearDirectionRecords();
    EXPECT_DOUBLE_EQ(kept->GetStitchAngle(), 90.0);
}

TEST(DirectionPoints, SettingTheStitchAngleLaysTheRowsAndPutsEntryAndExitAtTheEndsAcrossThem)
{
    RegisterFillClasses();
    struct Case {
        double radians;
        CPoint2D entry;
        CPoint2D exit;
        bool levelRows;
    };
    // Level rows start at the lowest left corner; upright rows, seen turned level, at the lower right.
    for (const Case& c : {Case{0.0, {0, 0}, {400, 400}, true}, Case{std::numbers::pi / 2, {400, 0}, {0, 400}, false}}) {
        SCOPED_TRACE(c.radians);
        auto group = SquareWithHole();
        group->SetStitchAngle(c.radians);
        ExpectNear(group->GetEntryPointPtr()->GetPoint(), c.entry);
        ExpectNear(group->GetExitPointPtr()->GetPoint(), c.exit);
        ASSERT_EQ(group->DirectionList().size(), 1u);
        const StitchArray& stitches = group->Stitches();
        ASSERT_GT(stitches.size(), 100u);
        int level = 0;
        int upright = 0;
        for (std::size_t i = 1; i < stitches.size(); ++i) {
            const CPoint2D d = stitches[i].GetPoint2D() - stitches[i - 1].GetPoint2D();
            if (std::hypot(d.x, d.y) > 20)
                ++(std::abs(d.x) > std::abs(d.y) ? level : upright);
        }
        EXPECT_GT(c.levelRows ? level : upright, 10 * (c.levelRows ? upright : level));
    }
}

TEST(DirectionPoints, RemovingASpliceLineRenumbersTheRecordsOnLaterOnes)
{
    auto group = SquareWithHole();
    for (int n = 0; n < 5; ++n)
        group->AddSpliceLine({{50.0 + 10 * n, 0}, {50.0 + 10 * n, 400}});
    const int bit = COutlineGroup::kSpliceLineIndexBit;
    for (int n : {2, 3, 4}) {
        DirectionPoints record;
        record.first = {0, 0, 0.5};
        record.second = {bit + n, 0, 0.5};
        group->AppendDirectionRecord(record, {}, {});
    }
    EXPECT_TRUE(group->RemoveSplicesAtPoint(group->SpliceLines()[2]->MainPoints().front()));
    EXPECT_EQ(group->SpliceLines().size(), 4u);
    ASSERT_EQ(group->m_directionPoints.size(), 2u);
    EXPECT_EQ(group->m_directionPoints[0].second.outline, bit + 2);
    EXPECT_EQ(group->m_directionPoints[1].second.outline, bit + 3);
    EXPECT_FALSE(group->RemoveSplicesAtPoint(group->GetChild(0)->MainPoints().front()));
}

TEST(DirectionPoints, AStraightDirectionBecomesRecordsAndTwoRecordsBendTheRows)
{
    RegisterFillClasses();
    auto group = SquareWithHole();
    group->AddDirectionLine({-50, -50}, {450, 450});
    group->GenerateStitches(1);
    ASSERT_GT(group->GetStitchCount(), 200);
    EXPECT_TRUE(group->DirectionList().empty());
    ASSERT_FALSE(group->m_directionPoints.empty());
    EXPECT_DOUBLE_EQ(group->GetStitchAngle(), 45.0);

    // Two records of different angles: the rows turn from one to the other.
    auto bent = std::make_unique<COutlineGroup>(nullptr);
    bent->AddFillOutline(Rectangle(0, 0, 1200, 400));
    bent->CalcWireframeAt({}, 4);
    bent->AddDirectionLine({100, -100}, {100, 500});
    ASSERT_TRUE(bent->DirectionPointsFromLine({100, -100}, {100, 500}, 0));
    ASSERT_TRUE(bent->DirectionPointsFromLine({700, -100}, {1100, 500}, 0));
    bent->DirectionList().clear();
    bent->RecalcColumnPieces();
    ASSERT_EQ(bent->m_directionPoints.size(), 2u);
    bent->GenerateStitches(1);
    const StitchArray& stitches = bent->Stitches();
    ASSERT_GT(stitches.size(), 300u);
    // Long stitches near the left run up and down; around the second record they lean with it.
    double leftDx = 0.0;
    double rightDx = 0.0;
    int left = 0;
    int right = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D a = stitches[i - 1].GetPoint2D();
        const CPoint2D b = stitches[i].GetPoint2D();
        const CPoint2D d = b - a;
        if (a.Distance(b) < 20 || a.y < 50 || a.y > 350 || b.y < 50 || b.y > 350)
            continue;
        if (a.x < 200 && b.x < 200) {
            leftDx += std::abs(d.x / d.Distance({}));
            ++left;
        }
        if (a.x > 600 && a.x < 900 && b.x > 600 && b.x < 900) {
            rightDx += std::abs(d.x / d.Distance({}));
            ++right;
        }
    }
    ASSERT_GT(left, 10);
    ASSERT_GT(right, 10);
    EXPECT_LT(leftDx / left, 0.2);
    EXPECT_GT(rightDx / right, 0.4);

    PictureSurface surface(1240, 440);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 420});
    COutlineDrawParams params(surface, 100, {0x804000});
    params.SetColor(0x804000);
    EXPECT_EQ(bent->Draw(params), 1);
    const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-direction-records.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

std::vector<CPoint2D> StitchPoints(const COutlines& object)
{
    std::vector<CPoint2D> points;
    for (const auto& stitch : object.Stitches())
        points.push_back(stitch.GetPoint2D());
    return points;
}

TEST(DirectionPoints, AFreshFillGivesTheSameStitchesOnEveryGeneration)
{
    // A slanted direction drawn across the fill, as digitizing leaves it: the first generation turns it into
    // records on the outlines, and the stitches must not change by that. The automatic presets lay rows at other
    // spacings, where a direction that differs only by rounding routed the rows apart.
    struct Automatic {
        int stitchType;
        int underlay;
    };
    for (const Automatic automatic : {Automatic{1, 0}, Automatic{1, 1}})
        for (const auto& [from, to] : {std::pair<CPoint2D, CPoint2D>{{60, 390}, {100, 10}}, {{-20, 30}, {420, 310}}}) {
            SCOPED_TRACE(testing::Message()
                << "automatic underlay " << automatic.underlay << ", line from " << from.x << "," << from.y);
            auto group = SquareWithHole();
            group->AddDirectionLine(from, to);
            group->Style().Params.AutoStitchType = automatic.stitchType;
            group->Style().Params.AutoUnderlay = automatic.underlay;
            group->SetEntryPoint(390, 10);
            group->SetExitPoint(10, 390);
            group->GenerateStitches(1);
            const std::vector<CPoint2D> first = StitchPoints(*group);
            ASSERT_FALSE(first.empty());
            ASSERT_FALSE(group->m_directionPoints.empty()) << "the straight line became records";
            group->GenerateStitches(1);
            const std::vector<CPoint2D> second = StitchPoints(*group);
            ASSERT_EQ(second.size(), first.size());
            for (size_t i = 0; i < first.size(); ++i) {
                ASSERT_NEAR(second[i].x, first[i].x, 1e-6) << i;
                ASSERT_NEAR(second[i].y, first[i].y, 1e-6) << i;
            }
        }
}

/// A fill as a first generation meets it: its direction given, some settings chosen by width.
struct FirstGeneration {
    const char* name;
    bool severalObjects;
    bool choosesByWidth;
    bool blend;
    bool assignedLine;
    std::uint64_t engineRuns; ///< one a colour
    /// A narrow strip beside a wide L, filled down the page: the last underlays that sewing chooses by width are not
    /// those that the rows were laid out with, which a later generation starting from them sews alike.
    bool stripBesideAnL = false;
    /// A sequin fill, which keeps state of its own from one pass to the next.
    bool sequin = false;
    /// Two straight lines of its own, which stay lines: the first generation starts from the style's own choices
    /// by width, every later one from those that the last wrote back.
    bool twoLines = false;
};

/// A strip 50 units wide above an L 100 units wide.
std::unique_ptr<COutlineGroup> StripBesideAnL()
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Rectangle(0, 0, 600, 50));
    group->AddFillOutline({{0, 100}, {400, 100}, {400, 200}, {100, 200}, {100, 500}, {0, 500}});
    group->CalcWireframeAt({}, 4);
    return group;
}

TEST(DirectionPoints, AFreshFillIsSewnOnceAndAsEveryLaterGenerationSewsIt)
{
    RegisterFillClasses();
    const FirstGeneration cases[] = {
        {"one object, straight line", false, false, false, false, 1},
        {"several objects, type and underlay by width", true, true, false, false, 1},
        {"blend, type by width", false, true, true, false, 2},
        {"several objects in a blend, type and underlay by width", true, true, true, false, 2},
        {"straight line assigned from another object", false, false, false, true, 1},
        {"several objects in a blend, type and underlay by width, one entered from another", true, true, true, false, 2,
            true},
        {"sequin fill, type and underlay by width", false, true, false, false, 1, false, true},
        {"two lines, type and underlay by width", false, true, false, false, 2, false, false, true},
        {"several objects in a blend along two lines, type and underlay by width", true, true, true, false, 4, false,
            false, true},
    };
    for (const FirstGeneration& fill : cases) {
        SCOPED_TRACE(fill.name);
        auto group = fill.stripBesideAnL ? StripBesideAnL() : SquareWithHole();
        if (fill.severalObjects && !fill.stripBesideAnL) {
            group->AddFillOutline(Rectangle(500, 0, 600, 400));
            group->CalcWireframeAt({}, 4);
        }
        CSGStitchParams& params = group->Style().Params;
        if (fill.choosesByWidth) {
            params.AutoStitchType = 1;
            params.AutoStitchTypeThreshold = 150.0;
            params.AutoFill1.StitchType = CSGFillParams::kFill;
            params.AutoUnderlay = 1;
        }
        if (fill.sequin)
            params.AutoFill1.StitchType = params.AutoFill2.StitchType = CSGFillParams::kSequin;
        if (fill.blend) {
            auto& density = group->Style().GetEffectsParams()->CustDens;
            if (!density)
                density = std::make_unique<CSGCustDensParams>();
            density->CustomBlend = 1;
            density->CustomDensity = 1;
        }
        CVectorLine other;
        if (fill.assignedLine) {
            other.MainPoints().Append({-50, 30}, PointKind::Corner);
            other.MainPoints().Append({650, 380}, PointKind::Corner);
            other.CalcWireframeAt({}, 4);
            group->AssignDirectionLines({&other}, false);
        } else if (fill.stripBesideAnL) {
            group->AddDirectionLine({300, -50}, {310, 650});
        } else {
            group->AddDirectionLine({-20, 30}, {720, 310});
            if (fill.twoLines)
                group->AddDirectionLine({-20, 330}, {720, 90});
        }
        group->SetEntryPoint(390, 10);
        group->SetExitPoint(10, 390);

        const std::uint64_t before = FillPipelineRuns();
        group->GenerateStitches(1);
        EXPECT_EQ(FillPipelineRuns() - before, fill.engineRuns);
        const std::vector<CPoint2D> first = StitchPoints(*group);
        ASSERT_GT(first.size(), 100u);
        // A lone straight line of its own becomes records; a line that another object owns stays that object's.
        EXPECT_EQ(group->m_directionPoints.empty(), fill.assignedLine || fill.twoLines);
        EXPECT_EQ(group->DirectionList().size(), fill.twoLines ? 2u : 0u);
        group->GenerateStitches(1);
        EXPECT_EQ(StitchPoints(*group), first);
    }
}

TEST(DirectionPoints, TheFirstGenerationAfterTheAutomaticSettingsChangeSewsAsTheNextOne)
{
    RegisterFillClasses();
    auto group = SquareWithHole();
    group->AddDirectionLine({-20, 30}, {720, 310});
    group->AddDirectionLine({-20, 330}, {720, 90});
    group->SetEntryPoint(390, 10);
    group->SetExitPoint(10, 390);
    group->GenerateStitches(1);
    CSGStitchParams& params = group->Style().Params;
    params.AutoStitchType = 1;
    params.AutoStitchTypeThreshold = 150.0;
    params.AutoUnderlay = 1;
    group->GenerateStitches(1);
    const std::vector<CPoint2D> first = StitchPoints(*group);
    group->GenerateStitches(1);
    EXPECT_EQ(StitchPoints(*group), first);
}

} // namespace
} // namespace corvantia
