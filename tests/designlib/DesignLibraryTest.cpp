/*
 * Drives the design library through its C interface and checks the answers against documents built
 * or opened directly. Most tests make a small document, turn it into a handle through its native
 * bytes, call the exported functions and free the handle; several end by checking that no handle
 * is left alive. A handle owns its document, so pointers taken from it end with it. Colours come
 * in three layouts that the tests convert between: document colours with red in the lowest byte,
 * ThreadColor with a spare byte first, and BGRAQuad pixels with alpha. Later parts cover file
 * formats, vector colours, lettering and pictures.
 */
#include "LibraryCaller.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include "designlib/DesignDocument.h"
#include "designlib/DesignHandle.h"
#include "designlib/ExportFrame.h"
#include "designlib/lettering/LibraryAlphabets.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "formats/io/StitchFileIO.h"
#include "geometry/points/Rect2D.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/TextCodec.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <limits>

namespace corvantia::testing {
namespace {

// The library takes paths as UTF-16. The result is a temporary in most calls, which is enough
// while the call lasts; where a structure keeps the pointer, the string needs a variable of its
// own.
std::u16string Text(const std::filesystem::path& path)
{
    return Utf8ToUtf16(path.string());
}

// The colour has red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue. The points
// become plain stitches, with no outline to regenerate them from.
std::unique_ptr<CExpStitch> Stitches(std::int32_t rgb, std::initializer_list<CPoint2D> points)
{
    auto object = std::make_unique<CExpStitch>();
    CColorInfo colour;
    colour.m_nColor = rgb;
    object->SetColorInfo(&colour, 0);
    for (const CPoint2D& p : points)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    return object;
}

/// A red zigzag and a blue walk (the change of colour between them is a colour change), 200 by 100 design units, with
/// named palette entries.
std::unique_ptr<CZIVDesignDocument> TwoColourDocument()
{
    RegisterDocumentClasses();
    auto document = std::make_unique<CZIVDesignDocument>();
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitches(0x0000FF, {{0, 0}, {20, 100}, {40, 0}, {60, 100}, {80, 0}}));
    design->AddChild(Stitches(0xFF0000, {{80, 0}, {140, 50}, {200, 50}}));
    // The document takes over the design here, and the local pointer is empty afterwards.
    document->InsertDesign(false, std::move(design));
    // The names matter as well as the colours: the colour text of a handle is written from these
    // palette entries.
    document->GetProjectPalette()->SetColor(0, 0x0000FF, nullptr, "Red");
    document->GetProjectPalette()->SetColor(1, 0xFF0000, nullptr, "Blue");
    return document;
}

// The four numbers by which a design is compared before and after a trip through the library.
struct Figures {
    int stitches;
    int colours;
    int width;
    int height;
};

// Measures a document without going through a handle, so it can serve as the expected value for
// what the library reports. The y axis points up, hence top minus bottom for the height.
Figures DocumentFigures(const COru4Doc& document)
{
    CStatusInfo status;
    CollectDesignStatus(document, status);
    CRect2D extent;
    DocumentExtent(document, extent);
    return {status.GetTotalStitches(), static_cast<int>(status.m_colors.size()),
        static_cast<int>(extent.right - extent.left), static_cast<int>(extent.top - extent.bottom)};
}

// Packs the pixels as alpha, red, green, blue from the highest byte down. Alpha is widened to an
// unsigned 32-bit value before the shift, because an alpha of 128 or more shifted by 24 does not
// fit a signed int.
Picture ThumbnailPicture(const CallerReport& report)
{
    Picture picture(report.thumbnailSize, report.thumbnailSize, 0);
    for (int y = 0; y < report.thumbnailSize; ++y) {
        for (int x = 0; x < report.thumbnailSize; ++x) {
            const BGRAQuad& p = report.thumbnail[y * report.thumbnailSize + x];
            picture.SetPixel(x, y, (std::uint32_t(p.alpha) << 24) | (p.red << 16) | (p.green << 8) | p.blue);
        }
    }
    return picture;
}

// Counts pixels that are not fully transparent, whatever their colour.
int DrawnPixels(const Picture& picture)
{
    int drawn = 0;
    for (std::uint32_t pixel : picture.Pixels())
        drawn += (pixel >> 24) > 0;
    return drawn;
}

TEST(DesignLibrary, ACProgramOpensMeasuresRendersRecoloursTransformsAndSaves)
{
    TempFolder folder;
    auto document = TwoColourDocument();
    const auto native = folder / "design.ziv";
    const auto machine = folder / "design.dst";
    ASSERT_TRUE(document->SaveToPath(native, true));
    ASSERT_TRUE(document->ExportDesignFile(machine));

    // The same checks run on a native file, which keeps its objects, and on a Tajima file, which
    // holds machine stitches.
    for (const auto& path : {native, machine}) {
        SCOPED_TRACE(path.filename().string());
        CZIVDesignDocument opened;
        ASSERT_TRUE(OpenDesignFile(opened, path));
        // The expected figures are taken after the stitches are made anew, so that they describe
        // the design as the library measures it.
        RegenerateDesignStitches(opened);
        const Figures expected = DocumentFigures(opened);
        const auto saved = folder / ("again-" + path.filename().string());
        CallerReport report;
        // Opens the file, changes it, saves it to the second path and fills the report, which owns
        // memory and is released by FreeCallerReport below.
        RunCaller(Text(path).c_str(), Text(saved).c_str(), 128, &report);
        EXPECT_EQ(report.error, CORV_OK);
        EXPECT_EQ(report.stitches, expected.stitches);
        EXPECT_EQ(report.colors, expected.colours);
        EXPECT_EQ(report.width, expected.width);
        EXPECT_EQ(report.height, expected.height);

        // The picture is also written to the system's temporary folder, outside the test's own, so
        // it can be looked at after the run. No check depends on that file.
        const Picture thumbnail = ThumbnailPicture(report);
        WritePng(thumbnail,
            std::filesystem::temp_directory_path()
                / ("corvantia-thumbnail-" + path.extension().string().substr(1) + ".png"));
        EXPECT_GT(DrawnPixels(thumbnail), 200);
        // The design is wider than high, so the square's top and bottom rows stay empty.
        for (int x = 0; x < 128; ++x)
            EXPECT_EQ(thumbnail.Pixel(x, 0) >> 24, 0u);

        EXPECT_EQ(report.recoloured.spare, 0);
        EXPECT_EQ(report.recoloured.green, 200);
        EXPECT_EQ(report.movedWidth, 2 * expected.width);
        // The left edge depends on the measured width, as the machine file may differ a little
        // from the 200 units drawn: a width of 200 gives 200, a width of 203 gives 206.
        EXPECT_FLOAT_EQ(report.left, 200.0f + 2 * (expected.width - 200));
        EXPECT_TRUE(report.saved);
        FreeCallerReport(&report);

        // Reads the saved file back without the library, so a mistake shared by its saving and its
        // opening would still show.
        CZIVDesignDocument reopened;
        ASSERT_TRUE(OpenDesignFile(reopened, saved));
        RegenerateDesignStitches(reopened);
        // A Tajima file moved away from its origin starts with the jumps that reach the design.
        EXPECT_GE(DocumentFigures(reopened).stitches, expected.stitches);
    }
    // The caller must have freed what it opened, for both files, and the work must not have
    // started the graphics system.
    EXPECT_EQ(LiveHandleCount(), 0);
    EXPECT_FALSE(GraphicsStarted());
}

TEST(DesignLibrary, BadCallsAnswerWithoutCrashing)
{
    TempFolder folder;
    const auto damaged = folder / "damaged.ZIV";
    std::ofstream(damaged, std::ios::binary) << "not a design at all";
    const auto unsupported = folder / "shape.svg";
    std::ofstream(unsupported) << "<svg/>";
    // Three ways for a file to fail: it does not exist, its content is no design, or its extension
    // is not one the library opens.
    for (const auto& path : {folder / "missing.exp", damaged, unsupported}) {
        SCOPED_TRACE(path.filename().string());
        int error = 0;
        // A failed open still gives a handle, and the error code tells what happened. The handle
        // has to be freed like a good one.
        void* handle = GetDesignHandleFromFile(Text(path).c_str(), nullptr, &error);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(error, CORV_DESIGN_NOT_OPENED);
        FreeDesignHandle(handle);
    }
    int error = 0;
    unsigned char garbage[3] = {1, 2, 3};
    void* handle = GetDesignHandleFromDesignDataBuffer(garbage, 3, CORV_FORMAT_NATIVE, nullptr, &error);
    EXPECT_EQ(error, CORV_DESIGN_NOT_OPENED);
    // A handle whose data could not be read answers as one that holds no designs.
    EXPECT_EQ(GetDesignCount(handle), 0);
    FreeDesignHandle(handle);

    // An empty path is a new empty design rather than a file.
    handle = GetDesignHandleFromFile(u"", nullptr, &error);
    EXPECT_EQ(error, CORV_OK);
    EXPECT_EQ(GetDesignCount(handle), 1);
    FreeDesignHandle(handle);

    EXPECT_EQ(CallWithNothing(), 27);
    EXPECT_EQ(LiveHandleCount(), 0);
}

/// The handle of a document, kept in its native form in memory.
void* HandleOf(const COru4Doc& document)
{
    // The byte vector ends with this function, so the handle must have read what it needs by the
    // time the call returns. The caller has to free the handle or pass it on to a function that
    // takes it over.
    std::vector<std::uint8_t> bytes = WriteNativeDesignFile(document.Project());
    int error = -1;
    void* handle = GetDesignHandleFromDesignDataBuffer(
        bytes.data(), static_cast<int>(bytes.size()), CORV_FORMAT_NATIVE, nullptr, &error);
    EXPECT_EQ(error, CORV_OK);
    return handle;
}

TEST(DesignLibrary, ColourTextAndPictureSizesFollowTheDesign)
{
    void* handle = HandleOf(*TwoColourDocument());
    // "Red-255|0|0" has 11 characters, the comma is 1 and "Blue-0|0|255" has 12. That makes 24,
    // and the size includes the terminator.
    ASSERT_EQ(GetColorDataSize(handle), 25);
    // Filled with question marks, so a terminator that was not written, or text that is too short,
    // would show in the comparison.
    std::u16string text(25, u'?');
    WriteColorData(handle, text.data());
    EXPECT_EQ(Utf16ToUtf8(text.c_str()), "Red-255|0|0,Blue-0|0|255");

    int width = 0;
    int height = 0;
    GetBitmapDataDimensions(handle, &width, &height, 127);
    // The 210 x 110 drawing rectangle at 254 dots per inch, then halved.
    EXPECT_EQ(width, 105);
    EXPECT_EQ(height, 55);
    // The buffer is sized from the dimensions for 127 dots per inch, so the drawing below must be
    // asked for with the same resolution or it would not match the buffer.
    std::vector<BGRAQuad> pixels(static_cast<std::size_t>(width) * height);
    WriteBitmapto32bppBuffer(handle, pixels.data(), 127);
    int drawn = 0;
    for (const BGRAQuad& p : pixels)
        drawn += p.alpha > 0;
    EXPECT_GT(drawn, 50);
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, ARecolouredDesignIsDrawnInItsNewColour)
{
    void* handle = HandleOf(*TwoColourDocument());
    // The fields are spare, red, green and blue in that order, so this is a green of 200.
    ThreadColor green = {0, 0, 200, 0};
    SetDesignColor(handle, 0, &green);
    constexpr int kSize = 64;
    std::vector<BGRAQuad> pixels(kSize * kSize);
    WriteDesignToThumbnailBitmap(handle, pixels.data(), kSize);
    int red = 0;
    int greenish = 0;
    for (const BGRAQuad& p : pixels) {
        // A lead of 40 over the other channel decides, since shading and soft edges change the
        // exact values. Blue pixels of the second object count for neither side.
        red += p.alpha > 0 && p.red > p.green + 40;
        greenish += p.alpha > 0 && p.green > p.red + 40;
    }
    // Index 0 was the one red colour of the design, so after the change no red pixel may be left.
    EXPECT_EQ(red, 0);
    EXPECT_GT(greenish, 20);
    FreeDesignHandle(handle);
}

/// Stitches that answer as an applique, for counting runs.
class AppliqueStitches : public CExpStitch {
public:
    int ObjectType() const override { return ObjectTypeCode::kApplique; }
};

// One stitch is enough: the test counts objects and their colours, not their shape.
std::unique_ptr<COutlines> Applique(std::int32_t rgb)
{
    auto object = std::make_unique<AppliqueStitches>();
    CColorInfo colour;
    colour.m_nColor = rgb;
    object->SetColorInfo(&colour, 0);
    object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{0, 0});
    return object;
}

TEST(DesignLibrary, AppliqueRunsEndOnlyAtAColourChange)
{
    // Two red appliques stand around plain stitches. If those are red as well, the appliques form
    // 1 run; if they are blue, the colour changes and there are 2.
    struct Case {
        std::int32_t between;
        int runs;
    } cases[] = {{0x0000FF, 1}, {0xFF0000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(Applique(0x0000FF));
        design->AddChild(Stitches(c.between, {{0, 0}, {10, 0}}));
        design->AddChild(Applique(0x0000FF));
        // The handle is put together by hand and belongs to the unique_ptr, so it must not be
        // given to FreeDesignHandle as well.
        auto handle = std::make_unique<DesignHandle>();
        handle->document = std::make_unique<CZIVDesignDocument>();
        handle->document->InsertDesign(false, std::move(design));
        EXPECT_EQ(GetNumAppliques(handle.get()), c.runs);
    }
}

/// Stitches whose walk settings drop sequins of the colour (-1: the thread's).
std::unique_ptr<COutlines> SequinStitches(std::int32_t thread, std::int32_t sequin)
{
    auto object = Stitches(thread, {{0, 0}, {10, 0}});
    CDecorativeParams record;
    record.MarkSequin();
    // Kept apart from the colour of the stitches, so a sequin can differ from the thread that
    // holds it.
    record.m_nSequinColor = sequin;
    object->Style().SetWalkSequinParams(&record);
    return object;
}

// Puts the design into the handle as it is, without writing and reading it. Pointers to its
// objects stay good, which the applique test below needs.
std::unique_ptr<DesignHandle> HandleOf(std::unique_ptr<CDesign> design)
{
    auto handle = std::make_unique<DesignHandle>();
    handle->document = std::make_unique<CZIVDesignDocument>();
    handle->document->InsertDesign(false, std::move(design));
    return handle;
}

TEST(DesignLibrary, SequinRunsEndAtAColourChangeAndTakeTheirColourTogether)
{
    struct Case {
        std::int32_t between;
        // The stitches between and the last sequin object share this colour. With red the whole
        // design is one step and one run; with blue the second run starts at the change.
        int runs;
    } cases[] = {{0x0000FF, 1}, {0xFF0000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(SequinStitches(0x0000FF, 0x00FF00));
        design->AddChild(Stitches(c.between, {{0, 0}, {10, 0}}));
        design->AddChild(SequinStitches(c.between, -1));
        auto handle = HandleOf(std::move(design));
        ASSERT_EQ(GetNumSequins(handle.get()), c.runs);
        const ThreadColor own = GetSequinColor(handle.get(), 0);
        EXPECT_EQ((std::array{own.red, own.green, own.blue}), (std::array<std::uint8_t, 3>{0, 0xFF, 0}));
        // A sequin that follows its thread answers the palette colour of the step it is sewn in: the second.
        const ThreadColor last = GetSequinColor(handle.get(), c.runs - 1);
        // With one run, the last run is also the first, so it answers green from the first object.
        // With two, it is the second palette entry.
        const std::int32_t expected = c.runs == 1 ? 0x00FF00 : handle->document->Project().palette.GetColor(1);
        // Puts the three bytes back into the document's layout, red lowest, for the comparison.
        EXPECT_EQ(last.red | (last.green << 8) | (last.blue << 16), expected);
        ThreadColor gold{0, 0xD4, 0xAF, 0x37};
        // A run of -1 means every run. The result counts the objects changed, not the runs: it is
        // 2 in both cases, though the first has a single run.
        EXPECT_EQ(SetSequinColor(handle.get(), -1, &gold), 2);
        for (int run = 0; run < c.runs; ++run)
            EXPECT_EQ(GetSequinColor(handle.get(), run).green, 0xAF);
        // A run past the last answers white. The three channels joined with & give 0xFF only if
        // all of them are 0xFF.
        const ThreadColor none = GetSequinColor(handle.get(), c.runs);
        EXPECT_EQ(none.red & none.green & none.blue, 0xFF);
    }
}

TEST(DesignLibrary, AnAppliqueTakesItsFabricColourOrANamedFabric)
{
    auto design = std::make_unique<CDesign>(0);
    auto piece = std::make_unique<CApplique>();
    // The design takes the object over on the next line. This plain pointer lets the test look at
    // it later and is good while the handle lives.
    CApplique* applique = piece.get();
    design->AddChild(std::move(piece));
    auto handle = HandleOf(std::move(design));
    ASSERT_EQ(GetNumAppliques(handle.get()), 1);
    ThreadColor navy{0, 0x10, 0x20, 0x80};
    EXPECT_EQ(SetAppliqueColor(handle.get(), 0, &navy, nullptr), 0);
    EXPECT_EQ(applique->m_BackgroundType, CApplique::kSolidColor);
    // Red 0x10, green 0x20 and blue 0x80 become 0x802010, with red in the lowest byte.
    EXPECT_EQ(applique->m_BrushColor, 0x802010);
    const std::u16string denim = u"Denim";
    // When a fabric name is given it decides, even though a colour is passed too: the background
    // becomes a picture and the name is kept as its path.
    EXPECT_EQ(SetAppliqueColor(handle.get(), 0, &navy, denim.c_str()), 0);
    EXPECT_EQ(applique->m_BackgroundType, CApplique::kPicture);
    EXPECT_EQ(applique->m_GraphicsPath, "Denim");

    auto plain = HandleOf(std::make_unique<CDesign>(0));
    // A design without an applique has nothing to colour and gives -1, where 0 means the colour
    // was set.
    EXPECT_EQ(SetAppliqueColor(plain.get(), 0, &navy, denim.c_str()), -1);
}

TEST(DesignLibrary, EveryColourBlockOfAMachineFileIsDrawnInItsPaletteColour)
{
    // A zigzag along the bottom, a colour change, and a walk up to the top, as expanded stitches.
    std::vector<unsigned char> bytes;
    // Ten steps of 30 to the right, going up and down by 20 in turn, end 300 units along and back
    // on the base line. The walk after the colour change climbs 10 times 30 from there, so the two
    // blocks fill different parts of the picture.
    for (int i = 0; i < 10; ++i)
        bytes.insert(bytes.end(), {30, static_cast<unsigned char>(i % 2 ? -20 : 20)});
    bytes.insert(bytes.end(), {0x80, 0x01, 0, 0});
    for (int i = 0; i < 10; ++i)
        bytes.insert(bytes.end(), {0, 30});
    int error = -1;
    void* handle = GetDesignHandleFromDesignDataBuffer(
        bytes.data(), static_cast<int>(bytes.size()), CORV_FORMAT_EXP, nullptr, &error);
    ASSERT_EQ(error, CORV_OK);
    constexpr int kSize = 64;
    std::vector<BGRAQuad> pixels(kSize * kSize);
    WriteDesignToThumbnailBitmap(handle, pixels.data(), kSize);
    const ThreadColor second = GetDesignColor(handle, 1);
    // Accepts a pixel that is not too transparent and whose three channel differences add up to
    // less than 120. An exact match would fail because the drawn thread is shaded.
    auto near = [](const BGRAQuad& p, const ThreadColor& c) {
        return p.alpha > 16 && std::abs(p.red - c.red) + std::abs(p.green - c.green) + std::abs(p.blue - c.blue) < 120;
    };
    // The zigzag lies along the bottom: whatever shows in the top third is the walk.
    int top = 0;
    // Row 0 is the top of the picture, and 64 / 3 gives the first 21 rows.
    for (int y = 0; y < kSize / 3; ++y)
        for (int x = 0; x < kSize; ++x)
            top += near(pixels[y * kSize + x], second);
    EXPECT_GT(top, 5);

    // The walk's block is recoloured with its palette entry.
    ThreadColor blue = {0, 0, 0, 230};
    SetDesignColor(handle, 1, &blue);
    WriteDesignToThumbnailBitmap(handle, pixels.data(), kSize);
    // The count starts again, since the same buffer was drawn over and is now searched for the new
    // colour.
    top = 0;
    for (int y = 0; y < kSize / 3; ++y)
        for (int x = 0; x < kSize; ++x)
            top += near(pixels[y * kSize + x], blue);
    EXPECT_GT(top, 5);
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, EveryColourChangeOfAMachineFileCountsAsAColour)
{
    // One change must give two colours and two changes three. The second case catches a count that
    // stops at the first change.
    for (const int changes : {1, 2}) {
        // Short walks upwards with a colour change between each.
        std::vector<unsigned char> bytes;
        for (int block = 0; block <= changes; ++block) {
            // A change goes between blocks and not before the first, so the number of blocks is
            // changes + 1.
            if (block > 0)
                bytes.insert(bytes.end(), {0x80, 0x01, 0, 0});
            for (int i = 0; i < 5; ++i)
                bytes.insert(bytes.end(), {10, 20});
        }
        int error = -1;
        void* handle = GetDesignHandleFromDesignDataBuffer(
            bytes.data(), static_cast<int>(bytes.size()), CORV_FORMAT_EXP, nullptr, &error);
        ASSERT_EQ(error, CORV_OK);
        EXPECT_EQ(NumberOfColors(handle), changes + 1) << changes;
        // Looks at the document inside the handle. The pointer belongs to the handle and must not
        // be used after the handle is freed.
        const CZIVDesignDocument* document = HandleDocument(handle);
        ASSERT_NE(document, nullptr);
        // The document counts the changes and the library the colours, so the two differ by one.
        EXPECT_EQ(document->CountColorChanges(), changes);
        EXPECT_EQ(DocumentFigures(*document).colours, changes + 1);
        FreeDesignHandle(handle);
    }
}

TEST(DesignLibrary, DesignDataTravelsThroughBuffersWithItsColours)
{
    auto document = TwoColourDocument();
    void* handle = HandleOf(*document);
    TempFolder folder;
    // The document's own export is the reference that the library's expanded data is compared with
    // byte for byte.
    ASSERT_TRUE(document->ExportDesignFile(folder / "design.exp"));
    const std::vector<std::uint8_t> expFile = ReadFileBytes(folder / "design.exp");
    for (int format : {CORV_FORMAT_ZTR, CORV_FORMAT_EXP, CORV_FORMAT_NATIVE}) {
        SCOPED_TRACE(format);
        // The size is asked for first and the buffer made exactly that large, so writing and
        // asking must agree on the format and its length.
        const int size = GetDesignDataSize(handle, format);
        ASSERT_GT(size, 0);
        std::vector<unsigned char> data(size);
        WriteDesignToDesignData(handle, data.data(), format);
        // Expanded data holds what the program's own ".exp" file holds, colour change and all.
        if (format == CORV_FORMAT_EXP)
            EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), expFile);
        // This data has further bytes in front and then ends like the ".exp" file, so the
        // comparison runs backwards from the end. It reads as many bytes as the file has, so the
        // data must be at least that long.
        if (format == CORV_FORMAT_ZTR)
            EXPECT_TRUE(std::equal(expFile.rbegin(), expFile.rend(), data.rbegin()));
        int error = -1;
        void* copy = GetDesignHandleFromDesignDataBuffer(data.data(), size, format, nullptr, &error);
        EXPECT_EQ(error, CORV_OK);
        int w = 0, h = 0, colours = 0, stitches = 0;
        GetDesignData(copy, &w, &h, &colours, &stitches);
        EXPECT_EQ(w, 200);
        EXPECT_EQ(h, 100);
        EXPECT_EQ(colours, 2);
        FreeDesignHandle(copy);
    }
    // A format that cannot be written has size 0, which tells a caller not to go on to the write.
    EXPECT_EQ(GetDesignDataSize(handle, CORV_FORMAT_PES), 0);
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, AppendKeepsColoursApartAndExtractTakesThemBack)
{
    RegisterDocumentClasses();
    CZIVDesignDocument single;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitches(0x00FF00, {{0, 0}, {10, 10}}));
    single.InsertDesign(false, std::move(design));
    // A green design, so that none of the three colours in the joined handle equals another and
    // their order can be checked.
    single.GetProjectPalette()->SetColor(0, 0x00FF00, nullptr, "Green");

    void* handle = HandleOf(single);
    // The appended handle is taken over and used up by the call. The test never frees it, and the
    // count of live handles at the end is still 0.
    AppendDesign(handle, HandleOf(*TwoColourDocument()));
    EXPECT_EQ(GetDesignCount(handle), 2);
    EXPECT_EQ(NumberOfColors(handle), 3);
    // The first design's green comes before the red and blue of the appended one, so the joined
    // palette keeps the order of the designs.
    const ThreadColor expected[] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {0, 0, 0, 255}};
    for (int i = 0; i < 3; ++i) {
        const ThreadColor colour = GetDesignColor(handle, i);
        EXPECT_EQ(colour.red, expected[i].red);
        EXPECT_EQ(colour.blue, expected[i].blue);
    }

    // Moves the second design into a handle of its own, which the caller must free. Its two
    // colours leave the first handle's palette and start again from index 0 in the new one.
    void* second = ExtractDesign(handle, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetDesignCount(handle), 1);
    EXPECT_EQ(NumberOfColors(handle), 1);
    EXPECT_EQ(GetDesignColor(handle, 0).green, 255);
    EXPECT_EQ(NumberOfColors(second), 2);
    EXPECT_EQ(GetDesignColor(second, 0).red, 255);
    EXPECT_EQ(GetDesignColor(second, 1).blue, 255);
    // An index past the last design gives a null pointer and leaves the handle usable.
    EXPECT_EQ(ExtractDesign(handle, 5), nullptr);
    FreeDesignHandle(second);
    FreeDesignHandle(handle);
    EXPECT_EQ(LiveHandleCount(), 0);
}

TEST(DesignLibrary, TransformsMoveAndTurnTheExtent)
{
    void* handle = HandleOf(*TwoColourDocument());
    // The six numbers are two rows: x becomes 1 * x + 0 * y + 100, and y stays as it is. The
    // extent moves from 0..200 to 100..300.
    TransformDesign(handle, 1, 0, 100, 0, 1, 0);
    float left = 0, right = 0, top = 0, bottom = 0;
    GetDesignRect(handle, &left, &right, &top, &bottom);
    EXPECT_FLOAT_EQ(left, 100);
    EXPECT_FLOAT_EQ(right, 300);
    // A quarter turn to the left about the origin sends (x, y) to (-y, x). The extent of 100..300
    // by 0..100 becomes -100..0 by 100..300.
    RotateDesign(handle, 1.5707963f);
    GetDesignRect(handle, &left, &right, &top, &bottom);
    // The angle is a rounded float, so the turned corners are compared with a small tolerance.
    EXPECT_NEAR(left, -100, 0.01);
    EXPECT_NEAR(right, 0, 0.01);
    EXPECT_NEAR(bottom, 100, 0.01);
    EXPECT_NEAR(top, 300, 0.01);
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, ATransformThatWouldLoseTheDesignLeavesItAsItWas)
{
    void* handle = HandleOf(*TwoColourDocument());
    Figures before{};
    GetDesignData(handle, &before.width, &before.height, &before.colours, &before.stitches);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    // The refused calls cover numbers that are not finite, a scale that would overflow and a plain
    // move of 20 million units. Each must be turned down whole, because one bad coordinate would
    // spoil the measured extent for later calls.
    ScaleDesign(handle, nan, 1);
    ScaleDesign(handle, 1e30f, 1e30f);
    MoveDesign(handle, infinite, 0);
    MoveDesign(handle, 0, 2e7f);
    RotateDesign(handle, nan);
    TransformDesign(handle, 1, 0, 0, 0, 1, nan);
    Figures after{};
    GetDesignData(handle, &after.width, &after.height, &after.colours, &after.stitches);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.stitches, before.stitches);
    float left = 0, right = 0, top = 0, bottom = 0;
    GetDesignRect(handle, &left, &right, &top, &bottom);
    EXPECT_FLOAT_EQ(left, 0);
    EXPECT_FLOAT_EQ(right, 200);

    // An ordinary scale still works afterwards, so the refused calls left the handle in order: 200
    // * 2 is 400.
    ScaleDesign(handle, 2, 2);
    GetDesignRect(handle, &left, &right, &top, &bottom);
    EXPECT_FLOAT_EQ(right, 400);
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, TheTraceLogAppendsEveryExportByName)
{
    TempFolder folder;
    const auto log = folder / "trace.log";
    // The file already has a line, which must still be its start at the end, as the log is added
    // to and not begun anew.
    std::ofstream(log) << "before\n";
    ASSERT_EQ(EnableLogging(Text(log).c_str()), 1);
    // Freeing nothing is used as a harmless exported call that leaves its name in the log.
    FreeDesignHandle(nullptr);
    // An empty path turns the log off. The call after it must therefore leave no line.
    EXPECT_EQ(EnableLogging(u""), 1);
    FreeDesignHandle(nullptr);
    std::ifstream in(log);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // file begins.
    EXPECT_EQ(content.rfind("before\n", 0), 0u);
    EXPECT_NE(content.find("FreeDesignHandle *******\t\tTime: "), std::string::npos);
    EXPECT_NE(content.find("EnableLogging *******"), std::string::npos);
    // The first and the last place of the name are the same, so it was logged once: by the call
    // before the log was turned off.
    EXPECT_EQ(content.find("FreeDesignHandle"), content.rfind("FreeDesignHandle"));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(DesignLibrary, APictureTooLargeToDrawIsNeitherMeasuredNorDrawn)
{
    TempFolder folder;
    void* handle = HandleOf(*TwoColourDocument());
    // The 210-unit drawing rectangle is about 3 million pixels wide at 4 million dots per inch, and its side
    // overflows at 2 billion: neither gives a size to allocate from.
    for (int resolution : {4'000'000, 2'000'000'000}) {
        SCOPED_TRACE(resolution);
        // Starts at -1 so that the 0 expected below shows the call wrote its answer.
        int width = -1;
        int height = -1;
        GetBitmapDataDimensions(handle, &width, &height, resolution);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        // The buffer is a single pixel. The write must give up before it draws, or it would run
        // past this variable.
        BGRAQuad pixel{};
        WriteBitmapto32bppBuffer(handle, &pixel, resolution);
        // The result is 0 here as it is for a picture that was written, so the check that no file
        // exists is the one that tells the two apart.
        EXPECT_EQ(SavePNGGraphicFile(handle, Text(folder / "huge.png").c_str(), resolution), 0);
        EXPECT_FALSE(std::filesystem::exists(folder / "huge.png"));
    }
    EXPECT_EQ(SaveThumbnail(handle, Text(folder / "huge-thumbnail.png").c_str(), 1'000'000), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "huge-thumbnail.png"));
    // A large picture that can be drawn still is.
    int width = 0;
    int height = 0;
    GetBitmapDataDimensions(handle, &width, &height, 12'700);
    // 12'700 is 50 times 254 dots per inch, where one unit is one pixel, so the 210 by 110
    // rectangle becomes 10'500 by 5'500.
    EXPECT_EQ(width, 10'500);
    EXPECT_EQ(height, 5'500);
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, PicturesOfTheDesignGoToFilesByExtension)
{
    TempFolder folder;
    void* handle = HandleOf(*TwoColourDocument());
    const auto thumbnail = folder / "thumbnail.png";
    const auto picture = folder / "picture.jpg";
    EXPECT_EQ(SaveThumbnail(handle, Text(thumbnail).c_str(), 80), 0);
    // The extension decides the kind of file, not the name of the function: this call writes a
    // JPEG.
    EXPECT_EQ(SavePNGGraphicFile(handle, Text(picture).c_str(), 127), 0);
    FreeDesignHandle(handle);

    // Loading the thumbnail again shows that it is a readable picture. An image handle counts
    // among the live handles and has its own function to free it.
    void* image = GetImageHandle(Text(thumbnail).c_str());
    ASSERT_NE(image, nullptr);
    FreeImageHandle(image);
    // A JPEG keeps no transparency: the picture holds the design on its background.
    EXPECT_GT(std::filesystem::file_size(picture), 0u);
    EXPECT_EQ(GetImageHandle(Text(folder / "missing.png").c_str()), nullptr);
    EXPECT_EQ(LiveHandleCount(), 0);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Builds a real walk, not loose stitches, so that it has an outline from which its stitches can be
// made again. The points come first, then the wireframe worked out from them, then the stitches.
std::unique_ptr<CWalk> WalkThrough(std::int32_t rgb, std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    CColorInfo colour;
    colour.m_nColor = rgb;
    walk->SetColorInfo(&colour, 0);
    walk->CalcWireframeAt({}, WireframeMode::Recalculate);
    walk->GenerateStitches(1);
    return walk;
}

/// A red walk and a blue one after a colour change, 400 by 100 design units.
std::unique_ptr<CZIVDesignDocument> TwoWalkDocument()
{
    RegisterDocumentClasses();
    auto document = std::make_unique<CZIVDesignDocument>();
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(WalkThrough(0x0000FF, {{0, 0}, {200, 100}}));
    // Here the change of colour is an object of its own between the walks, not just a difference
    // between neighbours.
    design->AddChild(std::make_unique<CColorChange>());
    design->AddChild(WalkThrough(0xFF0000, {{200, 100}, {400, 0}}));
    document->InsertDesign(false, std::move(design));
    return document;
}

// Reads the figures through the library. GetDesignData gives width, height, colours and stitches,
// which is not the order of the fields in Figures, so the fields are passed by name.
Figures HandleFigures(void* handle)
{
    Figures figures{};
    GetDesignData(handle, &figures.width, &figures.height, &figures.colours, &figures.stitches);
    return figures;
}

TEST(DesignLibrary, EveryMachineFormatTheDocumentKnowsIsWrittenAndOpenedFromFileAndBuffer)
{
    TempFolder folder;
    auto document = TwoWalkDocument();
    void* handle = HandleOf(*document);
    const Figures original = HandleFigures(handle);
    // Pairs a file extension with the code of the same format, because a file is recognised by its
    // name and a buffer only by the code given with it.
    const std::pair<const char*, int> formats[]
        = {{"dav", CORV_FORMAT_DAV}, {"fdr", CORV_FORMAT_FDR}, {"fmc", CORV_FORMAT_FMC}, {"zsk", CORV_FORMAT_ZSK}};
    for (const auto& [extension, format] : formats) {
        SCOPED_TRACE(extension);
        const auto path = folder / (std::string("design.") + extension);
        ASSERT_EQ(SaveDesignFile(handle, Text(path).c_str()), CORV_OK);
        ASSERT_TRUE(std::filesystem::exists(path));

        int error = -1;
        void* opened = GetDesignHandleFromFile(Text(path).c_str(), nullptr, &error);
        EXPECT_EQ(error, CORV_OK);
        const Figures fromFile = HandleFigures(opened);
        EXPECT_EQ(fromFile.colours, original.colours);
        // The size may differ by up to 2 units after a trip through a machine format, while the
        // number of colours must be exact.
        EXPECT_NEAR(fromFile.width, original.width, 2);
        EXPECT_NEAR(fromFile.height, original.height, 2);
        FreeDesignHandle(opened);

        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        error = -1;
        void* fromBuffer = GetDesignHandleFromDesignDataBuffer(
            bytes.data(), static_cast<int>(bytes.size()), format, nullptr, &error);
        EXPECT_EQ(error, CORV_OK);
        const Figures buffered = HandleFigures(fromBuffer);
        // The buffer holds the very bytes of the file, so these figures must be equal, without the
        // tolerance used above.
        EXPECT_EQ(buffered.colours, fromFile.colours);
        EXPECT_EQ(buffered.stitches, fromFile.stitches);
        EXPECT_EQ(buffered.width, fromFile.width);
        FreeDesignHandle(fromBuffer);
    }
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, SavingToAFormatTheLibraryCannotWriteFailsAndWritesNothing)
{
    TempFolder folder;
    auto document = TwoWalkDocument();
    void* handle = HandleOf(*document);
    // One extension the library knows but cannot write, one it does not handle as a design, and a
    // name with no extension at all.
    for (const char* name : {"design.pes", "design.svg", "design"}) {
        SCOPED_TRACE(name);
        const auto path = folder / name;
        EXPECT_EQ(SaveDesignFile(handle, Text(path).c_str()), CORV_DESIGN_NOT_SAVED);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The request stores only a pointer to the path, so the text needs a variable that outlives
    // the call.
    const std::u16string target = Text(folder / "design.jef");
    RetDataStruct request{};
    request.flags = CORV_REQUEST_SAVE;
    request.outputPath = target.c_str();
    int error = 0;
    // This function has no result of its own; a save that fails shows in the error value.
    ProcessDesignHandle(handle, &request, &error);
    EXPECT_EQ(error, CORV_DESIGN_NOT_SAVED);

    const std::u16string written = Text(folder / "design.ziv");
    request.outputPath = written.c_str();
    // The same request goes again with a new path. The error value must change back to CORV_OK, so
    // it is written on success too.
    ProcessDesignHandle(handle, &request, &error);
    EXPECT_EQ(error, CORV_OK);
    FreeDesignHandle(handle);
}

TEST(DesignLibrary, AnOpenedFileKeepsItsProjectDefaults)
{
    TempFolder folder;
    auto document = TwoWalkDocument();
    // The two settings make two trips: from the document through a file into a handle, and from
    // there through a second file into a new document.
    document->GetPrjDefaults().ReturnToOrigin = 0;
    document->GetPrjDefaults().ConnectorStLength = 77;
    const auto native = folder / "design.ziv";
    ASSERT_TRUE(document->SaveToPath(native, true));

    int error = -1;
    void* handle = GetDesignHandleFromFile(Text(native).c_str(), nullptr, &error);
    ASSERT_EQ(error, CORV_OK);
    // A reference into the handle's document, so it is used only before the handle is freed.
    const CPrjDefaults& opened = HandleDocument(handle)->GetPrjDefaults();
    EXPECT_EQ(opened.ReturnToOrigin, 0);
    EXPECT_EQ(opened.ConnectorStLength, 77);

    const auto again = folder / "again.ziv";
    ASSERT_EQ(SaveDesignFile(handle, Text(again).c_str()), CORV_OK);
    FreeDesignHandle(handle);
    CZIVDesignDocument reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(again));
    EXPECT_EQ(reopened.GetPrjDefaults().ReturnToOrigin, 0);
    EXPECT_EQ(reopened.GetPrjDefaults().ConnectorStLength, 77);
}

// Globals, because the generator is a plain function pointer and carries no data of its own.
int g_generations = 0;
StitchGeneratorEntry g_generator = nullptr;

// Counts a call and passes it on to the real generator, so the opened design still gets its
// stitches.
std::uint16_t CountedGeneration(CStitchParam* params)
{
    ++g_generations;
    return g_generator(params);
}

TEST(DesignLibrary, ANativeFileMakesItsStitchesOnceWhenOpened)
{
    TempFolder folder;
    auto document = TwoWalkDocument();
    const auto native = folder / "design.ziv";
    ASSERT_TRUE(document->SaveToPath(native, true));

    // The real generator has to be kept before it is replaced, as CountedGeneration calls it. The
    // document was built and saved earlier, so its own stitches are not in the count.
    g_generator = GetStitchGenerator();
    SetStitchGenerator(&CountedGeneration);
    g_generations = 0;
    int error = -1;
    void* handle = GetDesignHandleFromFile(Text(native).c_str(), nullptr, &error);
    // Put back straight after the open and before any check, so that neither the later calls nor
    // other tests run with the counting one.
    SetStitchGenerator(g_generator);
    EXPECT_EQ(error, CORV_OK);
    EXPECT_EQ(g_generations, 2) << "one generation for each walk";
    EXPECT_GT(HandleFigures(handle).stitches, 0);
    FreeDesignHandle(handle);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(DesignLibrary, AVectorDesignGivesItsFillThenOutlineColoursAndRecoloursByThem)
{
    RegisterDocumentClasses();
    CZIVDesignDocument document;
    auto design = std::make_unique<CDesign>(0);
    auto shape = std::make_unique<CVectorFill>();
    for (const CPoint2D p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100), CPoint2D(0, 100)})
        shape->MainPoints().Append(p, PointKind::Corner);
    // The fill is red and the outline blue, and the open line further down is red as well, so one
    // colour is used by two objects and in two roles.
    shape->SetFillColor(0x0000FF);
    shape->SetLineColor(0xFF0000);
    auto line = std::make_unique<CVectorLine>();
    line->MainPoints().Append({0, 200}, PointKind::Corner);
    line->MainPoints().Append({100, 250}, PointKind::Corner);
    line->SetLineColor(0x0000FF);
    design->AddChild(std::move(shape));
    design->AddChild(std::move(line));
    document.InsertDesign(false, std::move(design));
    // Red is listed once although two objects use it. The fill comes before the outline of the
    // same shape.
    EXPECT_EQ(VectorColors(document), (std::vector<std::int32_t>{0x0000FF, 0xFF0000}));

    // Red, the fill colour of the shape and the colour of the line, becomes green in both places.
    ReplaceVectorColor(document, 0x0000FF, 0x00FF00);
    // The children come back as a general type, so the cast can give null and is checked before
    // use.
    const auto* recoloured = dynamic_cast<const CVectorObject*>(document.GetDesign(0)->GetChild(0));
    const auto* recolouredLine = dynamic_cast<const CVectorObject*>(document.GetDesign(0)->GetChild(1));
    ASSERT_NE(recoloured, nullptr);
    ASSERT_NE(recolouredLine, nullptr);
    EXPECT_EQ(recoloured->GetFillColor(), 0x00FF00);
    // Replacing goes by colour: the blue outline of the same shape must stay.
    EXPECT_EQ(recoloured->GetLineColor(), 0xFF0000);
    EXPECT_EQ(recolouredLine->GetLineColor(), 0x00FF00);
    EXPECT_EQ(VectorColors(document), (std::vector<std::int32_t>{0x00FF00, 0xFF0000}));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(DesignLibrary, ALetteringTakesANewTextFromTheCaller)
{
    RegisterDocumentClasses();
    // The library takes its alphabets once in a process: this test's folder is the first.
    ResetAlphabetMaps();
    TempFolder folder;
    CZIVDesignDocument source;
    // The alphabet file has to be in the folder before the map below is made from that folder.
    ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", source.GetPrjDefaults()));
    CAlphabetMap map(folder.Path());
    CAlphabetLetterSource letters(map);
    std::unique_ptr<CLettering> lettering;
    {
        // The letters are available only while this scope lasts, so the alphabet, the text and the
        // stitches are all set inside it. The lettering is declared outside so that it can be
        // moved into the design afterwards.
        ScopedLetterSource scope(letters);
        lettering = std::make_unique<CLettering>(&source.GetPrjDefaults());
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        lettering->SetAlphabet(alphabet, false);
        lettering->SetText(u"AB");
        lettering->GenerateStitches(1);
    }
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(lettering));
    source.InsertDesign(false, std::move(design));
    void* handle = HandleOf(source);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetNumLetteringObjects(handle), 1);
    EXPECT_EQ(IsLetteringDesign(handle, 0), 1);
    int width = 0, height = 0, colours = 0, before = 0;
    GetDesignData(handle, &width, &height, &colours, &before);

    const std::u16string path = Text(folder.Path());
    // Objects are numbered from 0, so 1 is past the single lettering and gives 0; a change that
    // was made gives 1.
    EXPECT_EQ(ModifyLetteringText(handle, 1, u"HEAD", path.c_str(), nullptr, nullptr), 0) << "there is one only";
    ASSERT_EQ(ModifyLetteringText(handle, 0, u"HEAD", path.c_str(), nullptr, nullptr), 1);
    // The new width and stitch count go to variables of their own to be compared with the old
    // ones; height and colours are simply overwritten.
    int wider = 0, after = 0;
    GetDesignData(handle, &wider, &height, &colours, &after);
    EXPECT_GT(wider, width) << "four letters take more room than two";
    EXPECT_GT(after, before);
    FreeDesignHandle(handle);
    // The maps refer to this test's folder, which goes away at the end, so they are cleared for
    // whatever runs next in the process.
    ResetAlphabetMaps();
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// A picture file of red, green and blue columns beside a transparent one.
std::filesystem::path ThreeColourPicture(const TempFolder& folder)
{
    // Starts fully transparent, so the last column, x = 3, stays see-through while the other three
    // are painted opaque.
    Picture picture(4, 3, 0x00FFFFFF);
    for (int y = 0; y < 3; ++y) {
        picture.SetPixel(0, y, 0xFFE01010);
        picture.SetPixel(1, y, 0xFF10C020);
        picture.SetPixel(2, y, 0xFF1020E0);
    }
    const auto path = folder / "three.png";
    // WritePng returns an error text, and an empty one means that the file was written.
    EXPECT_EQ(WritePng(picture, path), "");
    return path;
}

// Compares red, green and blue and leaves out alpha and the spare byte, so it also accepts
// constants written without an alpha.
bool SameColour(ThreadColor colour, std::uint32_t argb)
{
    return colour.red == (argb >> 16 & 0xFF) && colour.green == (argb >> 8 & 0xFF) && colour.blue == (argb & 0xFF);
}

TEST(DesignLibrary, PictureColoursAreCountedReplacedAndMapped)
{
    TempFolder folder;
    const auto source = ThreeColourPicture(folder);
    const auto mapPath = folder / "map.png";

    // A colour map of a picture whose colours were never counted counts them first.
    void* picture = GetImageHandle(Text(source).c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(SaveColorMap(picture, Text(mapPath).c_str()), 0);
    // The order in which the colours are found is not fixed, so any of the three may be first. The
    // later checks compare with this one.
    const ThreadColor first = GetColor(picture, 0);
    EXPECT_TRUE(SameColour(first, 0xE01010) || SameColour(first, 0x10C020) || SameColour(first, 0x1020E0));

    void* map = GetImageHandle(Text(mapPath).c_str());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(SameColour(GetColor(map, 0),
        0xFFFFFF
            & (static_cast<std::uint32_t>(first.red) << 16 | static_cast<std::uint32_t>(first.green) << 8
                | first.blue)))
        << "the map's first colour after its transparent entry is the first reduced colour";
    EXPECT_EQ(GetColor(map, 2).spare, 255) << "the map's colours are opaque";
    EXPECT_EQ(GetColor(map, 3).spare, 0) << "three colours and the transparent entry";

    // The three opaque colours are counted and the transparent column is not.
    EXPECT_EQ(CalcNumColors(picture, 0, -1), 3);
    ThreadColor black{0, 0, 0, 0};
    EXPECT_EQ(ReplaceColor(picture, 0, &black, nullptr), 3);
    // With a map, the pixels to change are chosen from the map's colours and not from the
    // picture's own, so the map handle must still be alive here.
    EXPECT_EQ(ReplaceColor(picture, 1, &black, map), 0) << "the map decides, and says nothing of how many";
    const auto saved = folder / "saved.png";
    SaveImage(picture, Text(saved).c_str());
    const auto pixels = ReadPictureFile(saved);
    ASSERT_TRUE(pixels);
    // The first row stands for all three, as the columns are uniform. Two of its pixels are black
    // after two replacements, and the transparent one must not have been painted.
    int blackPixels = 0;
    for (int x = 0; x < 4; ++x)
        blackPixels += pixels->Pixel(x, 0) == 0xFF000000u;
    EXPECT_EQ(blackPixels, 2);
    EXPECT_EQ(pixels->Pixel(3, 0) >> 24, 0u);

    FreeImageHandle(map);
    FreeImageHandle(picture);
    // A null handle is answered with 0 and creates nothing, so the count of live handles stays at
    // 0.
    EXPECT_EQ(CalcNumColors(nullptr, 0, 0), 0);
    EXPECT_EQ(ReplaceColor(nullptr, 0, &black, nullptr), 0);
    EXPECT_EQ(LiveHandleCount(), 0);
}

} // namespace
} // namespace corvantia::testing
