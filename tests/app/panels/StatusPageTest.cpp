/*
 * Checks the figures that the status page works out from the selected objects: stitches per
 * colour, the total, the largest extents and whether something is locked. SetUp fills one design
 * with a red and a blue object and keeps borrowed pointers to both, which the tests place in the
 * selection before Open builds and shows the sheet. TearDown resets the page context between
 * tests.
 */
#include "app/panels/classic/StatusProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class StatusPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterFixtures();
        RegisterClassicPage(CStatusProp::kPageId, [] { return std::make_unique<CStatusProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
        // An array is used because a vector cannot be filled from a braced list of unique_ptr,
        // which would need copies. The red object has three needle points and the blue one two.
        std::unique_ptr<COutlines> made[]
            = {Stitched(kRed, {{20, 0}, {40, 10}, {80, 0}}), Stitched(kBlue, {{100, 50}, {130, 50}})};
        for (auto& object : made) {
            // The pointer is recorded before the move empties the unique_ptr; the design owns the
            // object from the next line on.
            objects.push_back(object.get());
            design->AddChild(std::move(object));
        }
    }
    void TearDown() override { ResetPageContext(); }

    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CStatusProp::kPageId);
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }

    COru4Doc document;
    CDesign* design = nullptr;
    std::vector<COutlines*> objects;
};

TEST_F(StatusPage, TheSelectionsColoursAreListedInOrderWithTheirStitches)
{
    document.Selection() = objects;
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    auto& page = static_cast<CStatusProp&>(*prepared.pages.front());
    // Pictures are written only when the environment names a folder, so an ordinary run leaves no
    // files.
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared.sheet->grab().save(QString("%1/status-page.png").arg(folder));
    ASSERT_EQ(page.ColorList().count(), 2);
    EXPECT_EQ(page.ColorList().item(0)->text(), "1: 2") << "stitches are counted as moves from the first needle point";
    EXPECT_EQ(page.ColorList().item(1)->text(), "2: 2");
    // Five needle points make four moves, as the very first point is a start and not a move. Red
    // gets 2 of them, and blue gets 2 because the move from (80,0) to (100,50) counts for blue.
    EXPECT_EQ(page.Figures().total, 4);
    EXPECT_EQ(page.Figures().maximumY, 50);
    EXPECT_EQ(page.Figures().maximumX, 130);
    EXPECT_FALSE(page.LockedLabel().isVisible());
}

TEST_F(StatusPage, ALockedObjectInTheSelectionIsReported)
{
    // One locked object out of two is enough to bring up the label.
    objects[1]->m_bLocked = 1;
    document.Selection() = objects;
    PreparedPageSet prepared = Open(PageMode::kSelection);
    EXPECT_TRUE(static_cast<CStatusProp&>(*prepared.pages.front()).LockedLabel().isVisible());
}

TEST_F(StatusPage, TheDefaultsHaveNoStatus)
{
    EXPECT_TRUE(Open(PageMode::kDefaults).pages.empty());
}

} // namespace
} // namespace corvantia::testing
