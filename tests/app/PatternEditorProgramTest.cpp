/*
 * Takes decorative stitches and pattern fills through their editor: drawn, named, saved to the
 * pattern library, then found in the edit dialogs and opened again. The editor is a separate modal
 * window with its own document, view and form; pressing OK closes it only if the form accepts the
 * entries. Dialogs that block are handled by timers set before the command that opens them. After
 * an editor closes, its pointer is dead and the next one has to be fetched anew.
 */
#include "DesignProgram.h"

#include "app/dialogs/SelectByImageDlg.h"
#include "app/panels/tree/Oru4Tree.h"
#include "app/patterns/CustomEditFormView.h"
#include "app/patterns/CustomEditFrame.h"
#include "app/patterns/CustomEditView.h"
#include "app/patterns/PatternDialogs.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomShapePlacement.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Walk.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

#include <filesystem>
#include <iostream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// Saves a picture of the window for the eye, in the temporary folder.
void Snapshot(QWidget& window, const char* name)
{
    window.grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
}

class PatternEditorProgram : public NewDesignProgram {
protected:
    // The program's pattern library is the custom factory; the cast gives access to its searches
    // by name and kind. The tests pass 2 for decorative stitches and 0 for pattern fills.
    CCustomFactory& Library() { return *dynamic_cast<CCustomFactory*>(GetPatternLibrary()); }

    // Answers null if no editor opened, so callers assert on the result before using it.
    CCustomEditFrame* OpenEditor(CommandId command)
    {
        Command(command)->trigger();
        QTest::qWait(100);
        return CCustomEditFrame::OpenEditor();
    }

    /// Digitizes stitches point by point in the editor's view, finished with Enter.
    static void DigitizeIn(CCustomEditFrame& editor, CommandId tool, std::initializer_list<QPoint> points)
    {
        // The tool comes from the editor's own actions, not from the main window's. Clicks go to
        // the viewport, while Enter goes to the view.
        editor.Actions().Action(tool)->trigger();
        QWidget* target = editor.View()->viewport();
        for (const QPoint at : points)
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::keyClick(editor.View(), Qt::Key_Return);
        QTest::qWait(50);
    }

    /// Presses the form's OK; answers whether the editor closed.
    bool PressOk(CCustomEditFrame& editor)
    {
        // The guarded pointer turns null when the editor is destroyed, so a refusal by the form
        // can be told from a real close. After an answer of true the caller's reference must not
        // be used again.
        QPointer<CCustomEditFrame> open(&editor);
        editor.FormView()->Accept();
        QTest::qWait(100);
        return !open;
    }

    /// Runs a dialog opened by the command, acting on it once it shows.
    template <class Dialog> void WithDialog(CommandId command, std::function<void(Dialog&)> act)
    {
        bool seen = false;
        // Triggering the command below waits until the dialog closes, so the timer has to be set
        // first and fires inside the dialog. If a window of another type is active, the action is
        // not run and the flag fails the test.
        QTimer::singleShot(150, [&] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                seen = true;
                act(*dialog);
            }
        });
        Command(command)->trigger();
        EXPECT_TRUE(seen);
    }

    // An empty text means that no message has been shown yet.
    std::string LastMessage() const { return prompts.messages.empty() ? std::string() : prompts.messages.back(); }
};

TEST_F(PatternEditorProgram, ADecorativeStitchDrawnInTheEditorIsSewnByARunAndDrawnAgainUnderItsName)
{
    CCustomEditFrame* editor = OpenEditor(CommandId::CreateDecorativeStitch);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), editor) << "the main window takes no input meanwhile";
    EXPECT_EQ(editor->windowTitle(), "Decorative Stitch");

    auto* form = dynamic_cast<CSpecialStitchEditFormView*>(editor->FormView());
    ASSERT_NE(form, nullptr);
    // Nothing has been drawn yet either, but the message is about the name, so the name is checked
    // first.
    EXPECT_FALSE(PressOk(*editor));
    EXPECT_EQ(LastMessage(), "A name must be provided.");

    DigitizeIn(*editor, CommandId::InsertManual,
        {QPoint(300, 300), QPoint(330, 260), QPoint(360, 300), QPoint(390, 260), QPoint(420, 300)});
    // The five clicked points form a single object in the editor's own design.
    ASSERT_EQ(editor->Document().GetDesign(0)->GetChildCount(), 1);
    EXPECT_FALSE(form->StitchForm().createdLengthText.empty());
    EXPECT_GT(form->StitchForm().createdLength, 4.0);
    EXPECT_FALSE(form->StitchForm().PreviewObjects().empty());
    form->DirectionBox()->setCurrentIndex(CSpecialStitchEditForm::kCurve);
    // Setting the index in code does not send this signal, which Qt keeps for choices made by the
    // user, so it is sent by hand.
    emit form->DirectionBox()->activated(CSpecialStitchEditForm::kCurve);
    QTest::qWait(50);
    Snapshot(*editor, "pattern-editor-stitch.png");

    form->NameField()->setText("DAV Special B");
    // A refused name leaves the editor open with its drawing, so another name can be entered and
    // OK pressed again.
    EXPECT_FALSE(PressOk(*editor));
    EXPECT_EQ(LastMessage(), "DAV Special B\nis a reserved name.");
    form->NameField()->setText("Ripple");
    ASSERT_TRUE(PressOk(*editor));
    ASSERT_NE(Library().FindCustom("Ripple", 2), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The new stitch sews a decorative run of the design.
    auto walk = std::make_unique<CWalk>(&Doc().GetPrjDefaults());
    walk->SetWalkType(106);
    walk->ValidateStitchType();
    // A straight run 800 units long, enough for the new stitch to be repeated along it.
    walk->m_mainPoints.Append(CPoint2D(0, 0), 2);
    walk->m_mainPoints.Append(CPoint2D(800, 0), 2);
    walk->CalcWireframeAt({}, 4);
    ASSERT_TRUE(walk->SetPattern(Library().FindCustom("Ripple", 2), true));
    EXPECT_GT(walk->GetStitchCount(), 10);
    // The design takes ownership of the run below; this pointer is kept to check later which
    // pattern the run uses.
    CWalk* run = walk.get();
    Doc().InsertDesign(false)->AddChild(std::move(walk));

    // Drawn again under its name from the edit dialog: the run takes the new version, the old one goes.
    WithDialog<CEditSpecialStitchDlg>(CommandId::EditDecorativeStitches, [](CEditSpecialStitchDlg& dialog) {
        // The list holds one entry, the stitch just saved, so index 0 is the one to edit.
        ASSERT_EQ(dialog.Combo()->count(), 1);
        dialog.Combo()->setCurrentIndex(0);
        EXPECT_TRUE(dialog.EditButton()->isEnabled());
        dialog.EditSelected();
    });
    editor = CCustomEditFrame::OpenEditor();
    ASSERT_NE(editor, nullptr);
    QTest::qWait(50);
    form = dynamic_cast<CSpecialStitchEditFormView*>(editor->FormView());
    EXPECT_EQ(form->NameField()->text(), "Ripple");
    EXPECT_EQ(editor->Document().GetDesign(0)->GetChildCount(), 1) << "the stitch's objects to edit";
    // Adds a second object to the one loaded, so the version saved now differs from the first.
    DigitizeIn(*editor, CommandId::InsertManual, {QPoint(430, 300), QPoint(460, 260), QPoint(490, 300)});
    ASSERT_TRUE(PressOk(*editor));
    // Counts by name, because a search would find the stitch even if the old version had stayed
    // beside the new one.
    int named = 0;
    for (const auto& stitch : Library().SpecialStitches())
        named += stitch->m_strName == "Ripple" ? 1 : 0;
    EXPECT_EQ(named, 1);
    // The run must point to the version now in the library; keeping the old pointer would leave it
    // with a pattern that has been removed.
    EXPECT_EQ(run->m_pPattern, Library().FindCustom("Ripple", 2));
    EXPECT_EQ(LastMessage(), "Delete the old version?");
}

TEST_F(PatternEditorProgram, APatternFillIsSavedRenamedAndOpenedAgain)
{
    CCustomEditFrame* editor = OpenEditor(CommandId::CreatePatternFill);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Pattern Fill");
    auto* form = dynamic_cast<CPatternFillEditFormView*>(editor->FormView());
    ASSERT_NE(form, nullptr);
    form->NameField()->setText("Waves");
    // This time the name is given and the drawing is missing, so the other check refuses.
    EXPECT_FALSE(PressOk(*editor));
    EXPECT_EQ(LastMessage(), "Need to digitize a pattern! ");

    DigitizeIn(*editor, CommandId::InsertWalk,
        {QPoint(300, 300), QPoint(330, 270), QPoint(360, 300), QPoint(390, 330), QPoint(420, 300)});
    ASSERT_NE(form->PatternForm().PreviewFill(), nullptr);
    // The preview is a sewn fill, so a stitch count shows that the drawn pattern really fills an
    // area.
    EXPECT_GT(form->PatternForm().PreviewFill()->GetStitchCount(), 20);
    Snapshot(*editor, "pattern-editor-fill.png");
    // The design column leaves the form its width and the tree its room.
    const QList<int> sizes = editor->findChild<QSplitter*>()->sizes();
    EXPECT_GE(sizes[1], CCustomEditFrame::kNarrowestDesignColumn);
    ASSERT_TRUE(PressOk(*editor));
    CCustom* waves = Library().FindCustom("Waves", 0);
    ASSERT_NE(waves, nullptr);

    // Renamed as the custom shape chosen last.
    CustomShapePlacement().SetCurrentShape(CurrentCustomShape{"Waves", 0, 0});
    // The rename dialog opens inside the trigger further down; this timer is already running by
    // then and fills it in.
    QTimer::singleShot(150, [] {
        if (auto* dialog = qobject_cast<CCustomRenameDlg*>(QApplication::activeModalWidget())) {
            dialog->NameField()->setText("Sea Waves");
            dialog->accept();
        }
    });
    // The Edit menu offers Rename once a custom shape has been chosen.
    for (QObject* holder : Command(CommandId::RenameCustomShape)->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            emit menu->aboutToShow();
    // Triggering a disabled action does nothing, so without this check a failure would only show
    // up later as an unchanged name.
    ASSERT_TRUE(Command(CommandId::RenameCustomShape)->isEnabled());
    Command(CommandId::RenameCustomShape)->trigger();
    // The pattern is renamed in place: the pointer from before still holds, and the file takes the
    // new name too.
    EXPECT_EQ(waves->m_strName, "Sea Waves");
    EXPECT_TRUE(fs::exists(waves->GetFileName()));
    EXPECT_EQ(waves->GetFileName().filename(), "Sea Waves.ZIV");

    WithDialog<CEditPatternFillDlg>(CommandId::EditPatternFills, [](CEditPatternFillDlg& dialog) {
        ASSERT_EQ(dialog.Combo()->count(), 1);
        EXPECT_TRUE(dialog.Combo()->itemText(0).startsWith("Sea Waves"));
        // The picker shows the pattern sewn; it is cancelled.
        bool pictured = false;
        // The picker opens on top of this dialog and blocks in turn, so it needs a timer of its
        // own, set before it is opened.
        QTimer::singleShot(150, [&pictured] {
            if (auto* picker = dynamic_cast<CSelectByImageDlg*>(QApplication::activeModalWidget())) {
                Snapshot(*picker, "pattern-fill-picker.png");
                pictured = true;
                picker->reject();
            }
        });
        dialog.PickByPicture();
        EXPECT_TRUE(pictured);
        dialog.Combo()->setCurrentIndex(0);
        dialog.EditSelected();
    });
    editor = CCustomEditFrame::OpenEditor();
    ASSERT_NE(editor, nullptr);
    QTest::qWait(50);
    form = dynamic_cast<CPatternFillEditFormView*>(editor->FormView());
    EXPECT_EQ(form->NameField()->text(), "Sea Waves");
    EXPECT_EQ(editor->Document().GetDesign(0)->GetChildCount(), 1);
    // The zoom is changed and the window closed without OK; the zoom must be remembered all the
    // same.
    editor->View()->SetZoom(250);
    editor->close();
    QTest::qWait(50);
    EXPECT_EQ(CCustomEditFrame::OpenEditor(), nullptr);

    // The pattern fill editor opens at the zoom it was left at; the decorative stitch editor keeps its own.
    editor = OpenEditor(CommandId::CreatePatternFill);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->View()->GetZoomPercent(), 250);
    editor->close();
    QTest::qWait(50);
    editor = OpenEditor(CommandId::CreateDecorativeStitch);
    ASSERT_NE(editor, nullptr);
    // The 250 of the pattern fill editor must not show here: this editor was never zoomed, so it
    // opens at the default.
    EXPECT_EQ(editor->View()->GetZoomPercent(), CCustomEditView::kDefaultZoom);
    editor->close();
    QTest::qWait(50);
}

TEST(PatternEditorLayout, TheDesignColumnTakesWhatTheFormAndTreeLeave)
{
    // 1400 less the form's 300 and the column's 900 leaves 200 for the tree. The same sum for 600
    // would give the column only 100, so a least width of 250 is used.
    EXPECT_EQ(CCustomEditFrame::DesignColumnWidth(1400, 300), 900);
    EXPECT_EQ(CCustomEditFrame::DesignColumnWidth(600, 300), 250);
}

} // namespace
} // namespace corvantia
