#include "lettering/LetteringFixture.h"

#include "geometry/transform/DistortionTransformation.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/object/LetterBounds.h"
#include "objects/ScriptedEditView.h"
#include "objects/core/OutlineRects.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/host/Host.h"
#include "platform/host/WindowlessHost.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

namespace corvantia::testing {
namespace {

class LetterEditing : public LetteringFixture {
protected:
    static constexpr int kLeftButton = 2;

    /// The letter with the code among the lettering's letters.
    static CLetter& Letter(const CLettering& lettering, char16_t code)
    {
        for (CLetter* letter : Letters(lettering))
            if (letter->GetChar() == code)
                return *letter;
        throw std::logic_error("no such letter");
    }
    static CRect2D Bounds(COutlines& object)
    {
        CRect2D rect;
        EXPECT_TRUE(object.GetBoundingRect(rect, 0));
        return Normalized(rect);
    }
    /// A press at the design point, handed to the lettering, with the mouse then going through the points.
    int Press(CLettering& lettering, const CPoint2D& at, std::initializer_list<CPoint2D> moves)
    {
        // A point drag starts only a moment after the press.
        unsigned time = 0;
        for (const CPoint2D& p : moves)
            view.script.Add({InputEventKind::MouseMove, p.x, -p.y, 0, 0, time += 300});
        const CPoint2D last = moves.size() ? *(moves.end() - 1) : at;
        view.script.Add({InputEventKind::LeftUp, last.x, -last.y, 0, 0, time + 300});
        EditContext context{view, selection};
        context.editMode = EditMode::kDecorativeHandles;
        const int result = lettering.HitTestHandles(context, at, kLeftButton, 0, 0);
        mode = context.editMode;
        return result;
    }

    ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    int mode = 0;
};

// A click picks the letter under it, or inside its box between its strokes; beside every letter it picks none.
TEST_F(LetterEditing, AClickPicksTheLetterUnderItAlone)
{
    auto lettering = MakeLettering(u"ABC");
    CLetter& b = Letter(*lettering, u'B');
    // Between the strokes of B's upper bowl.
    EXPECT_TRUE(lettering->SelectLetterAt(b.LetterToDesign({25, 75})));
    EXPECT_EQ(lettering->GetSingleSelectedLetter(), &b);
    EXPECT_TRUE(lettering->SelectLetterAt(Letter(*lettering, u'C').LetterToDesign({0, 50})));
    EXPECT_EQ(lettering->GetSingleSelectedLetter(), &Letter(*lettering, u'C'));
    EXPECT_EQ(lettering->CountSelectedLetters(), 1);
    EXPECT_FALSE(lettering->SelectLetterAt(b.LetterToDesign({25, 400})));
    EXPECT_EQ(lettering->CountSelectedLetters(), 0);
}

// The selected letter follows a drag from inside it; its neighbours stay, the lettering's stitches go with it, and
// laying the lettering out again (a new height) keeps the letter as far off its place as it was moved.
TEST_F(LetterEditing, ADraggedLetterMovesAloneAndKeepsItsPlaceThroughALayout)
{
    auto lettering = MakeLettering(u"ABC");
    CLetter& a = Letter(*lettering, u'A');
    CLetter& b = Letter(*lettering, u'B');
    const CPoint2D inside = b.LetterToDesign({25, 75});
    ASSERT_TRUE(lettering->SelectLetterAt(inside));
    const CRect2D aBefore = Bounds(a);
    const CRect2D bBefore = Bounds(b);
    const CRect2D allBefore = Bounds(*lettering);

    EXPECT_EQ(
        Press(*lettering, inside, {inside + CPoint2D(1, 0), inside + CPoint2D(40, 30)}), EditResult::kWireframeChange);
    EXPECT_NEAR(Bounds(b).left - bBefore.left, 40.0, 1e-6);
    EXPECT_NEAR(Bounds(b).bottom - bBefore.bottom, 30.0, 1e-6);
    EXPECT_NEAR(Bounds(a).left, aBefore.left, 1e-6);
    EXPECT_GT(Bounds(*lettering).top, allBefore.top + 20.0) << "the lettering's own bounds take the letter in";
    double highest = -1e9;
    for (const CExpandedPoint& stitch : lettering->Stitches())
        highest = std::max(highest, stitch.GetPoint2D().y);
    EXPECT_NEAR(highest, bBefore.top + 30.0, 1.0) << "the stitches were laid where the letter went";

    Render(*lettering, "letter-moved.png");
    const CPoint2D offset(Bounds(b).left - Bounds(a).left, Bounds(b).bottom - Bounds(a).bottom);
    lettering->SetHeight(lettering->Params().Height * 2.0);
    const CPoint2D afterLayout(Bounds(b).left - Bounds(a).left, Bounds(b).bottom - Bounds(a).bottom);
    EXPECT_GT(afterLayout.x, offset.x) << "the letters grew";
    EXPECT_NEAR(afterLayout.y, 60.0, 1.0) << "the letter keeps its doubled move above the baseline";
}

// On a lettering bent by an envelope, a dragged letter and a dragged point stay where the user put them when the
// lettering is laid out again: the edits reach the letter's straight outlines, which the envelope bends anew.
TEST_F(LetterEditing, EditsOfABentLetterOutliveTheNextLayout)
{
    auto lettering = MakeLettering(u"ABC", BaselineKind::Distortion);
    const CRect2D box = Bounds(*lettering);
    DistortionEnvelope arch;
    arch.firstRail
        = {{box.left - 20, box.top + 20}, {(box.left + box.right) / 2, box.top + 120}, {box.right + 20, box.top + 20}};
    arch.secondRail = {{box.left - 20, box.bottom - 20}, {box.right + 20, box.bottom - 20}};
    arch.bounds = CRect2D(box.left - 20, box.right + 20, box.top + 20, box.bottom - 20);
    lettering->ApplyDistortion(arch);
    CLetter& b = Letter(*lettering, u'B');
    ASSERT_TRUE(b.IsBent());
    const CPoint2D inside = Bounds(b).Centre();
    ASSERT_TRUE(lettering->SelectLetterAt(inside));
    ASSERT_EQ(
        Press(*lettering, inside, {inside + CPoint2D(1, 0), inside + CPoint2D(30, 0)}), EditResult::kWireframeChange);
    const CRect2D moved = Bounds(b);
    lettering->KernAndConnectLetters();
    EXPECT_NEAR(Bounds(b).left, moved.left, 2.0);
    EXPECT_NEAR(Bounds(b).top, moved.top, 2.0);

    CLetter& a = Letter(*lettering, u'A');
    ASSERT_TRUE(lettering->SelectLetterAt(Bounds(a).Centre()));
    const CRect2D before = Bounds(a);
    CPoint2D apex(before.Centre().x, before.top);
    for (const auto& object : a.GetObjects())
        for (const DigitizePt& p : object->OutlinePoints(0))
            if (p.GetPoint().y > apex.y - 1.0)
                apex = p.GetPoint();
    ASSERT_EQ(Press(*lettering, apex, {apex + CPoint2D(0, 10), apex + CPoint2D(0, 50)}), EditResult::kWireframeChange);
    const double raised = Bounds(a).top;
    EXPECT_GT(raised, before.top + 40.0);
    lettering->KernAndConnectLetters();
    EXPECT_NEAR(Bounds(a).top, raised, 2.0);
}

// A press on the selected letter that does not move leaves everything where it was; a press on another letter or
// beside the letters is not the letter's: the selection frame gets it.
TEST_F(LetterEditing, PressesThatMoveNothingChangeNothing)
{
    auto lettering = MakeLettering(u"ABC");
    CLetter& b = Letter(*lettering, u'B');
    const CPoint2D inside = b.LetterToDesign({25, 75});
    ASSERT_TRUE(lettering->SelectLetterAt(inside));
    const CRect2D before = Bounds(b);
    EXPECT_EQ(Press(*lettering, inside, {inside + CPoint2D(0.5, 0)}), EditResult::kSubSelectionChanged);
    EXPECT_EQ(Bounds(b).left, before.left);
    EXPECT_EQ(Press(*lettering, Letter(*lettering, u'C').LetterToDesign({0, 50}), {}), EditResult::kNothing);
    EXPECT_EQ(lettering->GetSingleSelectedLetter(), &b);
}

// The selected letter's outline points are edited as in wireframe editing, in whatever mode shows the letter: a
// point dragged away changes that letter's shape alone.
TEST_F(LetterEditing, APointOfTheSelectedLetterIsDragged)
{
    auto lettering = MakeLettering(u"AB");
    CLetter& a = Letter(*lettering, u'A');
    CLetter& b = Letter(*lettering, u'B');
    ASSERT_TRUE(lettering->SelectLetterAt(a.LetterToDesign({30, 50})));
    const CRect2D aBefore = Bounds(a);
    const CRect2D bBefore = Bounds(b);
    const CPoint2D apex = a.LetterToDesign({30, 100});
    EXPECT_EQ(Press(*lettering, apex, {apex + CPoint2D(0, 10), apex + CPoint2D(0, 60)}), EditResult::kWireframeChange);
    EXPECT_EQ(mode, EditMode::kDecorativeHandles) << "the view's mode is its own again";
    EXPECT_NEAR(Bounds(a).top, aBefore.top + 60.0, 1.0);
    EXPECT_NEAR(Bounds(a).left, aBefore.left, 1e-6);
    EXPECT_EQ(Bounds(b).top, bBefore.top);
    Render(*lettering, "letter-reshaped.png");
}

// Restore gives an edited letter back the alphabet's outlines at its own place; a space or a letter of an alphabet
// that cannot be opened has nothing to restore.
TEST_F(LetterEditing, RestoreGivesTheLetterBackItsAlphabetsOutlines)
{
    auto lettering = MakeLettering(u"AB C");
    CLetter& b = Letter(*lettering, u'B');
    const CRect2D original = Bounds(b);
    const std::size_t stitches = lettering->Stitches().size();
    const CPoint2D inside = b.LetterToDesign({25, 75});
    EXPECT_FALSE(lettering->RestoreSelectedLetter(true)) << "no letter is selected";
    ASSERT_TRUE(lettering->SelectLetterAt(inside));
    Press(*lettering, inside, {inside + CPoint2D(50, -20)});
    ASSERT_NE(Bounds(b).left, original.left);

    EXPECT_TRUE(lettering->RestoreSelectedLetter(true));
    EXPECT_NE(Bounds(b).left, original.left) << "the query changes nothing";
    EXPECT_TRUE(lettering->RestoreSelectedLetter(false));
    EXPECT_NEAR(Bounds(b).left, original.left, 1e-6);
    EXPECT_NEAR(Bounds(b).bottom, original.bottom, 1e-6);
    EXPECT_EQ(lettering->Stitches().size(), stitches);

    CAlphabetIdentifier missing = FixtureAlphabet();
    missing.AlphabetName = "Gone";
    b.SetAlphabet(missing);
    EXPECT_FALSE(lettering->RestoreSelectedLetter(true));
    EXPECT_FALSE(lettering->RestoreSelectedLetter(false));
}

// A letter saved into its alphabet is stored in the alphabet's own size: a new lettering at another height sews
// the changed shape, and the alphabet keeps its other letters.
TEST_F(LetterEditing, ASavedLetterIsWhatTheAlphabetGivesFromThenOn)
{
    auto lettering = MakeLettering(u"AB");
    lettering->SetHeight(250.0);
    CLetter& a = Letter(*lettering, u'A');
    ASSERT_TRUE(lettering->SelectLetterAt(a.LetterToDesign({30, 50})));
    const CPoint2D apex = a.LetterToDesign({30, 100});
    ASSERT_EQ(Press(*lettering, apex, {apex + CPoint2D(0, 5), apex + CPoint2D(0, 125)}), EditResult::kWireframeChange);
    ASSERT_TRUE(lettering->SaveSelectedLetter());

    CAlphabetOFA alphabet(map.get());
    ASSERT_TRUE(alphabet.Load("Fixture", CAlphabetMap::ofaType, true));
    EXPECT_EQ(alphabet.GetLetterCount(), 6);
    CLetterSave* stored = alphabet.GetLetter(u'A');
    ASSERT_NE(stored, nullptr);
    const LetterBounds bounds = MeasureOutlines(stored->GetObjects());
    EXPECT_NEAR(bounds.Rect().bottom - bounds.Rect().top, 150.0, 1.0)
        << "the apex went up by half the letter height, in the alphabet's units";
}

// Nothing is stored without one selected letter, nor into an alphabet of the oldest form, which takes no letters.
TEST_F(LetterEditing, SavingNeedsOneLetterAndAnAlphabetThatTakesLetters)
{
    auto lettering = MakeLettering(u"AB");
    EXPECT_FALSE(lettering->SaveSelectedLetter());
    CLetter& a = Letter(*lettering, u'A');
    ASSERT_TRUE(lettering->SelectLetterAt(a.LetterToDesign({30, 50})));
    CAlphabetIdentifier oldest;
    oldest.AlphabetName = "BLOCK";
    oldest.AlphabetType = CAlphabetMap::oldestType;
    a.SetAlphabet(oldest);
    EXPECT_FALSE(lettering->SaveSelectedLetter());
}

// A letter saved into an alphabet the program ships goes into the user's copy of it: the shipped file stays as it
// was, and letterings read the user's copy from then on.
TEST_F(LetterEditing, ALetterOfAShippedAlphabetIsSavedIntoTheUsersCopy)
{
    WindowlessHost host(folder / "config", folder / "shipped", folder / "user");
    SetCurrentHost(&host);
    struct RestoreHost {
        ~RestoreHost() { SetCurrentHost(nullptr); }
    } restore;
    const auto shipped = folder / "shipped" / "alphabets";
    std::filesystem::create_directories(shipped);
    ASSERT_TRUE(WriteFixtureAlphabet(shipped / "Shipped.ofa", defaults));
    const auto bytes = std::filesystem::file_size(shipped / "Shipped.ofa");
    SetCurrentLetterSource(nullptr);
    RefreshAlphabets();

    CAlphabetIdentifier alphabet = FixtureAlphabet();
    alphabet.AlphabetName = "Shipped";
    auto lettering = MakeLettering(u"AB");
    lettering->SetAlphabet(alphabet, true);
    CLetter& a = Letter(*lettering, u'A');
    ASSERT_TRUE(a.HasOutlines());
    ASSERT_TRUE(lettering->SelectLetterAt(a.LetterToDesign({30, 50})));
    a.MoveOutlines(0, 40);
    ASSERT_TRUE(lettering->SaveSelectedLetter());

    EXPECT_EQ(std::filesystem::file_size(shipped / "Shipped.ofa"), bytes);
    CAlphabetMap user(folder / "user" / "alphabets");
    CAlphabetOFA copy(&user);
    ASSERT_TRUE(copy.Load("Shipped", CAlphabetMap::ofaType, true));
    EXPECT_EQ(copy.GetLetterCount(), 6);
    CLetterSave* stored = copy.GetLetter(u'A');
    ASSERT_NE(stored, nullptr);
    EXPECT_GT(MeasureOutlines(stored->GetObjects()).Rect().top, 0.0) << "the letter was stored lifted";
}

// A moved letter comes back from the archive where it was moved, and stays there when laid out again.
TEST_F(LetterEditing, AMovedLetterIsKeptByTheArchive)
{
    auto lettering = MakeLettering(u"AB");
    CLetter& b = Letter(*lettering, u'B');
    const CPoint2D inside = b.LetterToDesign({25, 75});
    ASSERT_TRUE(lettering->SelectLetterAt(inside));
    Press(*lettering, inside, {inside + CPoint2D(0, 35)});
    const double lift = Bounds(b).bottom - Bounds(Letter(*lettering, u'A')).bottom;
    ASSERT_NEAR(lift, 35.0, 1e-6);

    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        store.WriteObject(lettering.get());
        store.Flush();
    }
    CMemFile readBack(file.Detach());
    CArchive load(&readBack, CArchive::load);
    std::unique_ptr<CLettering> copy(load.ReadOwnedObjectOf<CLettering>());
    ASSERT_NE(copy, nullptr);
    copy->KernAndConnectLetters();
    EXPECT_NEAR(Bounds(Letter(*copy, u'B')).bottom - Bounds(Letter(*copy, u'A')).bottom, 35.0, 1e-6);
}

// A letter brought to the editing height stands exactly that high, as the layout measures it: the stitch margin
// of its runs takes no part, and its objects scale about the letter's origin.
TEST_F(LetterEditing, ALetterBroughtToTheEditingHeightStandsThatHigh)
{
    CAlphabetOFA alphabet(map.get());
    ASSERT_TRUE(alphabet.Load("Fixture", CAlphabetMap::ofaType, true));
    for (const char16_t code : {u'A', u'H'}) {
        CLetterSave shown;
        for (const auto& object : alphabet.GetLetter(code)->GetObjects())
            shown.GetObjects().push_back(object->Clone());
        EXPECT_NEAR(shown.ScaleToHeight(254.0), 254.0 / kFixtureCapitalHeight, 1e-9);
        const CRect2D rect = MeasureOutlines(shown.GetObjects()).Rect();
        EXPECT_NEAR(rect.bottom - rect.top, 254.0, 1e-6);
        EXPECT_NEAR(rect.top, 0.0, 1e-6) << "the baseline stays where it was";
    }
}

} // namespace
} // namespace corvantia::testing
