/*
 * Opens the step and repeat dialog from its command, fills in a grid, previews it and accepts it,
 * then checks the copies and that one undo removes them. The command blocks while the modal dialog
 * is open, so the whole dialog session sits in a timer callback queued before the trigger.
 */
#include "DesignProgram.h"
#include "app/dialogs/StepAndRepeatDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

using StepAndRepeatProgram = NewDesignProgram;

TEST_F(StepAndRepeatProgram, PreviewShowsTheGridAndOkAddsTheCopiesAsOneUndoStep)
{
    AddStitches(Doc());
    Doc().UpdateViews(nullptr, 0);
    // Counted after the stitches are added, so the difference below belongs to the command alone.
    const int steps = Doc().GetUndoCount();
    bool previewed = false;
    bool cleared = false;
    QTimer::singleShot(80, [&] {
        auto* dialog = dynamic_cast<CStepAndRepeatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->ColumnsEdit().text().isEmpty() || dialog->ColumnsEdit().text() == "0")
            << "no hoop proposes no grid";
        for (auto [edit, text] : {std::pair{&dialog->ColumnsEdit(), "3"}, std::pair{&dialog->RowsEdit(), "2"}}) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        QTest::mouseClick(&dialog->PreviewButton(), Qt::LeftButton);
        previewed = view->StepRepeatPreview().has_value();
        QTest::qWait(50);
        view->viewport()->grab().save(
            QString::fromStdString((std::filesystem::temp_directory_path() / "step-repeat-preview.png").string()));
        dialog->accept();
        cleared = !view->StepRepeatPreview().has_value();
    });
    Command(CommandId::StepAndRepeat)->trigger();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(cleared) << "OK takes the preview away";
    // Three columns by two rows make 6 designs, the original included, and undoing returns to that
    // 1.
    EXPECT_EQ(Doc().GetDesignCount(), 6);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Doc().GetDesignCount(), 1);
}

} // namespace
} // namespace corvantia::testing
