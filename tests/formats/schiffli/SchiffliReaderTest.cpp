/*
 * Feeds machine files to CBelrodSHCFile and checks the designs, colours and functions that come
 * back. Byte helpers compose a file from five-byte records: a header, numbered blocks, then a
 * trailer that places the blocks. Companion files must lie in the folder before the read, because
 * the reader picks up needle patterns and comment texts there. FakeDocument supplies a palette and
 * notes the colours it is handed, while several later tests save with the writer first and read
 * the result again.
 */
#include "formats/schiffli/SchiffliFile.h"

#include "formats/schiffli/SchiffliCompanions.h"
#include "objects/DesignFixtures.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/host/Prompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Designs = std::vector<std::unique_ptr<CDesign>>;

/// A document of a few plain palette colours that remembers what the reader handed it.
class FakeDocument final : public SchiffliDocument {
public:
    explicit FakeDocument(int colours) : m_colours(colours) { }
    std::optional<CColorInfo> PaletteColor(int index) const override
    {
        // An index past the palette gives no colour at all, which lets a test check that the
        // reader then stays with its current one.
        if (index < 0 || index >= m_colours)
            return std::nullopt;
        // Each entry is a grey of its own, so a colour tells its index: 0 gives 0x101010 and 1
        // gives 0x202020.
        return testing::Colour(0x101010 * (index + 1));
    }
    void FindColor(const CColorInfo& colour) override { found.push_back(colour); }
    void SetCurrentColor(const CColorInfo& colour) override { current = colour; }
    void ColorsChanged() override { ++colourHints; }

    std::vector<CColorInfo> found;
    std::optional<CColorInfo> current;
    int colourHints = 0;

private:
    int m_colours;
};

// Records of a machine file.
Bytes Header()
{
    // The first five bytes are the mark without which the reader refuses a file. File() puts all
    // ten in front, and operator+ relies on that length.
    return {0xFF, 0xFF, 0x00, 0xA7, 0xE5, 0xFD, 0x05, 0xF5, 0xE1, 0x00};
}
// Coordinates are 16 bits wide, high byte first, with negatives in two's complement: Record(0x80,
// 33, -2) gives 80 00 21 FF FE.
Bytes Record(std::uint8_t code, int x = 0, int y = 0)
{
    return {code, static_cast<std::uint8_t>((x >> 8) & 0xFF), static_cast<std::uint8_t>(x & 0xFF),
        static_cast<std::uint8_t>((y >> 8) & 0xFF), static_cast<std::uint8_t>(y & 0xFF)};
}
// The block number is spread over all four coordinate bytes, its upper half in x: block 1 gives 85
// 00 00 00 01.
Bytes BlockStart(int number)
{
    return Record(0x85, number >> 16, number & 0xFFFF);
}
// The colour counts from one, and needleStart is the first used position plus one: position 3 is
// passed as 4.
Bytes PatternChange(int colour, int needleStart)
{
    return Record(0xFE, colour, needleStart);
}
Bytes File(std::initializer_list<Bytes> records)
{
    Bytes bytes = Header();
    for (const Bytes& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}
/// The trailer that places design block 1 once.
Bytes PlaceFirstBlock()
{
    // 0x82 opens a repeat, 0x84 places the block whose number stands in y, and 0x81 closes the
    // repeat and then the whole structure.
    return File({Record(0x86), Record(0x82, 1), Record(0x84, 0, 1), Record(0x81), Record(0x81)});
}
// Joins two results of File(): the second loses its header, so the sum has a single one at the
// front. The right side must be at least as long as a header.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin() + static_cast<std::ptrdiff_t>(Header().size()), b.end());
    return a;
}

// Gathers the points of the stitch objects that are direct children, in their order. Stitches
// inside a nested group are not seen.
std::vector<CPoint2D> StitchPositions(const CDesign& design)
{
    std::vector<CPoint2D> positions;
    for (const auto& child : design.Children()) {
        if (const auto* stitches = dynamic_cast<const CExpStitch*>(child.get()))
            for (const CExpandedPoint& point : stitches->m_stitches)
                positions.push_back(point.GetPoint2D());
    }
    return positions;
}

// Gives the first direct child of the type, or null when there is none. The design keeps
// ownership, so the pointer must not outlive it.
template <class T> const T* FindChild(const CDesign& design)
{
    for (const auto& child : design.Children())
        if (const auto* found = dynamic_cast<const T*>(child.get()))
            return found;
    return nullptr;
}

class SchiffliReader : public ::testing::Test {
protected:
    void SetUp() override { testing::RegisterFixtures(); }

    /// Reads the machine file bytes, written as path, with the companion files already beside it.
    bool Read(const Bytes& data, Designs& designs, const char* name = "READ.PAT")
    {
        // The bytes come from memory and the path tells where the companions lie, so the machine
        // file itself need not be on disk.
        CBelrodSHCFile file(document);
        return file.ReadDesign(data, folder / name, designs);
    }
    // Returns void because ASSERT_TRUE can stand only in such a function. A failure ends this
    // helper and marks the test as failed, but does not leave the test.
    void WriteNeedleFile(const char* name, const std::vector<const CNeedlePattern*>& patterns)
    {
        ASSERT_TRUE(schiffli::WriteWholeFile(folder / name, schiffli::EncodeNeedlePatterns(patterns)));
    }

    testing::TempFolder folder;
    RecordingPrompts prompts;
    ThreadPromptsScope scope{prompts};
    // One document lasts for a whole test, so the colours and hints of several reads add up in it.
    FakeDocument document{4};
};

TEST_F(SchiffliReader, ANeedleStartOnePositionLeftOfThePatternShiftsTheStitchesByOnePitch)
{
    CNeedlePattern pattern;
    pattern.SetLength(6);
    pattern.SetNeedle(0, 0);
    pattern.SetNeedle(3, 1);
    WriteNeedleFile("READ.npf", {&pattern});

    struct Case {
        int needleStart;
        // One needle position is 270 units wide. A start of 3 instead of 4 moves the first stitch
        // from 10 to 10 + 270 = 280, and a start of 2 moves it to 10 + 540 = 550.
        double firstX;
    };
    // The pattern's first used position is 3, so its start is 4.
    for (const Case& c : {Case{4, 10.0}, Case{3, 280.0}, Case{2, 550.0}}) {
        Designs designs;
        const Bytes data = File({BlockStart(1), PatternChange(1, c.needleStart), Record(0x01, 10, 5),
                               Record(0x01, 20, 0), Record(0x81)})
            + PlaceFirstBlock();
        ASSERT_TRUE(Read(data, designs));
        ASSERT_EQ(designs.size(), 1u);
        const std::vector<CPoint2D> positions = StitchPositions(*designs[0]);
        ASSERT_EQ(positions.size(), 3u) << "the block's run starts with a jump at its origin";
        EXPECT_DOUBLE_EQ(positions[1].x, c.firstX) << c.needleStart;
        // The shift counts once for the run: the second stitch lies its own 20 units past the
        // first, not another pitch further.
        EXPECT_DOUBLE_EQ(positions[2].x, c.firstX + 20) << c.needleStart;
        EXPECT_DOUBLE_EQ(positions[2].y, 5);
    }
    ASSERT_TRUE(document.current);
    ASSERT_NE(document.current->GetNeedlePattern(), nullptr);
    EXPECT_EQ(*document.current->GetNeedlePattern(), pattern);
    // The three reads each hand on the one patterned colour of the needle file and give one colour
    // hint.
    ASSERT_EQ(document.found.size(), 3u);
    EXPECT_EQ(document.colourHints, 3);
}

TEST_F(SchiffliReader, MachineFunctionsBecomeTheirObjectsAtTheRunningPosition)
{
    ASSERT_TRUE(schiffli::WriteWholeFile(folder / "READ.cmn", [] {
        std::vector<std::string> lines = schiffli::DefaultCommentLines();
        schiffli::SetCommentText(lines, 3, "Change the bore blade");
        return schiffli::CommentFileBytes(lines);
    }()));
    // Each function takes the position reached so far. 0xF9 carries the borer width and the 0x02
    // record after it the move to the place where it bores.
    const Bytes data = File({BlockStart(1), Record(0x01, 30, 0), Record(0xF9, 40), Record(0x02, 5, 5), Record(0x83, 7),
                           Record(0x80, 33, -2), Record(0xF8, 600), Record(0xF6, 0x12), Record(0xF6, 0x36),
                           Record(0x01, 1, 0), Record(0xF6, 0x37), Record(0x81)})
        + PlaceFirstBlock();
    Designs designs;
    ASSERT_TRUE(Read(data, designs));
    ASSERT_EQ(designs.size(), 1u);
    const CDesign& design = *designs[0];
    EXPECT_EQ(design.GetName(), "Design Block");
    // The placed block becomes the design itself, so no block marker is left among its children.
    EXPECT_EQ(FindChild<CDesignBlock>(design), nullptr);

    const CBorer* borer = FindChild<CBorer>(design);
    ASSERT_NE(borer, nullptr);
    EXPECT_EQ(borer->GetWidth(), 40);
    // The stitch ends at (30, 0) and the 0x02 record adds (5, 5), which puts the centre at (35,
    // 5).
    EXPECT_DOUBLE_EQ(borer->GetCenter().x, 35);
    EXPECT_DOUBLE_EQ(borer->GetCenter().y, 5);
    ASSERT_NE(FindChild<CStop>(design), nullptr);
    EXPECT_EQ(FindChild<CStop>(design)->GetValue(), 7);
    const CComment* comment = FindChild<CComment>(design);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetCode(), 3);
    EXPECT_EQ(comment->GetArgument(), -2);
    EXPECT_EQ(comment->GetText(), "Change the bore blade");
    ASSERT_NE(FindChild<CSpeed>(design), nullptr);
    EXPECT_EQ(FindChild<CSpeed>(design)->GetSpeed(), 600);
    ASSERT_NE(FindChild<CPragma>(design), nullptr);
    // FindChild stops at the first match, so this concerns the 0x12 record and says nothing of
    // 0x36 and 0x37.
    EXPECT_EQ(FindChild<CPragma>(design)->GetValue(), 0x12);
}

TEST_F(SchiffliReader, FilesWithoutTheHeaderOrWithARepeatInsideTheBlocksAddNothing)
{
    // The needle file is there so that a refused read has a colour it could wrongly hand on;
    // without it the checks at the end would hold by themselves.
    CNeedlePattern pattern;
    pattern.SetLength(4);
    pattern.SetNeedle(0, 0);
    pattern.SetNeedle(1, 1);
    WriteNeedleFile("READ.npf", {&pattern});
    const Bytes block = File({BlockStart(1), Record(0x01, 10, 0), Record(0x81)});
    // Just the five-byte mark is cut off; the second half of the header and the block stay as they
    // were.
    Bytes withoutHeader(block.begin() + 5, block.end());
    // The repeat structure starts with 0x86 before the block is closed by 0x81. The file is
    // refused as a whole, although a good pattern change comes first.
    const Bytes earlyRepeat
        = File({BlockStart(1), PatternChange(1, 2), Record(0x86), Record(0x01, 10, 0), Record(0x81)});
    for (const Bytes& data : {Bytes{}, withoutHeader, earlyRepeat}) {
        Designs designs;
        EXPECT_FALSE(Read(data, designs));
        EXPECT_TRUE(designs.empty());
    }
    // Nor do they give the document the colours of their needle-pattern file.
    EXPECT_TRUE(document.found.empty());
    EXPECT_FALSE(document.current);
    EXPECT_EQ(document.colourHints, 0);
}

TEST_F(SchiffliReader, TheRepeatStructurePlacesEachBlockOnceInItsOrder)
{
    // The blocks differ in their first move, 10, 20 or 30, which tells them apart after the read.
    const Bytes blocks = File({BlockStart(1), Record(0x01, 10, 0), Record(0x81), BlockStart(2), Record(0x01, 20, 0),
        Record(0x81), BlockStart(3), Record(0x01, 30, 0), Record(0x81)});
    struct Case {
        const char* what;
        Bytes trailer;
        std::vector<std::int32_t> firstMoves;
    };
    // The first trailer places 3, 1, 3 and 2; the second placing of 3 adds nothing, so the moves
    // are 30, 10, 20. The open repeat places block 2 alone, and blocks 1 and 3 do not come back.
    // Without a trailer all blocks come back in file order.
    const Case cases[] = {
        {"nested repeats in order",
            File({Record(0x86), Record(0x84, 0, 3), Record(0x82, 1), Record(0x84, 0, 1), Record(0x84, 0, 3),
                Record(0x81), Record(0x84, 0, 2), Record(0x81)}),
            {30, 10, 20}},
        {"a repeat left open", File({Record(0xFA), Record(0x82, 1), Record(0x84, 0, 2)}), {20}},
        {"no repeat structure", File({}), {10, 20, 30}},
    };
    for (const Case& c : cases) {
        Designs designs;
        ASSERT_TRUE(Read(blocks + c.trailer, designs)) << c.what;
        std::vector<std::int32_t> moves;
        for (const auto& design : designs) {
            const std::vector<CPoint2D> positions = StitchPositions(*design);
            ASSERT_EQ(positions.size(), 2u) << c.what;
            // Taken from the jump that opens the run, so the result does not depend on where the
            // block's origin lies.
            moves.push_back(static_cast<std::int32_t>(positions[1].x - positions[0].x));
        }
        EXPECT_EQ(moves, c.firstMoves) << c.what;
    }
}

TEST_F(SchiffliReader, APatternNumberPastThePaletteKeepsTheCurrentColour)
{
    // Pattern number 2 is palette index 1, the grey 0x202020. Number 9 would be index 8, past the
    // document's four colours.
    const Bytes data = File({BlockStart(1), PatternChange(2, 1), Record(0x01, 10, 0), PatternChange(9, 1),
                           Record(0x01, 10, 0), Record(0x81)})
        + PlaceFirstBlock();
    Designs designs;
    ASSERT_TRUE(Read(data, designs));
    ASSERT_EQ(designs.size(), 1u);
    // The unknown number still starts a new stitch object; it is the colour alone that stays the
    // same.
    ASSERT_EQ(designs[0]->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(designs[0]->GetChild(i)->GetColorInfo(0)->m_nColor, 0x202020) << i;
    EXPECT_TRUE(prompts.Messages().empty()) << "a file without needle patterns is read quietly";
}

TEST_F(SchiffliReader, AnExportedDesignReadsBackWithItsStitchesPatternsAndFunctions)
{
    auto withPattern = [](std::int32_t rgb, std::initializer_list<int> needles) {
        CColorInfo colour = testing::Colour(rgb);
        CNeedlePattern pattern;
        pattern.SetLength(10);
        pattern.SetNeedle(0, 0);
        for (int p : needles)
            pattern.SetNeedle(p, 1);
        colour.SetNeedlePattern(&pattern);
        return colour;
    };
    const CColorInfo red = withPattern(0x0000FF, {2, 5});
    const CColorInfo blue = withPattern(0xFF0000, {4});
    CDesign design;
    auto first = testing::Stitched(0x0000FF, {{0, 0}, {30, 0}, {30, 40}});
    first->SetColorInfo(&red, 0);
    design.AddChild(std::move(first));
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(50, 50);
    borer->SetWidth(30);
    borer->SetColorInfo(&red, 0);
    design.AddChild(std::move(borer));
    auto stop = std::make_unique<CStop>();
    stop->SetValue(2);
    design.AddChild(std::move(stop));
    auto second = testing::Stitched(0xFF0000, {{60, 60}, {100, 60}});
    second->SetColorInfo(&blue, 0);
    design.AddChild(std::move(second));
    const auto path = folder / "ROUND.PAT";
    ASSERT_TRUE(CBelrodSHCFile({red, blue}).WriteDesign({&design}, path));

    // The document's palette holds plain greys, so the patterns compared at the end must come from
    // the saved files.
    CBelrodSHCFile file(document);
    // ReadFile loads the machine file and the call of ReadDesign after it turns that into designs,
    // so the order matters.
    ASSERT_TRUE(file.ReadFile(path));
    Designs designs;
    ASSERT_TRUE(file.ReadDesign(designs));
    ASSERT_EQ(designs.size(), 1u);
    const CDesign& read = *designs[0];
    ASSERT_NE(FindChild<CBorer>(read), nullptr);
    // The file stores steps between points; the centre returns to (50, 50) because the reader adds
    // them up from the start at (0, 0).
    EXPECT_DOUBLE_EQ(FindChild<CBorer>(read)->GetCenter().x, 50);
    EXPECT_DOUBLE_EQ(FindChild<CBorer>(read)->GetCenter().y, 50);
    EXPECT_EQ(FindChild<CBorer>(read)->GetWidth(), 30);
    ASSERT_NE(FindChild<CStop>(read), nullptr);
    EXPECT_EQ(FindChild<CStop>(read)->GetValue(), 2);

    // The file keeps moves from the first stitch, which is where the design started.
    const std::vector<CPoint2D> positions = StitchPositions(read);
    // Neighbouring equal points are merged: a run opens with a jump at the place already reached,
    // so that place would be listed twice.
    std::vector<CPoint2D> sewn;
    for (const CPoint2D& p : positions)
        if (sewn.empty() || !(sewn.back() == p))
            sewn.push_back(p);
    const std::vector<CPoint2D> expected = {{0, 0}, {30, 0}, {30, 40}, {60, 60}, {100, 60}};
    EXPECT_EQ(sewn, expected);

    // Just stitch objects that carry a pattern count here, one for each of the two runs; the borer
    // is red too but is left out.
    std::vector<CNeedlePattern> patterns;
    for (const auto& child : read.Children())
        if (dynamic_cast<const CExpStitch*>(child.get()) && child->GetNeedlePattern(0))
            patterns.push_back(*child->GetNeedlePattern(0));
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0], *red.GetNeedlePattern());
    EXPECT_EQ(patterns[1], *blue.GetNeedlePattern());
}

TEST_F(SchiffliReader, TheMachinesOwnCommentsReadBackAndSaveOnTheirLines)
{
    // Line 9 of every comment file is the machine's own "Design start"; line 40 holds comment number 10.
    std::vector<std::string> lines = schiffli::DefaultCommentLines();
    ASSERT_TRUE(schiffli::SetCommentText(lines, 10, "Change bobbin"));
    ASSERT_TRUE(schiffli::WriteWholeFile(folder / "OWN.cmn", schiffli::CommentFileBytes(lines)));
    const Bytes data = File({BlockStart(1), Record(0x80, 9, 3), Record(0x01, 20, 0), Record(0x80, 40, 7), Record(0x81)})
        + PlaceFirstBlock();
    Designs designs;
    ASSERT_TRUE(Read(data, designs, "OWN.PAT"));
    ASSERT_EQ(designs.size(), 1u);
    // The writer gets plain pointers; designs remains the owner and has to live until the save is
    // done.
    std::vector<CDesign*> read = {designs[0].get()};

    const auto saved = folder / "SAVED.PAT";
    ASSERT_TRUE(CBelrodSHCFile(std::vector<CColorInfo>{}).WriteDesign(read, saved));
    CBelrodSHCFile again(document);
    ASSERT_TRUE(again.ReadFile(saved, false));
    Designs reread;
    ASSERT_TRUE(again.ReadDesign(reread));
    ASSERT_EQ(reread.size(), 1u);
    std::vector<std::pair<std::string, int>> comments;
    for (const auto& child : reread[0]->Children())
        if (const auto* comment = dynamic_cast<const CComment*>(child.get()))
            comments.emplace_back(comment->GetText(), comment->GetArgument());
    // Text, argument and order all survive the second save and read, for the machine's own line as
    // well as for the numbered one.
    const std::vector<std::pair<std::string, int>> expected = {{"Design start", 3}, {"Change bobbin", 7}};
    EXPECT_EQ(comments, expected);
    EXPECT_EQ(schiffli::ReadCommentLine(folder / "SAVED.cmn", 9), "Design start");
}

TEST_F(SchiffliReader, CompanionsNamedInCapitalsAsMachineDisksWriteThemAreRead)
{
    CNeedlePattern pattern;
    pattern.SetLength(6);
    pattern.SetNeedle(0, 0);
    pattern.SetNeedle(2, 1);
    // The companions exist under capital names alone, so where the file system tells case apart
    // the reader must find them in that form.
    WriteNeedleFile("DISK.NPF", {&pattern});
    std::vector<std::string> lines = schiffli::DefaultCommentLines();
    ASSERT_TRUE(schiffli::SetCommentText(lines, 1, "Check tension"));
    ASSERT_TRUE(schiffli::WriteWholeFile(folder / "DISK.CMN", schiffli::CommentFileBytes(lines)));
    const Bytes data
        = File({BlockStart(1), PatternChange(1, 3), Record(0x01, 10, 5), Record(0x80, 31, 0), Record(0x81)})
        + PlaceFirstBlock();
    // ReadFile takes its bytes from disk, so the machine file is written here. The temporary
    // stream closes at the end of the statement, before the read begins.
    std::ofstream(folder / "DISK.PAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));

    CBelrodSHCFile file(document);
    ASSERT_TRUE(file.ReadFile(folder / "DISK.PAT"));
    Designs designs;
    ASSERT_TRUE(file.ReadDesign(designs));
    EXPECT_TRUE(prompts.Messages().empty());
    ASSERT_EQ(designs.size(), 1u);
    ASSERT_TRUE(document.current);
    ASSERT_NE(document.current->GetNeedlePattern(), nullptr);
    EXPECT_EQ(*document.current->GetNeedlePattern(), pattern);
    ASSERT_NE(FindChild<CComment>(*designs[0]), nullptr);
    EXPECT_EQ(FindChild<CComment>(*designs[0])->GetText(), "Check tension");
}

TEST_F(SchiffliReader, APatternStartingPastTheRecordsByteReadsBackInPlace)
{
    // The pattern record keeps only the low byte of the first used position: 300 is written as 45.
    struct Case {
        int firstNeedle;
        int nextNeedle;
    };
    // 300 + 1 = 301 is 0x12D, of which 0x2D = 45 is kept. The cases put the large position in the
    // first or the second colour, and 255 and 256 lie at the edge: their starts, 256 and 257, are
    // stored as 0 and 1.
    for (const Case& c : {Case{300, 4}, Case{4, 300}, Case{255, 256}}) {
        SCOPED_TRACE(c.firstNeedle);
        auto withPattern = [](std::int32_t rgb, int needle) {
            CColorInfo colour = testing::Colour(rgb);
            CNeedlePattern pattern;
            pattern.SetLength(400);
            pattern.SetNeedle(0, 0);
            // One needle is set, so it is the first used position whatever its number.
            pattern.SetNeedle(needle, 1);
            colour.SetNeedlePattern(&pattern);
            return colour;
        };
        const CColorInfo red = withPattern(0x0000FF, c.firstNeedle);
        const CColorInfo blue = withPattern(0xFF0000, c.nextNeedle);
        CDesign design;
        auto first = testing::Stitched(0x0000FF, {{0, 0}, {30, 0}});
        first->SetColorInfo(&red, 0);
        design.AddChild(std::move(first));
        auto second = testing::Stitched(0xFF0000, {{60, 60}, {100, 60}});
        second->SetColorInfo(&blue, 0);
        design.AddChild(std::move(second));
        const auto path = folder / "WIDE.PAT";
        ASSERT_TRUE(CBelrodSHCFile({red, blue}).WriteDesign({&design}, path));

        CBelrodSHCFile file(document);
        ASSERT_TRUE(file.ReadFile(path));
        Designs designs;
        ASSERT_TRUE(file.ReadDesign(designs));
        ASSERT_EQ(designs.size(), 1u);
        std::vector<CPoint2D> sewn;
        for (const CPoint2D& p : StitchPositions(*designs[0]))
            if (sewn.empty() || !(sewn.back() == p))
                sewn.push_back(p);
        // A start taken as 45 instead of 301 would be off by 256 positions, or 256 * 270 = 69120
        // units, so these points match only if the full position is found again.
        EXPECT_EQ(sewn, (std::vector<CPoint2D>{{0, 0}, {30, 0}, {60, 60}, {100, 60}}));
    }
}

} // namespace
} // namespace corvantia
