/*
 * Builds documents in memory and checks how selection, deletion, pictures, tie stitches, palette
 * and defaults behave. A test that inserts designs registers the document fixtures first, hands
 * each design to InsertDesign and goes on with the pointers the document returns. Selection() and
 * SelectedPictures() are written to directly to set up a state, while the named calls are what
 * gets tested. Undo puts copies in place of designs and pictures, so objects are fetched again
 * after it. The last two tests change where settings come from, then construct new documents to
 * see what they pick up.
 */
#include "DocumentFixtures.h"

#include "artwork/picture/Image.h"
#include "document/DocumentObserver.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "formats/exp/ExpFile.h"

#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia::testing {
namespace {

TEST(DocumentObjects, DeletingTheSelectionIsOneStepAndDropsEmptiedDesigns)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    CDesign* first = document.InsertDesign(false, DesignOfEveryKind());
    // This design holds a single object, so deleting that object empties it and the design count
    // must fall from 2 to 1.
    auto lone = std::make_unique<CDesign>(0);
    lone->AddChild(Stitched(kBlue, {{0, 0}, {5, 5}}));
    CDesign* second = document.InsertDesign(false, std::move(lone));

    EXPECT_TRUE(document.HasExpStitch());
    // The order runs across design borders: the object before the second design's first is the
    // first design's last. Only the very first object has none before it.
    EXPECT_EQ(document.GetPreviousObject(second->GetChild(0)), first->GetChild(first->GetChildCount() - 1));
    EXPECT_EQ(document.GetPreviousObject(first->GetChild(0)), nullptr);

    // The selection spans both designs and must take all expanded stitches with it, as
    // HasExpStitch is expected to turn false. Index 6 therefore depends on the order in which
    // DesignOfEveryKind adds its objects.
    document.Selection() = {first->GetChild(6), second->GetChild(0)};
    document.SetCurrentObject(second->GetChild(0));
    EXPECT_EQ(document.GetProjectPalette()->GetCurrentColorInfo().m_nColor, kBlue) << "the object's colour is current";
    const auto before = Snapshot(document);
    ASSERT_TRUE(document.DeleteSelection());
    EXPECT_EQ(document.GetDesignCount(), 1) << "the emptied design goes too";
    EXPECT_FALSE(document.HasExpStitch());
    // The current object was among those deleted, so the document must let go of it instead of
    // keeping a pointer to it.
    EXPECT_EQ(document.GetCurrentObject(), nullptr);
    EXPECT_EQ(document.GetDesignMode(), COru4Doc::DesignModeProject);
    document.Undo();
    // A single Undo has to bring back both the objects and the dropped design, which is what makes
    // the deletion one step.
    EXPECT_EQ(Snapshot(document), before);
    // Undo restores the objects but not their selection, so there is nothing to delete and the
    // call reports false.
    EXPECT_FALSE(document.DeleteSelection());

    document.SelectAll();
    EXPECT_TRUE(document.IsProjectSelected());
    EXPECT_EQ(document.GetDesignMode(), COru4Doc::DesignModeSelection);
    document.ClearSelection();
    EXPECT_FALSE(document.IsProjectSelected());
}

/// The hints a document sends, in order.
struct HintLog : CDocumentObserver {
    std::vector<int> hints;
    void OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines*) override { hints.push_back(hint); }
};

TEST(DocumentObjects, SelectingAPictureEmptiesTheObjectSelectionAndTheModeFollowsWhatIsSelected)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    CDesign* design = document.InsertDesign(false, DesignOfEveryKind());
    CImage* first = document.AddPicture(std::make_unique<CImage>());
    CImage* second = document.AddPicture(std::make_unique<CImage>());
    HintLog log;
    document.AddObserver(&log);
    EXPECT_EQ(document.GetDesignMode(), COru4Doc::DesignModeProject);

    // Assigning through the reference tells no observer: the log checked below holds just the two
    // hints sent by SelectPicture, the objects' hint before the picture's.
    document.Selection() = {design->GetChild(0)};
    document.SelectPicture(first);
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_EQ(document.SelectedPictures(), std::vector<CImage*>{first});
    EXPECT_EQ(document.GetDesignMode(), COru4Doc::DesignModePictures);
    EXPECT_EQ(log.hints, (std::vector<int>{HintObjectSelected, HintPictureSelected}));

    // Selecting the selected picture again tells nobody; another one takes its place.
    log.hints.clear();
    document.SelectPicture(first);
    EXPECT_TRUE(log.hints.empty());
    // Pushing the second picture directly leaves both selected. SelectPicture must then drop the
    // first, although the picture asked for is already in the list, and it sends the hint for a
    // replacement.
    document.SelectedPictures().push_back(second);
    document.SelectPicture(second);
    EXPECT_EQ(document.SelectedPictures(), std::vector<CImage*>{second});
    EXPECT_EQ(log.hints, std::vector<int>{HintPictureSelectionReplaced});

    // Selected objects decide the mode before selected pictures.
    document.Selection() = {design->GetChild(0)};
    EXPECT_EQ(document.GetDesignMode(), COru4Doc::DesignModeSelection);
    document.Selection().clear();

    log.hints.clear();
    CImage foreign;
    document.SelectPicture(&foreign);
    EXPECT_EQ(document.SelectedPictures(), std::vector<CImage*>{second}) << "a picture of no document is refused";
    document.SelectPicture(nullptr);
    EXPECT_TRUE(document.SelectedPictures().empty());
    document.SelectPicture(nullptr);
    EXPECT_EQ(log.hints, std::vector<int>{HintPicturesDeselected}) << "told once, when there was a selection";

    // Undo puts back pictures of its own: none that went stays selected.
    document.SelectPicture(first);
    // The action records the project without any change being made to it, which is enough to give
    // Undo a project to put back.
    document.Commit(std::make_unique<CActionOutlines>(document, ActionMode::Project), HintAll, 0);
    document.Undo();
    EXPECT_TRUE(document.SelectedPictures().empty());
    // The log is declared after the document and is destroyed before it, so it is taken off here
    // while both still exist.
    document.RemoveObserver(&log);
}

TEST(DocumentObjects, ClearingTheSelectionEndsTheInsertionPointButInputModeKeepsIt)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    CDesign* design = document.InsertDesign(false, DesignOfEveryKind());
    document.AddPicture(std::make_unique<CImage>());
    COutlines* next = design->GetChild(1);

    document.Selection() = {design->GetChild(0)};
    // The current object marks the insertion point and need not be selected: here child 0 is
    // selected and child 1 is current.
    document.SetCurrentObject(next);
    document.EnterEditMode();
    document.EnterInputMode();
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_EQ(document.GetCurrentObject(), next) << "a new object goes after the selection it replaced";

    document.SelectPicture(document.Pictures().front().get());
    // No object is selected any more, yet the call returns true because a picture and the
    // insertion point were there to clear. The next call finds neither and returns false.
    EXPECT_TRUE(document.ClearSelection());
    EXPECT_TRUE(document.SelectedPictures().empty());
    EXPECT_EQ(document.GetCurrentObject(), nullptr) << "new objects go to the end of the current design";
    EXPECT_FALSE(document.ClearSelection());
}

TEST(DocumentObjects, AfterAnEditEveryObjectIsTiedToTheOneSewnBeforeIt)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto first = std::make_unique<CDesign>(0);
    first->AddChild(Stitched(kRed, {{0, 0}, {100, 0}, {200, 0}}));
    auto second = std::make_unique<CDesign>(0);
    second->AddChild(Stitched(kBlue, {{210, 0}, {300, 0}, {400, 0}}));
    COutlines* a = document.InsertDesign(false, std::move(first))->GetChild(0);
    COutlines* b = document.InsertDesign(false, std::move(second))->GetChild(0);
    // Both objects ask for ties at both ends. Setting the fields makes no stitches yet, so the
    // count taken below is still one without ties.
    for (COutlines* object : {a, b}) {
        object->m_nLockFlags = LockFlag::TieIn | LockFlag::TieOff;
        object->m_nWhenToTie = 1;
    }
    TempFolder folder;
    // Counts what really reaches a stitch file by saving the document and reading it back. The
    // same file name is used for each count, so a later save replaces the earlier one.
    const auto sewn = [&] {
        std::vector<CExpandedPoint> stitches;
        EXPECT_TRUE(document.SaveExpFile(folder.Path() / "Tied.exp"));
        EXPECT_TRUE(ReadExpFile(folder.Path() / "Tied.exp", stitches));
        return stitches.size();
    };
    const std::size_t plain = sewn();

    document.Selection() = {b};
    // The edit changes nothing itself. Ending it is what makes the document work out the
    // connections and fill the tie stitch lists.
    document.BeginUndoAction(ActionMode::Objects);
    document.EndUndoAction(false, 0, HintAll);
    EXPECT_FALSE(a->TieInStitches().empty()) << "the first object ties in";
    EXPECT_FALSE(a->TieOffStitches().empty()) << "a colour change follows it";
    EXPECT_FALSE(b->TieInStitches().empty());
    EXPECT_FALSE(b->TieOffStitches().empty()) << "the design ends with it";
    const std::size_t ties = a->TieInStitches().size() + a->TieOffStitches().size() + b->TieInStitches().size()
        + b->TieOffStitches().size();
    EXPECT_EQ(sewn(), plain + ties) << "the ties are sewn";

    // Undoing puts back copies of the designs as they stood before the edit, with their connections worked out
    // again for them: the second object, no longer edited, is not tied to the first.
    document.Undo();
    ASSERT_EQ(document.GetDesignCount(), 2);
    // The object is fetched from the document again because Undo has replaced the designs; a and b
    // belong to the ones before it and are not used from here on.
    COutlines* restored = document.GetDesign(1)->GetChild(0);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->TieInStitches().empty());
}

TEST(DocumentObjects, ProjectColoursAndTheProjectSize)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    CColorInfo navy = Colour(0x800000);
    navy.m_nCode = 1076;
    navy.m_strType = "Chart";
    navy.m_strName = "Navy";
    EXPECT_EQ(document.FindColor(navy), -1);
    document.SetProjectColor(7, navy);
    EXPECT_EQ(document.FindColor(navy), 7);
    // Index 500 lies past the 150 entries, and the palette must neither grow nor change, whereas
    // index 7 above is overwritten.
    document.SetProjectColor(500, navy);
    EXPECT_EQ(document.GetProjectPalette()->GetArraySize(), 150) << "beyond the colours in use nothing changes";

    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitched(kRed, {{-100, 0}, {9000, 300}}));
    document.InsertDesign(false, std::move(design));
    CRect2D bounds;
    ASSERT_TRUE(document.GetDesignBounds(bounds, true));
    EXPECT_EQ(bounds.right, 9000);
    ASSERT_TRUE(document.GrowProjectToFitDesign());
    int width = 0, height = 0;
    document.GetProjectSize(width, height);
    // The project comes out square: the design is 9100 wide and only 300 high, yet both sides are
    // 21600.
    EXPECT_EQ(width, 21600);
    EXPECT_EQ(height, 21600);
    EXPECT_FALSE(document.GrowProjectToFitDesign()) << "it fits now";
}

TEST(DocumentObjects, ANewDocumentTakesTheVectorOptionsFromTheUsersSettings)
{
    TempFolder home;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv runs, since that call may invalidate the text getenv
    // returned. Afterwards the old pointer is only compared with null, to tell a variable that was
    // unset from one that was empty.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    EXPECT_EQ(COru4Doc().GetPrjDefaults().VectorOptions.MinHoleArea, 12.0) << "no settings file yet";
    CVectorOptions options;
    options.MinHoleArea = 9.0;
    ASSERT_TRUE(SaveVectorOptions(options, "VectorOptions", true));
    // The options are read when a document is constructed, so a new temporary document is needed
    // to see the saved 9.0.
    EXPECT_EQ(COru4Doc().GetPrjDefaults().VectorOptions.MinHoleArea, 9.0);
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(DocumentObjects, ANewDocumentTakesItsConnectorAndStitchLimitsFromTheProfile)
{
    TempFolder folder;
    CurrentHostScope scope(folder.Path());
    WindowlessHost& host = scope.Host();

    // Nothing has been written to the profile yet, so this document shows the built-in values 45,
    // 127 and 1.
    COru4Doc unset;
    EXPECT_EQ(unset.GetPrjDefaults().ConnectorStLength, 45);
    EXPECT_EQ(unset.GetPrjDefaults().StitchParams.m_nValue7, 127);
    EXPECT_EQ(unset.GetPrjDefaults().ReturnToOrigin, 1);

    host.Profile().WriteInt("Settings", "ConnectorStLength", 30);
    host.Profile().WriteInt("Settings", "MaxStLength", 100);
    host.Profile().WriteInt("Settings", "ReturnToOrigin", 0);
    // A second document is constructed after the writes. The profile's MaxStLength arrives in
    // StitchParams.m_nValue7, so the 100 written above is read back there.
    COru4Doc document;
    EXPECT_EQ(document.GetPrjDefaults().ConnectorStLength, 30);
    EXPECT_EQ(document.GetPrjDefaults().StitchParams.m_nValue7, 100);
    EXPECT_EQ(document.GetPrjDefaults().ReturnToOrigin, 0);
}

} // namespace
} // namespace corvantia::testing
