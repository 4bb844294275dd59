/*
 * Tests how a property sheet builds its pages, loads them from the selected objects and applies
 * the edits. A small test page is registered under two page ids, so a set asking for both gets two
 * tabs of the same class. Values travel from the objects into the page's fields through
 * LoadFromObject, then to the widgets through UpdateData(false), and on apply back through
 * UpdateData(true) and StoreToObject. The fixture registers classes and pages before a test
 * prepares a set. The page context and the remembered position are shared state that outlives a
 * sheet.
 */
#include "PageMessages.h"
#include "app/panels/classic/ClassicPage.h"

#include "app/AppTesting.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/DesignFixtures.h"
#include "platform/host/Prompts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

constexpr std::uint64_t kNamePageId = MakePageId(16, 0);
constexpr std::uint64_t kLockPageId = MakePageId(0, 4);

/// A page with a name edit and a box showing whether the objects are locked.
class NamePage final : public COru4VisualObjPropPage {
public:
    explicit NamePage(std::uint64_t id = kNamePageId) : COru4VisualObjPropPage(id, "Name")
    {
        m_nTypeMask = kEveryStitchObject;
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        box = new CClassicCheckBox("Locked", this);
        layout->addWidget(edit);
        layout->addWidget(box);
        // textEdited comes only from the user's typing and not from setText, so filling the edit
        // in UpdateData does not mark the page as modified.
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
        connect(box, &QCheckBox::clicked, this, [this] { OnCheckBoxClicked(*box); });
    }
    // Saving reads the widgets into the fields, loading does the reverse. No value is refused
    // here, so the result is true in both directions.
    bool UpdateData(bool save) override
    {
        if (save) {
            name = edit->text().toStdString();
            boxState = CheckState(*box);
        } else {
            edit->setText(QString::fromStdString(name));
            SetCheckState(*box, boxState);
        }
        return true;
    }
    void LoadFromDefaults() override { name = "defaults"; }
    void StoreToDefaults(CPrjDefaults&) override { }
    // Pass 0 takes the first object's values and later passes merge into them. With a locked
    // "first" and an unlocked "second", the name goes from "first" to empty and boxState from 1 to
    // the mixed state. A null object changes nothing.
    void LoadFromObject(COutlines* object, int pass) override
    {
        if (!object)
            return;
        if (pass == 0) {
            name = object->GetName();
            boxState = object->m_bLocked ? 1 : 0;
        } else {
            if (name != object->GetName())
                name.clear();
            MergeCheckState(boxState, object->m_bLocked ? 1 : 0);
        }
    }
    // Only the name is written back. boxState is left out, so the box never changes an object's
    // lock.
    void StoreToObject(COutlines& object) override { object.SetName(name); }

    QLineEdit* edit = nullptr;
    QCheckBox* box = nullptr;
    std::string name;
    int boxState = 0;
};

class ClassicSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterFixtures();
        RegisterClassicPage(kNamePageId, [] { return std::make_unique<NamePage>(); });
        RegisterClassicPage(kLockPageId, [] { return std::make_unique<NamePage>(kLockPageId); });
        auto design = std::make_unique<CDesign>(0);
        // The names differ on purpose: with both objects selected, the merged name is empty and
        // the edit starts blank.
        for (const char* name : {"first", "second"}) {
            auto object = Stitched(kRed, {{0, 0}, {10, 5}});
            object->SetName(name);
            design->AddChild(std::move(object));
        }
        root = document.InsertDesign(false, std::move(design));
        document.Selection() = {root->GetChild(0), root->GetChild(1)};
    }
    // Asks for both registered pages: the low half 16 matches kNamePageId and the high half 4
    // matches kLockPageId. The method is const, so the document needs the cast to fit the set's
    // pointer.
    ClassicPageSet Set(int mode) const
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = 16;
        set.pagesHigh = 4;
        set.mode = mode;
        set.document = const_cast<COru4Doc*>(&document);
        return set;
    }
    // The cast is unchecked and holds only while both ids create a NamePage. An index past the
    // last page throws from at().
    static NamePage& PageOf(const PreparedPageSet& prepared, int index)
    {
        return static_cast<NamePage&>(*prepared.pages.at(static_cast<std::size_t>(index)));
    }

    COru4Doc document;
    CDesign* root = nullptr;
};

TEST_F(ClassicSheet, APageInModeZeroIsLeftOut)
{
    // Even without pages the set has a sheet, which is why its tab count can be read here.
    PreparedPageSet none = PreparePropertyPages(Set(PageMode::kNone));
    EXPECT_TRUE(none.pages.empty());
    EXPECT_EQ(none.sheet->Tabs().count(), 0);
    EXPECT_EQ(BuildPropertyPages(Set(PageMode::kNone)), 0u);
}

TEST_F(ClassicSheet, MixedValuesShowBlankAndIndeterminateAndClickToUnchecked)
{
    // Only the first object is locked, so the second pass merges 0 into 1 and the box becomes
    // mixed.
    root->GetChild(0)->m_bLocked = 1;
    PreparedPageSet prepared = PreparePropertyPages(Set(PageMode::kSelection));
    ASSERT_EQ(prepared.pages.size(), 2u);
    prepared.sheet->show();
    NamePage& page = PageOf(prepared, 0);
    EXPECT_TRUE(page.edit->text().isEmpty());
    EXPECT_EQ(page.box->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(prepared.sheet->ApplyButton()->isEnabled()) << "nothing edited yet";
    // A plain three-state QCheckBox would go from partially checked to checked, and from unchecked
    // back to partially checked. This box must go to unchecked first and then switch between two
    // states.
    page.box->click();
    EXPECT_EQ(page.box->checkState(), Qt::Unchecked) << "the user cannot click a box into the mixed state";
    page.box->click();
    EXPECT_EQ(page.box->checkState(), Qt::Checked);
    page.box->click();
    EXPECT_EQ(page.box->checkState(), Qt::Unchecked);
    EXPECT_TRUE(prepared.sheet->ApplyButton()->isEnabled());
}

TEST_F(ClassicSheet, SwitchingTabsKeepsEditsAndApplyIsOneUndoStep)
{
    PreparedPageSet prepared = PreparePropertyPages(Set(PageMode::kSelection));
    prepared.sheet->show();
    NamePage& page = PageOf(prepared, 0);
    // The edit is blank because the two names differ, so the typed text becomes the whole name.
    QTest::keyClicks(page.edit, "renamed");
    prepared.sheet->SetActivePage(1);
    EXPECT_EQ(PageContext().activePageId, kLockPageId);
    prepared.sheet->SetActivePage(0);
    EXPECT_EQ(page.edit->text(), "renamed") << "values load only on the first activation";

    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(root->GetChild(0)->GetName(), "renamed");
    EXPECT_EQ(root->GetChild(1)->GetName(), "renamed");
    EXPECT_EQ(document.GetUndoCount(), 1) << "the second page was not edited and records nothing";
    EXPECT_FALSE(prepared.sheet->ApplyButton()->isEnabled());
}

TEST_F(ClassicSheet, CancelInTheLockedMessageClosesTheSheetUnapplied)
{
    root->GetChild(1)->m_bLocked = 1;
    PreparedPageSet prepared = PreparePropertyPages(Set(PageMode::kSelection));
    prepared.sheet->show();
    NamePage& page = PageOf(prepared, 0);
    QTest::keyClicks(page.edit, "renamed");
    // Must exist before ApplyPages, since it gives the answer to the message about the locked
    // object and records that message in told.
    testing::Messages cancel(PromptAnswer::Cancel);
    prepared.sheet->ApplyPages();
    ASSERT_EQ(cancel.told.size(), 1u);
    EXPECT_EQ(prepared.sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(prepared.sheet->isVisible());
    // The first object is not locked, yet it keeps its name too: cancelling drops the whole apply
    // and not just the locked object's part.
    EXPECT_EQ(root->GetChild(0)->GetName(), "first");
    EXPECT_TRUE(root->GetChild(1)->m_bLocked);
    EXPECT_EQ(document.GetUndoCount(), 0);
}

TEST_F(ClassicSheet, TheSetOpensOnItsLastPageAndTheContextEndsWithIt)
{
    ClassicPageSet set = Set(PageMode::kSelection);
    set.startPageId = kLockPageId;
    {
        // The inner block destroys the sheet and its pages. After that the context is inactive but
        // still remembers the id of the last active page.
        PreparedPageSet prepared = PreparePropertyPages(set);
        prepared.sheet->show();
        EXPECT_EQ(prepared.sheet->ActivePage(), prepared.pages[1].get());
        EXPECT_TRUE(PageContext().active);
    }
    EXPECT_FALSE(PageContext().active);
    EXPECT_EQ(PageContext().activePageId, kLockPageId);
}

// Another page registered for the column page's id, as this fixture does, gives way when the program registers its
// own pages again: every page set opened after that shows the real column page.
TEST_F(ClassicSheet, TheProgramsPagesTakeBackTheirIdsWhenRegisteredAgain)
{
    RegisterClassicPages();
    // Puts the test page over the real one, so the second RegisterClassicPages call has something
    // to replace. The registration made last is the one that counts.
    RegisterClassicPage(kNamePageId, [] { return std::make_unique<NamePage>(); });
    RegisterClassicPages();
    ClassicPageSet set = Set(PageMode::kDefaults);
    // Leaves only page id 16 in the set, so exactly one page is expected.
    set.pagesHigh = 0;
    PreparedPageSet prepared = PreparePropertyPages(set);
    ASSERT_EQ(prepared.pages.size(), 1u);
    EXPECT_NE(dynamic_cast<CColumnProp*>(prepared.pages[0].get()), nullptr);
}

TEST_F(ClassicSheet, APositionBeyondTheScreensIsIgnored)
{
    // The position is static and shared by later sheets, so the test sets it to (-1, -1) at its
    // end to keep the far point from reaching them.
    COru4PropertySheet::SetRememberedPosition(QPoint(1000000, 50));
    PreparedPageSet prepared = PreparePropertyPages(Set(PageMode::kSelection));
    prepared.sheet->show();
    EXPECT_LT(prepared.sheet->pos().x(), 100000);
    COru4PropertySheet::SetRememberedPosition(QPoint(-1, -1));
}

} // namespace
} // namespace corvantia::testing
