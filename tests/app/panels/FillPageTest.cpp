#include "app/panels/classic/FillProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "fillengine/params/StitchParams.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

std::unique_ptr<COutlineGroup> Square(double density)
{
    auto fill = std::make_unique<COutlineGroup>(nullptr);
    fill->AddFillOutline({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
    fill->Style().Params.MainFill.Density = density;
    fill->CalcWireframeAt({}, 4);
    fill->GenerateStitches(1);
    return fill;
}

TEST(StandardFills, PartitionsAndSequenceChooseAnEntryButMatchingValuesAloneDoNot)
{
    const std::vector<CStandardFill> fills = BuiltInStandardFills(127);
    ASSERT_EQ(fills.size(), 16u);
    EXPECT_EQ(fills[8].name, "11) Fill 11");
    EXPECT_EQ(fills[0].stitchLength, 127);
    // Fill 4: density 3, length 60, angle 90, four partitions "0123".
    EXPECT_EQ(StandardFillScore(fills[3], 9.0, 1.0, 1.0, 4, "0123"), 100);
    EXPECT_EQ(StandardFillScore(fills[3], 3.0, 60.0, 90.0, 4, "0321"), 53);
    EXPECT_EQ(BestStandardFill(fills, 9.0, 1.0, 1.0, 4, "0123"), 3);
    EXPECT_EQ(BestStandardFill(fills, 3.0, 60.0, 90.0, 3, "021"), -1);
    // Fill 4 and fill 14 share partitions and sequence; the closer values win.
    EXPECT_EQ(BestStandardFill(fills, 4.0, 60.0, 90.0, 4, "0123"), 11);
}

TEST(FillUnderlays, StoredCodesMapToListIndicesAndBack)
{
    EXPECT_EQ(CFillValues::UnderlayIndex(-1), 0);
    EXPECT_EQ(CFillValues::UnderlayIndex(2), 2);
    EXPECT_EQ(CFillValues::UnderlayIndex(4), 1);
    EXPECT_EQ(CFillValues::UnderlayIndex(-2), -1);
    EXPECT_EQ(CFillValues::UnderlayCode(0), -1);
    EXPECT_EQ(CFillValues::UnderlayCode(1), 0);
    EXPECT_EQ(CFillValues::UnderlayCode(2), 2);
}

class FillPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CFillProp::kPageId, [] { return std::make_unique<CFillProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override { ResetPageContext(); }

    COutlineGroup* Add(std::unique_ptr<COutlineGroup> fill)
    {
        COutlineGroup* added = fill.get();
        design->AddChild(std::move(fill));
        return added;
    }
    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CFillProp::kPageId);
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }
    static CFillProp& Page(const PreparedPageSet& prepared) { return static_cast<CFillProp&>(*prepared.pages.front()); }
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST_F(FillPage, DifferingDensitiesShowBlankAndAStandardFillChangesTheStitchesInOneStep)
{
    COutlineGroup* first = Add(Square(4.0));
    COutlineGroup* second = Add(Square(3.0));
    const int stitchesBefore = first->GetStitchCount();
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CFillProp& page = Page(prepared);
    EXPECT_TRUE(page.DensityEdit().text().isEmpty());
    EXPECT_EQ(page.StitchTypeList().currentData().toInt(), CFillValues::kStandard);
    ASSERT_EQ(page.FillList().count(), 16);

    // "8) Fill 8": density 3, eight partitions.
    page.FillList().activated(7);
    EXPECT_EQ(page.PartitionsEdit().text(), "8");
    EXPECT_EQ(page.SequenceEdit().text(), "01234567");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(document.GetUndoCount(), 1);
    for (COutlineGroup* fill : {first, second}) {
        const CSGFillParams& params = fill->Style().Params.MainFill;
        EXPECT_EQ(params.NumPartLine, 8);
        EXPECT_DOUBLE_EQ(params.Density, 3.0);
        EXPECT_DOUBLE_EQ(params.StLength, 60.0);
    }
    EXPECT_GT(first->GetStitchCount(), stitchesBefore) << "denser rows sew more stitches";
}

TEST_F(FillPage, CancelLeavesTheFillAsItWas)
{
    COutlineGroup* fill = Add(Square(4.0));
    document.Selection() = {fill};
    {
        PreparedPageSet prepared = Open(PageMode::kSelection);
        CFillProp& page = Page(prepared);
        Type(page.DensityEdit(), "9");
        prepared.sheet->reject();
    }
    EXPECT_DOUBLE_EQ(fill->Style().Params.MainFill.Density, 4.0);
    EXPECT_EQ(document.GetUndoCount(), 0);
}

TEST_F(FillPage, SatinAndAnUnderlayStoreIntoTheDefaults)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    defaults.Underlay1Type = -1;
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CFillProp& page = Page(prepared);
    EXPECT_TRUE(page.SequenceEdit().isVisible());
    page.StitchTypeList().setCurrentIndex(1);
    page.StitchTypeList().activated(1);
    EXPECT_FALSE(page.SequenceEdit().isVisible()) << "satin has no partitions";
    page.UnderlayList(true).setCurrentIndex(2);
    page.UnderlayList(true).activated(2);
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(defaults.Underlay1Type, 2);
}

TEST_F(FillPage, ASequenceWithoutPartitionsIsRefused)
{
    COutlineGroup* fill = Add(Square(4.0));
    document.Selection() = {fill};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CFillProp& page = Page(prepared);
    Type(page.PartitionsEdit(), "0");
    Type(page.SequenceEdit(), "1");
    EXPECT_TRUE(page.SequenceEdit().text().isEmpty());
}

} // namespace
} // namespace corvantia::testing
