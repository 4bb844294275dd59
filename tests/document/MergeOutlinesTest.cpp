/*
 * Exercises the round trip in which a design leaves as vector artwork, is edited as text and comes
 * back by file or clipboard. The fixture builds one document with a letter source and answers the
 * merge question itself, counting how often it is asked. Each test adds objects, exports or copies
 * them, shifts points in the artwork and brings it in again. The checks then tell a merge, which
 * reshapes the objects already in the design, from an import that adds a new design.
 */
#include "DocumentFixtures.h"
#include "document/Clipboard.h"
#include "geometry/points/PointKinds.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"

#include "support/EditedArtwork.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace corvantia::testing {
namespace {

/// A document with one design, exported as Illustrator artwork that a test then edits and imports again.
class MergeOutlines : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        // The fixture alphabet goes into the folder before the map is made on it, and the letter
        // source is made from that map. Letterings find their letters through the source set as
        // current here.
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", document.GetNewObjectDefaults()));
        alphabets = std::make_unique<CAlphabetMap>(folder.Path());
        letters = std::make_unique<CAlphabetLetterSource>(*alphabets);
        SetCurrentLetterSource(letters.get());
        design = document.InsertDesign(false);
        // The question is set on the class, not on this document, and its callback captures the
        // fixture. It must therefore be cleared before the fixture goes away.
        COru4Doc::SetOutlineMergeQuestion([this] {
            ++questions;
            return answer;
        });
    }

    void TearDown() override
    {
        // Both settings point into the fixture, so they are reset while its members are still
        // alive.
        COru4Doc::SetOutlineMergeQuestion(nullptr);
        SetCurrentLetterSource(nullptr);
    }

    // Adds a walk with the corners (0, 0), (120, 10) and (240, -30); the expected numbers in the
    // tests are worked out from these.
    CWalk& AddWalk()
    {
        auto walk = std::make_unique<CWalk>(&document.GetNewObjectDefaults());
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(120, 10), CPoint2D(240, -30)})
            walk->MainPoints().Append(p, PointKind::Corner);
        walk->CalcWireframeAt({}, 4);
        walk->SetDefaultEntryExit(0);
        // The reference is taken before the pointer is moved away. It stays good afterwards
        // because only ownership moves, not the walk itself.
        CWalk& added = *walk;
        design->AddChild(std::move(walk));
        return added;
    }

    CLettering& AddLettering()
    {
        auto lettering = std::make_unique<CLettering>(&document.GetNewObjectDefaults());
        // Alphabet and text are set while the layout is locked. It is unlocked before the
        // lettering is placed and its stitches are generated.
        lettering->LockLayout(true);
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        lettering->SetAlphabet(alphabet, false);
        lettering->SetText(u"AE");
        lettering->LockLayout(false);
        lettering->PlaceAt({0, 300});
        lettering->GenerateStitches(0);
        CLettering& added = *lettering;
        design->AddChild(std::move(lettering));
        return added;
    }

    std::string Export()
    {
        const std::filesystem::path path = folder / "design.eps";
        EXPECT_TRUE(document.SaveVectorFile(path));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool Import(const std::string& text)
    {
        const std::filesystem::path path = folder / "edited.eps";
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before the import opens the file.
        std::ofstream(path, std::ios::binary) << text;
        return document.ImportVectorFile(path, true);
    }

    // Gives one point for each outline object of the lettering, in collection order, so that two
    // calls can be compared index by index. Every collected object must have at least one main
    // point.
    static std::vector<CPoint2D> FirstPointsOf(CLettering& lettering)
    {
        OutlineList objects;
        lettering.CollectObjects(objects);
        std::vector<CPoint2D> points;
        for (COutlines* object : objects)
            points.push_back(object->MainPoints()[0]->GetPoint());
        return points;
    }

    // Members are destroyed in reverse order: the document goes first, then the letter source, the
    // map and the folder they were made from.
    TempFolder folder;
    std::unique_ptr<CAlphabetMap> alphabets;
    std::unique_ptr<CAlphabetLetterSource> letters;
    COru4Doc document;
    CDesign* design = nullptr;
    // True merges the artwork into the open design; false brings it in as a design of its own.
    bool answer = true;
    int questions = 0;
};

TEST_F(MergeOutlines, AMergedExportReshapesTheOpenDesignInOneUndoStep)
{
    AddWalk();
    // Only the third corner has x above 200, so it goes from (240, -30) to (300, 60), while the
    // first goes from (0, 0) to (10, 0). The two different moves show that single points are
    // reshaped, not just the whole object shifted.
    const std::string text = EditExportedObject(Export(), 0,
        [](const CPoint2D& p) { return p.x > 200 ? CPoint2D(p.x + 60, p.y + 90) : CPoint2D(p.x + 10, p.y); });
    // Both counts are taken after the walk was added and exported, so any difference is the
    // import's doing.
    const std::size_t designs = document.Designs().size();
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(Import(text));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(document.Designs().size(), designs);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    const COutlines& walk = *document.Designs().front()->GetChild(0);
    ASSERT_EQ(walk.MainPoints().size(), 3u);
    EXPECT_NEAR(walk.MainPoints()[0]->GetPoint().x, 10, 0.05);
    EXPECT_NEAR(walk.MainPoints()[2]->GetPoint().x, 300, 0.05);
    EXPECT_NEAR(walk.MainPoints()[2]->GetPoint().y, 60, 0.05);

    document.Undo();
    // The child is fetched again, so the check does not depend on Undo keeping the same object.
    const COutlines& before = *document.Designs().front()->GetChild(0);
    EXPECT_NEAR(before.MainPoints()[2]->GetPoint().x, 240, 0.05);
    EXPECT_NEAR(before.MainPoints()[2]->GetPoint().y, -30, 0.05);
    EXPECT_EQ(document.Designs().size(), designs);
}

TEST_F(MergeOutlines, EditedArtworkPastedFromTheClipboardMergesToo)
{
    AddWalk();
    const std::string text = EditExportedObject(Export(), 0, Shift(-40, 25));
    CMemoryClipboard transport;
    // The artwork is the only format offered, so the paste has no native objects to use instead.
    transport.SetContent({{ClipboardFormat::AdobeAI, std::vector<std::uint8_t>(text.begin(), text.end())}});
    const COru4Clipboard clipboard(transport);
    ASSERT_TRUE(CanPaste(clipboard));
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(PasteClipboard(document, clipboard));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(document.Designs().size(), 1u);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    const DigitizePoint& first = *document.Designs().front()->GetChild(0)->MainPoints()[0];
    EXPECT_NEAR(first.GetPoint().x, -40, 0.05);
    EXPECT_NEAR(first.GetPoint().y, 25, 0.05);
}

TEST_F(MergeOutlines, CopyGivesDrawingProgramsArtworkThatMergesBackWhenPasted)
{
    AddWalk();
    CWalk& copied = AddWalk();
    // Both walks have the same shape and place, so the merge can tell them apart only by what the
    // artwork records about the copied one.
    document.Selection() = {&copied};
    CMemoryClipboard transport;
    COru4Clipboard clipboard(transport);
    ASSERT_TRUE(CopySelection(document, clipboard));
    const auto artwork = clipboard.IllustratorArtwork();
    ASSERT_TRUE(artwork.has_value());
    const std::string copiedText(artwork->begin(), artwork->end());
    // Only the selected walk is on it.
    std::size_t records = 0;
    for (auto at = copiedText.find("/CorvantiaData"); at != std::string::npos;
         at = copiedText.find("/CorvantiaData", at + 1))
        ++records;
    EXPECT_EQ(records, 1u);

    // A drawing program moves it and puts back only its own artwork.
    const std::string edited = EditExportedObject(copiedText, 0, Shift(-40, 25));
    transport.SetContent({{ClipboardFormat::AdobeAI, std::vector<std::uint8_t>(edited.begin(), edited.end())}});
    ASSERT_TRUE(PasteClipboard(document, clipboard));
    EXPECT_EQ(questions, 1);
    // Still two children: the pasted artwork changed the copied walk, from x 0 to -40, and left
    // its twin where it was.
    ASSERT_EQ(document.Designs().front()->GetChildCount(), 2);
    EXPECT_NEAR(document.Designs().front()->GetChild(0)->MainPoints()[0]->GetPoint().x, 0, 0.05);
    EXPECT_NEAR(copied.MainPoints()[0]->GetPoint().x, -40, 0.05);
    EXPECT_NEAR(copied.MainPoints()[0]->GetPoint().y, 25, 0.05);
}

TEST_F(MergeOutlines, TheArtworkStaysOffTheClipboardWhenTheUserSaysSo)
{
    SettingsProfile& profile = CurrentHost().Profile();
    // The profile belongs to the host and not to the fixture, so the key is removed again at the
    // end of the test.
    profile.WriteInt("File", FileSettings::kAicbClipboard.key, 0);
    document.Selection() = {&AddWalk()};
    CMemoryClipboard transport;
    COru4Clipboard clipboard(transport);
    ASSERT_TRUE(CopySelection(document, clipboard));
    EXPECT_FALSE(clipboard.IllustratorArtwork().has_value());
    // The copy itself still works: the native objects are there, only the artwork is left out.
    EXPECT_EQ(clipboard.GetContentKind(), ClipboardContent::Objects);
    profile.RemoveKey("File", FileSettings::kAicbClipboard.key);
}

TEST_F(MergeOutlines, ASavedAndReopenedDesignFindsItsObjectsByTheirNumbers)
{
    CWalk& walk = AddWalk();
    const std::string text = EditExportedObject(Export(), 0, Shift(0, 200));
    // What a reopened design has: the numbers its objects were saved with, no memory of the export.
    walk.m_nExportId = 0;
    ASSERT_TRUE(Import(text));
    // The walk began at y 0, so 200 shows that it was found again without its export id.
    EXPECT_NEAR(document.Designs().front()->GetChild(0)->MainPoints()[0]->GetPoint().y, 200, 0.05);
}

TEST_F(MergeOutlines, ALetteringMovesAndTurnsWithItsLetters)
{
    CLettering& lettering = AddLettering();
    const std::vector<CPoint2D> before = FirstPointsOf(lettering);
    ASSERT_FALSE(before.empty());
    // The whole lettering turned a quarter about (100, 100) in the drawing program.
    const auto turn = [](const CPoint2D& p) { return CPoint2D(100 - (p.y - 100), 100 + (p.x - 100)); };
    // The turn takes (x, y) to (200 - y, x), so a point at (0, 300) lands on (-100, 0).
    ASSERT_TRUE(Import(EditExportedPaths(Export(), turn)));

    EXPECT_EQ(questions, 1);
    ASSERT_EQ(document.Designs().size(), 1u);
    ASSERT_EQ(design->GetChildCount(), 1);
    // The turn must end up in the lettering's placement, not only in the outlines of its letters.
    EXPECT_NEAR(lettering.GetPlacement().GetRotation(), std::numbers::pi / 2, 0.001);
    const std::vector<CPoint2D> after = FirstPointsOf(lettering);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, turn(before[i]).x, 0.05) << i;
        EXPECT_NEAR(after[i].y, turn(before[i]).y, 0.05) << i;
    }
    EXPECT_GT(lettering.GetStitchCount(), 0);
}

TEST_F(MergeOutlines, ALetteringWhoseMarkerPathCollapsedStaysAsItWas)
{
    CLettering& lettering = AddLettering();
    const std::vector<CPoint2D> before = FirstPointsOf(lettering);
    // All paths are first moved by 80, so the letters in the artwork really differ from those in
    // the document.
    std::string text = EditExportedPaths(Export(), Shift(80, 0));
    // Counts the records to get the index of the last one, which is the count less one.
    const auto records = [&text] {
        int count = 0;
        for (std::size_t at = text.find("/CorvantiaData"); at != std::string::npos;
             at = text.find("/CorvantiaData", at + 1))
            ++count;
        return count;
    }();
    // The lettering's own record comes after its letters'.
    text = EditExportedObject(text, records - 1, [](const CPoint2D&) { return CPoint2D(10, 10); });
    ASSERT_TRUE(Import(text));
    const std::vector<CPoint2D> after = FirstPointsOf(lettering);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The bound is 0.001 instead of 0.05 because these points must not have moved at all,
        // although the artwork had them 80 further right.
        EXPECT_NEAR(after[i].x, before[i].x, 0.001) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.001) << i;
    }
}

TEST_F(MergeOutlines, AddingToANewDesignLeavesTheLetteringAsItWas)
{
    CLettering& lettering = AddLettering();
    const std::vector<CPoint2D> before = FirstPointsOf(lettering);
    answer = false;
    ASSERT_TRUE(Import(EditExportedPaths(Export(), Shift(500, 0))));
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(document.Designs().size(), 2u);
    const std::vector<CPoint2D> after = FirstPointsOf(lettering);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(after[i].x, before[i].x, 0.001) << i;
    // The letters' outlines came in as objects of their own, moved.
    const CDesign& added = *document.Designs().back();
    ASSERT_GT(added.GetChildCount(), 0);
    // The first outline of the added design is compared with the first letter's old point, moved
    // by the 500 of the edit.
    EXPECT_NEAR(added.GetChild(0)->MainPoints()[0]->GetPoint().x, before[0].x + 500, 0.05);
}

} // namespace
} // namespace corvantia::testing
