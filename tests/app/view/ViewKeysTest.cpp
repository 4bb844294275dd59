#include "../../objects/fills/CmplxFillFixture.h"
#include "ViewTesting.h"

#include "app/view/Oru4View.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/OutlineGroup.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace corvantia::testing {
namespace {

/// A design window in edit mode whose design holds one complex fill, selected. A fill stays a complex fill only
/// where it is not placed by the program's own input (which turns it into an outline group), so it is put into
/// the design as it stands.
struct SelectedFillView : ProgramClasses {
    explicit SelectedFillView(std::unique_ptr<CCmplxFill> made)
    {
        document.SetProjectSize(2000, 2000);
        document.InsertDesign(false)->AddChild(std::move(made));
        view.resize(640, 480);
        view.show();
        view.StartEditMode();
        document.Selection() = {Fill()};
        view.DrawAll();
    }
    CCmplxFill* Fill() { return dynamic_cast<CCmplxFill*>(document.GetDesign(0)->GetChild(0)); }
    void Enter(Qt::KeyboardModifiers modifiers) { QTest::keyClick(&view, Qt::Key_Return, modifiers); }

    COru4Doc document;
    COru4View view{document};
};

/// A fill with its outlines, exit and entry, but no direction line yet.
std::unique_ptr<CCmplxFill> FillWithoutDirection()
{
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    ClickOutline(*fill, Square(0, 0, 1000, 600), true);
    fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill->CalcWireframeAt({}, 4);
    return fill;
}

TEST(ViewKeys, CtrlEnterRebuildsTheDirectionsOfASelectedComplexFillForItsKindAsOneUndoStep)
{
    SelectedFillView f(DigitizedFill());
    const auto secondGuideKinds = [&f] {
        std::vector<int> kinds;
        if (const CDirectionPoints* guide = f.Fill()->SecondGuide())
            for (const DigitizePoint* point : guide->MainPoints())
                kinds.push_back(point->GetType());
        return kinds;
    };
    const auto isRadial = [&f] { return f.Fill()->SecondGuide() && f.Fill()->SecondGuide()->IsRadial(); };
    f.Fill()->SetDirectionKind(CCmplxFill::kReducedVector);
    ASSERT_TRUE(secondGuideKinds().empty()) << "the fill has its straight direction line alone";

    // Plain Enter leaves the directions alone.
    f.Enter({});
    EXPECT_TRUE(secondGuideKinds().empty());
    EXPECT_EQ(f.document.GetUndoCount(), 0);

    // Ctrl+Enter places the radial centre and the point on its circle.
    f.Enter(Qt::ControlModifier);
    EXPECT_TRUE(isRadial());
    ASSERT_EQ(secondGuideKinds(), (std::vector<int>{43, 44}));
    const DigitizePointList& radial = f.Fill()->SecondGuide()->MainPoints();
    EXPECT_EQ(radial.front()->GetPoint(), CPoint2D(500, 300)) << "the centre of the fill";
    EXPECT_EQ(radial.back()->GetPoint(), CPoint2D(1000, 300)) << "on the circle through the farther side";
    EXPECT_EQ(f.document.GetUndoCount(), 1);
    f.document.Undo();
    EXPECT_TRUE(secondGuideKinds().empty()) << "undo takes the radial direction back";
    f.document.Redo();
    ASSERT_EQ(secondGuideKinds().size(), 2u);
    EXPECT_EQ(f.Fill()->SecondGuide()->MainPoints().front()->GetPoint(), CPoint2D(500, 300));
    EXPECT_EQ(f.Fill()->SecondGuide()->MainPoints().back()->GetPoint(), CPoint2D(1000, 300));
    // The fill's archive keeps the direction kind, which marks the two points as a reduced direction vector.
    EXPECT_EQ(f.Fill()->SecondGuide()->m_bReduced, 1);

    // Turned to curved guides, the fill gets two walks along its first direction.
    f.document.Selection() = {f.Fill()};
    f.Fill()->SetDirectionKind(CCmplxFill::kCurvedGuides);
    f.Enter(Qt::ControlModifier);
    EXPECT_FALSE(isRadial());
    EXPECT_EQ(secondGuideKinds().size(), 2u);
    EXPECT_EQ(f.Fill()->GetDirectionStart(), f.Fill()->FirstGuide()->MainPoints().front());
    EXPECT_EQ(f.document.GetUndoCount(), 2);
}

TEST(ViewKeys, CtrlEnterTakesTheDirectionLinesOfASelectedOutlineGroupAwayAsOneUndoStep)
{
    ProgramClasses classes;
    COru4Doc document;
    document.SetProjectSize(2000, 2000);
    auto made = std::make_unique<COutlineGroup>(nullptr);
    made->AddFillOutline({CPoint2D(0, 0), CPoint2D(1000, 0), CPoint2D(1000, 600), CPoint2D(0, 600)});
    made->AddDirectionLine(CPoint2D(-100, -100), CPoint2D(1100, 700));
    made->CalcWireframeAt({}, 4);
    made->GenerateStitches(1);
    COutlineGroup* group = made.get();
    document.InsertDesign(false)->AddChild(std::move(made));
    COru4View view(document);
    view.resize(640, 480);
    view.show();
    view.StartEditMode();
    document.Selection() = {group};
    // The line the group was given, or the records it made of it.
    const auto directed
        = [](COutlineGroup& fill) { return fill.HasDirectionLines() || !fill.DirectionEndPositions().empty(); };
    ASSERT_TRUE(directed(*group));

    QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
    group = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(directed(*group));
    EXPECT_EQ(document.GetUndoCount(), 1);
    // With nothing left to set back, Ctrl+Enter records no step.
    document.Selection() = {group};
    QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(document.GetUndoCount(), 1);
    document.Undo();
    group = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(directed(*group)) << "undo gives the direction back";
}

TEST(ViewKeys, CtrlEnterLeavesAFillAloneThatCannotTakeItsDirectionKind)
{
    // Curved guides follow the first direction line, which this fill has not got.
    SelectedFillView f(FillWithoutDirection());
    ASSERT_EQ(f.Fill()->FirstGuide(), nullptr);
    f.Fill()->SetDirectionKind(CCmplxFill::kCurvedGuides);
    f.Enter(Qt::ControlModifier);
    EXPECT_EQ(f.Fill()->SecondGuide(), nullptr);
    EXPECT_EQ(f.document.GetUndoCount(), 0) << "nothing changed, so no undo step";

    // Ctrl+Enter asks nothing of objects other than a lone complex fill.
    f.document.Selection().clear();
    f.Fill()->SetDirectionKind(CCmplxFill::kReducedVector);
    f.Enter(Qt::ControlModifier);
    EXPECT_EQ(f.Fill()->SecondGuide(), nullptr);
    EXPECT_EQ(f.document.GetUndoCount(), 0);
}

TEST(ViewKeys, AnyKeyLeavesGraphicalZoomAndTheOnScreenRuler)
{
    ProgramClasses classes;
    COru4Doc document;
    document.InsertDesign(false);
    COru4View view(document);
    view.resize(640, 480);
    view.show();
    int stateChanges = 0;
    view.SetInputStateSink([&stateChanges] { ++stateChanges; });

    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Left, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        view.ToggleGraphicalZoom();
        ASSERT_TRUE(view.IsGraphicalZoomArmed());
        stateChanges = 0;
        QTest::keyClick(&view, key);
        EXPECT_FALSE(view.IsGraphicalZoomArmed());
        EXPECT_EQ(stateChanges, 1) << "the command shows it is off again";
    }
    view.ToggleOnScreenRuler();
    ASSERT_TRUE(view.IsOnScreenRulerShown());
    QTest::keyClick(&view, Qt::Key_A);
    EXPECT_FALSE(view.IsOnScreenRulerShown());
}

} // namespace
} // namespace corvantia::testing
