/*
 * Checks how CObjectRecordFile decodes a single record into its public fields, parameters and
 * lists. ObjectRecord and Params assemble the bytes, and OneRecordFile puts a header before them,
 * loads the file and seeks to the record, so a test can go straight to PeekStitchRange or
 * ReadNextRecord. The lists have no sizes of their own: the parameters determine how much is read,
 * so the bytes must agree with them in count and order.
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

void Put16(Bytes& b, std::int16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void Put32(Bytes& b, std::int32_t v)
{
    for (int k = 0; k < 4; ++k)
        b.push_back(std::uint8_t(v >> (8 * k)));
}

/// An object record of the stored type with its parameter record and list bytes.
Bytes ObjectRecord(std::int16_t type, std::int16_t kind, const Bytes& params, const Bytes& lists)
{
    // The two length words lie outside this body. Stitches 10 to 299 are the range that
    // PeekStitchRange reports, both ends included.
    Bytes body(68, 0);
    std::memcpy(body.data() + 2, &type, 2);
    std::memcpy(body.data() + 4, &kind, 2);
    const std::int32_t first = 10, last = 299, marker = 123456789;
    std::memcpy(body.data() + 6, &first, 4);
    std::memcpy(body.data() + 10, &last, 4);
    std::memcpy(body.data() + 24, &marker, 4);
    body.insert(body.end(), params.begin(), params.end());
    body.insert(body.end(), lists.begin(), lists.end());
    Bytes record;
    Put32(record, std::int32_t(body.size()));
    record.insert(record.end(), body.begin(), body.end());
    Put32(record, std::int32_t(body.size()));
    return record;
}

// Parameters left out stay 0, which for a list size means one point and not an empty list.
Bytes Params(std::initializer_list<std::pair<std::size_t, std::int16_t>> values)
{
    Bytes p(158, 0);
    for (const auto& [at, v] : values)
        std::memcpy(p.data() + at, &v, 2);
    return p;
}

/// A loaded file of one record, positioned at that record.
struct OneRecordFile {
    OneRecordFile(const Bytes& record)
    {
        Bytes bytes(102, 0);
        bytes[0] = 11;
        bytes[1] = 40;
        bytes.insert(bytes.end(), record.begin(), record.end());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        file = std::make_unique<CObjectRecordFile>(path.c_str());
        // Needed because loading leaves the position at the end of the data, where there is no
        // record to read.
        file->SeekRecord(0, 0);
    }
    // path is built from folder, so the order of these members matters. Their initialisers run
    // before the constructor body uses them.
    TempFolder folder;
    std::string path = (folder / "objects.obj").string();
    std::unique_ptr<CObjectRecordFile> file;
};

TEST(ObjectRecords, ColumnListsFromAnOddOutlineCount)
{
    Bytes lists;
    for (int i = 0; i < 8; ++i)
        Put16(lists, std::int16_t(100 + i)); // outline
    for (int i = 0; i < 8; ++i)
        Put16(lists, std::int16_t(200 + i)); // second rail
    Put16(lists, 1), Put16(lists, 2); // further, count 0
    for (int i = 0; i < 8; ++i)
        lists.push_back(std::uint8_t(i)); // flags of both rails
    for (int i = 0; i < 4; ++i)
        Put16(lists, std::int16_t(30 + i)); // widths
    lists.push_back(9); // further flags
    for (int i = 0; i < 8; ++i)
        Put16(lists, std::int16_t(-i)); // key points
    // The odd 7 is rounded down to 6, which gives 6 / 2 + 1 = 4 pairs. Hence eight values for each
    // rail, four flags for each rail and four widths.
    const OneRecordFile one(ObjectRecord(9, 0, Params({{0, 7}, {12, 5}}), lists));
    CObjectRecordFile& file = *one.file;
    std::int32_t first = 0, last = 0;
    // Peeking leaves the record in place, so ReadNextRecord below still reads the same one.
    ASSERT_EQ(file.PeekStitchRange(first, last), 1);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last - first + 1, 290);
    ASSERT_EQ(file.ReadNextRecord(), 1);
    EXPECT_EQ(file.hasObject, 1);
    // Stored types are renumbered on reading: 9 becomes 10, while storedType keeps the number from
    // the file.
    EXPECT_EQ(file.objectType, 10);
    EXPECT_EQ(file.storedType, 9);
    EXPECT_EQ(file.Param(0), 6);
    EXPECT_EQ(file.OutlineList()[7], 107);
    EXPECT_EQ(file.SecondRailList()[7], 207);
    // The flags of both rails are stored in one run, so index 3 of the second rail is byte 4 + 3 =
    // 7.
    EXPECT_EQ(file.SecondRailFlags()[3], 7);
    EXPECT_EQ(file.WidthList()[3], 33);
    EXPECT_EQ(file.KeyPointList()[7], -7);
    EXPECT_EQ(file.Param(12), -1) << "no extra list without its flag";
    // Reaching the end of the data shows that the lists took up exactly the bytes stored for them.
    EXPECT_EQ(file.GetPosition(), file.GetSize());
}

TEST(ObjectRecords, OutlinesFromStoredTypeEightTakeTheirEndsAsKeyPoints)
{
    Bytes lists;
    for (const std::int16_t v : {1, 2, 3, 4, 5, 6})
        Put16(lists, v);
    // A size of 4 means 4 / 2 + 1 = 3 points, and the record holds nothing more. The flags
    // therefore read as 0, and the key points are taken from the first point (1, 2) and the last
    // (5, 6).
    const OneRecordFile one(ObjectRecord(8, 3, Params({{0, 4}, {90, 0}}), lists));
    CObjectRecordFile& file = *one.file;
    ASSERT_EQ(file.ReadNextRecord(), 1);
    EXPECT_EQ(file.objectType, 6);
    EXPECT_EQ(file.kindNumber, 11);
    EXPECT_EQ(file.OutlineFlags()[2], 0);
    EXPECT_EQ(file.KeyPointList()[0], 1);
    EXPECT_EQ(file.KeyPointList()[1], 2);
    EXPECT_EQ(file.KeyPointList()[2], 5);
    EXPECT_EQ(file.KeyPointList()[3], 6);
}

TEST(ObjectRecords, ParametersAreTidied)
{
    // Zeros at 28 and 116 are replaced by 100 and 50, while the other values are brought into
    // range: 1500 and 1200 fall to 1000, 500 falls to 179 and 4 rises to 5.
    const OneRecordFile one(
        ObjectRecord(99, 0, Params({{28, 0}, {116, 0}, {76, 4}, {14, 1500}, {8, 1200}, {20, 500}}), {}));
    CObjectRecordFile& file = *one.file;
    ASSERT_EQ(file.ReadNextRecord(), 1) << "a type without lists is skipped by its length";
    EXPECT_EQ(file.Param(28), 100);
    EXPECT_EQ(file.Param(116), 50);
    EXPECT_EQ(file.Param(76), 5);
    EXPECT_EQ(file.Param(8), 1000);
    EXPECT_EQ(file.Param(14), 1000);
    EXPECT_EQ(file.Param(20), 179);
    // The upper bound of the same parameter: ClampParams brings 12 down to 9.
    file.SetParam(76, 12);
    file.ClampParams();
    EXPECT_EQ(file.Param(76), 9);
}

TEST(ObjectRecords, ListsThatWouldNotFitAreRefused)
{
    // A size of 6000 asks for 3001 points, or 12004 bytes, while the record has no list bytes at
    // all.
    const OneRecordFile one(ObjectRecord(6, 0, Params({{0, 6000}}), {}));
    CObjectRecordFile& file = *one.file;
    std::array<std::uint8_t, 68> head{};
    // The steps are called one by one here: the length goes into the first four bytes of head,
    // ReadObjectHead follows, and objectType is set by hand before ReadObject.
    ASSERT_EQ(file.ReadInt(*reinterpret_cast<std::int32_t*>(head.data())), 1);
    ASSERT_EQ(file.ReadObjectHead(head), 1);
    file.objectType = 6;
    EXPECT_EQ(file.ReadObject(), 0);
    std::int16_t list[4] = {7, 7, 7, 7};
    EXPECT_EQ(file.ReadPairs(list, -1), 1);
    EXPECT_EQ(list[0], 7) << "a count of -1 reads nothing";
}

TEST(ObjectRecords, SingleStitches)
{
    Bytes record;
    Put32(record, 16);
    Put32(record, 42);
    // Four bytes of index, these five values and the two bytes below make up the 16 byte body.
    Put16(record, 0), Put16(record, 0), Put16(record, 8), Put16(record, -15), Put16(record, 25);
    record.push_back(3), record.push_back(0);
    Put32(record, 16);
    const OneRecordFile one(record);
    CObjectRecordFile& file = *one.file;
    std::int32_t first = 0, last = 0;
    ASSERT_EQ(file.PeekStitchRange(first, last), 1);
    // A single stitch is a range of one, with its index as both ends.
    EXPECT_EQ(first, 42);
    EXPECT_EQ(last, 42);
    ASSERT_EQ(file.ReadNextRecord(), 1);
    EXPECT_EQ(file.hasObject, 0);
    EXPECT_EQ(file.stitchCode, 8);
    EXPECT_EQ(file.stitchX, -15);
    EXPECT_EQ(file.stitchY, 25);
    EXPECT_EQ(file.stitchFlag, 3);
    // The only record has been read, so the position is at the end and the call returns 0.
    EXPECT_EQ(file.ReadNextRecord(), 0);
}

} // namespace
} // namespace corvantia::kestrol
