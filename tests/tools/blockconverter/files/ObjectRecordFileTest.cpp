/*
 * Exercises CObjectRecordFile as a buffer with a read position: loading a whole file, seeking by
 * byte and by record, converting old single stitches, and refusing broken input. Header and
 * AddRecord assemble the bytes, and Write stores them as design.obj and returns the path for the
 * constructor. Loading leaves the position at the end of the data, so the tests seek before they
 * read records.
 */
#include "tools/blockconverter/files/ObjectRecordFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace corvantia::kestrol {
namespace {

using corvantia::testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

Bytes Header(std::uint8_t version)
{
    Bytes header(CObjectRecordFile::kHeaderSize, 0);
    header[0] = CObjectRecordFile::kFileKind;
    header[1] = version;
    return header;
}

// length must not be negative, since it is cast to an unsigned size for the body. It excludes the
// two length words, so a record takes length + 8 bytes.
void AddRecord(Bytes& file, std::int32_t length, std::uint8_t fill = 0)
{
    const auto put = [&file](std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            file.push_back(std::uint8_t(v >> (8 * k)));
    };
    put(length);
    file.insert(file.end(), std::size_t(length), fill);
    put(length);
}

std::string Write(const TempFolder& folder, const Bytes& bytes)
{
    const auto path = (folder / "design.obj").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST(ObjectRecordFile, LoadsWholeWithRoomBehind)
{
    TempFolder folder;
    Bytes bytes = Header(40);
    AddRecord(bytes, 16);
    // The second body fills the file to exactly 1000 bytes: 102 for the header, 24 for the first
    // record, 8 for the length words and 866 for the body.
    AddRecord(bytes, 1000 - 102 - 24 - 8);
    ASSERT_EQ(bytes.size(), 1000U);
    CObjectRecordFile file(Write(folder, bytes).c_str());
    EXPECT_EQ(file.IsLoaded(), 1);
    // The buffer holds 100000 bytes more than the file.
    EXPECT_EQ(file.GetCapacity(), 101000);
    EXPECT_EQ(file.GetSize(), 1000);
    EXPECT_EQ(file.GetPosition(), 1000);

    ASSERT_EQ(file.Seek(998), 1);
    // A four byte read from 998 ends at 1002, beyond the size of 1000 but within the capacity. The
    // next read starts at 1002 and fails.
    std::int32_t value = 0;
    EXPECT_EQ(file.ReadInt(value), 1) << "only the start of a read is tested";
    EXPECT_EQ(file.GetPosition(), 1002);
    EXPECT_EQ(file.ReadInt(value), 0);

    ObjectFileHeader header;
    EXPECT_EQ(file.ReadHeader(header), 1);
    // ReadHeader takes its data from the start of the buffer and leaves the position as it was.
    EXPECT_EQ(file.GetPosition(), 1002);
}

TEST(ObjectRecordFile, NavigatesRecords)
{
    TempFolder folder;
    Bytes bytes = Header(40);
    AddRecord(bytes, 16);
    AddRecord(bytes, 200);
    CObjectRecordFile file(Write(folder, bytes).c_str());
    // The second argument picks the base: 0 the first record, 1 the current one, 2 the end.
    // Records begin at 102 and 102 + 24 = 126, and the data ends at 126 + 208 = 334. Seeking to
    // the first record again when already there returns 0.
    EXPECT_EQ(file.SeekRecord(0, 0), 1) << "from the end to the first record";
    EXPECT_EQ(file.GetPosition(), 102);
    EXPECT_EQ(file.SeekRecord(0, 0), 0);
    EXPECT_EQ(file.SeekRecord(2, 0), 1);
    EXPECT_EQ(file.GetPosition(), 334);
    EXPECT_EQ(file.SeekRecord(-1, 2), 1);
    EXPECT_EQ(file.GetPosition(), 126);
    EXPECT_EQ(file.SeekRecord(-1, 1), 1);
    EXPECT_EQ(file.GetPosition(), 102);
    EXPECT_EQ(file.PreviousRecord(), 0);
    EXPECT_EQ(file.GetPosition(), 102);
    EXPECT_EQ(file.SeekRecord(1, 1), 1);
    EXPECT_EQ(file.GetPosition(), 126);
    EXPECT_EQ(file.SeekRecord(3, 2), 0) << "no such pair";
}

TEST(ObjectRecordFile, ConvertsVersionThirtySingleStitches)
{
    TempFolder folder;
    Bytes bytes = Header(30);
    Bytes old(40, 0);
    const std::int32_t index = 7;
    // The old body has the index at 2, five 16-bit values at 6 and the flag at 20; the rest of its
    // 40 bytes is dropped.
    std::memcpy(old.data() + 2, &index, 4);
    const std::int16_t values[5] = {1, 2, 8, 300, -40};
    std::memcpy(old.data() + 6, values, 10);
    old[20] = 5;
    const std::int32_t length = 40;
    const auto* l = reinterpret_cast<const std::uint8_t*>(&length);
    bytes.insert(bytes.end(), l, l + 4);
    bytes.insert(bytes.end(), old.begin(), old.end());
    bytes.insert(bytes.end(), l, l + 4);

    CObjectRecordFile file(Write(folder, bytes).c_str());
    // The record shrinks in memory from 48 to 24 bytes, while the version still reads 30.
    ASSERT_EQ(file.GetSize(), 102 + 24);
    EXPECT_EQ(file.GetVersion(), 30);
    ASSERT_EQ(file.Seek(102), 1);
    std::int32_t lead = 0, recordIndex = 0;
    std::int16_t read[5] = {};
    // spare starts at 9 so that the 0 expected below must come from the file.
    std::uint8_t flag = 0, spare = 9;
    EXPECT_EQ(file.ReadInt(lead), 1);
    EXPECT_EQ(lead, 16);
    EXPECT_EQ(file.ReadInt(recordIndex), 1);
    EXPECT_EQ(recordIndex, 7);
    EXPECT_EQ(file.Read(read, 10), 1);
    EXPECT_EQ(read[3], 300);
    EXPECT_EQ(read[4], -40);
    file.ReadByte(flag);
    file.ReadByte(spare);
    EXPECT_EQ(flag, 5);
    EXPECT_EQ(spare, 0);
}

TEST(ObjectRecordFile, HeaderNamesAndBrokenFiles)
{
    TempFolder folder;
    Bytes bytes = Header(40);
    // A name found at offset 56 is moved to the front of the name field, which begins at 12, and
    // its old place at index 56 - 12 = 44 is cleared.
    std::memcpy(bytes.data() + 56, "Rosebud", 7);
    const std::int16_t origin[4] = {100, 50, 5, 143};
    std::memcpy(bytes.data() + 2, origin, sizeof origin);
    CObjectRecordFile file(Write(folder, bytes).c_str());
    ObjectFileHeader header;
    ASSERT_EQ(file.ReadHeader(header), 1);
    EXPECT_STREQ(header.name.data(), "Rosebud");
    EXPECT_EQ(header.name[56 - 12], 0);
    EXPECT_EQ(header.OriginX(), 105);
    EXPECT_EQ(header.OriginY(), 193);

    Bytes cut = Header(40);
    AddRecord(cut, 200);
    // The record still claims 200 bytes, so it would end at 310 in a file of 300.
    cut.resize(cut.size() - 10);
    EXPECT_EQ(CObjectRecordFile(Write(folder, cut).c_str()).IsLoaded(), 0) << "a record past the end";
    EXPECT_EQ(CObjectRecordFile((folder / "absent").c_str()).IsLoaded(), 0);

    CObjectRecordFile written;
    written.Create();
    EXPECT_EQ(written.WriteInt(0x11223344), 1);
    EXPECT_EQ(written.GetSize(), 4);
    // Four bytes are too few for a header of 102.
    EXPECT_EQ(written.ReadHeader(header), 0);
}

} // namespace
} // namespace corvantia::kestrol
