/*
 * Checks that columns stored in older archive layouts open with their data converted to today's
 * fields. A column is built by PairColumn, given the part under test, passed through an older
 * layout by the included helpers, and compared after reading. The schema 6 test also saves the
 * opened column again and compares bytes. The last test uses no archive: it checks what stitch
 * generation does to direction records when the column has direction lines.
 */
#include "objects/OlderColumnLayout.h"

#include "fillengine/params/CustDensParams.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/Manual.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// The newest older version: its columns are written with schema 4, the parts every object shares with 20.
constexpr int kSchema4Version = 6;

// Four rail pairs, 100 apart along x with the rails 40 apart. The wireframe is calculated here,
// before a test adds its own parts.
std::unique_ptr<CColumn1> PairColumn()
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0}) {
        column->m_rail1Points.Append({x, 0}, PointKind::Corner);
        column->m_rail2Points.Append({x, 40}, PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    return column;
}

class ColumnOlderLayouts : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so the two registrations must bear being repeated
    // within one process.
    void SetUp() override
    {
        RegisterDesignCoreClasses();
        RegisterFillClasses();
    }
};

TEST_F(ColumnOlderLayouts, ASchema6ColumnOpensWithItsStyleAndSavesAgainToTheSameBytes)
{
    auto column = PairColumn();
    column->m_nCornerCutLength = kMarkedCutLength;
    CStyleDefaults style;
    style.FabricStyleName = "Denim";
    style.GetTieParams()->AutoTrimLength = 88.0;
    style.GetViewParams()->ShowStitches = 0;
    // The style goes to WithSchema6Column alone and is never set on the column. The values read
    // back below can therefore come only from the older layout's bytes.
    const auto older = WithSchema6Column(Store([&](CArchive& ar) { ar.WriteObject(column.get()); }), style);

    std::unique_ptr<CColumn1> read;
    Load(older, [&](CArchive& ar) { read.reset(ar.ReadObjectOf<CColumn1>()); });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Style().FabricStyleName, "Denim");
    EXPECT_EQ(read->Style().GetTieParams()->AutoTrimLength, 88.0);
    EXPECT_EQ(read->m_nCornerCutLength, kMarkedCutLength);
    EXPECT_EQ(read->m_rail2Points.size(), 4u);

    // The comparison starts from the first save after opening, not from the older bytes: what is
    // saved, loaded and saved once more must come out identical.
    const auto saved = Store([&](CArchive& ar) { ar.WriteObject(read.get()); });
    std::unique_ptr<CColumn1> again;
    Load(saved, [&](CArchive& ar) { again.reset(ar.ReadObjectOf<CColumn1>()); });
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Store([&](CArchive& ar) { ar.WriteObject(again.get()); }) == saved);
}

TEST_F(ColumnOlderLayouts, Schema4RebuildsTheCustomDensityCurveFromTheEffectsPoints)
{
    auto column = PairColumn();
    column->m_pEffects = std::make_unique<CSpecialEffects>();
    std::vector<std::unique_ptr<DigitizePoint>> controls;
    // The heights of these control points are densities, not percentages; the conversion to
    // percent is what the test looks for.
    controls.push_back(std::make_unique<DigitizePoint>(CPoint2D(0, 4.0), PointKind::Corner));
    controls.push_back(std::make_unique<DigitizePoint>(CPoint2D(50, 14.5), PointKind::Curve));
    controls.push_back(std::make_unique<DigitizePoint>(CPoint2D(100, 25.0), PointKind::Corner));
    column->m_pEffects->CopyCurvePoints(controls);
    const auto copy = RoundTrip(*column, kSchema4Version);
    ASSERT_NE(copy, nullptr);
    const CStyleEffectsParams* effects = copy->Style().GetEffectsParams();
    ASSERT_NE(effects->CustDens, nullptr);
    const CSGCustDensParams& density = *effects->CustDens;
    ASSERT_NE(density.Curve, nullptr);
    const auto& points = density.Curve->Data().nodes;
    ASSERT_EQ(points.size(), 3u);
    const double range = density.CustomDensityMax - density.CustomDensityMin;
    // The curve holds a density as its percentage of the range between the two limits. With limits
    // of 4 and 25, for example, 14.5 would give 10.5 / 21 * 100 = 50. The limits are taken from
    // the parameters read, so the check holds for other limits too.
    EXPECT_DOUBLE_EQ(points[1].y, (14.5 - density.CustomDensityMin) / range * 100.0);
    // The kinds are translated along with the values: a curve point becomes smooth, a corner stays
    // a corner.
    EXPECT_EQ(points[1].kind, CustDensPoint::kSmooth);
    EXPECT_EQ(points[2].kind, CustDensPoint::kCorner);
}

TEST_F(ColumnOlderLayouts, HandPlacedManualStitchesOfAnOlderLayoutBecomeADecorationAlongTheirPoints)
{
    auto column = PairColumn();
    column->m_nEditingStitches = 10;
    column->m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    auto manual = std::make_unique<CManual>();
    for (const CPoint2D& p : {CPoint2D(10, 10), CPoint2D(40, 30), CPoint2D(70, 10)})
        manual->m_mainPoints.Append(p, PointKind::Corner);
    // The manual object starts out in the root outline's embedded objects. After reading it must
    // be found among the column's decorations instead, with the root still there and its embedded
    // list empty, so that the stitches are not held twice.
    column->m_pRootFillOutline->m_EmbeddedObjects.push_back(std::move(manual));
    const auto copy = RoundTrip(*column, kSchema4Version);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_DecorativeObjects.size(), 1u);
    const CDecorativeObjects& decoration = *copy->m_DecorativeObjects.front();
    EXPECT_EQ(decoration.m_type, CDecorativeObjects::kNoDecorations);
    ASSERT_EQ(decoration.m_path.size(), 3u);
    EXPECT_EQ(decoration.m_path[1].GetPoint(), CPoint2D(40, 30));
    ASSERT_NE(copy->m_pRootFillOutline, nullptr);
    EXPECT_TRUE(copy->m_pRootFillOutline->m_EmbeddedObjects.empty());
}

TEST_F(ColumnOlderLayouts, GenerationWithDirectionLinesDropsTheDirectionRecords)
{
    auto column = PairColumn();
    auto line = std::make_unique<CVectorLine>();
    // The line runs from y -10 to y 50 and so crosses both rails, at 0 and 40.
    line->MainPoints().Append(CPoint2D(150, -10), PointKind::DirectionStart);
    line->MainPoints().Append(CPoint2D(160, 50), PointKind::DirectionEnd);
    column->m_auxList.push_back(std::move(line));
    // An empty record is enough, since the test looks only at whether the list and its flag are
    // cleared.
    column->m_directionPoints.push_back(DirectionPoints{});
    column->m_bHasDirectionPoints = 1;
    column->GenerateStitches(1);
    EXPECT_FALSE(column->m_stitches.empty());
    EXPECT_TRUE(column->m_directionPoints.empty());
    EXPECT_EQ(column->m_bHasDirectionPoints, 0);
}

} // namespace
} // namespace corvantia::testing
