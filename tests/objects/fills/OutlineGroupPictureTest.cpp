#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

std::vector<CPoint2D> Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// Draws the fill as the view does: its body into the picture, then its overlay over it.
void DrawAsTheView(COutlineGroup& group, COutlineDrawParams& params)
{
    params.m_bBodyPass = 1;
    group.DrawDecorations(params);
    params.m_bBodyPass = 0;
    params.m_bOverlayPass = 1;
    group.DrawDecorations(params);
    params.m_bOverlayPass = 0;
}

TEST(OutlineGroupPicture, HolesSpliceLineAndDirectionLines)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 1500, 1000));
    group.AddFillOutline(Rectangle(200, 300, 500, 700));
    group.AddFillOutline({{1000, 300}, {1300, 300}, {1150, 750}});
    group.AddSpliceLine({{750, -50}, {750, 1050}});
    group.AddDirectionLine({100, 100}, {400, 900});
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    ASSERT_GT(group.GetStitchCount(), 1000);

    PictureSurface surface(800, 540);
    surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 520});
    COutlineDrawParams params(surface, 100, {0x804000});
    params.SetColor(0x804000);
    params.m_nSelected = 1;
    DrawAsTheView(group, params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-holes-splice-directions.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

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
    EXPECT_EQ(group.DirectionList().size(), 2u) << "two lines are no lone straight direction";
    group.GenerateStitches(1);
    EXPECT_EQ(StitchPositions(group), first);

    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed archive" : "class archive");
        std::unique_ptr<COutlineGroup> copy;
        if (keyed) {
            copy = std::make_unique<COutlineGroup>(nullptr);
            testing::KeyedRoundTrip(group, *copy, testing::KeyedForm::Xml);
        } else {
            copy = testing::RoundTrip<COutlineGroup>(group);
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetFillOutlineCount(), 3);
        EXPECT_EQ(copy->SpliceLines().size(), 1u);
        EXPECT_EQ(copy->DirectionList().size(), 2u);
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
        group.CalcWireframeAt({}, 4);
        group.m_nFillRule = rule;
        group.m_colorInfo.m_nColor = static_cast<std::int32_t>(kThread);
        PictureSurface surface(420, 420);
        COutlineDrawParams params(surface, 100, {kThread});
        EXPECT_EQ(group.Draw(params), 1);
        EXPECT_EQ(surface.GetPixel({50, 200}), kThread);
        // Both outlines run the same way round: the hole stays open only by the odd-even rule.
        EXPECT_EQ(surface.GetPixel({200, 200}) == kThread, rule == COutlineGroup::kNonZeroRule);
        group.m_bShowStitches = 0;
        PictureSurface hidden(420, 420);
        COutlineDrawParams hiddenParams(hidden, 100, {kThread});
        group.Draw(hiddenParams);
        EXPECT_NE(hidden.GetPixel({50, 200}), kThread);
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
    group.GetEntryPointPtr()->SetPoint(entry);
    group.GetExitPointPtr()->SetPoint(exit);
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 6);
    placement.Translate(1800, 300);
    group.SetTransformation(&placement);
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    ASSERT_GT(group.GetStitchCount(), 500);

    // Taken back through the placement, every stitch lies in the outline and none in the hole.
    int outside = 0;
    int inHole = 0;
    for (const CExpandedPoint& stitch : group.Stitches()) {
        const CPoint2D p = placement.InverseTransformCopy(stitch.GetPoint2D());
        outside += p.x < -2 || p.x > 1002 || p.y < -2 || p.y > 602;
        inHole += p.x > 303 && p.x < 597 && p.y > 203 && p.y < 397;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inHole, 0);
    const auto distance = [](CPoint2D a, CPoint2D b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_LT(distance(group.Stitches().front().GetPoint2D(), placement.TransformCopy(entry)), 40.0);
    EXPECT_LT(distance(group.Stitches().back().GetPoint2D(), placement.TransformCopy(exit)), 40.0);
    // The digitised points stay where they were.
    EXPECT_EQ(group.GetEntryPointPtr()->GetPoint().x, entry.x);

    PictureSurface surface(800, 700);
    surface.SetTransform(SurfaceMatrix{0.35, 0, 0, -0.35, -350, 560});
    COutlineDrawParams params(surface, 100, {0x804000});
    params.SetColor(0x804000);
    params.m_nSelected = 1;
    DrawAsTheView(group, params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-placed.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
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
        if (std::hypot(b.x - a.x, b.y - a.y) < least)
            continue;
        double angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
        if (angle < 0)
            angle += 180.0;
        sum += angle;
        ++count;
    }
    return count ? sum / count : -1.0;
}

TEST(OutlineGroupPicture, UnderAPlacementTheStitchesKeepTheSlantOfTheDirectionLineAndOfTheRecordsItBecomes)
{
    RegisterFillClasses();
    constexpr double kLongStitch = 20.0;
    constexpr double kSlantTolerance = 2.0;
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 6);
    placement.Translate(1800, 300);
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
    const double expected = MeanSlant(*plain, nullptr, kLongStitch);

    const auto placed = make();
    placed->SetTransformation(&placement);
    placed->CalcWireframeAt({}, 4);
    placed->GenerateStitches(1);
    EXPECT_NEAR(MeanSlant(*placed, &placement, kLongStitch), expected, kSlantTolerance);

    // A group that holds the record, placed afterwards, sews along the placed record.
    plain->SetTransformation(&placement);
    plain->CalcWireframeAt({}, 4);
    plain->GenerateStitches(1);
    EXPECT_NEAR(MeanSlant(*plain, &placement, kLongStitch), expected, kSlantTolerance);
}

} // namespace
} // namespace corvantia
