/*
 * Checks what a CHoop draws, first as a list of shapes and then as pixels. The hoops are built in
 * memory, while their rings and outlines are rows in the fixture's database, which Draw reaches
 * through the keys stored in the hoop. One canvas records kind, coordinates and stroke of the
 * shapes in drawing order; the other paints on a picture, where drawing the same hoop again has to
 * restore what was there.
 */
#include "hoops/HoopDatabase.h"
#include "hoops/draw/HoopCanvas.h"
#include "hoops/draw/SurfaceHoopCanvas.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace corvantia {
namespace {

/// Keeps every shape a hoop draws, in order.
class RecordingHoopCanvas final : public HoopCanvas {
public:
    // A polygon fills points and leaves rect empty; the other kinds do the reverse.
    struct Shape {
        std::string kind;
        HoopRect rect;
        std::vector<IntPoint> points;
        HoopStroke stroke;
    };

    explicit RecordingHoopCanvas(float scale) : m_scale(scale) { }
    float Scale() const override { return m_scale; }
    void Rectangle(const HoopRect& rect, const HoopStroke& stroke) override
    {
        shapes.push_back({"rect", rect, {}, stroke});
    }
    void Ellipse(const HoopRect& rect, const HoopStroke& stroke) override
    {
        shapes.push_back({"ellipse", rect, {}, stroke});
    }
    // The int argument is not recorded, so a change in it would go unnoticed by these tests.
    void RoundRectangle(const HoopRect& rect, int, const HoopStroke& stroke) override
    {
        shapes.push_back({"round", rect, {}, stroke});
    }
    void Polygon(const std::vector<IntPoint>& points, const HoopStroke& stroke) override
    {
        shapes.push_back({"polygon", {}, points, stroke});
    }

    std::vector<Shape> shapes;

private:
    float m_scale;
};

class HoopDrawingTest : public ::testing::Test {
protected:
    // The members are built in declaration order, folder, host, database, as the later ones need
    // the earlier. The host is also made current for the length of the test, and the destructor
    // clears it before the members are destroyed.
    HoopDrawingTest() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data"), m_database(m_host)
    {
        SetCurrentHost(&m_host);
    }
    ~HoopDrawingTest() override { SetCurrentHost(nullptr); }

    // The returned key goes into m_nSewFieldDef. For a custom shape, shape is the key of a point
    // row from AddPoints; 0 stands for no outline.
    std::int32_t AddRing(float width, float height, int type, std::int32_t shape = 0)
    {
        CRingTable ring(*m_database.Database());
        EXPECT_TRUE(ring.Open());
        ring.AddNew();
        ring.m_xDimension = width;
        ring.m_yDimension = height;
        ring.m_ringType = type;
        ring.m_ringShape = shape;
        EXPECT_TRUE(ring.Update());
        EXPECT_TRUE(ring.MoveToLastModified());
        return ring.m_uniqueId;
    }

    // The outline is copied into the coordinate arrays of a single row, so it must not have more
    // points than these have slots.
    std::int32_t AddPoints(const std::vector<IntPoint>& outline)
    {
        CPointTable points(*m_database.Database());
        EXPECT_TRUE(points.Open());
        points.AddNew();
        points.m_numberOfPoints = static_cast<int>(outline.size());
        for (std::size_t i = 0; i < outline.size(); ++i) {
            points.m_x[i] = outline[i].x;
            points.m_y[i] = outline[i].y;
        }
        EXPECT_TRUE(points.Update());
        EXPECT_TRUE(points.MoveToLastModified());
        return points.m_uniqueId;
    }

    // Makes a hoop that has no row in the hoop table; only its ring and outline keys lead into the
    // database. The sew field is switched on here, but a test still has to supply its ring.
    CHoop Hoop(int type, float width, float height, float ringWidth)
    {
        CHoop hoop(&m_database);
        hoop.m_nHoopType = type;
        hoop.m_fXDimension = width;
        hoop.m_fYDimension = height;
        hoop.m_fHoopWidth = ringWidth;
        hoop.m_bNoSewField = false;
        return hoop;
    }

    testing::TempFolder m_folder;
    WindowlessHost m_host;
    CHoopDatabase m_database;
};

TEST_F(HoopDrawingTest, TheFrameIsDrawnInnerOutlineFirstAtTheViewsZoom)
{
    CHoop hoop = Hoop(HOOP_TYPE_RECTANGULAR, 1500, 1000, 65);
    hoop.m_nSewFieldDef = AddRing(1000, 800, HOOP_TYPE_RECTANGULAR);
    RecordingHoopCanvas canvas(0.5f);
    hoop.Draw(canvas, false, 0, 1, true);
    ASSERT_EQ(canvas.shapes.size(), 3u);
    EXPECT_EQ(canvas.shapes[0].kind, "rect");
    // Half of 1000 by 800 at scale 0.5 gives 250 and 200.
    EXPECT_EQ(canvas.shapes[0].rect, (HoopRect{-250, -200, 250, 200})) << "the sew field, corners sorted";
    EXPECT_EQ(canvas.shapes[0].stroke.line, HoopStroke::Line::Dot);
    EXPECT_EQ(canvas.shapes[0].stroke.colour, kBlack);
    // The frame reaches 65 inwards from the hoop's edge: (750 - 65) * 0.5 is 342.5 and (500 - 65)
    // * 0.5 is 217.5, both cut to whole units. Unlike the field's rectangle, this one keeps its
    // top above its bottom, so the corners are not sorted.
    EXPECT_EQ(canvas.shapes[1].rect, (HoopRect{-342, 217, 342, -217}));
    EXPECT_EQ(canvas.shapes[2].rect, (HoopRect{-375, 250, 375, -250}));
    EXPECT_EQ(canvas.shapes[2].stroke.line, HoopStroke::Line::Solid);

    // Kinds choose the outline; a cap shows no frame, a sew field of an unknown kind nothing.
    const struct {
        int type;
        int ringType;
        float ringWidth;
        std::vector<std::string> kinds;
    } cases[] = {
        {HOOP_TYPE_CIRCULAR, HOOP_TYPE_CIRCULAR, 65, {"ellipse", "ellipse", "ellipse"}},
        {HOOP_TYPE_ROUND_RECTANGULAR, HOOP_TYPE_ROUND_RECTANGULAR, 65, {"round", "round", "round"}},
        {HOOP_TYPE_RECTANGULAR, 10, 0, {"rect", "rect"}},
        {HOOP_TYPE_CAP, HOOP_TYPE_RECTANGULAR, 0, {"rect"}},
    };
    // Draws the cases at scale 1 and compares only the kinds. In the third row the field of type
    // 10 adds nothing, while a frame of width 0 still gives its two outlines; in the last, the
    // single rectangle is the sew field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CHoop other = Hoop(c.type, 1500, 1000, c.ringWidth);
        other.m_nSewFieldDef = AddRing(1000, 800, c.ringType);
        RecordingHoopCanvas shapes(1.0f);
        other.Draw(shapes, false, 0, 1, true);
        std::vector<std::string> kinds;
        for (const auto& shape : shapes.shapes)
            kinds.push_back(shape.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST_F(HoopDrawingTest, AHighlightedSewFieldTakesTheLimitColourOnlyWhenTheSettingAsks)
{
    CHoop hoop = Hoop(HOOP_TYPE_RECTANGULAR, 1500, 1000, 65);
    hoop.m_nSewFieldDef = AddRing(1000, 800, HOOP_TYPE_CIRCULAR);
    // Stays set for both drawings, so the highlight flag alone makes the difference between them.
    // The field is drawn first, hence front() below.
    m_host.Profile().WriteInt(ProfileSection::kSettings, "ColorHoopLimit", 1);
    RecordingHoopCanvas plain(1.0f);
    hoop.Draw(plain, false, 0, 1, true);
    EXPECT_EQ(plain.shapes.front().stroke.line, HoopStroke::Line::Dot) << "no highlight: still dotted";
    EXPECT_TRUE(plain.shapes.front().stroke.stippled);

    RecordingHoopCanvas highlighted(1.0f);
    hoop.Draw(highlighted, true, 0, 1, true);
    const HoopStroke& stroke = highlighted.shapes.front().stroke;
    EXPECT_EQ(stroke.colour, MakeColorRef(255, 128, 255));
    EXPECT_EQ(stroke.penWidth, 4);
    EXPECT_EQ(stroke.line, HoopStroke::Line::Solid);
    EXPECT_TRUE(stroke.wide);
}

TEST_F(HoopDrawingTest, ACustomShapedHoopDrawsItsOutlineItsInsetAndItsMarginLine)
{
    const std::vector<IntPoint> square{{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    CHoop hoop = Hoop(HOOP_TYPE_CUSTOM_SHAPE, 2000, 2000, 65);
    hoop.m_nHoopShape = AddPoints(square);
    hoop.m_nSewFieldDef = AddRing(1000, 800, HOOP_TYPE_RECTANGULAR);
    RecordingHoopCanvas canvas(1.0f);
    hoop.Draw(canvas, false, 0, 1, true);
    // The rectangular field in light grey dash-dot, the margin line, the outline and its inset.
    ASSERT_EQ(canvas.shapes.size(), 4u);
    EXPECT_EQ(canvas.shapes[0].stroke.line, HoopStroke::Line::DashDot);
    EXPECT_EQ(canvas.shapes[0].stroke.colour, MakeColorRef(208, 208, 208));
    EXPECT_EQ(canvas.shapes[1].kind, "polygon");
    EXPECT_TRUE(canvas.shapes[1].stroke.stippled) << "the margin line";
    // Here the outer outline comes before its inset, the reverse of the rectangular frame.
    EXPECT_EQ(canvas.shapes[2].points, square);
    EXPECT_EQ(canvas.shapes[3].points.size(), square.size());
    // -1000 moved inwards by the ring width of 65 gives -935 on both axes.
    EXPECT_EQ(canvas.shapes[3].points[0], (IntPoint{-935, -935})) << "inset by the ring's width";

    hoop.m_nHoopId = 71;
    RecordingHoopCanvas lowered(1.0f);
    hoop.Draw(lowered, false, 0, 1, true);
    ASSERT_EQ(lowered.shapes.size(), 4u);
    // 40 mm are 400 units, a unit being a tenth of a millimetre, so y goes from -1000 to -1400
    // while x stays.
    EXPECT_EQ(lowered.shapes[2].points[0], (IntPoint{-1000, -1400})) << "hoop 71 is drawn 40 mm lower";
}

TEST_F(HoopDrawingTest, DrawingTheSameHoopTwiceOnASurfaceRemovesIt)
{
    CHoop hoop = Hoop(HOOP_TYPE_CIRCULAR, 1500, 1000, 65);
    hoop.m_nSewFieldDef = AddRing(1200, 700, HOOP_TYPE_RECTANGULAR);
    constexpr int kSize = 200;
    PictureSurface surface(kSize, kSize, MakeColorRef(250, 240, 200));
    // Logical units of a view at 10 %, y upward, centred.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, kSize / 2.0, kSize / 2.0});
    const Picture before = surface.GetPicture();
    SurfaceHoopCanvas canvas(surface, 10);
    hoop.Draw(canvas, false, 0, 1, true);
    const Picture drawn = surface.GetPicture();
    // Writes the picture out for viewing only when the variable is set; no check depends on it.
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        WritePng(drawn, std::filesystem::path(folder) / "hoop-circular.png");
    int changed = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            changed += drawn.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_GT(changed, 400) << "two ellipses and the dotted field";
    int ringPixels = 0;
    // Scans the centre row from pixel 162 to 178. This starts beyond the field's edge at 160 and
    // takes in both rings, near 168 and at 175, so exactly two pixels may differ.
    for (int x = kSize / 2 + 62; x <= kSize / 2 + 78; ++x)
        ringPixels += drawn.Pixel(x, kSize / 2) != before.Pixel(x, kSize / 2);
    EXPECT_EQ(ringPixels, 2) << "the inner and the outer ring cross the centre line right of the sew field";
    EXPECT_EQ(surface.CurrentRasterMode(), RasterMode::Copy) << "the surface's mode is given back";

    // The second drawing has to cancel the first pixel by pixel, where strokes cross as well, so
    // any change that makes two identical calls paint differently fails here.
    hoop.Draw(canvas, false, 0, 1, true);
    const Picture again = surface.GetPicture();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(again.Pixel(x, y), before.Pixel(x, y)) << x << ", " << y;
}

} // namespace
} // namespace corvantia
