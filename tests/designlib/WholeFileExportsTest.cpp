/*
 * Calls the exported whole-file functions and judges them by return codes, values written back and
 * picture files read in again. The buffer test cannot see a read directly, so it switches on the
 * trace log and counts lines in it; its steps build on one another, and their order fixes the
 * expected totals. The picture tests draw a source in memory, write it as PNG, run the export and
 * probe single pixels on either side of an expected edge.
 */
#include "LayoutFixtures.h"

#include "designlib/TraceLog.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PngFile.h"

#include <fstream>
#include <iterator>

namespace corvantia::testing {
namespace {

std::vector<unsigned char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opens the log afresh and counts from its first line, so the results are running totals. rfind
// with position 0 can match only at the start, which makes it a prefix test: the text further
// along a line does not count.
int CountLines(const std::filesystem::path& log, const std::string& text)
{
    std::ifstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.rfind(text, 0) == 0;
    return count;
}

bool Opaque(std::uint32_t pixel)
{
    return (pixel >> 24) == 0xFF;
}

TEST_F(LayoutTest, ADesignFileIsSummarisedWithItsTwoPictures)
{
    LayoutFolder folder;
    const auto output = folder / "previews";
    std::filesystem::create_directory(output);
    // Only the first unit is set to '?', the rest are zero. The mark and the -1 figures are values
    // no good answer has, so a result that was never written shows.
    char16_t colours[256] = {u'?'};
    int stitches = -1, width = -1, height = -1;
    EXPECT_EQ(
        GetDesignInfo(Text(folder.DesignPath()).c_str(), Text(output).c_str(), colours, &stitches, &width, &height), 1);
    EXPECT_GE(stitches, 5);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    EXPECT_NE(std::u16string(colours).find(u'|'), std::u16string::npos) << "the colour text";
    const auto picture = ReadPictureFile(output / "ell.png");
    const auto thumbnail = ReadPictureFile(output / "tn_ell.png");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 100);
    EXPECT_EQ(thumbnail->Height(), 100);

    // A file that cannot be read leaves the figures and writes nothing.
    stitches = -7;
    // The return value is 1 here too, so it does not tell that the design was unreadable. The
    // emptied colour text does, while stitches keeps the -7 just put in.
    EXPECT_EQ(
        GetDesignInfo(Text(folder / "none.dst").c_str(), Text(output).c_str(), colours, &stitches, &width, &height), 1);
    EXPECT_EQ(stitches, -7);
    EXPECT_EQ(colours[0], u'\0');
    EXPECT_FALSE(std::filesystem::exists(output / "none.png"));
}

TEST_F(LayoutTest, ADesignBufferIsReadOnceWhileItsPlaceAndBytesStayTheSame)
{
    LayoutFolder folder;
    const auto log = folder / "trace.log";
    EnableLogging(Text(log).c_str());
    std::vector<unsigned char> buffer = FileBytes(folder.DesignPath());
    std::vector<unsigned char> copy = buffer;
    const auto reads = [&] { return CountLines(log, "Begining Generate Stitches"); };

    RetDataStruct request{};
    // The same pointer, size and format three times over, through both functions, cost one read:
    // what one function has read serves the other.
    EXPECT_EQ(GetDesignFileInfo(buffer.data(), static_cast<int>(buffer.size()), CORV_FORMAT_DST, &request), 0);
    EXPECT_GE(request.stitchCount, 5);
    EXPECT_EQ(GetDesignFileInfo(buffer.data(), static_cast<int>(buffer.size()), CORV_FORMAT_DST, &request), 0);
    EXPECT_EQ(ProcessDesignFile(buffer.data(), static_cast<int>(buffer.size()), CORV_FORMAT_DST, &request), 0);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(GetDesignFileInfo(copy.data(), static_cast<int>(copy.size()), CORV_FORMAT_DST, &request), 0);
    EXPECT_EQ(reads(), 2) << "the same bytes at another place";

    // A caller that reuses its buffer for another design in place is answered about the new one: here the last
    // stitch record, which ends the file, is cut short and the design loses a stitch.
    const int before = request.stitchCount;
    // Copies the three closing bytes over the record before them: a tail of A B E becomes A E E,
    // so size and address stay as they were while one stitch goes.
    const std::size_t last = buffer.size() - 6;
    std::copy(buffer.end() - 3, buffer.end(), buffer.begin() + static_cast<std::ptrdiff_t>(last));
    EXPECT_EQ(GetDesignFileInfo(buffer.data(), static_cast<int>(buffer.size()), CORV_FORMAT_DST, &request), 0);
    EXPECT_EQ(reads(), 3);
    EXPECT_LT(request.stitchCount, before);

    // Other bytes with the sums of those read are read too: two pairs of bytes changed by opposite steps.
    const std::vector<unsigned char> read = buffer;
    // The steps +1, -1 at offsets 0 and 1 and -1, +1 at the offsets at and at + 1 cancel in a
    // plain sum, and in one weighted by position too: 0 - 1 - at + (at + 1) = 0. A byte that
    // wrapped round would upset this, so the assertion below makes sure that the sums agree before
    // the read is counted.
    const std::size_t at = buffer.size() - 12;
    buffer[0] = static_cast<unsigned char>(buffer[0] + 1);
    buffer[1] = static_cast<unsigned char>(buffer[1] - 1);
    buffer[at] = static_cast<unsigned char>(buffer[at] - 1);
    buffer[at + 1] = static_cast<unsigned char>(buffer[at + 1] + 1);
    ASSERT_EQ(LayoutChecksum(buffer), LayoutChecksum(read));
    EXPECT_EQ(GetDesignFileInfo(buffer.data(), static_cast<int>(buffer.size()), CORV_FORMAT_DST, &request), 0);
    EXPECT_EQ(reads(), 4);
    // The same bytes read as another kind of file are read again.
    EXPECT_EQ(ProcessDesignFile(buffer.data(), static_cast<int>(buffer.size()), CORV_FORMAT_EXP, &request), 0);
    EXPECT_EQ(reads(), 5);

    EXPECT_EQ(GetDesignFileInfo(buffer.data(), 0, CORV_FORMAT_DST, &request), CORV_BUFFER_NOT_READ);
    EXPECT_EQ(
        GetDesignFileInfo(copy.data(), static_cast<int>(copy.size()), CORV_FORMAT_PES, &request), CORV_BUFFER_NOT_READ);
    EnableLogging(nullptr);
}

TEST(WholeFilePictures, APictureIsFittedIntoAFrameKeepingItsProportions)
{
    TempFolder folder;
    const auto opaque = folder / "wide.png";
    ASSERT_EQ(WritePng(Picture(200, 100, 0xFF2040C0), opaque), "");
    Picture cutOut(200, 100, 0xFF2040C0);
    cutOut.SetPixel(0, 0, 0);
    const auto translucent = folder / "cut.png";
    ASSERT_EQ(WritePng(cutOut, translucent), "");
    // The frame of 25 rows above and below the picture is white, or clear in a PNG of a picture with transparency.
    struct Case {
        std::filesystem::path source;
        int keepFrame;
        const char* target;
        int width, height;
        bool clearFrame;
    } cases[] = {{opaque, 1, "framed.png", 100, 100, false}, {translucent, 1, "cut.png", 100, 100, true},
        {opaque, 1, "framed.bmp", 100, 100, false}, {opaque, 0, "fitted.png", 100, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // 200 x 100 fitted into 100 x 100 is halved to 100 x 50. With keepFrame the 50 spare rows
        // are split into 25 above and 25 below; without it the output is the 50 picture rows
        // alone.
        ASSERT_EQ(SaveScaledImage(Text(c.source).c_str(), Text(folder / c.target).c_str(), 100, 100, c.keepFrame), 1);
        const auto picture = ReadPictureFile(folder / c.target);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), c.width);
        EXPECT_EQ(picture->Height(), c.height);
        // The picture fills rows top to top + 49, that is 25 to 74 in a frame, so top + 1 and top
        // + 48 lie one row inside it, and 24 and 76 outside. The mask drops alpha and compares
        // colour alone.
        const int top = c.keepFrame ? 25 : 0;
        EXPECT_EQ(picture->Pixel(50, top + 1) & 0xFFFFFF, 0x2040C0u);
        EXPECT_EQ(picture->Pixel(50, top + 48) & 0xFFFFFF, 0x2040C0u);
        if (c.keepFrame) {
            for (const int y : {24, 76}) {
                EXPECT_EQ(Opaque(picture->Pixel(50, y)), !c.clearFrame) << y;
                if (!c.clearFrame) {
                    EXPECT_EQ(picture->Pixel(50, y), 0xFFFFFFFFu) << y;
                }
            }
        }
    }
    EXPECT_EQ(SaveScaledImage(Text(folder / "none.png").c_str(), Text(folder / "out.png").c_str(), 10, 10, 1), 0);
}

TEST(WholeFilePictures, RemovingTheBackgroundClearsTheSurroundingsButNotWhatARingEncloses)
{
    TempFolder folder;
    Picture ring(60, 60, 0xFFFFFFFF);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // Squared distances spare a root: a pixel is dark from radius 15 to 20. Of those
            // probed below, (30,12) has 18 squared, 324, between 225 and 400, and is on the ring;
            // (5,30) has 625 and lies outside; (30,30) has 0 and is enclosed.
            const int dx = x - 30, dy = y - 30;
            const int r2 = dx * dx + dy * dy;
            if (r2 >= 15 * 15 && r2 <= 20 * 20)
                ring.SetPixel(x, y, 0xFF202020);
        }
    const auto source = folder / "ring.png";
    ASSERT_EQ(WritePng(ring, source), "");
    const auto target = folder / "clear.png";
    ASSERT_EQ(ConvertImage(Text(source).c_str(), Text(target).c_str(), 1), 1);
    const auto picture = ReadPictureFile(target);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(Opaque(picture->Pixel(0, 0)));
    EXPECT_FALSE(Opaque(picture->Pixel(5, 30)));
    EXPECT_FALSE(Opaque(picture->Pixel(55, 55)));
    EXPECT_TRUE(Opaque(picture->Pixel(30, 30))) << "the enclosed white";
    EXPECT_TRUE(Opaque(picture->Pixel(30, 12))) << "the ring";

    // Kind 0 converts alone.
    ASSERT_EQ(ConvertImage(Text(source).c_str(), Text(folder / "copy.png").c_str(), 0), 1);
    EXPECT_TRUE(Opaque(ReadPictureFile(folder / "copy.png")->Pixel(0, 0)));
    EXPECT_EQ(ConvertImage(Text(folder / "none.png").c_str(), Text(folder / "out.png").c_str(), 1), 0);
}

} // namespace
} // namespace corvantia::testing
