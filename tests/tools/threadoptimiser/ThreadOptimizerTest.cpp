/*
 * Tests the thread optimiser through its list exports and through a run over a file. Pattern
 * builds a run of stitches that ends at a move, and Optimised sends it through the exports, which
 * share one parameter set, one list and one cursor. Long enough runs get feed and speed records a
 * few stitches ahead of the move, and the earlier values are restored just before it. Because list
 * and settings outlive a call, the tests clear what they leave there.
 */
#include "tools/threadoptimiser/ThOptiDLL.h"
#include "tools/threadoptimiser/ThOptimizer.h"

#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvantia::thopti {
namespace {

using Records = std::vector<RecordBytes>;
using corvantia::testing::TempFolder;

// A record is five bytes with its code in the first. The list tests and the file test use the same
// layout.
const RecordBytes kHeader = {255, 255, 0, 0xA7, 0xE5};
const RecordBytes kUnit = {253, 5, 0xF5, 0xE1, 0};
const RecordBytes kMove = {0, 0, 40, 0, 0};
const RecordBytes kEnd = {129, 0, 0, 0, 0};

RecordBytes Stitch(int code = 1)
{
    return {static_cast<std::uint8_t>(code), 0, 10, 0, 5};
}
// The number goes into one byte, so it has to lie between 0 and 255; Th has the same limit.
RecordBytes Pragma(int number)
{
    return {246, 0, static_cast<std::uint8_t>(number), 0, 0};
}
RecordBytes Th(int value)
{
    return {247, 0, static_cast<std::uint8_t>(value), 0, 0};
}
// The speed is stored as hundredths of a percent, high byte first: 80 gives 8000 = 31 * 256 + 64,
// so the bytes are 31 and 64.
RecordBytes Ps(int percent)
{
    const int value = percent * 100;
    return {248, static_cast<std::uint8_t>(value / 256), static_cast<std::uint8_t>(value % 256), 0, 0};
}

void Append(Records& records, int count, const RecordBytes& record)
{
    records.insert(records.end(), static_cast<std::size_t>(count), record);
}

/// The header, `before`, `stitches` plain stitches, `within`, a move, one stitch and the block end.
Records Pattern(int stitches, const Records& before = {}, const Records& within = {})
{
    Records records = {kHeader, kUnit};
    records.insert(records.end(), before.begin(), before.end());
    Append(records, stitches, Stitch());
    records.insert(records.end(), within.begin(), within.end());
    // The move closes the run, and the pass places its records by counting back from here.
    records.push_back(kMove);
    records.push_back(Stitch());
    records.push_back(kEnd);
    return records;
}

/// Parameters of the thread pass as `brvoShcOpti` sets them: range 3, TH 120, PS 80, no stitch type or pragma.
ThOptiParams RangeThree()
{
    // Values not set here keep their defaults, among them the enable range of 30 on which the run
    // lengths in these tests depend.
    ThOptiParams params = DefaultParameters();
    params.range = 3;
    params.thValue = 120;
    params.psValue = 80;
    return params;
}

/// The records through the exports, in the order the pattern optimiser calls them; nothing when Optimize fails.
std::optional<Records> Optimised(const ThOptiParams& params, const Records& records)
{
    // The exports work on shared state, so the parameters are set and the list is emptied before
    // the first PushBack.
    SetParamter(&params, false);
    ClearList();
    ToFirst();
    for (const RecordBytes& record : records) {
        ThOptiRec rec;
        std::copy(record.begin(), record.end(), rec.bytes);
        PushBack(&rec);
    }
    // Returns without clearing the list, so that a test can still look at what a refused call left
    // there.
    if (!Optimize())
        return std::nullopt;
    // The cursor has to be set back, since GetNextRec reads on from where it stands and returns
    // false at the end.
    ToFirst();
    Records out;
    for (ThOptiRec rec; GetNextRec(&rec);)
        out.push_back({rec.bytes[0], rec.bytes[1], rec.bytes[2], rec.bytes[3], rec.bytes[4]});
    ClearList();
    return out;
}

// Gives size() when the record is not found, so comparing the result with size() tests for its
// absence.
std::size_t IndexOf(const Records& records, const RecordBytes& record, std::size_t from = 0)
{
    for (std::size_t i = from; i < records.size(); ++i)
        if (records[i] == record)
            return i;
    return records.size();
}

TEST(ThreadOptimizer, SetsThreadFeedAndSpeedAheadOfALongRunAndRestoresThemBeforeTheMove)
{
    const Records input = Pattern(31);
    const auto out = Optimised(RangeThree(), input);
    ASSERT_TRUE(out);
    // Four records are added: feed and speed before the last three stitches, and both again before
    // the move. The move thus shifts from index 33 to 37, and the first new record stands at 37 -
    // 7 = 30, behind 28 stitches.
    ASSERT_EQ(out->size(), input.size() + 4);
    const std::size_t move = IndexOf(*out, kMove);
    ASSERT_LT(move, out->size());
    EXPECT_EQ((*out)[move - 1], (RecordBytes{248, 39, 16, 0, 0})) << "the default speed is restored";
    EXPECT_EQ((*out)[move - 2], (RecordBytes{247, 0, 100, 0, 0})) << "the default feed is restored";
    for (std::size_t i = move - 5; i < move - 2; ++i)
        EXPECT_EQ((*out)[i], Stitch()) << "the stitches of the range keep their code";
    EXPECT_EQ((*out)[move - 6], (RecordBytes{248, 31, 64, 0, 0}));
    EXPECT_EQ((*out)[move - 7], (RecordBytes{247, 0, 120, 0, 0}));

    // Thirty stitches are not more than the enable range.
    EXPECT_EQ(Optimised(RangeThree(), Pattern(30)), Pattern(30));

    ThOptiParams speed = RangeThree();
    // 55 percent gives 5500 = 21 * 256 + 124, the two bytes looked for below.
    speed.psValue = 55;
    const auto slower = Optimised(speed, input);
    ASSERT_TRUE(slower);
    EXPECT_NE(IndexOf(*slower, RecordBytes{248, 21, 124, 0, 0}), slower->size());
}

TEST(ThreadOptimizer, PragmasAndRunEndsDecideWhichMovesAreOptimised)
{
    struct Case {
        const char* name;
        Records records;
        bool psOnly;
        bool optimised;
    };
    const Case cases[] = {
        {"a pragma 92 before the move keeps it", Pattern(40, {}, {Pragma(92)}), false, false},
        {"after a pragma 91 nothing is optimised", Pattern(40, {Pragma(91)}), false, false},
        {"a pragma 90 resumes", Pattern(40, {Pragma(91), Pragma(90)}), false, true},
        {"a sequin stitch ends the run in TH mode", Pattern(20, {}, {Stitch(6), Stitch(), Stitch()}), false, false},
        {"in PS mode a sequin stitch neither counts nor ends the run",
            [] {
                Records records = Pattern(20, {}, {Stitch(6)});
                // Eleven more stitches make 31 plain ones, just over the enable range without
                // counting the sequin stitch. If that stitch ended the run, too few would be left
                // before the move.
                records.insert(records.begin() + 4, 11, Stitch());
                return records;
            }(),
            true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThOptiParams params = RangeThree();
        // Switching the feed off leaves the speed alone, which is the PS mode of the case names.
        if (c.psOnly)
            params.enableTh = 0;
        const auto out = Optimised(params, c.records);
        ASSERT_TRUE(out);
        // A record list that differs from the input in any way counts as optimised.
        EXPECT_EQ(*out != c.records, c.optimised);
    }
}

TEST(ThreadOptimizer, CleansTheStretchBeforeTheMoveAndRestoresWhatWasSetBeforeIt)
{
    // A feed and a speed set before the clean start, and others inside the cleaned stretch.
    Records records = {kHeader, kUnit, Th(90), Ps(70)};
    Append(records, 35, Stitch());
    records.push_back(Th(150));
    records.push_back(Ps(40));
    records.push_back(Pragma(97));
    // Five stitches lie between the inner settings and the move, more than the range of 3, so
    // cleaning has to reach further back than the new records.
    Append(records, 5, Stitch());
    records.push_back(kMove);
    records.push_back(kEnd);
    const auto out = Optimised(RangeThree(), records);
    ASSERT_TRUE(out);
    EXPECT_EQ(IndexOf(*out, Th(150)), out->size());
    EXPECT_EQ(IndexOf(*out, Ps(40)), out->size());
    EXPECT_EQ(IndexOf(*out, Pragma(97)), out->size());
    EXPECT_EQ(IndexOf(*out, Th(90)), 2u) << "what lies before the clean start stays";
    const std::size_t move = IndexOf(*out, kMove);
    // The restored values are the 90 and 70 set at the start, neither the defaults nor the removed
    // 150 and 40. These are second copies, as the first Th(90) still stands at index 2.
    EXPECT_EQ((*out)[move - 2], Th(90));
    EXPECT_EQ((*out)[move - 1], Ps(70));
}

TEST(ThreadOptimizer, TheListExportsCheckTheirArgumentsAndKeepTheirCursor)
{
    const Records five = {kHeader, kUnit, Stitch(), kMove, kEnd};
    EXPECT_EQ(Optimised(RangeThree(), five), five);
    // Five records are the least that Optimize accepts. Four make it return false, and the list is
    // kept for the check that follows.
    const Records four(five.begin(), five.end() - 1);
    EXPECT_FALSE(Optimised(RangeThree(), four));
    ThOptiRec rec;
    ToFirst();
    ASSERT_TRUE(GetNextRec(&rec)) << "a refused list stays as it was";
    EXPECT_EQ(rec.bytes[0], 255);

    ThOptiParams wrong = RangeThree();
    // 300 is outside the accepted range. Optimize refuses the run, and the stored parameters then
    // hold 100 in its place.
    wrong.thValue = 300;
    EXPECT_FALSE(Optimised(wrong, Pattern(31)));
    ThOptiParams now;
    GetParamter(&now);
    EXPECT_EQ(now.thValue, 100) << "the check puts its substitute in";

    ClearList();
    EXPECT_FALSE(GetNextRec(&rec));
    const std::uint8_t wide[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    PushBack(reinterpret_cast<const ThOptiRec*>(wide));
    // The cursor was at the end of the empty list. Appending does not move it onto the new record,
    // so ToFirst has to come before the next read.
    EXPECT_FALSE(GetNextRec(&rec)) << "the cursor stays at the end";
    ToFirst();
    std::uint8_t back[8] = {};
    ASSERT_TRUE(GetNextRec(reinterpret_cast<ThOptiRec*>(back)));
    // Only five bytes are carried per record: the last three of `back` keep their zeros although
    // the source had 6, 7 and 8 there.
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 8), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0, 0, 0}));
    ClearList();
}

TEST(ThreadOptimizer, TheParametersComeFromTheSettings)
{
    SettingsProfile& profile = CurrentHost().Profile();
    // One key is enough for the section to exist. Missing numbers then still take their defaults,
    // such as 5 for the range, but missing flags read as 0.
    profile.WriteInt("TH-Optimizer", "TH-Value", 140);
    const CThOptimizer loaded;
    EXPECT_EQ(loaded.Parameters().thValue, 140);
    EXPECT_EQ(loaded.Parameters().range, 5);
    EXPECT_EQ(loaded.Parameters().enableTh + loaded.Parameters().enablePs, 0) << "a flag the section lacks is off";

    CThOptimizer saving;
    // A flag is stored as 0 or 1, so the 7 comes back as 1.
    saving.Parameters().enableStitchType = 7;
    saving.SaveParameters();
    EXPECT_EQ(profile.GetInt("TH-Optimizer", "Enable Stitch type", -1), 1);
    EXPECT_EQ(profile.GetInt("TH-Optimizer", "Optimization enable range", -1), 30);
    for (const char* key : {"Optimization enable range", "Range of optimation", "TH-Value", "PS-Value", "Stitch type",
             "Enable TH-Value", "Enable PS-Value", "Enable Stitch type", "Enable Pragma"})
        profile.RemoveKey("TH-Optimizer", key);
    // With the last key removed the section is gone, and the feed flag is 1 again instead of 0.
    EXPECT_EQ(CThOptimizer().Parameters().enableTh, 1) << "without the section the defaults stay";
}

TEST(ThreadOptimizer, AFileRunRewritesThePatternFileAndAppendsItsLog)
{
    TempFolder folder;
    const auto path = folder / "shc.pat";
    std::vector<std::uint8_t> bytes;
    for (const RecordBytes& record : Pattern(31))
        bytes.insert(bytes.end(), record.begin(), record.end());
    // Two loose bytes follow 36 whole records, 182 bytes in all. The rewritten file holds 40
    // records or 200 bytes.
    bytes.push_back(0x77);
    bytes.push_back(0x78);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    CThOptimizer optimizer;
    // This replaces the whole parameter set, including what the constructor loaded, so the log and
    // check flags have to be set after it.
    optimizer.Parameters() = RangeThree();
    optimizer.Parameters().writeLog = 1;
    optimizer.Parameters().checkFile = 1;
    optimizer.SetInputPath(path);
    ASSERT_TRUE(optimizer.RunFile());
    const Records written = ReadPatternRecords(path);
    EXPECT_EQ(written.size(), Pattern(31).size() + 4);
    EXPECT_EQ(std::filesystem::file_size(path) % 5, 0u) << "the part record at the end is dropped";

    std::ifstream logFile(folder / "shc.rtf", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(logFile), {}};
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // log begins.
    EXPECT_EQ(log.rfind("**************************************\r\n**** TH-Optimierer by Marwen-Tosk ****\r\n", 0), 0u);
    EXPECT_NE(log.find("\r\nThWert: 120, aktiv "), std::string::npos);
    EXPECT_NE(log.find("Optimiere Mov  1 New Steps: 31"), std::string::npos);
    EXPECT_NE(log.find("X = ge\xE4nderte Stiche = OK  \r\n"), std::string::npos) << "the log is Latin-1";

    // Five records and a part one: the part is dropped. Four are refused, the file untouched.
    const auto few = folder / "few.pat";
    // 27 bytes are five records and two loose bytes. Five are just enough, and the rewritten file
    // keeps 5 * 5 = 25 bytes.
    std::ofstream(few, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 27);
    optimizer.SetInputPath(few);
    EXPECT_TRUE(optimizer.RunFile());
    EXPECT_EQ(std::filesystem::file_size(few), 25u);
    // 24 bytes hold only four whole records. The run is refused before the file is written, so
    // even the loose four bytes stay.
    std::ofstream(few, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 24);
    EXPECT_FALSE(optimizer.RunFile());
    EXPECT_EQ(std::filesystem::file_size(few), 24u);
}

} // namespace
} // namespace corvantia::thopti
