/*
 * Checks the colour table of a document: how it is collected from the sewn objects, how edits of
 * colours and visibility change table and objects together, and how many colour changes a design
 * sews. Most tests start from ColouredDocument, whose four objects give the table red, blue, green
 * at indexes 0 to 2. They make an edit, compare table, objects and undo count, and then undo.
 * Designs are fetched again after an undo. The last test saves machine files and holds the
 * document's own counts against what is read back.
 */
#include "DocumentFixtures.h"

#include "document/NativeDesignFile.h"
#include "document/Undo.h"
#include "formats/exp/ExpFile.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace corvantia::testing {
namespace {

// Colours are held as 0x00BBGGRR, so the 0x00FFFF further down is yellow, red and green together.
constexpr std::int32_t kGreen = 0x00FF00;
// The bit of StatusFlags that is set while a colour is visible and cleared when it is hidden.
constexpr std::int32_t kShown = 0x1;

/// A document of one design sewing red, blue, red and green, its colour table collected.
struct ColouredDocument {
    COru4Doc document;
    // Not an owner: the document holds the design. A test that goes on using Object after an undo
    // has to set this pointer again.
    CDesign* design = nullptr;

    ColouredDocument()
    {
        RegisterDocumentFixtures();
        auto made = std::make_unique<CDesign>(0);
        for (const std::int32_t rgb : {kRed, kBlue, kRed, kGreen})
            made->AddChild(Stitched(rgb, {{0, 0}, {10, 10}}));
        design = document.InsertDesign(false, std::move(made));
        // The insertion with false leaves no undo step, which the tests rely on when they expect a
        // count of one after their first edit. The table is collected by an explicit call.
        document.UpdateColorTable();
    }
    COutlines* Object(int index) const { return design->GetChild(index); }
    std::vector<std::int32_t> TableColours() { return Colours(document.ColorTable()); }
    static std::vector<std::int32_t> Colours(const std::vector<CActiveColors>& table)
    {
        std::vector<std::int32_t> colours;
        for (const CActiveColors& entry : table)
            colours.push_back(entry.m_nColor);
        return colours;
    }
};

TEST(ProjectColors, TableListsTheSewnThreadsInOrderWithUseCounts)
{
    ColouredDocument fixture;
    // The second red object adds no entry of its own; it raises the use count of the first entry
    // to 2.
    EXPECT_EQ(fixture.TableColours(), (std::vector<std::int32_t>{kRed, kBlue, kGreen}));
    const auto& table = fixture.document.ColorTable();
    EXPECT_EQ(table[0].UseCount, 2);
    EXPECT_EQ(table[1].UseCount, 1);
    for (const CActiveColors& entry : table)
        EXPECT_EQ(entry.StatusFlags & kShown, kShown);
}

TEST(ProjectColors, TheTableFollowsRecordedEditsAndOpenedFiles)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("colour-table");
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitched(kBlue, {{0, 0}, {10, 10}}));
    design->AddChild(Stitched(kRed, {{10, 10}, {20, 0}}));
    // Inserted with true as a recorded edit, after which the table is already up to date without
    // UpdateColorTable.
    document.InsertDesign(true, std::move(design));
    EXPECT_EQ(ColouredDocument::Colours(document.ColorTable()), (std::vector<std::int32_t>{kBlue, kRed}));
    ASSERT_TRUE(document.SaveDesignFile(folder.Path() / "two.ziv"));

    COru4Doc reopened;
    reopened.AppendColor(CColorInfo{}, false);
    ASSERT_EQ(reopened.OnOpenDocument(folder.Path() / "two.ziv"), OpenResult::Opened);
    EXPECT_EQ(ColouredDocument::Colours(reopened.ColorTable()), (std::vector<std::int32_t>{kBlue, kRed}))
        << "an opened file brings its own colours and none of the document before";
}

TEST(ProjectColors, SelectionTakesATableOrPaletteColourAsOneUndoStep)
{
    ColouredDocument fixture;
    COru4Doc& document = fixture.document;
    document.Selection() = {fixture.Object(0), fixture.Object(1)};
    // With true the index picks a table entry, here green at 2; with false, as further down, it
    // picks a colour of the project palette.
    ASSERT_TRUE(document.SetColorOfSelection(2, true));
    EXPECT_EQ(fixture.Object(0)->GetColorInfo(0)->m_nColor, kGreen);
    EXPECT_EQ(fixture.Object(1)->GetColorInfo(0)->m_nColor, kGreen);
    // Uses are counted by block and not by object. The objects now sew green, green, red, green:
    // three green objects, but the first two are neighbours and form one block, so the count is 2.
    EXPECT_EQ(document.ColorTable()[2].UseCount, 2) << "the two first objects now sew one green block";
    EXPECT_EQ(document.ColorTable()[1].UseCount, 0) << "blue stays in the table, unused";
    EXPECT_EQ(document.GetUndoCount(), 1);
    EXPECT_FALSE(document.SetColorOfSelection(2, true)) << "the same colour again changes nothing";
    EXPECT_FALSE(document.SetColorOfSelection(3, true)) << "past the table";
    EXPECT_EQ(document.GetUndoCount(), 1);

    document.Undo();
    // Object reads through this pointer, so it is taken from the document again before the objects
    // are checked.
    fixture.design = document.GetDesign(0);
    EXPECT_EQ(fixture.Object(0)->GetColorInfo(0)->m_nColor, kRed);
    EXPECT_EQ(document.ColorTable()[1].UseCount, 1) << "undo counts the uses afresh";

    // The selection is set anew, since the earlier one was made before the undo.
    document.Selection() = {fixture.Object(3)};
    ASSERT_TRUE(document.SetColorOfSelection(5, false));
    EXPECT_EQ(fixture.Object(3)->GetColorInfo(0)->m_nColor, document.GetProjectPalette()->GetColor(5));
}

TEST(ProjectColors, HidingAndShowingAColourIsOneUndoStep)
{
    ColouredDocument fixture;
    COru4Doc& document = fixture.document;
    document.SelectByColor(0, ColorAction::HideMatching, nullptr, true);
    // Hiding entry 0 reaches both red objects, 0 and 2, and leaves the blue one between them
    // visible.
    EXPECT_FALSE(fixture.Object(0)->IsColorBlockVisible(0));
    EXPECT_FALSE(fixture.Object(2)->IsColorBlockVisible(0));
    EXPECT_TRUE(fixture.Object(1)->IsColorBlockVisible(0));
    EXPECT_EQ(document.ColorTable()[0].StatusFlags & kShown, 0);
    EXPECT_EQ(document.GetUndoCount(), 1);

    document.SelectByColor(0, ColorAction::ShowMatching, nullptr, true);
    EXPECT_TRUE(document.GetDesign(0)->GetChild(0)->IsColorBlockVisible(0));
    // Takes back the showing alone, so the colour is hidden again and the step that hid it
    // remains. That step is the one still counted at the end.
    document.Undo();
    EXPECT_FALSE(document.GetDesign(0)->GetChild(0)->IsColorBlockVisible(0));
    EXPECT_EQ(document.ColorTable()[0].StatusFlags & kShown, 0) << "the table comes back with the designs";

    document.Selection().clear();
    document.SelectByColor(0, ColorAction::SelectMatching, nullptr, true);
    EXPECT_EQ(document.Selection().size(), 2u);
    EXPECT_EQ(document.GetUndoCount(), 1) << "selecting records nothing";
}

TEST(ProjectColors, ReplacingAnEntryRecoloursItsObjectsAndKeepsItsLock)
{
    ColouredDocument fixture;
    COru4Doc& document = fixture.document;
    document.ColorTable()[0].Locked = 1;
    CNeedlePattern pattern;
    pattern.SetLength(2);
    pattern.SetNeedle(1, 4);
    CColorInfo patternedBlue = document.ColorTable()[1];
    patternedBlue.SetNeedlePattern(&pattern);
    // The fourth argument is false here, and the undo count of one further down leaves room for no
    // step but that of entry 0.
    document.SetColor(1, patternedBlue, 0, false, false);

    CColorInfo yellow;
    yellow.m_nColor = 0x00FFFF;
    // The new colour carries no lock of its own; kKeepLocked is passed so that the entry's Locked
    // value of 1 outlives the replacement.
    document.SetColor(0, yellow, COru4Doc::kKeepLocked, true, true);
    EXPECT_EQ(document.ColorTable()[0].m_nColor, 0x00FFFF);
    EXPECT_EQ(document.ColorTable()[0].Locked, 1);
    EXPECT_EQ(fixture.Object(0)->GetColorInfo(0)->m_nColor, 0x00FFFF);
    EXPECT_EQ(fixture.Object(2)->GetColorInfo(0)->m_nColor, 0x00FFFF);
    EXPECT_EQ(fixture.Object(1)->GetColorInfo(0)->m_nColor, kBlue);
    EXPECT_EQ(document.GetUndoCount(), 1);

    // yellow has no needle pattern set, yet the entry keeps the one it was given above.
    document.SetColor(1, yellow, 0, false, true);
    ASSERT_NE(document.ColorTable()[1].GetNeedlePattern(), nullptr);
    EXPECT_EQ(document.ColorTable()[1].GetNeedlePattern()->GetNeedle(1), 4) << "the needle pattern stays";
    // Index 7 lies past the three entries. SetColor throws for it, whereas SetColorOfSelection
    // answers false for an index past the table.
    EXPECT_THROW(document.SetColor(7, yellow, 0, false, true), std::invalid_argument);

    // One undo restores red and blue alike, although entry 1 was changed after entry 0: the table
    // goes back as a whole.
    document.Undo();
    EXPECT_EQ(fixture.TableColours(), (std::vector<std::int32_t>{kRed, kBlue, kGreen}))
        << "undo brings back the table before the replacement";
}

TEST(ProjectColors, MovingAnEntryShiftsTheOthersAndAppendingNumbersRepeats)
{
    RegisterDocumentFixtures();
    // The target is the index the entry has after the move. From 5 to 2, entry 5 is taken out and
    // put before 2, giving 0 1 5 2 3 4 6; from 2 to 5, the entries 3, 4 and 5 close up and 2 ends
    // at index 5.
    const struct {
        int from, to;
        std::vector<int> order;
    } cases[] = {{5, 2, {0, 1, 5, 2, 3, 4, 6}}, {2, 5, {0, 1, 3, 4, 5, 2, 6}}, {3, 3, {0, 1, 2, 3, 4, 5, 6}}};
    for (const auto& c : cases) {
        COru4Doc document;
        for (int i = 0; i < 7; ++i) {
            CColorInfo colour;
            // The colour value is the entry's starting index, so the colours read afterwards spell
            // out the order.
            colour.m_nColor = i;
            document.AppendColor(colour, true);
        }
        // The steps so far are the baseline, so the appends do not disturb the count; a move to
        // its own place must add none.
        const int steps = document.GetUndoCount();
        document.MoveColor(c.from, c.to);
        std::vector<int> order;
        for (const CActiveColors& entry : document.ColorTable())
            order.push_back(entry.m_nColor);
        EXPECT_EQ(order, c.order) << c.from << " to " << c.to;
        EXPECT_EQ(document.GetUndoCount(), steps + (c.from != c.to ? 1 : 0));
    }

    COru4Doc document;
    CColorInfo red;
    red.m_nColor = kRed;
    document.AppendColor(red, true);
    document.AppendColor(red, true);
    // The same colour appended twice makes two entries, told apart by the numbers 1 and 2.
    EXPECT_EQ(document.ColorTable()[0].m_nColorRefIdx, 1);
    EXPECT_EQ(document.ColorTable()[1].m_nColorRefIdx, 2);
    document.Undo();
    EXPECT_EQ(document.GetColorTableSize(), 1);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Counts the colour change codes among the points read from a machine file.
int ColourChangesSewn(const std::vector<CExpandedPoint>& stitches)
{
    return static_cast<int>(std::count_if(stitches.begin(), stitches.end(),
        [](const CExpandedPoint& p) { return p.GetFunctionCode() == ExpandedFunction::ColorChange; }));
}

// Reads the 32-bit number that starts at byte 4 of the status record. It is copied out with memcpy
// because the bytes need not be aligned for an integer.
std::int32_t StatusColourChanges(const COru4Doc& document)
{
    const std::vector<std::uint8_t> record = DesignStatusRecord(document.Designs());
    std::int32_t changes = 0;
    std::memcpy(&changes, record.data() + 4, sizeof changes);
    return changes;
}

TEST(ProjectColors, TheCountsOfColourChangesAreThoseTheMachineFileSews)
{
    RegisterDocumentFixtures();
    struct Case {
        const char* name;
        // One inner list per design, with the colours of its objects in sewing order.
        std::vector<std::vector<std::int32_t>> designs;
    };
    // The first object sews in a colour other than black; the second design starts in another colour than the
    // first ends in, or in the same.
    const Case cases[] = {
        {"one red design", {{kRed}}},
        {"red then blue designs", {{kRed}, {kBlue}}},
        {"red blue then blue red", {{kRed, kBlue}, {kBlue, kRed}}},
        {"red then red", {{kRed}, {kRed, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COru4Doc document;
        for (const auto& colours : c.designs) {
            auto design = std::make_unique<CDesign>(0);
            for (const std::int32_t rgb : colours)
                design->AddChild(Stitched(rgb, {{0, 0}, {10, 10}}));
            document.InsertDesign(false, std::move(design));
        }
        // A folder for this case, made before the file is saved into it and read back.
        ScratchFolder folder("colour-counts");
        const auto path = folder.Path() / "design.exp";
        ASSERT_TRUE(document.SaveExpFile(path));
        std::vector<CExpandedPoint> stitches;
        ASSERT_TRUE(ReadExpFile(path, stitches));
        // The expected number comes from the written file and not from a constant, so a change in
        // how files are written must be matched by both counts below. The cases cover a border
        // between designs with and without a change of colour.
        const int sewn = ColourChangesSewn(stitches);
        EXPECT_EQ(document.CountColorChanges(), sewn);
        EXPECT_EQ(StatusColourChanges(document), sewn);
    }
}

} // namespace
} // namespace corvantia::testing
