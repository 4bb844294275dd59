/*
 * Checks the stored form of the design notes byte by byte, for the current and the first layout
 * and for damaged input. Store and Load wrap an in-memory archive; Load is told the schema
 * separately from the bytes.
 */
#include "styles/DesignNotes.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::vector<std::uint8_t> Store(const std::u16string& text, int downRevIndex)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.SetDownRevIndex(downRevIndex);
        CDesignNotes notes;
        notes.m_notes = text;
        notes.Serialize(ar);
        // The archive is closed and gone before the file's bytes are read.
        ar.Close();
    }
    return file.Bytes();
}

std::u16string Load(std::vector<std::uint8_t> bytes, std::uint32_t schema)
{
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(schema);
    CDesignNotes notes;
    // Shows whether Serialize set the text or left it alone.
    notes.m_notes = u"kept";
    notes.Serialize(ar);
    return notes.m_notes;
}

TEST(DesignNotes, StoresTheCurrentLayoutAndReadsItBack)
{
    const std::vector<std::uint8_t> expected
        = {2, 0, 0, 0, 0, 0xFF, 0xFF, 1, 8, 0, 0, 0, 0xFF, 0xFE, 'a', 0, 'b', 0, 'c', 0};
    EXPECT_EQ(Store(u"abc", -1), expected);
    EXPECT_EQ(Load(expected, 2), u"abc");
    EXPECT_EQ(Load(Store(u"", -1), 2), u"");
}

TEST(DesignNotes, OlderVersionsGetTheFirstLayout)
{
    const auto bytes = Store(u"Hemd", 1);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(Load(bytes, 1), u"Hemd");
    // Index 1 still gets layout 1; index 2 already gets layout 2.
    EXPECT_EQ(Store(u"x", 2)[0], 2);
}

TEST(DesignNotes, BodiesWithoutMarkerAndDamagedLayouts)
{
    // Announces a body of four bytes, which the cases below append without a marker.
    const std::vector<std::uint8_t> head = {2, 0, 0, 0, 0, 0xFF, 0xFF, 1, 4, 0, 0, 0};
    auto wide = head;
    wide.insert(wide.end(), {'a', 0, 'b', 0});
    EXPECT_EQ(Load(wide, 2), u"ab");
    auto narrow = head;
    // Without the marker the bytes decide: a, 0, b, 0 is read as two-byte characters, a, b, 0, 0
    // as single bytes ended by a zero.
    narrow.insert(narrow.end(), {'a', 'b', 0, 0});
    EXPECT_EQ(Load(narrow, 2), u"ab");
    auto empty = head;
    // Sets the length to 0; the notes then keep the text they had.
    empty[8] = 0;
    EXPECT_EQ(Load(empty, 2), u"kept");

    auto cut = head;
    // One byte where four are announced has to throw.
    cut.push_back('a');
    EXPECT_THROW(Load(cut, 2), CArchiveException);
    EXPECT_THROW(Load(head, 3), CArchiveException);
}

} // namespace
} // namespace corvantia
