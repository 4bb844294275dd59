/*
 * Writes designs with CBelrodSHCFile and checks the three files a save yields: the machine file,
 * its .npf needle patterns and its .cmn comments. Small helpers build coloured stitch runs and
 * pull the pattern changes out of the bytes, so that tests can compare plain lists or whole files.
 * The failure tests starve the disk, block the path or kill the save in a child process, then
 * check what is left in the folder. Messages go to a recording prompt and are checked as well.
 */
#include "formats/schiffli/SchiffliFile.h"

#include "formats/schiffli/SchiffliCompanions.h"
#include "formats/schiffli/SchiffliStitchData.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/files/ReplacementSet.h"
#include "platform/host/Prompts.h"
#include "support/FullDisk.h"
#include "support/InterruptedWrites.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

// The pattern is eight positions long, so needles run from 0 to 7; the lowest one set decides what
// a pattern change records.
CColorInfo PatternColour(std::int32_t rgb, std::initializer_list<int> needles)
{
    CColorInfo colour = testing::Colour(rgb);
    CNeedlePattern pattern;
    pattern.SetLength(8);
    pattern.SetNeedle(0, 0);
    for (int p : needles)
        pattern.SetNeedle(p, 1);
    colour.SetNeedlePattern(&pattern);
    return colour;
}

// Takes the object over and hands it back, so that a coloured object can go straight into
// AddChild.
std::unique_ptr<COutlines> InColour(std::unique_ptr<COutlines> object, const CColorInfo& colour)
{
    object->SetColorInfo(&colour, 0);
    return object;
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

/// The pattern-change records of a machine file: (palette index, first used position plus one).
std::vector<std::pair<int, int>> PatternChanges(const Bytes& machineFile)
{
    std::vector<std::pair<int, int>> changes;
    // Walks in whole records and looks at the first byte of each, so a 0xFE inside a coordinate is
    // not taken for a pattern change.
    for (std::size_t at = 0; at + schiffli::kMachineRecordSize <= machineFile.size();
         at += schiffli::kMachineRecordSize) {
        // The palette index spans two bytes, high byte first. Of the needle start just the low
        // byte is taken: a first used position of 2 shows up as 3.
        if (machineFile[at] == 0xFE)
            changes.emplace_back((machineFile[at + 1] << 8) | machineFile[at + 2], machineFile[at + 4]);
    }
    return changes;
}

class SchiffliFile : public ::testing::Test {
protected:
    void SetUp() override { testing::RegisterFixtures(); }
    testing::TempFolder folder;
    RecordingPrompts prompts;
    // Declared after prompts, which it refers to: members are destroyed in reverse order, so the
    // scope ends while prompts still exists.
    ThreadPromptsScope scope{prompts};
};

TEST_F(SchiffliFile, ObjectsOfOnePatternShareARunAndEachPatternChangeIsWrittenOnce)
{
    const CColorInfo red = PatternColour(kRed, {2, 5});
    const CColorInfo blue = PatternColour(kBlue, {3});
    CDesign design;
    design.AddChild(InColour(testing::Stitched(kRed, {{0, 0}, {30, 0}}), red));
    design.AddChild(InColour(testing::Stitched(kRed, {{30, 30}, {60, 30}}), red));
    auto comment = std::make_unique<CComment>();
    comment->SetCode(3);
    comment->SetText("Check the bore size");
    design.AddChild(std::move(comment));
    design.AddChild(InColour(testing::Stitched(kBlue, {{60, 60}, {90, 60}}), blue));

    const auto path = folder / "DESIGN.PAT";
    CBelrodSHCFile file({red, testing::Colour(0x00FF00), blue});
    ASSERT_TRUE(file.WriteDesign({&design}, path));

    // Patterns are numbered from one by palette place: red is 1 with start 2 + 1 = 3, blue is 3
    // with start 3 + 1 = 4. The second red object and the comment add no change of their own.
    EXPECT_EQ(PatternChanges(ReadBytes(path)), (std::vector<std::pair<int, int>>{{1, 3}, {3, 4}}));
    const Bytes needles = ReadBytes(folder / "DESIGN.npf");
    // Pattern 3 is the third record: the green colour between keeps its place with an empty one.
    EXPECT_EQ(needles.size(), schiffli::kNeedleFileHeaderSize + 3 * schiffli::kNeedleRecordSize);
    EXPECT_EQ(schiffli::ReadCommentLine(folder / "DESIGN.cmn", 33), "Check the bore size");
    EXPECT_EQ(schiffli::ReadCommentLine(folder / "DESIGN.cmn", 256), "Empty");
}

TEST_F(SchiffliFile, ObjectsInGroupsAreWrittenAsInTheDesignItself)
{
    const CColorInfo red = PatternColour(kRed, {2, 5});
    const CColorInfo blue = PatternColour(kBlue, {3});
    // The last step, 2970 by 2000, needs both bytes of each coordinate, so the comparison of the
    // files covers the high bytes too.
    const auto walk = [](const CColorInfo& colour, double y) {
        return InColour(testing::Stitched(colour.m_nColor, {{0, y}, {30, y}, {3000, y + 2000}}), colour);
    };
    const auto stop = [] {
        auto stop = std::make_unique<CStop>();
        stop->SetValue(2);
        return stop;
    };
    CDesign flat;
    flat.AddChild(walk(red, 0));
    flat.AddChild(walk(red, 30));
    flat.AddChild(stop());
    flat.AddChild(walk(blue, 60));
    // The same objects in the same order as in flat, but up to two groups deep; the change to blue
    // happens inside the inner group.
    CDesign grouped;
    grouped.AddChild(walk(red, 0));
    auto group = std::make_unique<CDesign>();
    group->AddChild(walk(red, 30));
    group->AddChild(stop());
    auto inner = std::make_unique<CDesign>();
    inner->AddChild(walk(blue, 60));
    group->AddChild(std::move(inner));
    grouped.AddChild(std::move(group));

    const std::vector<CColorInfo> palette = {red, blue};
    ASSERT_TRUE(CBelrodSHCFile(palette).WriteDesign({&flat}, folder / "FLAT.PAT"));
    ASSERT_TRUE(CBelrodSHCFile(palette).WriteDesign({&grouped}, folder / "GROUPED.PAT"));
    EXPECT_EQ(ReadBytes(folder / "GROUPED.PAT"), ReadBytes(folder / "FLAT.PAT"));
    // This palette has no colour between the two, so blue is number 2 here. The check also shows
    // that the equal files do hold their pattern changes.
    EXPECT_EQ(PatternChanges(ReadBytes(folder / "GROUPED.PAT")), (std::vector<std::pair<int, int>>{{1, 3}, {2, 4}}));
}

TEST_F(SchiffliFile, ADesignWithoutPatternsHasNoPatternChange)
{
    CDesign design;
    design.AddChild(testing::Stitched(kRed, {{0, 0}, {30, 0}}));
    const auto path = folder / "PLAIN.PAT";
    ASSERT_TRUE(CBelrodSHCFile({testing::Colour(kRed)}).WriteDesign({&design}, path));
    EXPECT_EQ(ReadBytes(folder / "PLAIN.npf"), Bytes(schiffli::kNeedleFileHeaderSize, 0));
    const Bytes machineFile = ReadBytes(path);
    EXPECT_TRUE(PatternChanges(machineFile).empty());
    ASSERT_GE(machineFile.size(), 5u);
    // The reader refuses a machine file without these five bytes, so a design without patterns
    // must start with them too.
    EXPECT_EQ(Bytes(machineFile.begin(), machineFile.begin() + 5), (Bytes{0xFF, 0xFF, 0x00, 0xA7, 0xE5}));
}

TEST_F(SchiffliFile, AMachineFileThatCannotBeWrittenIsAFailure)
{
    CDesign design;
    design.AddChild(testing::Stitched(kRed, {{0, 0}, {30, 0}}));
    const auto path = folder / "BUSY.PAT";
    // A folder that holds something stands where the file should go, and a rename cannot replace
    // it.
    std::filesystem::create_directories(path / "inside");
    EXPECT_FALSE(CBelrodSHCFile({}).WriteDesign({&design}, path));
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_NE(prompts.Messages().back().text.find("Error opening file"), std::string::npos);
}

TEST_F(SchiffliFile, AWriteThatFailsReplacesNoneOfTheThreeFiles)
{
    // A disk with room for the companions but not for the machine file: a machine file sewn with the needle
    // patterns of another design would put the threads on the wrong needles, so the older three stay together.
    const CColorInfo red = PatternColour(kRed, {2, 5});
    const CColorInfo blue = PatternColour(kBlue, {3});
    CDesign older;
    older.AddChild(InColour(testing::Stitched(kRed, {{0, 0}, {30, 0}}), red));
    CDesign newer;
    auto comment = std::make_unique<CComment>();
    comment->SetCode(3);
    comment->SetText("Check the bore size");
    newer.AddChild(std::move(comment));
    // Four thousand short steps make the machine file outgrow its companions, whose sizes do not
    // depend on the number of stitches.
    auto longRun = testing::Stitched(kBlue, {});
    for (int i = 0; i < 4000; ++i)
        longRun->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i % 2 ? 30 : 0, i));
    newer.AddChild(InColour(std::move(longRun), blue));

    const std::vector<std::string> extensions = {".PAT", ".npf", ".cmn"};
    // The result follows the order of extensions: index 0 is the machine file, 1 the needle
    // patterns, 2 the comments.
    const auto bytesOf = [&](const std::filesystem::path& machineFile) {
        std::vector<Bytes> files;
        for (const std::string& extension : extensions)
            files.push_back(ReadBytes(schiffli::CompanionPath(machineFile, extension.c_str())));
        return files;
    };
    // A trial save under another name measures the files, so that the limit below can be set from
    // real sizes.
    const auto sized = folder / "SIZED.PAT";
    ASSERT_TRUE(CBelrodSHCFile({red, blue}).WriteDesign({&newer}, sized));
    const std::vector<Bytes> newBytes = bytesOf(sized);
    const std::size_t room = std::max(newBytes[1].size(), newBytes[2].size());
    ASSERT_GT(newBytes[0].size(), room) << "the machine file must be the one that does not fit";

    const auto path = folder / "KEPT.PAT";
    ASSERT_TRUE(CBelrodSHCFile({red}).WriteDesign({&older}, path));
    const std::vector<Bytes> before = bytesOf(path);
    // If both designs had equal companions, a wrongly replaced one would go unnoticed.
    ASSERT_NE(before[1], newBytes[1]);
    ASSERT_NE(before[2], newBytes[2]);
    bool written = true;
    {
        // The limit ends with this block, before the files are read back and compared; the result
        // is kept outside for that reason.
        testing::FullDiskScope full(room);
        written = CBelrodSHCFile({red, blue}).WriteDesign({&newer}, path);
    }
    EXPECT_FALSE(written);
    const std::vector<Bytes> after = bytesOf(path);
    for (std::size_t i = 0; i < extensions.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << "the " << extensions[i] << " file was replaced";
    ASSERT_FALSE(prompts.Messages().empty());
    // The message names the machine file the caller asked for, not a companion or a temporary
    // file.
    EXPECT_EQ(prompts.Messages().back().text, "Error opening file " + path.string());
}

TEST_F(SchiffliFile, ASaveStoppedAtAnyMomentReopensAsTheOlderOrTheNewerSetWhole)
{
    // A needle pattern of another design would put the threads on the wrong needles, so a stop between the three
    // renames must not leave the new companions beside the old machine file once the design is opened again.
    const CColorInfo red = PatternColour(kRed, {2, 5});
    const CColorInfo blue = PatternColour(kBlue, {3});
    CDesign older;
    older.AddChild(InColour(testing::Stitched(kRed, {{0, 0}, {30, 0}}), red));
    CDesign newer;
    auto comment = std::make_unique<CComment>();
    comment->SetCode(3);
    comment->SetText("Check the bore size");
    newer.AddChild(std::move(comment));
    newer.AddChild(InColour(testing::Stitched(kBlue, {{0, 0}, {0, 30}, {30, 30}}), blue));

    const std::vector<std::string> extensions = {".PAT", ".npf", ".cmn"};
    const auto bytesOf = [&](const std::filesystem::path& machineFile) {
        std::vector<Bytes> files;
        for (const std::string& extension : extensions)
            files.push_back(ReadBytes(schiffli::CompanionPath(machineFile, extension.c_str())));
        return files;
    };
    const auto path = folder / "SET.PAT";
    ASSERT_TRUE(CBelrodSHCFile({red}).WriteDesign({&older}, path));
    const std::vector<Bytes> before = bytesOf(path);
    // Empties the whole folder first: a list of renames or a half-written file left by one stop
    // would otherwise carry over into the next round.
    const auto putBack = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove(entry.path());
        for (std::size_t i = 0; i < extensions.size(); ++i)
            testing::interrupted::PutBack(schiffli::CompanionPath(path, extensions[i].c_str()), before[i]);
    };
    // Run in a child process below, so that a kill ends the child and not the test.
    const auto save = [&] { return CBelrodSHCFile({red, blue}).WriteDesign({&newer}, path); };

    // The unbroken run starts from the older set still on disk. It gives the byte count that
    // places the stops and the newer set to compare with.
    const testing::ChildWrite whole = testing::RunWriteInChild(save);
    ASSERT_TRUE(whole.succeeded);
    const std::vector<Bytes> after = bytesOf(path);
    for (std::size_t i = 0; i < extensions.size(); ++i)
        ASSERT_NE(after[i], before[i]) << "the " << extensions[i] << " file must change for a stop to show";

    // Stops while the bytes go out, then before each of the commits that follow: the list of renames, then the
    // three files in turn.
    constexpr int kStops = 12;
    constexpr int kCommits = 4;
    std::vector<std::pair<std::uint64_t, int>> stops;
    // Twelve stops at i / 12 of the bytes: a save of 1200 bytes would be stopped at 0, 100 and so
    // on up to 1100.
    for (int i = 0; i < kStops; ++i)
        stops.emplace_back(whole.bytes * static_cast<std::uint64_t>(i) / kStops, 0);
    // Here all bytes are out. With 0 commits the list of renames has no name yet, with 1 it has,
    // and with 3 one of the three files is still to be renamed.
    for (int commits = 0; commits < kCommits; ++commits)
        stops.emplace_back(whole.bytes, commits);
    for (const auto& [killAt, commits] : stops) {
        SCOPED_TRACE(::testing::Message() << "stopped after " << killAt << " bytes and " << commits << " commits");
        putBack();
        // A save that ended before its stop was reached would make the round prove nothing.
        EXPECT_TRUE(testing::RunWriteInChild(save, killAt, commits).killed);
        CBelrodSHCFile reopened({});
        // Opening settles the renames that are still pending, so the files are compared after this
        // call and not before it.
        EXPECT_TRUE(reopened.ReadFile(path));
        const std::vector<Bytes> found = bytesOf(path);
        EXPECT_TRUE(found == before || found == after) << "the reopened files are not one set";
        // Once the list of renames has its name, the newer set is the one that is kept.
        if (commits > 0) {
            EXPECT_TRUE(found == after);
        }
        // By now the list of renames has done its work and must not stay beside the files.
        EXPECT_FALSE(std::filesystem::exists(PendingRenamesPath(path)));
    }
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(SchiffliFile, AStepThatNoRecordHoldsIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        double farX;
        bool written;
    };
    // Steps in 0.1 mm: the longest a record holds, one more, and a position that is no number.
    const Case cases[] = {{"FITS.PAT", 32767, true}, {"WRAPS.PAT", 32768, false}, {"NAN.PAT", std::nan(""), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDesign design;
        design.AddChild(testing::Stitched(kRed, {{0, 0}, {c.farX, 0}}));
        const auto path = folder / c.name;
        // Cleared so that the message count below belongs to this case alone.
        prompts.Clear();
        EXPECT_EQ(CBelrodSHCFile({testing::Colour(kRed)}).WriteDesign({&design}, path), c.written);
        EXPECT_EQ(std::filesystem::exists(path), c.written);
        // A refused save leaves no needle-pattern file behind either.
        EXPECT_EQ(std::filesystem::exists(schiffli::CompanionPath(path, ".npf")), c.written);
        EXPECT_EQ(prompts.Messages().size(), c.written ? 0u : 1u);
        if (!c.written)
            EXPECT_NE(prompts.Messages().front().text.find(path.string()), std::string::npos);
    }
}

} // namespace
} // namespace corvantia
