/*
 * Checks how CImage sizes, places, archives and draws a picture. Most pictures are flat rectangles
 * at 254 dots per inch, where one pixel covers one design unit and expected sizes can be read
 * straight off the pixel counts. The archive tests store into a memory file, hand its bytes to a
 * second one and load from there. The drawing tests paint on a surface and probe single pixels
 * inside and outside the expected area.
 */
#include "artwork/picture/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace corvantia {
namespace {

// The resolution counts towards the size only with headerResolution set. Without it a pixel is one
// design unit, whatever the dpi.
std::unique_ptr<CImage> PictureOf(int width, int height, double dpi, bool headerResolution)
{
    auto image = std::make_unique<CImage>();
    image->SetBitmap(Picture(width, height, 0xff336699), dpi, dpi);
    image->SetHeaderResolution(headerResolution);
    return image;
}

// Takes a picture through the archive and back; the caller owns the result. A downRev of -1 writes
// the current layout and 0 the oldest one.
std::unique_ptr<CImage> StoredAndRead(const CImage& image, int downRev = -1)
{
    RegisterImageClasses();
    CMemFile file;
    {
        // The inner block flushes and destroys the storing archive before Detach takes the bytes,
        // so nothing is still held in its buffer.
        CArchive ar(&file, CArchive::store);
        ar.SetDownRevIndex(downRev);
        ar.WriteObject(&image);
        ar.Flush();
    }
    CMemFile in(file.Detach());
    CArchive ar(&in, CArchive::load);
    return std::unique_ptr<CImage>(ar.ReadObjectOf<CImage>());
}

TEST(Image, ANewPictureStandsUprightInDesignUnits)
{
    CImage image;
    CPoint2D p(1, 1);
    image.GetTransformation().TransformPoint(p);
    EXPECT_NEAR(p.x, 1, 1e-12);
    // Pixel rows run downward and design units upward, so even a new picture's transformation
    // negates y: (1, 1) becomes (1, -1).
    EXPECT_NEAR(p.y, -1, 1e-12);
    EXPECT_FALSE(image.Show(true)) << "nothing to show";
    CRect2D bounds;
    EXPECT_FALSE(image.GetBoundRect(bounds));
    EXPECT_EQ(image.GetPixelColor(0, 0), -1);
}

TEST(Image, SizeFollowsTheResolution)
{
    const struct {
        double dpi;
        bool header;
        // At 127 dpi a pixel covers 254 / 127 = 2 units, so 100 x 50 pixels give 200 x 100. The
        // same picture without the header resolution stays at 100 x 50.
        int width, height;
    } cases[] = {{254, true, 100, 50}, {127, true, 200, 100}, {127, false, 100, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const auto image = PictureOf(100, 50, c.dpi, c.header);
        int w = 0, h = 0;
        ASSERT_TRUE(image->GetImageSize(w, h, CImage::DesignUnitsPerCm, nullptr, false));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    auto scaledPtr = PictureOf(100, 50, 254, true);
    CImage& scaled = *scaledPtr;
    scaled.ScalePercent(200, 50);
    int w = 0, h = 0;
    // The last argument brings the transformation into the size: 100 at 200 % is 200, and 50 at 50
    // % is 25.
    scaled.GetImageSize(w, h, CImage::DesignUnitsPerCm, nullptr, true);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 25);
}

TEST(Image, AHugeScaleGivesTheLargestSizesInsteadOfWrappingAround)
{
    const auto image = PictureOf(100, 50, 254, true);
    CAffineTransformation huge;
    // Any edge scaled by 1e64 lies far outside the range of int, where a plain conversion is
    // undefined. The edges have to be limited first, and the size as well, since INT_MAX - INT_MIN
    // does not fit an int either.
    huge.Scale(1e64, -1e64);
    image->SetTransformation(huge);
    CRect2D rect;
    CAffineTransformation placement;
    image->GetImageRect(rect, placement, true);
    EXPECT_EQ(rect.left, INT_MIN);
    EXPECT_EQ(rect.right, INT_MAX);
    EXPECT_EQ(rect.bottom, INT_MAX);
    int w = 0, h = 0;
    image->GetImageSize(w, h, CImage::DesignUnitsPerCm, nullptr, true);
    EXPECT_EQ(w, INT_MAX);
    EXPECT_EQ(h, INT_MAX);
}

// The path's extension decides the way. The JPEG only switches to its header resolution and keeps
// its transformation; the bitmap leaves the switch off and has the factor scaled into its
// transformation.
TEST(Image, ResolutionIsAppliedUnlessTheFileCarriesIt)
{
    auto jpegPtr = PictureOf(100, 50, 127, false);
    CImage& jpeg = *jpegPtr;
    jpeg.SetPathName("/pictures/Logo.JPG");
    const auto before = jpeg.GetTransformation();
    jpeg.ApplyResolution(true, 127.0);
    EXPECT_TRUE(jpeg.UsesHeaderResolution());
    EXPECT_TRUE(jpeg.GetTransformation() == before);

    auto bitmapPtr = PictureOf(100, 50, 127, false);
    CImage& bitmap = *bitmapPtr;
    bitmap.SetPathName("/pictures/Logo.bmp");
    // Moved off the origin first, because scaling by 2 about the origin would carry the centre to
    // (60, 80) and go unnoticed at (0, 0).
    bitmap.Move(30, 40);
    bitmap.ApplyResolution(true, 127.0);
    EXPECT_FALSE(bitmap.UsesHeaderResolution());
    CRect2D bounds;
    ASSERT_TRUE(bitmap.GetBoundRect(bounds));
    EXPECT_NEAR(bounds.right - bounds.left, 200, 1e-9) << "scaled by 254 / 127 about the centre";
    EXPECT_NEAR(bitmap.GetCentre().x, 30, 1e-9);
    EXPECT_NEAR(bitmap.GetCentre().y, 40, 1e-9);
}

TEST(Image, EditsWaitWhileTheTransformationIsKept)
{
    auto imagePtr = PictureOf(100, 50, 254, true);
    CImage& image = *imagePtr;
    image.SetKeepTransformation(true);
    const auto before = image.GetTransformation();
    // These four edits leave a kept transformation untouched, while Transform below still acts.
    // The centre ends at x = 5 and not 15, so the move by 10 was not added later either.
    image.Move(10, 10);
    image.Rotate(30);
    image.ScalePercent(50, 50);
    image.ApplyOrientation(1);
    EXPECT_TRUE(image.GetTransformation() == before);
    CAffineTransformation shift;
    shift.Translate(5, 0);
    image.Transform(shift);
    EXPECT_NEAR(image.GetCentre().x, 5, 1e-12);
}

TEST(Image, RotationAndOrientationTurnAboutTheCentre)
{
    auto imagePtr = PictureOf(100, 50, 254, true);
    CImage& image = *imagePtr;
    image.Move(300, -200);
    image.Rotate(90);
    CRect2D bounds;
    ASSERT_TRUE(image.GetBoundRect(bounds));
    // A quarter turn swaps the sides of the 100 x 50 bounds.
    EXPECT_NEAR(bounds.right - bounds.left, 50, 1e-9);
    EXPECT_NEAR(bounds.top - bounds.bottom, 100, 1e-9);
    EXPECT_NEAR(image.GetCentre().x, 300, 1e-9);
    image.ApplyOrientation(4);
    EXPECT_NEAR(image.GetCentre().x, 300, 1e-9);
    // Mapping the centre back gives the middle pixel, (50, 25) of 100 x 50, however the picture is
    // turned or mirrored.
    const IntPoint corner = image.DesignToPicture(image.GetCentre().x, image.GetCentre().y);
    EXPECT_EQ(corner.x, 50);
    EXPECT_EQ(corner.y, 25);
}

TEST(Image, ArchivesEveryStoredLayout)
{
    auto imagePtr = PictureOf(100, 50, 254, true);
    CImage& image = *imagePtr;
    image.SetTitle("Logo");
    image.SetPathName("/pictures/logo.png");
    image.Show(true);
    image.Move(12, -7);
    image.SetStoredInternally(true);
    image.SetEncodedBytes({1, 2, 3, 4, 5});

    const auto current = StoredAndRead(image);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->KeepsTransformation()) << "waits for its picture";
    EXPECT_TRUE(current->GetTransformation() == image.GetTransformation());
    EXPECT_EQ(current->GetTitle(), "Logo");
    EXPECT_TRUE(current->IsShown());
    EXPECT_TRUE(current->UsesHeaderResolution());

    // The oldest layouts keep no transformation: the record reads back upright at the origin.
    const auto oldest = StoredAndRead(image, 0);
    ASSERT_NE(oldest, nullptr);
    EXPECT_TRUE(oldest->GetTransformation() == CImage().GetTransformation());
    EXPECT_EQ(oldest->GetPathName(), "/pictures/logo.png");
    EXPECT_TRUE(oldest->GetEncodedBytes().empty());
}

TEST(Image, ARasterPictureKeptInsideTheDesignIsWrittenAsPng)
{
    auto image = PictureOf(3, 2, 127, true);
    // Stored internally but without encoded bytes yet, so writing the record has to encode the
    // pixels first.
    image->SetStoredInternally(true);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WritePictureRecord(ar, *image);
        ar.Flush();
    }
    CMemFile in(file.Detach());
    CArchive ar(&in, CArchive::load);
    const auto read = ReadPictureRecord(ar);
    const std::vector<std::uint8_t>& bytes = read->GetEncodedBytes();
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // Also guards the next line, which reads eight bytes from the start.
    ASSERT_GT(bytes.size(), signature.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), signature);
    EXPECT_EQ(bytes, image->GetEncodedBytes()) << "the picture keeps the bytes it was saved with";

    // New pixels make the old bytes stale: the next save encodes the new picture.
    image->SetBitmap(Picture(5, 5, 0xff000000), 254, 254);
    EXPECT_TRUE(image->GetEncodedBytes().empty());
    // True means that this call encoded the picture; with the bytes in place the second call has
    // nothing to do and returns false.
    EXPECT_TRUE(image->SaveToStream());
    EXPECT_FALSE(image->SaveToStream()) << "a picture is encoded once";
}

TEST(Image, APictureStoredInTheRecordIsDecodedAsItIsRead)
{
    // A stand-in decoder: the bytes "4x2" make a 4 by 2 picture at 127 dots per inch.
    SetPictureBytesReader([](const std::uint8_t* bytes, std::size_t size) -> std::optional<DecodedPicture> {
        // The bytes carry no terminating zero, so the size has to go into the comparison.
        if (std::string(reinterpret_cast<const char*>(bytes), size) != "4x2")
            return std::nullopt;
        return DecodedPicture{Picture(4, 2, 0xff102030), 127.0, 127.0};
    });
    struct Case {
        const char* name;
        std::string bytes;
        bool internal;
        bool decoded;
    };
    for (const Case& c : {Case{"decoded", "4x2", true, true}, Case{"undecodable", "junk", true, false},
             Case{"kept in its own file", "4x2", false, false}}) {
        SCOPED_TRACE(c.name);
        CImage image;
        image.SetHeaderResolution(true);
        image.SetStoredInternally(c.internal);
        image.SetEncodedBytes(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            WritePictureRecord(ar, image);
            ar.Flush();
        }
        CMemFile in(file.Detach());
        CArchive ar(&in, CArchive::load);
        const auto read = ReadPictureRecord(ar);
        EXPECT_EQ(read->HasImage(), c.decoded);
        // Undecodable bytes survive the round trip, so "junk" comes back with its 4 bytes and no
        // image. A picture kept in its own file puts no bytes into the record.
        EXPECT_EQ(read->GetEncodedBytes().size(), c.internal ? c.bytes.size() : 0U);
        if (!c.decoded)
            continue;
        int width = 0, height = 0;
        read->GetImageSize(width, height, CImage::DesignUnitsPerCm, nullptr, false);
        // 4 pixels at 127 dpi make 8 units and 2 make 4, so the decoder's resolution reached the
        // picture.
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, 4);
        // The colour comes back with red in the lowest byte, the reverse of the picture's own
        // order: 0xff102030 gives 0x302010.
        EXPECT_EQ(read->GetPixelColor(3, 1), 0x302010);
    }
    // The reader is shared by the whole program, so it is taken out again before other tests load
    // pictures.
    SetPictureBytesReader(nullptr);
}

TEST(Image, DrawsFittedIntoATargetWithMarginsAndDimmed)
{
    auto imagePtr = PictureOf(100, 50, 254, true);
    CImage& image = *imagePtr;
    image.SetDimmed(true);
    PictureSurface surface(400, 100);
    const CRect2D target(0, 400, 0, 100);
    // Fitting 100 x 50 into 400 x 100 is limited by the height: the factor 2 gives 200 x 100,
    // centred from x = 100 to 300. Columns 10 and 390 are margin and 200 is picture.
    image.Draw(surface, 100, &target, 0);
    const Picture& drawn = surface.GetPicture();
    EXPECT_EQ(drawn.Pixel(10, 50), 0xffffffffu) << "margin left blank";
    EXPECT_NE(drawn.Pixel(200, 50), 0xffffffffu) << "picture in the middle";
    EXPECT_EQ(drawn.Pixel(390, 50), 0xffffffffu);
}

TEST(Image, DrawsPlacedOnTheMappingTheSurfaceAlreadyHas)
{
    // 100 x 50 pixels at 254 dpi cover 100 x 50 design units, centred on the origin and moved 60 units right.
    auto image = PictureOf(100, 50, 254, true);
    image->Move(60, 0);
    PictureSurface surface(400, 200);
    // A view's mapping: y upward, the origin in the middle, two pixels a unit at 100 %.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 200, 100});
    image->Draw(surface, 200);
    const Picture& drawn = surface.GetPicture();
    // The picture covers 10 to 110 units across, so pixels 220 to 420, cut at the surface's edge,
    // and rows 50 to 150. Had the move been lost it would cover columns 100 to 300, and the points
    // at 130 and 120 would be painted.
    EXPECT_EQ(drawn.Pixel(320, 100), 0xff336699u);
    EXPECT_EQ(drawn.Pixel(130, 100), 0xffffffffu) << "left of the picture";
    EXPECT_EQ(drawn.Pixel(320, 20), 0xffffffffu) << "above the picture";
    EXPECT_EQ(drawn.Pixel(120, 60), 0xffffffffu);
}

} // namespace
} // namespace corvantia
