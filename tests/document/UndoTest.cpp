/*
 * Checks that edits to a document can be undone and redone byte for byte, also when the disk is
 * full, and that dropped steps leave nothing behind. Edit makes one change chosen by a step
 * number; the longer tests keep a Snapshot after every edit, then walk back and forward through
 * that list comparing bytes. RegisterDocumentFixtures runs first in each test, before a document
 * or store exists. Content inserted with InsertDesign(false, ...) leaves no step, so later counts
 * cover the edits alone.
 */
#include "DocumentFixtures.h"

#include "artwork/picture/Image.h"
#include "document/DocumentObserver.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <optional>

namespace corvantia::testing {
namespace {

constexpr int kMoveCommand = 33420;

/// One edit of the kinds users make, each as one undo step on the document.
void Edit(COru4Doc& document, int step)
{
    // Wraps the step into the present number of designs, which grows whenever case 3 runs. The
    // document must already hold a design, or the remainder divides by zero.
    CDesign* design = document.GetDesign(step % document.GetDesignCount());
    switch (step % 6) {
    case 0: {
        // Built before the child is added and committed afterwards, so that the action can hold
        // the design as it was. Built after the change, it would leave undo nothing earlier to
        // return to.
        auto action = std::make_unique<CActionOutlines>(document, ActionMode::Group, design);
        design->AddChild(Stitched(kRed + step, {{step * 1.0, 0}, {step * 2.0, 10}}));
        document.Commit(std::move(action), HintObjectInserted, 0);
        break;
    }
    case 1: {
        CDesign* group = nullptr;
        // There is no break, so the last nested design among the children is the one moved.
        for (const auto& child : design->Children())
            if (auto* inner = dynamic_cast<CDesign*>(child.get()))
                group = inner;
        // Without a nested design the edit becomes an insertion: step 7 turns into 12, and 12 % 6
        // is 0. The design is chosen anew from the new number, and one step is still recorded.
        if (!group)
            return Edit(document, step + 5);
        std::vector<COutlines*> objects{group};
        auto action = std::make_unique<CActionOutlines>(document, ActionMode::Objects, nullptr, &objects);
        group->Transformation().Translate(3.5, -1.25);
        document.Commit(std::move(action), HintObjectsChanged, kMoveCommand, kMoveCommand);
        break;
    }
    case 2: {
        // Deletes only where another child remains; otherwise step 8 turns into 12 and adds an
        // object instead.
        if (design->GetChildCount() < 2)
            return Edit(document, step + 4);
        std::vector<COutlines*> objects{design->GetChild(0)};
        // BeginUndoAction receives a mode but no object list, so the selection has to name the
        // object before the step begins.
        document.Selection() = objects;
        document.BeginUndoAction(ActionMode::Objects);
        design->TakeChild(objects[0]);
        document.EndUndoAction(false, 33016, HintObjectsChanged);
        break;
    }
    case 3:
        // With true, InsertDesign records its own step, so no action is built here.
        document.InsertDesign(true, DesignOfEveryKind());
        break;
    case 4: {
        auto action = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        // Step 10 sets entry 10 to 0x0A0A0A; the remainder keeps the index below 150.
        document.GetProjectPalette()->SetColor(step % 150, 0x010101 * step, "Chart", "Step", step);
        document.Commit(std::move(action), HintDesignChanged, 0);
        break;
    }
    default: {
        // The note, the picture and the size share one action, so a single undo has to take back
        // all three.
        auto action = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        document.SetNote("note " + std::to_string(step));
        auto picture = std::make_unique<CImage>();
        picture->SetTitle("picture " + std::to_string(step));
        document.AddPicture(std::move(picture));
        document.SetProjectSize(10000 + step, 8000);
        document.Commit(std::move(action), HintAll, 0);
        break;
    }
    }
}

TEST(Undo, FiftyMixedEditsUndoAndRedoToEveryEarlierState)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    // states[n] is the document after n edits and states[0] the start, so 50 edits give 51
    // snapshots.
    std::vector<std::vector<std::uint8_t>> states{Snapshot(document)};
    constexpr int kEdits = 50;
    for (int step = 0; step < kEdits; ++step) {
        Edit(document, step);
        states.push_back(Snapshot(document));
        // An edit without effect would let the undo and redo comparisons below pass without
        // proving anything.
        ASSERT_NE(states.back(), states[states.size() - 2]) << "edit " << step << " changed nothing";
    }
    ASSERT_EQ(document.GetUndoCount(), kEdits);
    // The first undo is compared with states[49], the last with states[0].
    for (int step = kEdits; step > 0; --step) {
        document.Undo();
        ASSERT_EQ(Snapshot(document), states[step - 1]) << "undo back to state " << step - 1;
    }
    EXPECT_FALSE(document.CanUndo());
    for (int step = 1; step <= kEdits; ++step) {
        document.Redo();
        ASSERT_EQ(Snapshot(document), states[step]) << "redo to state " << step;
    }
    EXPECT_FALSE(document.CanRedo());

    // Undoing once gives redo something to lose, since the loop above ended with nothing left to
    // redo.
    document.Undo();
    Edit(document, 0);
    EXPECT_FALSE(document.CanRedo()) << "a new edit drops what could be redone";
}

TEST(Undo, TheUndoFileGoesWithTheDocument)
{
    RegisterDocumentFixtures();
    // Declared outside the block because the path is needed after the document is destroyed at the
    // closing brace.
    std::filesystem::path undoFile;
    {
        COru4Doc document;
        document.InsertDesign(true, DesignOfEveryKind());
        undoFile = document.UndoFile().GetPath();
        EXPECT_TRUE(std::filesystem::exists(undoFile));
        EXPECT_GT(std::filesystem::file_size(undoFile), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(undoFile));
}

TEST(Undo, EditsOnAFullDiskKeepTheirStepsAndUndoAsBefore)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    std::vector<std::vector<std::uint8_t>> states{Snapshot(document)};
    // Six edits enter each case of the switch in Edit once.
    constexpr int kEdits = 6;
    for (int step = 0; step < kEdits; ++step) {
        // Half of the steps go to the undo file, the others meet a disk that has no room left.
        std::optional<FullDiskScope> full;
        // Steps 1, 3 and 5 meet the full disk. The scope ends with the pass, so Snapshot still
        // runs under it, while the undo and redo loops do not.
        if (step % 2)
            full.emplace(1);
        ASSERT_NO_THROW(Edit(document, step)) << "edit " << step;
        states.push_back(Snapshot(document));
    }
    for (int step = kEdits; step > 0; --step) {
        document.Undo();
        ASSERT_EQ(Snapshot(document), states[step - 1]) << "undo back to state " << step - 1;
    }
    for (int step = 1; step <= kEdits; ++step) {
        document.Redo();
        ASSERT_EQ(Snapshot(document), states[step]) << "redo to state " << step;
    }
}

TEST(Undo, TheUndoFileKeepsStatesAndWholeObjects)
{
    RegisterDocumentFixtures();
    COru4Undo store;
    CColorInfo colour = Colour(kBlue);
    colour.m_strName = "Navy";
    const auto state = store.AppendState(colour);
    const auto design = DesignOfEveryKind();
    const auto object = store.AppendObject(*design);

    CColorInfo read;
    store.ReadStateAt(read, state);
    EXPECT_TRUE(read.IsEqual(colour));
    const auto copy = store.ReadObjectAt(CDesign::classRecord, object);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(static_cast<const CDesign&>(*copy).Equals(*design));
    // One past the returned position is not where the object starts, and the read has to fail
    // instead of returning something else.
    EXPECT_THROW(store.ReadObjectAt(CDesign::classRecord, object + 1), CArchiveException);
    EXPECT_THROW(store.ReadObjectAt(CColorInfo::classRecord, object), CArchiveException) << "wrong class";
}

TEST(Undo, ADiscardedOrUncommittedStepLeavesNoTrace)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    // Clears what the insertion may have set, so a modified flag at the end could only come from
    // the steps below.
    document.SetModifiedFlag(false);
    document.BeginUndoAction(ActionMode::Project);
    // True discards the open step, where Edit passes false to keep its own.
    document.EndUndoAction(true, 0);
    {
        // Destroyed at the closing brace without a Commit and without being handed to the
        // document.
        CActionOutlines dropped(document, ActionMode::Project);
    }
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());
}

// Keeps the hints in order of arrival and ignores the sender argument; passing over the sender is
// left to the document.
class RecordingObserver : public CDocumentObserver {
public:
    void OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines*) override { hints.push_back(hint); }
    std::vector<int> hints;
};

TEST(Undo, ObserversHearEveryStepButTheSenderDoesNot)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    RecordingObserver view, tree;
    document.AddObserver(&view);
    document.AddObserver(&tree);
    document.InsertDesign(true);
    // Names view as the sender, so tree alone hears this hint and ends with three where view has
    // two.
    document.UpdateViews(&view, HintSelectionChanged);
    document.Undo();
    EXPECT_EQ(view.hints, (std::vector<int>{HintNewDesign, HintAll}));
    EXPECT_EQ(tree.hints, (std::vector<int>{HintNewDesign, HintSelectionChanged, HintAll}));
    EXPECT_TRUE(document.IsModified());
}

TEST(Undo, TheWindowlessDocumentKeepsNoSteps)
{
    RegisterDocumentFixtures();
    CZIVDesignDocument document;
    document.InsertDesign(true, DesignOfEveryKind());
    EXPECT_FALSE(document.CanUndo());
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(document.GetDesignExtent(left, top, right, bottom));
    EXPECT_LT(left, right);
}

TEST(Undo, ADefaultsStepBringsBackTheApplicationsDefaultsTooWhenItCoversThem)
{
    RegisterDocumentFixtures();
    for (const bool withApplication : {false, true}) {
        SCOPED_TRACE(withApplication);
        COru4Doc document;
        CPrjDefaults application;
        document.GetPrjDefaults().FillDensity = 3.0;
        application.FillDensity = 4.0;
        // The step takes the old values when it is built, 3.0 and 4.0, and the new ones in Commit,
        // 5.0 and 6.0. Undo and redo write to the application's defaults through this pointer, so
        // that object must still exist when they run.
        auto step = std::make_unique<CActionPrjDefaults>(document, withApplication ? &application : nullptr);
        document.GetPrjDefaults().FillDensity = 5.0;
        application.FillDensity = 6.0;
        step->Commit();
        EXPECT_EQ(step->GetCommandId(), withApplication ? 33426 : 33425);
        document.AddUndoAction(std::move(step));

        document.Undo();
        EXPECT_EQ(document.GetPrjDefaults().FillDensity, 3.0);
        // A step that was not given the application's defaults leaves them at 6.0.
        EXPECT_EQ(application.FillDensity, withApplication ? 4.0 : 6.0);
        document.Redo();
        EXPECT_EQ(document.GetPrjDefaults().FillDensity, 5.0);
        EXPECT_EQ(application.FillDensity, 6.0);
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// Notes, for every hint, whether the document was still putting objects back.
class RestoreWatcher : public CDocumentObserver {
public:
    // The flag is read during the call, because after Undo has returned it no longer tells when
    // the hint came.
    void OnUpdate(COru4Doc& document, const CDocumentObserver*, int hint, COutlines*) override
    {
        heard.emplace_back(hint, document.IsRestoringUndo());
    }
    std::vector<std::pair<int, bool>> heard;
};

TEST(Undo, TheHintAfterUndoAndRedoComesOnceTheObjectsAreBack)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    // The last of these, step 3, inserts a design, so that insertion is what gets undone and
    // redone.
    for (int step = 0; step < 4; ++step)
        Edit(document, step);
    RestoreWatcher watcher;
    document.AddObserver(&watcher);
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo);
        // Emptied on each pass so that the redo cannot pass on a hint left from the undo.
        watcher.heard.clear();
        undo ? document.Undo() : document.Redo();
        ASSERT_FALSE(watcher.heard.empty());
        EXPECT_EQ(watcher.heard.back(), std::make_pair(static_cast<int>(HintAll), false));
        EXPECT_FALSE(document.IsRestoringUndo());
    }
    document.RemoveObserver(&watcher);
}

} // namespace
} // namespace corvantia::testing
