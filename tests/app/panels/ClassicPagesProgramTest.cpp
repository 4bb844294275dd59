/*
 * Edits objects through the classic property pages and checks that the change reaches the object,
 * the undo list, the saved design or the profile. Most tests draw an object with the mouse, then
 * right-click its tool button, which opens a modal sheet for the selection; a timer armed before
 * the click works the sheet and closes it. A shared walkthrough takes one edit per object kind
 * through undo, redo, save and reopen. The last test prepares a page set directly and reads the
 * stored defaults back.
 */
#include "app/DesignProgram.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/classic/AppliqueProp.h"
#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/FillProp.h"
#include "app/panels/classic/LetteringProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/StitchProp.h"
#include "app/panels/classic/ToolPages.h"
#include "app/shell/AppDefaults.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "support/FixtureAlphabet.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Fixture with the steps the tests share: finding a tool's button, right-clicking it, showing a
// page, and the complete edit walkthrough. The document, the view and the open design come from
// the base fixture, and the walkthrough sets the design and view again after reopening a file.
class ClassicPagesProgram : public NewDesignProgram {
protected:
    // A command's action can be attached to menus as well as to tool buttons, so the associated
    // objects are filtered by type and visibility. The first match is answered, or null when no
    // such button is on screen, as can happen while its toolbar is hidden.
    QToolButton* VisibleButton(CommandId command)
    {
        for (QObject* associated : Command(command)->associatedObjects())
            if (auto* each = qobject_cast<QToolButton*>(associated); each && each->isVisible())
                return each;
        return nullptr;
    }
    void RightClick(QToolButton& button)
    {
        const QPoint centre = button.rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, button.mapToGlobal(centre));
        // sendEvent delivers at once and returns when the handler is done. If the handler opens a
        // modal sheet, that is after the sheet has closed, so a test must arm its timer before
        // calling this. The event can live on the stack because sendEvent does not take it over.
        QApplication::sendEvent(&button, &event);
    }
    /// Shows the sheet's fill page and answers it; null when the sheet has none.
    static CFillProp* ShowFillPage(COru4PropertySheet& sheet)
    {
        for (int index = 0; index < sheet.PageCount(); ++index)
            if (dynamic_cast<CFillProp*>(sheet.Page(index))) {
                sheet.SetActivePage(index);
                // Read back through ActivePage after the switch, so the caller gets the page that
                // is now shown; the cast relies on SetActivePage having taken effect.
                return static_cast<CFillProp*>(sheet.ActivePage());
            }
        return nullptr;
    }
    static void Shot(QWidget& widget, const char* name)
    {
        const auto shot = std::filesystem::temp_directory_path() / name;
        widget.grab().save(QString::fromStdString(shot.string()));
    }
    /// The page of that kind in the sheet, made the shown page; null when the sheet has none.
    template <class Page> static Page* ShowPage(COru4PropertySheet& sheet)
    {
        for (int index = 0; index < sheet.PageCount(); ++index)
            if (dynamic_cast<Page*>(sheet.Page(index))) {
                sheet.SetActivePage(index);
                return static_cast<Page*>(sheet.ActivePage());
            }
        return nullptr;
    }

    /// What one object kind's pages are asked to change, and how the change shows on the object.
    struct PageEdit {
        // Used in the failure trace, in the screenshot names and as the name of the saved design,
        // so it must be valid in a file name and differ between object kinds.
        const char* name;
        // The command whose visible button is right-clicked. It need not be the command that drew
        // the object: the walk is drawn with InsertWalk and edited through InsertWalkStitch.
        CommandId tool;
        /// Edits the shown sheet; the sheet is accepted after it.
        std::function<void(COru4PropertySheet&)> edit;
        /// The value the edit changes.
        std::function<double(COutlines&)> value;
    };

    /// The one object of the active design, selected.
    COutlines* SelectTheObject()
    {
        // Answers null unless the first design holds exactly one object, so an edit, undo or
        // reopen that loses or doubles the object fails in the caller's ASSERT.
        if (Doc().GetDesignCount() < 1 || Doc().GetDesign(0)->GetChildCount() != 1)
            return nullptr;
        COutlines* object = Doc().GetDesign(0)->GetChild(0);
        Doc().Selection() = {object};
        // Assigning the selection does not go through the views, so they are told about it here.
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        return object;
    }

    /// Edits the one object of the design through its tool's pages, then takes the edit back and gives it again,
    /// saves the design and opens it again: each time the value and the stitches are those of the state.
    void EditUndoRedoAndReopen(const PageEdit& change)
    {
        SCOPED_TRACE(change.name);
        Command(CommandId::EditMode)->trigger();
        COutlines* object = SelectTheObject();
        ASSERT_NE(object, nullptr);
        // The value and the stitch count are both recorded, so that undo has to bring back the
        // parameter and also the stitches made from it.
        const double before = change.value(*object);
        const int stitchesBefore = object->GetStitchCount();
        const int steps = Doc().GetUndoCount();
        QToolButton* button = VisibleButton(change.tool);
        ASSERT_NE(button, nullptr);
        bool edited = false;
        QTimer::singleShot(50, [&] {
            auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            // An ASSERT that fails inside the edit returns from the edit alone. Control comes back
            // here and the sheet is still accepted, so the modal loop ends and the test can
            // report.
            change.edit(*sheet);
            QTest::qWait(20);
            Shot(*sheet, (std::string("classic-walkthrough-") + change.name + "-sheet.png").c_str());
            // Set before accept, and checked after the right click: it stays false if no sheet
            // came up, which tells a missing sheet from an edit without effect.
            edited = true;
            sheet->accept();
        });
        RightClick(*button);
        ASSERT_TRUE(edited);
        Command(CommandId::EditMode)->trigger();
        // The object is selected afresh after the edit, and again after undo, redo and reopen,
        // because an earlier pointer may no longer be the object in the design.
        object = SelectTheObject();
        ASSERT_NE(object, nullptr);
        const double after = change.value(*object);
        const int stitchesAfter = object->GetStitchCount();
        // The edit must ask for a value other than the one the object starts with, otherwise this
        // fails although the page worked.
        EXPECT_NE(after, before);
        EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "the edit is one undo step";

        Doc().Undo();
        object = SelectTheObject();
        ASSERT_NE(object, nullptr);
        // Compared exactly, even for doubles: undo has to restore the former value itself, not one
        // that is merely close to it.
        EXPECT_EQ(change.value(*object), before);
        EXPECT_EQ(object->GetStitchCount(), stitchesBefore);
        Doc().Redo();
        object = SelectTheObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(change.value(*object), after);
        EXPECT_EQ(object->GetStitchCount(), stitchesAfter);

        // Saved under the fixture's home folder, with the kind's name, so that one walkthrough
        // does not write over the file of another.
        const std::filesystem::path file = home.Path() / (std::string(change.name) + ".ziv");
        ASSERT_TRUE(design->SaveTo(file));
        Command(CommandId::FileClose)->trigger();
        Settle();
        ASSERT_NE(app.OpenDocumentFile(file.string()), nullptr);
        // Closing the file ends the design that the fixture's `design` and `view` referred to.
        // Both are pointed at the reopened one here, before SelectTheObject, the screenshot or any
        // later step uses them.
        design = Designs().ActiveDesign();
        ASSERT_NE(design, nullptr);
        design->Window()->showMaximized();
        view = design->View();
        QTest::qWait(50);
        object = SelectTheObject();
        ASSERT_NE(object, nullptr);
        // The expected values are those measured before saving, so a parameter that the file drops
        // or rounds shows up here.
        EXPECT_EQ(change.value(*object), after);
        EXPECT_EQ(object->GetStitchCount(), stitchesAfter);
        Shot(*view, (std::string("classic-walkthrough-") + change.name + "-reopened.png").c_str());
    }
};

TEST_F(ClassicPagesProgram, ARightClickOnTheWalkToolEditsTheSelectedWalkOnTheStitchPage)
{
    // The command is a toggle, so it is triggered only when the bar is off; triggering it
    // regardless would hide a bar that is already there, and its buttons with it.
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    Command(CommandId::InsertWalk)->trigger();
    for (const QPoint at : {QPoint(150, 150), QPoint(600, 180), QPoint(700, 500)})
        Click(at);
    // Return ends the input, so the three clicks become one finished walk.
    QTest::keyClick(view, Qt::Key_Return);
    Command(CommandId::EditMode)->trigger();
    CWalk* walk = First<CWalk>();
    ASSERT_NE(walk, nullptr);
    Doc().Selection() = {walk};
    // Taken while the walk is still of the normal type, as the base for the bean comparison and
    // for the check after undo.
    const std::size_t normalStitches = walk->Stitches().size();
    const int steps = Doc().GetUndoCount();

    QToolButton* button = VisibleButton(CommandId::InsertWalkStitch);
    ASSERT_NE(button, nullptr);
    std::string shownType;
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<CStitchProp*>(sheet->ActivePage());
        ASSERT_NE(page, nullptr);
        shownType = page->TypeList().currentText().toStdString();
        QComboBox& type = page->TypeList();
        type.setCurrentIndex(type.findText("Bean"));
        // Setting the index from code does not emit activated. It is sent by hand so that the page
        // handles the new type before the pass count is chosen from the bean list.
        emit type.activated(type.currentIndex());
        QComboBox& bean = page->BeanList();
        // Looked up by the text shown and not by position, so the test does not depend on the
        // order of the entries.
        bean.setCurrentIndex(bean.findText("5"));
        emit bean.activated(bean.currentIndex());
        QTest::qWait(20);
        Shot(*sheet, "classic-stitch-sheet.png");
        sheet->accept();
    });
    RightClick(*button);
    EXPECT_EQ(shownType, "Normal");
    walk = First<CWalk>();
    EXPECT_EQ(walk->GetWalkType(), RunKind::kBean);
    EXPECT_EQ(walk->GetBeanPasses(), 5.0);
    // The bound is kept loose: with 40 normal stitches, five passes would give about 200, and the
    // check asks for more than 120. It rules out three passes or fewer without fixing how the ends
    // of the walk are counted.
    EXPECT_GT(walk->Stitches().size(), normalStitches * 3) << "every stitch is sewn five times";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    QTest::qWait(50);
    Shot(*view, "classic-stitch-bean-view.png");
    Doc().Undo();
    EXPECT_EQ(First<CWalk>()->GetWalkType(), RunKind::kNormal);
    // One undo must restore both the type and the exact stitch count, though type and passes were
    // two choices on the page.
    EXPECT_EQ(First<CWalk>()->Stitches().size(), normalStitches);
}

TEST_F(ClassicPagesProgram, ARightClickOnTheFillToolChangesTheSelectedFillsStandardFillInOneStep)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    DigitizeFill();
    Command(CommandId::EditMode)->trigger();
    COutlineGroup* fill = First<COutlineGroup>();
    ASSERT_NE(fill, nullptr);
    Doc().Selection() = {fill};
    const int stitches = fill->GetStitchCount();
    const int steps = Doc().GetUndoCount();
    QToolButton* button = VisibleButton(CommandId::InsertComplexFill);
    ASSERT_NE(button, nullptr);

    // Cancel first: nothing changes.
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        CFillProp* page = ShowFillPage(*sheet);
        // ASSERT_NE below would return from the callback and leave the modal sheet open, and
        // RightClick would then not return. The sheet is therefore closed first when the page is
        // missing.
        if (!page)
            sheet->reject();
        ASSERT_NE(page, nullptr);
        page->DensityEdit().setText("1");
        // setText does not emit textEdited, so the signal is sent by hand to make the page take
        // the density as a user's edit. That gives Cancel a real change to throw away.
        emit page->DensityEdit().textEdited("1");
        sheet->reject();
    });
    RightClick(*button);
    Command(CommandId::EditMode)->trigger();
    fill = First<COutlineGroup>();
    EXPECT_EQ(fill->GetStitchCount(), stitches);
    // A cancelled sheet must not leave even an empty step on the undo list.
    EXPECT_EQ(Doc().GetUndoCount(), steps);

    // The fill was looked up again after the cancelled sheet, so it is selected again before the
    // second right click.
    Doc().Selection() = {fill};
    QString shownType;
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        CFillProp* page = ShowFillPage(*sheet);
        if (!page)
            sheet->reject();
        ASSERT_NE(page, nullptr);
        shownType = page->StitchTypeList().currentText();
        QComboBox& fills = page->FillList();
        fills.setCurrentIndex(fills.findText("5) Fill 5"));
        emit fills.activated(fills.currentIndex());
        QTest::qWait(20);
        Shot(*sheet, "classic-fill-sheet.png");
        sheet->accept();
    });
    RightClick(*button);
    EXPECT_EQ(shownType, "Standard");
    fill = First<COutlineGroup>();
    EXPECT_EQ(fill->Style().Params.MainFill.NumPartLine, 5);
    // Choosing another fill changes the part lines to 5 but leaves the density at 3.0. This also
    // shows that the density of 1 typed into the cancelled sheet did not carry over.
    EXPECT_DOUBLE_EQ(fill->Style().Params.MainFill.Density, 3.0);
    EXPECT_NE(fill->GetStitchCount(), stitches);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    QTest::qWait(50);
    Shot(*view, "classic-fill-view.png");
}

TEST_F(ClassicPagesProgram, ARightClickOnColumnOneOpensTheCornersOfTheSelectedColumns)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    // Two columns digitised with the mouse, the second with a mitred corner.
    for (const int top : {150, 450}) {
        Command(CommandId::InsertColumn1)->trigger();
        // The points alternate between the two sides of the column, 60 apart: for top 150 the
        // first pair is (150, 150) and (150, 210). The second column is the same shape 300 lower,
        // so the two do not overlap.
        for (const QPoint at : {QPoint(150, top), QPoint(150, top + 60), QPoint(450, top), QPoint(450, top + 60),
                 QPoint(700, top + 150), QPoint(700, top + 210)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    Command(CommandId::EditMode)->trigger();
    std::vector<COutlines*> columns;
    for (const auto& child : Doc().GetDesign(0)->Children())
        if (dynamic_cast<CColumn*>(child.get()))
            columns.push_back(child.get());
    ASSERT_EQ(columns.size(), 2u);
    // The flags and the density are set on the object directly, without a page or an undo step, so
    // that the two selected columns disagree in both when the sheet opens.
    static_cast<CColumn*>(columns[1])->m_nCornerFlags = 0x2;
    columns[1]->m_stitchParam.m_dDensity += 1.0;
    Doc().Selection() = columns;

    QToolButton* button = nullptr;
    for (QObject* associated : Command(CommandId::InsertColumn1)->associatedObjects())
        if (auto* each = qobject_cast<QToolButton*>(associated); each && each->isVisible())
            button = each;
    ASSERT_NE(button, nullptr);
    int tabs = 0;
    Qt::CheckState miter = Qt::Unchecked;
    QString density;
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        tabs = sheet->PageCount();
        auto* column = dynamic_cast<CColumnProp*>(sheet->ActivePage());
        ASSERT_NE(column, nullptr) << "the set opens on the column page";
        density = column->DensityEdit().text();
        // Page 1 is the corners page, next after the column page the set opens on; the cast below
        // depends on that order.
        sheet->SetActivePage(1);
        // Kept as a check state and not as a bool, since a selection that disagrees is shown by
        // the third, partial state.
        miter = static_cast<CCornersProp&>(*sheet->ActivePage()).MiterCheck(false).checkState();
        QTest::qWait(20);
        const auto shot = std::filesystem::temp_directory_path() / "classic-corners-sheet.png";
        sheet->grab().save(QString::fromStdString(shot.string()));
        sheet->reject();
    });
    const QPoint centre = button->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &event);
    EXPECT_EQ(tabs, 8) << "column, corners, lock, view, position, scale, status and align";
    // For differing densities the field reads "0", which stands for no common value and is neither
    // column's density.
    EXPECT_EQ(density, "0") << "the densities differ";
    EXPECT_EQ(miter, Qt::PartiallyChecked) << "one column mitred, one not";
    // The pointers collected before the sheet are still used here, as the sheet was rejected and
    // no edit was applied.
    EXPECT_EQ(static_cast<CColumn*>(columns[1])->m_nCornerFlags, 0x2) << "cancel changes nothing";
}

TEST_F(ClassicPagesProgram, AWalksStitchPageEditIsUndoneRedoneAndReopened)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    Command(CommandId::InsertWalk)->trigger();
    for (const QPoint at : {QPoint(150, 150), QPoint(600, 180), QPoint(700, 500)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    // No edit mode or selection is set up first: the walkthrough does both, and needs the walk to
    // be the only object in the design.
    EditUndoRedoAndReopen({"walk", CommandId::InsertWalkStitch,
        [](COru4PropertySheet& sheet) {
            auto* page = ShowPage<CStitchProp>(sheet);
            ASSERT_NE(page, nullptr);
            QComboBox& type = page->TypeList();
            type.setCurrentIndex(type.findText("Bean"));
            // Only the type is changed here; the pass count stays as the page offers it, since the
            // walkthrough compares the walk type alone.
            emit type.activated(type.currentIndex());
        },
        [](COutlines& object) { return static_cast<CWalk&>(object).GetWalkType() * 1.0; }});
}

TEST_F(ClassicPagesProgram, AColumnsColumnPageEditIsUndoneRedoneAndReopened)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    Command(CommandId::InsertColumn1)->trigger();
    for (const QPoint at :
        {QPoint(150, 150), QPoint(150, 230), QPoint(450, 150), QPoint(450, 230), QPoint(700, 300), QPoint(700, 380)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    EditUndoRedoAndReopen({"column", CommandId::InsertColumn1,
        [](COru4PropertySheet& sheet) {
            auto* page = ShowPage<CColumnProp>(sheet);
            ASSERT_NE(page, nullptr);
            std::string text;
            // The field holds text in the user's units, while the object stores points. Converting
            // 8.0 points to text first makes the edit mean the same density whichever units are
            // set.
            CurrentHost().Units().FromPoints(PV_DENSITY, 8.0, &text, false);
            page->DensityEdit().setText(QString::fromStdString(text));
            // Sent by hand because setText does not emit textEdited, and carrying the text as the
            // field now holds it.
            emit page->DensityEdit().textEdited(page->DensityEdit().text());
        },
        [](COutlines& object) { return object.m_stitchParam.m_dDensity; }});
}

TEST_F(ClassicPagesProgram, AnAppliquesCoverSubPageEditIsUndoneRedoneAndReopened)
{
    Command(CommandId::InsertApplique)->trigger();
    for (const QPoint at : {QPoint(200, 150), QPoint(500, 150), QPoint(500, 400), QPoint(200, 400)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    EditUndoRedoAndReopen({"applique", CommandId::InsertApplique,
        [](COru4PropertySheet& sheet) {
            auto* page = ShowPage<CAppliqueProp>(sheet);
            ASSERT_NE(page, nullptr);
            Shot(sheet, "classic-walkthrough-applique-page.png");
            bool edited = false;
            // A second timer, armed inside the first one's callback, because the cover button
            // opens a modal sheet of its own on top of the applique sheet. While that is open the
            // active modal widget is the cover sheet, so the same lookup finds the inner one.
            QTimer::singleShot(50, [&edited] {
                auto* cover = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
                ASSERT_NE(cover, nullptr);
                auto* coverPage = dynamic_cast<CAppliqueCoverProp*>(cover->ActivePage());
                ASSERT_NE(coverPage, nullptr);
                EXPECT_EQ(cover->windowTitle(), CAppliqueProp::kSubSheetCaption);
                std::string text;
                CurrentHost().Units().FromPoints(PV_DENSITY, 8.0, &text, false);
                coverPage->DensityEdit().setText(QString::fromStdString(text));
                emit coverPage->DensityEdit().textEdited(coverPage->DensityEdit().text());
                QTest::qWait(20);
                Shot(*cover, "classic-walkthrough-applique-cover.png");
                edited = true;
                // Accepting the cover sheet only ends the inner loop and lets click() return. The
                // outer sheet is accepted afterwards by the walkthrough, and the whole must still
                // count as one undo step.
                cover->accept();
            });
            page->CoverButton().click();
            EXPECT_TRUE(edited);
        },
        [](COutlines& object) {
            auto& applique = static_cast<CApplique&>(object);
            // Refreshes the pass records from the object's style before the cover density is read,
            // so the value compared is the one the style holds after each edit, undo, redo or
            // reopen.
            applique.TakePassRecordsFromStyle();
            return applique.m_CoverParams.m_dDensity;
        }});
}

TEST_F(ClassicPagesProgram, AComplexFillsFillPageEditIsUndoneRedoneAndReopened)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    DigitizeFill();
    EditUndoRedoAndReopen({"complex-fill", CommandId::InsertComplexFill,
        [](COru4PropertySheet& sheet) {
            CFillProp* page = ShowPage<CFillProp>(sheet);
            ASSERT_NE(page, nullptr);
            QComboBox& fills = page->FillList();
            // The entry is found by its full caption, and the value compared is the number of part
            // lines, which becomes 5 with this fill.
            fills.setCurrentIndex(fills.findText("5) Fill 5"));
            emit fills.activated(fills.currentIndex());
        },
        [](COutlines& object) { return object.Style().Params.MainFill.NumPartLine * 1.0; }});
}

TEST_F(ClassicPagesProgram, ALetteringsLetteringPageEditIsUndoneRedoneAndReopened)
{
    // The alphabet has to be in the user's folder before the lettering page opens, because the
    // page's list is searched for it by name.
    ASSERT_TRUE(WriteFixtureAlphabet(
        CurrentHost().UserFolder(DataKind::Alphabets, true) / "Fixture.ofa", Doc().GetPrjDefaults()));
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    // Armed before the command so that it fires while the modal sheet is open. The callback
    // captures nothing and can still use ShowPage, which is static.
    QTimer::singleShot(200, [] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        auto* page = ShowPage<CLetteringProp>(*sheet);
        ASSERT_NE(page, nullptr);
        const int fixture = page->AlphabetBox().findText("Fixture");
        page->AlphabetBox().setCurrentIndex(fixture);
        // Sent by hand, as a choice made from code does not emit activated; the alphabet is chosen
        // before the text is typed.
        emit page->AlphabetBox().activated(fixture);
        QTest::keyClicks(&page->TextEdit(), "ABC");
        sheet->accept();
    });
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    // Waits longer than the 200 ms of the timer above, so pending work is done before the
    // lettering is looked for.
    QTest::qWait(400);
    ASSERT_NE(First<CLettering>(), nullptr);
    EditUndoRedoAndReopen({"lettering", CommandId::InsertLettering,
        [](COru4PropertySheet& sheet) {
            auto* page = ShowPage<CLetteringProp>(sheet);
            ASSERT_NE(page, nullptr);
            std::string text;
            CurrentHost().Units().FromPoints(PV_LETTER_HT, 200.0, &text, false);
            // The old height is selected first so that the typed text replaces it and is not added
            // to it. Typing also emits textEdited, so no signal has to be sent by hand.
            page->HeightEdit().selectAll();
            QTest::keyClicks(&page->HeightEdit(), QString::fromStdString(text));
        },
        [](COutlines& object) { return static_cast<CLettering&>(object).Params().Height; }});
}

// Save As Default on a page writes the application's defaults to the profile as the page set closes, with the place
// where the sheet stood, and not only when the program ends.
TEST_F(ClassicPagesProgram, SaveAsDefaultReachesTheProfileWhenThePagesClose)
{
    // The pages are registered explicitly, since this test prepares the set itself and does not
    // open it through a tool's right click.
    RegisterClassicPages();
    ClassicPageSet set;
    set.caption = "Column";
    set.parent = view;
    // Asks for the column page alone, which is why exactly one page is expected and the first can
    // be cast to CColumnProp.
    set.pagesLow = static_cast<std::uint32_t>(CColumnProp::kPageId);
    // The pages work on the defaults here and not on a selected object, so nothing is drawn or
    // selected.
    set.mode = PageMode::kDefaults;
    set.document = &Doc();
    std::string density;
    CurrentHost().Units().FromPoints(PV_DENSITY, 7.0, &density, false);
    {
        // The block bounds the life of the page set: sheet and pages are gone at its end, before
        // the profile is read, so what is found there was written by closing.
        PreparedPageSet prepared = PreparePropertyPages(set);
        ASSERT_EQ(prepared.pages.size(), 1u);
        prepared.sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(prepared.sheet.get()));
        auto& page = static_cast<CColumnProp&>(*prepared.pages.front());
        page.DensityEdit().setText(QString::fromStdString(density));
        QPushButton* save = nullptr;
        // The button is found by its caption among the page's children, so the test needs no
        // accessor for it; it stays null if the page does not offer the button.
        for (QPushButton* button : page.findChildren<QPushButton*>())
            if (button->text() == COru4VisualObjPropPage::kSaveAsDefaultText)
                save = button;
        ASSERT_NE(save, nullptr);
        save->click();
        // Moves the sheet away from where it opened, so the stored place has to be the one it was
        // left in. The wait lets the move be handled before the sheet is hidden.
        prepared.sheet->move(prepared.sheet->pos() + QPoint(30, 20));
        QTest::qWait(50);
        prepared.sheet->hide();
    }
    const QPoint placed = COru4PropertySheet::RememberedPosition();
    EXPECT_NE(placed.x(), -1);
    // A fresh object loaded from the profile, so the checks see what was written there and not the
    // defaults the running program holds in memory.
    AppDefaults stored;
    stored.Load(CurrentHost().Profile(), home.Path().string());
    ASSERT_NE(stored.m_pPrjDefaults, nullptr);
    // The density went from 7.0 points to text in the user's units and back, so it is compared
    // within a small tolerance and not exactly.
    EXPECT_NEAR(stored.m_pPrjDefaults->StitchParams.m_dDensity, 7.0, 1e-6);
    EXPECT_EQ(stored.m_ptPropSheetPos.x, placed.x());
    EXPECT_EQ(stored.m_ptPropSheetPos.y, placed.y());
}

} // namespace
} // namespace corvantia::testing
