/*
 * Edits one stitch of one object through the stitch point page: its position and whether it is a
 * normal stitch or a jump. The page needs two things from the document, the selected object and
 * the current stitch; the tests set the selection, and Open sets the stitch before it builds the
 * page set. Results are read back from the object's stitch list after ApplyPages.
 */
#include "app/panels/classic/StitchPtProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class StitchPointPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterFixtures();
        RegisterClassicPage(CStitchPtProp::kPageId, [] { return std::make_unique<CStitchPtProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
        // Three stitches at known positions, addressed by index in the tests. The second object
        // exists to make a selection of two.
        auto made = Stitched(kRed, {{0, 0}, {40, 10}, {80, 0}});
        object = made.get();
        design->AddChild(std::move(made));
        auto second = Stitched(kBlue, {{0, 0}, {10, 10}});
        other = second.get();
        design->AddChild(std::move(second));
    }
    void TearDown() override { ResetPageContext(); }

    // The document keeps a pointer to the stitch passed in, so the stitch must stay in its
    // object's list while the page is in use.
    PreparedPageSet Open(CExpandedPoint& current)
    {
        document.CurrentStitches() = {&current};
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CStitchPtProp::kPageId);
        // This page is opened by page and not with the plain selection mode.
        set.mode = PageMode::kSelectionByPage;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }
    // Callers must know that the set holds a page, since front on an empty vector is undefined.
    static CStitchPtProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CStitchPtProp&>(*prepared.pages.front());
    }

    COru4Doc document;
    CDesign* design = nullptr;
    COutlines* object = nullptr;
    COutlines* other = nullptr;
};

TEST_F(StitchPointPage, TheStitchMovesAndBecomesAJumpAsOneUndoStep)
{
    document.Selection() = {object};
    CExpandedPoint& stitch = object->Stitches()[1];
    PreparedPageSet prepared = Open(stitch);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CStitchPtProp& page = Page(prepared);
    EXPECT_EQ(page.XBox().value(), 40);
    EXPECT_EQ(page.YBox().value(), 10);
    EXPECT_TRUE(page.KindButton(StitchPointEdit::kNormal).isChecked());

    page.XBox().setValue(55);
    page.KindButton(StitchPointEdit::kJump).click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    // Read through the object again and not through the earlier reference. X was typed as 55, and
    // Y keeps its 10 because nobody changed it.
    EXPECT_EQ(object->Stitches()[1].GetPoint(), (IntPoint{55, 10}));
    EXPECT_EQ(object->Stitches()[1].GetFunctionCode(), 4);
    EXPECT_EQ(document.GetUndoCount(), 1);
}

TEST_F(StitchPointPage, AnotherFunctionKeepsItsCodeAndThePositionStaysIn16Bits)
{
    document.Selection() = {object};
    CExpandedPoint& stitch = object->Stitches()[2];
    // A trim is neither normal nor jump, so no button is checked, and applying without a click
    // must leave the code alone.
    stitch.SetFunction(ExpandedFunction::Trim);
    PreparedPageSet prepared = Open(stitch);
    CStitchPtProp& page = Page(prepared);
    EXPECT_FALSE(page.KindButton(StitchPointEdit::kNormal).isChecked());
    EXPECT_FALSE(page.KindButton(StitchPointEdit::kJump).isChecked());
    // A spin box pulls a value outside its range to the nearest bound, so 40000 becomes the
    // highest position and -40000 the lowest. The last one set is what gets stored.
    page.YBox().setValue(40000);
    EXPECT_EQ(page.YBox().value(), StitchPointEdit::kHighest);
    page.YBox().setValue(-40000);
    EXPECT_EQ(page.YBox().value(), StitchPointEdit::kLowest);
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(object->Stitches()[2].GetFunctionCode(), ExpandedFunction::Trim);
    EXPECT_EQ(object->Stitches()[2].GetPoint().y, StitchPointEdit::kLowest);
}

TEST_F(StitchPointPage, TwoSelectedObjectsLeaveThePageOut)
{
    // The current stitch is valid here, but with two objects selected the page is still left out.
    document.Selection() = {object, other};
    EXPECT_TRUE(Open(object->Stitches()[0]).pages.empty());
}

} // namespace
} // namespace corvantia::testing
