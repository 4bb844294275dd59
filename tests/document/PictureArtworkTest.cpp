#include "DocumentFixtures.h"
#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "artwork/picture/Image.h"
#include "objects/core/design/Design.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

std::vector<std::uint8_t> TwoShapes()
{
    EmfWriter writer;
    writer.CreateBrush(1, EmfStyle::BrushSolid, MakeColorRef(0, 128, 255));
    writer.Select(1);
    writer.Poly(EmfRecordType::Polygon, std::vector<CPoint2D>{{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    writer.Box(EmfRecordType::Ellipse, 50, 50, 250, 150);
    return writer.Finish();
}

TEST(PictureArtwork, VectorPictureGivesWayToItsArtworkInOneUndoStep)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto picture = std::make_unique<CImage>();
    picture->SetMetafile(TwoShapes());
    ASSERT_TRUE(picture->IsVectorImage());
    document.AddPicture(std::move(picture));
    const std::size_t designs = document.Designs().size();
    const int undoSteps = document.GetUndoCount();

    ASSERT_TRUE(document.ImportPictureArtwork(nullptr, true));
    EXPECT_TRUE(document.Pictures().empty());
    ASSERT_EQ(document.Designs().size(), designs + 1);
    const CDesign& artwork = *document.Designs().back();
    EXPECT_NE(dynamic_cast<const CVectorDesign*>(&artwork), nullptr);
    EXPECT_EQ(artwork.GetChildCount(), 2);
    EXPECT_EQ(document.GetUndoCount(), undoSteps + 1);

    document.Undo();
    EXPECT_EQ(document.Pictures().size(), 1u);
    EXPECT_EQ(document.Designs().size(), designs);
}

TEST(PictureArtwork, PictureOfBitmapsAloneStaysAPicture)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    EmfWriter writer;
    writer.StretchPicture(Picture(2, 2, 0xff00ff00u), 0, 0, 100, 100);
    auto picture = std::make_unique<CImage>();
    picture->SetMetafile(writer.Finish());
    CImage* held = document.AddPicture(std::move(picture));
    EXPECT_FALSE(document.ImportPictureArtwork(held, true));
    ASSERT_EQ(document.Pictures().size(), 1u);
    EXPECT_NE(held->GetBitmap(), nullptr);
    EXPECT_EQ(document.GetUndoCount(), 0);
}

} // namespace
} // namespace corvantia::testing
