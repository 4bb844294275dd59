/*
 * Writes a project with one internally stored picture to the native format in memory, reads it
 * back and compares pixels and size. No picture file exists on disk, so the pixels can come from
 * the design data alone.
 */
#include "AppTesting.h"

#include "artwork/picture/Image.h"
#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "platform/graphics/PictureFiles.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(InternalPicture, ADesignFileGivesBackThePixelsAndResolutionOfAPictureKeptInside)
{
    RegisterDocumentClasses();
    Picture pixels(5, 3, 0xff336699);
    pixels.SetPixel(0, 0, 0xffff0000);
    // The opposite corner, half transparent, so that a lost alpha value or a flipped picture would
    // show.
    pixels.SetPixel(4, 2, 0x8000ff00);
    NativeProject project;
    auto picture = std::make_unique<CImage>();
    picture->SetBitmap(pixels, 127, 127);
    picture->SetHeaderResolution(true);
    picture->SetStoredInternally(true);
    project.pictures.push_back(std::move(picture));

    NativeProject read;
    std::string error;
    ASSERT_TRUE(ReadNativeDesignFile(WriteNativeDesignFile(project), read, &error)) << error;
    ASSERT_EQ(read.pictures.size(), 1u);
    const Picture* back = read.pictures[0]->GetBitmap();
    ASSERT_NE(back, nullptr) << "the picture is decoded from the file itself";
    EXPECT_EQ(back->Pixels(), pixels.Pixels());
    int width = 0, height = 0;
    read.pictures[0]->GetImageSize(width, height, CImage::DesignUnitsPerCm, nullptr, false);
    // 127 dots per inch are 50 per centimetre, so 5 by 3 pixels measure 0.1 by 0.06 cm, or 10 by 6
    // units.
    EXPECT_EQ(width, 10) << "127 dots per inch: two design units a pixel";
    EXPECT_EQ(height, 6);
    // Leaves no picture reader set for tests that run later in the same process.
    SetPictureBytesReader(nullptr);
    SetPictureFileReader(nullptr);
}

} // namespace
} // namespace corvantia
