/*
 * Tests scaling of selected objects, first in the plain value class and then through the scale
 * page. CScaleValues keeps sizes and percentages in step, while the page adds the edits, the
 * stitch factors and the column width fields. The page tests add objects to the fixture's design,
 * select them, open the page, type into its edits and apply. Geometry is then compared through
 * bounding rectangles in points, whereas typed sizes are in the user's unit.
 */
#include "SelectionPages.h"
#include "app/panels/classic/ScaleProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Builds a run through the given points. The stitch length and the parameter record are set before
// the wireframe and the stitches are made.
std::unique_ptr<CWalk> Walk(std::initializer_list<CPoint2D> points, double stitchLength = 30.0)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, 2);
    walk->SetStitchLength(stitchLength);
    walk->GetParamsRecord(walk->Style(), walk->ObjectType(), 1, 0);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

// A column between two straight rails 300 points long and 60 apart. The rails get their points in
// pairs, and spacing is the distance that a density factor later divides.
std::unique_ptr<CColumn1> Column(double spacing)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (const double x : {0.0, 300.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0), 2);
        column->m_rail2Points.Append(CPoint2D(x, 60), 2);
    }
    column->m_stitchParam.m_dDensity = spacing;
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    return column;
}

CRect2D Bounds(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return rect;
}

// Replaces the text by real key events, so the page sees a user's edit. Taking the focus also
// makes the previously focused edit lose it, which is when that edit's linked fields are updated.
// The last edit typed into keeps the focus.
void Type(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

class ScalePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CScaleProp::kPageId, [] { return std::make_unique<CScaleProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override { ResetPageContext(); }

    // The design takes ownership; the returned pointer, taken before the move, is for looking at
    // the object and must not be deleted.
    template <class Object> Object* Add(std::unique_ptr<Object> object)
    {
        Object* added = object.get();
        design->AddChild(std::move(object));
        return added;
    }
    // Select the objects before calling this, because the page is prepared for the current
    // selection.
    PreparedPageSet Open() { return ShowSelectionPages(document, CScaleProp::kPageId); }
    static CScaleProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CScaleProp&>(*prepared.pages.front());
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST(ScaleValues, TypedSizesAndPercentagesUpdateTheLinkedFields)
{
    // The length of 100 points in the user's design unit, so the expected sizes hold whatever unit
    // is set.
    const double mm = CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, 100.0, nullptr, false);
    CScaleValues values;
    values.startWidth = values.width = 4 * mm;
    values.startHeight = values.height = 2 * mm;
    values.proportional = true;
    values.horizontal = 150.0;
    // The start sizes are the base for the percentages: 150 percent of 4 gives a width of 6, and
    // the proportional link carries 150 over to the height, 2 to 3.
    values.HorizontalChanged();
    EXPECT_DOUBLE_EQ(values.width, 6 * mm);
    EXPECT_DOUBLE_EQ(values.vertical, 150.0);
    EXPECT_DOUBLE_EQ(values.height, 3 * mm);
    values.proportional = false;
    values.height = 1 * mm;
    // Works the other way round, from size to percentage: a height of 1 against the start height
    // of 2 is 50 percent.
    values.HeightChanged();
    EXPECT_DOUBLE_EQ(values.vertical, 50.0);
    EXPECT_DOUBLE_EQ(values.horizontal, 150.0) << "without Proportional the other axis stays";
    values.proportional = true;
    values.ProportionalTicked();
    EXPECT_DOUBLE_EQ(values.vertical, 150.0) << "the horizontal percentage, not 100, wins";
}

TEST_F(ScalePage, TwoHundredPercentProportionalDoublesAboutTheCommonCentre)
{
    CWalk* left = Add(Walk({{0, 0}, {100, 0}, {100, 100}}));
    CWalk* line = Add(Walk({{300, 50}, {500, 50}}));
    document.Selection() = {left, line};
    // Recorded before the apply, since the line's height is later compared with its own earlier
    // rectangle and not with a fixed number.
    const CRect2D flat = Bounds(*line);
    PreparedPageSet prepared = Open();
    ASSERT_EQ(prepared.pages.size(), 1u);
    CScaleProp& page = Page(prepared);
    EXPECT_TRUE(page.ProportionalCheck().isChecked());
    EXPECT_EQ(page.HorizontalEdit().text(), "100");
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared.sheet->grab().save(QString("%1/scale-page.png").arg(folder));

    Type(page.HorizontalEdit(), "200");
    page.WidthEdit().setFocus(); // leaving the edit updates its linked fields
    EXPECT_EQ(page.VerticalEdit().text(), "200");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    // The common rectangle (0, 0)-(500, 100) doubles about its centre (250, 50).
    const CRect2D a = Bounds(*left);
    // Every coordinate moves to twice its distance from the centre: x = 0 becomes 250 - 2 * 250 =
    // -250, and y = 100 becomes 50 + 2 * 50 = 150.
    EXPECT_DOUBLE_EQ(a.left, -250.0);
    EXPECT_DOUBLE_EQ(a.right, -50.0);
    EXPECT_DOUBLE_EQ(a.bottom, -50.0);
    EXPECT_DOUBLE_EQ(a.top, 150.0);
    const CRect2D b = Bounds(*line);
    // The line scales about the common centre and not its own: 300 becomes 250 + 2 * 50 = 350, and
    // 500 becomes 750.
    EXPECT_DOUBLE_EQ(b.left, 350.0);
    EXPECT_DOUBLE_EQ(b.right, 750.0);
    EXPECT_DOUBLE_EQ(b.top, flat.top) << "a flat line stays flat";
    EXPECT_DOUBLE_EQ(b.bottom, flat.bottom);
    EXPECT_EQ(line->m_mainPoints.front()->GetPoint(), CPoint2D(350, 50));
    EXPECT_EQ(document.GetUndoCount(), 1);
}

TEST_F(ScalePage, ATypedWidthCountsWhenApplyComesBeforeLeavingTheEdit)
{
    CWalk* walk = Add(Walk({{0, 0}, {400, 0}, {400, 200}}));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open();
    CScaleProp& page = Page(prepared);
    // Unticked so that the width can change alone; the height must still be 200 after the apply.
    page.ProportionalCheck().click();
    ASSERT_FALSE(page.Values().proportional);
    const double half = CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, 200.0, nullptr, false);
    // The focus stays in the width edit, so its linked percentage has not been updated by leaving
    // it. ApplyPages has to take the typed width into account by itself.
    Type(page.WidthEdit(), QString::number(half));
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    const CRect2D rect = Bounds(*walk);
    EXPECT_DOUBLE_EQ(rect.right - rect.left, 200.0);
    EXPECT_DOUBLE_EQ(rect.top - rect.bottom, 200.0);
    // Ticks Proportional again, the state in which the 200 percent test expects the page to open.
    page.ProportionalCheck().click();
}

TEST_F(ScalePage, TheStitchFactorsAdjustWalksAndColumns)
{
    CWalk* walk = Add(Walk({{0, 0}, {400, 0}}, 40.0));
    CColumn1* column = Add(Column(4.0));
    document.Selection() = {walk, column};
    PreparedPageSet prepared = Open();
    CScaleProp& page = Page(prepared);
    EXPECT_TRUE(page.FactorEdit(0).isEnabled()) << "column density";
    EXPECT_FALSE(page.FactorEdit(2).isEnabled()) << "no fills";
    // Factor 0 is the column density and factor 1 the walk stitch length. A density of 200 percent
    // halves the spacing from 4.0 to 2.0, while 50 percent multiplies the length directly, 40 to
    // 20.
    Type(page.FactorEdit(0), "200");
    Type(page.FactorEdit(1), "50");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_DOUBLE_EQ(walk->GetStitchLength(), 20.0);
    EXPECT_DOUBLE_EQ(column->m_stitchParam.m_dDensity, 2.0) << "twice as dense";
    const CRect2D rect = Bounds(*walk);
    EXPECT_DOUBLE_EQ(rect.right - rect.left, 400.0) << "the size stays at 100 percent";
}

TEST_F(ScalePage, AColumnWidthOutsideItsRangeIsRefused)
{
    CColumn1* column = Add(Column(4.0));
    document.Selection() = {column};
    PreparedPageSet prepared = Open();
    CScaleProp& page = Page(prepared);
    EXPECT_TRUE(page.ColumnXEdit().isEnabled());
    // The copy to Y happens while typing, with the focus still in X. The refusal comes later, when
    // UpdateData(true) reads the edits and returns false.
    Type(page.ColumnXEdit(), "5");
    EXPECT_EQ(page.ColumnYEdit().text(), "5") << "Lock copies X to Y";
    EXPECT_FALSE(page.UpdateData(true));
}

} // namespace
} // namespace corvantia::testing
