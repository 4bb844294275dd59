/*
 * Runs the singleline property page inside its property sheet, from stored values to widgets and
 * back. A test puts singlelines into the document's design or edits the project defaults, builds a
 * page set through Open, works the widgets as a user would, and lets ApplyPages store the result.
 * The fixture registers the page before a set is built and resets the page context afterwards, so
 * that one test's pages do not carry over into the next.
 */
#include "app/panels/classic/SinglelineProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Singleline.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// The path runs 300 points along X and then 300 along Y, which gives one corner. The width is not
// passed as a number but as two points whose distance is the width: for 30.2 they are (0,0) and
// (0,30.2).
std::unique_ptr<CSingleline> Line(double width, std::uint32_t position = SinglelinePosition::kCentre)
{
    auto line = std::make_unique<CSingleline>(position, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300)})
        line->MainPoints().Append(p, 2);
    const CPoint2D first(0, 0);
    const CPoint2D second(0, width);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    // Main points and width points must be in place by now, since the wireframe and then the
    // stitches are worked out from them.
    line->CalcWireframeAt({}, 4);
    line->GenerateStitches(1);
    return line;
}

class SinglelinePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CSinglelineProp::kPageId, [] { return std::make_unique<CSinglelineProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override { ResetPageContext(); }

    // Takes the raw pointer before the move, because the unique_ptr is null afterwards. The design
    // owns the line from then on, and the returned pointer is only borrowed.
    CSingleline* Add(std::unique_ptr<CSingleline> line)
    {
        CSingleline* added = line.get();
        design->AddChild(std::move(line));
        return added;
    }
    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CSinglelineProp::kPageId);
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            // Widgets report isVisible as false until their window is shown, so the visibility
            // checks need the sheet on screen. The short wait runs the event loop so that the show
            // takes effect.
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }
    // Needs a set with at least one page, because front on an empty vector is undefined. The cast
    // is unchecked and relies on the set being built from this page's id.
    static CSinglelineProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CSinglelineProp&>(*prepared.pages.front());
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST(SinglelineSplit, TheTextNamesBothSharesInThreePlaces)
{
    // The argument is the right share and the left one is the remainder, 100 - 70 = 30. Numbers
    // are padded to three characters, so 0, 30 and 100 line up.
    EXPECT_EQ(CSinglelineValues::SplitText(70), " 30% Left,  70% Right");
    EXPECT_EQ(CSinglelineValues::SplitText(100), "  0% Left, 100% Right");
}

TEST_F(SinglelinePage, WidthsThatRoundAlikeLoadAsOneAndACustomSplitIsStored)
{
    CSingleline* first = Add(Line(30.2));
    CSingleline* second = Add(Line(29.8));
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CSinglelineProp& page = Page(prepared);
    EXPECT_FALSE(page.WidthEdit().text().isEmpty()) << "30.2 and 29.8 both round to 30 points";
    EXPECT_TRUE(page.PlacementButton(CSinglelineValues::kCentre).isChecked());
    EXPECT_FALSE(page.Slider().isVisible());

    page.PlacementButton(CSinglelineValues::kCustom).click();
    EXPECT_TRUE(page.Slider().isVisible());
    page.Slider().setValue(70);
    EXPECT_EQ(page.SplitLabel().text(), " 30% Left,  70% Right");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(second->m_nPosition, SinglelinePosition::kCustom);
    EXPECT_EQ(second->m_nCustomPercent, 70);
    // Two lines were changed, yet the whole apply counts as a single undo step.
    EXPECT_EQ(document.GetUndoCount(), 1);
}

TEST_F(SinglelinePage, TheDefaultsOfferOnlyTheCentreAndACustomSplit)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    defaults.SinglelineRatio = 0.25;
    {
        // The block ends the first page set before the context is reset and a second set is built
        // on changed defaults.
        PreparedPageSet prepared = Open(PageMode::kDefaults);
        CSinglelineProp& page = Page(prepared);
        EXPECT_FALSE(page.PlacementButton(CSinglelineValues::kLeft).isVisible());
        EXPECT_FALSE(page.PlacementButton(CSinglelineValues::kRight).isVisible());
        EXPECT_TRUE(page.PlacementButton(CSinglelineValues::kCustom).isChecked());
        // The ratio is a fraction and the slider a percentage: 0.25 loads as 25 and as a custom
        // split, since it is not the centre. Choosing the centre stores 0.5.
        EXPECT_EQ(page.Slider().value(), 25);
        page.PlacementButton(CSinglelineValues::kCentre).click();
        ASSERT_TRUE(prepared.sheet->ApplyPages());
        EXPECT_EQ(defaults.SinglelineRatio, 0.5);
    }
    ResetPageContext();
    // With this mode the defaults offer no placement at all, while the width stays editable.
    defaults.SinglelineMode = 1;
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    EXPECT_FALSE(Page(prepared).PlacementButton(CSinglelineValues::kCustom).isVisible());
    EXPECT_FALSE(Page(prepared).PlacementButton(CSinglelineValues::kCentre).isVisible());
    EXPECT_TRUE(Page(prepared).WidthEdit().isVisible());
}

} // namespace
} // namespace corvantia::testing
