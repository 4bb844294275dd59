/*
 * Checks the RIFF-based alphabet container byte by byte as well as through its own calls. The
 * tests create or open a COfaFile, write and delete letters, and compare its block list with fixed
 * offsets, with raw file bytes or with what a second COfaFile reads back. The expected offsets
 * build on one another: a chunk takes 8 header bytes plus its size, and the first one starts 12
 * bytes after the start of the letter list. A change to the skeleton or to the growth rule
 * therefore shifts numbers in several tests at once.
 */
#include "lettering/container/OfaFile.h"

#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

using testing::TempFolder;

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // Copying avoids an unaligned read, since an offset need not be a multiple of 4. The value
    // takes the host's byte order, so the expected numbers hold on a little-endian machine. The
    // caller must keep offset + 4 within the bytes.
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller opens it. An empty vector still creates the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<std::uint8_t> Letter(std::size_t length, std::uint8_t fill = 0x5A)
{
    // Parentheses choose the constructor with count and value; braces would ask for a list of two
    // elements.
    return std::vector<std::uint8_t>(length, fill);
}

std::vector<std::uint8_t> ReadBack(COfaFile& alphabet, std::uint16_t code)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(alphabet.GetLetterLength(code)));
    // The buffer shrinks to the count ReadLetter returns, so a short read shows up as a different
    // length in the comparison.
    bytes.resize(static_cast<std::size_t>(alphabet.ReadLetter(code, bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

// One chunk of the letter list, reduced to what the tests compare. Code 0 marks a free chunk. The
// offset is that of the chunk's header and the size leaves out the 8 header bytes, so the next
// chunk begins at offset + 8 + size.
struct BlockShape {
    std::uint16_t code;
    std::int64_t offset;
    std::int64_t size;
    bool operator==(const BlockShape&) const = default;
};

std::vector<BlockShape> Shape(const COfaFile& alphabet)
{
    std::vector<BlockShape> shape;
    for (const OfaBlock& block : alphabet.GetBlocks())
        shape.push_back({block.code, block.offset, block.size});
    return shape;
}

TEST(OfaFile, ANewAlphabetHoldsItsFontNameAndAnEmptyList)
{
    TempFolder folder;
    const struct {
        std::u16string name;
        // With no name the info part is just the JUNK chunk, 8 + 112 = 120 bytes. "Arial" adds 20
        // more. The list starts at 20 + infoSize, which gives 140 and 160.
        std::uint32_t infoSize;
        std::int64_t listAt;
    } cases[] = {{u"", 120, 140}, {u"Arial", 140, 160}};
    for (const auto& c : cases) {
        const auto path = folder / "new.ofa";
        COfaFile alphabet;
        ASSERT_TRUE(alphabet.Create(path, c.name));
        const auto bytes = FileBytes(path);
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.listAt + 12));
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF\x10\0\0\0OFA9INFO", 16), 0);
        EXPECT_EQ(U32At(bytes, 16), c.infoSize);
        EXPECT_EQ(std::memcmp(bytes.data() + c.listAt, "LIST\x04\0\0\0LTRS", 12), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + c.listAt - 120, "JUNK\x70\0\0\0", 8), 0);

        alphabet.WriteLetter('A', Letter(20), true);
        EXPECT_EQ(alphabet.GetBlocks().front().offset, c.listAt + 12) << "the first letter follows the list type";
        alphabet.Close();

        COfaFile reread;
        ASSERT_TRUE(reread.Open(path, true));
        EXPECT_EQ(reread.GetFontName(), c.name);
        EXPECT_EQ(reread.GetInfoPosition(), 12);
        EXPECT_EQ(reread.GetListPosition(), c.listAt);
        EXPECT_EQ(reread.GetLetterCodes(), std::vector<std::uint16_t>{'A'});
    }
}

TEST(OfaFile, AnEmptyFileBecomesAnEmptyAlphabet)
{
    TempFolder folder;
    const auto path = folder / "empty.ofa";
    WriteBytes(path, {});
    COfaFile readOnly;
    EXPECT_FALSE(readOnly.Open(path, true)) << "a read-only file cannot take the skeleton";

    COfaFile alphabet;
    ASSERT_TRUE(alphabet.Open(path, false));
    EXPECT_EQ(alphabet.GetLetterCount(), 0);
    alphabet.Close();
    // The same 140 + 12 bytes that Create writes for an empty font name.
    EXPECT_EQ(FileBytes(path).size(), 152u);
}

TEST(OfaFile, ALetterKeepsItsChunkWhileItFitsAndMovesWhenItOutgrowsIt)
{
    TempFolder folder;
    const auto path = folder / "grow.ofa";
    COfaFile alphabet;
    ASSERT_TRUE(alphabet.Create(path, u"Arial"));
    alphabet.WriteLetter('A', Letter(1000), true);
    EXPECT_EQ(Shape(alphabet), (std::vector<BlockShape>{{'A', 172, 1500}}));
    // 1484 is the longest letter that stays in a chunk of 1500; a rewritten letter cannot use the
    // last 16 bytes.
    alphabet.WriteLetter('A', Letter(1484, 1), true);
    EXPECT_EQ(Shape(alphabet), (std::vector<BlockShape>{{'A', 172, 1500}}));
    // One byte more forces a move. The old chunk stays as a free one, and the new chunk starts at
    // 172 + 8 + 1500 = 1680 with 1485 * 1.5 = 2227.5 rounded up to the even 2228.
    alphabet.WriteLetter('A', Letter(1485, 2), true);
    EXPECT_EQ(Shape(alphabet), (std::vector<BlockShape>{{0, 172, 1500}, {'A', 1680, 2228}}));
    alphabet.Close();

    const auto bytes = FileBytes(path);
    EXPECT_EQ(std::memcmp(bytes.data() + 172, "JUNK", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 1680, "CHA\0", 4), 0);
    // The letter table follows the last chunk and lies outside the list. With one letter it holds
    // 12 bytes, and the RIFF size counts it but not the first 8 bytes of the file.
    const std::size_t tableAt = 1680 + 8 + 2228;
    EXPECT_EQ(std::memcmp(bytes.data() + tableAt, "LTBL\x0c\0\0\0", 8), 0);
    EXPECT_EQ(U32At(bytes, 4), tableAt + 8 + 12 - 8);
    EXPECT_EQ(U32At(bytes, 164), tableAt - 160 - 8) << "the list size covers every chunk";

    COfaFile reread;
    ASSERT_TRUE(reread.Open(path, true));
    EXPECT_EQ(Shape(reread), (std::vector<BlockShape>{{0, 172, 1500}, {'A', 1680, 2228}}));
    EXPECT_EQ(ReadBack(reread, 'A'), Letter(1485, 2));
}

TEST(OfaFile, RequestsTakeTheBestFittingFreeChunkAndSplitOnlyLargeOnes)
{
    // Letters of 200, 10, 133 and 10 bytes get chunks of 300, 36, 200 and 36; freeing the first and third leaves
    // free chunks of 300 and 200 apart.
    const struct {
        // Both requests go to the chunk of 200, the tighter fit. 60 bytes need 90, and the
        // remaining 200 - 90 - 8 = 102 become a free chunk at 524 + 98 = 622. 70 bytes need 106,
        // which would leave only 86, so the letter keeps all 200.
        std::uint32_t request;
        std::vector<BlockShape> expected;
    } cases[] = {
        {60, {{0, 172, 300}, {'x', 480, 36}, {'N', 524, 90}, {0, 622, 102}, {'y', 732, 36}}},
        {70, {{0, 172, 300}, {'x', 480, 36}, {'N', 524, 200}, {'y', 732, 36}}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        COfaFile alphabet;
        ASSERT_TRUE(alphabet.Create(folder / "split.ofa", u"Arial"));
        alphabet.WriteLetter('a', Letter(200), false);
        alphabet.WriteLetter('x', Letter(10), false);
        alphabet.WriteLetter('b', Letter(133), false);
        alphabet.WriteLetter('y', Letter(10), false);
        ASSERT_TRUE(alphabet.DeleteLetter('a'));
        ASSERT_TRUE(alphabet.DeleteLetter('b'));
        alphabet.WriteLetter('N', Letter(c.request), true);
        EXPECT_EQ(Shape(alphabet), c.expected) << c.request;

        COfaFile reread;
        ASSERT_TRUE(reread.OpenMemory(alphabet.GetImage().data(), alphabet.GetImage().size()));
        EXPECT_EQ(Shape(reread), c.expected) << "the chunks on disk are those in memory";
        EXPECT_EQ(ReadBack(reread, 'N'), Letter(c.request));
    }
}

TEST(OfaFile, NewChunksHaveRoomForHalfAgainTheirLetter)
{
    // Half again the length, rounded up to an even size: 13 gives 19.5 and so 20, 101 gives 151.5
    // and so 152. Lengths of 8 and 12 get 36 instead.
    const std::pair<std::uint32_t, std::int64_t> cases[]
        = {{8, 36}, {12, 36}, {13, 20}, {14, 22}, {100, 150}, {101, 152}};
    for (const auto& [length, room] : cases) {
        TempFolder folder;
        COfaFile alphabet;
        ASSERT_TRUE(alphabet.Create(folder / "room.ofa", u""));
        alphabet.WriteLetter('A', Letter(length), true);
        EXPECT_EQ(alphabet.GetBlocks().front().size, room) << length;
    }
}

TEST(OfaFile, AFreedLetterJoinsTheFreeChunkInFrontOfItOnly)
{
    TempFolder folder;
    COfaFile alphabet;
    ASSERT_TRUE(alphabet.Create(folder / "free.ofa", u""));
    for (std::uint16_t code : {'A', 'B', 'C', 'D'})
        alphabet.WriteLetter(code, Letter(100), false);
    alphabet.WriteIndex();
    ASSERT_TRUE(alphabet.DeleteLetter('A'));
    ASSERT_TRUE(alphabet.DeleteLetter('B'));
    // Each chunk takes 8 + 150 bytes. B's chunk merges into the free one before it, header
    // included: 150 + 8 + 150 = 308.
    EXPECT_EQ(Shape(alphabet), (std::vector<BlockShape>{{0, 152, 308}, {'C', 468, 150}, {'D', 626, 150}}));
    ASSERT_TRUE(alphabet.DeleteLetter('D'));
    ASSERT_TRUE(alphabet.DeleteLetter('C'));
    // D was freed while C was still in use, so it stayed apart. Freeing C extends the chunk in
    // front to 308 + 8 + 150 = 466 but does not take in the free chunk behind it.
    EXPECT_EQ(Shape(alphabet), (std::vector<BlockShape>{{0, 152, 466}, {0, 626, 150}}));
    EXPECT_FALSE(alphabet.DeleteLetter('C'));
    EXPECT_EQ(alphabet.GetLetterCount(), 0);
    EXPECT_EQ(alphabet.ReadLetter('C', nullptr, 0), 0);
}

TEST(OfaFile, OnlyRiffFilesWithALetterListOpen)
{
    TempFolder folder;
    const auto path = folder / "a.ofa";
    {
        COfaFile alphabet;
        ASSERT_TRUE(alphabet.Create(path, u"Arial"));
        alphabet.WriteLetter('Q', Letter(40), true);
    }
    const auto good = FileBytes(path);
    for (std::size_t i = 0; i < 4; ++i) {
        auto bad = good;
        // Flipping this bit turns one capital of "RIFF" into a small letter, so the signature
        // check must respect case in all four places.
        bad[i] ^= 0x20;
        COfaFile alphabet;
        EXPECT_FALSE(alphabet.OpenMemory(bad.data(), bad.size())) << i;
    }
    auto otherForm = good;
    std::memcpy(otherForm.data() + 8, "XYZW", 4);
    auto staleSize = good;
    // 16 is the size a newly created file carries. It is too small once a letter is stored, so
    // opening must not rely on this field.
    staleSize[4] = 16;
    staleSize[5] = staleSize[6] = staleSize[7] = 0;
    for (const auto* bytes : {&otherForm, &staleSize}) {
        COfaFile alphabet;
        ASSERT_TRUE(alphabet.OpenMemory(bytes->data(), bytes->size()));
        EXPECT_EQ(alphabet.GetFontName(), u"Arial");
        EXPECT_EQ(ReadBack(alphabet, 'Q'), Letter(40));
    }
    auto noList = good;
    // The list starts at 160 for "Arial", and its type follows 8 bytes later.
    std::memcpy(noList.data() + 168, "LTRX", 4);
    COfaFile alphabet;
    EXPECT_FALSE(alphabet.OpenMemory(noList.data(), noList.size()));
    EXPECT_FALSE(alphabet.Open(folder / "missing.ofa", false));
    alphabet.WriteLetter('Q', Letter(8), true);
    EXPECT_EQ(alphabet.GetLetterCount(), 0) << "nothing is open: nothing is written";
}

std::size_t RefusingGate(std::uint64_t, std::size_t)
{
    return 0;
}

TEST(OfaFile, AFailedWriteLeavesTheEarlierAlphabet)
{
    TempFolder folder;
    const auto path = folder / "kept.ofa";
    COfaFile alphabet;
    ASSERT_TRUE(alphabet.Create(path, u""));
    alphabet.WriteLetter('A', Letter(30, 7), true);
    const auto before = FileBytes(path);

    // The gate stays in force until it is replaced, so the earlier one must be put back or later
    // writes would be refused too. EXPECT_THROW lets the test go on to that step even when the
    // expectation fails.
    const FileWriteGate earlier = SetFileWriteGate(&RefusingGate);
    EXPECT_THROW(alphabet.WriteLetter('B', Letter(30), true), CArchiveException);
    SetFileWriteGate(earlier);
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary is left";

    COfaFile readOnly;
    ASSERT_TRUE(readOnly.Open(path, true));
    EXPECT_EQ(readOnly.GetLetterCodes(), std::vector<std::uint16_t>{'A'});
    EXPECT_THROW(readOnly.WriteLetter('B', Letter(30), true), CArchiveException);
    EXPECT_THROW(readOnly.DeleteLetter('A'), CArchiveException);
}

} // namespace
} // namespace corvantia
