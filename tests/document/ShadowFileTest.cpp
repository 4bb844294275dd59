/*
 * Exports designs into a scratch folder and reads the written bytes back at fixed offsets, to
 * check the statistics and the picture kept with a design. Most tests start from the same two-walk
 * design, whose bounds, two colours and stitch count are the expected values. The byte readers
 * serve shadow files, native files and statistics records built in memory alike. A native file is
 * first cut into its compound part and its form, so that a renewed picture can be told apart from
 * everything that has to stay the same.
 */
#include "DocumentFixtures.h"

#include "document/DesignCounters.h"
#include "document/NativeDesignFile.h"
#include "geometry/transform/AffineTransformation.h"
#include "nativefile/CompoundFile.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace corvantia::testing {
namespace {

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error, so a test asserts the
    // size before it reads at an offset.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::int32_t value = 0;
    // Copied rather than read through a cast pointer, because offsets need not be multiples of
    // four: the native record is read at 46 and 50. The caller makes sure that four bytes exist
    // from the offset on.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::int16_t Int16At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::int16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

/// Two walks in two colours, from (0, 0) up to (400, 100).
std::unique_ptr<CDesign> TwoWalks()
{
    auto design = std::make_unique<CDesign>(0);
    // The walks meet at (200, 100), and the second comes down again to (400, 0). The end point
    // therefore differs from the corner of largest coordinates, (400, 100).
    for (const auto& [colour, from, to] : {std::tuple{kRed, CPoint2D(0, 0), CPoint2D(200, 100)},
             std::tuple{kBlue, CPoint2D(200, 100), CPoint2D(400, 0)}}) {
        auto walk = std::make_unique<CWalk>();
        walk->m_mainPoints.Append(from, PointKind::Corner);
        walk->m_mainPoints.Append(to, PointKind::Corner);
        CColorInfo info;
        info.m_nColor = colour;
        walk->SetColorInfo(&info, 0);
        // Points and colour are set before the wireframe, and the wireframe before the stitches.
        // The tests compare the recorded stitch count with this design, so it must be complete
        // when handed over.
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        design->AddChild(std::move(walk));
    }
    return design;
}

TEST(ShadowFile, ItsNameFollowsTheDesignFilesExtension)
{
    // For exp, dav and ziv the first letter of the extension stays, in its own case, and "pf"
    // follows: ZIV becomes Zpf. For dst and jef the whole extension stays and a small "s" is
    // added.
    const std::pair<const char*, const char*> names[] = {{"/d/design.exp", "/d/design.epf"},
        {"/d/design.dav", "/d/design.dpf"}, {"/d/DESIGN.ZIV", "/d/DESIGN.Zpf"}, {"/d/design.dst", "/d/design.dsts"},
        {"/d/DESIGN.DST", "/d/DESIGN.DSTs"}, {"/d/design.jef", "/d/design.jefs"}};
    for (const auto& [design, shadow] : names)
        EXPECT_EQ(ShadowFilePath(design), shadow) << design;
}

TEST(ShadowFile, DiskFormatFilesGetTheirStatisticsAndPictureBesideThem)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("shadow");
    CurrentHostScope host(folder.Path());
    COru4Doc document;
    document.InsertDesign(false, TwoWalks());

    for (const char* name : {"design.dav", "design.fdr", "design.fmc", "design.zsk"}) {
        SCOPED_TRACE(name);
        const auto path = folder.Path() / name;
        ASSERT_TRUE(document.ExportDesignFile(path));
        const std::vector<std::uint8_t> shadow = Bytes(ShadowFilePath(path));
        // The picture begins at byte 232 and a PNG signature takes eight bytes, so a longer file
        // has something after the signature. The assertion also guards the reads below.
        ASSERT_GT(shadow.size(), 232u + 8u);
        EXPECT_EQ(shadow[0], 1);
        EXPECT_EQ(shadow[1], 1);
        // The statistics start after four leading bytes, so 4 + n means offset n within them. The
        // smallest y at 20 and the largest at 28 sit where the native record has them, but the
        // colour count is at 48 here and at 40 there.
        EXPECT_EQ(Int32At(shadow, 4), document.GetDesign(0)->GetStitchCount());
        EXPECT_EQ(Int32At(shadow, 4 + 20), 0) << "the smallest y";
        EXPECT_EQ(Int32At(shadow, 4 + 28), 100) << "the largest y";
        EXPECT_EQ(Int16At(shadow, 4 + 48), 2) << "two colours";
        EXPECT_GT(Int32At(shadow, 4 + 148), 0);
        EXPECT_EQ(std::string(shadow.begin() + 232, shadow.begin() + 236), "\x89PNG");
    }
    // Tajima and expanded files get none, and the option switches them off.
    ASSERT_TRUE(document.ExportDesignFile(folder.Path() / "design.dst"));
    // ShadowFilePath does have a name for a dst file, so only the missing file shows that the
    // export wrote none.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "design.dsts"));
    host.Host().Profile().WriteInt("Options", "WriteShadowFiles", 0);
    // A new name is needed here: the loop has already left a shadow file for design.zsk.
    ASSERT_TRUE(document.ExportDesignFile(folder.Path() / "other.zsk"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "other.zsks"));

    // Icon data is written whatever the option says: the shadow file of a machine file, the native file itself.
    EXPECT_TRUE(document.WriteIconData(folder.Path() / "other.zsk"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "other.zsks"));
    const auto native = folder.Path() / "design.ziv";
    ASSERT_TRUE(document.SaveToPath(native, true));
    EXPECT_TRUE(document.WriteIconData(native));
    // design.zpf is the name a shadow file of design.ziv would have. Loading the native file
    // afterwards shows that it can still be read with its picture rewritten.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "design.zpf"));
    COru4Doc reopened;
    EXPECT_TRUE(reopened.LoadDesignFile(native));
}

/// The streams of the compound part in front of a native file's form.
CompoundStreams CompoundPart(const std::vector<std::uint8_t>& file)
{
    // The last four bytes hold the offset at which the form starts. In a file of 1000 bytes ending
    // in 700, the compound part is bytes 0 to 699 and the form is 700 to 995. A compound part that
    // cannot be read gives no streams at all.
    const auto formOffset = static_cast<std::size_t>(Int32At(file, file.size() - 4));
    return ReadCompoundFile(std::vector<std::uint8_t>(file.begin(), file.begin() + formOffset))
        .value_or(CompoundStreams{});
}

std::vector<std::uint8_t> FormOf(const std::vector<std::uint8_t>& file)
{
    const auto formOffset = static_cast<std::size_t>(Int32At(file, file.size() - 4));
    // The closing offset is left out, since a picture of another size moves the form and changes
    // that number while the form itself stays equal.
    return std::vector<std::uint8_t>(file.begin() + formOffset, file.end() - 4);
}

TEST(ShadowFile, TheNativeFileCarriesItsPictureAndIconDataRenewsThatAlone)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("design-icon");
    CurrentHostScope host(folder.Path());
    COru4Doc document;
    document.InsertDesign(false, TwoWalks());
    const auto native = folder.Path() / "design.ziv";
    ASSERT_TRUE(document.SaveToPath(native, true));
    const std::vector<std::uint8_t> saved = Bytes(native);
    const CompoundStreams streams = CompoundPart(saved);
    ASSERT_TRUE(streams.count(NativeFile::IconStream));
    // This refers into the streams read from the first save, so it still holds the old picture
    // when the file has been rewritten.
    const std::vector<std::uint8_t>& icon = streams.at(NativeFile::IconStream);
    ASSERT_GT(icon.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(icon.begin(), icon.begin() + 4), (std::vector<std::uint8_t>{4, 0, 0, 0}));
    EXPECT_EQ(std::string(icon.begin() + 4, icon.begin() + 8), "\x89PNG");

    // The document shows more than the file holds: only the picture follows it.
    auto beside = TwoWalks();
    CAffineTransformation away;
    // Moves the second pair to between (800, 300) and (1200, 400), clear of the first, so that a
    // picture of both must differ from the saved one.
    away.Translate(800.0, 300.0);
    beside->Transform(away, 0);
    document.InsertDesign(false, std::move(beside));
    ASSERT_TRUE(document.WriteIconData(native));
    const std::vector<std::uint8_t> renewed = Bytes(native);
    EXPECT_NE(CompoundPart(renewed).at(NativeFile::IconStream), icon);
    EXPECT_EQ(CompoundPart(renewed).at(NativeFile::ObjectStream), streams.at(NativeFile::ObjectStream));
    EXPECT_EQ(FormOf(renewed), FormOf(saved));
    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(native));
    // The document now has two designs but the file still has one, because writing icon data does
    // not save objects.
    EXPECT_EQ(reopened.GetDesignCount(), 1);

    // Bytes that are no native file of the present layout get no picture.
    EXPECT_TRUE(ReplaceDesignIcon({}, {1, 2, 3}).empty());
    EXPECT_TRUE(ReplaceDesignIcon(FormOf(saved), {1, 2, 3}).empty());
}

TEST(ShadowFile, TheNativeStatisticsRecordHoldsTheSmallestThenTheLargestCoordinates)
{
    RegisterDocumentFixtures();
    std::vector<std::unique_ptr<CDesign>> designs;
    designs.push_back(TwoWalks());
    const std::vector<std::uint8_t> record = DesignStatusRecord(designs);
    ASSERT_EQ(record.size(), 126u);
    EXPECT_EQ(Int32At(record, 16), 0);
    EXPECT_EQ(Int32At(record, 20), 0);
    EXPECT_EQ(Int32At(record, 24), 400);
    EXPECT_EQ(Int32At(record, 28), 100);
    EXPECT_EQ(Int32At(record, 32), 400) << "the end point";
    EXPECT_EQ(Int16At(record, 40), 2);
    // The total is spread over two fields, and only their sum is checked.
    EXPECT_EQ(Int32At(record, 46) + Int32At(record, 50), designs[0]->GetStitchCount());
}

TEST(ShadowFile, TheStatisticsCountAFillsStitchesAndAGroupsObjects)
{
    RegisterDocumentFixtures();
    std::unique_ptr<CDesign> walks = TwoWalks();
    // Counted before the walks are moved into the outer design, after which this pointer is null.
    const int walkStitches = walks->GetStitchCount();
    auto fill = std::make_unique<COutlineGroup>(nullptr);
    // The square reaches x = 900 while the walks end at 400, so a record that passed over the fill
    // would show the wrong right edge.
    fill->AddFillOutline({{600, 0}, {900, 0}, {900, 300}, {600, 300}});
    fill->CalcWireframeAt({}, 4);
    fill->GenerateStitches(1);
    const int fillStitches = fill->GetStitchCount();
    // Makes sure the fill adds enough stitches for a total without it to be noticed.
    ASSERT_GT(fillStitches, 50);
    // The walks stand in a group of the user's, the fill beside it.
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(walks));
    design->AddChild(std::move(fill));
    std::vector<std::unique_ptr<CDesign>> designs;
    designs.push_back(std::move(design));

    for (const CounterLayout layout : {CounterLayout::Native, CounterLayout::Shadow}) {
        const std::vector<std::uint8_t> record = DesignCounterRecord(designs, layout);
        // Both layouts keep the stitch total at 0 and the largest x at 24, so one pair of checks
        // serves them both.
        EXPECT_EQ(Int32At(record, 0), walkStitches + fillStitches);
        EXPECT_EQ(Int32At(record, 24), 900) << "the fill's right edge";
    }
}

} // namespace
} // namespace corvantia::testing
