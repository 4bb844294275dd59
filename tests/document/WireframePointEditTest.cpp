/*
 * Checks that moving one wireframe point through the page's edit reshapes the object that owns it,
 * as a step that can be undone. Each test builds an object, puts it into the empty design made by
 * the fixture and hands it with a point to Edit, which fills the shared page context and reads an
 * edit back from it. The test then shifts the edit's coordinates and calls Apply.
 */
#include "DocumentFixtures.h"

#include "document/pages/PageContext.h"
#include "document/pages/WireframePointEdit.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class WireframePointPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        // Inserted without an undo step, so a count of 1 after Apply is that of the edit alone.
        root = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    // The page context is shared and points to this fixture's document and a point in it, so it is
    // reset before they are destroyed.
    void TearDown() override { ResetPageContext(); }

    /// The page's edit of one point of the design's only object.
    WireframePointEdit Edit(COutlines& object, DigitizePoint& point)
    {
        // Selection, context and point must all be set before FromPageContext, which takes no
        // arguments.
        document.Selection() = {&object};
        SetPageContext(PageMode::kSelectionByPage, &document, nullptr);
        PageContext().selectedPoint = &point;
        return WireframePointEdit::FromPageContext();
    }

    COru4Doc document;
    CDesign* root = nullptr;
};

TEST_F(WireframePointPage, MovingAComplexFillsStartPointMovesItsOutline)
{
    auto made = std::make_unique<CCmplxFill>(nullptr);
    const CPoint2D square[] = {{0, 0}, {400, 0}, {400, 400}, {0, 400}};
    for (std::size_t i = 0; i < std::size(square); ++i)
        made->AddManualPoint(
            std::make_unique<DigitizePoint>(square[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    made->CalcWireframeAt({}, 4);
    // Taken before the move below, which gives the fill to the design and leaves made empty.
    CCmplxFill* fill = made.get();
    root->AddChild(std::move(made));
    std::vector<DigitizePoint*> points;
    fill->GetOutlinePoints(points);
    ASSERT_FALSE(points.empty());
    DigitizePoint* start = points.front();
    ASSERT_EQ(start->GetType(), PointKind::OutlineStart);

    WireframePointEdit edit = Edit(*fill, *start);
    edit.x -= 100;
    edit.y -= 50;
    ASSERT_TRUE(edit.Apply());
    CRect2D bounds;
    fill->GetBoundingRect(bounds, 0);
    // Either edge may be the smaller one. The start moved from (0, 0) while the other corners stay
    // at 0 or 400, so the smallest x is -100.
    EXPECT_EQ(std::min(bounds.left, bounds.right), -100.0);
    EXPECT_EQ(std::min(bounds.top, bounds.bottom), -50.0);
    EXPECT_EQ(start->GetPoint(), CPoint2D(-100, -50));
    EXPECT_EQ(start->GetType(), PointKind::OutlineStart);
    for (CCmplxFillOutline* outline : fill->GetOutlines()) {
        ASSERT_FALSE(outline->CurvePoints().empty());
        EXPECT_EQ(outline->CurvePoints().front().GetPoint(), CPoint2D(-100, -50)) << "the piece's outline follows";
    }
    EXPECT_EQ(document.GetUndoCount(), 1);
}

TEST_F(WireframePointPage, MovingAWidthPointOfASingleLineGivesItTheNewWidth)
{
    auto made = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    made->m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    made->m_mainPoints.Append(CPoint2D(500, 0), PointKind::Corner);
    const CPoint2D first(250, 0);
    const CPoint2D second(250, 40);
    made->SetWidthPoint(&first, WidthPointKind::kFirst);
    made->SetWidthPoint(&second, WidthPointKind::kSecond);
    made->m_nDigitizeMode = SinglelineStage::kComplete;
    made->CalcWireframeAt({}, 4);
    CSingleline* line = made.get();
    root->AddChild(std::move(made));
    // The width is the distance between the width points (250, 0) and (250, 40); raising the
    // second by 30 makes it 70.
    ASSERT_EQ(line->GetWidth(), 40.0);

    WireframePointEdit edit = Edit(*line, *line->WidthPoint2());
    EXPECT_EQ(edit.kind, WireframePointEdit::kFixedKind) << "a width point has no straight or curve choice";
    edit.y += 30;
    ASSERT_TRUE(edit.Apply());
    EXPECT_EQ(line->GetWidth(), 70.0);
    document.Undo();
    // Looked up again through the document, because undo may have put another object in the place
    // of line.
    const auto* restored = dynamic_cast<const CSingleline*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetWidth(), 40.0);
}

} // namespace
} // namespace corvantia::testing
