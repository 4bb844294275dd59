/*
 * Runs the whole application once and edits a walk's stitch length through the properties sheet,
 * as a user would. A design with one selected walk goes into the active document, the Properties
 * command opens the sheet, and typed keys followed by Enter apply the new length. The result is
 * read from the document, then taken back with the Undo command. The steps build on each other, so
 * their order matters.
 */
#include "app/DesignProgram.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/RunTreePages.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(PropertiesProgram, TheSheetEditsTheSelectedWalkInTheRunningProgramAsOneUndoStep)
{
    TestHome home;
    RecordingPrompts prompts;
    TestApplication();
    COru4App app;
    ASSERT_TRUE(app.InitInstance({"Corvantia"}));
    SetCurrentPrompts(&prompts);
    app.MainFrame()->resize(1000, 760);
    app.MainFrame()->show();
    QAction* properties = app.MainFrame()->Actions().Action(CommandId::EditProperties);
    ASSERT_TRUE(properties->isVisible());

    auto* active = static_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(active, nullptr);
    COru4Doc& document = active->Document();
    auto design = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D p : {CPoint2D(-300, 0), CPoint2D(0, 200), CPoint2D(300, 0)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->SetStitchLength(30.0);
    // The stitch length is set before the stitches are generated, so the count taken later as a
    // baseline belongs to 30 points.
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    // Taken before the walk is moved into the design, which owns it from then on.
    CWalk* shown = walk.get();
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    document.Selection() = {shown};
    // The selection is assigned directly, so the views are told about it explicitly before the
    // command is triggered.
    document.UpdateViews(nullptr, HintSelectionChanged);

    properties->trigger();
    CObjectPropertiesDlg* sheet = ShownPropertiesSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ASSERT_NE(sheet->ListedPage(CWalkTreeProp::kTreePath), nullptr);
    CDynTreePageBase& page = *sheet->ListedPage(CWalkTreeProp::kTreePath);
    auto* edit = qobject_cast<QLineEdit*>(page.Window(page.FindControl("walk.StLength")->controlId));
    // The row shows a tenth of the stored number: 30.0 reads as 3.0, and the 1.5 typed below
    // becomes 15.0.
    EXPECT_EQ(edit->text(), "3.0");

    const std::size_t before = shown->Stitches().size();
    const int steps = document.GetUndoCount();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "1.5");
    QTest::keyClick(edit, Qt::Key_Return); // Enter applies
    // The walk is looked up in the document again after the apply, and once more after the undo,
    // so the checks do not depend on the object behind shown surviving either step.
    auto* walkNow = dynamic_cast<CWalk*>(document.GetDesign(0)->Children().front().get());
    ASSERT_NE(walkNow, nullptr);
    EXPECT_EQ(walkNow->GetStitchLength(), 15.0);
    EXPECT_GT(walkNow->Stitches().size(), before);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    // Lets the event loop run so that pending painting happens before the windows are grabbed.
    QTest::qWait(50);
    if (COru4View* view = active->View())
        view->DrawAll();
    app.MainFrame()->grab().save("/tmp/panels-program.png");
    sheet->grab().save("/tmp/panels-program-sheet.png");

    app.MainFrame()->Actions().Action(CommandId::EditUndo)->trigger();
    auto* undone = dynamic_cast<CWalk*>(document.GetDesign(0)->Children().front().get());
    EXPECT_EQ(undone->GetStitchLength(), 30.0);

    // Cleared before the window closes, so the document no longer counts as changed at that point.
    document.SetModifiedFlag(false);
    sheet->hide();
    app.MainFrame()->close();
    app.ExitInstance(0);
    // prompts is a local object, so its registration ends before it is destroyed.
    SetCurrentPrompts(nullptr);
}

} // namespace
} // namespace corvantia::testing
