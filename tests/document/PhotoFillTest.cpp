/*
 * Runs the photo fill of a document on a small two-tone bitmap and checks the stitches, the undo
 * step and the state of the picture. The fixture installs its own settings page, so
 * PhotoFillPicture gets its answers from the page's chosen values and not from a user. A test sets
 * chosen or cancel, makes the call and then reads the document, while seen and asked tell what the
 * page was given and how often. The page is a member of the fixture, so TearDown withdraws the
 * pointer before the fixture goes.
 */
#include "DocumentFixtures.h"

#include "artwork/pixelfill/PixelFill.h"
#include "document/Undo.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillClasses.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia::testing {
namespace {

/// Answers the settings sheet with the choices it was given, or cancels.
class ChosenSettings : public PhotoFillSettingsPage {
public:
    bool Ask(PhotoFillSettings& settings) override
    {
        ++asked;
        if (cancel)
            return false;
        // Copied before the choices go in, so seen keeps what the caller passed, the picture's
        // width and height among it.
        seen = settings;
        // Set field by field: assigning chosen as a whole would also overwrite the picture size
        // the caller filled in.
        settings.colourDepth = chosen.colourDepth;
        settings.elementsAcross = chosen.elementsAcross;
        settings.elementsDown = chosen.elementsDown;
        settings.elementSize = chosen.elementSize;
        settings.hidePicture = chosen.hidePicture;
        settings.columnBorder = chosen.columnBorder;
        settings.columnWidth = chosen.columnWidth;
        return true;
    }
    PhotoFillSettings chosen;
    PhotoFillSettings seen;
    bool cancel = false;
    int asked = 0;
};

class PhotoFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        SetPhotoFillSettingsPage(&page);
        // A dark left half and a light right half, 200 by 100 design units.
        Picture pixels(200, 100, 0xFFF0F0F0);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.SetPixel(x, y, 0xFF202020);
        auto owned = std::make_unique<CImage>();
        owned->SetBitmap(std::move(pixels));
        owned->Show(true);
        // The document owns the picture from here on, and the fixture keeps a plain pointer to it.
        picture = document.AddPicture(std::move(owned));
        page.chosen.colourDepth = PhotoFillSettings::kBlackAndWhite;
        page.chosen.elementsAcross = 8;
        page.chosen.elementsDown = 4;
        page.chosen.elementSize = 24;
    }
    void TearDown() override { SetPhotoFillSettingsPage(nullptr); }

    /// The needle points of every design, and how many objects of the kind there are.
    int CountOf(int type) const
    {
        int count = 0;
        for (const auto& design : document.Designs())
            for (const auto& child : design->Children())
                count += child->ObjectType() == type;
        return count;
    }

    ChosenSettings page;
    COru4Doc document;
    CImage* picture = nullptr;
};

TEST_F(PhotoFill, APictureBecomesOneStepOfStitchesOverIt)
{
    ASSERT_TRUE(document.PhotoFillPicture(*picture));
    EXPECT_EQ(page.seen.pictureWidth, 200);
    EXPECT_EQ(page.seen.pictureHeight, 100);
    ASSERT_EQ(document.GetDesignCount(), 1);
    CRect2D block;
    ASSERT_TRUE(document.GetDesign(0)->GetBoundingRect(block, 0));
    // Eight elements of 24 points across, four down, centred on the picture.
    EXPECT_NEAR(std::abs(block.right - block.left), 8 * 24, 30);
    // 4 * 24 is 96, so heights from 66 to 126 pass; the slack is a little more than one element.
    EXPECT_NEAR(std::abs(block.top - block.bottom), 4 * 24, 30);
    EXPECT_NEAR((block.left + block.right) / 2.0, 0.0, 24.0);
    EXPECT_TRUE(picture->IsShown());
    EXPECT_EQ(document.GetUndoCount(), 1);
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        document.SaveDesignImage(std::string(folder) + "/photo-fill.png", 600);
    document.Undo();
    EXPECT_EQ(document.GetDesignCount(), 0);
}

TEST_F(PhotoFill, TheBorderAndHidingFollowTheSettingsAndCancelMakesNothing)
{
    page.chosen.columnBorder = true;
    page.chosen.columnWidth = 30;
    page.chosen.hidePicture = true;
    ASSERT_TRUE(document.PhotoFillPicture(*picture));
    EXPECT_EQ(CountOf(ObjectTypeCode::kSingleLineColumn), 1);
    EXPECT_FALSE(picture->IsShown());

    page.cancel = true;
    const int designs = document.GetDesignCount();
    EXPECT_FALSE(document.PhotoFillPicture(*picture));
    EXPECT_EQ(document.GetDesignCount(), designs);
    // One question for the fill that went through and one for the cancelled fill.
    EXPECT_EQ(page.asked, 2);
}

} // namespace
} // namespace corvantia::testing
