/*
 * Triggers the factory defaults command in the running program and checks what it puts back in the
 * objects, the project defaults and the undo history. The fixture first moves a fill and the
 * defaults off their factory values; a timer then answers the modal dialog by mouse. Expected
 * values come from a default-built CPrjDefaults. Since the command and undo may replace objects,
 * the tests look the fill or walk up again before reading it.
 */
#include "DesignProgram.h"

#include "app/dialogs/FactoryDfltsDlg.h"
#include "document/UpdateHints.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include <filesystem>

namespace corvantia {
namespace {

using testing::NewDesignProgram;

// Both values must differ from those of a default-built CPrjDefaults, or the comparisons with
// factory values would hold even when nothing was restored.
constexpr double kChangedDensity = 8.0;
constexpr std::int32_t kChangedSize = 20000;

class FactoryDefaultsProgram : public NewDesignProgram {
protected:
    /// A digitised fill whose density, like the defaults', was changed away from the factory value.
    /// The first object of the first design, looked up afresh as undo puts designs back.
    COutlines* Fill()
    {
        const CDesign* first = Doc().Designs().empty() ? nullptr : Doc().GetDesign(0);
        return first && first->GetChildCount() ? first->GetChild(0) : nullptr;
    }

    // Puts 8.0 in the fill's own style, in FillDensity and in the default style, and 20000 in
    // ProjectWidth. The values are written straight into the objects, and the tests read the undo
    // count only after this call.
    COutlines* ChangedFill()
    {
        DigitizeFill();
        COutlines* fill = Fill();
        if (!fill)
            return nullptr;
        Command(CommandId::EditMode)->trigger();
        fill->Style().Params.MainFill.Density = kChangedDensity;
        // The stitches must match density 8.0, as the tests take their starting stitch count from
        // them.
        fill->Regenerate();
        Doc().GetPrjDefaults().FillDensity = kChangedDensity;
        Doc().GetPrjDefaults().DefaultStyle.Params.MainFill.Density = kChangedDensity;
        Doc().GetPrjDefaults().ProjectWidth = kChangedSize;
        Doc().UpdateViews(nullptr, HintAll);
        return fill;
    }

    void Select(COutlines* object)
    {
        Doc().Selection() = {object};
        Doc().UpdateViews(nullptr, HintSelectionChanged);
    }

    // Lets the event loop run for 50 ms after drawing, so that painting can finish before the
    // grab. No expectation reads the picture.
    void Shot(const char* name)
    {
        Command(CommandId::ViewFitWindow)->trigger();
        view->DrawAll();
        QTest::qWait(50);
        view->viewport()->grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / name).string()));
    }

    /// Runs the command; `answer` sees the dialog once it shows, ticks what it wants and closes it.
    void RunCommand(const std::function<void(CFactoryDfltsDlg&)>& answer)
    {
        // The trigger does not return while the modal dialog is open, so the answer comes from a
        // timer started beforehand. Every 60 ms it looks at the active modal widget and does
        // nothing until that is the expected dialog. An answer that leaves the dialog open is
        // called again at the next tick.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = dynamic_cast<CFactoryDfltsDlg*>(QApplication::activeModalWidget()))
                answer(*dialog);
        });
        poll.start(60);
        Command(CommandId::FactoryDefaults)->trigger();
        poll.stop();
    }

    // The member pointer names the dialog field whose box is clicked. A click toggles, so a box
    // that is already ticked ends up clear.
    static void Tick(CFactoryDfltsDlg& dialog, std::int32_t CFactoryDfltsDlg::*member)
    {
        QTest::mouseClick(&dialog.Box(member), Qt::LeftButton, {}, QPoint(6, dialog.Box(member).height() / 2));
    }

    static void Press(CFactoryDfltsDlg& dialog, QDialogButtonBox::StandardButton which)
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(which), Qt::LeftButton);
    }

    static double Density(COutlines& fill) { return fill.Style().Params.MainFill.Density; }
    double FactoryDensity() const { return factory.DefaultStyle.Params.MainFill.Density; }

    const CPrjDefaults factory;
};

TEST_F(FactoryDefaultsProgram, TheTickedFillGroupComesBackInTheSelectionAndBothDefaultsAsOneUndoStep)
{
    COutlines* fill = ChangedFill();
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(Command(CommandId::FactoryDefaults)->isVisible());
    Select(fill);
    Shot("factory-defaults-before.png");
    const auto stitchesBefore = fill->Stitches().size();
    // Read after the fill was made and selected, so the one extra step expected below belongs to
    // the command alone.
    const int steps = Doc().GetUndoCount();

    bool seen = false;
    RunCommand([&](CFactoryDfltsDlg& dialog) {
        // A second call would click the fill box again and clear it.
        if (seen)
            return;
        seen = true;
        EXPECT_EQ(dialog.windowTitle(), "Restore Factory Defaults");
        // With objects selected only the kinds among them can be restored, never the project-wide groups.
        EXPECT_TRUE(dialog.Box(&CFactoryDfltsDlg::CheckComplexFill).isEnabled());
        for (const auto member : {&CFactoryDfltsDlg::CheckWalk, &CFactoryDfltsDlg::CheckColumn1,
                 &CFactoryDfltsDlg::CheckWorkspace, &CFactoryDfltsDlg::CheckGrid, &CFactoryDfltsDlg::CheckPalette})
            EXPECT_FALSE(dialog.Box(member).isEnabled());
        EXPECT_TRUE(dialog.Box(&CFactoryDfltsDlg::KeepObjects).isEnabled());
        Tick(dialog, &CFactoryDfltsDlg::CheckComplexFill);
        dialog.grab().save(
            QString::fromStdString((std::filesystem::temp_directory_path() / "factory-defaults-dialog.png").string()));
        Press(dialog, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(seen);
    Shot("factory-defaults-after.png");

    fill = Fill();
    ASSERT_NE(fill, nullptr);
    EXPECT_DOUBLE_EQ(Density(*fill), FactoryDensity());
    EXPECT_DOUBLE_EQ(Doc().GetPrjDefaults().FillDensity, factory.FillDensity);
    EXPECT_NE(fill->Stitches().size(), stitchesBefore) << "the fill was not stitched again";
    // The project size is not an object group: it stays as the user set it.
    EXPECT_EQ(Doc().GetPrjDefaults().ProjectWidth, kChangedSize);
    ASSERT_EQ(Doc().GetUndoCount(), steps + 1);

    // One undo has to bring back 8.0 in both the fill and the default, and one redo the factory
    // values: object and defaults share the step.
    Doc().Undo();
    fill = Fill();
    EXPECT_DOUBLE_EQ(Density(*fill), kChangedDensity);
    EXPECT_DOUBLE_EQ(Doc().GetPrjDefaults().FillDensity, kChangedDensity);
    EXPECT_EQ(fill->Stitches().size(), stitchesBefore);
    Doc().Redo();
    fill = Fill();
    EXPECT_DOUBLE_EQ(Density(*fill), FactoryDensity());
    EXPECT_DOUBLE_EQ(Doc().GetPrjDefaults().FillDensity, factory.FillDensity);
}

TEST_F(FactoryDefaultsProgram, KeepingTheObjectsRestoresOnlyTheDefaultsAndCancelRestoresNothing)
{
    COutlines* fill = ChangedFill();
    ASSERT_NE(fill, nullptr);
    const auto stitchesBefore = fill->Stitches().size();
    const int steps = Doc().GetUndoCount();

    RunCommand([&](CFactoryDfltsDlg& dialog) {
        Tick(dialog, &CFactoryDfltsDlg::CheckComplexFill);
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_DOUBLE_EQ(Doc().GetPrjDefaults().FillDensity, kChangedDensity);
    EXPECT_EQ(Doc().GetUndoCount(), steps);

    // Nothing is selected: the whole project is concerned, and its size may be restored too.
    Doc().ClearSelection(true);
    RunCommand([&](CFactoryDfltsDlg& dialog) {
        EXPECT_TRUE(dialog.Box(&CFactoryDfltsDlg::CheckWorkspace).isEnabled());
        // These clicks count on clear boxes. Were the tick of the cancelled run remembered, this
        // one would remove it and the default would stay at 8.0.
        Tick(dialog, &CFactoryDfltsDlg::CheckComplexFill);
        Tick(dialog, &CFactoryDfltsDlg::CheckWorkspace);
        Tick(dialog, &CFactoryDfltsDlg::KeepObjects);
        Press(dialog, QDialogButtonBox::Ok);
    });
    fill = Fill();
    EXPECT_DOUBLE_EQ(Doc().GetPrjDefaults().FillDensity, factory.FillDensity);
    EXPECT_EQ(Doc().GetPrjDefaults().ProjectWidth, factory.ProjectWidth);
    // With KeepObjects ticked, the default returns to the factory density while the fill stays at
    // 8.0 with its old stitch count.
    EXPECT_DOUBLE_EQ(Density(*fill), kChangedDensity);
    EXPECT_EQ(fill->Stitches().size(), stitchesBefore);
    ASSERT_EQ(Doc().GetUndoCount(), steps + 1);
    Doc().Undo();
    EXPECT_EQ(Doc().GetPrjDefaults().ProjectWidth, kChangedSize);
    EXPECT_DOUBLE_EQ(Doc().GetPrjDefaults().FillDensity, kChangedDensity);
}

TEST_F(FactoryDefaultsProgram, ARestoredWalkSewsAsANewWalkDrawnAfterTheRestore)
{
    // Gives a walk a straight path from (0, 0) to (600, 0) and stitches it. As both walks get the
    // same shape, their stitch counts can be compared directly.
    const auto place = [](CWalk& walk) {
        walk.MainPoints().Append(CPoint2D(0, 0), 2);
        walk.MainPoints().Append(CPoint2D(600, 0), 2);
        walk.CalcWireframeAt({}, 4);
        walk.GenerateStitches(1);
    };
    auto made = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>(&Doc().GetNewObjectDefaults());
    walk->m_stitchParam.m_dStitchLength = 40.0;
    place(*walk);
    // The design takes ownership here and leaves the local pointer null, so the walk is found
    // again through First.
    made->AddChild(std::move(walk));
    Doc().InsertDesign(true, std::move(made));
    Select(First<CWalk>());

    RunCommand([&](CFactoryDfltsDlg& dialog) {
        // The box may already be ticked when the dialog opens, and a click would then clear it.
        if (!dialog.Box(&CFactoryDfltsDlg::CheckWalk).isChecked())
            Tick(dialog, &CFactoryDfltsDlg::CheckWalk);
        Press(dialog, QDialogButtonBox::Ok);
    });
    // Built after the restore, so it takes up the defaults as the command left them.
    CWalk fresh(&Doc().GetNewObjectDefaults());
    place(fresh);
    const CWalk* restored = First<CWalk>();
    ASSERT_NE(restored, nullptr);
    EXPECT_DOUBLE_EQ(fresh.m_stitchParam.m_dStitchLength, factory.DefaultStyle.Params.StitchLine.StLength);
    EXPECT_DOUBLE_EQ(restored->m_stitchParam.m_dStitchLength, fresh.m_stitchParam.m_dStitchLength);
    EXPECT_EQ(restored->Stitches().size(), fresh.Stitches().size());
}

} // namespace
} // namespace corvantia
