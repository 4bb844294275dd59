/*
 * Takes a digitised fill through exported artwork and the clipboard and back into the design, and
 * checks what Edit > Copy puts on the clipboard. The merge test widens half of the exported
 * outline, pastes it and answers the question dialog from a timer while the paste command is still
 * running. Measurements taken before the export are the reference for the checks after the merge
 * and after Undo.
 */
#include "DesignProgram.h"

#include "app/dialogs/VectorOptionsDlgs.h"
#include "geometry/points/Rect2D.h"

#include "support/EditedArtwork.h"

#include <QClipboard>
#include <QMimeData>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// Leaves a picture of the widget where CORVANTIA_RENDER_DIR names a folder.
void Screenshot(QWidget& widget, const std::string& name)
{
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        widget.grab().save(QString::fromStdString((fs::path(folder) / name).string()));
}

// Takes the larger of the two sides, so the result holds even if left and right come back swapped.
double RightEdge(COutlines& object)
{
    CRect2D bounds;
    EXPECT_TRUE(object.GetBoundingRect(bounds, 0));
    return std::max(bounds.left, bounds.right);
}

// A fill digitised in the program, exported as artwork, widened in a drawing program and copied there: pasted
// back, the user merges it into the open design, which reshapes the fill in place, and Undo brings the old shape
// back.
TEST_F(NewDesignProgram, AnEditedExportMergesIntoTheOpenDesignAndUndoes)
{
    DigitizeFill();
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    COutlines* fill = Doc().GetDesign(0)->GetChild(0);
    const int kind = fill->ObjectType();
    const double right = RightEdge(*fill);
    CRect2D bounds;
    fill->GetBoundingRect(bounds, 0);
    // Points right of the middle will move and the others stay, so the edit changes the shape
    // instead of merely shifting it.
    const double middle = (bounds.left + bounds.right) / 2;
    Command(CommandId::ViewFitWindow)->trigger();
    view->DrawAll();
    Screenshot(*app.MainFrame(), "merge-outlines-before.png");

    const fs::path exported = home.Path() / "Design.eps";
    ASSERT_TRUE(design->ExportTo(exported));
    std::ifstream in(exported, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // With bounds from 0 to 400 the middle is 200: a point at x 400 goes to 700 while one at 100
    // stays, so the right edge moves out by exactly 300.
    const std::string edited = EditExportedObject(
        text, 0, [middle](const CPoint2D& p) { return p.x > middle ? CPoint2D(p.x + 300, p.y) : p; });
    // The clipboard takes ownership in setMimeData, so nothing here deletes the object.
    auto* copied = new QMimeData;
    copied->setData("ADOBE AI3", QByteArray(edited.data(), static_cast<qsizetype>(edited.size())));
    QGuiApplication::clipboard()->setMimeData(copied);
    QTest::qWait(20);
    ASSERT_TRUE(Command(CommandId::EditPaste)->isEnabled());

    int asked = 0;
    // The question is modal, so the paste does not return until it is closed. The timer must
    // therefore run before the paste is triggered; it ticks inside the dialog's event loop, and
    // ticks that find no such dialog do nothing.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CVectorWarnDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++asked;
        for (QRadioButton* choice : dialog->findChildren<QRadioButton*>())
            if (choice->text() == "Merge Modified Outlines")
                choice->click();
        Screenshot(*dialog, "merge-outlines-question.png");
        dialog->accept();
    });
    answer.start();
    const int designs = Doc().GetDesignCount();
    const int steps = Doc().GetUndoCount();
    Command(CommandId::EditPaste)->trigger();
    answer.stop();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Doc().GetDesignCount(), designs);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    // Comparing addresses shows that the design still holds the same object, so the checks below
    // may go on using the pointer.
    ASSERT_EQ(Doc().GetDesign(0)->GetChild(0), fill);
    EXPECT_NEAR(RightEdge(*fill), right + 300, 1.0);
    EXPECT_EQ(fill->ObjectType(), kind);
    EXPECT_GT(fill->GetStitchCount(), 0);
    Command(CommandId::ViewFitWindow)->trigger();
    view->DrawAll();
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "merge-outlines-merged.png");
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        Doc().SaveDesignImage(fs::path(folder) / "merge-outlines-stitches.png", 512);

    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    // Fetched anew, so the checks do not rely on Undo keeping the same object.
    COutlines* restored = Doc().GetDesign(0)->GetChild(0);
    EXPECT_NEAR(RightEdge(*restored), right, 0.01);
    EXPECT_EQ(Doc().GetDesignCount(), designs);
    view->DrawAll();
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "merge-outlines-undone.png");
}

// Edit > Copy gives a drawing program the selected fill as Illustrator artwork, with its embroidery record.
TEST_F(NewDesignProgram, CopyPutsTheSelectionOnTheSystemClipboardAsIllustratorArtwork)
{
    DigitizeFill();
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    Command(CommandId::EditSelectAll)->trigger();
    ASSERT_EQ(Doc().Selection().size(), 1u);
    ASSERT_TRUE(Command(CommandId::EditCopy)->isEnabled());
    Command(CommandId::EditCopy)->trigger();
    QTest::qWait(20);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat("ADOBE AI3"));
    const QByteArray artwork = data->data("ADOBE AI3");
    EXPECT_TRUE(artwork.startsWith("%!PS-Adobe-3.0 EPSF-3.0\r\n"));
    // One object is selected, so exactly one record is expected.
    EXPECT_EQ(artwork.count("/CorvantiaData"), 1);
}

} // namespace
} // namespace corvantia::testing
