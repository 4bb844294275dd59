/*
 * Runs the Design Filter command from the Tools menu on one hand-built stitch object and checks
 * that stitches are added as a single undo step. The menu entry is found by its text, and the
 * modal dialog is answered by a timer set before the entry is triggered.
 */
#include "DesignProgram.h"

#include "app/dialogs/DesignFilterDlg.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

using DesignFilterProgram = NewDesignProgram;

// Texts must match exactly, ampersands included. One level of menus is searched; the result is
// null when either text is missing.
QAction* MenuEntry(QMenuBar* bar, const QString& menu, const QString& entry)
{
    for (QAction* top : bar->actions())
        if (top->text() == menu && top->menu())
            for (QAction* action : top->menu()->actions())
                if (action->text() == entry)
                    return action;
    return nullptr;
}

TEST_F(DesignFilterProgram, FilterAndAdjustNowFiltersTheStitchesAsOneUndoStep)
{
    auto object = std::make_unique<CExpStitch>();
    // The gaps are 50, 350 and 50 units, so the middle one is the long stitch to be split.
    for (const IntPoint& p : {IntPoint{0, 0}, IntPoint{50, 0}, IntPoint{400, 0}, IntPoint{450, 0}}) {
        CExpandedPoint record;
        record.SetPoint(p);
        object->Stitches().push_back(record);
    }
    // The unique_ptr is emptied by the move below, so the raw pointer is kept for the checks.
    CExpStitch* stitches = object.get();
    CDesign* target = Doc().GetDesignCount() > 0 ? Doc().GetDesign(0) : Doc().InsertDesign(false);
    target->AddChild(std::move(object));
    const std::size_t before = stitches->Stitches().size();
    // Read after the object is added, so that only the filter's own step counts.
    const int steps = Doc().GetUndoCount();

    QAction* entry = MenuEntry(app.MainFrame()->menuBar(), "&Tools", "&Design Filter...");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_TRUE(entry->isEnabled());
    QString caption;
    // A failed ASSERT leaves only this lambda; the caption then stays empty and fails the check
    // after the trigger.
    QTimer::singleShot(100, [&] {
        auto* dialog = dynamic_cast<CDesignFilterDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        QApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((fs::temp_directory_path() / "corvantia-design-filter.png").string()));
        dialog->FilterNow().click();
    });
    entry->trigger();
    EXPECT_EQ(caption, "Design Filter");
    EXPECT_GT(stitches->Stitches().size(), before) << "the long stitch was split";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
}

} // namespace
} // namespace corvantia
