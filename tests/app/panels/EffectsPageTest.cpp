/*
 * Exercises the classic effects page of a column by opening it in a real property sheet, working
 * its widgets and reading the column back after the sheet applies. The helpers build a column with
 * a given curve type, hand it to the design and open the requested pages; the pages find their
 * objects through the document's selection, so it has to be set before the sheet is opened. One
 * test needs no document and checks how stored curve types translate to a shown preset plus an
 * invert flag.
 */
#include "PageMessages.h"
#include "app/panels/classic/AccordionProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/AccordionView.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"
#include "styles/SpecialEffects.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Builds a column 300 long between two rails 60 apart. With kNone the effects pointer is not set
// here and the density bit is not raised, which the tests use to see the page create effects
// itself.
std::unique_ptr<CColumn1> Column(int curveType)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (const double x : {0.0, 300.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0), 2);
        column->m_rail2Points.Append(CPoint2D(x, 60), 2);
    }
    if (curveType != CurveType::kNone) {
        column->m_pEffects = std::make_unique<CSpecialEffects>();
        column->m_pEffects->SetCustomDensityType(curveType);
        // The type alone is not the whole state: bit 0x4 marks the custom density and sits beside
        // the two edge bits, so the three together read as 0x7.
        column->m_stitchParam.m_nFlags |= 0x4;
    }
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    return column;
}

class EffectsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        // Pages are made by factories looked up by id, so both must be registered before a sheet
        // is prepared. The column page is needed for the test that reaches the effects through its
        // button.
        RegisterClassicPage(CAccordionProp::kPageId, [] { return std::make_unique<CAccordionProp>(); });
        RegisterClassicPage(CColumnProp::kPageId, [] { return std::make_unique<CColumnProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    // The page context lives outside the fixture, so it is reset here to keep one test's sheet
    // from leaking into the next.
    void TearDown() override { ResetPageContext(); }

    // Takes the raw pointer before the move, because the design owns the column afterwards. The
    // pointer stays usable only while the design keeps that child.
    CColumn1* Add(std::unique_ptr<CColumn1> column)
    {
        CColumn1* added = column.get();
        design->AddChild(std::move(column));
        return added;
    }
    // Opens the effects page unless other page bits are given. The sheet is shown only when at
    // least one page was prepared, and the short wait lets Qt deliver the show and layout events
    // before a test clicks or grabs.
    PreparedPageSet Open(std::uint32_t pages = static_cast<std::uint32_t>(CAccordionProp::kPageId))
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = pages;
        set.mode = PageMode::kSelection;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }
    // The cast is unchecked: it holds only for a set opened with the default page and with at
    // least one page in it.
    static CAccordionProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CAccordionProp&>(*prepared.pages.front());
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

// Every inverted type must survive the trip to preset plus flag and back, otherwise opening and
// applying the page would change a stored curve.
TEST(CurveTypes, InvertedTypesShowAsTheirPresetAndStoreBack)
{
    for (int stored = CurveType::kFirstInverted; stored <= CurveType::kLastInverted; ++stored) {
        int type = 0;
        bool invert = false;
        CEffectsValues::ShownType(stored, type, invert);
        EXPECT_TRUE(invert);
        EXPECT_EQ(CEffectsValues::StoredType(type, invert), stored);
    }
    // The flag starts out true here so that the false expected below proves ShownType writes it
    // instead of leaving it alone.
    int type = 0;
    bool invert = true;
    CEffectsValues::ShownType(CurveType::kCustomAlt, type, invert);
    EXPECT_EQ(type, CurveType::kCustom);
    EXPECT_FALSE(invert);
}

TEST_F(EffectsPage, AnInvertedConvexCurveShowsConvexWithInvertAndStoresEight)
{
    CColumn1* column = Add(Column(8));
    document.Selection() = {column};
    PreparedPageSet prepared = Open();
    ASSERT_EQ(prepared.pages.size(), 1u);
    CAccordionProp& page = Page(prepared);
    EXPECT_EQ(page.CurveList().currentText(), "Convex");
    EXPECT_EQ(page.InvertCheck().checkState(), Qt::Checked);
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared.sheet->grab().save(QString("%1/effects-page.png").arg(folder));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to reach the page's handler.
    page.EdgeList().setCurrentIndex(3);
    emit page.EdgeList().activated(3);
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    ASSERT_NE(column->m_pEffects, nullptr);
    EXPECT_EQ(column->m_pEffects->GetCustomDensityType(), 8);
    // Edge entry 3 stands for both edges, the two low bits 0x3; with the density bit 0x4 kept from
    // before, the mask reads 0x7.
    EXPECT_EQ(column->m_stitchParam.m_nFlags & 0x7, 0x7) << "both edges and the custom density";
    EXPECT_FALSE(column->m_pEffects->GetCurve().empty()) << "the curve is sampled from its points";
}

TEST_F(EffectsPage, DifferentCurvesShowAMixAndKeepTheirOwn)
{
    CColumn1* linear = Add(Column(CurveType::kLinear));
    CColumn1* wave = Add(Column(CurveType::kWave));
    document.Selection() = {linear, wave};
    PreparedPageSet prepared = Open();
    CAccordionProp& page = Page(prepared);
    EXPECT_EQ(page.CurveList().currentText(), "Accordion Mix");
    EXPECT_FALSE(page.View().isEnabled());
    // Changes a field unrelated to the curve, so applying has something to store while the mixed
    // curve entry must not overwrite either column's type.
    page.EdgeList().setCurrentIndex(1);
    emit page.EdgeList().activated(1);
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(linear->m_pEffects->GetCustomDensityType(), CurveType::kLinear);
    EXPECT_EQ(wave->m_pEffects->GetCustomDensityType(), CurveType::kWave);
}

TEST_F(EffectsPage, AMinimumAboveTheMaximumIsRefusedAndEqualOnesAreTaken)
{
    Messages messages;
    CColumn1* column = Add(Column(CurveType::kLinear));
    document.Selection() = {column};
    PreparedPageSet prepared = Open();
    CAccordionProp& page = Page(prepared);
    // The edits hold display units, so 10 points are converted first. The minimum is then twice
    // the maximum and is refused with one message; lowering it to the same value makes the pair
    // acceptable.
    const double ten = CurrentHost().Units().FromPoints(PV_DENSITY, 10.0, nullptr, false);
    page.MinimumEdit().setText(QString::number(ten * 2));
    page.MaximumEdit().setText(QString::number(ten));
    EXPECT_FALSE(page.UpdateData(true));
    ASSERT_EQ(messages.told.size(), 1u);
    EXPECT_NE(messages.told[0].find("The maximum must be greater than or equal to the minimum."), std::string::npos);
    page.MinimumEdit().setText(QString::number(ten));
    EXPECT_TRUE(page.UpdateData(true));
}

TEST_F(EffectsPage, TheViewInsertsCurvePointsAndKeepsTwoPoints)
{
    CColumn1* column = Add(Column(CurveType::kNone));
    document.Selection() = {column};
    PreparedPageSet prepared = Open();
    CAccordionProp& page = Page(prepared);
    CAccordionView& view = page.View();
    ASSERT_EQ(page.Values().points.size(), 2u);
    const CurvePoint first = page.Values().points.front();
    // Curve points are in the view's own coordinates, so a point's position can be clicked
    // directly once it is cut to whole pixels.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(static_cast<int>(first.x), static_cast<int>(first.y)));
    EXPECT_EQ(view.SelectedPoint(), 0);
    EXPECT_FALSE(view.DeleteSelected()) << "a curve of two points keeps them";

    // A right click inserts a point between the two ends, at index 1, and turns the curve from
    // none into a custom one.
    QTest::mouseClick(&view, Qt::RightButton, {}, view.DrawingRect().center());
    EXPECT_EQ(page.Values().points.size(), 3u);
    EXPECT_EQ(page.CurveList().currentText(), "Custom");
    EXPECT_EQ(page.Values().type, CurveType::kCustom);

    // A point dragged out of the drawing area springs back.
    const CurvePoint middle = page.Values().points[1];
    const QPoint from(static_cast<int>(middle.x), static_cast<int>(middle.y));
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    // A move event has no button of its own; naming the left button as still held is what makes it
    // a drag. The y of -20 lies above the widget.
    QMouseEvent move(QEvent::MouseMove, QPointF(from.x(), -20), view.mapToGlobal(QPointF(from.x(), -20)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(from.x(), -20));
    EXPECT_EQ(page.Values().points[1], middle);

    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(column->m_pEffects->GetCustomDensityType(), CurveType::kCustom);
    EXPECT_EQ(column->m_pEffects->GetCurvePoints().size(), 3u);
}

TEST_F(EffectsPage, TheColumnPagesEffectsButtonOpensTheEffects)
{
    CColumn1* column = Add(Column(CurveType::kNone));
    document.Selection() = {column};
    PreparedPageSet prepared = Open(static_cast<std::uint32_t>(CColumnProp::kPageId));
    auto& columnPage = static_cast<CColumnProp&>(*prepared.pages.front());
    QString caption;
    // The click below blocks in the modal sheet's own event loop, so the steps inside it are
    // queued beforehand and run from there. Accepting the sheet is what lets the click return.
    QTimer::singleShot(0, [&caption] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        caption = sheet->windowTitle();
        auto& effects = static_cast<CAccordionProp&>(*sheet->ActivePage());
        effects.CurveList().setCurrentIndex(effects.CurveList().findText("Linear Increasing"));
        emit effects.CurveList().activated(effects.CurveList().currentIndex());
        sheet->accept();
    });
    columnPage.EffectsButton().click();
    EXPECT_EQ(caption, "Column Effects");
    // The outer sheet is never applied here: accepting the inner one is enough to give the column
    // its effects.
    ASSERT_NE(column->m_pEffects, nullptr);
    EXPECT_EQ(column->m_pEffects->GetCustomDensityType(), CurveType::kLinear);
    EXPECT_EQ(columnPage.EffectsLabel().text(), "Effects On");
    EXPECT_TRUE(PageContext().active) << "the column page's context is back";
}

} // namespace
} // namespace corvantia::testing
