// Machine files cut short or with counts that lie: every reader answers, never reads past what it was given, and
// gives nothing beyond what the bytes can stand for.
#include "formats/roundtrip/MachineFormats.h"

#include "formats/dav/CondensedFile.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/dst/DstFile.h"
#include "formats/dst/DstRecord.h"
#include "formats/exp/ExpFile.h"
#include "formats/jef/JefDesign.h"
#include "formats/jef/JefLayout.h"
#include "formats/save/ExpandedFileSave.h"
#include "formats/zsk/ZskStitchData.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>

namespace corvantia::testing {
namespace {

/// Two colours, a trim and a long move: every kind of record the writers make.
Points SomeStitches()
{
    Points points;
    // Six rows of ten stitches, x from -150 to 183 and y from -60 to 55. Each new row steps back
    // 333 units, more than a signed byte holds, so long stitches occur as well as long jumps. The
    // last stitch is at (183, 55), where the trim follows.
    for (int i = 0; i < 60; ++i)
        points.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 10) * 37.0 - 150, (i / 10) * 23.0 - 60));
    points.emplace_back(ExpandedFunction::Trim, CPoint2D(183, 55));
    for (int x = 300; x <= 900; x += 120)
        points.emplace_back(kJump, CPoint2D(x, 400));
    points.emplace_back(ExpandedFunction::ColorChange, CPoint2D(900, 400));
    for (int i = 0; i < 40; ++i)
        points.emplace_back(ExpandedFunction::Stitch, CPoint2D(900 - i * 11.0, 400 - (i % 2) * 60.0));
    return points;
}

/// What a reader made of the bytes: nothing when it refused them.
using Reading = std::optional<Points>;

// Turns any read fault into a refusal and drops the points gathered before it, so callers see
// either a full reading or none.
Reading ExpPoints(const std::vector<std::uint8_t>& exp)
{
    Points points;
    if (ReadExpStitches(exp, points) != ExpReadFault::None)
        return std::nullopt;
    return points;
}

// One format under test: a sound file of it and a function that reads any bytes as that format.
// The tests damage copies or shortened views of the file and leave the file itself whole.
struct Reader {
    const char* name;
    Bytes file;
    std::function<Reading(std::span<const std::uint8_t>)> read;
    /// How many points one byte of the file can stand for at most.
    int pointsPerByte = 1;
};

// Writes the same points in each stitch format and pairs the bytes with their reader. The order
// matters to the header test below, which takes the JEF entry by its index, 5; a new entry belongs
// after it.
std::vector<Reader> Readers()
{
    const Points points = SomeStitches();
    std::array<int, 100> needles{};
    needles.fill(1);
    const Bytes exp = WriteExpBytes(points);
    Bytes dav;
    {
        // The condensed form is saved from design objects and not from expanded points, so it
        // needs a small design of its own. Only the bytes in dav outlive this block.
        auto design = std::make_unique<CDesign>();
        design->AddChild(InColour(Stitched(kRed, {{0, 0}, {40, 0}, {40, 40}, {-200, 40}}), kRed, 0));
        design->AddChild(InColour(Stitched(kBlue, {{300, 300}, {340, 300}}), kBlue, 1));
        const CSaveParams params = NoWayBack();
        CCondensedSave().CollectBytes(dav, {design.get()}, &params);
    }
    return {
        {".exp", exp, [](auto bytes) { return ExpPoints(Bytes(bytes.begin(), bytes.end())); }},
        {"DST", WriteDst(points, "ROSE"),
            [](auto bytes) -> Reading {
                Points out;
                // A file that ends within or right after the header holds no stitches, which
                // counts as an empty reading and not as a refusal. The check also has to come
                // before subspan, whose offset must not exceed the size.
                if (bytes.size() <= static_cast<std::size_t>(kDstHeaderSize))
                    return out;
                if (!DecodeDstPoints(bytes.subspan(kDstHeaderSize), out))
                    return std::nullopt;
                return out;
            }},
        {"FDR", EncodeFdrDesign(points, needles), [](auto bytes) { return ExpPoints(DecodeFdrDesign(bytes)); }},
        {"FMC", EncodeFmcDesign(points, needles), [](auto bytes) { return ExpPoints(DecodeFmcDesign(bytes)); }},
        {"ZSK", EncodeZskDesign(points, ZskNeedleTable()),
            [](auto bytes) { return ExpPoints(DecodeZskDesign(bytes, nullptr)); }, 2},
        {"JEF", JefFromExp(exp),
            [](auto bytes) -> Reading {
                CJefDocument design;
                if (!design.LoadWithEnhancement(bytes.data(), static_cast<int>(bytes.size())))
                    return std::nullopt;
                // JEF stitch data goes through the same reader as .exp, so a JEF file can be
                // refused at two points: by the loader, or here by its records.
                return ExpPoints(Bytes(design.StitchData().begin(), design.StitchData().end()));
            }},
        {"condensed", dav,
            [](auto bytes) -> Reading {
                CDesign design;
                if (!ReadDavBytes(bytes, design))
                    return std::nullopt;
                Points out;
                design.AppendStitches(out);
                return out;
            }},
    };
}

// Holds a reading to what its bytes could encode, with two points to spare: ten ZSK bytes at two
// points each allow 22, and an empty cut allows 2. A refusal passes. The ASSERT macros leave only
// this function when they fail, so the calling test goes on to its next cut.
void ExpectBounded(const Reader& reader, std::span<const std::uint8_t> bytes, const Reading& reading)
{
    if (!reading)
        return;
    ASSERT_LE(reading->size(), reader.pointsPerByte * bytes.size() + 2) << bytes.size() << " bytes";
    for (const CExpandedPoint& p : *reading) {
        ASSERT_LE(std::abs(p.GetPoint().x), ExpRecord::kCoordinateLimit);
        ASSERT_LE(std::abs(p.GetPoint().y), ExpRecord::kCoordinateLimit);
    }
}

TEST(DamagedFiles, AFileCutShortAnywhereReadsAsFarAsItGoesOrIsRefused)
{
    RegisterFixtures();
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        ASSERT_FALSE(reader.file.empty());
        const Reading whole = reader.read(reader.file);
        // The whole file must read first, because its point count is the ceiling for every cut and
        // is dereferenced below.
        ASSERT_TRUE(whole.has_value());
        ASSERT_FALSE(whole->empty());
        for (std::size_t length = 0; length < reader.file.size(); ++length) {
            // The view shares the file's buffer, so its length is all that tells a reader where
            // the cut file ends.
            const std::span<const std::uint8_t> cut(reader.file.data(), length);
            const Reading reading = reader.read(cut);
            ExpectBounded(reader, cut, reading);
            if (reading)
                ASSERT_LE(reading->size(), whole->size()) << length << " bytes";
        }
    }
}

// A JEF header whose counts are far larger than the file makes the loader refuse the file before it takes memory
// for them; one whose counts are smaller than the records makes it refuse the records.
TEST(DamagedFiles, AJefHeaderThatLiesAboutItsCountsIsRefused)
{
    // Has to be a copy: the vector that Readers returns is gone at the end of this statement, and
    // a reference into it would dangle. The name check after it catches a change in the list's
    // order.
    const Reader jef = Readers()[5];
    ASSERT_STREQ(jef.name, "JEF");
    struct Lie {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // The sound file has two colours, so 5 is wrong though small. Read as signed, 0xFFFFFFFF is -1
    // and 0xFFFFFFF0 is -16, which must not slip under an upper limit. Offset 100 points into the
    // fixed header, and 3 units end long before the records do.
    for (const Lie& lie : {Lie{"colours", 24, 0x7FFFFFFF}, Lie{"colours", 24, 0xFFFFFFFF}, Lie{"colours", 24, 5},
             Lie{"stitch units", 28, 0x7FFFFFFF}, Lie{"stitch units", 28, 0xFFFFFFFF}, Lie{"stitch units", 28, 3},
             Lie{"stitch offset", 0, 0xFFFFFFF0}, Lie{"stitch offset", 0, 100}}) {
        SCOPED_TRACE(::testing::Message() << lie.what << " " << lie.value);
        Bytes file = jef.file;
        PutU32(file.data() + lie.at, lie.value);
        EXPECT_FALSE(jef.read(file).has_value());
    }
}

} // namespace
} // namespace corvantia::testing
