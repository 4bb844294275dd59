/*
 * Tests the applique page's buttons for cover, outline and tackdown, which open a modal sheet with
 * one sub-page, and checks that its OK reaches the document as a single undo step. OnSubSheet runs
 * such a sheet to its end: it queues the edit, opens the sheet and checks that the edit ran.
 * Values are then read from the document again, after TakePassRecordsFromStyle has filled the pass
 * records. Opening the applique page a second time for another selection needs the first set
 * destroyed and the page context reset.
 */
#include "SelectionPages.h"
#include "app/panels/classic/AppliqueProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "generator/params/StitchParam.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Lists the four corners in order around the square; the first one is not repeated at the end.
Contour Square(double x0, double y0, double x1, double y1)
{
    return {{{x0, y0}}, {{x1, y0}}, {{x1, y1}}, {{x0, y1}}};
}

void Shot(QWidget& widget, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        widget.grab().save(QString("%1/%2.png").arg(folder, name));
}

class AppliqueSubPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        // The page is later requested by id, so its factory must be registered first.
        RegisterClassicPage(CAppliqueProp::kPageId, [] { return std::make_unique<CAppliqueProp>(); });
        document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override { ResetPageContext(); }

    // Adds a 400 by 400 applique. The bean count goes into the density field of the placement
    // pass, which is where the outline page reads it from.
    CApplique* Add(double coverDensity, double beanCount)
    {
        auto applique = std::make_unique<CApplique>(&document.GetPrjDefaults());
        applique->SetContours({Square(0, 0, 400, 400)});
        // Take, change, give is the required order: taking fills the records from the style, and
        // giving writes them back. Changes made before the take would be overwritten, and without
        // the give the style would keep its old values.
        applique->TakePassRecordsFromStyle();
        applique->m_CoverParams.m_dDensity = coverDensity;
        applique->m_PlacementParams.m_dDensity = beanCount;
        applique->GivePassRecordsToStyle();
        applique->CalcWireframeAt({}, 4);
        applique->GenerateStitches(1);
        CApplique* added = applique.get();
        document.GetDesign(0)->AddChild(std::move(applique));
        // The document connects every object inserted to its neighbours, which gives the passes their ties.
        document.UpdateDesign();
        return added;
    }
    PreparedPageSet Open() { return ShowSelectionPages(document, CAppliqueProp::kPageId); }
    /// Runs `edit` on the sub-sheet that `open` shows, then ends that sheet with OK.
    static void OnSubSheet(const std::function<void()>& open, const std::function<void(COru4PropertySheet&)>& edit)
    {
        bool reached = false;
        // Has to be queued before open is called, because open does not return while the modal
        // sheet is up. The timer fires inside that sheet's event loop, where the sheet is the
        // active modal widget.
        QTimer::singleShot(30, [&] {
            auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(), CAppliqueProp::kSubSheetCaption);
            EXPECT_EQ(sheet->PageCount(), 1);
            edit(*sheet);
            // Set after the edit and before accept, so a sheet that never appeared is told apart
            // from one that was handled.
            reached = true;
            sheet->accept();
        });
        // Blocks until the queued code accepts the sheet. This keeps the captured locals alive for
        // as long as the lambda may run.
        open();
        EXPECT_TRUE(reached);
    }
    // Looks the applique up by index each time, so it does not rely on a pointer taken before an
    // edit or an undo, and refreshes its records before reading them.
    double CoverDensity(int index)
    {
        auto& applique = static_cast<CApplique&>(*document.GetDesign(0)->GetChild(index));
        applique.TakePassRecordsFromStyle();
        return applique.m_CoverParams.m_dDensity;
    }

    COru4Doc document;
};

TEST_F(AppliqueSubPages, TheCoverOfTwoAppliquesShowsMixedAndItsOkIsOneUndoStep)
{
    CApplique* first = Add(4.0, 3);
    // Only the cover density differs, 4.0 against 3.0, so the mixed display can have no other
    // cause.
    CApplique* second = Add(3.0, 3);
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open();
    ASSERT_EQ(prepared.pages.size(), 1u);
    auto& page = static_cast<CAppliqueProp&>(*prepared.pages.front());
    EXPECT_TRUE(page.TackdownButton().isEnabled());
    Shot(*prepared.sheet, "applique-page");

    const double chosen = 6.0;
    OnSubSheet([&] { page.CoverButton().click(); },
        [&](COru4PropertySheet& sheet) {
            auto* cover = dynamic_cast<CAppliqueCoverProp*>(sheet.ActivePage());
            ASSERT_NE(cover, nullptr);
            EXPECT_EQ(cover->ApplyMode(), CAppliqueCoverProp::kApplySecond);
            EXPECT_EQ(cover->DensityEdit().text(), "0") << "different cover spacings show 0";
            EXPECT_FALSE(cover->EffectsButton().isVisibleTo(cover));
            EXPECT_FALSE(cover->SaveAsDefaultButton().isVisibleTo(cover));
            Shot(sheet, "applique-cover-page");
            std::string text;
            // The edit holds text in the user's units while the stored value is in points, so the
            // test converts 6.0 instead of typing it.
            CurrentHost().Units().FromPoints(PV_DENSITY, chosen, &text, false);
            cover->DensityEdit().setText(QString::fromStdString(text));
            // setText does not emit textEdited, so the signal is sent by hand; otherwise the page
            // would not learn of a user's edit.
            emit cover->DensityEdit().textEdited(cover->DensityEdit().text());
        });
    EXPECT_EQ(document.GetUndoCount(), 1) << "the sub-page's OK is the applique page's one step";
    // The tolerance allows for the rounding that comes from passing the number through display
    // text.
    EXPECT_NEAR(CoverDensity(0), chosen, 0.05);
    EXPECT_NEAR(CoverDensity(1), chosen, 0.05);
    EXPECT_FALSE(page.IsModified()) << "nothing is left for the outer Apply";
    EXPECT_EQ(PageContext().activePageId, CAppliqueProp::kPageId);

    // One undo must bring back both appliques, each to its own density and not to a common one.
    document.Undo();
    EXPECT_EQ(CoverDensity(0), 4.0);
    EXPECT_EQ(CoverDensity(1), 3.0);
}

TEST_F(AppliqueSubPages, TheOutlineOffersPlainAndBeanRunsAndAnUntouchedOkChangesNothing)
{
    // The bean count of 4 is chosen for being even, which the page's list cannot show.
    CApplique* applique = Add(4.0, 4);
    document.Selection() = {applique};
    PreparedPageSet prepared = Open();
    ASSERT_EQ(prepared.pages.size(), 1u);
    auto& page = static_cast<CAppliqueProp&>(*prepared.pages.front());

    OnSubSheet([&] { page.OutlineButton().click(); },
        [&](COru4PropertySheet& sheet) {
            auto* outline = dynamic_cast<CAppliqueOutlineProp*>(sheet.ActivePage());
            ASSERT_NE(outline, nullptr);
            QComboBox& types = outline->TypeList();
            ASSERT_EQ(types.count(), 2);
            EXPECT_EQ(types.itemData(0).toInt(), RunKind::kNormal);
            EXPECT_EQ(types.itemData(1).toInt(), RunKind::kBean);
            EXPECT_EQ(outline->BeanList().count(), 6);
            EXPECT_EQ(outline->Values().beanThickness, 3) << "an even count shows as the odd one below";
            EXPECT_FALSE(outline->SaveAsDefaultButton().isVisibleTo(outline));
            Shot(sheet, "applique-outline-page");
        });
    // The page showed 3 for the stored 4, yet OK without an edit must neither write that 3 nor add
    // an undo step.
    EXPECT_EQ(document.GetUndoCount(), 0);
    EXPECT_EQ(applique->m_PlacementParams.m_dDensity, 4.0) << "a value left alone is not rewritten";

    OnSubSheet([&] { page.OutlineButton().click(); },
        [&](COru4PropertySheet& sheet) {
            auto* outline = dynamic_cast<CAppliqueOutlineProp*>(sheet.ActivePage());
            ASSERT_NE(outline, nullptr);
            QComboBox& types = outline->TypeList();
            types.setCurrentIndex(1);
            // setCurrentIndex does not emit activated, so it is sent by hand, here and for the
            // bean list below.
            emit types.activated(1);
            QComboBox& beans = outline->BeanList();
            // Selects by text, so the test does not depend on where 7 stands in the list.
            beans.setCurrentIndex(beans.findText("7"));
            emit beans.activated(beans.currentIndex());
        });
    EXPECT_EQ(document.GetUndoCount(), 1);
    auto& edited = static_cast<CApplique&>(*document.GetDesign(0)->GetChild(0));
    edited.TakePassRecordsFromStyle();
    EXPECT_EQ(edited.m_PlacementParams.m_nStitchKind, RunKind::kBean);
    EXPECT_EQ(edited.m_PlacementParams.m_dDensity, 7.0);
}

TEST_F(AppliqueSubPages, AWalkTackdownIsEditedOnTheOutlinePageAndKindsThatDifferAreNot)
{
    CApplique* walked = Add(4.0, 3);
    CApplique* columned = Add(4.0, 3);
    // The two differ only in tackdown type. The style is read before the change and written after
    // it, so the other pass values are kept.
    for (CApplique* applique : {walked, columned}) {
        applique->TakePassRecordsFromStyle();
        applique->m_TackdownType = applique == walked ? CApplique::kWalkTackdown : CApplique::kColumnTackdown;
        applique->GivePassRecordsToStyle();
    }
    document.Selection() = {walked, columned};
    {
        PreparedPageSet prepared = Open();
        ASSERT_EQ(prepared.pages.size(), 1u);
        // A walk and a column need different sub-pages, so a selection with both has none to open
        // and the button is disabled.
        EXPECT_FALSE(static_cast<CAppliqueProp&>(*prepared.pages.front()).TackdownButton().isEnabled());
    }
    // Comes after the scope above, so that the page set is gone before its context is cleared.
    ResetPageContext();

    document.Selection() = {walked};
    PreparedPageSet prepared = Open();
    auto& page = static_cast<CAppliqueProp&>(*prepared.pages.front());
    ASSERT_TRUE(page.TackdownButton().isEnabled());
    const double length = 40.0;
    OnSubSheet([&] { page.TackdownButton().click(); },
        [&](COru4PropertySheet& sheet) {
            auto* outline = dynamic_cast<CAppliqueOutlineProp*>(sheet.ActivePage());
            ASSERT_NE(outline, nullptr);
            // The outline page serves two passes. Opened from the tackdown button, it must be in
            // the mode that writes the tackdown and leaves the outline alone.
            EXPECT_EQ(outline->ApplyMode(), CAppliqueOutlineProp::kApplyFirst);
            std::string text;
            CurrentHost().Units().FromPoints(PV_STITCH_LEN, length, &text, false);
            outline->LengthEdit().setText(QString::fromStdString(text));
            emit outline->LengthEdit().textEdited(outline->LengthEdit().text());
        });
    EXPECT_EQ(document.GetUndoCount(), 1);
    auto& edited = static_cast<CApplique&>(*document.GetDesign(0)->GetChild(0));
    edited.TakePassRecordsFromStyle();
    EXPECT_NEAR(edited.m_TackdownParams.m_dStitchLength, length, 0.5) << "the tackdown took the new length";
    // Both passes store a stitch length under the same field name, so this shows that the edit did
    // not reach the placement pass as well.
    EXPECT_NE(edited.m_PlacementParams.m_dStitchLength, edited.m_TackdownParams.m_dStitchLength)
        << "the outline kept its own";
}

} // namespace
} // namespace corvantia::testing
