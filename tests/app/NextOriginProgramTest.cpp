/*
 * Puts a letter made from a font into the design through a CNextOrigin frame, drags the frame's
 * height handle in the view and checks size, undo and saving. The frame belongs to the document
 * once it is handed over, so the test reaches it through the document from then on.
 */
#include "DesignProgram.h"

#include "interpreter/interface/OIInterface.h"
#include "objects/core/OutlineRects.h"
#include "objects/special/NextOrigin.h"

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

void SaveShot(CMainFrame& frame, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        QTest::qWait(200);
        frame.grab().save(QString::fromStdString((fs::path(folder) / name).string()));
    }
}

CRect2D LetterBounds(COru4Doc& document)
{
    CRect2D bounds;
    EXPECT_TRUE(document.GetDesignBounds(bounds, false));
    // Normalized so that the width compares the same way whichever way round the sides come.
    return Normalized(bounds);
}

QPoint DeviceOf(const COru4View& view, const CPoint2D& design)
{
    double x = 0;
    double y = 0;
    view.DeviceFromDesign(design, x, y);
    // Drops the fractions, so a position can be off by up to a pixel; the checks after the drag
    // allow for that.
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// The letter frame of the alphabet editor shows over the letter it made from a font; dragging its height handle
// up by half the height makes the letter half as large again, which Undo takes back, and the letter saves and opens
// again.
TEST_F(NewDesignProgram, TheLetterFramesHeightHandleScalesTheLetterInTheView)
{
    if (!Doc().GetDesign(0))
        Doc().InsertDesign(false);
    auto frame = std::make_unique<CNextOrigin>(200.0, CAffineTransformation(), 254.0);
    auto interpreter = std::make_unique<interpreter::COIInterface>();
    double height = 254.0;
    // The font is set up before the interpreter is moved into the frame, after which the local
    // pointer is empty.
    ASSERT_EQ(interpreter->InitFont(
                  "DejaVu Sans", u'L', 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, -1),
        1);
    frame->SetInterpreter(std::move(interpreter));
    Doc().SetNextOriginFrame(std::move(frame));
    Doc().SetInputMode(COru4DocInterface::kInterpreterShapeInput);
    Doc().GetNextOriginFrame()->Regenerate(Doc());
    ASSERT_GE(Doc().GetDesign(0)->GetChildCount(), 1);
    const CRect2D before = LetterBounds(Doc());

    Command(CommandId::EditMode)->trigger();
    view->DrawAll();
    QTest::qWait(100);
    SaveShot(*app.MainFrame(), "next-origin-letter.png");

    const QPoint handle = DeviceOf(*view, Doc().GetNextOriginFrame()->HeightHandle().GetPoint());
    // 381 is 1.5 times the starting height of 254, so the letter's width must grow by the same
    // factor.
    const QPoint raised = DeviceOf(*view, CPoint2D(0, 381));
    // The drag ends 30 pixels to the side on purpose: the handle's x must still be 0 afterwards,
    // so only the vertical part of the movement counts.
    Drag(handle, {handle + QPoint(0, -8), (handle + raised) / 2, raised + QPoint(30, 0)});
    const CRect2D after = LetterBounds(Doc());
    EXPECT_NEAR(after.Width(), 1.5 * before.Width(), 4.0);
    EXPECT_NEAR(Doc().GetNextOriginFrame()->ReferenceHeight(), 381.0, 2.0);
    EXPECT_NEAR(Doc().GetNextOriginFrame()->HeightHandle().GetX(), 0.0, 1e-9);
    view->DrawAll();
    SaveShot(*app.MainFrame(), "next-origin-raised.png");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_NEAR(LetterBounds(Doc()).Width(), before.Width(), 1e-6);
    EXPECT_DOUBLE_EQ(Doc().GetNextOriginFrame()->ReferenceHeight(), 254.0);

    const fs::path path = home.Path() / "Letter.ziv";
    ASSERT_TRUE(Doc().SaveDesignFile(path));
    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(path));
    EXPECT_EQ(reopened.GetDesign(0)->GetChildCount(), Doc().GetDesign(0)->GetChildCount());
    // The file was saved after Undo, so the reopened letter is measured against the width before
    // the drag.
    EXPECT_NEAR(LetterBounds(reopened).Width(), before.Width(), 1.0);
}

} // namespace
} // namespace corvantia::testing
