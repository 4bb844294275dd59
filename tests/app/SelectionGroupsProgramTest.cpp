#include "DesignProgram.h"

#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/editing/SelGroups.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::FileDialogAnswer;
using testing::NewDesignProgram;

/// Three walks digitised by clicks; the first and the last are made a selection group in the view.
class SelectionGroupsProgram : public NewDesignProgram {
protected:
    COutlines* Walk(int index) { return Doc().GetDesign(0)->GetChild(index); }
    /// A press in edit mode: the view follows the button inside the press, so the release comes from a timer.
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* canvas = view->viewport();
        QTimer::singleShot(
            60, canvas, [canvas, at, modifiers] { QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, at); });
        QTest::mousePress(canvas, Qt::LeftButton, modifiers, at);
        QTest::qWait(120);
    }
    void DigitizeWalk(std::initializer_list<QPoint> points)
    {
        Command(CommandId::InsertWalk)->trigger();
        for (const QPoint at : points)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    void Screenshot(const char* name)
    {
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
    /// The tracker's frame in device pixels, after the view has drawn the selection.
    TrackerRect TrackerFrame()
    {
        view->DrawAll();
        QTest::qWait(20);
        return view->Tracker().m_rect.Normalized();
    }
    /// Whether the frame takes in the device point of a design point, with a pixel to spare.
    bool Frames(const TrackerRect& frame, const CPoint2D& point)
    {
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(point, x, y);
        return x >= frame.left - 1 && x <= frame.right + 1 && y >= frame.top - 1 && y <= frame.bottom + 1;
    }
    /// Where the view shows the middle of a walk, which is where the user clicks it.
    QPoint OnWalk(COutlines* walk)
    {
        const CPoint2D middle = (walk->MainPoints().front()->GetPoint() + walk->MainPoints().back()->GetPoint()) * 0.5;
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(middle, x, y);
        return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    bool FramesWalk(const TrackerRect& frame, COutlines* walk)
    {
        for (const DigitizePoint* point : walk->MainPoints())
            if (!Frames(frame, point->GetPoint()))
                return false;
        return true;
    }
};

TEST_F(SelectionGroupsProgram, AGroupSavedAndReopenedIsSelectedWholeByAClickOnOneMember)
{
    DigitizeWalk({{150, 200}, {300, 300}});
    DigitizeWalk({{450, 200}, {600, 300}});
    DigitizeWalk({{150, 500}, {300, 600}});
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 3);

    Command(CommandId::EditMode)->trigger();
    Press(OnWalk(Walk(0)));
    Press(OnWalk(Walk(2)), Qt::ControlModifier);
    ASSERT_EQ(Doc().Selection(), (OutlineList{Walk(0), Walk(2)}));
    Command(CommandId::EditGroup)->trigger();
    EXPECT_EQ(Walk(0)->GetName().substr(0, 3), "#1 ");
    Press(OnWalk(Walk(1)));
    ASSERT_EQ(Doc().Selection(), (OutlineList{Walk(1)}));

    const fs::path path = home.Path() / "grouped.ziv";
    {
        FileDialogAnswer answer(0, (home.Path() / "grouped").string());
        Command(CommandId::FileSave)->trigger();
        ASSERT_TRUE(answer.answered);
    }
    ASSERT_TRUE(fs::exists(path));
    const std::size_t open = Designs().Documents().size();
    design->Window()->close();
    Settle();
    ASSERT_EQ(Designs().Documents().size(), open - 1) << "the saved design closes without a question";

    design = static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
    ASSERT_NE(design, nullptr);
    design->Window()->showMaximized();
    view = design->View();
    QTest::qWait(50);
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 3);
    EXPECT_EQ(Walk(2)->GetName().substr(0, 3), "#1 ");
    Screenshot("groups-1-reopened.png");

    // A click on the last walk alone brings the first with it, and the tracker goes round both.
    Command(CommandId::EditMode)->trigger();
    Press(OnWalk(Walk(2)));
    const OutlineList selected = Doc().Selection();
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_NE(std::find(selected.begin(), selected.end(), Walk(0)), selected.end());
    EXPECT_NE(std::find(selected.begin(), selected.end(), Walk(2)), selected.end());
    const TrackerRect frame = TrackerFrame();
    EXPECT_TRUE(FramesWalk(frame, Walk(0)));
    EXPECT_TRUE(FramesWalk(frame, Walk(2)));
    EXPECT_FALSE(Frames(frame, Walk(1)->MainPoints().back()->GetPoint())) << "the walk outside the group stays out";
    Screenshot("groups-2-member-clicked.png");

    // The middle walk is no member: a click on it selects it alone.
    Press(OnWalk(Walk(1)));
    EXPECT_EQ(Doc().Selection(), (OutlineList{Walk(1)}));
    Press(OnWalk(Walk(0)));
    EXPECT_EQ(Doc().Selection().size(), 2u) << "the other member brings the group as well";
}

} // namespace
} // namespace corvantia
