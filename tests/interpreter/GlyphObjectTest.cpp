/*
 * Checks how CGlyphObject turns face contours into split outlines, and how edited points survive
 * an archive. ShapeFace feeds LoadOutline small hand-made contours, so the split positions can be
 * worked out exactly, and one test loads an installed face instead. OutlinePositions reads the
 * divided outline back in visiting order, while m_SourceOutlines is looked at directly for the
 * points before division.
 */
#include "interpreter/font/GlyphObject.h"
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "platform/fonts/FontFace.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

namespace corvantia::interpreter {
namespace {

FixedPoint At(double x, double y)
{
    return {CGlyphObject::ToFixed(x), CGlyphObject::ToFixed(y)};
}

/// A face that answers one glyph of given contours for every code.
class ShapeFace : public FontFace {
public:
    explicit ShapeFace(std::vector<GlyphContour> contours) : m_contours(std::move(contours)) { }
    int Ascent() const override { return 72; }
    int Descent() const override { return -20; }
    std::optional<GlyphShape> Glyph(std::uint32_t code, bool) const override
    {
        // Code 0 is the exception and has no glyph.
        if (code == 0)
            return std::nullopt;
        GlyphShape shape;
        shape.box.advanceX = 40;
        shape.contours = m_contours;
        return shape;
    }
    TextPlacement Place(const std::u16string& text) const override
    {
        // Every character becomes its own glyph of advance 40, without kerning or ligatures: "ab"
        // gives glyphs 97 and 98 with clusters 0 and 1.
        TextPlacement placement;
        for (std::size_t i = 0; i < text.size(); ++i) {
            placement.glyphs.push_back(text[i]);
            placement.advances.push_back(40);
            placement.clusters.push_back(static_cast<std::uint32_t>(i));
        }
        return placement;
    }
    FaceLayoutFeatures LayoutFeatures() const override { return {}; }

private:
    std::vector<GlyphContour> m_contours;
};

std::vector<std::pair<double, double>> OutlinePositions(const CGlyphObject& glyph, int contour)
{
    std::vector<std::pair<double, double>> positions;
    glyph.m_Processor.m_Outline.ForEachPoint(contour, [&](const CDPoint* p) { positions.emplace_back(p->x, p->y); });
    return positions;
}

FontRequest Request(int pointSize)
{
    FontRequest request;
    request.nPointSize = pointSize;
    return request;
}

TEST(GlyphObject, StraightEdgesAreSplitWithinTheTolerance)
{
    const ShapeFace face({{At(0, 0), {{GlyphCurve::kLine, {At(12, 0), At(12, 10), At(0, 10)}}}}});
    CGlyphObject glyph;
    ASSERT_EQ(glyph.LoadOutline('H', face, 0, 0, Request(72)), 1);
    // Just above 5, so a piece of exactly 5 is not divided again. Halving takes the edge of 12 to
    // 6 and then 3, and the edge of 10 to 5.
    EXPECT_NEAR(glyph.Tolerance(), 5.0000002, 1e-7);
    const std::vector<std::pair<double, double>> expected{
        {0, 0}, {3, 0}, {6, 0}, {9, 0}, {12, 0}, {12, 5}, {12, 10}, {9, 10}, {6, 10}, {3, 10}, {0, 10}, {0, 5}};
    EXPECT_EQ(OutlinePositions(glyph, 0), expected);
    // The source outline keeps the contour's own points only.
    EXPECT_EQ(glyph.m_Processor.m_Outline.m_SourceOutlines.at(0).size(), 4u);
    EXPECT_EQ(glyph.m_nAdvanceX, 40);
}

TEST(GlyphObject, QuadraticPiecesMeetHalfwayBetweenControls)
{
    // Three controls: pieces end at (10, 10) and (20, 10), then at the record's last point.
    const ShapeFace face({{At(0, 0), {{GlyphCurve::kQuadratic, {At(5, 10), At(15, 10), At(25, 10), At(30, 0)}}}}});
    CGlyphObject glyph;
    ASSERT_EQ(glyph.LoadOutline('C', face, 0, 0, Request(72)), 1);
    const std::vector<CDPoint*>& source = glyph.m_Processor.m_Outline.m_SourceOutlines.at(0);
    std::vector<std::pair<double, double>> onCurve;
    for (const CDPoint* p : source)
        if (p->m_nCorner == CDPoint::kCorner)
            onCurve.emplace_back(p->x, p->y);
    EXPECT_EQ(onCurve, (std::vector<std::pair<double, double>>{{0, 0}, {10, 10}, {20, 10}, {30, 0}}));
    // Four points on the curve plus two handles for each of the three pieces.
    EXPECT_EQ(source.size(), 10u);
    EXPECT_EQ(glyph.m_Processor.m_Outline.m_BezierSegments.size(), 3u);
    // The closing edge of 30 is split down to the tolerance.
    const std::vector<std::pair<double, double>> points = OutlinePositions(glyph, 0);
    // Halving 30 gives 15, 7.5 and 3.75, so the last point before the start at (0, 0) has x =
    // 3.75.
    EXPECT_EQ(points.back(), (std::pair<double, double>{3.75, 0}));
}

TEST(GlyphObject, GlyphsOfAnInstalledFont)
{
    const std::unique_ptr<FontFace> face = FontFace::Open("DejaVu Sans", 72, false, false);
    ASSERT_TRUE(face);
    CGlyphObject space;
    ASSERT_EQ(space.LoadOutline(' ', *face, 0, 0, Request(72)), 1);
    // Having no contours is not a failure: loading returns 1 and the advance is still set.
    EXPECT_EQ(space.m_bEmpty, 1);
    EXPECT_GT(space.m_nAdvanceX, 0);
    EXPECT_EQ(space.m_Processor.m_Outline.GetOutlineCount(), 0);

    CGlyphObject o;
    FontRequest request = Request(72);
    // Expected back as m_nAdvanceX in place of the face's own advance.
    request.nAdvanceOverride = 600;
    ASSERT_EQ(o.LoadOutline('O', *face, 0, 0, request), 1);
    EXPECT_EQ(o.m_bEmpty, 0);
    EXPECT_EQ(o.m_Processor.m_Outline.GetOutlineCount(), 2);
    EXPECT_EQ(o.m_nAdvanceX, 600);
    EXPECT_EQ(o.m_nAdvanceY, 0);
    EXPECT_GT(o.m_nBlackBoxY, 40u);

    CGlyphObject missing;
    FontRequest byIndex = Request(72);
    // Makes the code a glyph index; 0xFFFFFF names no glyph in the face, so loading returns 0 and
    // adds no outline.
    byIndex.bGlyphIndex = 1;
    EXPECT_EQ(missing.LoadOutline(0xFFFFFF, *face, 0, 0, byIndex), 0);
    EXPECT_EQ(missing.m_Processor.m_Outline.GetOutlineCount(), 0);
}

TEST(GlyphObject, EditedPointsFillGapsAndStoreTheirFlagFromVersionFour)
{
    CGlyphObject glyph;
    glyph.AddEditedPoint(0, 0, 0, 0, nullptr, nullptr);
    // The gap of 12.5 is too wide for one piece, so two points are put in between and the outline
    // has four.
    glyph.AddEditedPoint(12.5, 0, 1, 0, nullptr, nullptr);
    EXPECT_EQ(OutlinePositions(glyph, 0).size(), 4u);
    // With -1 as the fourth argument the outline stays as it is.
    glyph.AddEditedPoint(5, 5, 0, -1, nullptr, nullptr);
    EXPECT_EQ(OutlinePositions(glyph, 0).size(), 4u);
    glyph.m_bEdited = 1;
    glyph.m_chCode = 'x';

    RegisterInterpreterClasses();
    for (const int version : {3, 4}) {
        SCOPED_TRACE(version);
        // Serialize takes no version here, so the scope sets it for both storing and loading and
        // has to outlive both archives.
        const ArchiveVersionScope scope(version);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            glyph.Serialize(ar);
            ar.Flush();
        }
        CMemFile in(file.Bytes());
        CArchive ar(&in, CArchive::load);
        CGlyphObject loaded;
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.m_chCode, 'x');
        // Version 3 does not store the flag, so a loaded glyph keeps 0.
        EXPECT_EQ(loaded.m_bEdited, version >= 4 ? 1 : 0);
        EXPECT_EQ(OutlinePositions(loaded, 0), OutlinePositions(glyph, 0));
    }
}

} // namespace
} // namespace corvantia::interpreter
