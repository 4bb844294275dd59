/*
 * Checks how a named pattern is laid into a column as split outlines and how these then cut the
 * column's stitches. The fixture registers the classes and fills a fake pattern library; tests
 * build a column with EdgeFilledColumn, apply a pattern directly or through the property store,
 * and look at the children of the column's root outline. Inlaid and Centre read those children
 * back. The last test compares stitches with and without a pattern and also writes a picture of
 * both columns.
 */
#include "geometry/transform/AffineTransformation.h"
#include "objects/FakePatternLibrary.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnProperties.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "properties/store/PropManagerBase.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

using Objects = std::vector<std::unique_ptr<COutlines>>;
constexpr int kCategory = testing::FakePatternLibrary::kCategoryPattern;

/// A square split outline of the side about the origin, as pattern fills hold them.
std::unique_ptr<COutlines> SquareOutline(double side)
{
    // A side of 60 gives corners at -30 and 30 on both axes.
    COutlineGroup group(nullptr);
    const double h = side / 2.0;
    group.AddFillOutline({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
    // The group keeps its own child and ends with this function; the clone is what outlives it.
    std::unique_ptr<COutlines> outline = group.Children().front()->Clone();
    static_cast<CCmplxFillOutline&>(*outline).SetOutlineKind(OutlineType::kSplit);
    return outline;
}

// The column covers 0 to 400 by 0 to 120, so its centre is (200, 60), the point that most
// expectations below are worked out from.
std::unique_ptr<CColumn1> EdgeFilledColumn()
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x = 0.0; x <= 400.0; x += 100.0) {
        column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 120.0), PointKind::Corner);
    }
    column->m_stitchParam.m_nStitchKind = 4;
    column->CalcWireframeAt({}, 4);
    return column;
}

class ColumnPatternInlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDesignCoreClasses();
        RegisterFillClasses();
        // A pattern is given as a function that builds new objects on each call, so their
        // ownership can be passed on without emptying the library.
        m_library.Add(kCategory, "Square", [] {
            Objects objects;
            objects.push_back(SquareOutline(60));
            return objects;
        });
        // Unlike the square, this one is not an outline and does not lie about the origin: its
        // points run from 0 to 40, with the centre at (20, 20).
        m_library.Add(kCategory, "Drawn", [] {
            Objects objects;
            auto walk = std::make_unique<CWalk>();
            for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(40, 0), CPoint2D(40, 40), CPoint2D(0, 40)})
                walk->MainPoints().Append(p, PointKind::Corner);
            walk->CalcWireframeAt({}, 4);
            objects.push_back(std::move(walk));
            return objects;
        });
    }

    // The pointers are borrowed from the column, and the list is empty when there is no root
    // outline. Fetch it again after a change to the inlay, as the tests do.
    static std::vector<const CCmplxFillOutline*> Inlaid(const CColumn& column)
    {
        std::vector<const CCmplxFillOutline*> outlines;
        if (const CCmplxFillOutline* root = column.GetRootFillOutline())
            for (const auto& child : root->ChildOutlines())
                outlines.push_back(child.get());
        return outlines;
    }

    // GetBoundingRect is not const, hence the cast. The mean of two sides is the same whichever of
    // them is larger.
    static CPoint2D Centre(const CCmplxFillOutline& outline)
    {
        CRect2D rect;
        const_cast<CCmplxFillOutline&>(outline).GetBoundingRect(rect, 0);
        return {(rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0};
    }

    // ApplyPattern gets a name and no library, so the tests never hand this object over; as a
    // member it lives for the whole test.
    testing::FakePatternLibrary m_library;
};

TEST_F(ColumnPatternInlay, APatternIsInlaidOnceAtTheColumnsCentre)
{
    auto column = EdgeFilledColumn();
    ASSERT_TRUE(column->ApplyPattern("Square"));
    auto outlines = Inlaid(*column);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->GetSplitKind(), SplitKind::kTiled);
    EXPECT_EQ(Centre(*outlines[0]), CPoint2D(200, 60));

    // Moved by hand, a new pattern takes the old one's place; there is one set of outlines.
    column->m_pRootFillOutline->ChildOutlines().front()->Move(-100, 0);
    ASSERT_TRUE(column->ApplyPattern("Square"));
    outlines = Inlaid(*column);
    ASSERT_EQ(outlines.size(), 1u);
    // 200 - 100 = 100: the centre comes from where the old outline was moved to, not from the
    // column.
    EXPECT_EQ(Centre(*outlines[0]), CPoint2D(100, 60));

    // An unknown pattern removes the old outlines and answers false.
    EXPECT_FALSE(column->ApplyPattern("Missing"));
    EXPECT_TRUE(Inlaid(*column).empty());
}

TEST_F(ColumnPatternInlay, TheInlayMovesWithItsColumn)
{
    auto column = EdgeFilledColumn();
    ASSERT_TRUE(column->ApplyPattern("Square"));
    column->Move(30, -20);
    const auto outlines = Inlaid(*column);
    ASSERT_EQ(outlines.size(), 1u);
    // The column's move is added to the centre: 200 + 30 and 60 - 20.
    EXPECT_EQ(Centre(*outlines[0]), CPoint2D(230, 40));
}

TEST_F(ColumnPatternInlay, OtherObjectsOfThePatternBecomeSplitOutlines)
{
    auto column = EdgeFilledColumn();
    ASSERT_TRUE(column->ApplyPattern("Drawn"));
    const auto outlines = Inlaid(*column);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->GetOutlineKind(), OutlineType::kSplit);
    // The walk's own centre at (20, 20) must not shift the result; the pattern is placed by its
    // middle.
    EXPECT_EQ(Centre(*outlines[0]), CPoint2D(200, 60));
}

TEST_F(ColumnPatternInlay, APatternChosenOnThePropertySheetIsInlaid)
{
    auto source = EdgeFilledColumn();
    // Only the name is set in the style. No pattern is applied, so the source has no outlines of
    // its own.
    source->Style().PatternFillName = "Square";
    CPropManager store;
    ApplyColumnProperties(store, source.get(), nullptr);
    EXPECT_TRUE(Inlaid(*source).empty()) << "showing the values changes nothing";

    auto target = EdgeFilledColumn();
    // Up to here the store has collected the source's values. From now on the same store gives
    // them out, so the next call changes the target.
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplyColumnProperties(store, target.get(), nullptr);
    ASSERT_EQ(Inlaid(*target).size(), 1u);
    EXPECT_EQ(Centre(*Inlaid(*target)[0]), CPoint2D(200, 60));
    // Nothing here calls GenerateStitches, so applying the properties has to produce the stitches
    // as well.
    EXPECT_GT(target->GetStitchCount(), 0);

    // The same name applied again leaves the inlay as the user placed it.
    target->m_pRootFillOutline->ChildOutlines().front()->Move(-100, 0);
    // This differs from ApplyPattern, which puts a new outline in place even when the name is the
    // same.
    ApplyColumnProperties(store, target.get(), nullptr);
    ASSERT_EQ(Inlaid(*target).size(), 1u);
    EXPECT_EQ(Centre(*Inlaid(*target)[0]), CPoint2D(100, 60));
}

TEST_F(ColumnPatternInlay, UnderAScaledPlacementThePatternKeepsItsOwnSize)
{
    // Declared before the column so that it is destroyed after it: the column and its outlines
    // refer to this very object, as the address checks below show.
    CAffineTransformation placement;
    placement.Scale(2.0, 2.0);
    auto column = EdgeFilledColumn();
    column->SetTransformation(&placement);
    // The wireframe from EdgeFilledColumn was made without the placement, so it is calculated
    // again before the pattern is applied.
    column->CalcWireframeAt({}, 4);
    ASSERT_TRUE(column->ApplyPattern("Square"));
    const auto outlines = Inlaid(*column);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->GetTransformation(), &placement);
    EXPECT_EQ(column->GetRootFillOutline()->GetTransformation(), &placement);

    // The column shows 800 by 240 with its centre at (400, 120), which is (200, 60) of its points; the square
    // lies there at half its size, so that the placement shows it 60 wide.
    EXPECT_EQ(Centre(*outlines[0]), CPoint2D(200, 60));
    CRect2D rect;
    const_cast<CCmplxFillOutline*>(outlines[0])->GetBoundingRect(rect, 0);
    // 60 divided by the scale of 2 gives 30. The absolute value is taken because the sides of the
    // rectangle may come in either order.
    EXPECT_NEAR(std::fabs(rect.right - rect.left), 30.0, 1e-9);
    EXPECT_NEAR(std::fabs(rect.top - rect.bottom), 30.0, 1e-9);

    // Applied again, one square, in the same place and at the same size.
    ASSERT_TRUE(column->ApplyPattern("Square"));
    ASSERT_EQ(Inlaid(*column).size(), 1u);
    EXPECT_EQ(Centre(*Inlaid(*column)[0]), CPoint2D(200, 60));
}

/// How many needle points of the column lie on the upright line at x, inside the column.
int NeedlePointsOnLine(const CColumn& column, double x)
{
    // A point counts when it is less than half a unit from the line. The limits on y leave out the
    // rails at 0 and 120, where the ends of rows would count even without a cut.
    constexpr double kOnLine = 0.5;
    return static_cast<int>(std::count_if(column.Stitches().begin(), column.Stitches().end(), [x](const auto& s) {
        const CPoint2D p = s.GetPoint2D();
        return std::fabs(p.x - x) < kOnLine && p.y > 1.0 && p.y < 119.0;
    }));
}

TEST_F(ColumnPatternInlay, AnInlaidPatternCutsTheEdgeFillsRowsAlongItsOutline)
{
    auto plain = EdgeFilledColumn();
    // The plain column has to be generated by hand; for the other, ApplyPattern already does it,
    // as the stitch count below confirms.
    plain->GenerateStitches(1);
    auto inlaid = EdgeFilledColumn();
    ASSERT_TRUE(inlaid->ApplyPattern("Square"));
    ASSERT_GT(inlaid->GetStitchCount(), 100);

    // The square repeats every 60 units from its place at 170..230: every row that crosses one of its upright
    // sides is cut there, so a line of needle points marks each side; the rows of the plain fill run through.
    const int rows = static_cast<int>(120.0 / inlaid->m_stitchParam.m_dDensity);
    // The square about (200, 60) has its sides at 170 and 230; steps of 60 give the others. The
    // next ones, -10 and 410, would lie outside the column.
    for (const double side : {50.0, 110.0, 170.0, 230.0, 290.0, 350.0}) {
        SCOPED_TRACE(side);
        EXPECT_GE(NeedlePointsOnLine(*inlaid, side), rows * 3 / 4);
        EXPECT_LT(NeedlePointsOnLine(*plain, side), rows / 4);
    }

    PictureSurface surface(860, 600);
    COutlineDrawParams params(surface, 100, {0x600080});
    params.SetColor(0x600080);
    // Doubles the size and turns y upwards: y 0 to 120 lands on 280 to 40 here and on 580 to 340
    // for the second column, so the two do not overlap.
    surface.SetTransform(SurfaceMatrix{2, 0, 0, -2, 30, 280});
    plain->Draw(params);
    surface.SetTransform(SurfaceMatrix{2, 0, 0, -2, 30, 580});
    inlaid->Draw(params);
    // Needle points, where a split shows.
    surface.SetTransform(SurfaceMatrix{});
    // The transform is back to identity, so the same mapping is worked out by hand and must be
    // kept in step with the matrices above. The point (200, 60) of the plain column lands on pixel
    // (430, 160).
    for (const auto& [column, top] : {std::pair{plain.get(), 280}, std::pair{inlaid.get(), 580}})
        for (const CExpandedPoint& stitch : column->Stitches()) {
            const CPoint2D p = stitch.GetPoint2D();
            const int x = static_cast<int>(std::lround(2 * p.x + 30));
            const int y = static_cast<int>(std::lround(top - 2 * p.y));
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    surface.SetPixel({x + dx, y + dy}, 0x0000E0);
        }
    const auto path = std::filesystem::path(::testing::TempDir()) / "column-inlay.png";
    // An empty string from WritePng means success. The picture's contents are not compared; its
    // path is printed for whoever wants to look at it.
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia
