/*
 * Works the lettering dialogs, property sheets and alphabet preview as a user would, then checks
 * the lettering, its parameters, or the files and settings kept from it. Most tests share a
 * fixture that starts from a new design and writes an alphabet into the user folder. A modal
 * window blocks the call that opens it, so a test first arms a single-shot timer whose callback
 * finds the active window, works it and closes it, and then triggers the command. The modeless
 * properties sheets are worked straight from the test body. A few tests build a dialog or a
 * settings profile on their own.
 */
#include "app/DesignProgram.h"
#include "app/dialogs/SmallObjectDlgs.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/AlphabetPreview.h"
#include "app/panels/LetterGroupNamesPage.h"
#include "app/panels/LetterTreePages.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/classic/AutoBorderParamDlg.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/GroupNamesProp.h"
#include "app/panels/classic/LastLetteringSettings.h"
#include "app/panels/classic/LetteringProp.h"
#include "app/panels/classic/LetteringStylesDlg.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "app/panels/classic/TrueTypeParamDlg.h"
#include "document/DocumentClasses.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "generator/params/ObjectTypeCodes.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Adds a known alphabet and the lettering helpers to the program fixture. The helpers build on one
// another: PlaceSelectedLettering goes through ShownLetteringPage, and SheetOfPlacedLettering goes
// through PlaceSelectedLettering.
class LetteringPageProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        const std::filesystem::path folder = CurrentHost().UserFolder(DataKind::Alphabets, true);
        // The alphabet has to be in the folder before a page fills its alphabet box. A fatal
        // failure in SetUp keeps the test body from running, so no test goes on without it.
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", Doc().GetPrjDefaults()));
    }

    /// The lettering page of the sheet that is open now, made the shown page.
    static CLetteringProp* ShownLetteringPage()
    {
        // This finds a sheet while it runs modally, which means from inside a timer callback. With
        // no modal widget, or one of another class, the cast gives null and so does the method.
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        if (!sheet)
            return nullptr;
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (auto* page = dynamic_cast<CLetteringProp*>(sheet->Page(i))) {
                // The page is brought to the front because widgets on a hidden page cannot take
                // the focus or be seen by visibility checks.
                sheet->SetActivePage(i);
                return page;
            }
        return nullptr;
    }

    static void Save(QWidget& widget, const char* name)
    {
        widget.grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / name).string()));
    }

    /// Places a lettering of the alphabet, the fixture's unless named, with the text typed on its page, and
    /// selects it; none when nothing was placed.
    CLettering* PlaceSelectedLettering(const char* text, const char* alphabet = "Fixture")
    {
        // Armed before the command and the click, since the sheet they lead to holds up the caller
        // until this callback accepts it. The two pointers are captured by value.
        QTimer::singleShot(200, [text, alphabet] {
            CLetteringProp* page = ShownLetteringPage();
            ASSERT_NE(page, nullptr);
            const int chosen = page->AlphabetBox().findText(alphabet);
            page->AlphabetBox().setCurrentIndex(chosen);
            // Setting the index in code does not emit activated, which Qt keeps for a choice made
            // by the user. The signal is emitted by hand so that the page reacts as it does to a
            // picked alphabet.
            emit page->AlphabetBox().activated(chosen);
            QTest::keyClicks(&page->TextEdit(), text);
            static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
        });
        Command(CommandId::InsertLettering)->trigger();
        Click(QPoint(400, 400));
        QTest::qWait(400);
        CLettering* lettering = First<CLettering>();
        if (!lettering)
            return nullptr;
        Doc().Selection() = {lettering};
        // The selection was written directly into the document, so the views are told of the
        // change separately.
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        return lettering;
    }

    /// The properties sheet of a lettering placed as above, on screen, applying each change as it is made; none
    /// when no sheet shows.
    CObjectPropertiesDlg* SheetOfPlacedLettering(const char* text)
    {
        if (!PlaceSelectedLettering(text))
            return nullptr;
        CObjectPropertiesDlg* sheet = OpenSheet();
        // The sheet must really be on screen before tests click in it, and a window that is not
        // exposed in time counts as no sheet.
        if (!sheet || !QTest::qWaitForWindowExposed(sheet))
            return nullptr;
        // With this on, a change made on a page reaches the lettering without a press of Apply, so
        // callers can check the document right after each click.
        sheet->SetAutoApply(true);
        return sheet;
    }
};

TEST_F(LetteringPageProgram, APlacedLetteringTakesItsTextFromThePage)
{
    bool shown = false;
    std::u16string typed;
    QTimer::singleShot(200, [&] {
        CLetteringProp* page = ShownLetteringPage();
        ASSERT_NE(page, nullptr);
        shown = true;
        QComboBox& alphabets = page->AlphabetBox();
        const int fixture = alphabets.findText("Fixture");
        ASSERT_GE(fixture, 0);
        alphabets.setCurrentIndex(fixture);
        emit alphabets.activated(fixture);
        QPlainTextEdit& text = page->TextEdit();
        text.setFocus();
        // Four characters are typed, the caret mark among them. With the caret then at 3, after A,
        // B and the mark, F7 inserts the kern character there and C moves to index 4.
        QTest::keyClicks(&text, "AB^C");
        // The left kern goes in with the caret after the third character.
        QTextCursor caret = text.textCursor();
        caret.setPosition(3);
        text.setTextCursor(caret);
        QTest::keyClick(&text, Qt::Key_F7);
        // The text is copied out while the sheet is open, because the page's widgets are not used
        // once it has been accepted.
        typed = text.toPlainText().toStdU16String();
        Save(*QApplication::activeModalWidget(), "lettering-page.png");
        static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
    });
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    QTest::qWait(400);
    // An ASSERT inside the callback returns from the callback alone. This flag lets the test body
    // see that the page was really found.
    ASSERT_TRUE(shown);
    EXPECT_EQ(typed, u"AB^\u00ABC");
    CLettering* lettering = First<CLettering>();
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetText(), u"AB^\u00ABC");
    // The count leaves out the two marks: A, B and C make 3. GetLetters returns the marks too,
    // hence 5 entries, with the kern at index 3.
    EXPECT_EQ(lettering->CountLetters(true), 3);
    std::vector<CLetter*> letters;
    lettering->GetLetters(letters);
    ASSERT_EQ(letters.size(), 5u);
    EXPECT_EQ(letters[3]->GetChar(), u'\u00AB');
    EXPECT_FALSE(lettering->Stitches().empty());
    Save(*view, "lettering-view.png");
}

// The monogram's letter sizes and the fabric adjustment are set from their dialogs and reach the lettering.
TEST_F(LetteringPageProgram, MonogramSizesAndFabricAdjustReachTheLettering)
{
    // The setting is written before the page opens so that the adjustment starts off and the
    // single click on UseCheck below turns it on.
    CurrentHost().Profile().WriteInt("Options", "FabricAdjust", 0);
    bool monogramShown = false;
    bool fabricShown = false;
    QTimer::singleShot(200, [&] {
        CLetteringProp* page = ShownLetteringPage();
        ASSERT_NE(page, nullptr);
        QComboBox& alphabets = page->AlphabetBox();
        const int fixture = alphabets.findText("Fixture");
        ASSERT_GE(fixture, 0);
        alphabets.setCurrentIndex(fixture);
        emit alphabets.activated(fixture);
        page->TextEdit().setPlainText("ABC");
        EXPECT_FALSE(page->MonogramButton().isEnabled()) << "no monogram yet";
        // The button follows the check box, so the size dialog cannot be opened until the monogram
        // is switched on.
        page->MonogramCheck().click();
        ASSERT_TRUE(page->MonogramButton().isEnabled());
        // A second timer is armed inside the first callback because the button's click opens
        // another modal dialog. The click returns when that dialog has closed, and only then is
        // the fabric dialog's timer armed.
        QTimer::singleShot(100, [&] {
            auto* dialog = qobject_cast<CMonogramDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            monogramShown = true;
            // FromPoints writes its text through the third argument, so the small lambda turns 381
            // points into what a user would type in the current units. The field is passed as text
            // and read back, which is why the height check below allows a difference of 1.
            dialog->HeightEdit(1).setText(QString::fromStdString([] {
                std::string text;
                CurrentHost().Units().FromPoints(PV_LETTER_HT, 381.0, &text, false);
                return text;
            }()));
            Save(*dialog, "monogram-dialog.png");
            dialog->accept();
        });
        page->MonogramButton().click();
        QTimer::singleShot(100, [&] {
            auto* dialog = qobject_cast<CFabricAdjustDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fabricShown = true;
            dialog->UseCheck().click();
            dialog->FabricButton(6).click();
            dialog->RangeButton(2).click();
            dialog->accept();
        });
        page->FabricAdjustButton().click();
        static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
    });
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    // The wait is longer than in the simpler tests: 200 ms pass before the page is worked and 100
    // ms more before each of the two dialogs.
    QTest::qWait(600);
    EXPECT_TRUE(monogramShown);
    EXPECT_TRUE(fabricShown);
    CLettering* lettering = First<CLettering>();
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->Params().ModeEnabled, 1);
    EXPECT_NEAR(lettering->Params().MiddleLetterHeight, 381.0, 1.0);
    // The numbers of the buttons clicked, 6 for the fabric and 2 for the range, are the values
    // stored in the parameters.
    EXPECT_EQ(lettering->Params().FabricType, 6);
    EXPECT_EQ(lettering->Params().SizeRange, 2);
}

// A fabric chosen in "Fabric Adjust..." gives the sheet's column page the density, width adjustment and underlay
// that suit it for the letter size chosen.
TEST_F(LetteringPageProgram, FabricAdjustSetsTheColumnPageForTheFabric)
{
    CurrentHost().Profile().WriteInt("Options", "FabricAdjust", 0);
    RegisterClassicPages();
    ClassicPageSet set;
    set.caption = "Lettering";
    set.parent = view;
    // Both page ids are combined into one mask, which puts the two pages on one sheet. The fabric
    // dialog of one can then reach the values of the other.
    set.pagesLow = static_cast<std::uint32_t>(CLetteringProp::kPageId | CColumnProp::kPageId);
    set.mode = PageMode::kDefaults;
    set.document = &Doc();
    auto prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
    ASSERT_NE(prepared->sheet, nullptr);
    COru4PropertySheet& sheet = *prepared->sheet;
    CLetteringProp* lettering = nullptr;
    CColumnProp* columns = nullptr;
    int letteringIndex = -1;
    int columnIndex = -1;
    // The pages are found by class and their indexes noted, so the test does not depend on the
    // order in which the sheet holds them.
    for (int i = 0; i < sheet.PageCount(); ++i) {
        if (auto* page = dynamic_cast<CLetteringProp*>(sheet.Page(i))) {
            lettering = page;
            letteringIndex = i;
        }
        if (auto* page = dynamic_cast<CColumnProp*>(sheet.Page(i))) {
            columns = page;
            columnIndex = i;
        }
    }
    ASSERT_NE(lettering, nullptr);
    ASSERT_NE(columns, nullptr);
    // The sheet is shown without a modal loop, so the test body keeps running and can read the
    // column page directly.
    sheet.show();
    sheet.SetActivePage(letteringIndex);
    QTest::qWait(50);
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<CFabricAdjustDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->UseCheck().click();
        dialog->FabricButton(4).click(); // Medium Terry
        dialog->RangeButton(2).click(); // 0.50 - 0.75 inches
        dialog->accept();
    });
    lettering->FabricAdjustButton().click();
    // The click above returned after the dialog was accepted, so the values are already those for
    // the fabric. They are held in display units, and density and stitch length are converted back
    // to points before being compared.
    const CColumnValues& shown = columns->Values();
    const CMeasurements& units = CurrentHost().Units();
    EXPECT_NEAR(units.ToPoints(PV_DENSITY, shown.density), 3.6, 1e-6);
    EXPECT_EQ(shown.widthXPercent, 110.0);
    EXPECT_EQ(shown.widthYPercent, 110.0);
    EXPECT_EQ(shown.underlay1.type, UnderlayType::kCentreWalk);
    EXPECT_NEAR(units.ToPoints(PV_STITCH_LEN, shown.underlay1.stitchLength), 16.0, 1e-6);
    EXPECT_EQ(shown.underlay1.width, 65.0);
    // The column page is brought up after its values were checked, so they had reached it while
    // the lettering page was still the active one.
    sheet.SetActivePage(columnIndex);
    QTest::qWait(50);
    Save(sheet, "fabric-adjust-column-page.png");
    sheet.hide();
    // The set owns the sheet and pages, so it is released before the page context is reset. The
    // references taken from it above must not be used after this.
    prepared.reset();
    ResetPageContext();
}

TEST_F(LetteringPageProgram, AnEmptyTextIsRefusedAndAnEmptyLetteringGoesAgain)
{
    std::string message;
    bool stillOpen = false;
    QTimer::singleShot(200, [&] {
        ASSERT_NE(ShownLetteringPage(), nullptr);
        auto* sheet = static_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        // Nothing has been typed, so accept must return with the sheet still visible and a message
        // recorded. Both are noted at once, before reject closes the sheet; without the reject the
        // click that opened it would not return.
        sheet->accept();
        stillOpen = sheet->isVisible();
        message = prompts.messages.empty() ? std::string() : prompts.messages.back();
        sheet->reject();
    });
    // The lettering goes into a design the user already has, saved as it stands.
    Doc().InsertDesign(false);
    // The flag is cleared and the undo steps counted after the design was inserted. What the later
    // checks see therefore comes from the cancelled lettering alone.
    Doc().SetModifiedFlag(false);
    const int steps = Doc().GetUndoCount();
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    QTest::qWait(400);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(message, "Please enter text for your lettering object.");
    ASSERT_EQ(Doc().GetDesignCount(), 1);
    EXPECT_EQ(First<CLettering>(), nullptr) << "the insertion is undone";
    // The cancelled lettering leaves no trace: Redo cannot bring it back and the design needs no saving.
    EXPECT_EQ(Doc().GetUndoCount(), steps);
    EXPECT_FALSE(Doc().CanRedo());
    EXPECT_FALSE(Doc().IsModified());
    // The command is triggered even though CanRedo is false, to show that the menu path does not
    // bring the lettering back either.
    Command(CommandId::EditRedo)->trigger();
    EXPECT_EQ(First<CLettering>(), nullptr) << "Redo brings back no empty lettering";
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(LetteringPageProgram, TheLettersPageOfThePropertiesEditsTheTextWithItsMarks)
{
    CLettering* lettering = PlaceSelectedLettering("ABC");
    ASSERT_NE(lettering, nullptr);

    Command(CommandId::EditProperties)->trigger();
    CObjectPropertiesDlg* sheet = ShownPropertiesSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ASSERT_NE(sheet->ListedPage(CLetterTreeProp::kTreePath), nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CLetterTreeProp::kTreePath));
    CDynTreePageBase& page = *sheet->ListedPage(CLetterTreeProp::kTreePath);
    // A control is reached in two steps: its key finds a record, and the record's id finds the
    // widget. The cast gives null when the widget is of another class.
    auto* text = qobject_cast<QPlainTextEdit*>(page.Window(page.FindControl("lettering.TextString")->controlId));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), "ABC");
    text->setFocus();
    QTextCursor caret = text->textCursor();
    // Position 2 lies between B and C. The inserted mark takes index 2 and pushes the caret to 3,
    // so a second mark would follow the first.
    caret.setPosition(2);
    text->setTextCursor(caret);
    // The mark's key is handed straight to the page, which answers it by inserting a character
    // into the text field.
    page.OnValueChanged("lettering.LeftKern");
    EXPECT_EQ(text->toPlainText().toStdU16String(), u"AB\u00ABC") << "the mark goes in at the caret";
    EXPECT_EQ(text->textCursor().position(), 3);
    Save(*sheet, "lettering-tree-page.png");
    // OK gives the edited text to the lettering.
    QPushButton* ok = nullptr;
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        if (button->text() == "OK")
            ok = button;
    ASSERT_NE(ok, nullptr);
    // The focus is moved off the text first, then the edit is reported under the text's key, and
    // OK is pressed last so that it finds the change already noted.
    ok->setFocus();
    page.OnValueChanged("lettering.TextString");
    ok->click();
    QTest::qWait(50);
    // The lettering is looked up again after OK, so the checks do not rest on the pointer taken
    // before the edit.
    lettering = First<CLettering>();
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetText(), u"AB\u00ABC");
    EXPECT_EQ(lettering->CountLetters(true), 3);
    sheet->hide();
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// Whether the lettering sews as many stitches as before, each of the same kind and exactly where it was.
::testing::AssertionResult SewsAsBefore(const CLettering& lettering, const StitchArray& before)
{
    const StitchArray& now = lettering.Stitches();
    // The sizes are compared first so that one index is valid for both arrays in the loop below.
    if (now.size() != before.size())
        return ::testing::AssertionFailure() << now.size() << " stitches against " << before.size();
    // The points are compared without a tolerance, so even a tiny drift fails. The message then
    // gives the first stitch that differs and how far it moved.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].GetFunctionCode() != before[i].GetFunctionCode() || now[i].GetPoint2D() != before[i].GetPoint2D())
            return ::testing::AssertionFailure()
                << "stitch " << i << " moved by " << now[i].GetPoint2D().Distance(before[i].GetPoint2D());
    return ::testing::AssertionSuccess();
}

TEST_F(LetteringPageProgram, ApplyingTheLettersPageWithNothingChangedLeavesTheStitchesAsTheyAre)
{
    // Letters of a font join at their closest points, each part entered nearest where the part before it ends.
    ASSERT_NE(PlaceSelectedLettering("Line two", "DejaVu Sans"), nullptr);
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CLetterTreeProp::kTreePath));
    // Focus changes are delivered to the active window, and this test depends on the text field
    // losing the focus.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // The page and the record are looked up at each call, so no widget pointer is kept here across
    // an Apply. The flag chooses the widget stored under the label id, which is where the
    // justification button is found.
    const auto control = [sheet](const char* key, bool label = false) {
        CDynTreePageBase& page = *sheet->ListedPage(CLetterTreeProp::kTreePath);
        const CDynamicControls::Record* record = page.FindControl(key);
        return page.Window(label ? record->labelId : record->controlId);
    };
    auto* text = qobject_cast<QPlainTextEdit*>(control("lettering.TextString"));
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    text->insertPlainText(QString::fromUtf8(" \xc3\xa9\xce\xa8"));
    // Leaving the text field ends the edit, so that the click on Apply finds it ready to be taken.
    control("lettering.letters.Height")->setFocus();
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    ASSERT_NE(First<CLettering>(), nullptr);
    ASSERT_EQ(First<CLettering>()->GetText(), u"Line two \u00e9\u03a8");

    // The second round starts from the stitches the first one produced, so a change that appears
    // on a repeated apply is caught as well.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        // This has to be a copy: a reference would show the stitches made by the Apply below and
        // compare them with themselves.
        const StitchArray before = First<CLettering>()->Stitches();
        auto* centred = qobject_cast<QAbstractButton*>(control("lettering.Justification.1", true));
        ASSERT_NE(centred, nullptr);
        ASSERT_TRUE(centred->isChecked());
        // The button is already checked, so the click changes no value, yet it counts as an edit
        // and makes Apply available. That is how the lettering gets worked out again with
        // unchanged settings.
        centred->click();
        ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
        QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
        EXPECT_TRUE(SewsAsBefore(*First<CLettering>(), before));
    }
    sheet->hide();
}

TEST_F(LetteringPageProgram, TextTypedOnTheLettersPageIsHeldBackUntilTheFocusLeavesIt)
{
    ASSERT_NE(PlaceSelectedLettering("ABC"), nullptr);
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CLetterTreeProp::kTreePath));
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const auto control = [sheet](const char* key) {
        CDynTreePageBase& page = *sheet->ListedPage(CLetterTreeProp::kTreePath);
        return page.Window(page.FindControl(key)->controlId);
    };
    auto* text = qobject_cast<QPlainTextEdit*>(control("lettering.TextString"));
    ASSERT_NE(text, nullptr);
    // The caret is sent to the end each time so that the keys are appended. Taking the focus also
    // puts the field back into the state of being typed in, after an earlier step moved the focus
    // away.
    const auto typeAtTheEnd = [text](const QString& keys) {
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, keys);
    };

    typeAtTheEnd("D");
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled()) << "nothing is offered while the user types";
    control("lettering.letters.Height")->setFocus();
    // Moving to the height field is enough to release the held edit; no value was changed there.
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    QTest::qWait(50);
    ASSERT_NE(First<CLettering>(), nullptr);
    EXPECT_EQ(First<CLettering>()->GetText(), u"ABCD");

    // A text typed back to what it was still counts as edited.
    ASSERT_FALSE(sheet->ApplyButton()->isEnabled());
    // X is typed and removed, so the text is "ABCD" again, as it was applied. Apply is still
    // offered once the focus leaves.
    typeAtTheEnd("X");
    QTest::keyClick(text, Qt::Key_Backspace);
    control("lettering.letters.Height")->setFocus();
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());

    // OK takes a text still being typed when it is pressed.
    typeAtTheEnd("E");
    // The sheet is searched for the button by its caption, and the check after the loop stops the
    // test when none was found.
    QPushButton* ok = nullptr;
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        if (button->text() == "OK")
            ok = button;
    ASSERT_NE(ok, nullptr);
    // The text field still has the focus when OK is pressed, so the final E has not been released
    // by a focus change. OK has to collect it, and "ABCDE" shows that it did.
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::qWait(50);
    ASSERT_NE(First<CLettering>(), nullptr);
    EXPECT_EQ(First<CLettering>()->GetText(), u"ABCDE");
    sheet->hide();
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(LetteringStylesDialog, ASavedStyleLoadsBackAndReplacingOneAsksFirst)
{
    TestApplication();
    RegisterDocumentClasses();
    TempFolder folder;
    RecordingPrompts prompts;
    // Prompts go through one current object for the whole program. With the recorder installed,
    // questions are noted and answered without a window that would stop the test.
    SetCurrentPrompts(&prompts);
    CPrjDefaults defaults;
    defaults.LetteringParams.Height = 300.0;
    CLetteringStylesDlg dialog(defaults, nullptr, folder.Path());
    dialog.NameBox().setEditText("Block");
    ASSERT_TRUE(dialog.SaveStyle());
    // A new name is saved without a question; the first prompt comes below, when "Block" already
    // exists.
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(dialog.NameBox().count(), 1);

    dialog.Defaults().LetteringParams.Height = 100.0;
    EXPECT_TRUE(dialog.SaveStyle()) << "the default answer replaces the style";
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Replace Existing Style?");
    // Three heights tell the sources apart: 300 was saved first, 100 replaced it, and 50 is set in
    // memory alone. Loading must give 100, the value in the file.
    dialog.Defaults().LetteringParams.Height = 50.0;
    ASSERT_TRUE(dialog.LoadStyle());
    EXPECT_EQ(dialog.Defaults().LetteringParams.Height, 100.0);
    EXPECT_FALSE(dialog.LoadedLegacyStyle());
    // The recorder is a local object, so the current prompts are reset before it goes out of scope
    // and would leave a dangling pointer behind.
    SetCurrentPrompts(nullptr);
}

TEST(LetteringStylesDialog, AStyleThatIsNotWrittenStaysOutOfTheListAndTheUserIsTold)
{
    TestApplication();
    RegisterDocumentClasses();
    TempFolder folder;
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    struct Case {
        const char* name;
        bool diskFull;
        const char* file;
    };
    // The two cases fail for different reasons: the first names a folder "Sub" that was not
    // created, the second runs out of disk space. The user gets the same kind of message, with the
    // full path, in both.
    for (const Case& failure : {Case{"Sub/Block", false, "Sub/Block.ST2"}, Case{"Block", true, "Block.ST2"}}) {
        SCOPED_TRACE(failure.name);
        // The recorder is shared by the cases, so it is emptied for each one; otherwise the second
        // would count two messages.
        prompts.Clear();
        CLetteringStylesDlg dialog(CPrjDefaults{}, nullptr, folder.Path());
        dialog.NameBox().setEditText(failure.name);
        bool saved = true;
        {
            // The optional starts the full disk for the case that asks for it, and the closing
            // brace ends it right after the save. The checks that follow run with the disk back to
            // normal.
            std::optional<FullDiskScope> full;
            if (failure.diskFull)
                full.emplace(16);
            saved = dialog.SaveStyle();
        }
        EXPECT_FALSE(saved);
        // The list entries are searched, not the edit line, which still holds the name the user
        // typed.
        EXPECT_EQ(dialog.NameBox().findText(failure.name, Qt::MatchExactly), -1);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text,
            "Failed to write " + (folder.Path() / failure.file).string() + "\nIs file read-only or disk full?");
        // A save that broke off part of the way must not leave a partial style behind under the
        // final name.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / failure.file));
    }
    SetCurrentPrompts(nullptr);
}

// Looks the button up by its caption among those of the dialog's button box, as it is not one of
// Qt's standard buttons. Nothing is clicked when no caption matches, and the checks on the stored
// defaults would then show it.
void ClickSaveAsDefault(CTrueTypeParamDlg& dialog)
{
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
        if (button->text() == "Save As Default")
            button->click();
}

/// Works the "True Type" dialog that the lettering page opens from its button, then closes it.
void WorkTrueTypeDialog(CLetteringProp& page, const std::function<void(CTrueTypeParamDlg&)>& work)
{
    // The callable is captured by reference, which holds because the click below does not return
    // while the dialog is open. The work passed in has to close the dialog itself, through OK or
    // Cancel, or the click would wait on.
    QTimer::singleShot(100, [&work] {
        auto* dialog = dynamic_cast<CTrueTypeParamDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        work(*dialog);
    });
    page.TrueTypeButton().click();
}

TEST_F(LetteringPageProgram, TheTrueTypeDialogSetsHowFontLettersAreSewnAndSavesThemAsDefaults)
{
    // A copy is kept, since the document's defaults are meant to change later in the test.
    const CTrueTypeParams before = Doc().GetPrjDefaults().LetteringParams.LetterParams.TrueTypeParams;
    bool buttonShown = false;
    CTrueTypeParams afterCancel;
    QTimer::singleShot(200, [&] {
        CLetteringProp* page = ShownLetteringPage();
        ASSERT_NE(page, nullptr);
        QComboBox& alphabets = page->AlphabetBox();
        const int font = alphabets.findText("DejaVu Sans");
        ASSERT_GE(font, 0);
        alphabets.setCurrentIndex(font);
        emit alphabets.activated(font);
        // Visibility is noted now because the sheet will be closed when the test body checks it.
        buttonShown = page->TrueTypeButton().isVisible();
        QTest::keyClicks(&page->TextEdit(), "H");
        WorkTrueTypeDialog(*page, [](CTrueTypeParamDlg& dialog) {
            ClickSaveAsDefault(dialog);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        // Read between the two dialogs, so the comparison with the first copy covers the cancelled
        // one alone. The second dialog then changes the same defaults for good.
        afterCancel = Doc().GetPrjDefaults().LetteringParams.LetterParams.TrueTypeParams;
        WorkTrueTypeDialog(*page, [](CTrueTypeParamDlg& dialog) {
            EXPECT_EQ(dialog.OverlapEdit().text(), "10");
            // The enumerator serves as the index as well, so the entries of the box have to stay
            // in the order of the stitch type values.
            dialog.StitchTypeBox().setCurrentIndex(CTrueTypeParams::kFill);
            ClickSaveAsDefault(dialog);
            Save(dialog, "truetype-dialog.png");
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
    });
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    QTest::qWait(600);
    EXPECT_TRUE(buttonShown) << "the button shows for a font";
    EXPECT_EQ(afterCancel, before) << "Save As Default and then Cancel change nothing";
    CLettering* lettering = First<CLettering>();
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetTrueTypeParams().StitchType, CTrueTypeParams::kFill);
    // The letters are gathered by a lambda into a temporary vector, which the range-based loop
    // keeps alive until it ends. None of the objects inside a letter may be a matched column, the
    // sign that the fill setting reached the glyphs.
    for (const CLetter* letter : std::vector<CLetter*>{[&] {
             std::vector<CLetter*> letters;
             lettering->GetLetters(letters);
             return letters;
         }()})
        for (const auto& object : letter->GetObjects())
            EXPECT_NE(object->ObjectType(), ObjectTypeCode::kColumnMatched) << "the glyph is sewn as fills";
    // OK was pressed after Save As Default this time, so the choice is in the document's defaults
    // as well as in the placed lettering.
    EXPECT_EQ(Doc().GetPrjDefaults().LetteringParams.LetterParams.TrueTypeParams.StitchType, CTrueTypeParams::kFill);
    Save(*view, "truetype-lettering-view.png");
}

TEST_F(LetteringPageProgram, TheGroupNamesDialogGivesTheLetteringItsNamesAndTheChosenOneAsText)
{
    QTimer::singleShot(200, [&] {
        CLetteringProp* page = ShownLetteringPage();
        ASSERT_NE(page, nullptr);
        QComboBox& alphabets = page->AlphabetBox();
        const int fixture = alphabets.findText("Fixture");
        ASSERT_GE(fixture, 0);
        alphabets.setCurrentIndex(fixture);
        emit alphabets.activated(fixture);
        // This text comes back twice: it becomes the title of the group, and it is replaced as the
        // lettering's text once a name is chosen in the dialog.
        QTest::keyClicks(&page->TextEdit(), "AB");
        EXPECT_TRUE(page->GroupNamesCheck().isEnabled());
        EXPECT_FALSE(page->GroupNamesButton().isEnabled()) << "the names wait for the switch";
        page->GroupNamesCheck().click();
        ASSERT_TRUE(page->GroupNamesButton().isEnabled());
        QTimer::singleShot(100, [] {
            auto* dialog = dynamic_cast<CGroupNamesProp*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Add is pressed twice: once before the edit is filled in, and again to take what was
            // typed. The text is split at its commas into three names.
            dialog->Button("Add").click();
            dialog->AddEdit().setText("ABE,BAD,DEB");
            dialog->Button("Add").click();
            // This button moves the whole list over, so item 2 of the selected names is "DEB".
            // Selecting it and pressing OK makes it the text.
            dialog->Button(">>").click();
            dialog->SelectedList().item(2)->setSelected(true);
            Save(*dialog, "group-names-dialog.png");
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        page->GroupNamesButton().click();
        EXPECT_EQ(page->TextEdit().toPlainText(), "DEB") << "the page shows the chosen name";
        static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
    });
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    QTest::qWait(600);
    CLettering* lettering = First<CLettering>();
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetText(), u"DEB");
    const CGroupNamesParams& names = lettering->GetGroupNames();
    EXPECT_EQ(names.Enable, 1);
    EXPECT_EQ(names.Title, "AB");
    EXPECT_EQ(names.AvailableNames, (std::vector<std::string>{"ABE", "BAD", "DEB"}));
    // The two lists are equal, which shows that moving a name copies it and leaves the available
    // list as it was.
    EXPECT_EQ(names.SelectedNames, names.AvailableNames);
    Save(*view, "group-names-view.png");
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// The caption has to match in full, so asking for ">" does not find ">>". Null is returned when
// the page has no such button.
QPushButton* ButtonOf(QWidget& page, const QString& text)
{
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST_F(LetteringPageProgram, TheGroupNamesPageEditsTheNamesAndAChosenNameBecomesTheText)
{
    CObjectPropertiesDlg* sheet = SheetOfPlacedLettering("ABC");
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->ListedPage(CLetterGroupnamesTreeProp::kTreePath), nullptr);
    ASSERT_TRUE(sheet->SelectPageByName("Group Names"));
    auto& page = static_cast<CLetterGroupnamesTreeProp&>(*sheet->ListedPage(CLetterGroupnamesTreeProp::kTreePath));
    // The lambda returns a copy made at the time of the call, so each check sees the lettering as
    // the latest change left it.
    const auto names = [this] { return First<CLettering>()->GetGroupNames(); };
    QPushButton* add = ButtonOf(page, "Add");
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled()) << "the names wait for the switch";

    // The check box itself is the widget under the label id, unlike the edit and combo box below,
    // which are found under the control id.
    auto* enable
        = qobject_cast<QCheckBox*>(page.Window(page.FindControl(CLetterGroupnamesTreeProp::kEnableKey)->labelId));
    ASSERT_NE(enable, nullptr);
    enable->click();
    EXPECT_EQ(names().Enable, 1);
    ASSERT_TRUE(add->isEnabled());

    auto* edit
        = qobject_cast<QLineEdit*>(page.Window(page.FindControl(CLetterGroupnamesTreeProp::kAddEditKey)->controlId));
    ASSERT_NE(edit, nullptr);
    // The names are split at the commas and the blanks after them are dropped, but the blank
    // inside "ABE SMITH" stays. Return acts as the Add button and empties the edit.
    edit->setText("ABE SMITH, BAD, DEB");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(names().AvailableNames, (std::vector<std::string>{"ABE SMITH", "BAD", "DEB"}));
    EXPECT_TRUE(edit->text().isEmpty());

    // Items 0 and 2 are chosen, so "BAD" is passed over and the selected names keep the order of
    // the available list.
    page.AvailableList()->item(0)->setSelected(true);
    page.AvailableList()->item(2)->setSelected(true);
    ButtonOf(page, ">")->click();
    EXPECT_EQ(names().SelectedNames, (std::vector<std::string>{"ABE SMITH", "DEB"}));
    EXPECT_EQ(names().AvailableNames.size(), 3u) << "the available names keep the moved ones";

    for (QRadioButton* radio : page.findChildren<QRadioButton*>())
        if (radio->text() == "First")
            radio->click();
    EXPECT_EQ(names().NameOutputMode, 1);
    ASSERT_EQ(page.SelectedList()->count(), 2);
    // The list and the text use the shortened form while the stored name remains whole. The
    // clipboard check further down still finds "ABE SMITH".
    EXPECT_EQ(page.SelectedList()->item(0)->text(), "ABE") << "the list shows the first word";

    // Making a row current is enough to give the lettering that name as its text, and the list
    // must keep the row selected after the page is refreshed.
    page.SelectedList()->setCurrentRow(0);
    EXPECT_EQ(First<CLettering>()->GetText(), u"ABE");
    EXPECT_EQ(First<CLettering>()->CountLetters(true), 3);
    EXPECT_TRUE(page.SelectedList()->item(0)->isSelected()) << "the name the text shows stays chosen";
    auto* outputType
        = qobject_cast<QComboBox*>(page.Window(page.FindControl(CLetterGroupnamesTreeProp::kOutputTypeKey)->controlId));
    ASSERT_NE(outputType, nullptr);
    EXPECT_EQ(outputType->currentText(), "Design, Name, Repeat");
    // The list must be open for its rows to have a place on screen. A real click at the centre of
    // the row then makes the choice, so no signal has to be emitted by hand.
    outputType->showPopup();
    const int separate = outputType->findText("Separate Files");
    ASSERT_EQ(separate, 4);
    QAbstractItemView* choices = outputType->view();
    QTest::mouseClick(
        choices->viewport(), Qt::LeftButton, {}, choices->visualRect(choices->model()->index(separate, 0)).center());
    QTest::qWait(30);
    EXPECT_EQ(names().OutputType, CGroupNamesParams::kSeparateFiles);
    Save(*sheet, "group-names-page.png");

    // The chosen selected names go to the clipboard one a line; pasted, they join the available names, and Delete
    // takes the current available name away.
    page.SelectedList()->selectAll();
    ButtonOf(page, "Copy To Clipboard")->click();
    // The full names are copied, and the last line ends with a line break like the others.
    EXPECT_EQ(QApplication::clipboard()->text(), "ABE SMITH\r\nDEB\r\n");
    ButtonOf(page, "Paste")->click();
    // Pasting appends without looking for duplicates: three names plus two make five, with "ABE
    // SMITH" and "DEB" now in the list twice.
    EXPECT_EQ(names().AvailableNames, (std::vector<std::string>{"ABE SMITH", "BAD", "DEB", "ABE SMITH", "DEB"}));
    // Row 1 is "BAD", so the two pairs of equal names remain and the list has four entries.
    page.AvailableList()->setCurrentRow(1);
    QTest::keyClick(page.AvailableList(), Qt::Key_Delete);
    EXPECT_EQ(names().AvailableNames, (std::vector<std::string>{"ABE SMITH", "DEB", "ABE SMITH", "DEB"}));

    // A group file keeps the names; Clear empties both lists, and opening the file brings them back as one step.
    const std::filesystem::path file = home.Path() / "team.grn";
    // The file is written while there are four available names, two selected ones and the
    // separate-files output. Those are the values expected once it is opened again.
    ASSERT_TRUE(page.SaveGroupFile(file));
    ButtonOf(page, "Clear")->click();
    EXPECT_TRUE(names().AvailableNames.empty());
    EXPECT_TRUE(names().SelectedNames.empty());
    // The steps are counted after Clear, so the difference of one belongs to the opening of the
    // file alone, though it fills both lists and the output type.
    const int steps = Doc().GetUndoCount();
    ASSERT_TRUE(page.OpenGroupFile(file));
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_EQ(names().SelectedNames, (std::vector<std::string>{"ABE SMITH", "DEB"}));
    EXPECT_EQ(names().AvailableNames.size(), 4u);
    EXPECT_EQ(names().OutputType, CGroupNamesParams::kSeparateFiles);
    Save(*view, "group-names-page-view.png");
    sheet->hide();
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// The dialog of the automatic borders on its own, as the lettering page opens it.
class AutoBorderDialog : public LetteringPageProgram {
protected:
    // isVisibleTo asks whether the row would show along with its window. A row hidden by the
    // dialog therefore counts as hidden, whatever the state of the window itself.
    static bool Shown(QWidget& row) { return row.isVisibleTo(row.window()); }
    /// The edit's row, which is shown and hidden as one.
    static QWidget& Row(QLineEdit& edit) { return *edit.parentWidget(); }
    // Sets the index and then emits the signal of a user's choice, since the index alone does not
    // make the dialog rearrange its rows.
    void Choose(CAutoBorderParamDlg& dialog, int kind)
    {
        dialog.KindBox().setCurrentIndex(kind);
        emit dialog.KindBox().activated(kind);
    }
};

TEST_F(AutoBorderDialog, TheKindShowsItsValuesAndAppliqueLeavesTheLettersUnsewnUntilAnotherKind)
{
    CAutoBorderParamDlg dialog(view);
    dialog.LoadFromParams(CAutoBorderParams());
    dialog.show();
    QTest::qWait(20);
    // kind: column width, density, stitch length shown
    const struct {
        int kind;
        bool width, density, length, underlay;
    } cases[] = {
        {CAutoBorderParamDlg::kSatin, true, true, false, true},
        {CAutoBorderParamDlg::kWalkNormal, false, false, true, false},
        {CAutoBorderParamDlg::kWalkBean, false, false, true, false},
        {CAutoBorderParamDlg::kApplique, false, false, false, false},
        {CAutoBorderParamDlg::kTackle, false, false, true, true},
    };
    // A zigzag underlay shows its width and density, not its stitch length.
    dialog.UnderlayBox().setCurrentIndex(1);
    // With the zigzag underlay chosen, the underlay's length row stays hidden for each kind in the
    // table, while its density and width rows follow the underlay column.
    emit dialog.UnderlayBox().activated(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Choose(dialog, c.kind);
        EXPECT_EQ(Shown(Row(dialog.ColumnWidthEdit())), c.width);
        EXPECT_EQ(Shown(Row(dialog.DensityEdit())), c.density);
        EXPECT_EQ(Shown(Row(dialog.StitchLengthEdit())), c.length);
        EXPECT_EQ(Shown(Row(dialog.UnderlayDensityEdit())), c.underlay);
        EXPECT_EQ(Shown(Row(dialog.UnderlayWidthEdit())), c.underlay);
        EXPECT_FALSE(Shown(Row(dialog.UnderlayLengthEdit())));
        if (c.kind == CAutoBorderParamDlg::kApplique)
            Save(dialog, "auto-border-applique.png");
    }
    Choose(dialog, CAutoBorderParamDlg::kSatin);
    Save(dialog, "auto-border-satin.png");

    // Applique clears "Stitch Letters"; leaving it gives back what the user had.
    EXPECT_TRUE(dialog.StitchLettersCheck().isChecked());
    Choose(dialog, CAutoBorderParamDlg::kApplique);
    EXPECT_FALSE(dialog.StitchLettersCheck().isChecked());
    Choose(dialog, CAutoBorderParamDlg::kSatin);
    EXPECT_TRUE(dialog.StitchLettersCheck().isChecked());
    // Now the user has switched the letters off before choosing applique. Leaving for a bean walk
    // must give back that choice, and not simply switch them on.
    dialog.StitchLettersCheck().setChecked(false);
    Choose(dialog, CAutoBorderParamDlg::kApplique);
    Choose(dialog, CAutoBorderParamDlg::kWalkBean);
    EXPECT_FALSE(dialog.StitchLettersCheck().isChecked());
    dialog.hide();
}

TEST_F(AutoBorderDialog, ValuesGoToTheParametersInPointsAndAMixedUnderlayIsNotStored)
{
    const CMeasurements& units = CurrentHost().Units();
    CAutoBorderParams params;
    params.StitchParams.m_nUnderlay1Type = UnderlayType::kEdgeWalk;
    params.StitchType = WalkKind::kBean;
    CAutoBorderParamDlg dialog(view);
    dialog.LoadFromParams(params);
    // A bean walk in the stitch type selects the matching entry in the list of kinds. The
    // enumerators of the dialog are its list positions, not the values stored in the parameters.
    EXPECT_EQ(dialog.KindBox().currentIndex(), CAutoBorderParamDlg::kWalkBean);
    EXPECT_EQ(dialog.UnderlayBox().currentText(), "Edge Walk");
    dialog.KindBox().setCurrentIndex(CAutoBorderParamDlg::kSatin);
    emit dialog.KindBox().activated(CAutoBorderParamDlg::kSatin);
    // The texts are built from points in the user's units, and the dialog turns them back when
    // storing. The checks can therefore be made in points, whatever units are set.
    dialog.ColumnWidthEdit().setText(QString::number(units.FromPoints(PV_COLUMN_WIDTH, 40.0, nullptr, false)));
    dialog.DensityEdit().setText(QString::number(units.FromPoints(PV_DENSITY, 3.5, nullptr, false)));
    dialog.UnderlayBox().setCurrentIndex(4); // (No Underlay)
    dialog.BordersLastCheck().setChecked(true);
    dialog.ColorChangeCheck().setChecked(true);
    // The dialog checks its values in accept, and StoreToParams copies them afterwards into
    // parameters that start at their defaults.
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CAutoBorderParams stored;
    dialog.StoreToParams(stored);
    EXPECT_EQ(stored.StitchType, CAutoBorderParams::kSatinBorder);
    EXPECT_NEAR(stored.Width, 40.0, 1e-6);
    EXPECT_NEAR(stored.StitchParams.m_dDensity, 3.5, 1e-6);
    EXPECT_EQ(stored.StitchParams.m_nUnderlay1Type, UnderlayType::kNone) << "(No Underlay) is stored as none";
    EXPECT_EQ(stored.StitchBordersLast, 1);
    EXPECT_EQ(stored.AddColorChange, 1);
    // The switch was not touched, so it keeps the value it was loaded with.
    EXPECT_EQ(stored.StitchLetters, 1);

    // An underlay that differs among the letterings shows no entry and stays as each had it.
    CAutoBorderParams mixed;
    // A value of -2 is the mark for letterings that disagree. The box shows no entry for it, and
    // storing then skips the field.
    mixed.StitchParams.m_nUnderlay1Type = -2;
    dialog.LoadFromParams(mixed);
    EXPECT_EQ(dialog.UnderlayBox().currentIndex(), -1);
    CAutoBorderParams kept;
    // The target holds a centre walk beforehand, so a store that wrote the underlay after all
    // would be noticed.
    kept.StitchParams.m_nUnderlay1Type = UnderlayType::kCentreWalk;
    dialog.StoreToParams(kept);
    EXPECT_EQ(kept.StitchParams.m_nUnderlay1Type, UnderlayType::kCentreWalk);

    // Values outside their limits keep the dialog open.
    dialog.LoadFromParams(CAutoBorderParams());
    dialog.ColumnWidthEdit().setText("128");
    // The result is still Accepted from the accept further up. It is reset so that the check can
    // tell a refused accept from the earlier one; 128 is just over the limit of 127.
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompts.messages.back(), "Please enter a number between 0 and 127.");
}

// "Properties..." opens the column pages on the border's own defaults; what is changed there stays for the next
// time and goes to the parameters, and a tackle border comes back as tackle.
TEST_F(AutoBorderDialog, PropertiesEditTheBordersOwnDefaultsKeptAcrossOpenings)
{
    RegisterClassicPages();
    const CMeasurements& units = CurrentHost().Units();
    CAutoBorderParamDlg dialog(view);
    // The document is given before the button is used, as the column pages are opened on a
    // document.
    dialog.SetDocument(&Doc());
    dialog.LoadFromParams(CAutoBorderParams());
    dialog.KindBox().setCurrentIndex(CAutoBorderParamDlg::kTackle);
    emit dialog.KindBox().activated(CAutoBorderParamDlg::kTackle);
    std::vector<QString> seenDensity;
    std::vector<QString> seenType;
    // Arms the answer for one opening, so it has to be called again before each click. The density
    // is captured by value because the parameter is gone by the time the timer fires; the vectors
    // outlive both openings.
    const auto answerPages = [&](const QString& density) {
        QTimer::singleShot(150, [&, density] {
            auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->PageCount(); ++i)
                if (auto* column = dynamic_cast<CColumnProp*>(sheet->Page(i))) {
                    sheet->SetActivePage(i);
                    seenDensity.push_back(column->DensityEdit().text());
                    seenType.push_back(column->TypeList().currentText());
                    // An empty text means that the page is just looked at. Otherwise the old
                    // density is selected first so that the typed one replaces it.
                    if (!density.isEmpty()) {
                        column->DensityEdit().selectAll();
                        QTest::keyClicks(&column->DensityEdit(), density);
                    }
                    Save(*sheet, "auto-border-properties.png");
                }
            sheet->accept();
        });
    };
    // The same string is typed in the first opening and compared in the second, so the page has to
    // show it back in exactly this form.
    const QString edited = QString::number(units.FromPoints(PV_DENSITY, 6.0, nullptr, false));
    answerPages(edited);
    dialog.PropertiesButton().click();
    answerPages(QString());
    dialog.PropertiesButton().click();
    ASSERT_EQ(seenDensity.size(), 2u);
    EXPECT_EQ(seenType[0], "Tackle");
    EXPECT_EQ(seenDensity[1], edited) << "the second opening shows the first one's edit";
    // The dialog takes its kind from what the pages return, and tackle must not come back as
    // another kind of column.
    EXPECT_EQ(dialog.KindBox().currentIndex(), CAutoBorderParamDlg::kTackle);
    EXPECT_NEAR(units.ToPoints(PV_DENSITY, dialog.DensityEdit().text().toDouble()), 6.0, 1e-6);
    CAutoBorderParams stored;
    dialog.StoreToParams(stored);
    ASSERT_NE(stored.BorderDefaults, nullptr) << "the border's defaults go with the parameters";
    EXPECT_EQ(stored.StitchType, ColumnKind::kTackle);
    // The edit of 6 points passed from the page to the dialog's own density field and from there
    // into the stored parameters.
    EXPECT_NEAR(stored.StitchParams.m_dDensity, 6.0, 1e-6);
    ResetPageContext();
}

// The lettering page switches the borders on and gives the lettering what its dialog set.
TEST_F(AutoBorderDialog, TheLetteringPageGivesTheLetteringItsBorders)
{
    bool shown = false;
    QTimer::singleShot(200, [&] {
        CLetteringProp* page = ShownLetteringPage();
        ASSERT_NE(page, nullptr);
        const int fixture = page->AlphabetBox().findText("Fixture");
        page->AlphabetBox().setCurrentIndex(fixture);
        emit page->AlphabetBox().activated(fixture);
        page->TextEdit().setPlainText("ABC");
        // The borders are switched on before their dialog is opened, and Enabled is expected to be
        // 1 afterwards although the dialog itself is not asked to set it.
        page->AutoBordersCheck().click();
        QTimer::singleShot(100, [&] {
            auto* dialog = dynamic_cast<CAutoBorderParamDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            dialog->KindBox().setCurrentIndex(CAutoBorderParamDlg::kWalkBean);
            emit dialog->KindBox().activated(CAutoBorderParamDlg::kWalkBean);
            dialog->StitchLengthEdit().setText(
                QString::number(CurrentHost().Units().FromPoints(PV_STITCH_LEN, 30.0, nullptr, false)));
            dialog->accept();
        });
        page->AutoBordersButton().click();
        // The dialog has closed by now, so the active modal widget is the property sheet again.
        Save(*QApplication::activeModalWidget(), "lettering-page-auto-borders.png");
        static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
    });
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    QTest::qWait(600);
    ASSERT_TRUE(shown);
    CLettering* lettering = First<CLettering>();
    ASSERT_NE(lettering, nullptr);
    const CAutoBorderParams& borders = lettering->Params().LetterParams.AutoBorders;
    EXPECT_EQ(borders.Enabled, 1);
    EXPECT_EQ(borders.StitchType, WalkKind::kBean);
    EXPECT_NEAR(borders.StitchParams.m_dStitchLength, 30.0, 1e-6);

    // They stay through saving and opening.
    const auto path = std::filesystem::temp_directory_path() / "auto-borders.ziv";
    ASSERT_TRUE(Doc().SaveToPath(path));
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& reopened = static_cast<CDesignDocument*>(opened)->Document();
    // The design that was saved is taken as the last one in the reopened document. The check on
    // the child count comes before the first child is used.
    const CDesign& read = *reopened.GetDesign(reopened.GetDesignCount() - 1);
    ASSERT_EQ(read.GetChildCount(), 1);
    const auto* readLettering = dynamic_cast<const CLettering*>(read.Children()[0].get());
    ASSERT_NE(readLettering, nullptr);
    EXPECT_EQ(readLettering->Params().LetterParams.AutoBorders.StitchType, WalkKind::kBean);
    EXPECT_EQ(readLettering->Params().LetterParams.AutoBorders.Enabled, 1);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// With "Use Previous Settings" on, the next lettering placed shows the settings of the one applied last; with it
// off, the defaults.
TEST_F(LetteringPageProgram, UsePreviousSettingsGivesTheNextLetteringTheLastOnesSettings)
{
    const CMeasurements& units = CurrentHost().Units();
    // Places one lettering from start to finish and returns when its sheet has closed. The
    // callback refers to the caller's edit function, which stays alive because the wait at the end
    // is part of the same call.
    const auto place = [&](const char* text, const std::function<void(CLetteringProp&)>& edit) {
        QTimer::singleShot(200, [&, text] {
            CLetteringProp* page = ShownLetteringPage();
            ASSERT_NE(page, nullptr);
            edit(*page);
            page->TextEdit().setPlainText(text);
            static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
        });
        Command(CommandId::InsertLettering)->trigger();
        // Each click is put 150 pixels below the one before, at 150, 300, 450 and 600, so that it
        // does not land on a lettering already placed. Before the first there may be no design,
        // which counts as none placed.
        const int placed = Doc().GetDesignCount() > 0 ? Doc().GetDesign(0)->GetChildCount() : 0;
        Click(QPoint(400, 150 + 150 * placed));
        QTest::qWait(400);
    };
    QString shownHeight;
    bool shownChecked = false;
    place("ABC", [&](CLetteringProp& page) {
        const int fixture = page.AlphabetBox().findText("Fixture");
        page.AlphabetBox().setCurrentIndex(fixture);
        emit page.AlphabetBox().activated(fixture);
        page.HeightEdit().setText(QString::number(units.FromPoints(PV_LETTER_HT, 400.0, nullptr, false)));
        page.UsePreviousCheck().click();
    });
    // This one changes no settings; it notes what the page shows at the start, so the height and
    // alphabet of the second lettering can come from the first alone.
    place("DE", [&](CLetteringProp& page) {
        shownHeight = page.HeightEdit().text();
        shownChecked = page.UsePreviousCheck().isChecked();
        Save(*QApplication::activeModalWidget(), "lettering-page-previous-settings.png");
    });
    EXPECT_TRUE(shownChecked);
    EXPECT_NEAR(units.ToPoints(PV_LETTER_HT, shownHeight.toDouble()), 400.0, 1.0);
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 2);
    auto* second = dynamic_cast<CLettering*>(Doc().GetDesign(0)->GetChild(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetText(), u"DE");
    EXPECT_NEAR(second->Params().Height, 400.0, 1.0);
    // Searching backwards from position 0 tests for a prefix, so a longer name that begins with
    // "Fixture" is accepted too.
    EXPECT_EQ(second->GetCommonAlphabet().AlphabetName.rfind("Fixture", 0), 0u);

    // Switched off, the next one starts from the defaults again.
    place("H", [&](CLetteringProp& page) { page.UsePreviousCheck().click(); });
    // The page for "H" still opened with the switch on and turned it off as it was applied. The
    // change therefore shows first on this page, and its lettering is child 3 after "ABC", "DE"
    // and "H".
    place("A", [&](CLetteringProp& page) { shownChecked = page.UsePreviousCheck().isChecked(); });
    EXPECT_FALSE(shownChecked);
    auto* last = dynamic_cast<CLettering*>(Doc().GetDesign(0)->GetChild(3));
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->Params().Height, Doc().GetPrjDefaults().LetteringParams.Height, 1.0);
}

TEST(LastLetteringSettings, KeptSettingsReadBackAndUnreadableOnesAreToldApart)
{
    // The kept settings are archived defaults, read back through the classes they name.
    RegisterDocumentClasses();
    // The profile belongs to the test and starts empty, so the first read reports that nothing is
    // stored.
    SettingsProfile profile;
    EXPECT_FALSE(ReadLastLetteringSettings(profile).stored);
    CPrjDefaults kept;
    kept.LetteringParams.Height = 321.0;
    kept.LetteringParams.BaselineType = 2;
    ASSERT_TRUE(WriteLastLetteringSettings(profile, kept));
    StoredLetteringSettings read = ReadLastLetteringSettings(profile);
    ASSERT_TRUE(read.stored);
    ASSERT_NE(read.defaults, nullptr);
    EXPECT_EQ(read.defaults->LetteringParams.Height, 321.0);
    EXPECT_EQ(read.defaults->LetteringParams.BaselineType, 2);
    // Damaged bytes are kept settings that cannot be read.
    const std::string data = *profile.Find("Options", "LastLetteringData");
    // The length is kept and the content replaced, so the stored entry is still there but no
    // longer an archive of defaults.
    profile.WriteString("Options", "LastLetteringData", std::string(data.size(), '0'));
    read = ReadLastLetteringSettings(profile);
    // The two members together give three outcomes: nothing stored, stored and readable, or stored
    // with no defaults. A caller has to check the pointer even when stored is true.
    EXPECT_TRUE(read.stored);
    EXPECT_EQ(read.defaults, nullptr);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// The "Letters::Auto Borders" page of the properties switches the borders on and chooses their stitch type.
TEST_F(LetteringPageProgram, TheAutoBordersPageEditsTheLetteringsBorders)
{
    CObjectPropertiesDlg* sheet = SheetOfPlacedLettering("ABC");
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->ListedPage(CLetterAutoBordersTreeProp::kTreePath), nullptr);
    ASSERT_TRUE(sheet->SelectPageByName("Auto Borders"));
    QTest::qWait(50);
    auto& page = *sheet->ListedPage(CLetterAutoBordersTreeProp::kTreePath);
    // Returns a copy of the border parameters as they are at the call, so the checks below follow
    // the changes as the sheet applies them.
    const auto borders = [this] { return First<CLettering>()->Params().LetterParams.AutoBorders; };
    ASSERT_NE(page.FindControl("lettering.borders.Enabled"), nullptr);
    auto* enable = qobject_cast<QCheckBox*>(page.Window(page.FindControl("lettering.borders.Enabled")->labelId));
    ASSERT_NE(enable, nullptr);
    enable->click();
    EXPECT_EQ(borders().Enabled, 1);
    ASSERT_NE(page.FindControl("lettering.borders.StitchBordersLast"), nullptr);
    auto* last
        = qobject_cast<QCheckBox*>(page.Window(page.FindControl("lettering.borders.StitchBordersLast")->labelId));
    ASSERT_NE(last, nullptr);
    last->click();
    EXPECT_EQ(borders().StitchBordersLast, 1);
    Save(*sheet, "lettering-auto-borders-tree-page.png");
    sheet->hide();
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// The alphabet preview shows the typed text without its marks in the chosen alphabet while the text is typed, and
// the alphabet pointed at while the list is open; it goes when the focus leaves the text.
TEST_F(LetteringPageProgram, ThePreviewShowsTheTextInTheAlphabet)
{
    bool checked = false;
    QTimer::singleShot(200, [&] {
        CLetteringProp* page = ShownLetteringPage();
        ASSERT_NE(page, nullptr);
        const int fixture = page->AlphabetBox().findText("Fixture");
        ASSERT_GE(fixture, 0);
        page->AlphabetBox().setCurrentIndex(fixture);
        emit page->AlphabetBox().activated(fixture);
        CAlphabetPreview& preview = page->Preview();
        // The focus starts on the height field, so the preview has no reason to show. Moving to
        // the text next ties its appearance to that field.
        page->HeightEdit().setFocus();
        QTest::qWait(20);
        EXPECT_FALSE(preview.isVisible());
        page->TextEdit().setFocus();
        QTest::qWait(20);
        QTest::keyClicks(&page->TextEdit(), "AB^C");
        // The mark joins the text in addition to the one typed. The preview must drop both and
        // show "ABC".
        page->InsertSpecialCharacter(u'\u00AB');
        QTest::qWait(20);
        EXPECT_TRUE(preview.isVisible());
        EXPECT_EQ(preview.GetPreviewText(), u"ABC");
        EXPECT_EQ(preview.GetAlphabet().AlphabetName, "Fixture");
        EXPECT_GT(preview.StitchCount(), 20u);
        preview.grab().save(
            QString::fromStdString((std::filesystem::temp_directory_path() / "alphabet-preview.png").string()));
        // Another entry pointed at in the list is previewed, the chosen one again when the list closes.
        const int other = fixture == 0 ? 1 : 0;
        // Either 0 or 1 is used, whichever is not the fixture, so the preview has to change to
        // another alphabet. The name is compared at once because the signal is handled directly.
        emit page->AlphabetBox().highlighted(other);
        EXPECT_EQ(preview.GetAlphabet().AlphabetName, page->AlphabetBox().itemText(other).toStdString());
        EXPECT_EQ(QApplication::focusWidget(), &page->TextEdit()) << "the preview takes no focus";
        page->HeightEdit().setFocus();
        QTest::qWait(20);
        EXPECT_FALSE(preview.isVisible());
        // Set after the checks so that the test body notices a callback that left early.
        checked = true;
        static_cast<COru4PropertySheet*>(QApplication::activeModalWidget())->accept();
    });
    Command(CommandId::InsertLettering)->trigger();
    Click(QPoint(400, 400));
    QTest::qWait(600);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// The alphabet box of the "Letters" page lists the alphabets of the lettering's kind as it opens, and the one
// picked becomes the lettering's.
TEST_F(LetteringPageProgram, TheLettersPageListsTheAlphabetsAndThePickedOneIsTaken)
{
    // The second alphabet is written before the sheet opens, as the list is filled from the
    // folder's contents.
    ASSERT_TRUE(WriteFixtureAlphabet(
        CurrentHost().UserFolder(DataKind::Alphabets, true) / "Second.ofa", Doc().GetPrjDefaults()));
    CObjectPropertiesDlg* sheet = SheetOfPlacedLettering("A^BC");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CLetterTreeProp::kTreePath));
    QTest::qWait(50);
    auto& page = *sheet->ListedPage(CLetterTreeProp::kTreePath);
    auto* box = qobject_cast<QComboBox*>(page.Window(page.FindControl("lettering.Alphabets")->controlId));
    ASSERT_NE(box, nullptr);
    // Opening the list fills it, so the entry is searched for afterwards.
    box->showPopup();
    QTest::qWait(20);
    const int second = box->findText("Second");
    ASSERT_GE(second, 0) << "the folder's other alphabet is listed";
    EXPECT_EQ(box->findText("Fixture"), -1) << "the lettering's own is listed once, as it names it";
    // The preview shows the lettering's text, without its marks, in the alphabet pointed at.
    EXPECT_EQ(static_cast<CLetterTreeProp&>(page).Preview().GetPreviewText(), u"ABC");
    // The signal stands for pointing at the entry. The preview changes alphabet, but the lettering
    // keeps its own until activated is emitted below.
    emit box->highlighted(second);
    QTest::qWait(20);
    CAlphabetPreview& preview = static_cast<CLetterTreeProp&>(page).Preview();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.GetAlphabet().AlphabetName, "Second");
    EXPECT_EQ(preview.GetAlphabet().Kind(), CAlphabetMap::ofaType);
    EXPECT_GT(preview.StitchCount(), 20u);
    box->hidePopup();
    QTest::qWait(20);
    EXPECT_FALSE(preview.isVisible()) << "it goes with the list";
    box->setCurrentIndex(second);
    emit box->activated(second);
    QTest::qWait(50);
    Save(*sheet, "letters-page-alphabets.png");
    CLettering* lettering = First<CLettering>();
    ASSERT_NE(lettering, nullptr);
    // The name is trimmed before the comparison, as the lettering may keep it with more than the
    // bare name shown in the list.
    EXPECT_EQ(TrimAlphabetName(lettering->GetCommonAlphabet().AlphabetName), "Second");
    EXPECT_EQ(lettering->GetCommonAlphabet().Kind(), CAlphabetMap::ofaType);
    // No character is missing, so the new alphabet covers the text, and the stitches show that the
    // lettering was made again with it.
    EXPECT_EQ(lettering->GetMissingCharacters(), u"");
    EXPECT_FALSE(lettering->Stitches().empty());
    sheet->hide();
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Apply greys out once it has applied: the focus it held goes to OK, not round to the text, whose focus would
// float the alphabet preview over the letter fields though the user is not typing.
TEST_F(LetteringPageProgram, ApplyingTheLetteringPageLeavesTheFocusOnOkAndThePreviewAway)
{
    ASSERT_NE(PlaceSelectedLettering("ABC"), nullptr);
    bool applied = false;
    QTimer::singleShot(200, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        CLetteringProp* page = ShownLetteringPage();
        ASSERT_NE(page, nullptr);
        page->HeightEdit().setFocus();
        page->HeightEdit().selectAll();
        // The height is replaced by the same text, which makes Apply available without changing
        // the lettering.
        QTest::keyClicks(&page->HeightEdit(), page->HeightEdit().text());
        ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
        QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
        QTest::qWait(50);
        // That Apply is disabled again shows that it has done its work, and it is also the moment
        // when the focus has to move elsewhere.
        applied = !sheet->ApplyButton()->isEnabled();
        EXPECT_FALSE(page->Preview().isVisible()) << "the preview is not shown over the page";
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        EXPECT_TRUE(focused && focused->text().contains("OK"));
        sheet->accept();
    });
    // The tool's pages are opened directly for the lettering that is already selected, instead of
    // placing another. The timer is armed above because the callback has to accept the sheet.
    OpenToolPages(static_cast<int>(CommandId::InsertLettering), Doc(), view->window());
    QTest::qWait(100);
    EXPECT_TRUE(applied);
}

} // namespace
} // namespace corvantia::testing
