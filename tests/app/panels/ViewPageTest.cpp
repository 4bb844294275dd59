/*
 * Opens the real property sheet around CViewProp and checks how the page shows and writes display
 * flags, once for a selection of two objects and once for the project defaults. The fixture gives
 * the two objects opposite wireframe flags and selects both, so the page meets a mixed value.
 * Tests click boxes and Apply through Qt mouse events, then read the results from the objects or
 * the document's defaults.
 */
#include "app/panels/classic/ViewProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class ViewPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterFixtures();
        RegisterClassicPage(CViewProp::kPageId, [] { return std::make_unique<CViewProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
        for (const int lines : {1, 0}) {
            auto walk = Stitched(kRed, {{0, 0}, {50, 50}});
            walk->m_bShowWireframeLines = lines;
            // The address is taken before walk is moved from, because walk.get() would no longer
            // give the object afterwards.
            objects.push_back(walk.get());
            design->AddChild(std::move(walk));
        }
        document.Selection() = objects;
    }
    void TearDown() override
    {
        // The sheet and its pages go first, while the document they were given by address still
        // exists and before the page context is reset.
        prepared.reset();
        ResetPageContext();
    }

    // The returned page lives in `prepared`, so the reference holds until the next Open or
    // TearDown. The cast relies on the requested page id being the one SetUp registered for
    // CViewProp.
    CViewProp& Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CViewProp::kPageId);
        set.mode = mode;
        set.document = &document;
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
        EXPECT_EQ(prepared->pages.size(), 1u);
        prepared->sheet->show();
        QTest::qWait(10);
        return static_cast<CViewProp&>(*prepared->pages.front());
    }

    // Clicks near the left edge, where the check mark is. A click in the middle could fall beside
    // the label of a wide box, where QCheckBox does not react.
    static void ClickBox(QAbstractButton& box)
    {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    }

    COru4Doc document;
    CDesign* design = nullptr;
    std::vector<COutlines*> objects;
    std::unique_ptr<PreparedPageSet> prepared;
};

TEST_F(ViewPage, AMixedFlagShowsIndeterminateAndApplyingLeavesEachObjectAsItWas)
{
    CViewProp& page = Open(PageMode::kSelection);
    EXPECT_EQ(page.Box(CViewProp::kWireframeLines).checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(page.Box(CViewProp::kHidden).isVisible());
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared->sheet->grab().save(QString("%1/view-page.png").arg(folder));
    // Another box is changed so that Apply has something to write. The untouched mixed box must
    // then leave the 1 and the 0 as they were.
    ClickBox(page.Box(CViewProp::kStitches));
    QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(objects[0]->m_bShowWireframeLines, 1);
    EXPECT_EQ(objects[1]->m_bShowWireframeLines, 0);
    for (const COutlines* object : objects)
        EXPECT_EQ(object->m_bShowStitches, 0);
}

TEST_F(ViewPage, AClickOnAnIndeterminateBoxUnchecksIt)
{
    CViewProp& page = Open(PageMode::kSelection);
    // Qt's own three-state cycle goes from partially checked to checked, so the page has to bring
    // about the unchecked state itself.
    ClickBox(page.Box(CViewProp::kWireframeLines));
    EXPECT_EQ(page.Box(CViewProp::kWireframeLines).checkState(), Qt::Unchecked);
    QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton);
    for (const COutlines* object : objects)
        EXPECT_EQ(object->m_bShowWireframeLines, 0);
}

TEST_F(ViewPage, SaveAsDefaultStoresAMixedFlagAsOn)
{
    CViewProp& page = Open(PageMode::kSelection);
    // Starting from 0 proves that the 1 found afterwards was written by the page.
    document.GetPrjDefaults().ShowWireframeLines = 0;
    page.OnSaveAsDefault();
    EXPECT_EQ(document.GetPrjDefaults().ShowWireframeLines, 1);
}

TEST_F(ViewPage, TheDefaultsHaveNoHiddenFlag)
{
    document.GetPrjDefaults().ShowConnectors = 1;
    CViewProp& page = Open(PageMode::kDefaults);
    EXPECT_FALSE(page.Box(CViewProp::kHidden).isVisible());
    EXPECT_EQ(page.Box(CViewProp::kConnectors).checkState(), Qt::Checked);
}

} // namespace
} // namespace corvantia::testing
