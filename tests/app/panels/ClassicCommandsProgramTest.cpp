/*
 * Triggers property commands in a running design program, works the sheets they open, and checks
 * what is left in the document. A sheet is modal, so a timer armed beforehand edits it from inside
 * the command's own event loop, and the test goes on once the sheet has closed. The tests cover a
 * stitch, a wireframe point, a group and the project settings, and compare undo counts around each
 * applied edit. After an apply or undo, objects are looked up in the design again, since an
 * earlier pointer need not still be the one there.
 */
#include "app/DesignProgram.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/classic/DigitizePtProp.h"
#include "app/panels/classic/DsgnGeneralProp.h"
#include "app/panels/classic/GridProp.h"
#include "app/panels/classic/PrjGeneralProp.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/StitchPtProp.h"
#include "app/panels/classic/ViewProp.h"
#include "document/UpdateHints.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class ClassicCommandsProgram : public NewDesignProgram {
protected:
    /// Runs the command and, once its modal sheet shows, hands the sheet to `use`; false when no sheet showed.
    bool WithSheet(CommandId command, const std::function<void(COru4PropertySheet&)>& use)
    {
        bool shown = false;
        // The timer must be armed before the command is triggered: trigger() does not return while
        // the modal sheet is open, so only a callback run by the sheet's own event loop can reach
        // it.
        QTimer::singleShot(80, [&] {
            auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            shown = true;
            use(*sheet);
            // Closes a sheet that `use` left open, for instance after Apply or after a failed
            // ASSERT, which returns from the callback alone. Without this the modal loop would go
            // on and trigger() would not return.
            if (sheet->isVisible())
                sheet->reject();
        });
        Command(command)->trigger();
        return shown;
    }
    // Activates the first page of the wanted type and answers it as the active page. When no page
    // matches it answers null and leaves the active page as it was.
    template <class Page> static Page* ShowPage(COru4PropertySheet& sheet)
    {
        for (int index = 0; index < sheet.PageCount(); ++index)
            if (dynamic_cast<Page*>(sheet.Page(index))) {
                sheet.SetActivePage(index);
                return static_cast<Page*>(sheet.ActivePage());
            }
        return nullptr;
    }
    // Replaces the text through key events, so the field emits textEdited as it does for a user;
    // setText would not emit it.
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }
    static void Shot(QWidget& widget, const char* name)
    {
        widget.grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / name).string()));
    }
    void Select(std::vector<COutlines*> objects)
    {
        Doc().Selection() = std::move(objects);
        // The selection is assigned directly, so the views have to be told of it; the short wait
        // then lets pending events run before a command is triggered.
        Doc().UpdateViews(nullptr, HintObjectSelected);
        QTest::qWait(20);
    }
};

TEST_F(ClassicCommandsProgram, PropertiesOnOneEditedStitchOpensTheStitchPointPage)
{
    AddStitches(Doc());
    COutlines* object = Doc().GetCurrentDesign()->GetChild(0);
    Select({object});
    Command(CommandId::EditMode)->trigger();
    ASSERT_EQ(Doc().GetEditMode(), 1);
    // Both stitch lists below hold the address of this element inside the object, so the object's
    // stitches must not be rebuilt between here and the command.
    CExpandedPoint& stitch = object->Stitches()[3];
    Doc().SelectedStitches() = {&stitch};
    Doc().CurrentStitches() = {&stitch};
    // Counted after the object is selected and edit mode is on, so that the difference at the end
    // comes from the sheet alone.
    const int steps = Doc().GetUndoCount();
    int pages = 0;
    ASSERT_TRUE(WithSheet(CommandId::EditProperties, [&](COru4PropertySheet& sheet) {
        pages = sheet.PageCount();
        auto* page = dynamic_cast<CStitchPtProp*>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        page->XBox().setValue(77);
        Shot(sheet, "classic-stitch-point.png");
        // Apply leaves the edit in the document; WithSheet then rejects the sheet if it is still
        // open, so the checks below also show that closing does not take an applied edit back.
        QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(pages, 1);
    // Fetched again so that the checks read what the design holds now, whether or not Apply kept
    // the same object.
    object = Doc().GetCurrentDesign()->GetChild(0);
    EXPECT_EQ(object->Stitches()[3].GetPoint().x, 77);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
}

TEST_F(ClassicCommandsProgram, PropertiesOnOneSelectedPointMovesItByNumberAndUndoes)
{
    if (!Doc().GetCurrentDesign())
        Doc().InsertDesign(false);
    auto made = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 200), CPoint2D(600, 0)})
        made->MainPoints().Append(p, PointKind::Corner);
    // The wireframe is calculated from the three corners before the stitches are generated from
    // it.
    made->CalcWireframeAt({}, 4);
    made->GenerateStitches(1);
    // The plain pointer is taken before the move, because the design owns the walk from AddChild
    // on and `made` is then empty.
    COutlines* walk = made.get();
    Doc().GetCurrentDesign()->AddChild(std::move(made));
    Select({walk});
    Command(CommandId::EditMode)->trigger();
    const int steps = Doc().GetUndoCount();

    view->SelectedPoints() = {walk->MainPoints()[0]};
    // Starts as true so that the check below fails if the callback leaves before it has read the
    // button.
    bool choiceShown = true;
    ASSERT_TRUE(WithSheet(CommandId::EditProperties, [&](COru4PropertySheet& sheet) {
        auto* page = dynamic_cast<CDigitizePtProp*>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        choiceShown = page->KindButton(WireframePointEdit::kStraight).isVisible();
    }));
    EXPECT_FALSE(choiceShown) << "the first point of a walk has no bend to choose";

    view->SelectedPoints() = {walk->MainPoints()[1]};
    QString shownX;
    ASSERT_TRUE(WithSheet(CommandId::EditProperties, [&](COru4PropertySheet& sheet) {
        auto* page = dynamic_cast<CDigitizePtProp*>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        shownX = page->XEdit().text();
        // Height and kind are changed in one visit to the page and applied together: y goes from
        // 200 to 350 and the corner becomes a curve, yet the undo count may rise by one only.
        Type(page->YEdit(), "350");
        page->KindButton(WireframePointEdit::kCurve).click();
        Shot(sheet, "classic-wireframe-point.png");
        QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(shownX, "300");
    walk = Doc().GetCurrentDesign()->GetChild(0);
    EXPECT_EQ(walk->MainPoints()[1]->GetPoint().y, 350);
    EXPECT_EQ(walk->MainPoints()[1]->GetType(), PointKind::Curve);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    // The selected points were taken from the walk, so the selection is emptied before the undo
    // can put other points in their place.
    view->SelectedPoints().clear();
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Doc().GetCurrentDesign()->GetChild(0)->MainPoints()[1]->GetPoint().y, 200);
}

TEST_F(ClassicCommandsProgram, ASelectedGroupRepeatsDownFromTheDesignPageAndUndoes)
{
    // A design inside the design, as a file brings it.
    AddStitches(Doc());
    CDesign& root = *Doc().GetCurrentDesign();
    auto inner = std::make_unique<CDesign>();
    // TakeChild hands the object over to the inner design, so it has one owner at a time. The root
    // is then empty, and the group added below becomes its child 0, which is what the cast relies
    // on.
    inner->AddChild(root.TakeChild(root.GetChild(0)));
    inner->CalcWireframeAt({}, 4);
    root.AddChild(std::move(inner));
    auto* group = static_cast<CDesign*>(root.GetChild(0));
    Select({group});
    const int steps = Doc().GetUndoCount();
    ASSERT_TRUE(WithSheet(CommandId::EditProperties, [&](COru4PropertySheet& sheet) {
        auto* page = dynamic_cast<CDsgnGeneralProp*>(sheet.ActivePage());
        ASSERT_NE(page, nullptr) << "the set opens on the design page";
        EXPECT_FALSE(page->CountDownEdit().isEnabled()) << "no repeat down yet";
        page->DownList().setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to let the page react and enable the count field.
        page->DownList().activated(1);
        EXPECT_TRUE(page->CountDownEdit().isEnabled());
        Type(page->CountDownEdit(), "3");
        Type(page->NameEdit(), "Border");
        Shot(sheet, "classic-design-page.png");
        QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    }));
    ASSERT_EQ(Doc().GetCurrentDesign()->GetChildCount(), 1);
    group = static_cast<CDesign*>(Doc().GetCurrentDesign()->GetChild(0));
    EXPECT_EQ(group->RepeatParams().mode, RepeatMode::StepAndRepeat);
    EXPECT_EQ(group->RepeatParams().rows, 3);
    EXPECT_EQ(group->GetName(), "Border");
    // Three rows give three entries, not two, so the list counts each row and not only the added
    // ones.
    EXPECT_EQ(group->RepeatCopies().size(), 3u);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    QTest::qWait(300);
    Shot(*view->viewport(), "classic-design-repeat-view.png");

    Select({group});
    QString shownCount;
    // The result is not asserted here: if no sheet shows, shownCount stays empty and the
    // comparison with "3" fails instead.
    WithSheet(CommandId::EditProperties, [&](COru4PropertySheet& sheet) {
        shownCount = static_cast<CDsgnGeneralProp*>(sheet.ActivePage())->CountDownEdit().text();
    });
    EXPECT_EQ(shownCount, "3") << "the page opens again on what was applied";

    // One undo has to take back both the repeat and the name, as they were applied together.
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Doc().GetCurrentDesign()->GetChildCount(), 1);
    group = static_cast<CDesign*>(Doc().GetCurrentDesign()->GetChild(0));
    EXPECT_EQ(group->RepeatParams().mode, RepeatMode::Disabled);
    EXPECT_NE(group->GetName(), "Border");
}

TEST_F(ClassicCommandsProgram, ProjectOpensTheProjectPagesAndCancelChangesNothing)
{
    AddStitches(Doc());
    CPrjDefaults& defaults = Doc().GetPrjDefaults();
    const int width = defaults.ProjectWidth;
    std::vector<std::string> captions;
    ASSERT_TRUE(Command(CommandId::ProjectProperties)->isVisible());
    ASSERT_TRUE(WithSheet(CommandId::ProjectProperties, [&](COru4PropertySheet& sheet) {
        for (int index = 0; index < sheet.PageCount(); ++index)
            captions.push_back(sheet.Page(index)->Caption());
        // Besides giving access to the width, this leaves the project page as the last one shown,
        // which the second opening below depends on.
        auto* page = ShowPage<CPrjGeneralProp>(sheet);
        ASSERT_NE(page, nullptr);
        Type(page->WidthEdit(), "123");
        Shot(sheet, "classic-project-page.png");
        // Rejected inside the callback, after the width was typed but with no Apply, so the typed
        // 123 must not reach the defaults.
        sheet.reject();
    }));
    EXPECT_EQ(captions, (std::vector<std::string>{"View", "Project", "Grid", "Revu Divovov", "Tavor"}));
    EXPECT_EQ(defaults.ProjectWidth, width) << "cancel";

    const int steps = Doc().GetUndoCount();
    const double shownWidth = 200.0;
    WithSheet(CommandId::ProjectProperties, [&](COru4PropertySheet& sheet) {
        auto* page = dynamic_cast<CPrjGeneralProp*>(sheet.ActivePage());
        ASSERT_NE(page, nullptr) << "the set opens where it ended";
        Type(page->WidthEdit(), QString::number(shownWidth));
        QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    });
    // The field takes 200 in the units shown to the user while the defaults hold whole points, so
    // the expected value goes through the same unit conversion and is cut to an int.
    EXPECT_EQ(defaults.ProjectWidth, static_cast<int>(CurrentHost().Units().ToPoints(PV_DESIGN_SIZE, shownWidth)));
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Doc().GetPrjDefaults().ProjectWidth, width);
}

} // namespace
} // namespace corvantia::testing
