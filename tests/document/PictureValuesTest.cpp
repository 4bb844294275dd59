/*
 * Checks the functions behind the picture pages: scaling, moving, and loading and applying the
 * general values of one or several pictures. They work on the document directly, with a list of
 * pictures and without a dialog. The values are loaded from the selected pictures, edited and
 * applied to the same pictures, and a value that differs between them is marked as mixed.
 */
#include "DocumentFixtures.h"

#include "document/pages/PictureValues.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class PictureValues : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumentFixtures(); }
    CImage* Add(int dx, const std::string& path)
    {
        auto owned = std::make_unique<CImage>();
        owned->SetBitmap(Picture(100, 60, 0xFF808080));
        owned->Show(true);
        owned->SetPathName(path);
        owned->SetTitle(path);
        owned->Move(dx, 0);
        // Kept inside the design, so that the undo steps hold its pixels.
        owned->SetStoredInternally(true);
        owned->SaveToStream();
        return document.AddPicture(std::move(owned));
    }
    static CPoint2D Centre(const CImage& picture)
    {
        CRect2D rect;
        EXPECT_TRUE(picture.GetBoundRect(rect));
        return rect.Centre();
    }
    COru4Doc document;
};

TEST_F(PictureValues, TwoPicturesAtTwiceTheSizeAreTwiceAsFarApart)
{
    CImage* left = Add(-200, "left.png");
    CImage* right = Add(200, "right.png");
    // The pictures were moved by -200 and 200, so their centres are 400 apart and must be 800
    // apart at 200 percent, still balanced about zero.
    const double before = Centre(*right).x - Centre(*left).x;
    ScalePictures(document, {left, right}, 200.0, 200.0);
    EXPECT_NEAR(Centre(*right).x - Centre(*left).x, 2.0 * before, 1.0);
    EXPECT_NEAR(Centre(*left).x + Centre(*right).x, 0.0, 1.0);
    CRect2D rect;
    ASSERT_TRUE(right->GetBoundRect(rect));
    EXPECT_NEAR(std::abs(rect.right - rect.left), 200.0, 1.0);
    EXPECT_EQ(document.GetUndoCount(), 1);
    document.Undo();
    // Both pictures are fetched from the document again, so the check does not lean on pointers
    // taken before the undo.
    EXPECT_NEAR(Centre(*document.Pictures()[1]).x - Centre(*document.Pictures()[0]).x, before, 1.0);
}

TEST_F(PictureValues, MixedStatesStayAndALonePictureIsRenamed)
{
    CImage* shown = Add(0, "a.png");
    CImage* hidden = Add(300, "b.png");
    hidden->Show(false);
    PictureGeneralValues values = LoadPictureGeneral({shown, hidden});
    EXPECT_EQ(values.hide, PictureGeneralValues::kMixed);
    EXPECT_EQ(values.dim, 0);
    EXPECT_EQ(values.paths, "a.png\nb.png");
    EXPECT_TRUE(values.name.empty());
    values.dim = 1;
    // hide is still mixed here, so each picture keeps its own state, while dim was set to 1 and
    // reaches both. The empty name leaves the titles alone.
    ApplyPictureGeneral(document, {shown, hidden}, values);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_FALSE(hidden->IsShown());
    EXPECT_TRUE(shown->IsDimmed() && hidden->IsDimmed());
    EXPECT_EQ(shown->GetTitle(), "a.png");

    PictureGeneralValues lone = LoadPictureGeneral({shown});
    lone.name = "Logo";
    ApplyPictureGeneral(document, {shown}, lone);
    EXPECT_EQ(shown->GetTitle(), "Logo");
}

TEST_F(PictureValues, AMoveBackToNothingIsStillOneStepThatChangesNothing)
{
    CImage* picture = Add(0, "a.png");
    const CPoint2D before = Centre(*picture);
    MovePictures(document, {picture}, 0, 0, 0, 0.0);
    EXPECT_EQ(Centre(*picture).x, before.x);
    // A move by nothing is recorded too, so callers can count on one step per call even when the
    // position is unchanged.
    EXPECT_EQ(document.GetUndoCount(), 1);
    MovePictures(document, {picture}, 30, -20, 0, 0.0);
    EXPECT_NEAR(Centre(*picture).x, before.x + 30, 0.5);
    EXPECT_NEAR(Centre(*picture).y, before.y - 20, 0.5);
}

} // namespace
} // namespace corvantia::testing
