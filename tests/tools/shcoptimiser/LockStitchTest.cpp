/*
 * Runs the lock-in and lock-out optimisers over small hand-built patterns and compares the records
 * that come out. Block and BetweenMoves wrap a run of stitches into a pattern, LockContext
 * supplies settings with pattern files on disk, and Pass sends the records through one optimiser.
 * The last test goes through shcOpt instead, which works on a context of its own and has to be
 * given the same file names. A lock block must not shift what follows it, so SumOf compares the
 * total displacement before and after.
 */
#include "ShcOptimiserSupport.h"

#include "support/TempFolder.h"
#include "tools/shcoptimiser/context/Context.h"
#include "tools/shcoptimiser/lock/LockStitchOptimizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace corvantia::shcopt {
namespace {

using corvantia::testing::TempFolder;
using testing::Header;
using testing::Mark;
using testing::Move;
using testing::Records;
using testing::Stitch;

const Records kSix
    = {Stitch(10, 40), Stitch(12, -40), Stitch(10, 40), Stitch(12, -40), Stitch(10, 40), Stitch(12, -40)};

// Puts the records into one closed design block. The arrangement mark after the end is needed: a
// pattern that stops at kEnd makes the pass return -1, as the unended case below shows.
Records Block(const Records& inside)
{
    Records records = Header();
    records.push_back(Mark(code::kDesign, 0, 1));
    records.insert(records.end(), inside.begin(), inside.end());
    records.push_back(Mark(code::kEnd));
    records.push_back(Mark(code::kArrangement, 0, 1));
    return records;
}

// The two moves bound the run. The second one takes up the displacement that a lock-out block
// adds, so its value changes in the expected output while the first stays as it is.
Records BetweenMoves(Records inside)
{
    Records records = {Move(100, 0)};
    records.insert(records.end(), inside.begin(), inside.end());
    records.push_back(Move(0, 100));
    return records;
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is complete before a
    // pass opens the file.
    std::ofstream(path, std::ios::binary) << text;
}

// Widens the path byte by byte and stops after 199 units. No terminator is written, so the field
// has to be zero behind the text already. The cast to unsigned char keeps bytes from 0x80 up from
// being widened as negative numbers.
void SetWide(std::uint16_t* field, const std::filesystem::path& path)
{
    const std::string text = path.string();
    for (std::size_t i = 0; i < text.size() && i < 199; ++i)
        field[i] = static_cast<unsigned char>(text[i]);
}

/// A context whose lock-in and lock-out patterns have three points, and which places no lock block in runs of
/// fewer than four stitches.
struct LockContext {
    // The context holds only the paths of the pattern files, so the folder has to live as long as
    // the passes that read them.
    TempFolder folder;
    ShcOptContext context{};

    LockContext()
    {
        // The defaults go in first, so that the settings made below are the ones that stay.
        SetDefaults(context, ThOptiParams{});
        WriteText(folder / "lock.txt", "3 1\n-3 1\n3 1\n");
        SetWide(context.lockInFile, folder / "lock.txt");
        SetWide(context.lockOutFile, folder / "lock.txt");
        context.lockOutPatternOn = 1;
    }
};

// WriteTo is called whatever Run returned, so a caller has to check the first member before
// relying on the records in the second.
template <class Optimizer> std::pair<int, Records> Pass(const ShcOptContext& context, const Records& records)
{
    Optimizer optimizer(records);
    const int result = optimizer.Run(context);
    Records out;
    optimizer.WriteTo(out);
    return {result, out};
}

StitchVector SumOf(const Records& records)
{
    StitchVector sum;
    for (const ShcRecord& record : records)
        if (record.Code() < code::kComment) {
            sum.x = static_cast<std::int16_t>(sum.x + record.Dx());
            sum.y = static_cast<std::int16_t>(sum.y + record.Dy());
        }
    return sum;
}

TEST(LockStitch, PatternFilesGiveScaledPoints)
{
    TempFolder folder;
    WriteText(folder / "two.txt", "10 5\n20   -5 and more\n");
    // Scaled values lose their fraction toward zero: 5 * 1.5 = 7.5 gives 7, and -7.5 gives -7
    // where rounding down would give -8. Text after the second number is ignored.
    EXPECT_EQ(ReadLockPattern(folder / "two.txt", 1.5), (std::vector<StitchVector>{{15, 7}, {30, -7}}));
    std::string many;
    for (int i = 0; i < 101; ++i)
        many += "1 2\n";
    WriteText(folder / "many.txt", many);
    // The reader stops at 100 points, so one of the 101 lines is left out.
    EXPECT_EQ(ReadLockPattern(folder / "many.txt", 1.0).size(), 100u);
    WriteText(folder / "last.txt", "1 2\n3 4");
    EXPECT_EQ(ReadLockPattern(folder / "last.txt", 1.0).size(), 2u) << "a last line without its line feed";
    WriteText(folder / "empty.txt", "");
    EXPECT_TRUE(ReadLockPattern(folder / "empty.txt", 1.0).empty());
    EXPECT_TRUE(ReadLockPattern(folder / "none.txt", 1.0).empty());
}

TEST(LockStitch, TheLockInBlockStartsEveryLongEnoughRunAndKeepsThePositionsAfterIt)
{
    LockContext lock;
    // The three pattern points add up to (3, 3), which is taken off the first stitch: (10, 40)
    // leaves (7, 37) behind the closing 72. From the second stitch on, the positions are therefore
    // the old ones.
    const Records input = Block(BetweenMoves(kSix));
    const auto [result, out] = Pass<SC_LockInStitchOptimizer>(lock.context, input);
    ASSERT_EQ(result, 0);
    // MOV, 71, s1 as point 0, two new stitches with points 1 and 2, 72, the rest of s1, s2 ... s6, MOV.
    const Records expected = Block(BetweenMoves({Mark(code::kPragma, 71), Stitch(3, 1), Stitch(-3, 1), Stitch(3, 1),
        Mark(code::kPragma, 72), Stitch(10 - 3, 40 - 3), kSix[1], kSix[2], kSix[3], kSix[4], kSix[5]}));
    EXPECT_EQ(out, expected);
    EXPECT_EQ(SumOf(out), SumOf(input));
    EXPECT_EQ(Pass<SC_LockInStitchOptimizer>(lock.context, out).second, out) << "a second run changes nothing";

    const Records three(kSix.begin(), kSix.begin() + 3);
    EXPECT_EQ(
        Pass<SC_LockInStitchOptimizer>(lock.context, Block(BetweenMoves(three))).second, Block(BetweenMoves(three)))
        << "a run of three stitches is too short";

    // Two stitches are too few for a new block, so the dropped marker is the one difference left
    // to see.
    const Records unclosed = Block(BetweenMoves({Mark(code::kPragma, 71), kSix[0], kSix[1]}));
    EXPECT_EQ(Pass<SC_LockInStitchOptimizer>(lock.context, unclosed).second, Block(BetweenMoves({kSix[0], kSix[1]})))
        << "an opening marker without its closing one goes";
}

TEST(LockStitch, TheLockOutBlockEndsEveryRunWithItsTies)
{
    LockContext lock;
    const Records input = Block(BetweenMoves(kSix));
    const auto [result, out] = Pass<SC_LockOutStitchOptimizer>(lock.context, input);
    ASSERT_EQ(result, 0);
    // The pattern's (3, 3) and the ties, 8 + 4 + 4 = 16 along x, come after the last stitch. The
    // closing move gives both back: (0, 100) becomes (-19, 97).
    const Records expected = Block({Move(100, 0), kSix[0], kSix[1], kSix[2], kSix[3], kSix[4], kSix[5],
        Mark(code::kPragma, 73), Stitch(3, 1), Stitch(-3, 1), Stitch(3, 1), Mark(code::kPragma, 74), Stitch(8, 0),
        Stitch(4, 0), Stitch(4, 0), Move(0 - 3 - 16, 100 - 3)});
    EXPECT_EQ(out, expected);
    EXPECT_EQ(SumOf(out), SumOf(input));
    EXPECT_EQ(Pass<SC_LockOutStitchOptimizer>(lock.context, out).second, out) << "a second run changes nothing";

    // A short stitch along x before the move is taken as a tie already there.
    struct Case {
        StitchVector last;
        std::size_t added;
    };
    // A full block adds 8 records: two markers, three pattern stitches and three ties. With (10,
    // 2) as the last stitch one tie is saved, hence 7, while (10, 30) is too steep to count as
    // one.
    for (const Case& c : {Case{{10, 2}, 7}, Case{{10, 30}, 8}}) {
        Records six = kSix;
        six.back() = Stitch(c.last.x, c.last.y);
        const Records before = Block(BetweenMoves(six));
        const auto [tied, after] = Pass<SC_LockOutStitchOptimizer>(lock.context, before);
        EXPECT_EQ(after.size() - before.size(), c.added) << c.last.y;
        EXPECT_EQ(SumOf(after), SumOf(before));
    }
    lock.context.tie3 = -1;
    const auto [two, twoTies] = Pass<SC_LockOutStitchOptimizer>(lock.context, input);
    EXPECT_EQ(twoTies.size(), out.size() - 1) << "a negative third tie places two";
}

TEST(LockStitch, BlocksMustBeClosedAndExcludedSitesAreLeftAlone)
{
    LockContext lock;
    struct Case {
        const char* name;
        Records records;
        int result;
    };
    Records unended = Header();
    unended.push_back(Mark(code::kDesign, 0, 1));
    unended.insert(unended.end(), kSix.begin(), kSix.end());
    unended.push_back(Mark(code::kEnd));
    const Records noBlock = {Header()[0], Header()[1], Stitch(1, 1), Mark(code::kArrangement, 0, 1)};
    const Case cases[] = {
        {"nothing after the block end", unended, -1},
        {"a block end where a block should start", {Header()[0], Mark(code::kEnd), Mark(code::kDesign)}, -1},
        {"no design block", noBlock, 0},
        {"a block without its end", {Header()[0], Mark(code::kDesign), Stitch(1, 1)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [result, out] = Pass<SC_LockInStitchOptimizer>(lock.context, c.records);
        EXPECT_EQ(result, c.result);
        if (result == 0)
            EXPECT_EQ(out, c.records);
    }

    // Five stitches would be enough for a block, so the 91 in front is what holds it back.
    const Records suspended = Block(
        BetweenMoves({Mark(code::kPragma, 91), kSix[0], kSix[1], kSix[2], kSix[3], kSix[4], Mark(code::kPragma, 90)}));
    EXPECT_EQ(Pass<SC_LockInStitchOptimizer>(lock.context, suspended).second, suspended);
    // The 92 protects the next move even with a stitch between them, and the run after that move
    // gets no lock-in block.
    const Records protectedMove
        = Block({Mark(code::kPragma, 92), Stitch(1, 1), Move(100, 0), kSix[0], kSix[1], kSix[2], kSix[3], kSix[4]});
    EXPECT_EQ(Pass<SC_LockInStitchOptimizer>(lock.context, protectedMove).second, protectedMove);

    lock.context.lockOutFile[0] = 0;
    EXPECT_EQ(Pass<SC_LockOutStitchOptimizer>(lock.context, Block(BetweenMoves(kSix))).first, -1)
        << "no pattern points";
}

TEST(LockStitch, TheLockStitchPassRunsThroughTheDriver)
{
    LockContext lock;
    const Records input = Block(BetweenMoves(kSix));
    // Optimise fetches a fresh default context, so the file names have to be copied over. The
    // arrays are copied whole, with the units behind the text.
    const testing::Run run = testing::Optimise(input, SHCOPT_LOCK_STITCHES, [&](ShcOptContext& c) {
        std::copy(std::begin(lock.context.lockInFile), std::end(lock.context.lockInFile), c.lockInFile);
        std::copy(std::begin(lock.context.lockOutFile), std::end(lock.context.lockOutFile), c.lockOutFile);
        c.lockInOn = 1;
        c.lockOutPatternOn = 1;
    });
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.progress, (std::vector<int>{0, 1, 1}));
    // Lock-in adds 5 records, two markers and three stitches, because the first stitch is split
    // into four. Lock-out adds the 8 counted above.
    EXPECT_EQ(run.written.size(), input.size() + 5 + 8) << "a lock-in and a lock-out block";
    EXPECT_EQ(SumOf(run.written), SumOf(input));
}

} // namespace
} // namespace corvantia::shcopt
