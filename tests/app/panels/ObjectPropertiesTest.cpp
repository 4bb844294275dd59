#include "app/panels/ObjectPropertiesDlg.h"

#include "app/AppTesting.h"
#include "app/panels/RunTreePages.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A document with one design holding one selected walk of 3 mm stitches.
struct WalkDocument {
    WalkDocument() : document(&prompts)
    {
        TestApplication();
        RegisterDocumentClasses();
        auto design = std::make_unique<CDesign>(0);
        auto walk = std::make_unique<CWalk>();
        walk->m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
        walk->m_mainPoints.Append(CPoint2D(600, 0), PointKind::Corner);
        walk->SetStitchLength(30.0);
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        design->AddChild(std::move(walk));
        document.InsertDesign(false, std::move(design));
        Select();
    }
    void Select() { document.Selection() = {Walk()}; }
    CWalk* Walk() const { return dynamic_cast<CWalk*>(document.GetDesign(0)->Children().front().get()); }

    RecordingPrompts prompts;
    COru4Doc document;
};

QLineEdit* LengthEdit(CObjectPropertiesDlg& sheet)
{
    CDynTreePageBase* page = sheet.ListedPage(CWalkTreeProp::kTreePath);
    if (!page)
        return nullptr;
    return qobject_cast<QLineEdit*>(page->Window(page->FindControl("walk.StLength")->controlId));
}

void Type(QLineEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

TEST(ObjectProperties, AChangedStitchLengthWaitsForApplyNowAndIsOneUndoStep)
{
    TestHome home;
    WalkDocument fixture;
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(false);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    QLineEdit* edit = LengthEdit(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(edit->text(), "3.0");

    const std::size_t before = fixture.Walk()->Stitches().size();
    const int undoSteps = fixture.document.GetUndoCount();
    Type(edit, "6");
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 30.0) << "nothing reaches the walk before Apply Now";
    ASSERT_TRUE(sheet.ApplyButton()->isEnabled());
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 60.0);
    EXPECT_LT(fixture.Walk()->Stitches().size(), before);
    EXPECT_EQ(fixture.document.GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(edit->text(), "6.0");

    fixture.document.Undo();
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 30.0);
    fixture.document.Redo();
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 60.0);
    QImage shot = sheet.grab().toImage();
    shot.save("/tmp/panels-sheet.png");
}

TEST(ObjectProperties, WithAutoApplyAChangeReachesTheObjectAtOnceAndOutOfRangeIsClamped)
{
    TestHome home;
    WalkDocument fixture;
    SetCurrentPrompts(&fixture.prompts);
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(true);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    Type(LengthEdit(sheet), "4");
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 40.0);

    fixture.Select();
    sheet.SetSelection(&fixture.document);
    Type(LengthEdit(sheet), "500");
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 1000.0) << "clamped to the upper limit";
    ASSERT_FALSE(fixture.prompts.Messages().empty());
    EXPECT_NE(
        fixture.prompts.Messages().back().text.find("Data Validation Error on \"Stitch Length:\""), std::string::npos);
    SetCurrentPrompts(nullptr);
}

TEST(ObjectProperties, AWalkListsOnlyThePagesOfItsGroupsAndAnUnknownPageNameShowsTheFirst)
{
    TestHome home;
    WalkDocument fixture;
    CObjectPropertiesDlg sheet;
    sheet.show();
    sheet.SetSelection(&fixture.document);
    const std::vector<std::string> listed = sheet.ListedPaths();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), CWalkTreeProp::kTreePath);
    for (const std::string& path : listed)
        EXPECT_EQ(path.find("Top Stitching"), std::string::npos) << "a walk has no satin pages: " << path;

    ASSERT_TRUE(sheet.SelectPageByName("No Such Page"));
    ASSERT_NE(sheet.ActivePage(), nullptr);
    EXPECT_EQ(sheet.ActivePage()->TreePath(), listed.front());

    sheet.SetSelection(nullptr);
    EXPECT_TRUE(sheet.ListedPaths().empty());
    EXPECT_FALSE(sheet.SelectPageByName(CWalkTreeProp::kTreePath));
}

TEST(TreePagePaths, SplitAtEverySeparator)
{
    EXPECT_EQ(SplitTreePath("Applique::Cover(Top Stitching)::Pull Comp"),
        (std::vector<std::string>{"Applique", "Cover(Top Stitching)", "Pull Comp"}));
    EXPECT_EQ(LastPathPart("Walk"), "Walk");
    EXPECT_EQ(LastPathPart("Top Stitching::Underlay"), "Underlay");
}

} // namespace
} // namespace corvantia::testing
