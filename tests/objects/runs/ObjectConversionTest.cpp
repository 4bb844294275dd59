#include "objects/runs/ObjectConversion.h"

#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvantia {
namespace {

constexpr int kConvertedRunFlag = 0x40;

/// A fill-like source of three parts, each starting with a part start.
class ThreePartFill : public COutlines {
public:
    ThreePartFill() : COutlines(ConversionTarget::kVectorFill)
    {
        for (double x : {0.0, 200.0, 400.0}) {
            m_mainPoints.Append(CPoint2D(x, 0), PointKind::OutlineStart);
            m_mainPoints.Append(CPoint2D(x + 100, 0), PointKind::Corner);
            m_mainPoints.Append(CPoint2D(x + 100, 100), PointKind::Corner);
        }
    }
};

std::unique_ptr<CWalk> RunThrough(std::initializer_list<std::pair<CPoint2D, short>> points)
{
    RegisterDesignCoreClasses();
    auto walk = std::make_unique<CWalk>();
    walk->m_colorInfo.m_nColor = 0x123456;
    for (const auto& [p, kind] : points)
        walk->m_mainPoints.Append(p, kind);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

TEST(ObjectConversion, TargetsBuildTheirKinds)
{
    auto source = RunThrough({{{0, 0}, 2}, {{100, 50}, 3}, {{200, 0}, 2}});
    struct Case {
        int target;
        bool available;
        int objectType;
    };
    for (const Case& c : {Case{ConversionTarget::kWalk, true, 0x10000001},
             Case{ConversionTarget::kManual, true, 0x10000020}, Case{ConversionTarget::kComplexFill, false, 0},
             Case{ConversionTarget::kSingleLine, false, 0}, Case{ConversionTarget::kOutlineGroup, true, 0x12000002},
             Case{ConversionTarget::kFillOutline, true, 0x10001000}, Case{ConversionTarget::kApplique, false, 0},
             Case{ConversionTarget::kVectorFill, true, 0x12000002},
             Case{ConversionTarget::kVectorLine, true, 0x11000002}, Case{0, true, 0x11000002}}) {
        std::vector<std::unique_ptr<COutlines>> result;
        EXPECT_EQ(IsConversionTargetAvailable(c.target), c.available) << std::hex << c.target;
        EXPECT_EQ(ConvertOutlineObject(*source, nullptr, c.target, result, 2, 1), c.available ? 1 : 0);
        ASSERT_EQ(result.size(), c.available ? 1u : 0u) << std::hex << c.target;
        if (!c.available)
            continue;
        EXPECT_EQ(result.front()->ObjectType(), c.objectType);
        // Fill targets keep their points in their outlines.
        if (c.target != ConversionTarget::kOutlineGroup && c.target != ConversionTarget::kVectorFill) {
            EXPECT_EQ(result.front()->MainPoints().size(), 3u);
        }
        EXPECT_EQ(result.front()->GetColorInfoCopy().m_nColor, 0x123456);
    }
    EXPECT_EQ(source->MainPoints().size(), 3u);
}

TEST(ObjectConversion, RunsAreMarkedAndManualStitchesStraight)
{
    auto source = RunThrough({{{0, 0}, 2}, {{100, 50}, 3}, {{200, 0}, 2}});
    std::vector<std::unique_ptr<COutlines>> runs;
    ConvertOutlineObject(*source, nullptr, ConversionTarget::kWalk, runs, 2, 1);
    ASSERT_EQ(runs.size(), 1u);
    auto* run = dynamic_cast<CWalk*>(runs.front().get());
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->StitchParam().m_nFlags & kConvertedRunFlag);
    EXPECT_EQ(run->MainPoints()[1]->GetType(), PointKind::Curve);

    std::vector<std::unique_ptr<COutlines>> manuals;
    ConvertOutlineObject(*source, nullptr, ConversionTarget::kManual, manuals, 2, 1);
    ASSERT_EQ(manuals.size(), 1u);
    for (const DigitizePoint* point : manuals.front()->MainPoints())
        EXPECT_EQ(point->GetType(), PointKind::Corner);
}

TEST(ObjectConversion, ARunEndingOnItsStartComesOutClosed)
{
    auto source = RunThrough({{{0, 0}, 2}, {{100, 0}, 2}, {{100, 100}, 2}, {{0, 0}, 2}});
    std::vector<std::unique_ptr<COutlines>> result;
    ConvertOutlineObject(*source, nullptr, ConversionTarget::kWalk, result, 2, 1);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result.front()->IsClosed());
}

TEST(ObjectConversion, APartedSourceGivesOneRunPerPartWhenSplit)
{
    RegisterDesignCoreClasses();
    ThreePartFill fill;
    std::vector<std::unique_ptr<COutlines>> split;
    ASSERT_EQ(ConvertOutlineObject(fill, nullptr, ConversionTarget::kWalk, split, 2, 1), 1);
    ASSERT_EQ(split.size(), 3u);
    for (std::size_t i = 0; i < split.size(); ++i) {
        ASSERT_EQ(split[i]->MainPoints().size(), 3u);
        EXPECT_EQ(split[i]->MainPoints().front()->GetPoint(), CPoint2D(200.0 * i, 0));
        EXPECT_EQ(split[i]->MainPoints().front()->GetType(), PointKind::Corner);
    }

    std::vector<std::unique_ptr<COutlines>> first;
    ASSERT_EQ(ConvertOutlineObject(fill, nullptr, ConversionTarget::kWalk, first, 2, 0), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front()->MainPoints().size(), 3u);
}

TEST(ObjectConversion, ARunBecomesAnOutlineGroupAndItsOutlinesBecomeRuns)
{
    auto square = RunThrough({{{0, 0}, 2}, {{400, 0}, 2}, {{400, 400}, 2}, {{0, 400}, 2}});
    square->m_bClosed = 1;
    square->UpdateVectorBounds(false);
    square->SetEntryPoint(CPoint2D(400, 400));
    std::vector<std::unique_ptr<COutlines>> groups;
    ASSERT_EQ(ConvertOutlineObject(*square, nullptr, ConversionTarget::kOutlineGroup, groups, 2, 1), 1);
    ASSERT_EQ(groups.size(), 1u);
    auto* group = dynamic_cast<COutlineGroup*>(groups.front().get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children().size(), 1u);
    EXPECT_GE(group->Children().front()->MainPoints().size(), 4u);
    // The run's entry and exit carry over; the fill keeps its entry in the point its exit accessor answers.
    EXPECT_EQ(group->GetExitPointPtr()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(400, 400));
    group->GenerateStitches(1);
    EXPECT_GT(group->GetStitchCount(), 100);
    PictureSurface surface(440, 440);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 420});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{MakeColorRef(0, 90, 200)});
    params.SetColor(MakeColorRef(0, 90, 200));
    group->Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "runs-converted-outline-group.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");

    group->AddFillOutline({{100, 100}, {200, 100}, {200, 200}});
    std::vector<std::unique_ptr<COutlines>> runs;
    ASSERT_EQ(ConvertOutlineObject(*group, nullptr, ConversionTarget::kWalk, runs, 2, 1), 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0]->IsClosed());
    EXPECT_EQ(runs[1]->MainPoints().front()->GetPoint(), CPoint2D(100, 100));

    auto line = RunThrough({{{0, 0}, 2}, {{100, 0}, 2}});
    std::vector<std::unique_ptr<COutlines>> none;
    EXPECT_EQ(ConvertOutlineObject(*line, nullptr, ConversionTarget::kOutlineGroup, none, 2, 1), 0);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace corvantia
