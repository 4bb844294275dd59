/*
 * Tests loading a numbered design out of a font pack, and the search for single files when the
 * folder has no pack. The helpers save real designs, read them back as byte images and assemble
 * packs from them. Each image's run ends at its own x value, so the last stitch of a loaded design
 * tells which entry was found.
 */
#include "tools/blockconverter/design/RefDesign.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace corvantia::kestrol {
namespace {

using corvantia::testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// The narrow table starts at byte 4 and has 256 sizes of four bytes, ending at 1028, where the
// wide flag stands. In a wide pack the larger table follows directly after this head.
constexpr std::size_t kNarrowHead = 1048;
constexpr std::size_t kWideTable = 65536 * 4;

Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PutInt(Bytes& bytes, std::size_t at, std::int32_t value)
{
    // Going through an unsigned value makes the shifts well defined for negative sizes, which one
    // test stores on purpose.
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(std::uint32_t(value) >> (8 * i));
}

/// The REF image of a design whose one run ends at (x, 0).
Bytes DesignImage(const TempFolder& folder, float x)
{
    CRefDesign design;
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(AnalysedBlock::kRun);
    block->stitches = {{0, 0, 0, 0}, {x, 0, 0, 0}};
    design.Blocks().push_back(std::move(block));
    const auto path = folder / "image.ref";
    EXPECT_EQ(design.SaveRef(path.string(), 0, 0, 0, 0, 1), 1);
    Bytes image = ReadAll(path);
    // Removing the temporary image keeps it out of the folder that the tests then load from.
    std::filesystem::remove(path);
    return image;
}

/// A pack of the given entries, with a wide table when asked.
Bytes Pack(const std::map<int, Bytes>& entries, bool wide)
{
    Bytes pack(kNarrowHead + (wide ? kWideTable : 0));
    const std::size_t table = wide ? kNarrowHead : 4;
    pack[1028] = wide ? 1 : 0;
    // The table stores sizes, not positions, so an entry begins where the sizes of the lower
    // numbers add up to. The map's ascending order is what makes the appended images match that
    // sum.
    for (const auto& [number, image] : entries) {
        PutInt(pack, table + 4 * std::size_t(number), std::int32_t(image.size()));
        pack.insert(pack.end(), image.begin(), image.end());
    }
    return pack;
}

float LastX(const CRefDesign& design)
{
    return design.GetLastStitch().x;
}

TEST(FontPack, LoadsNumberedEntriesFromNarrowAndWidePacks)
{
    TempFolder folder;
    const Bytes filler(5000, 0xab);
    const Bytes first = DesignImage(folder, 10), sixtyFive = DesignImage(folder, 65), last = DesignImage(folder, 255);
    WriteAll(folder / "hfont.pak", Pack({{0, first}, {10, filler}, {65, sixtyFive}, {255, last}}, false));
    const Bytes pack = ReadAll(folder / "hfont.pak");
    // Entry 65 starts after the head, entry 0 and the 5000 filler bytes of entry 10; unused
    // numbers in between have size 0 and add nothing.
    EXPECT_TRUE(std::equal(sixtyFive.begin(), sixtyFive.end(), pack.begin() + 1048 + first.size() + 5000));

    struct Case {
        std::string name;
        int result;
        // Numbers outside the table are clamped: 300 becomes 255 and -4 becomes 0. A name without
        // digits also gives entry 0, and 11 has size 0, so nothing is loaded.
        float x;
    } cases[] = {{"65.ref", 1, 65}, {"65", 1, 65}, {"300.abc", 1, 255}, {"-4.ref", 1, 10}, {"letter.ref", 1, 10},
        {"11.ref", 0, 0}};
    for (const Case& c : cases) {
        CRefDesign design;
        std::string path = (folder / c.name).string();
        EXPECT_EQ(design.LoadRefFromPack(path), c.result) << c.name;
        if (c.result)
            EXPECT_EQ(LastX(design), c.x) << c.name;
        else
            EXPECT_EQ(design.GetBlockCount(), 0) << c.name;
        EXPECT_EQ(path, (folder / c.name).string()) << "a pack leaves the path as it is";
    }

    // With the wide flag 300 is a number of its own, and clamping starts at 65535, which is where
    // 70000 ends up.
    WriteAll(folder / "hfont.pak", Pack({{300, DesignImage(folder, 300)}, {65535, DesignImage(folder, 7)}}, true));
    CRefDesign design;
    std::string path = (folder / "300.ref").string();
    ASSERT_EQ(design.LoadRefFromPack(path), 1);
    EXPECT_EQ(LastX(design), 300);
    path = (folder / "70000").string();
    ASSERT_EQ(design.LoadRefFromPack(path), 1);
    EXPECT_EQ(LastX(design), 7);
}

TEST(FontPack, EntriesReachingPastThePackGiveNothing)
{
    TempFolder folder;
    const Bytes image = DesignImage(folder, 65);
    Bytes pack = Pack({{65, image}}, false);
    // The table still promises the full image, so the last entry now reaches one byte past the
    // end.
    pack.resize(pack.size() - 1);
    WriteAll(folder / "hfont.pak", pack);
    CRefDesign design;
    std::string path = (folder / "65.ref").string();
    EXPECT_EQ(design.LoadRefFromPack(path), 0) << "one byte short";

    // The bad size is written for entry 64, not 65, so it spoils the sum that gives the start of
    // 65. The large value would overflow 32 bits once the head's 1048 is added, and -1 would move
    // the start back to 1047, inside the head.
    for (const std::int32_t size : {std::int32_t(0x7fffffff), -1}) {
        pack = Pack({{65, image}}, false);
        PutInt(pack, 4 + 4 * 64, size);
        WriteAll(folder / "hfont.pak", pack);
        EXPECT_EQ(design.LoadRefFromPack(path), 0) << size;
    }
    WriteAll(folder / "hfont.pak", Bytes(100));
    EXPECT_EQ(design.LoadRefFromPack(path), 0) << "a head cut short";
}

TEST(FontPack, WithoutAPackLoadsSingleFiles)
{
    TempFolder folder;
    // Without a pack, 300 is found under its hexadecimal name, 12c, and the path is changed to the
    // file really opened. The number 65 is found under its decimal name.
    WriteAll(folder / "12c.ref", DesignImage(folder, 300));
    WriteAll(folder / "65.ref", DesignImage(folder, 65));
    CRefDesign design;
    std::string path = (folder / "300.ref").string();
    ASSERT_EQ(design.LoadRefFromPack(path), 1);
    EXPECT_EQ(path, (folder / "12c.ref").string());
    EXPECT_EQ(LastX(design), 300);
    path = (folder / "65.ref").string();
    ASSERT_EQ(design.LoadRefFromPack(path), 1);
    EXPECT_EQ(LastX(design), 65);
    path = (folder / "66.ref").string();
    EXPECT_EQ(design.LoadRefFromPack(path), 0);
}

} // namespace
} // namespace corvantia::kestrol
