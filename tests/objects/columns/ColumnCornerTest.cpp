#include "objects/columns/Column.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

constexpr double kLeg = 300.0;
constexpr double kHalfWidth = 20.0;

/// A column 40 wide whose centre line turns by a corner of `degrees` (0 a hairpin, 180 straight on).
std::unique_ptr<CColumn1> Bent(double degrees)
{
    const double angle = degrees * std::numbers::pi / 180.0;
    const CPoint2D d2(-std::cos(angle), std::sin(angle));
    const CPoint2D n1(0, 1);
    const CPoint2D n2(-d2.y, d2.x);
    const CPoint2D a(0, 0);
    const CPoint2D c(kLeg, 0);
    const CPoint2D b = c + d2 * kLeg;
    const CPoint2D miter = (n1 + n2) * (1.0 / (1.0 + n1.x * n2.x + n1.y * n2.y));
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double side : {kHalfWidth, -kHalfWidth}) {
        DigitizePointList& rail = side > 0 ? column->m_rail1Points : column->m_rail2Points;
        rail.Append(a + n1 * side, PointKind::Corner);
        rail.Append(c + miter * side, PointKind::Corner);
        rail.Append(b + n2 * side, PointKind::Corner);
    }
    column->m_nCornerMaxSpan = 1000;
    column->CalcWireframeAt({}, 4);
    return column;
}

enum class Treatment { None, Cap, Miter, Smooth };

/// Which treatment the corner got, read from what the rail copies and the piece list show.
Treatment TreatmentOf(CColumn& column)
{
    DigitizePtArray rail1 = column.m_outlinePts1;
    DigitizePtArray rail2 = column.m_outlinePts2;
    const std::size_t before = rail1.size() + rail2.size();
    column.PrepareRails(rail1, rail2);
    const std::size_t added = rail1.size() + rail2.size() - before;
    if (!column.GetPieces().empty())
        return Treatment::Cap;
    if (added == 4)
        return Treatment::Smooth;
    return added == 0 ? Treatment::None : Treatment::Miter;
}

TEST(ColumnCorner, TheTreatmentFollowsTheAnglesAndLimits)
{
    struct Case {
        const char* name;
        double corner;
        float capAngle;
        float miterAngle;
        int flags;
        int maxSpan;
        Treatment expected;
    };
    constexpr int kAll = CornerFlag::kCap | CornerFlag::kMiterType1 | CornerFlag::kSmooth;
    const Case cases[] = {
        {"sharp corner: cap", 40, 45, 75, kAll, 1000, Treatment::Cap},
        {"between the limits: miter", 60, 45, 75, kAll, 1000, Treatment::Miter},
        {"equal limits: the miter wins", 40, 60, 60, kAll, 1000, Treatment::Miter},
        {"a cap too long falls back to the miter", 40, 45, 75, kAll, 10, Treatment::Miter},
        {"a cap too long without a miter is smoothed", 40, 45, 75, CornerFlag::kCap | CornerFlag::kSmooth, 10,
            Treatment::Smooth},
        {"above both limits: smooth", 100, 45, 75, kAll, 1000, Treatment::Smooth},
        {"open corners are not smoothed", 140, 45, 75, kAll, 1000, Treatment::None},
        {"no treatment chosen", 40, 45, 75, 0, 1000, Treatment::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto column = Bent(c.corner);
        column->m_fCornerAngleB = c.capAngle;
        column->m_fCornerAngleA = c.miterAngle;
        column->m_nCornerFlags = c.flags;
        column->m_nCornerMaxSpan = c.maxSpan;
        EXPECT_EQ(TreatmentOf(*column), c.expected);
    }
}

TEST(ColumnCorner, PiecesJoinWhereTheirLegsMeet)
{
    auto capped = Bent(90);
    capped->m_nCornerFlags = CornerFlag::kCap;
    capped->m_fCornerAngleB = 100.0f;
    capped->GenerateStitches(1);
    const auto& pieces = capped->GetPieces();
    ASSERT_EQ(pieces.size(), 2u);
    // The first leg ends and the cap begins on the inner corner point.
    EXPECT_EQ(pieces[0]->m_ExitPoint.GetPoint(), pieces[1]->m_EntryPoint.GetPoint());
    EXPECT_EQ(pieces[1]->m_outlinePts1.front().GetPoint(), pieces[1]->m_outlinePts2.front().GetPoint());
    EXPECT_FALSE(capped->m_stitches.empty());

    auto mitered = Bent(90);
    mitered->m_nCornerFlags = CornerFlag::kMiterType2;
    mitered->m_fCornerAngleA = 100.0f;
    mitered->GenerateStitches(1);
    ASSERT_EQ(mitered->GetPieces().size(), 2u);
    // At a right angle the two rungs meet at the outer corner: the second leg enters at its second-rail start.
    const CCol1Piece& second = *mitered->GetPieces()[1];
    EXPECT_EQ(second.m_EntryPoint.GetPoint(), second.m_outlinePts2.front().GetPoint());

    // Rails whose key points do not match are left alone, and an old piece list goes.
    mitered->m_rail1Points.InsertAt(1, std::make_unique<DigitizePoint>(CPoint2D(150, kHalfWidth), PointKind::Corner));
    mitered->CalcWireframeAt({}, 4);
    EXPECT_EQ(TreatmentOf(*mitered), Treatment::None);
    EXPECT_TRUE(mitered->GetPieces().empty());
}

} // namespace
} // namespace corvantia
