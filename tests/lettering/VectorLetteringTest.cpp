/*
 * Exercises a vector object that owns a lettering and draws its letters as filled and outlined
 * art. The tests cover its initial values, the effect of the render mode on the pen and brush
 * colours, the handover of the inner lettering, storage and drawing. Stored and Loaded carry an
 * object through an archive in memory, and DrawnInBrushColour renders one into a picture and
 * counts pixels. Tests that need real letters reach the inner lettering through Lettering(), set
 * it up under a layout lock and generate its stitches before storing or drawing.
 */
#include "lettering/vector/VectorLettering.h"
#include "lettering/LetteringFixture.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvantia::testing {
namespace {

using VectorLettering = LetteringFixture;

// Red sits in the low byte of these colour values, while green reads the same in either byte
// order.
constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x00FF00;

std::vector<std::uint8_t> Stored(CObject& object)
{
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        store.WriteObject(&object);
        store.Flush();
    }
    // The archive has been flushed and closed by the end of the inner block, so the detached bytes
    // are complete.
    return file.Detach();
}

std::unique_ptr<CVectorLettering> Loaded(const std::vector<std::uint8_t>& bytes)
{
    CMemFile file(bytes);
    CArchive load(&file, CArchive::load);
    // The raw pointer read from the archive is owned by the caller from here on.
    return std::unique_ptr<CVectorLettering>(load.ReadOwnedObjectOf<CVectorLettering>());
}

TEST_F(VectorLettering, ANewOneShowsArialAtSeventyTwoPointsLeftJustified)
{
    CVectorLettering text;
    EXPECT_EQ(text.ObjectType(), ObjectTypeCode::kVectorLettering);
    EXPECT_EQ(text.GetKindName(), "VectorLettering");
    EXPECT_EQ(text.GetName(), "Vector Lettering");
    EXPECT_EQ(text.Font().AlphabetName, "Arial");
    EXPECT_EQ(text.Font().AlphabetType, CAlphabetMap::trueTypeType);
    EXPECT_EQ(text.FontSize(), 72.0);
    EXPECT_EQ(text.Justification(), 0);
    EXPECT_EQ(text.GetEditFlags(), 0);

    text.SetJustification(2);
    text.SetFontSize(36.0);
    // The copy is given both a source and the defaults; the changed justification and size must
    // come from the source.
    const CVectorLettering copy(&text, &defaults);
    EXPECT_EQ(copy.Justification(), 2);
    EXPECT_EQ(copy.FontSize(), 36.0);
}

TEST_F(VectorLettering, TheRenderModeDecidesWhetherPenOrBrushStays)
{
    struct Case {
        int mode;
        bool pen;
        bool brush;
    };
    // Mode 0 keeps only the brush, 1 only the pen and 2 both. Mode 9 stands for a value outside
    // these and behaves like 1.
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{2, true, true}, Case{9, true, false}}) {
        SCOPED_TRACE(c.mode);
        CVectorLettering text;
        // Both colours are set beforehand, so one that is missing afterwards was removed by the
        // mode.
        text.SetFillColor(kRed);
        text.SetLineColor(kGreen);
        text.SetRenderMode(c.mode);
        text.ApplyLetteringColours(true);
        EXPECT_EQ(text.GetLineColor() != CVectorObject::kNoColor, c.pen);
        EXPECT_EQ(text.GetFillColor() != CVectorObject::kNoColor, c.brush);
    }
}

TEST_F(VectorLettering, TheLetteringIsHandedOverOnceAndNoLongerOwned)
{
    CVectorLettering text;
    CLettering* inner = text.Lettering();
    ASSERT_NE(inner, nullptr);
    // Ownership moves to the caller without a copy: the pointer is the same one Lettering()
    // returned. From then on the object has no lettering, a second detach gives null, and the
    // bounds query returns 0.
    std::unique_ptr<CLettering> taken = text.DetachLettering();
    EXPECT_EQ(taken.get(), inner);
    EXPECT_EQ(text.Lettering(), nullptr);
    EXPECT_EQ(text.DetachLettering(), nullptr);
    CRect2D bounds;
    EXPECT_EQ(text.GetBoundingRect(bounds, 0), 0);
}

TEST_F(VectorLettering, ItsRecordKeepsTheLookAndTheTextAndSavesAgainToTheSameBytes)
{
    auto text = std::make_unique<CVectorLettering>();
    text->SetFillColor(kRed);
    text->SetLineColor(kGreen);
    text->SetLineWidth(3.0);
    CLettering& inner = *text->Lettering();
    inner.LockLayout(true);
    inner.SetAlphabet(FixtureAlphabet(), false);
    inner.SetText(u"AB");
    inner.LockLayout(false);
    inner.GenerateStitches(0);

    const std::vector<std::uint8_t> bytes = Stored(*text);
    std::unique_ptr<CVectorLettering> read = Loaded(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFillColor(), kRed);
    EXPECT_EQ(read->GetLineColor(), kGreen);
    EXPECT_EQ(read->GetLineWidth(), 3.0);
    ASSERT_NE(read->Lettering(), nullptr);
    EXPECT_EQ(read->Lettering()->GetText(), u"AB");
    // Storing the loaded object again and comparing bytes also covers stored fields that have no
    // check of their own above.
    EXPECT_EQ(Stored(*read), bytes);

    // A layout this program does not know is refused.
    CMemFile file(bytes);
    CArchive load(&file, CArchive::load);
    // Serialize is called directly here, without a class record being read first, so the schema
    // has to be set by hand.
    load.SetObjectSchema(CVectorLettering::CurrentSchema + 1);
    CVectorLettering later;
    EXPECT_THROW(later.Serialize(load), CArchiveException);
}

/// The pixels of the brush colour that the text draws when it is fitted into a square picture.
int DrawnInBrushColour(CVectorLettering& text, const char* picture)
{
    CRect2D bounds;
    // Without bounds there is nothing to fit into the picture, so the count is 0 and Draw is not
    // called.
    if (!text.GetBoundingRect(bounds, 0))
        return 0;
    const double left = std::min(bounds.left, bounds.right);
    const double top = std::max(bounds.top, bounds.bottom);
    const double extent = std::max(std::abs(bounds.Width()), std::abs(bounds.Height()));
    constexpr int kSize = 400;
    PictureSurface surface(kSize, kSize);
    // The drawing is scaled by the zoom, as the view scales it.
    const int zoom = static_cast<int>((kSize - 40) / extent * 100);
    const double scale = zoom / 100.0;
    // The left edge maps to column 20 and the top edge to row 20. The -1 turns the upward y axis
    // of the design into downward rows.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20 - left * scale, 20 + top * scale});
    COutlineDrawParams params(surface, zoom, {});
    EXPECT_EQ(text.Draw(params), 1);
    int inBrush = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The mask drops the top byte. Pure red is accepted in either byte order, while the
            // green outline and any blended edge pixels are not counted.
            const std::uint32_t pixel = surface.GetPicture().Pixel(x, y) & 0xFFFFFFu;
            if (pixel == 0xFF0000u || pixel == 0x0000FFu)
                ++inBrush;
        }
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        WritePng(surface.GetPicture(), std::string(folder) + "/" + picture);
    return inBrush;
}

TEST_F(VectorLettering, ItDrawsTheLettersAsVectorArtInItsOwnColoursAndNeverItsRuns)
{
    struct Case {
        const char* alphabet;
        int kind;
        bool drawn;
    };
    // The same text is drawn from a TrueType font, whose letters are filled, and from the fixture
    // alphabet, whose letters are runs and must leave no brush pixels.
    for (const Case& c :
        {Case{"DejaVu Sans", CAlphabetMap::trueTypeType, true}, Case{"Fixture", CAlphabetMap::ofaType, false}}) {
        SCOPED_TRACE(c.alphabet);
        CVectorLettering text;
        text.SetFillColor(kRed);
        text.SetLineColor(kGreen);
        CLettering& inner = *text.Lettering();
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = c.alphabet;
        alphabet.AlphabetType = c.kind;
        inner.LockLayout(true);
        inner.SetAlphabet(alphabet, false);
        inner.SetHeight(150.0);
        inner.SetText(u"AB");
        inner.LockLayout(false);
        inner.GenerateStitches(0);
        const int drawn = DrawnInBrushColour(text, c.drawn ? "vector-lettering.png" : "vector-lettering-runs.png");
        if (c.drawn)
            EXPECT_GT(drawn, 1000) << "the letters are filled in the brush colour";
        else
            EXPECT_EQ(drawn, 0) << "the stroked letters are runs, which vector art does not show";
    }
}

} // namespace
} // namespace corvantia::testing
