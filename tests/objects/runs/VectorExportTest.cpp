#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(VectorExport, RunsAndManualStitchesBecomeVectorLinesOfTheirPoints)
{
    RegisterDesignCoreClasses();
    CWalk walk;
    for (const auto& [p, kind] :
        {std::pair{CPoint2D(0, 0), 2}, std::pair{CPoint2D(50, 80), 3}, std::pair{CPoint2D(100, 0), 2}})
        walk.m_mainPoints.Append(p, static_cast<short>(kind));
    walk.m_bClosed = 1;
    walk.m_colorInfo.m_nColor = 0x0000FF;
    walk.CalcWireframeAt({}, 4);
    COutlineDrawParams params;
    params.SetColor(0x00FF00);

    std::vector<std::unique_ptr<COutlines>> lines;
    ASSERT_EQ(walk.ConvertToStitchList(&params, lines), 1);
    ASSERT_EQ(lines.size(), 1u);
    auto* line = dynamic_cast<CVectorLine*>(lines.front().get());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->MainPoints().size(), 3u);
    EXPECT_EQ(line->MainPoints()[1]->GetType(), PointKind::Curve);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_EQ(line->GetLineColor(), 0x00FF00);
    EXPECT_EQ(line->GetLineWidth(), 1.0);
    EXPECT_EQ(line->GetColorInfoCopy().m_nColor, 0x0000FF);

    walk.SetWalkType(WalkKind::kJump);
    EXPECT_EQ(walk.ConvertToStitchList(&params, lines), 0);
    EXPECT_EQ(lines.size(), 1u);

    CManual manual;
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0)})
        manual.CalcWireframeAt(p, 2);
    manual.GenerateStitches(1);
    manual.StitchParam().m_nStitchKind = CManual::kPatternStitchType;
    ASSERT_EQ(manual.ConvertToStitchList(nullptr, lines), 1);
    EXPECT_EQ(lines.back()->MainPoints().size(), manual.Stitches().size());
}

} // namespace
} // namespace corvantia
