/*
 * Checks that a boolean on two selected fills changes the design's children, the selection and the
 * undo list together. Each test builds a design in memory, inserts it into a document, selects two
 * children and applies one command. Results are measured by area, so the order or number of
 * outline points does not matter. Fixtures must be registered before the document is made, and the
 * shape evaluator is global state that a test has to put back.
 */
#include "DocumentFixtures.h"

#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorBooleans.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"

#include <cmath>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Corners run round the square from (x0, y0), x first. The wireframe is calculated here so that
// callers can add the group to a design straight away.
std::unique_ptr<COutlineGroup> Square(double x0, double y0, double side)
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
    group->CalcWireframeAt({}, 4);
    return group;
}

// Combining fill groups replaces the selection by their union where the first of them stood, as one undo step.
TEST(ElementBooleans, ACombineIsOneUndoStep)
{
    RegisterDocumentFixtures();
    RegisterFillClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitched(kRed, {{0, 0}, {10, 5}}));
    design->AddChild(Square(0, 0, 300));
    design->AddChild(Square(200, 200, 300));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    // Inserting the design may itself have added undo steps, so later counts are taken relative to
    // this one.
    const std::size_t steps = document.UndoSteps().size();
    // Child 0 is the stitched object, which stays out of the selection; the fills are children 1
    // and 2.
    document.Selection() = {inserted->GetChild(1), inserted->GetChild(2)};
    ASSERT_TRUE(document.CanApplyBoolean());
    ASSERT_TRUE(document.ApplyFillBoolean(COru4Doc::CommandBoolean::Combine, 40155));
    // Three children less the two operands plus one union leave two, with the union at index 1.
    ASSERT_EQ(inserted->GetChildCount(), 2);
    EXPECT_EQ(inserted->GetChild(1)->ObjectType(), ObjectTypeCode::kOutlineGroup);
    ASSERT_EQ(document.Selection().size(), 1u);
    EXPECT_EQ(document.Selection().front(), inserted->GetChild(1));
    EXPECT_EQ(document.UndoSteps().size(), steps + 1);
    document.Undo();
    // The design and its children are looked up again after the undo, as pointers taken earlier
    // may no longer belong to the document.
    CDesign& restored = *document.GetDesign(0);
    ASSERT_EQ(restored.GetChildCount(), 3);
    // For these groups the value at 0 is compared with an area, 300 * 300 = 90000. Its sign is
    // dropped, so the direction of the outline has no influence.
    for (int i : {1, 2})
        EXPECT_NEAR(std::abs(restored.GetChild(i)->GetColumnWidthAt(0)), 300.0 * 300.0, 1.0);

    // Without a fill first there is nothing to do, and without a shape evaluator nothing can be asked.
    document.Selection() = {document.GetDesign(0)->GetChild(0)};
    EXPECT_FALSE(document.ApplyFillBoolean(COru4Doc::CommandBoolean::Subtract, 40156));
    IOutlineShapeEvaluator* installed = GetOutlineShapeEvaluator();
    SetOutlineShapeEvaluator(nullptr);
    EXPECT_FALSE(document.CanApplyBoolean());
    // The evaluator is global, so it goes back for later tests. The check above is an EXPECT,
    // which lets control reach this line even when it fails.
    SetOutlineShapeEvaluator(installed);
}

std::unique_ptr<CVectorFill> VectorSquare(double x0, double y0, double side)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    Contour contour;
    for (const CPoint2D p :
        {CPoint2D(x0, y0), CPoint2D(x0 + side, y0), CPoint2D(x0 + side, y0 + side), CPoint2D(x0, y0 + side)})
        contour.push_back({p, PointKind::Corner, {}, {}});
    fill->SetContours({contour});
    return fill;
}

// Vector fills are cut through the object interpreter: the first loses what the second covers, in one undo step.
TEST(ElementBooleans, VectorFillsAreCutThroughTheInterpreter)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(VectorSquare(0, 0, 400));
    design->AddChild(VectorSquare(200, 200, 400));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    const std::size_t steps = document.UndoSteps().size();
    document.Selection() = {inserted->GetChild(0), inserted->GetChild(1)};
    ASSERT_TRUE(document.CanApplyBoolean());
    ASSERT_TRUE(document.ApplyFillBoolean(COru4Doc::CommandBoolean::Subtract, 40156));
    EXPECT_EQ(document.UndoSteps().size(), steps + 1);
    // Subtracting keeps the second operand, so the count stays at two and the cut fill remains at
    // index 0.
    ASSERT_EQ(inserted->GetChildCount(), 2);
    auto* cut = dynamic_cast<CVectorFill*>(inserted->GetChild(0));
    ASSERT_NE(cut, nullptr);
    double area = 0.0;
    for (const Contour& contour : ObjectContours(*cut))
        area += SignedArea(contour) / 2.0;
    // The squares overlap from 200 to 400 on both axes, so 160000 - 40000 = 120000 should remain.
    // SignedArea gives twice the area, hence the halving above, and summing with signs lets holes
    // count against outer contours.
    EXPECT_NEAR(std::abs(area), 400.0 * 400.0 - 200.0 * 200.0, 2000.0);
    document.Undo();
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 2);
}

} // namespace
} // namespace corvantia::testing
