/*
 * Checks how letters are stored in alphabets and read back, from a single payload up to whole
 * files in a temporary folder. The tests build a letter from a few points, write it into a
 * container or a compound file, open that file by name through an alphabet map, and compare the
 * points that return. Changes made through the alphabet are checked by opening the file again, so
 * they must have reached the disk. The fixture supplies the registered classes, the shared
 * defaults and a recorder for prompts.
 */
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/container/OfaFile.h"
#include "lettering/fonts/FontCharacterCodes.h"
#include "lettering/letters/LetterPayload.h"
#include "lettering/letters/LetterSave.h"
#include "nativefile/CompoundFile.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/LetteringParams.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

using testing::TempFolder;

// Reads in binary so that no byte is translated. A file that can't be opened gives an empty
// vector.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, so the file is closed, and complete, when this statement ends.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class Alphabets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterObjectBaseClasses();
        RegisterDesignCoreClasses();
        RegisterRunClasses();
        RegisterLetterClasses();
        RegisterAlphabetTexts();
    }
    // The recorder is a member of the fixture, so TearDown clears the pointer to it before the
    // fixture is destroyed.
    void SetUp() override { SetCurrentPrompts(&prompts); }
    void TearDown() override { SetCurrentPrompts(nullptr); }

    /// A letter of one walk through the points.
    static std::unique_ptr<CLetterSave> Letter(std::initializer_list<CPoint2D> points)
    {
        auto letter = std::make_unique<CLetterSave>();
        auto walk = std::make_unique<CWalk>(&defaults);
        for (const CPoint2D& p : points)
            walk->m_mainPoints.Append(p, PointKind::Corner);
        letter->GetObjects().push_back(std::move(walk));
        return letter;
    }

    // Gives no points unless the letter holds exactly one object and that object is a walk. A
    // wrong letter thus fails the comparison in the test instead of being read through a null
    // pointer.
    static std::vector<CPoint2D> WalkPoints(const CLetterSave& letter)
    {
        std::vector<CPoint2D> points;
        if (letter.GetObjects().size() != 1)
            return points;
        const auto* walk = dynamic_cast<const CWalk*>(letter.GetObjects().front().get());
        if (!walk)
            return points;
        for (std::size_t i = 0; i < walk->m_mainPoints.size(); ++i)
            points.push_back(walk->m_mainPoints[i]->GetPoint());
        return points;
    }

    /// The letter as an older alphabet kept it: through the class archive.
    static std::vector<std::uint8_t> ClassArchiveLetter(CLetterSave& letter)
    {
        CMemFile file;
        {
            CArchive archive(&file, CArchive::store);
            letter.Serialize(archive);
            // The archive is flushed and destroyed before the bytes are taken, so nothing is left
            // in its buffer.
            archive.Flush();
        }
        return file.Bytes();
    }

    // Static because the static Letter function hands its address to the walks it makes; it
    // outlives them all.
    static inline CPrjDefaults defaults;
    RecordingPrompts prompts;
    TempFolder folder;
};

TEST_F(Alphabets, ALetterPayloadHoldsItsCompressedXmlAndReadsBack)
{
    auto letter = Letter({{0, 0}, {100, 250}, {200, 0}});
    const auto payload = WriteLetterPayload(*letter, &defaults);
    // The head takes 16 bytes, with the compressed length in its last four. This check must come
    // first, as the copy below reads bytes 12 to 15.
    ASSERT_GT(payload.size(), 16u);
    EXPECT_EQ(std::memcmp(payload.data(), "LTR1", 4), 0);
    std::uint32_t compressed = 0;
    std::memcpy(&compressed, payload.data() + 12, 4);
    EXPECT_EQ(compressed, payload.size() - 16);

    CLetterSave read;
    ASSERT_TRUE(ReadLetterPayload(payload, read, &defaults));
    EXPECT_EQ(WalkPoints(read), (std::vector<CPoint2D>{{0, 0}, {100, 250}, {200, 0}}));

    // A payload whose compressed text is damaged, or whose XML lacks its elements, reads as an empty letter.
    auto damaged = payload;
    // Byte 20 lies behind the 16-byte head, so only the compressed text is spoilt.
    damaged[20] ^= 0xFF;
    // The second payload is the signature followed by 0x7FFFFFFF, with nothing behind it.
    for (const auto& bytes : {damaged, std::vector<std::uint8_t>{'L', 'T', 'R', '1', 0xFF, 0xFF, 0xFF, 0x7F}}) {
        CLetterSave empty;
        // A walk is put in beforehand, so that an empty result proves the read cleared the letter
        // and didn't merely leave it alone.
        empty.GetObjects().push_back(std::make_unique<CWalk>());
        EXPECT_TRUE(ReadLetterPayload(bytes, empty, &defaults));
        EXPECT_TRUE(empty.GetObjects().empty());
    }
    CLetterSave other;
    // The signature by itself is refused outright, unlike the two damaged payloads above, which
    // read as empty letters and return true.
    EXPECT_FALSE(ReadLetterPayload(std::vector<std::uint8_t>{'L', 'T', 'R', '1'}, other, &defaults));
}

TEST_F(Alphabets, AContainerAlphabetListsItsCodesAscending)
{
    const auto path = folder / "Block.ofa";
    {
        COfaFile container;
        ASSERT_TRUE(container.Create(path, u""));
        // The codes are written out of order, so an ascending list must come from the alphabet and
        // not from the file. Each letter's second point carries its code and so tells the letters
        // apart.
        for (std::uint16_t code : {66, 65, 97})
            container.WriteLetter(code, WriteLetterPayload(*Letter({{0, 0}, {double(code), 1}}), &defaults), false);
        container.WriteIndex();
    }
    CAlphabetMap map(folder.Path());
    CAlphabetOFA alphabet(&map);
    CAlphabetIdentifier identifier;
    // The name is padded with spaces, yet it must find Block.ofa.
    identifier.AlphabetName = "Block           ";
    identifier.AlphabetType = 2;
    ASSERT_TRUE(alphabet.OpenByIdentifier(identifier, false));
    EXPECT_EQ(alphabet.GetKind(), CAlphabetOFA::ofaKind);
    EXPECT_EQ(alphabet.GetCodes(), (std::vector<std::uint16_t>{65, 66, 97}));
    EXPECT_EQ(alphabet.GetFirstCode(), 65);
    EXPECT_EQ(alphabet.GetLastCode(), 97);
    // The low 16 bits are the index and the high bits are carried through: index 1 gives 66, and
    // 0x20000 stays set.
    EXPECT_EQ(alphabet.GetCodeAt(0x20001), 0x20000 | 66);
    // An index past the three codes gives 0xFFFF, whereas GetLetterAt throws for one.
    EXPECT_EQ(alphabet.GetCodeAt(7), 0xFFFF);
    EXPECT_EQ(map.GetAlphabets(2), std::vector<std::string>{"Block"});
    EXPECT_EQ(alphabet.GetTrueTypeMapPath(), folder.Path() / "Block.ttm") << "beside it, in its map's folder";
    EXPECT_EQ(CAlphabetOFA().GetTrueTypeMapPath().parent_path(), CurrentHost().UserFolder(DataKind::Alphabets, false))
        << "without a map, in the user's alphabet folder";

    const CLetterSave* b = alphabet.GetLetter('B');
    ASSERT_TRUE(b);
    EXPECT_EQ(WalkPoints(*b), (std::vector<CPoint2D>{{0, 0}, {66, 1}}));
    EXPECT_FALSE(alphabet.GetLetter('C'));
    // Fetching a letter by index also makes it the current one: index 2 is code 97.
    ASSERT_TRUE(alphabet.GetLetterAt(2));
    EXPECT_EQ(alphabet.GetCurrentCode(), 97);
    EXPECT_THROW(alphabet.GetLetterAt(3), std::invalid_argument);

    // Adding a code that is already there returns -1 and tells the user, which the recorder
    // catches.
    EXPECT_EQ(alphabet.AddLetter('A'), -1);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Letter already exists in this alphabet.");
    // The result is the new letter's index in the ascending list 65, 66, 67, 97.
    EXPECT_EQ(alphabet.AddLetter('C'), 2);
    EXPECT_TRUE(alphabet.DeleteLetter('A'));
    EXPECT_FALSE(alphabet.DeleteLetter('A'));
    alphabet.Close();

    COfaFile reread;
    ASSERT_TRUE(reread.Open(path, true));
    // The container lists letters in stored order, not by code: 65 is gone from 66, 65, 97, and 67
    // came last.
    EXPECT_EQ(reread.GetLetterCodes(), (std::vector<std::uint16_t>{66, 97, 67}));
}

TEST_F(Alphabets, ACompoundAlphabetBecomesAContainerAtItsFirstStoredLetter)
{
    CompoundStreams streams;
    streams["ALPHDR"] = std::vector<std::uint8_t>(CAlphabetOFA::HeaderBytes, 0);
    streams["65"] = WriteLetterPayload(*Letter({{1, 2}, {3, 4}}), &defaults);
    // A name that begins with digits counts by those digits, so this stream is a second letter 65.
    streams["65b"] = streams["65"];
    streams["x66"] = streams["65"];
    // The letter is kept in the class archive form, so one file mixes both forms and the
    // conversion has to carry both over.
    streams["66"] = ClassArchiveLetter(*Letter({{5, 6}, {7, 8}}));
    const auto path = folder / "Old.ofa";
    WriteBytes(path, WriteCompoundFile(streams));

    CAlphabetMap map(folder.Path());
    CAlphabetOFA alphabet(&map);
    CAlphabetIdentifier identifier;
    identifier.AlphabetName = "Old";
    identifier.AlphabetType = 2;
    ASSERT_TRUE(alphabet.OpenByIdentifier(identifier, false));
    EXPECT_EQ(alphabet.GetCodes(), (std::vector<std::uint16_t>{65, 65, 66})) << "the header and x66 add nothing";
    ASSERT_TRUE(alphabet.GetLetter('B'));
    EXPECT_EQ(WalkPoints(*alphabet.GetCurrentLetter()), (std::vector<CPoint2D>{{5, 6}, {7, 8}}));

    ASSERT_TRUE(alphabet.GetLetter('A'));
    // Moved by 10 so that the stored letter differs from the one in the compound file: (1, 2) must
    // come back as (11, 2).
    alphabet.GetCurrentLetter()->GetObjects().front()->Move(10, 0);
    alphabet.SaveLetter();
    const auto bytes = FileBytes(path);
    ASSERT_GE(bytes.size(), 4u);
    // The file has turned from a compound file into a RIFF container under the same path, and no
    // backup is left beside it.
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Old.ofa.bak"));
    // The two streams of code 65 have become one letter, and the saved letter is still the current
    // one.
    EXPECT_EQ(alphabet.GetCodes(), (std::vector<std::uint16_t>{65, 66}));
    EXPECT_EQ(alphabet.GetCurrentCode(), 'A');

    CAlphabetOFA reopened(&map);
    ASSERT_TRUE(reopened.OpenByIdentifier(identifier, true));
    ASSERT_TRUE(reopened.GetLetter('A'));
    EXPECT_EQ(WalkPoints(*reopened.GetCurrentLetter()), (std::vector<CPoint2D>{{11, 2}, {13, 4}}));
    // Letter B was never saved by itself, so its points show that the conversion took the other
    // letters along.
    ASSERT_TRUE(reopened.GetLetter('B'));
    EXPECT_EQ(WalkPoints(*reopened.GetCurrentLetter()), (std::vector<CPoint2D>{{5, 6}, {7, 8}}));
}

// A TrueType-mapped alphabet of the compound form stores only the letters it had: the font's other letters are
// still made from the font after the conversion, not taken for empty stored letters.
TEST_F(Alphabets, ACompoundMappedAlphabetKeepsOnlyItsOwnLettersWhenConverted)
{
    // The mapped letters come from an installed font, so the test can't run on a machine without
    // it.
    if (GetFontCharacterCodes("DejaVu Sans").empty())
        GTEST_SKIP() << "the font is not installed";
    CompoundStreams streams;
    std::vector<std::uint8_t> header(CAlphabetOFA::HeaderBytes, 0);
    const std::u16string font = u"DejaVu Sans";
    // The font name starts at byte 88 with two bytes for each character, low byte first. The high
    // bytes stay zero, which is right for plain ASCII.
    for (std::size_t i = 0; i < font.size(); ++i)
        header[88 + 2 * i] = static_cast<std::uint8_t>(font[i]);
    streams["ALPHDR"] = header;
    streams["65"] = WriteLetterPayload(*Letter({{1, 2}, {3, 4}}), &defaults);
    const auto path = folder / "Mapped.ttm";
    WriteBytes(path, WriteCompoundFile(streams));

    CAlphabetMap map(folder.Path());
    CAlphabetOFA alphabet(&map);
    CAlphabetIdentifier identifier;
    identifier.AlphabetName = "Mapped";
    identifier.AlphabetType = CAlphabetMap::mappedType;
    ASSERT_TRUE(alphabet.OpenByIdentifier(identifier, false));
    ASSERT_EQ(alphabet.GetKind(), CAlphabetOFA::trueTypeKind);
    // Only one letter is stored, so a count above 50 shows that the font's characters are listed
    // too.
    ASSERT_GT(alphabet.GetLetterCount(), 50);
    ASSERT_TRUE(alphabet.GetLetter('A', false, false, false, nullptr));
    alphabet.GetCurrentLetter()->GetObjects().front()->Move(10, 0);
    alphabet.SaveLetter();

    // The folder must hold this one path, so neither a second alphabet nor a backup may be left
    // behind.
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder.Path()), {}),
        std::vector<std::filesystem::path>{path})
        << "the alphabet stays under its own name";
    COfaFile container;
    ASSERT_TRUE(container.Open(path, true));
    EXPECT_EQ(container.GetLetterCodes(), std::vector<std::uint16_t>{'A'});
    container.Close();
    CAlphabetOFA reopened(&map);
    ASSERT_TRUE(reopened.OpenByIdentifier(identifier, true));
    ASSERT_TRUE(reopened.GetLetter('A', false, false, false, nullptr));
    EXPECT_EQ(WalkPoints(*reopened.GetCurrentLetter()), (std::vector<CPoint2D>{{11, 2}, {13, 4}}));
    // B still has an index, because the font offers it, but no stored letter stands behind it.
    EXPECT_GE(reopened.IndexOfLetter('B'), 0);
    EXPECT_EQ(reopened.GetLetter('B', false, false, false, nullptr), nullptr) << "B is left to the font";
}

TEST_F(Alphabets, AReadOnlyAlphabetStoresNothing)
{
    const auto path = folder / "Fixed.ofa";
    {
        COfaFile container;
        ASSERT_TRUE(container.Create(path, u""));
        // The last argument is true here and no WriteIndex call follows, whereas the container
        // test above passes false and writes the index itself.
        container.WriteLetter('A', WriteLetterPayload(*Letter({{0, 0}, {1, 1}}), &defaults), true);
    }
    // The bytes are taken once the container is closed and compared after the alphabet is closed,
    // so a write made on closing would show as well.
    const auto before = FileBytes(path);
    CAlphabetMap map(folder.Path());
    CAlphabetOFA alphabet(&map);
    CAlphabetIdentifier identifier;
    identifier.AlphabetName = "fixed";
    identifier.AlphabetType = 2;
    ASSERT_TRUE(alphabet.OpenByIdentifier(identifier, true)) << "names are found without regard to case";
    auto letter = Letter({{9, 9}});
    EXPECT_FALSE(alphabet.SerializeLetter(true, "65", *letter, true, nullptr));
    alphabet.Close();
    EXPECT_EQ(FileBytes(path), before);

    identifier.AlphabetName = "../Fixed";
    EXPECT_FALSE(alphabet.OpenByIdentifier(identifier, true)) << "a name never leaves the alphabet folder";
}

TEST_F(Alphabets, TheHeaderNameKeepsThirtyNineUnits)
{
    CAlphabetOFA alphabet;
    alphabet.SetHeaderName(std::u16string(50, u'n'));
    const auto& header = alphabet.GetHeader();
    EXPECT_EQ(header[0] | (header[1] << 8), 176);
    EXPECT_EQ(header[2], 1);
    // Unit 38, the last one kept, lies at byte 164. Unit 39 must be zero, as it ends the name.
    EXPECT_EQ(header[88 + 2 * 38], 'n');
    EXPECT_EQ(header[88 + 2 * 39], 0);
    EXPECT_EQ(alphabet.GetName(), std::string(39, 'n'));
}

} // namespace
} // namespace corvantia
