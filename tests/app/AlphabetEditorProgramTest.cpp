#include "app/DesignProgram.h"
#include "app/bars/AlphEditView.h"
#include "app/dialogs/AlphabetEditorDlgs.h"
#include "app/frame/Commands.h"
#include "app/panels/CustComboBox.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "lettering/AlpFixture.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/object/LetterBounds.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "objects/special/NextOrigin.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// The program with the fixture alphabet in the user's alphabet folder, remembered as the alphabet last edited.
class AlphabetEditorProgram : public DesignProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started);
        app.MainFrame()->resize(1280, 900);
        app.MainFrame()->show();
        folder = CurrentHost().UserFolder(DataKind::Alphabets, true);
        CPrjDefaults defaults;
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", defaults));
        SettingsProfile& profile = CurrentHost().Profile();
        profile.WriteString(ProfileSection::kSettings, "AlpEdit", "Fixture");
        profile.WriteInt(ProfileSection::kSettings, "AlpEditType", CCustComboBox::ofaSection);
    }

    CAlphEditView& Editor() { return *app.MainFrame()->AlphabetEditor(); }
    COru4Doc* LetterDocument() { return Editor().GetDocument(); }

    void OpenEditor()
    {
        Command(CommandId::ToolsAlphabetEditor)->trigger();
        QTest::qWait(50);
    }

    /// The button that shows the character; null when none does.
    QPushButton* ButtonOf(const QString& character)
    {
        for (int k = 0; k < CAlphEditView::kButtons; ++k)
            if (Editor().LetterButton(k).isVisible() && Editor().LetterButton(k).text() == character)
                return &Editor().LetterButton(k);
        return nullptr;
    }

    void Pick(const QString& character)
    {
        QPushButton* button = ButtonOf(character);
        ASSERT_NE(button, nullptr) << character.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(20);
    }

    /// Scales the whole letter in the view as the scale bar does: select all, then one undo step.
    void ScaleLetter(double factor)
    {
        Command(CommandId::EditSelectAll)->trigger();
        ASSERT_TRUE(LetterDocument()->TransformSelection(0, 0.0, factor, factor, true));
    }

    /// The height of a letter as the alphabet file holds it now, read afresh.
    double StoredHeight(char16_t code)
    {
        CAlphabetMap map(folder);
        CAlphabetOFA alphabet(&map);
        EXPECT_TRUE(alphabet.Load("Fixture", CAlphabetMap::ofaType, true));
        CLetterSave* letter = alphabet.GetLetter(code);
        if (!letter)
            return 0.0;
        const LetterBounds bounds = MeasureOutlines(letter->GetObjects());
        return bounds.Any() ? bounds.Rect().Height() : 0.0;
    }

    /// The height of the stitches of a lettering of the text in the fixture alphabet, 100 units high.
    static double SewnHeight(const std::u16string& text)
    {
        CPrjDefaults defaults;
        CLettering lettering(&defaults);
        lettering.LockLayout(true);
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        lettering.SetAlphabet(alphabet, false);
        lettering.SetHeight(100.0);
        lettering.SetText(text);
        lettering.LockLayout(false);
        lettering.GenerateStitches(0);
        double low = 0, high = 0;
        bool any = false;
        for (const CExpandedPoint& stitch : lettering.Stitches()) {
            const double y = stitch.GetPoint2D().y;
            low = any ? std::min(low, y) : y;
            high = any ? std::max(high, y) : y;
            any = true;
        }
        return high - low;
    }

    /// Answers the next modal dialog of the kind once it shows.
    template <class Dialog> void AnswerNext(std::function<void(Dialog&)> answer)
    {
        QTimer::singleShot(100, [answer] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }

    CRect2D ShownBounds()
    {
        CRect2D bounds;
        EXPECT_TRUE(LetterDocument()->GetDesignBounds(bounds, false));
        return bounds;
    }

    void Screenshot(const char* name)
    {
        app.MainFrame()->grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / name).string()));
    }

    std::filesystem::path folder;
};

TEST_F(AlphabetEditorProgram, TheEditorOpensTheAlphabetLastEditedInADocumentOfItsOwn)
{
    const std::size_t designsBefore = Designs().Documents().size();
    OpenEditor();
    EXPECT_EQ(Designs().Documents().size(), designsBefore + 1);
    EXPECT_TRUE(app.MainFrame()->AlphabetEditorBar()->isVisible());
    EXPECT_TRUE(Command(CommandId::ToolsAlphabetEditor)->isChecked());
    EXPECT_EQ(Editor().AlphabetBox().currentText(), "Fixture");
    ASSERT_NE(LetterDocument(), nullptr);
    EXPECT_EQ(LetterDocument()->GetTitle(), "Alphabet Editor");
    QStringList shown;
    for (int k = 0; k < CAlphEditView::kButtons; ++k)
        if (Editor().LetterButton(k).isVisible())
            shown.push_back(Editor().LetterButton(k).text());
    EXPECT_EQ(shown, QStringList({"A", "B", "C", "D", "E", "H"}));
    // Six letters fit in the four rows without scrolling.
    EXPECT_EQ(Editor().ScrollBar().maximum(), 0);
    EXPECT_TRUE(Editor().DeleteAlphabetButton().isEnabled());
    EXPECT_TRUE(Editor().DeleteLetterButton().isEnabled());

    Pick("B");
    EXPECT_EQ(Editor().CurrentText().text(), "B");
    EXPECT_EQ(Editor().UnicodeText().text(), "66");
    ASSERT_EQ(LetterDocument()->GetDesignCount(), 1);
    EXPECT_EQ(LetterDocument()->GetDesign(0)->Children().size(), 1u);
    // The letter is shown at the editing height of one inch, measured as the layout measures letters.
    const LetterBounds shownLetter = MeasureOutlines(LetterDocument()->GetDesign(0)->Children());
    ASSERT_TRUE(shownLetter.Any());
    EXPECT_NEAR(shownLetter.Rect().Height(), COru4Doc::LetterEditHeight(), 1e-6);
    EXPECT_FALSE(LetterDocument()->IsModified());
    Screenshot("alphabet-editor-B.png");

    // The command again ends the editing: the letter's window goes and the bar hides.
    Command(CommandId::ToolsAlphabetEditor)->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(app.MainFrame()->AlphabetEditorBar()->isVisible());
    EXPECT_EQ(LetterDocument(), nullptr);
    EXPECT_EQ(Designs().Documents().size(), designsBefore);
}

TEST_F(AlphabetEditorProgram, AChangedLetterIsStoredOnSaveAndSewnByLetteringAfterwards)
{
    const double sewnBefore = SewnHeight(u"A");
    ASSERT_GT(sewnBefore, 90.0);
    OpenEditor();
    Pick("A");
    ScaleLetter(1.5);
    EXPECT_TRUE(LetterDocument()->IsModified());
    // Save puts the letter back into its alphabet, at the alphabet's own scale, and writes no design file.
    prompts.messages.clear();
    Command(CommandId::FileSave)->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(LetterDocument()->IsModified());
    EXPECT_NEAR(StoredHeight(u'A'), 150.0, 1.0);
    EXPECT_NEAR(StoredHeight(u'B'), 100.0, 1.0);

    // A second change taken back with Undo: the letter picked next stores what is shown then.
    ScaleLetter(2.0);
    Command(CommandId::EditUndo)->trigger();
    Pick("B");
    EXPECT_NEAR(StoredHeight(u'A'), 150.0, 1.0);

    // Closed and opened again, the editor shows the changed letter, and lettering sews it.
    Command(CommandId::ToolsAlphabetEditor)->trigger();
    OpenEditor();
    Pick("A");
    CRect2D bounds;
    ASSERT_TRUE(LetterDocument()->GetDesignBounds(bounds, false));
    EXPECT_GT(std::abs(bounds.Height()), 200.0);
    const double sewnAfter = SewnHeight(u"A");
    EXPECT_NEAR(sewnAfter / sewnBefore, 1.5, 0.05);
}

TEST_F(AlphabetEditorProgram, PickingAnotherLetterStoresTheChangeAndClosingTheWindowToo)
{
    OpenEditor();
    Pick("E");
    ScaleLetter(0.5);
    Pick("H");
    EXPECT_NEAR(StoredHeight(u'E'), 50.0, 1.0);
    ScaleLetter(2.0);
    // The letter's window closed by the user: the letter is kept without a question, and the bar hides.
    prompts.messages.clear();
    Designs().ActiveDesign()->Window()->close();
    Settle();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_NEAR(StoredHeight(u'H'), 200.0, 1.0);
    EXPECT_FALSE(app.MainFrame()->AlphabetEditorBar()->isVisible());
}

TEST_F(AlphabetEditorProgram, TheLetterFrameShowsWhereTheNextLetterStartsAndItsHandleScalesTheLetter)
{
    OpenEditor();
    Pick("H");
    CNextOrigin* frame = LetterDocument()->GetNextOriginFrame();
    ASSERT_NE(frame, nullptr);
    const CRect2D letter = Normalized(ShownBounds());
    EXPECT_NEAR(frame->NextOriginPoint().GetX(), letter.right, 1e-6);
    EXPECT_DOUBLE_EQ(frame->ReferenceHeight(), COru4Doc::LetterEditHeight());

    // The height handle dragged up by half the height makes the letter half as large again; picking the next
    // letter stores it so.
    Command(CommandId::EditMode)->trigger();
    COru4View& view = *Designs().ActiveDesign()->View();
    view.ZoomToRect(CRect2D(-100.0, 500.0, 500.0, -100.0));
    view.DrawAll();
    QTest::qWait(100);
    const auto device = [&view](const CPoint2D& design) {
        double x = 0, y = 0;
        view.DeviceFromDesign(design, x, y);
        return QPoint(static_cast<int>(x), static_cast<int>(y));
    };
    const QPoint handle = device(frame->HeightHandle().GetPoint());
    const QPoint raised = device(CPoint2D(0, 1.5 * frame->ReferenceHeight()));
    // The view follows the drag in a loop of its own from the press on: the moves and the release come by timer.
    QWidget* target = view.viewport();
    int time = 0;
    for (const QPoint at : {handle + QPoint(0, -8), (handle + raised) / 2, raised + QPoint(30, 0)}) {
        time += 150;
        QTimer::singleShot(time, target, [target, at] { QTest::mouseMove(target, at); });
    }
    QTimer::singleShot(time + 60, target,
        [target, raised] { QTest::mouseRelease(target, Qt::LeftButton, {}, raised + QPoint(30, 0)); });
    QTest::mousePress(target, Qt::LeftButton, {}, handle);
    QTest::qWait(time + 120);
    QTest::qWait(50);
    Screenshot("alphabet-editor-frame.png");
    EXPECT_NEAR(Normalized(ShownBounds()).Height(), 1.5 * letter.Height(), 4.0);
    Pick("A");
    EXPECT_NEAR(StoredHeight(u'H'), 150.0, 2.0);
    EXPECT_NE(LetterDocument()->GetNextOriginFrame(), frame);
}

// H's left stroke ends right under the height handle. With that stroke selected the press on the handle is still
// the handle's: the letter grows as a whole, and the stroke keeps its shape.
TEST_F(AlphabetEditorProgram, TheHeightHandleWinsOverASelectedLettersPointUnderIt)
{
    OpenEditor();
    Pick("H");
    CNextOrigin* frame = LetterDocument()->GetNextOriginFrame();
    ASSERT_NE(frame, nullptr);
    Command(CommandId::EditMode)->trigger();
    COutlines* stroke = LetterDocument()->GetDesign(0)->GetChild(0);
    ASSERT_NE(stroke->MainPoints().back(), nullptr);
    stroke->MainPoints().back()->SetPoint(frame->HeightHandle().GetPoint());
    stroke->Regenerate();
    const CRect2D letter = Normalized(ShownBounds());
    LetterDocument()->Selection() = {stroke};
    LetterDocument()->UpdateViews(nullptr, HintSelectionChanged);
    COru4View& view = *Designs().ActiveDesign()->View();
    view.ZoomToRect(CRect2D(-100.0, 500.0, 500.0, -100.0));
    view.DrawAll();
    QTest::qWait(100);
    const auto device = [&view](const CPoint2D& design) {
        double x = 0, y = 0;
        view.DeviceFromDesign(design, x, y);
        return QPoint(static_cast<int>(x), static_cast<int>(y));
    };
    const QPoint handle = device(frame->HeightHandle().GetPoint());
    const QPoint raised = device(CPoint2D(0, 1.5 * frame->ReferenceHeight()));
    QWidget* target = view.viewport();
    int time = 0;
    for (const QPoint at : {handle + QPoint(0, -8), (handle + raised) / 2, raised}) {
        time += 150;
        QTimer::singleShot(time, target, [target, at] { QTest::mouseMove(target, at); });
    }
    QTimer::singleShot(
        time + 60, target, [target, raised] { QTest::mouseRelease(target, Qt::LeftButton, {}, raised); });
    QTest::mousePress(target, Qt::LeftButton, {}, handle);
    QTest::qWait(time + 120);
    const CRect2D grown = Normalized(ShownBounds());
    EXPECT_NEAR(grown.Height(), 1.5 * letter.Height(), 4.0);
    EXPECT_NEAR(grown.Width(), 1.5 * letter.Width(), 4.0) << "the whole letter grew, not one stroke";
    Screenshot("alphabet-editor-handle-over-point.png");
}

// A new letter has no outlines, so the next letter would start at its origin; once its first outline is
// digitized, the mark of the next letter's start stands at the letter's right edge.
TEST_F(AlphabetEditorProgram, ANewLettersNextOriginFollowsItsFirstOutline)
{
    OpenEditor();
    AnswerNext<CAlphNewLetterDlg>([](CAlphNewLetterDlg& dialog) {
        dialog.KeyEdit().setText("x");
        dialog.accept();
    });
    QTest::mouseClick(&Editor().NewLetterButton(), Qt::LeftButton);
    ASSERT_EQ(Editor().CurrentText().text(), "x");
    CNextOrigin* frame = LetterDocument()->GetNextOriginFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->NextOriginPoint().GetX(), 0.0);

    COru4View& view = *Designs().ActiveDesign()->View();
    view.ZoomToRect(CRect2D(-100.0, 500.0, 500.0, -100.0));
    QTest::qWait(50);
    const auto device = [&view](const CPoint2D& design) {
        double x = 0, y = 0;
        view.DeviceFromDesign(design, x, y);
        return QPoint(static_cast<int>(x), static_cast<int>(y));
    };
    Command(CommandId::InsertWalk)->trigger();
    for (const CPoint2D& at : {CPoint2D(20, 0), CPoint2D(120, 150), CPoint2D(220, 0)})
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, device(at));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::qWait(50);
    const CRect2D drawn = Normalized(ShownBounds());
    ASSERT_GT(drawn.right, 150.0);
    EXPECT_NEAR(frame->NextOriginPoint().GetX(), drawn.right, 1e-6);
    EXPECT_EQ(frame->NextOriginPoint().GetY(), 0.0);
    Screenshot("alphabet-editor-new-letter.png");
}

TEST_F(AlphabetEditorProgram, NewLettersAreAddedOnceAndACancelledKeyAddsNothing)
{
    OpenEditor();
    AnswerNext<CAlphNewLetterDlg>([](CAlphNewLetterDlg& dialog) {
        // A key of several characters keeps its first.
        QTest::keyClicks(&dialog.KeyEdit(), "&x");
        EXPECT_EQ(dialog.KeyEdit().text(), "&");
        EXPECT_EQ(dialog.CodeEdit().text(), "38");
        dialog.accept();
    });
    QTest::mouseClick(&Editor().NewLetterButton(), Qt::LeftButton);
    ASSERT_NE(ButtonOf("&&"), nullptr);
    EXPECT_EQ(Editor().CurrentText().text(), "&");
    EXPECT_EQ(Editor().UnicodeText().text(), "38");
    EXPECT_EQ(Editor().GetAlphabet()->GetLetterCount(), 7);

    AnswerNext<CAlphNewLetterDlg>([](CAlphNewLetterDlg& dialog) { dialog.reject(); });
    QTest::mouseClick(&Editor().NewLetterButton(), Qt::LeftButton);
    EXPECT_EQ(Editor().GetAlphabet()->GetLetterCount(), 7);

    prompts.messages.clear();
    AnswerNext<CAlphNewLetterDlg>([](CAlphNewLetterDlg& dialog) {
        dialog.KeyEdit().setText("C");
        dialog.accept();
    });
    QTest::mouseClick(&Editor().NewLetterButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.messages, std::vector<std::string>({"Letter already exists in this alphabet."}));
    EXPECT_EQ(Editor().GetAlphabet()->GetLetterCount(), 7);
    EXPECT_EQ(Editor().CurrentText().text(), "C");
}

TEST_F(AlphabetEditorProgram, DeletingLettersAsksFirstAndTheLastEndsTheEditing)
{
    OpenEditor();
    Pick("C");
    AnswerNext<CDelLetterConfirm>([](CDelLetterConfirm& dialog) { dialog.reject(); });
    QTest::mouseClick(&Editor().DeleteLetterButton(), Qt::LeftButton);
    EXPECT_NE(ButtonOf("C"), nullptr);

    AnswerNext<CDelLetterConfirm>([](CDelLetterConfirm& dialog) { dialog.accept(); });
    QTest::mouseClick(&Editor().DeleteLetterButton(), Qt::LeftButton);
    EXPECT_EQ(ButtonOf("C"), nullptr);
    EXPECT_TRUE(Editor().CurrentText().text().isEmpty());
    EXPECT_EQ(LetterDocument()->GetDesignCount(), 0);
    EXPECT_EQ(StoredHeight(u'C'), 0.0);
    // The letter before the deleted one has the focus.
    EXPECT_EQ(Editor().window()->focusWidget(), ButtonOf("B"));

    for (const char* letter : {"A", "B", "D", "E", "H"}) {
        Pick(letter);
        AnswerNext<CDelLetterConfirm>([](CDelLetterConfirm& dialog) { dialog.accept(); });
        QTest::mouseClick(&Editor().DeleteLetterButton(), Qt::LeftButton);
    }
    EXPECT_EQ(Editor().GetAlphabet()->GetLetterCount(), 0);
    EXPECT_EQ(LetterDocument(), nullptr);
    EXPECT_TRUE(Editor().UnicodeText().text().isEmpty());
}

TEST_F(AlphabetEditorProgram, ANewAlphabetIsMadeWithItsFirstLetter)
{
    OpenEditor();
    AnswerNext<CNewAlphaDlg>([this](CNewAlphaDlg& dialog) {
        dialog.NameEdit().setText("Mine");
        AnswerNext<CAlphNewLetterDlg>([](CAlphNewLetterDlg& letter) {
            letter.KeyEdit().setText("M");
            letter.accept();
        });
        dialog.accept();
    });
    QTest::mouseClick(&Editor().NewAlphabetButton(), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(folder / "Mine.ofa"));
    EXPECT_EQ(Editor().AlphabetBox().currentText(), "Mine");
    EXPECT_EQ(Editor().GetAlphabet()->GetCodes(), std::vector<std::uint16_t>({u'M'}));
    ASSERT_NE(LetterDocument(), nullptr);
    EXPECT_TRUE(Editor().DeleteAlphabetButton().isEnabled());

    // A name that a file name cannot carry is refused, and the dialog stays.
    prompts.messages.clear();
    AnswerNext<CNewAlphaDlg>([](CNewAlphaDlg& dialog) {
        dialog.NameEdit().setText("../Out");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    QTest::mouseClick(&Editor().NewAlphabetButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.messages, std::vector<std::string>({"Invalid character in name."}));

    // Deleting the alphabet asks; Yes removes its file.
    AnswerNext<CConfirmDelete>([this](CConfirmDelete& dialog) {
        EXPECT_EQ(dialog.Text().text().toStdString(),
            "Do you wish to delete Alphabet file " + (folder / "Mine.ofa").string() + "?");
        dialog.accept();
    });
    QTest::mouseClick(&Editor().DeleteAlphabetButton(), Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(folder / "Mine.ofa"));
    EXPECT_EQ(Editor().AlphabetBox().findText("Mine"), -1);
}

// A user's own alphabet: made with its first letter, the letter drawn as a column and made taller by its frame's
// height handle, saved; a lettering of it in a design sews the letter, and the design opens again as it was saved.
TEST_F(AlphabetEditorProgram, ALetterDrawnInANewAlphabetIsSewnByALetteringThatSavesAndOpens)
{
    OpenEditor();
    AnswerNext<CNewAlphaDlg>([this](CNewAlphaDlg& dialog) {
        dialog.NameEdit().setText("Mine");
        AnswerNext<CAlphNewLetterDlg>([](CAlphNewLetterDlg& letter) {
            letter.KeyEdit().setText("M");
            letter.accept();
        });
        dialog.accept();
    });
    QTest::mouseClick(&Editor().NewAlphabetButton(), Qt::LeftButton);
    ASSERT_NE(LetterDocument(), nullptr);
    COru4View& view = *Designs().ActiveDesign()->View();
    view.ZoomToRect(CRect2D(-100.0, 500.0, 500.0, -100.0));
    view.DrawAll();
    QTest::qWait(100);
    const auto device = [&view](const CPoint2D& design) {
        double x = 0, y = 0;
        view.DeviceFromDesign(design, x, y);
        return QPoint(static_cast<int>(x), static_cast<int>(y));
    };
    const double height = COru4Doc::LetterEditHeight();
    Command(CommandId::InsertColumn1)->trigger();
    for (const CPoint2D at : {CPoint2D(20, 0), CPoint2D(80, 0), CPoint2D(20, height / 2), CPoint2D(80, height / 2),
             CPoint2D(20, 0.8 * height), CPoint2D(80, 0.8 * height)})
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, device(at));
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(LetterDocument()->GetDesign(0)->GetChildCount(), 1);
    const CRect2D drawn = Normalized(ShownBounds());

    // The frame's handles answer once nothing is selected: a click beside the letter drops the new column.
    Command(CommandId::EditMode)->trigger();
    const QPoint beside = device(CPoint2D(400, -50));
    QTimer::singleShot(
        60, view.viewport(), [&view, beside] { QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, beside); });
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, beside);
    QTest::qWait(100);
    ASSERT_TRUE(LetterDocument()->Selection().empty());
    CNextOrigin* frame = LetterDocument()->GetNextOriginFrame();
    ASSERT_NE(frame, nullptr);
    view.DrawAll();
    QTest::qWait(50);
    const QPoint handle = device(frame->HeightHandle().GetPoint());
    const QPoint raised = device(CPoint2D(0, 1.5 * frame->ReferenceHeight()));
    QWidget* target = view.viewport();
    int time = 0;
    for (const QPoint at : {handle + QPoint(0, -8), (handle + raised) / 2, raised}) {
        time += 150;
        QTimer::singleShot(time, target, [target, at] { QTest::mouseMove(target, at); });
    }
    QTimer::singleShot(
        time + 60, target, [target, raised] { QTest::mouseRelease(target, Qt::LeftButton, {}, raised); });
    QTest::mousePress(target, Qt::LeftButton, {}, handle);
    QTest::qWait(time + 170);
    Screenshot("walk-alphabet-letter.png");
    // The whole letter grows about the origin, its width with its height.
    const CRect2D scaled = Normalized(ShownBounds());
    EXPECT_NEAR(scaled.Height(), 1.5 * drawn.Height(), 4.0);
    EXPECT_NEAR(scaled.Width(), 1.5 * drawn.Width(), 4.0);
    Command(CommandId::FileSave)->trigger();
    EXPECT_FALSE(LetterDocument()->IsModified());
    Command(CommandId::ToolsAlphabetEditor)->trigger();
    Settle();

    Command(CommandId::FileNew)->trigger();
    CDesignDocument* design = Designs().ActiveDesign();
    ASSERT_NE(design, nullptr);
    COru4Doc& doc = design->Document();
    auto lettering = std::make_unique<CLettering>(&doc.GetPrjDefaults());
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = "Mine";
    alphabet.AlphabetType = CAlphabetMap::ofaType;
    lettering->LockLayout(true);
    lettering->SetAlphabet(alphabet, false);
    lettering->SetText(u"MM");
    lettering->LockLayout(false);
    CLettering* letters = lettering.get();
    if (!doc.GetCurrentDesign())
        doc.InsertDesign(false);
    doc.GetCurrentDesign()->AddChild(std::move(lettering));
    letters->GenerateStitches(0);
    const int stitches = letters->GetStitchCount();
    EXPECT_GT(stitches, 20);
    const std::filesystem::path path = folder.parent_path() / "Lettered.ziv";
    ASSERT_TRUE(doc.SaveDesignFile(path));
    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(path));
    auto* read = dynamic_cast<CLettering*>(reopened.GetDesign(0)->GetChild(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetText(), u"MM");
    EXPECT_EQ(read->GetStitchCount(), stitches);
}

TEST_F(AlphabetEditorProgram, ALetterOfAnAlphabetOfTheOldestFormIsEditedOnceTheAlphabetIsConverted)
{
    using R = AlpRecord;
    AlpFixture old;
    old.name = "OLD             ";
    old.letters = {{R::Move(0, 0, 0), R::Move(0, 0, 100), R::Move(0, 50, 0)},
        {R::Move(0, 0, 0), R::Move(0, 0, 100), R::Move(0, 60, -50)}};
    const std::vector<std::uint8_t> bytes = old.Bytes();
    std::ofstream(folder / "A1.alp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The process lists the alphabets of the oldest form once; this test's folder is a new one.
    ClearAlpAlphabetMap();
    CurrentHost().Profile().WriteString(ProfileSection::kSettings, "AlpEdit", "OLD");
    CurrentHost().Profile().WriteInt(ProfileSection::kSettings, "AlpEditType", CCustComboBox::oldestSection);
    OpenEditor();
    EXPECT_EQ(Editor().AlphabetBox().currentText(), "OLD");
    EXPECT_FALSE(Editor().DeleteAlphabetButton().isEnabled());
    ASSERT_NE(Editor().GetAlphabet(), nullptr);
    EXPECT_EQ(Editor().GetAlphabet()->GetKind(), CAlphabetOFA::oldestKind);
    EXPECT_EQ(Editor().GetAlphabet()->GetLetterCount(), 2);

    // Cancelled, the conversion leaves everything as it was.
    AnswerNext<CConvertAlphaDlg>([](CConvertAlphaDlg& dialog) { dialog.reject(); });
    Pick("A");
    EXPECT_TRUE(Editor().CurrentText().text().isEmpty());
    EXPECT_EQ(LetterDocument()->GetDesignCount(), 0);

    AnswerNext<CConvertAlphaDlg>([](CConvertAlphaDlg& dialog) {
        dialog.NameEdit().setText("Converted");
        dialog.accept();
    });
    Pick("A");
    EXPECT_TRUE(std::filesystem::exists(folder / "Converted.ofa"));
    EXPECT_EQ(Editor().AlphabetBox().currentText(), "Converted");
    EXPECT_EQ(Editor().AlphabetBox().GetSelType(), CCustComboBox::ofaSection);
    EXPECT_TRUE(Editor().DeleteAlphabetButton().isEnabled());
    EXPECT_EQ(Editor().CurrentText().text(), "A");
    ASSERT_EQ(LetterDocument()->GetDesignCount(), 1);
    EXPECT_FALSE(LetterDocument()->GetDesign(0)->Children().empty());
    EXPECT_EQ(CurrentHost().Profile().GetString(ProfileSection::kSettings, "AlpEdit", ""), "Converted");
    Screenshot("alphabet-editor-converted.png");
}

TEST_F(AlphabetEditorProgram, TheLetterRowsScrollOneRowAtATime)
{
    const CPrjDefaults defaults;
    CLetterSave empty;
    for (const int count : {28, 29}) {
        COfaFile container;
        ASSERT_TRUE(container.Create(folder / "Many.ofa", u""));
        for (int i = 0; i < count; ++i)
            container.WriteLetter(static_cast<std::uint16_t>(u'a' + i), WriteLetterPayload(empty, &defaults), false);
        container.WriteIndex();
        container.Close();
        CurrentHost().Profile().WriteString(ProfileSection::kSettings, "AlpEdit", "Many");
        OpenEditor();
        EXPECT_EQ(Editor().ScrollBar().maximum(), count == 28 ? 1 : 2);
        Editor().ScrollBar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(Editor().FirstVisible(), CAlphEditView::kColumns);
        EXPECT_EQ(Editor().LetterButton(0).text(), "h");
        // The 29th letter comes into the fourth row.
        EXPECT_EQ(Editor().LetterButton(3 * CAlphEditView::kColumns).isVisible(), count == 29);
        Command(CommandId::ToolsAlphabetEditor)->trigger();
    }
}

TEST_F(AlphabetEditorProgram, AFontBecomesATrueTypeMappedAlphabetBeforeItsFirstLetterIsEdited)
{
    CurrentHost().Profile().WriteString(ProfileSection::kSettings, "AlpEdit", "DejaVu Sans");
    CurrentHost().Profile().WriteInt(ProfileSection::kSettings, "AlpEditType", CCustComboBox::trueTypeSection);
    OpenEditor();
    if (Editor().AlphabetBox().currentText() != "DejaVu Sans")
        GTEST_SKIP() << "the font is not installed";
    // A font's letters cannot be deleted, and its buttons show the letters in the font.
    EXPECT_FALSE(Editor().DeleteLetterButton().isEnabled());
    // The first rows hold the font's signs and digits.
    ASSERT_NE(ButtonOf("1"), nullptr);
    EXPECT_EQ(ButtonOf("1")->font().family(), "DejaVu Sans");

    AnswerNext<CConvertAlphaDlg>([](CConvertAlphaDlg& dialog) {
        dialog.NameEdit().setText("Mapped");
        dialog.accept();
    });
    Pick("1");
    EXPECT_TRUE(std::filesystem::exists(folder / "Mapped.ttm"));
    EXPECT_EQ(Editor().AlphabetBox().currentText(), "Mapped");
    EXPECT_EQ(Editor().AlphabetBox().GetSelType(), CCustComboBox::mappedSection);
    EXPECT_FALSE(Editor().DeleteLetterButton().isEnabled());
    EXPECT_EQ(Editor().CurrentText().text(), "1");
    ASSERT_EQ(LetterDocument()->GetDesignCount(), 1);
    EXPECT_FALSE(LetterDocument()->GetDesign(0)->Children().empty());

    // The letter made from the font is stored in the mapped alphabet once it changed.
    ScaleLetter(1.25);
    Command(CommandId::FileSave)->trigger();
    CAlphabetMap map(folder);
    CAlphabetOFA mapped(&map);
    ASSERT_TRUE(mapped.Load("Mapped", CAlphabetMap::mappedType, true));
    EXPECT_NE(mapped.GetLetter(u'1'), nullptr);
    Screenshot("alphabet-editor-font.png");
}

TEST_F(AlphabetEditorProgram, AnotherDesignWindowTakesTheBarAwayAndTheLettersWindowBringsItBack)
{
    Command(CommandId::FileNew)->trigger();
    QMdiSubWindow* other = Area().currentSubWindow();
    OpenEditor();
    Pick("D");
    QMdiSubWindow* letterWindow = Area().currentSubWindow();
    ASSERT_NE(letterWindow, other);
    ScaleLetter(1.2);

    // Left for another design, the letter is stored and the bar goes; back in the letter's window it returns.
    Area().setActiveSubWindow(other);
    QTest::qWait(20);
    EXPECT_FALSE(app.MainFrame()->AlphabetEditorBar()->isVisible());
    EXPECT_NEAR(StoredHeight(u'D'), 120.0, 1.0);
    Area().setActiveSubWindow(letterWindow);
    QTest::qWait(20);
    EXPECT_TRUE(app.MainFrame()->AlphabetEditorBar()->isVisible());
    Pick("E");
    EXPECT_EQ(Editor().CurrentText().text(), "E");

    // Hidden that way, the command brings the editor back over a new letter window; the old one goes.
    Area().setActiveSubWindow(other);
    QTest::qWait(20);
    const std::size_t designs = Designs().Documents().size();
    OpenEditor();
    EXPECT_TRUE(app.MainFrame()->AlphabetEditorBar()->isVisible());
    EXPECT_EQ(Designs().Documents().size(), designs);
    Pick("A");
    EXPECT_EQ(Editor().CurrentText().text(), "A");
}

} // namespace
} // namespace corvantia::testing
