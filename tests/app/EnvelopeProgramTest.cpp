/*
 * Bends fills, columns and letterings by dragging an envelope's rails in the view, and checks that
 * the bend survives undo, redo, saving and a fresh layout. A test selects an object, triggers the
 * transform command, takes the envelope from the view's tracker and drags a rail end, then
 * compares bounds or letter heights from before and after. A lettering needs the command twice:
 * the first gives it an envelope baseline, the second puts the draggable envelope round it.
 * Objects are looked up again after each step, since undo and redo may put others in their place.
 */
#include "DesignProgram.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/BaseLine.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/core/OutlineRects.h"
#include "objects/special/BridgeTransform.h"
#include "platform/host/Host.h"
#include "support/FixtureAlphabet.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

class EnvelopeProgram : public NewDesignProgram {
protected:
    void Shot(const char* name)
    {
        // Pictures are taken when the variable names a folder; otherwise neither the redraw nor
        // the wait costs the test anything.
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
            view->DrawAll();
            QTest::qWait(200);
            app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / name).string()));
        }
    }
    // Rounds to the nearest pixel, so a rail end given in design units can be used as the start of
    // a drag.
    QPoint Device(const CPoint2D& point) const
    {
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(point, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // Gives the first child of the first design, whatever its kind, or null when that design is
    // empty. The design itself must exist. Call it again after a command and do not keep the
    // pointer.
    COutlines* Fill() { return Doc().GetDesign(0)->GetChildCount() ? Doc().GetDesign(0)->GetChild(0) : nullptr; }
    CRect2D FillBounds()
    {
        CRect2D rect;
        Fill()->GetBoundingRect(rect, 0);
        // Puts the rectangle's sides in order, so bounds from before and after a bend can be
        // compared side by side. A greater `top` is higher up in these tests.
        return Normalized(rect);
    }
};

// Transform Outline puts an envelope round the selected fill; dragging the upper rail's right end up bends the
// fill's top right corner with it, the fill saves and opens bent, Undo takes the bend back, and Transform Outline
// switches the envelope on and off.
TEST_F(EnvelopeProgram, TransformOutlineBendsTheSelectionBetweenTheEnvelopesRails)
{
    DigitizeFill();
    ASSERT_NE(Fill(), nullptr);
    Command(CommandId::EditMode)->trigger();
    Doc().Selection() = {Fill()};
    // Assigning the selection alone tells the view nothing; the hint lets the tracker and the
    // commands follow it.
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    const CRect2D before = FillBounds();
    Command(CommandId::ViewFitWindow)->trigger();
    // Leaves space round the fitted fill, as the drag goes 80 pixels up from its corner.
    Command(CommandId::ViewZoomOut)->trigger();
    view->DrawAll();
    QTest::qWait(200);

    QAction* transform = Command(CommandId::TransformOutline);
    ASSERT_TRUE(transform->isEnabled());
    transform->trigger();
    ASSERT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeEnvelope);
    // Belongs to the tracker and is good while this envelope stands; it is not used again after
    // Undo.
    CBridgeTransform* envelope = view->Tracker().Envelope();
    ASSERT_NE(envelope, nullptr);
    Shot("envelope-1-made.png");

    const QPoint corner = Device(envelope->UpperRail().back()->GetPoint());
    // Device y grows downwards, so the negative offsets pull the corner up, through 10 and 40 to
    // 80 pixels.
    Drag(corner, {corner + QPoint(0, -10), corner + QPoint(0, -40), corner + QPoint(0, -80)});
    const CRect2D bent = FillBounds();
    EXPECT_GT(bent.top - before.top, 50.0) << "the top right corner rose with the rail";
    // The lower and left sides have to stay put, which tells a bend from a move or an even
    // scaling.
    EXPECT_NEAR(bent.bottom, before.bottom, 2.0);
    EXPECT_NEAR(bent.left, before.left, 2.0);
    EXPECT_GT(Fill()->GetStitchCount(), 0);
    Shot("envelope-2-bent.png");

    const fs::path path = home.Path() / "Bent.ziv";
    ASSERT_TRUE(Doc().SaveDesignFile(path));
    // A second document reads the file, so the bounds come from what was saved and not from
    // objects in memory.
    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(path));
    CRect2D read;
    ASSERT_TRUE(reopened.GetDesignBounds(read, false));
    EXPECT_NEAR(Normalized(read).top, bent.top, 2.0);

    Command(CommandId::EditUndo)->trigger();
    // The tight tolerance asks for the old shape itself, where the checks on the bent shape allow
    // 2 units.
    EXPECT_NEAR(FillBounds().top, before.top, 1e-6);
    Shot("envelope-3-undone.png");
    // The envelope went with the objects it was made round; the command switches it on and off again.
    Doc().Selection() = {Fill()};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    QTest::qWait(100);
    // A new selection starts with the ordinary move and scale handles, so the next command has an
    // envelope to switch on.
    EXPECT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeMoveScale);
    Command(CommandId::TransformOutline)->trigger();
    EXPECT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeEnvelope);
    EXPECT_TRUE(Command(CommandId::TransformOutline)->isChecked());
    Command(CommandId::TransformOutline)->trigger();
    EXPECT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeMoveScale);
}

// A column bent by its envelope keeps the bend through Redo, and saves and opens bent.
TEST_F(EnvelopeProgram, AColumnBentByItsEnvelopeIsUndoneRedoneAndReopenedBent)
{
    Command(CommandId::InsertColumn1)->trigger();
    // The clicks come in pairs across the column, 80 pixels apart, at x = 200, 360 and 520; Return
    // ends the input.
    for (const QPoint at :
        {QPoint(200, 420), QPoint(200, 340), QPoint(360, 420), QPoint(360, 340), QPoint(520, 420), QPoint(520, 340)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_NE(Fill(), nullptr);
    Command(CommandId::EditMode)->trigger();
    Doc().Selection() = {Fill()};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    const CRect2D before = FillBounds();
    // Makes sure that there were stitches before the bend, so the count after Redo means
    // something.
    const int stitches = Fill()->GetStitchCount();
    ASSERT_GT(stitches, 0);
    QTest::qWait(100);

    Command(CommandId::TransformOutline)->trigger();
    CBridgeTransform* envelope = view->Tracker().Envelope();
    ASSERT_NE(envelope, nullptr);
    const QPoint corner = Device(envelope->UpperRail().back()->GetPoint());
    Drag(corner, {corner + QPoint(0, -10), corner + QPoint(0, -40), corner + QPoint(0, -80)});
    const CRect2D bent = FillBounds();
    ASSERT_GT(bent.top - before.top, 20.0) << "the column's end rose with the rail";
    Shot("envelope-column-bent.png");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_NEAR(FillBounds().top, before.top, 1e-6);
    Command(CommandId::EditRedo)->trigger();
    // Compared with the bounds taken right after the drag: Redo must bring back the same bend, not
    // one that is merely similar.
    EXPECT_NEAR(FillBounds().top, bent.top, 1e-6);
    EXPECT_NEAR(FillBounds().right, bent.right, 1e-6);
    EXPECT_GT(Fill()->GetStitchCount(), 0);
    Shot("envelope-column-redone.png");

    // Saved after Undo and Redo, so the file is written from the redone column.
    const fs::path path = home.Path() / "BentColumn.ziv";
    ASSERT_TRUE(Doc().SaveDesignFile(path));
    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(path));
    CRect2D read;
    ASSERT_TRUE(reopened.GetDesignBounds(read, false));
    EXPECT_NEAR(Normalized(read).top, bent.top, 2.0);
    EXPECT_NEAR(Normalized(read).right, bent.right, 2.0);
}

// On a lone lettering Transform Outline gives the lettering its envelope baseline instead, as one undo step.
TEST_F(EnvelopeProgram, TransformOutlineGivesALoneLetteringItsEnvelopeBaseline)
{
    auto lettering = std::make_unique<CLettering>(&Doc().GetPrjDefaults());
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    // The layout stays locked until both the font and the text are set, and is released before the
    // lettering joins the design.
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetText(u"AB");
    lettering->LockLayout(false);
    // Taken before ownership moves to the design. It is read again after the command, which has to
    // change this lettering in place.
    CLettering* letters = lettering.get();
    // A new document may have no design yet, and the lettering needs one to belong to.
    if (!Doc().GetCurrentDesign())
        Doc().InsertDesign(false);
    Doc().GetCurrentDesign()->AddChild(std::move(lettering));
    Doc().Selection() = {letters};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    QTest::qWait(100);
    const int steps = Doc().GetUndoCount();
    Command(CommandId::TransformOutline)->trigger();
    // Unlike a fill, a lone lettering gets a new kind of baseline from the first command, and the
    // tracker stays in its move and scale mode.
    EXPECT_EQ(letters->BaseLine().GetKind(), BaselineKind::Distortion);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeMoveScale);
    EXPECT_GT(letters->GetStitchCount(), 0);
}

/// How far the last letter's top stands above the first letter's.
double RightRise(CLettering& lettering)
{
    // There must be at least one letter, as `front` and `back` are undefined on an empty list.
    // Taking the greater of `top` and `bottom` makes the result independent of how the rectangle
    // is oriented. Tops at 120 and 150 give 30; the result is negative when the first letter
    // stands higher.
    std::vector<CLetter*> letters;
    lettering.GetLetters(letters);
    CRect2D first;
    CRect2D last;
    letters.front()->GetBoundingRect(first, 0);
    letters.back()->GetBoundingRect(last, 0);
    return std::max(last.top, last.bottom) - std::max(first.top, first.bottom);
}

// A lettering bent by its envelope keeps the bend when its text changes, through Undo and Redo, in its file and
// when a second envelope bends it further; its stitches follow the bend.
TEST_F(EnvelopeProgram, ALetteringKeepsTheBendOfItsEnvelope)
{
    // Written into the user's alphabet folder before `SetAlphabet` names it, so that the font can
    // be found.
    ASSERT_TRUE(WriteFixtureAlphabet(
        CurrentHost().UserFolder(DataKind::Alphabets, true) / "Fixture.ofa", Doc().GetPrjDefaults()));
    auto made = std::make_unique<CLettering>(&Doc().GetPrjDefaults());
    CAlphabetIdentifier fixture;
    fixture.AlphabetName = "Fixture";
    fixture.AlphabetType = CAlphabetMap::ofaType;
    made->LockLayout(true);
    made->SetAlphabet(fixture, false);
    made->SetHeight(120.0);
    // Begins and ends with the same letter, so without a bend both tops are level and `RightRise`
    // is about 0. The longer text used later has the same property.
    made->SetText(u"HEHEH");
    made->LockLayout(false);
    made->GenerateStitches(1);
    ASSERT_GT(made->GetStitchCount(), 0);
    if (!Doc().GetCurrentDesign())
        Doc().InsertDesign(false);
    Doc().GetCurrentDesign()->AddChild(std::move(made));
    // Casts the current first child at each call, so the tests below see the lettering that undo
    // or redo has left in the design.
    const auto lettering = [&] { return dynamic_cast<CLettering*>(Fill()); };
    const auto select = [&] {
        Doc().Selection() = {lettering()};
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(100);
    };
    Command(CommandId::EditMode)->trigger();
    select();
    Command(CommandId::ViewFitWindow)->trigger();
    Command(CommandId::ViewZoomOut)->trigger();
    Command(CommandId::TransformOutline)->trigger();
    ASSERT_EQ(lettering()->BaseLine().GetKind(), BaselineKind::Distortion);
    // The new baseline by itself must not tilt the letters, so a later rise comes from the drag.
    EXPECT_NEAR(RightRise(*lettering()), 0.0, 1.0);

    // The envelope: the upper rail's right end goes up.
    Command(CommandId::TransformOutline)->trigger();
    // The second command puts the envelope round the lettering, now that it has the baseline.
    ASSERT_EQ(view->Tracker().GetMode(), CRectTrackerExt::ModeEnvelope);
    CBridgeTransform* envelope = view->Tracker().Envelope();
    ASSERT_NE(envelope, nullptr);
    QPoint corner = Device(envelope->UpperRail().back()->GetPoint());
    Drag(corner, {corner + QPoint(0, -10), corner + QPoint(0, -40), corner + QPoint(0, -70)});
    const double bent = RightRise(*lettering());
    ASSERT_GT(bent, 15.0) << "the last letter rose with the rail";
    EXPECT_GT(lettering()->GetStitchCount(), 0);
    Shot("envelope-lettering-bent.png");
    // Marks the history with the bend as its newest step, for the check after the first Redo.
    const int bentSteps = Doc().GetUndoCount();

    // A new text lays the letters out again in the same envelope.
    Doc().BeginUndoAction(ActionMode::Objects);
    // Text and stitches change between the begin and the end of one action, so a single Undo takes
    // both back.
    lettering()->SetText(u"HEHEHEH");
    lettering()->GenerateStitches(1);
    Doc().EndUndoAction(false, 0, HintObjectsChanged);
    EXPECT_GT(RightRise(*lettering()), 10.0) << "new text";
    Shot("envelope-lettering-retyped.png");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(lettering()->GetText(), u"HEHEH");
    EXPECT_NEAR(RightRise(*lettering()), bent, 1e-6);
    // The first Undo took back the text, this one the bend. The baseline came earlier and stays.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_NEAR(RightRise(*lettering()), 0.0, 1.0) << "the bend is undone";
    Command(CommandId::EditRedo)->trigger();
    EXPECT_NEAR(RightRise(*lettering()), bent, 1e-6) << "and done again";
    // One of the two undone steps has been redone, so the history is as long as right after the
    // bend.
    EXPECT_EQ(Doc().GetUndoCount(), bentSteps);
    Command(CommandId::EditRedo)->trigger();
    EXPECT_EQ(lettering()->GetText(), u"HEHEHEH");

    const fs::path path = home.Path() / "BentLettering.ziv";
    ASSERT_TRUE(Doc().SaveDesignFile(path));
    {
        COru4Doc reopened;
        ASSERT_TRUE(reopened.LoadDesignFile(path));
        auto* read = dynamic_cast<CLettering*>(reopened.GetDesign(0)->GetChild(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->BaseLine().GetKind(), BaselineKind::Distortion);
        EXPECT_NEAR(RightRise(*read), RightRise(*lettering()), 1e-6);
        EXPECT_EQ(read->GetStitchCount(), lettering()->GetStitchCount());
        // A new height forces a fresh layout in the reopened document, so the rise that remains
        // must come from a bend the file holds, not just from letter positions.
        read->SetHeight(150.0);
        EXPECT_GT(RightRise(*read), 10.0) << "a new height in the reopened file";
    }

    // A second envelope, made round the bent lettering, raises its left end too.
    select();
    // Selecting may leave an envelope showing, and the command would then switch it off. Clearing
    // it first makes the next command build a new one round the bent letters.
    if (view->Tracker().GetMode() == CRectTrackerExt::ModeEnvelope)
        Command(CommandId::TransformOutline)->trigger();
    Command(CommandId::TransformOutline)->trigger();
    envelope = view->Tracker().Envelope();
    ASSERT_NE(envelope, nullptr);
    const double before = RightRise(*lettering());
    // The left end this time, where the first drag took the right end with `back`.
    corner = Device(envelope->UpperRail().front()->GetPoint());
    Drag(corner, {corner + QPoint(0, -10), corner + QPoint(0, -40), corner + QPoint(0, -70)});
    // Raising the first letter shrinks the difference: if it was 30 and the first letter gains 20,
    // 10 is left, which is under the limit of 20.
    EXPECT_LT(RightRise(*lettering()), before - 10.0) << "the first letter rose now";
    Shot("envelope-lettering-second.png");
    // The height is changed directly, outside an undo action, just to make the letters be laid out
    // once more.
    lettering()->SetHeight(lettering()->Params().Height + 20.0);
    EXPECT_LT(RightRise(*lettering()), before - 10.0) << "both bends stay through a layout";
}

} // namespace
} // namespace corvantia::testing
