#include "DocumentFixtures.h"

#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "document/PictureTracing.h"
#include "document/Undo.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillClasses.h"
#include "objects/vectors/VectorFill.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::testing {
namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;

/// A picture of 200 by 100 pixels, one design unit each, white with a red square in its upper left corner.
CImage& AddRedCornerPicture(COru4Doc& document)
{
    Picture pixels(200, 100, kOpaqueWhite);
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 70; ++x)
            pixels.SetPixel(x, y, kOpaqueRed);
    auto picture = std::make_unique<CImage>();
    picture->SetBitmap(std::move(pixels));
    picture->SetTitle("Corner");
    return *document.AddPicture(std::move(picture));
}

CRect2D BoundsOf(COutlines& design)
{
    CRect2D bounds;
    EXPECT_TRUE(design.GetBoundingRect(bounds, 0));
    return bounds;
}

class PictureTracing : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        RegisterFillClasses();
    }
    COru4Doc document;
};

// Traced into vector shapes, the red square lands where the picture shows it, in a new vector layer; the picture
// goes in a step of its own, named "Delete graphic", which Undo takes back.
TEST_F(PictureTracing, VectorShapesTakeThePictureAwayInOneStep)
{
    CImage& picture = AddRedCornerPicture(document);
    CRect2D shown;
    ASSERT_TRUE(picture.GetBoundRect(shown));
    PictureTraceRequest request;
    request.vectorOutput = 1;
    request.showOptions = false;
    EXPECT_EQ(document.VectorizeArtwork(picture, request), nullptr);

    EXPECT_TRUE(document.Pictures().empty());
    ASSERT_EQ(document.GetDesignCount(), 1);
    CDesign& layer = *document.GetDesign(0);
    EXPECT_EQ(layer.GetDesignType(), DesignType::Vector);
    ASSERT_GE(layer.GetChildCount(), 1);
    EXPECT_TRUE(document.Selection().empty()) << "vector shapes are left unselected";
    const CRect2D square = BoundsOf(*layer.GetChild(layer.GetChildCount() - 1));
    EXPECT_NEAR(square.left, shown.left + 10, 3);
    EXPECT_NEAR(std::max(square.top, square.bottom), std::max(shown.top, shown.bottom) - 10, 3)
        << "the square stays at the top";
    ASSERT_GE(document.UndoSteps().size(), 2u);
    const auto& steps = document.UndoSteps();
    EXPECT_EQ(steps[steps.size() - 2]->GetTextId(), TracingText::kDeleteGraphic);

    document.Undo();
    document.Undo();
    EXPECT_EQ(document.Pictures().size(), 1u);
    EXPECT_EQ(document.GetDesignCount(), 0);
}

// Stitch objects go into a new embroidery design and become the selection; the picture stays.
TEST_F(PictureTracing, StitchObjectsKeepThePicture)
{
    CImage& picture = AddRedCornerPicture(document);
    PictureTraceRequest request;
    request.showOptions = false;
    document.VectorizeArtwork(picture, request);
    EXPECT_EQ(document.Pictures().size(), 1u);
    ASSERT_EQ(document.GetDesignCount(), 1);
    CDesign& design = *document.GetDesign(0);
    EXPECT_NE(design.GetDesignType(), DesignType::Vector);
    EXPECT_EQ(document.Selection().size(), static_cast<std::size_t>(design.GetChildCount()));
    EXPECT_FALSE(design.Children().empty());
}

// A metafile picture is traced from what it draws.
TEST_F(PictureTracing, AMetafilePictureIsTracedFromWhatItDraws)
{
    EmfWriter writer;
    writer.CreateBrush(1, EmfStyle::BrushSolid, MakeColorRef(255, 0, 0));
    writer.Select(1);
    writer.Poly(EmfRecordType::Polygon, std::vector<CPoint2D>{{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    const std::vector<std::uint8_t> metafile = writer.Finish();
    // Artwork of an Illustrator file shows as a metafile picture too.
    for (const char* path : {"/pictures/square.emf", "/pictures/square.ai"}) {
        SCOPED_TRACE(path);
        COru4Doc traced;
        auto owned = std::make_unique<CImage>();
        owned->SetMetafile(metafile);
        owned->SetPathName(path);
        CImage& picture = *traced.AddPicture(std::move(owned));
        PictureTraceRequest request;
        request.showOptions = false;
        CRect2D shown;
        ASSERT_TRUE(picture.GetBoundRect(shown));
        traced.VectorizeArtwork(picture, request);
        ASSERT_EQ(traced.GetDesignCount(), 1);
        ASSERT_FALSE(traced.GetDesign(0)->Children().empty());
        // The red square fills the picture.
        const CRect2D square = BoundsOf(*traced.GetDesign(0));
        EXPECT_NEAR(square.Width(), shown.Width(), 0.05 * shown.Width());
        EXPECT_NEAR(std::fabs(square.Height()), std::fabs(shown.Height()), 0.05 * std::fabs(shown.Height()));
    }
}

// A click traces the area under it alone and hands it back in its colour, without touching the document; a click
// beside the picture traces nothing.
TEST_F(PictureTracing, AClickTracesTheAreaUnderItAlone)
{
    CImage& picture = AddRedCornerPicture(document);
    CRect2D shown;
    ASSERT_TRUE(picture.GetBoundRect(shown));
    const double top = std::max(shown.top, shown.bottom);
    PictureTraceRequest request;
    request.vectorOutput = 1;
    request.showOptions = false;
    request.click = CPoint2D{shown.left + 40, top - 30};
    std::unique_ptr<COutlines> traced = document.VectorizeArtwork(picture, request);
    ASSERT_NE(traced, nullptr);
    EXPECT_EQ(traced->m_colorInfo.m_nColor & 0xFFFFFF, 0x0000FF) << "red, as 0x00BBGGRR";
    CRect2D bounds;
    ASSERT_TRUE(traced->GetBoundingRect(bounds, 0));
    EXPECT_NEAR(bounds.Width(), 60, 3);
    EXPECT_EQ(document.GetDesignCount(), 0);
    EXPECT_EQ(document.Pictures().size(), 1u);
    EXPECT_TRUE(document.UndoSteps().empty());

    request.click = CPoint2D{shown.right + 50, top};
    EXPECT_EQ(document.VectorizeArtwork(picture, request), nullptr);
}

// The template round a design's stitches is their hull, grown by the offset, as a vector fill without fill colour
// added to the design; fewer than three stitches make none.
TEST_F(PictureTracing, TemplateOutlineSurroundsTheStitches)
{
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitched(kRed, {{0, 0}, {400, 0}, {400, 300}, {0, 300}, {200, 150}}));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    for (const double offset : {0.0, 50.0}) {
        SCOPED_TRACE(offset);
        const int before = inserted->GetChildCount();
        COutlines* made = GenerateTemplateOutline(document, offset, true);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(inserted->GetChildCount(), before + 1);
        EXPECT_EQ(inserted->GetChild(before), made);
        auto* fill = dynamic_cast<CVectorFill*>(made);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->GetFillColor(), CVectorObject::kNoColor);
        CRect2D bounds;
        ASSERT_TRUE(made->GetBoundingRect(bounds, 0));
        EXPECT_NEAR(bounds.Width(), 400 + 2 * offset, 4 + offset / 5);
        EXPECT_NEAR(std::abs(bounds.Height()), 300 + 2 * offset, 4 + offset / 5);
    }

    COru4Doc few;
    auto sparse = std::make_unique<CDesign>(0);
    sparse->AddChild(Stitched(kRed, {{0, 0}, {10, 5}}));
    few.InsertDesign(false, std::move(sparse));
    EXPECT_EQ(GenerateTemplateOutline(few, 0.0, true), nullptr);
}

} // namespace
} // namespace corvantia::testing
