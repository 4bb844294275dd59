/*
 * Checks the ways artwork enters a document as a vector design: from a metafile picture already
 * placed in it, from Illustrator files, and from an EPS the document saved itself. The metafiles
 * are built in memory with EmfWriter and the Illustrator files are written as short texts into a
 * temporary folder. The tests note the number of designs before an import and expect one more
 * after it, with the new design last in the list. Inputs without usable artwork must be refused,
 * and a refused picture stays as it was.
 */
#include "DocumentFixtures.h"
#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "artwork/picture/Image.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/PointKinds.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia::testing {
namespace {

// Metafile bytes of a filled rectangle with an ellipse inside it, which come back as the two
// children of the imported design. The brush is created in slot 1 and must be selected before the
// shapes are drawn with it.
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
    // Removing the picture and adding the design share one step, so the single undo below brings
    // the picture back and takes the design away together.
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
    // The record holds pixels and no outline, so there is nothing to turn into vector shapes: the
    // import returns false, the picture keeps its bitmap and no undo step is left behind.
    writer.StretchPicture(Picture(2, 2, 0xff00ff00u), 0, 0, 100, 100);
    auto picture = std::make_unique<CImage>();
    picture->SetMetafile(writer.Finish());
    CImage* held = document.AddPicture(std::move(picture));
    EXPECT_FALSE(document.ImportPictureArtwork(held, true));
    ASSERT_EQ(document.Pictures().size(), 1u);
    EXPECT_NE(held->GetBitmap(), nullptr);
    EXPECT_EQ(document.GetUndoCount(), 0);
}

TEST(PictureArtwork, IllustratorFilesImportAsAVectorDesign)
{
    RegisterDocumentFixtures();
    const TempFolder folder;
    // A black CMYK fill colour, then a path through three corners that f closes and fills: one
    // triangle, hence one child in the imported design.
    const std::string artwork = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: Adobe Illustrator(R) 8.0\r\n"
                                "%%BoundingBox: 0 0 100 100\r\n%%BeginSetup\r\n%%EndSetup\r\n"
                                "0 0 0 1 k\r\n10 10 m\r\n90 10 L\r\n90 90 L\r\nf\r\n%%EOF\r\n";
    for (const char* name : {"art.ai", "art.eps"}) {
        SCOPED_TRACE(name);
        std::ofstream(folder / name, std::ios::binary) << artwork;
        COru4Doc document;
        const std::size_t designs = document.Designs().size();
        ASSERT_TRUE(document.ImportVectorFile(folder / name, true));
        ASSERT_EQ(document.Designs().size(), designs + 1);
        EXPECT_EQ(document.Designs().back()->GetChildCount(), 1);
    }
    // EPS of another program is not Illustrator artwork.
    std::string other = artwork;
    // 24 is the length of the text being replaced, so the creator's name changes and the rest of
    // the file stays the same.
    other.replace(other.find("Adobe Illustrator(R) 8.0"), 24, "Another Program");
    std::ofstream(folder / "other.eps", std::ios::binary) << other;
    COru4Doc document;
    EXPECT_FALSE(document.ImportVectorFile(folder / "other.eps", true));
}

TEST(PictureArtwork, ColumnsSavedAsEpsOpenAgainAsColumns)
{
    RegisterDocumentFixtures();
    const TempFolder folder;
    COru4Doc document;
    CDesign* design = document.InsertDesign(false);
    auto column = std::make_unique<CColumn1>(&document.GetNewObjectDefaults());
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(400, 50)})
        column->Rail1Points().Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 60), CPoint2D(200, 60), CPoint2D(400, 110)})
        column->Rail2Points().Append(p, PointKind::Corner);
    // A value set on purpose, so that the check after reopening shows that the stitch settings
    // travel through the EPS. 3.5 has an exact binary form, which allows the comparison without a
    // tolerance.
    column->StitchParam().m_dDensity = 3.5;
    column->CalcWireframeAt({}, 4);
    column->SetDefaultEntryExit(0);
    design->AddChild(std::move(column));
    ASSERT_TRUE(document.SaveVectorFile(folder / "columns.eps"));

    // Counted after saving: the original design is still in the document, and the import puts a
    // second one beside it.
    const std::size_t designs = document.Designs().size();
    ASSERT_TRUE(document.ImportVectorFile(folder / "columns.eps", true));
    ASSERT_EQ(document.Designs().size(), designs + 1);
    CDesign& back = *document.Designs().back();
    ASSERT_EQ(back.GetChildCount(), 1);
    COutlines& again = *back.GetChild(0);
    // The object comes back as a column with three points on each rail and not as a plain outline,
    // and it has stitches without a further call here.
    EXPECT_EQ(again.ObjectType(), ObjectTypeCode::kColumnMatched);
    EXPECT_EQ(again.Rail1Points().size(), 3u);
    EXPECT_EQ(again.Rail2Points().size(), 3u);
    EXPECT_DOUBLE_EQ(again.StitchParam().m_dDensity, 3.5);
    EXPECT_GT(again.GetStitchCount(), 0);
}

} // namespace
} // namespace corvantia::testing
