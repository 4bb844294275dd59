#include "objects/interpret/CombineOutlines.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorBooleans.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

Contour Square(double x0, double y0, double x1, double y1)
{
    Contour contour;
    for (const CPoint2D p : {CPoint2D(x0, y0), CPoint2D(x1, y0), CPoint2D(x1, y1), CPoint2D(x0, y1)})
        contour.push_back({p, PointKind::Corner, {}, {}});
    return contour;
}

std::unique_ptr<CVectorFill> VectorSquare(double x0, double y0, double x1, double y1, int colour)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    fill->SetFillColor(colour);
    fill->SetContours({Square(x0, y0, x1, y1)});
    return fill;
}

std::unique_ptr<CCmplxFill> ComplexSquare(double x0, double y0, double x1, double y1)
{
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    const Contour square = Square(x0, y0, x1, y1);
    for (std::size_t i = 0; i < square.size(); ++i)
        fill->AddManualPoint(
            std::make_unique<DigitizePoint>(square[i].position, i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    fill->CalcWireframeAt({}, 4);
    return fill;
}

/// The contours of a result: an outline group's outlines or a vector fill's parts.
std::vector<Contour> ResultContours(COutlines& result)
{
    if (auto* vector = dynamic_cast<CVectorFill*>(&result))
        return ObjectContours(*vector);
    std::vector<Contour> contours;
    if (auto* group = dynamic_cast<COutlineGroup*>(&result))
        for (const auto& child : group->Children())
            for (Contour& contour : ReadContours(*child, child->MainPoints()))
                contours.push_back(std::move(contour));
    return contours;
}

double Area(const std::vector<Contour>& contours)
{
    double area = 0.0;
    for (const Contour& contour : contours)
        area += SignedArea(contour) / 2.0;
    return std::abs(area);
}

struct Case {
    const char* name;
    int mode;
    /// The area of the answer and whether a point lies inside it.
    double area;
    CPoint2D inside;
    CPoint2D outside;
};

TEST(CombineOutlines, OverlappingFillsAreUnitedOrCut)
{
    RegisterDesignCoreClasses();
    // Two 400-unit squares overlapping in a 200-unit square.
    const std::vector<Case> cases{{"united", CombineRequest::kMerge, 280000.0, {500, 500}, {100, 500}},
        {"cut", CombineRequest::kSubtract, 120000.0, {100, 100}, {300, 300}}};
    for (const bool complex : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (complex ? " complex fills" : " vector fills"));
            std::vector<std::unique_ptr<COutlines>> sources;
            if (complex) {
                sources.push_back(ComplexSquare(0, 0, 400, 400));
                sources.push_back(ComplexSquare(200, 200, 600, 600));
            } else {
                sources.push_back(VectorSquare(0, 0, 400, 400, 0xFF));
                sources.push_back(VectorSquare(200, 200, 600, 600, 0xFF));
            }
            std::vector<std::unique_ptr<COutlines>> results;
            CombineRequest request;
            request.mode = c.mode;
            request.vectorFills = !complex;
            ASSERT_TRUE(CombineOutlines({sources[0].get(), sources[1].get()}, results, request));
            ASSERT_EQ(results.size(), 1u);
            const std::vector<Contour> contours = ResultContours(*results[0]);
            ASSERT_FALSE(contours.empty());
            EXPECT_NEAR(Area(contours), c.area, c.area * 0.02);
            int inside = 0;
            int outside = 0;
            for (const Contour& contour : contours) {
                inside += InsidePolygon(contour, c.inside) ? 1 : 0;
                outside += InsidePolygon(contour, c.outside) ? 1 : 0;
            }
            EXPECT_EQ(inside % 2, 1);
            EXPECT_EQ(outside % 2, 0);
        }
}

TEST(CombineOutlines, NothingToSendGivesNothing)
{
    std::vector<std::unique_ptr<COutlines>> results;
    EXPECT_FALSE(CombineOutlines({}, results, CombineRequest()));
    auto empty = std::make_unique<CVectorFill>(nullptr);
    EXPECT_FALSE(CombineOutlines({empty.get()}, results, CombineRequest()));
    EXPECT_TRUE(results.empty());
}

TEST(CombineOutlines, TheVectorBooleansUniteThroughTheInterpreterInTheFirstOnesPlace)
{
    RegisterDesignCoreClasses();
    ASSERT_NE(GetOutlineShapeEvaluator(), nullptr);
    std::vector<std::unique_ptr<COutlines>> design;
    design.push_back(VectorSquare(-500, -500, -400, -400, 0x00FF00));
    design.push_back(VectorSquare(0, 0, 400, 400, 0x0000FF));
    design.push_back(VectorSquare(200, 200, 600, 600, 0xFF0000));
    std::vector<COutlines*> operands{design[1].get(), design[2].get()};
    ASSERT_EQ(CombineVectorElements(design, operands), 1);
    ASSERT_EQ(design.size(), 2u);
    auto* united = dynamic_cast<CVectorFill*>(design[1].get());
    ASSERT_NE(united, nullptr);
    EXPECT_EQ(operands, std::vector<COutlines*>{united});
    EXPECT_EQ(united->GetFillColor(), 0x0000FF);
    EXPECT_NEAR(Area(ObjectContours(*united)), 280000.0, 5600.0);
}

} // namespace
} // namespace corvantia
