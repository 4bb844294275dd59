/*
 * Checks the binary archive's exact byte layout, its reading back, and its behaviour on damaged
 * data and failed saves. Tests that need bytes in memory get them from StoreBinary, which hands a
 * callback an open store archive and returns the result; the bytes are then compared with records
 * spelled out through Bytes, or opened by a read archive. A reader keeps a lookup position that
 * every successful or failed search moves, so the order of the reads within a test is part of what
 * it checks.
 */
#include "TestObjects.h"
#include "archive/binary/BinaryTree.h"
#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "support/InterruptedWrites.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace corvantia {
namespace {

using testing::Branch;
using testing::Leaf;

// Runs the callback between WriteHeader and Finalize, so a callback writes only its own groups and
// values. An exception from the callback skips Finalize and reaches the caller, which the nesting
// test relies on.
std::vector<std::uint8_t> StoreBinary(const std::function<void(CXArchive&)>& write)
{
    CMemFile file;
    {
        CXBinStoreArchive ar;
        ar.OpenStream(&file);
        ar.WriteHeader();
        write(ar);
        ar.Finalize();
    }
    // The inner block has ended the archive's life by now, so nothing still points at the memory
    // file when its bytes are taken out.
    return file.Detach();
}

/// Little-endian words, for spelling out expected records.
struct Bytes {
    std::vector<std::uint8_t> out;
    // Every call returns the object itself, so a record can be written as one chain and its bytes
    // taken from out at the end.
    Bytes& u16(std::uint16_t v) { return Raw(&v, 2); }
    Bytes& u32(std::uint32_t v) { return Raw(&v, 4); }
    // Writes one 16-bit unit for each char and a closing zero unit: "ab" becomes 61 00 62 00 00
    // 00, six bytes. The cast keeps chars above 127 from being sign-extended.
    Bytes& name(const char* text)
    {
        for (const char* p = text; *p; ++p)
            u16(static_cast<std::uint8_t>(*p));
        return u16(0);
    }
    // Appends the bytes as they lie in memory, so the words come out little-endian on a
    // little-endian machine.
    Bytes& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
        return *this;
    }
};

/// Three coordinates in 24 bytes, as a repeated object of a large array.
class Point3 : public CXObject {
public:
    double x = 0, y = 0, z = 0;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    // One body serves both writing and reading. The order X, Y, Z fixes the layout of the 24 data
    // bytes that the tests below count on, and a coordinate that is not found goes unnoticed here
    // because true is returned regardless.
    bool Serialize(CXArchive& ar) override
    {
        ar.Value("X", x);
        ar.Value("Y", y);
        ar.Value("Z", z);
        return true;
    }
    static const CRuntimeClass classRecord;
};
// The stored class name is "Pt", not the C++ name; the expected class table below spells it out.
const CRuntimeClass Point3::classRecord{"Pt", VersionableSchema | 1, &CreateInstance<Point3>, &CObject::classRecord};

// With nothing written there are no tables either, so the header's last word, elsewhere the
// position of the tables, stays 0.
TEST(BinaryArchive, AnEmptyArchiveIsOnlyItsHeader)
{
    EXPECT_EQ(StoreBinary([](CXArchive&) {}), Bytes().u32(1).u32(0).u32(0).u32(0).out);
}

TEST(BinaryArchive, LaysOutDataTablesAndRecords)
{
    const auto bytes = StoreBinary([](CXArchive& ar) {
        ar.ObjectBegin("A");
        int b = 5;
        std::string c = "ab";
        ar.Value("B", b);
        ar.Value("C", c);
        ar.Value("B", b);
        ar.ObjectEnd();
    });
    Bytes expected;
    // Data begins right after the 16 header bytes. The values take 4 + 6 + 4 = 14 bytes, so the
    // tables start at 16 + 14 = 30.
    expected.u32(1).u32(0).u32(0).u32(30);
    expected.u32(5).name("ab").u32(5);
    // The name table holds its count, then each name with its id. Ids start at 2, and "B" is
    // listed once although it is written twice.
    expected.u32(3).name("A").u16(2).name("B").u16(3).name("C").u16(4);
    expected.u32(1).name("").u16(0).u16(0).u32(0);
    // A record takes 10 bytes: class or type, name id, data position and number of children. The
    // group has class 0, name 2 and three children.
    expected.u16(0).u16(2).u32(0).u16(3);
    expected.u16(16).u16(3).u32(16).u16(0);
    expected.u16(3).u16(4).u32(20).u16(0);
    // The second B shares name id 3 but has data of its own, at 16 + 4 + 6 = 26.
    expected.u16(16).u16(3).u32(26).u16(0);
    EXPECT_EQ(bytes, expected.out);
}

TEST(BinaryArchive, RepeatedObjectsBecomeReferencesAndRuns)
{
    RegisterRuntimeClass(Point3::classRecord);
    Point3 points[3];
    for (int k = 0; k < 3; ++k)
        points[k].x = k;
    const auto bytes = StoreBinary([&](CXArchive& ar) {
        ar.ObjectBegin("R");
        for (Point3& p : points)
            ar.Value("P", p);
        ar.ObjectEnd();
    });
    // Three points of 24 bytes follow the header, so the tables start at 16 + 72 = 88.
    const std::uint32_t tables = 16 + 3 * 24;
    // Adds up what precedes the records: the name count, five one-letter names (R, P, X, Y, Z) of
    // 4 bytes plus a 2-byte id, the class count, the unnamed group class in 10 bytes and "Pt" in 6
    // + 8. That gives 88 + 4 + 30 + 4 + 10 + 14 = 150.
    const std::size_t records = tables + 4 + 5 * 6 + 4 + 10 + (6 + 8);
    // Only the first point is written out, as its own record and three for its coordinates, 40
    // bytes. The other two share one 26-byte run, so the file has 150 + 10 + 40 + 26 = 226 bytes.
    ASSERT_EQ(bytes.size(), records + 10 + 40 + 26);
    Bytes classes;
    classes.u32(2).name("").u16(0).u16(0).u32(0).name("Pt").u16(50).u16(0).u32(0);
    EXPECT_TRUE(std::equal(classes.out.begin(), classes.out.end(), bytes.begin() + tables + 4 + 5 * 6))
        << "the group class has id 0 and the first object class 50";
    Bytes run;
    // The run names the data of the second point, at 16 + 24 = 40, and the record of the first
    // point, at 150 + 10 = 160, whose shape it repeats. The 24 is the data size of one point.
    run.u16(49).u32(16 + 24).u32(static_cast<std::uint32_t>(records + 10)).u32(1).u32(24).u32(2).u32(3);
    EXPECT_TRUE(std::equal(run.out.begin(), run.out.end(), bytes.end() - 26));

    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(bytes)) << reader.LastError();
    ASSERT_TRUE(reader.ObjectBegin("R"));
    for (int k = 0; k < 3; ++k) {
        Point3 read;
        // The first point's x is 0, which is also the default, so a value that was not read would
        // pass unnoticed without this.
        read.x = -1;
        ASSERT_TRUE(reader.Value("P", read));
        EXPECT_EQ(read.x, k);
    }
}

/// Groups of values in runs and out of them: like groups at an even stride, runs broken by a group of another
/// shape or by texts that change the stride, a shape met again later, groups with grandchildren, empty groups and
/// objects between them.
void WriteMixedTree(CXArchive& ar)
{
    RegisterRuntimeClass(Point3::classRecord);
    ar.ObjectBegin("Design");
    // Each S takes 8 + 8 + 4 + 4 = 24 bytes of data, so all 300 lie at one stride.
    for (int i = 0; i < 300; ++i) {
        ar.ObjectBegin("S");
        double x = i * 0.5, y = -i;
        int f = i % 3, a = i & 1;
        ar.Value("X", x);
        ar.Value("Y", y);
        ar.Value("F", f);
        ar.Value("A", a);
        ar.ObjectEnd();
    }
    for (int i = 0; i < 40; ++i) {
        ar.ObjectBegin("T");
        // The text grows by a letter every seven groups, and the stride with it: up to i = 6 a
        // group takes 4 + 4 = 8 bytes, from i = 7 it takes 6 + 4 = 10.
        std::string name(static_cast<std::size_t>(1 + i / 7), 'n');
        ar.Value("Name", name);
        ar.Value("N", i);
        ar.ObjectEnd();
    }
    for (int i = 0; i < 61; ++i) {
        ar.ObjectBegin("U");
        double x = i;
        ar.Value("X", x);
        if (i == 30)
            ar.Value("Extra", i);
        ar.ObjectEnd();
        // True for i = 7, 27 and 47, which puts three texts among the U groups; the child count in
        // the reading test includes them.
        if (i % 20 == 7) {
            std::string note = "note " + std::to_string(i);
            ar.Value("Note", note);
        }
    }
    for (int i = 0; i < 5; ++i) {
        ar.ObjectBegin("E");
        ar.ObjectEnd();
    }
    for (int i = 0; i < 12; ++i) {
        ar.ObjectBegin("G");
        ar.ObjectBegin("P");
        ar.Value("X", i);
        ar.ObjectEnd();
        ar.ObjectEnd();
    }
    // Like sections of like points: the later sections refer to the first, and their points follow.
    for (int section = 0; section < 4; ++section) {
        ar.ObjectBegin("Section");
        // Sections 0 and 2 get three points, 1 and 3 get four, so like sections do not always have
        // the same number of children.
        for (int i = 0; i < 3 + section % 2; ++i) {
            ar.ObjectBegin("Pt");
            double x = section * 10 + i, y = -i;
            int type = 2;
            ar.Value("X", x);
            ar.Value("Y", y);
            ar.Value("Type", type);
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
    }
    Point3 points[6];
    for (int k = 0; k < 6; ++k) {
        points[k].x = k;
        ar.Value("Pt", points[k]);
    }
    for (int i = 0; i < 9; ++i) {
        ar.ObjectBegin("S");
        double x = 1000 + i, y = 0;
        int f = 7, a = 0;
        ar.Value("X", x);
        ar.Value("Y", y);
        ar.Value("F", f);
        ar.Value("A", a);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

// The 64-bit FNV-1a hash. It depends on the order of the bytes as well as their values, and the
// multiplication wraps by the rules of unsigned arithmetic.
std::uint64_t Digest(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

TEST(BinaryArchive, LikeGroupsKeepTheirBytesInEveryArrangement)
{
    const auto bytes = StoreBinary(WriteMixedTree);
    // Size and digest are fixed numbers for exactly the tree of WriteMixedTree, so changing that
    // function changes them just as a new byte layout does.
    EXPECT_EQ(bytes.size(), 10406u);
    EXPECT_EQ(Digest(bytes), 7606848605198732295u) << "the bytes the archive has always written";
}

TEST(BinaryArchive, LikeGroupsReadBackAsTheGroupsWritten)
{
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(StoreBinary(WriteMixedTree))) << reader.LastError();
    ASSERT_TRUE(reader.ObjectBegin("Design"));
    // Groups stored together in a run still count one by one: 440 children in all, the 3 being the
    // notes between the U groups.
    EXPECT_EQ(reader.GetCurrentChildrenCount(), 300 + 40 + 61 + 3 + 5 + 12 + 4 + 6 + 9);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(reader.ObjectBegin("S")) << i;
            double x = -1, y = 1;
            int f = -1, a = -1;
            // The values are asked for in another order than they were written, since a lookup
            // goes by name within the group.
            EXPECT_TRUE(reader.Value("Y", y));
            EXPECT_TRUE(reader.Value("X", x));
            EXPECT_TRUE(reader.Value("A", a));
            EXPECT_FALSE(reader.Value("A", a)) << "one A in each group";
            EXPECT_TRUE(reader.Value("F", f));
            EXPECT_EQ(x, i * 0.5);
            EXPECT_EQ(y, -i);
            EXPECT_EQ(f, i % 3);
            EXPECT_EQ(a, i & 1);
            reader.ObjectEnd();
        }
        // The search for S goes on past the other children to the nine groups written at the end,
        // told apart by their x from 1000 up.
        for (int i = 0; i < 9; ++i) {
            ASSERT_TRUE(reader.ObjectBegin("S"));
            double x = 0;
            EXPECT_TRUE(reader.Value("X", x));
            EXPECT_EQ(x, 1000 + i);
            reader.ObjectEnd();
        }
        // A failed ObjectBegin enters nothing, so no ObjectEnd belongs to it.
        EXPECT_FALSE(reader.ObjectBegin("S")) << "the lookup is used up";
        // The second pass expects every value again, so the reset must also cover the lookups
        // inside the groups already visited.
        reader.ResetCurrIter();
    }

    for (int section = 0; section < 4; ++section) {
        ASSERT_TRUE(reader.ObjectBegin("Section"));
        EXPECT_EQ(reader.GetCurrentChildrenCount(), 3 + section % 2);
        for (int i = 0; i < 3 + section % 2; ++i) {
            double x = -1;
            ASSERT_TRUE(reader.ObjectBegin("Pt"));
            EXPECT_TRUE(reader.Value("X", x));
            EXPECT_EQ(x, section * 10 + i);
            reader.ObjectEnd();
        }
        // The search has to stop at the end of this section and not run on into the points of the
        // next one.
        EXPECT_FALSE(reader.ObjectBegin("Pt"));
        reader.ObjectEnd();
    }

    // Entering a group again without a reset continues where its last lookup left off.
    ASSERT_TRUE(reader.ObjectBegin("T"));
    int n = -1;
    EXPECT_TRUE(reader.Value("N", n));
    reader.ObjectEnd();
    // Searching for U in between makes the next search for T start over at the first T. Had it
    // gone on to the second, N there would still be unread and the check below would fail.
    ASSERT_TRUE(reader.ObjectBegin("U"));
    reader.ObjectEnd();
    ASSERT_TRUE(reader.ObjectBegin("T"));
    EXPECT_FALSE(reader.Value("N", n)) << "the first T was read already";
    reader.ObjectEnd();
    reader.ResetCurrIter();

    // Walking the children in order meets every group once, with its own values.
    std::vector<std::string> names;
    int texts = 0;
    // BeginFirstChild and NextElement enter the child whose name they return, so each step needs
    // its ObjectEnd; an empty name ends the walk.
    for (std::string name = reader.BeginFirstChild(); !name.empty(); name = reader.NextElement()) {
        names.push_back(name);
        if (name == "T") {
            std::string text;
            int number = -1;
            EXPECT_TRUE(reader.Value("Name", text));
            EXPECT_TRUE(reader.Value("N", number));
            EXPECT_EQ(text, std::string(static_cast<std::size_t>(1 + texts / 7), 'n'));
            EXPECT_EQ(number, texts);
            ++texts;
        }
        reader.ObjectEnd();
    }
    EXPECT_EQ(names.size(), 440u);
    EXPECT_EQ(texts, 40);
    EXPECT_EQ(std::count(names.begin(), names.end(), "U"), 61);
}

// A single repeat gets a 14-byte reference instead of a run. It follows the 40 bytes of the first
// object's four records, so that object's record lies 14 + 40 bytes before the end.
TEST(BinaryArchive, TwoLikeObjectsGiveOneSingleReference)
{
    RegisterRuntimeClass(Point3::classRecord);
    Point3 a, b;
    const auto bytes = StoreBinary([&](CXArchive& ar) {
        ar.ObjectBegin("R");
        ar.Value("P", a);
        ar.Value("P", b);
        ar.ObjectEnd();
    });
    Bytes single;
    single.u16(48).u32(16 + 24).u32(static_cast<std::uint32_t>(bytes.size() - 14 - 40)).u32(2);
    EXPECT_TRUE(std::equal(single.out.begin(), single.out.end(), bytes.end() - 14));
}

TEST(BinaryArchive, RoundTripsATreeWithSharedObjects)
{
    testing::RegisterTestClasses();
    const auto tree = testing::SampleTree(true);
    const auto bytes = StoreBinary([&](CXArchive& ar) {
        ar.ObjectBegin("Design");
        ar.Write(*tree);
        ar.ObjectEnd();
    });
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(bytes)) << reader.LastError();
    Branch read;
    ASSERT_TRUE(reader.ObjectBegin("Design"));
    ASSERT_TRUE(reader.Read(read));
    EXPECT_TRUE(read.Equals(*tree));
    // Comparing addresses shows that one shared object was restored, not a second one with equal
    // contents.
    EXPECT_EQ(read.alias, read.owned.get()) << "the second pointer finds the object already read";
    EXPECT_EQ(StoreBinary([&](CXArchive& ar) {
        ar.ObjectBegin("Design");
        ar.Write(read);
        ar.ObjectEnd();
    }),
        bytes)
        << "the same tree always gives the same bytes";
}

TEST(BinaryArchive, AStrayByteInATextCostsThatByteAlone)
{
    const auto bytes = StoreBinary([](CXArchive& ar) {
        ar.ObjectBegin("R");
        // The literal is split because a hex escape takes in every hex digit that follows, and "b"
        // is one.
        std::string name = "a\xFF"
                           "b";
        ar.Value("Name", name);
        ar.ObjectEnd();
    });
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(bytes)) << reader.LastError();
    std::string name;
    ASSERT_TRUE(reader.ObjectBegin("R"));
    EXPECT_TRUE(reader.Value("Name", name));
    // The three bytes EF BF BD are U+FFFD, the replacement character, in UTF-8; the letters on
    // both sides survive.
    EXPECT_EQ(name,
        "a\xEF\xBF\xBD"
        "b");
}

TEST(BinaryArchive, LookupsFollowDocumentOrderAndStartAgainWhenUsedUp)
{
    const auto bytes = StoreBinary([](CXArchive& ar) {
        ar.ObjectBegin("Root");
        for (int v : {1, 2})
            ar.Value("K", v);
        short s = 9;
        ar.Value("S", s);
        ar.ObjectEnd();
    });
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(bytes));
    // The name is not compared when the root is entered.
    ASSERT_TRUE(reader.ObjectBegin("anything enters the root"));
    int v = 0;
    EXPECT_TRUE(reader.Value("K", v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(reader.Value("K", v));
    EXPECT_EQ(v, 2);
    // The failed lookup marks the end of the Ks once; the next one starts again from the first.
    EXPECT_FALSE(reader.Value("K", v));
    EXPECT_TRUE(reader.Value("K", v));
    EXPECT_EQ(v, 1);
    reader.ResetCurrIter();
    EXPECT_TRUE(reader.Value("K", v));
    EXPECT_EQ(v, 1);

    int wrongType = 77;
    ASSERT_TRUE(reader.ObjectBegin("S"));
    // S was stored as a short, so reading it as an int fails and must leave the variable alone.
    EXPECT_FALSE(reader.Read(wrongType));
    EXPECT_EQ(wrongType, 77);
    reader.ObjectEnd();
    long absent = 5;
    EXPECT_FALSE(reader.Value("Missing", absent));
    EXPECT_EQ(absent, 5);
    EXPECT_EQ(reader.GetCurrentChildrenCount(), 3);

    // A value read by key leaves its element as ObjectEnd leaves it: one of another type is there and left as it
    // was, and a walk of the children goes on after the value read last.
    reader.ResetCurrIter();
    EXPECT_TRUE(reader.Value("S", wrongType));
    EXPECT_EQ(wrongType, 77);
    reader.ResetCurrIter();
    EXPECT_TRUE(reader.Value("K", v));
    EXPECT_EQ(reader.NextElement(), "K");
    EXPECT_TRUE(reader.Read(v));
    EXPECT_EQ(v, 2);
    reader.ObjectEnd();
    EXPECT_EQ(reader.NextElement(), "S");
    reader.ObjectEnd();
}

TEST(BinaryArchive, BlocksReportTheirSizeFirstAndRefuseSizesTheFileCannotHold)
{
    std::vector<std::uint8_t> block{1, 2, 3, 4, 5};
    auto bytes = StoreBinary([&](CXArchive& ar) {
        ar.ObjectBegin("Root");
        ar.ValueBin("Blob", block);
        ar.ObjectEnd();
    });
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(bytes));
    reader.ObjectBegin("Root");
    std::size_t size = 0;
    // With a null buffer only the size is reported, and the lookup is not used up: the same key
    // then delivers the bytes.
    ASSERT_TRUE(reader.ValueBin("Blob", nullptr, size));
    EXPECT_EQ(size, 5u);
    std::vector<std::uint8_t> read(size);
    ASSERT_TRUE(reader.ValueBin("Blob", read.data(), size));
    EXPECT_EQ(read, block);

    // Claim a huge block: the size lives at offset 16 of the data area.
    const std::uint32_t huge = 0x7FFFFFFF;
    std::memcpy(bytes.data() + 16, &huge, 4);
    CXBinReadArchive damaged;
    ASSERT_TRUE(damaged.OpenBuffer(bytes));
    damaged.ObjectBegin("Root");
    // The size is checked against the file already in the query, before a caller could allocate by
    // it, and the 5 left from above is set to 0.
    EXPECT_FALSE(damaged.ValueBin("Blob", nullptr, size));
    EXPECT_EQ(size, 0u);
}

TEST(BinaryArchive, DamagedFilesAreRefusedWithAMessage)
{
    testing::RegisterTestClasses();
    const auto tree = testing::SampleTree(true);
    const auto good = StoreBinary([&](CXArchive& ar) {
        ar.ObjectBegin("Design");
        ar.Write(*tree);
        ar.ObjectEnd();
    });
    // Tries every cut from an empty file to one byte short. A cut must either be refused with a
    // message or open and be read without crashing; what is read from it does not matter.
    for (std::size_t length = 0; length < good.size(); ++length) {
        CXBinReadArchive reader;
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        if (!reader.OpenBuffer(cut)) {
            EXPECT_FALSE(reader.LastError().empty());
            continue;
        }
        Branch read;
        if (reader.ObjectBegin("Design"))
            reader.Read(read);
    }
    auto oversized = StoreBinary([](CXArchive& ar) {
        ar.ObjectBegin("Root");
        ar.ObjectEnd();
    });
    std::uint32_t tables = 0;
    // The header's fourth word, at offset 12, gives the position of the tables, which begin with
    // the name count. That count is replaced by one far beyond the file's size.
    std::memcpy(&tables, oversized.data() + 12, 4);
    const std::uint32_t count = 0x40000000;
    std::memcpy(oversized.data() + tables, &count, 4);
    CXBinReadArchive reader;
    EXPECT_FALSE(reader.OpenBuffer(oversized));
    EXPECT_NE(reader.LastError().find("damaged"), std::string::npos);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(BinaryArchive, FilesAreReplacedOnlyByACompleteArchive)
{
    const testing::TempFolder folder;
    const auto path = folder / "test.bin";
    // Finalize is not called here: the archive has to complete the file when it goes out of scope,
    // and has to leave the old file in place when an exception ends the save.
    const auto save = [&](int value, bool fail) {
        CXBinStoreArchive ar;
        ASSERT_TRUE(ar.OpenFile(path));
        ar.WriteHeader();
        ar.ObjectBegin("Root");
        ar.Value("V", value);
        if (fail)
            throw std::runtime_error("the writer gave up");
        ar.ObjectEnd();
    };
    const auto load = [&] {
        CXBinReadArchive ar;
        int value = 0;
        EXPECT_TRUE(ar.OpenFile(path)) << ar.LastError();
        ar.ObjectBegin("Root");
        ar.Value("V", value);
        return value;
    };
    save(1, false);
    EXPECT_EQ(load(), 1);
    // The exception comes after the value 2 was written but before the group is closed.
    EXPECT_THROW(save(2, true), std::runtime_error);
    EXPECT_EQ(load(), 1) << "a failed save keeps the old file";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary is left";

    // A writer stopped at any moment leaves the old file or the new one, never a mix.
    const auto saveMany = [&] {
        CXBinStoreArchive ar;
        // Checked by hand because ASSERT_TRUE returns without a value, which a function returning
        // bool does not allow.
        if (!ar.OpenFile(path))
            return false;
        ar.WriteHeader();
        ar.ObjectBegin("Root");
        int value = 2;
        ar.Value("V", value);
        // The many groups make the save long, leaving plenty of moments at which it can be
        // stopped.
        for (int i = 0; i < 30000; ++i) {
            ar.ObjectBegin("Stitch");
            ar.Value("X", value);
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
        ar.Finalize();
        return true;
    };
    // Either value is accepted, since a stopped save may or may not have replaced the file that
    // holds 1.
    const auto opens = [&](const std::filesystem::path&) {
        const int value = load();
        return value == 1 || value == 2;
    };
    testing::ExpectKilledWritesLeaveAWholeFile(path, saveMany, opens);
    EXPECT_EQ(load(), 2);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// A class the reader does not know, and one whose loading fails.
class Unregistered : public CXObject {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    bool Serialize(CXArchive&) override { return true; }
    static const CRuntimeClass classRecord;
};
const CRuntimeClass Unregistered::classRecord{
    "Unregistered", VersionableSchema | 1, &CreateInstance<Unregistered>, &CObject::classRecord};

// Writing needs only the object's own class record, while reading must find the class by its
// stored name, and this class is never registered.
TEST(BinaryArchive, PointersToUnknownClassesReadAsAbsent)
{
    Unregistered object;
    const auto bytes = StoreBinary([&](CXArchive& ar) {
        ar.ObjectBegin("Root");
        CXObject* pointer = &object;
        ar.Value("P", pointer);
        CXObject* none = nullptr;
        ar.Value("N", none);
        ar.ObjectEnd();
    });
    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(bytes));
    ASSERT_TRUE(reader.ObjectBegin("Root"));
    CXObject* read = nullptr;
    ASSERT_TRUE(reader.ObjectBegin("P"));
    // The element is there and can be entered, but no object can be made for it, so Read fails and
    // the pointer stays null.
    EXPECT_FALSE(reader.Read(read));
    EXPECT_EQ(read, nullptr);
    reader.ObjectEnd();
    // Starts as a non-null pointer, so the null found afterwards must have come from Read.
    CXObject* none = &object;
    ASSERT_TRUE(reader.ObjectBegin("N"));
    EXPECT_TRUE(reader.Read(none));
    EXPECT_EQ(none, nullptr) << "a stored null pointer reads back as null";
    reader.ObjectEnd();
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// The limit lets one level more than BinMaxDepth through: if it were 10, 11 nested groups would be
// written and opened again, and the 12th would throw while writing.
TEST(BinaryArchive, NestingIsLimitedAlikeWhenWritingAndReading)
{
    const auto nested = [](int levels) {
        return StoreBinary([&](CXArchive& ar) {
            for (int k = 0; k < levels; ++k)
                ar.ObjectBegin("N");
            for (int k = 0; k < levels; ++k)
                ar.ObjectEnd();
        });
    };
    CXBinReadArchive reader;
    EXPECT_TRUE(reader.OpenBuffer(nested(BinMaxDepth + 1))) << reader.LastError();
    EXPECT_THROW(nested(BinMaxDepth + 2), CArchiveException);
}

} // namespace
} // namespace corvantia
