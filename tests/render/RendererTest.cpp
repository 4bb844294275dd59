#include "render/DrawThread3dGL.h"
#include "render/GridCanvas3d.h"
#include "render/OffscreenContext.h"
#include "render/RenderBackground.h"
#include "render/resources/BitmapResources.h"

#include "colors/Oru4Palette.h"
#include "geometry/points/PointKinds.h"
#include "objects/columns/Column.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/points/DigitizePoint.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

#include <cmath>

namespace corvantia::testing {
namespace {

using Polyline = std::vector<CPoint2D>;

std::unique_ptr<CExpStitch> Stitches(std::int32_t rgb, const Polyline& points)
{
    auto object = std::make_unique<CExpStitch>();
    CColorInfo colour;
    colour.m_nColor = rgb;
    object->SetColorInfo(&colour, 0);
    for (const CPoint2D& p : points)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    return object;
}

/// A satin column: stitches across a band between two rails, 4 units apart along it.
Polyline Satin(double x0, double x1, double y0, double y1)
{
    Polyline points;
    for (double x = x0; x <= x1; x += 4)
        points.push_back({x, static_cast<int>((x - x0) / 4) % 2 ? y1 : y0});
    return points;
}

/// A fill: rows 5 units apart, stitched back and forth in stitches of at most 40 units.
Polyline Fill(double x0, double x1, double y0, double y1)
{
    Polyline points;
    bool forward = true;
    for (double y = y0; y <= y1; y += 5, forward = !forward) {
        for (double x = 0; x <= x1 - x0; x += 40)
            points.push_back({forward ? x0 + x : x1 - x, y});
        points.push_back({forward ? x1 : x0, y});
    }
    return points;
}

/// A walk: a polyline in stitches of 25 units.
Polyline Walk(const Polyline& corners)
{
    Polyline points{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const CPoint2D a = corners[i - 1];
        const CPoint2D b = corners[i];
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 25));
        for (int k = 1; k <= steps; ++k)
            points.push_back({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
    }
    return points;
}

struct TestScene {
    std::vector<std::unique_ptr<CDesign>> designs;
    std::vector<Polyline> runs;
    COru4Palette palette;
};

/// A red satin column, a blue fill and a green walk on 400 x 300 design units.
TestScene SatinFillAndWalk()
{
    TestScene scene;
    scene.runs = {Satin(20, 380, 230, 280), Fill(40, 200, 40, 180), Walk({{240, 40}, {380, 120}, {240, 200}})};
    const std::int32_t colours[] = {0x2020E0, 0xE04020, 0x20A020};
    auto design = std::make_unique<CDesign>(0);
    for (std::size_t i = 0; i < scene.runs.size(); ++i)
        design->AddChild(Stitches(colours[i], scene.runs[i]));
    scene.designs.push_back(std::move(design));
    return scene;
}

double DistanceToSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToStitches(const CPoint2D& p, const std::vector<Polyline>& runs)
{
    double best = 1e9;
    for (const Polyline& run : runs)
        for (std::size_t i = 1; i < run.size(); ++i)
            best = std::min(best, DistanceToSegment(p, run[i - 1], run[i]));
    return best;
}

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const CRect2D kRect(0, 400, 300, 0);

CPoint2D DesignPoint(int x, int y)
{
    return {(x + 0.5) * 400.0 / kWidth, 300.0 - (y + 0.5) * 300.0 / kHeight};
}

std::optional<Picture> Render(TestScene& scene, bool threeD)
{
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    params.m_b3D = threeD ? 1 : 0;
    params.m_bRenderAll = 1;
    return CDrawThread3dGL::RenderToPicture(
        RenderScene{&scene.designs, &scene.palette}, kRect, params, kWidth, kHeight, true, 0);
}

/// How far the farthest drawn pixel lies from any stitch, and how many pixels are drawn.
std::pair<double, int> FarthestDrawnPixel(const Picture& picture, const std::vector<Polyline>& runs)
{
    int drawn = 0;
    double farthest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((picture.Pixel(x, y) >> 24) == 0)
                continue;
            ++drawn;
            farthest = std::max(farthest, DistanceToStitches(DesignPoint(x, y), runs));
        }
    }
    return {farthest, drawn};
}

/// The stitches whose middle pixel, or one next to it, is not drawn.
int MissingStitches(const Picture& picture, const std::vector<Polyline>& runs)
{
    int missing = 0;
    for (const Polyline& run : runs) {
        for (std::size_t i = 1; i < run.size(); ++i) {
            if (run[i - 1].x == run[i].x && run[i - 1].y == run[i].y)
                continue;
            const CPoint2D m{(run[i - 1].x + run[i].x) / 2, (run[i - 1].y + run[i].y) / 2};
            const int x = static_cast<int>(m.x * kWidth / 400);
            const int y = static_cast<int>((300 - m.y) * kHeight / 300);
            bool hit = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    hit |= (picture.Pixel(std::clamp(x + dx, 0, kWidth - 1), std::clamp(y + dy, 0, kHeight - 1)) >> 24)
                        > 0;
            missing += !hit;
        }
    }
    return missing;
}

TEST(Renderer3d, DrawsStitchesWhereTheDesignHasThemAndNowhereElse)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    for (bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "threads" : "lines");
        TestScene scene = SatinFillAndWalk();
        const auto picture = Render(scene, threeD);
        ASSERT_TRUE(picture);
        WritePng(*picture,
            std::filesystem::temp_directory_path()
                / (threeD ? "corvantia-render-3d.png" : "corvantia-render-flat.png"));

        // Nothing drawn farther from a stitch than the thread's half width and a pixel's blur.
        const auto [farthest, drawn] = FarthestDrawnPixel(*picture, scene.runs);
        EXPECT_LE(farthest, 3.5);
        EXPECT_GT(drawn, 10000);
        // Every stitch shows: the pixel at its middle is drawn.
        EXPECT_EQ(MissingStitches(*picture, scene.runs), 0);
    }
}

constexpr int kLeftClick = 2;

void ClickFillOutline(CCmplxFill& fill, const Polyline& corners)
{
    fill.DigitizeAddPoint(corners.front(), nullptr);
    fill.DigitizeClick(corners.front(), kLeftClick, 0, 100, nullptr, nullptr);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        fill.DigitizeMovePoint(corners[i], 0, nullptr);
        fill.DigitizeClick(corners[i], kLeftClick, 0, 100, nullptr, nullptr);
    }
}

int ClickFillPoint(CCmplxFill& fill, const CPoint2D& p)
{
    fill.DigitizeMovePoint(p, 0, nullptr);
    return fill.DigitizeClick(p, kLeftClick, 0, 100, nullptr, nullptr);
}

Polyline SewnPoints(COutlines& object)
{
    Polyline points;
    for (const StitchArray* list : {&object.TieInStitches(), &object.Stitches(), &object.TieOffStitches()})
        for (const CExpandedPoint& stitch : *list)
            points.push_back(stitch.GetPoint2D());
    return points;
}

/// The stitches of a satin column, a fill and a walk as their generators make them from their outlines, in the
/// places of the scene above.
TestScene GeneratedSatinFillAndWalk()
{
    RegisterDesignCoreClasses();
    RegisterColumnClasses();
    RegisterFillClasses();
    RegisterRunClasses();
    TestScene scene;
    auto column = std::make_unique<CColumn1>(nullptr);
    column->m_rail1Points.Append(CPoint2D(20, 230), PointKind::Corner);
    column->m_rail1Points.Append(CPoint2D(380, 230), PointKind::Corner);
    column->m_rail2Points.Append(CPoint2D(20, 280), PointKind::Corner);
    column->m_rail2Points.Append(CPoint2D(380, 280), PointKind::Corner);
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);

    auto fill = std::make_unique<CCmplxFill>(nullptr);
    ClickFillOutline(*fill, {{40, 40}, {200, 40}, {200, 180}, {40, 180}});
    fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill->DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    for (const CPoint2D& p : {CPoint2D(190, 170), CPoint2D(50, 50), CPoint2D(60, 60), CPoint2D(100, 100)})
        ClickFillPoint(*fill, p);
    fill->CalcWireframeAt({}, 4);
    // A digitised fill is sewn as the outline group it becomes.
    std::unique_ptr<COutlines> group = fill->ConvertLegacy(nullptr, 1);
    group->GenerateStitches(1);

    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(240, 40), CPoint2D(380, 120), CPoint2D(240, 200)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);

    const std::int32_t colours[] = {0x2020E0, 0xE04020, 0x20A020};
    auto design = std::make_unique<CDesign>(0);
    std::unique_ptr<COutlines> objects[] = {std::move(column), std::move(group), std::move(walk)};
    for (int i = 0; i < 3; ++i) {
        CColorInfo colour;
        colour.m_nColor = colours[i];
        objects[i]->SetColorInfo(&colour, 0);
        scene.runs.push_back(SewnPoints(*objects[i]));
        design->AddChild(std::move(objects[i]));
    }
    scene.designs.push_back(std::move(design));
    return scene;
}

TEST(Renderer3d, GeneratedSatinFillAndWalkDrawWhereTheirStitchesAre)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    TestScene scene = GeneratedSatinFillAndWalk();
    for (const Polyline& run : scene.runs)
        EXPECT_GT(run.size(), 10u) << "object " << &run - scene.runs.data();
    for (bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "threads" : "lines");
        const auto picture = Render(scene, threeD);
        ASSERT_TRUE(picture);
        WritePng(*picture,
            std::filesystem::temp_directory_path()
                / (threeD ? "corvantia-generated-3d.png" : "corvantia-generated-flat.png"));
        const auto [farthest, drawn] = FarthestDrawnPixel(*picture, scene.runs);
        EXPECT_LE(farthest, 3.5);
        EXPECT_GT(drawn, 10000);
        EXPECT_EQ(MissingStitches(*picture, scene.runs), 0);
    }
}

TEST(Renderer3d, ThreadsAreShadedInTheirColour)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    TestScene scene = SatinFillAndWalk();
    const auto picture = Render(scene, true);
    ASSERT_TRUE(picture);
    // In the satin (red thread) the red channel leads and brightness varies along and across the thread.
    int red = 0;
    int lowest = 255;
    int highest = 0;
    for (int y = 40; y < 100; ++y) {
        for (int x = 60; x < 740; ++x) {
            const std::uint32_t p = picture->Pixel(x, y);
            if ((p >> 24) < 255)
                continue;
            const int r = (p >> 16) & 0xFF;
            red += r > static_cast<int>((p >> 8) & 0xFF) && r > static_cast<int>(p & 0xFF);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
    }
    EXPECT_GT(red, 5000);
    EXPECT_GT(highest - lowest, 60);
}

int DrawnPixelCount(const Picture& picture)
{
    int drawn = 0;
    for (std::uint32_t pixel : picture.Pixels())
        drawn += (pixel >> 24) > 0;
    return drawn;
}

TEST(Renderer3d, PicturesOfDesignsDrawThreadsAsWideAsTheSettingSays)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    TempFolder folder;
    WindowlessHost host(folder / "config", CORVANTIA_DATA, folder / "data");
    SetCurrentHost(&host);
    TestScene scene = SatinFillAndWalk();
    const auto standard = Render(scene, true);
    host.Profile().WriteInt("Settings", "dThreadWidth", 90);
    const auto wide = Render(scene, true);
    SetCurrentHost(nullptr);
    ASSERT_TRUE(standard && wide);
    // The walk's threads are separate, so a thread more than twice as wide covers far more of the picture.
    EXPECT_GT(DrawnPixelCount(*wide), DrawnPixelCount(*standard) * 5 / 4);
}

TEST(Renderer3d, StitchModelsFollowZoomLengthAndSequence)
{
    CDrawThread3dGL renderer;
    struct Case {
        int zoom;
        double length;
        int list;
        double scale;
    };
    // Defaults: low models below 170 %, medium models of whole 20-unit segments from there.
    for (const Case& c : {Case{100, 30, 200, 0.5}, Case{169, 120, 200, 2.0}, Case{170, 40, 300 + 64 * 2, 1.0},
             Case{400, 170, 300 + 64 * 8, 170.0 / 160}, Case{400, 4, 300 + 64, 0.2}}) {
        SCOPED_TRACE(c.zoom);
        int list = 0;
        double scale = 0;
        renderer.ChooseStitchModel(c.length, list, scale, c.zoom);
        EXPECT_EQ(list, c.list);
        EXPECT_DOUBLE_EQ(scale, c.scale);
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// An applique-kind object with the bounds of a square, whose fill the renderer keeps as a list.
class SquareShape : public COutlines {
public:
    SquareShape() : COutlines(ObjectTypeCode::kApplique) { }
    int GetBoundingRect(CRect2D& rect, int) override
    {
        rect = CRect2D(100, 300, 250, 50);
        return 1;
    }
};

std::vector<DigitizePt> SquareWithHole()
{
    std::vector<DigitizePt> points;
    for (const CPoint2D& p :
        {CPoint2D{100, 50}, CPoint2D{300, 50}, CPoint2D{300, 250}, CPoint2D{100, 250}, CPoint2D{100, 50}})
        points.emplace_back(p, PointKind::Corner);
    bool first = true;
    for (const CPoint2D& p :
        {CPoint2D{150, 100}, CPoint2D{250, 100}, CPoint2D{250, 200}, CPoint2D{150, 200}, CPoint2D{150, 100}}) {
        points.emplace_back(p, first ? PointKind::OutlineStart : PointKind::Corner);
        first = false;
    }
    return points;
}

std::uint32_t At(const Picture& picture, double x, double y)
{
    return picture.Pixel(static_cast<int>(x * kWidth / 400), static_cast<int>((300 - y) * kHeight / 300));
}

TEST(Renderer3dShapes, AShapeIsFilledAroundItsHolesAndKeptAsAList)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(kWidth, kHeight));
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    std::vector<std::unique_ptr<CDesign>> designs;
    COru4Palette palette;
    const RenderScene scene{&designs, &palette};
    SquareShape shape;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(renderer.Render(scene, params, kRect, kWidth, kHeight, 0));
        renderer.DrawOutline3d(params, 0x000000, 0x00C000, 4.0, SquareWithHole(), &shape, 0, nullptr, nullptr, false);
        EXPECT_EQ(renderer.CachedFillCount(), 1);
    }
    const Picture picture = renderer.ReadPicture();
    WritePng(picture, std::filesystem::temp_directory_path() / "corvantia-render-shape.png");
    EXPECT_EQ(At(picture, 120, 70) & 0xFFFFFF, 0x00C000u);
    EXPECT_EQ(At(picture, 200, 150) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(At(picture, 350, 150) & 0xFFFFFF, 0xFFFFFFu);
    // The wide black outline runs along the outer edge.
    EXPECT_EQ(At(picture, 200, 50) & 0xFFFFFF, 0x000000u);

    renderer.CollectUnusedLists({CDrawThread3dGL::OutlineChecksum(SquareWithHole())});
    EXPECT_EQ(renderer.CachedFillCount(), 1);
    renderer.CollectUnusedLists(std::set<std::uint32_t>{});
    EXPECT_EQ(renderer.CachedFillCount(), 0);
}

TEST(Renderer3dShapes, AfterAPassTheFillsOfObjectsThatAreGoneOrChangedAreFreed)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(kWidth, kHeight));
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    params.m_bRenderAll = 1;
    std::vector<std::unique_ptr<CDesign>> designs;
    designs.push_back(std::make_unique<CDesign>(0));
    CDesign& design = *designs.front();
    for (const double left : {20.0, 220.0}) {
        auto fill = std::make_unique<CVectorFill>(nullptr);
        for (const CPoint2D& p : {CPoint2D{left, 50}, CPoint2D{left + 150, 50}, CPoint2D{left + 150, 200},
                 CPoint2D{left, 200}, CPoint2D{left, 50}})
            fill->CurvePoints().emplace_back(
                p, fill->CurvePoints().empty() ? PointKind::OutlineStart : PointKind::Corner);
        fill->SetFillColor(0x00C000);
        design.AddChild(std::move(fill));
    }
    COru4Palette palette;
    const RenderScene scene{&designs, &palette};
    const auto pass = [&] {
        EXPECT_TRUE(renderer.Render(scene, params, kRect, kWidth, kHeight, 0));
        renderer.CollectUnusedLists(scene);
    };
    pass();
    EXPECT_EQ(renderer.CachedFillCount(), 2);
    // Scrolled out of sight, a shape keeps its fill.
    EXPECT_TRUE(renderer.Render(scene, params, CRect2D(1000, 1400, 300, 0), kWidth, kHeight, 0));
    renderer.CollectUnusedLists(scene);
    EXPECT_EQ(renderer.CachedFillCount(), 2);
    // A deleted shape's fill goes after the next pass; an edited one's old fill is replaced by its new one.
    design.TakeChild(design.GetChild(0));
    pass();
    EXPECT_EQ(renderer.CachedFillCount(), 1);
    auto* edited = static_cast<CVectorFill*>(design.GetChild(0));
    for (DigitizePt& p : edited->CurvePoints())
        p.SetPoint(p.GetPoint() + CPoint2D{0, 30});
    edited->CalcVectorBounds();
    pass();
    EXPECT_EQ(renderer.CachedFillCount(), 1);
    const Picture picture = renderer.ReadPicture();
    EXPECT_EQ(At(picture, 300, 210) & 0xFFFFFF, 0x00C000u);
    EXPECT_EQ(At(picture, 300, 70) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(At(picture, 100, 100) & 0xFFFFFF, 0xFFFFFFu);
}

/// The tones inside and outside a rectangle of the picture, in design units.
std::pair<std::set<std::uint32_t>, std::set<std::uint32_t>> TonesInAndOut(const Picture& picture, const CRect2D& r)
{
    std::set<std::uint32_t> in;
    std::set<std::uint32_t> out;
    for (int y = 0; y < picture.Height(); y += 2) {
        for (int x = 0; x < picture.Width(); x += 2) {
            const CPoint2D p = DesignPoint(x, y);
            const bool inside = p.x > r.left + 2 && p.x < r.right - 2 && p.y > r.bottom + 2 && p.y < r.top - 2;
            const bool outside = p.x < r.left - 2 || p.x > r.right + 2 || p.y < r.bottom - 2 || p.y > r.top + 2;
            if (inside)
                in.insert(picture.Pixel(x, y) & 0xFFFFFF);
            else if (outside)
                out.insert(picture.Pixel(x, y) & 0xFFFFFF);
        }
    }
    return {in, out};
}

TEST(Renderer3dShapes, ATexturedFillSparklesUnderLightInItsColourIn3D)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    const CRect2D square(100, 300, 250, 50);
    std::vector<DigitizePt> outline;
    for (const CPoint2D& p :
        {CPoint2D{100, 50}, CPoint2D{300, 50}, CPoint2D{300, 250}, CPoint2D{100, 250}, CPoint2D{100, 50}})
        outline.emplace_back(p, PointKind::Corner);
    constexpr std::int32_t kBlue = 0xE02020;
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured);
        CDrawThread3dGL renderer;
        ASSERT_TRUE(renderer.Create(kWidth, kHeight));
        PictureSurface sink(1, 1, kWhite);
        COutlineDrawParams params(sink, 100, {});
        params.m_b3D = 1;
        std::vector<std::unique_ptr<CDesign>> designs;
        COru4Palette palette;
        ASSERT_TRUE(renderer.Render(RenderScene{&designs, &palette}, params, kRect, kWidth, kHeight, 0));
        renderer.DrawOutline3d(params, kBlue, kBlue, 1.0, outline, nullptr, 0, nullptr, nullptr, textured);
        const Picture picture = renderer.ReadPicture();
        if (textured)
            WritePng(picture, std::filesystem::temp_directory_path() / "corvantia-render-sequin-fill.png");
        const auto [in, out] = TonesInAndOut(picture, square);
        // Outside the shape the background stays as it was.
        EXPECT_EQ(out, (std::set<std::uint32_t>{0xFFFFFF}));
        if (!textured) {
            EXPECT_EQ(in, (std::set<std::uint32_t>{static_cast<std::uint32_t>(0x2020E0)}));
            continue;
        }
        // Lit and textured, the face shows many tones, all of them blue.
        EXPECT_GT(in.size(), 20u);
        for (const std::uint32_t tone : in)
            EXPECT_GT(tone & 0xFF, (tone >> 16) & 0xFF) << std::hex << tone;
        EXPECT_TRUE(renderer.RemoveObjectLists("SequinTexture"));
    }
}

/// A background of a fabric in two tones, one picture and guides that record the kind they were asked for.
class TestBackground final : public RenderBackground {
public:
    TestBackground() : fabric(4, 4, 0xFF808080), photo(300, 100, 0xFF1060C0)
    {
        fabric.SetPixel(0, 0, 0xFF404040);
        // The top rows of the photo are red: they must come out on top.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 300; ++x)
                photo.SetPixel(x, y, 0xFFD02020);
    }
    const Picture* Fabric() const override { return &fabric; }
    std::vector<BackgroundPicture> Pictures() const override
    {
        BackgroundPicture picture;
        picture.picture = &photo;
        picture.key = "photo";
        picture.rect = CRect2D(-150, 150, 50, -50);
        picture.placement.SetMatrixValues(1, 0, 0, 1, 100, 150);
        return {picture};
    }
    void DrawGuides(CDrawThread3dGL&, COutlineDrawParams&, const CRect2D&, int kind) override
    {
        guideKinds.push_back(kind);
    }

    Picture fabric;
    Picture photo;
    std::vector<int> guideKinds;
};

TEST(Renderer3dShapes, TheBackgroundShowsTheFabricThePicturesAndTheGuides)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(kWidth, kHeight));
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    params.m_b3D = 1;
    std::vector<std::unique_ptr<CDesign>> designs;
    COru4Palette palette;
    TestBackground background;
    ASSERT_TRUE(renderer.Render(
        RenderScene{&designs, &palette, &background}, params, kRect, kWidth, kHeight, RenderBackground::KindScreen));
    const Picture picture = renderer.ReadPicture();
    WritePng(picture, std::filesystem::temp_directory_path() / "corvantia-render-background.png");
    // The fabric repeats every four pixels from the lower-left corner, upright.
    EXPECT_EQ(picture.Pixel(0, kHeight - 4) & 0xFFFFFF, 0x404040u);
    EXPECT_EQ(picture.Pixel(4, kHeight - 8) & 0xFFFFFF, 0x404040u);
    EXPECT_EQ(picture.Pixel(0, kHeight - 1) & 0xFFFFFF, 0x808080u);
    // The picture spans 300 by 100 units about (100, 150), its top rows on top.
    EXPECT_EQ(At(picture, 100, 130) & 0xFFFFFF, 0x1060C0u);
    EXPECT_EQ(At(picture, 100, 195) & 0xFFFFFF, 0xD02020u);
    EXPECT_EQ(At(picture, 100, 215) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(background.guideKinds, (std::vector<int>{RenderBackground::KindScreen}));

    // Pictures of the design leave the pictures out, and without guides the guides too.
    ASSERT_TRUE(renderer.Render(
        RenderScene{&designs, &palette, &background}, params, kRect, kWidth, kHeight, RenderBackground::KindPicture));
    EXPECT_EQ(At(renderer.ReadPicture(), 101, 130) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(background.guideKinds.size(), 1u);
}

TEST(Renderer3dShapes, PicturesAreCutIntoTiles)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(64, 64));
    const Picture picture(300, 100, 0xFF336699);
    const auto tiles = renderer.BuildPictureTiles(picture, -1);
    EXPECT_EQ(tiles.columns, 2);
    EXPECT_EQ(tiles.rows, 1);
    EXPECT_EQ(tiles.tileWidth, 256);
    EXPECT_EQ(tiles.textures.size(), 2u);
    const auto whole = renderer.BuildPictureTiles(picture, -2);
    EXPECT_EQ(whole.columns, 1);
    EXPECT_EQ(whole.tileWidth, 300);
    EXPECT_EQ(whole.tileHeight, 100);
    EXPECT_TRUE(renderer.BuildPictureTiles(Picture(), -1).textures.empty());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(Renderer3dShapes, AnIconIsDrawnUprightWithItsKeyColourClear)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    // A 16 x 16 icon on a magenta key, which its first pixel shows: a red block in its upper left quarter, a
    // blue one in its lower right.
    constexpr int kIcon = 90001;
    Picture icon(16, 16, 0xFFFF00FF);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x) {
            icon.SetPixel(x, y, 0xFFE00000);
            icon.SetPixel(x + 6, y + 6, 0xFF0000E0);
        }
    RegisterBitmapResource(kIcon, icon);
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(kWidth, kHeight));
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    std::vector<std::unique_ptr<CDesign>> designs;
    COru4Palette palette;
    ASSERT_TRUE(renderer.Render(RenderScene{&designs, &palette}, params, kRect, kWidth, kHeight, 0));
    renderer.DrawIcon(params, kIcon, {200, 150}, 40);
    renderer.DrawIcon(params, kIcon + 1, {50, 50}, 40);
    const Picture picture = renderer.ReadPicture();
    WritePng(picture, std::filesystem::temp_directory_path() / "corvantia-render-icon.png");
    struct Case {
        double x, y;
        std::uint32_t rgb;
    };
    for (const Case& c : {Case{182, 168, 0xE00000}, Case{215, 135, 0x0000E0}, Case{220, 170, 0xFFFFFF},
             Case{180, 130, 0xFFFFFF}, Case{250, 150, 0xFFFFFF}, Case{50, 50, 0xFFFFFF}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(At(picture, c.x, c.y) & 0xFFFFFF, c.rgb);
    }
}

TEST(Renderer3dShapes, TheGridDrawsItsLinesAndDotsThroughTheRenderer)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    COru4Grid grid;
    grid.m_bShowGrid = 1;
    grid.m_crGridColor = 0x0000C0;
    grid.m_dSpaceX = grid.m_dSpaceY = 100;
    grid.m_nSubdivisions = 1;
    GridDrawContext context;
    context.width = 400;
    context.height = 400;
    for (const int type : {COru4Grid::kLine, COru4Grid::kDot}) {
        SCOPED_TRACE(type);
        grid.m_nGridLineType = type;
        CDrawThread3dGL renderer;
        ASSERT_TRUE(renderer.Create(kWidth, kHeight));
        PictureSurface sink(1, 1, kWhite);
        COutlineDrawParams params(sink, 100, {});
        params.m_b3D = 1;
        std::vector<std::unique_ptr<CDesign>> designs;
        COru4Palette palette;
        ASSERT_TRUE(renderer.Render(RenderScene{&designs, &palette}, params, kRect, kWidth, kHeight, 0));
        {
            CGridCanvas3d canvas(renderer, params);
            grid.DrawGrid(canvas, context);
        }
        const Picture picture = renderer.ReadPicture();
        WritePng(picture,
            std::filesystem::temp_directory_path() / ("corvantia-render-grid" + std::to_string(type) + ".png"));
        // Lines and dots lie on the 100-unit lattice; the lines across the project reach 200 units from the origin.
        const auto gridNear = [&](double x, double y) {
            for (const double dx : {-0.5, 0.0, 0.5})
                for (const double dy : {-0.5, 0.0, 0.5})
                    if ((At(picture, x + dx, y + dy) & 0xFFFFFF) == 0xC00000u)
                        return true;
            return false;
        };
        EXPECT_TRUE(gridNear(100, 100));
        EXPECT_EQ(gridNear(100, 150), type == COru4Grid::kLine);
        EXPECT_FALSE(gridNear(150, 150));
        EXPECT_FALSE(gridNear(310, 100));
    }
}

TEST(Renderer3dTwists, HighZoomsUseTwistedThreadsWhenTheyAreOn)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    renderer.Options().m_bEnableTwists = 1;
    renderer.Options().m_nHighDetailZoom = 175;
    renderer.ApplyOptions();
    ASSERT_TRUE(renderer.Create(400, 300, false));
    struct Case {
        int zoom;
        double length;
        int list;
        double scale;
    };
    // Medium models from 150 %, coarse twisted ones from 175 % and fine ones from 1000 %.
    for (const Case& c : {Case{160, 40, 300 + 64 * 2, 1.0}, Case{175, 170, 29, 170.0 / 160}, Case{999, 4, 21, 0.4},
             Case{1000, 170, 19, 170.0 / 160}, Case{1000, 4, 11, 0.4}}) {
        SCOPED_TRACE(c.zoom);
        int list = 0;
        double scale = 0;
        renderer.ChooseStitchModel(c.length, list, scale, c.zoom);
        EXPECT_EQ(list, c.list);
        EXPECT_DOUBLE_EQ(scale, c.scale);
    }

    // A few long stitches at a high zoom draw as twisted strands.
    TestScene scene;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitches(0x3050C0, {{10, 10}, {90, 40}, {10, 70}}));
    scene.designs.push_back(std::move(design));
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 1000, {});
    params.m_b3D = 1;
    params.m_bRenderAll = 1;
    ASSERT_TRUE(
        renderer.Render(RenderScene{&scene.designs, &scene.palette}, params, CRect2D(0, 100, 75, 0), 400, 300, 0));
    const Picture picture = renderer.ReadPicture();
    WritePng(picture, std::filesystem::temp_directory_path() / "corvantia-render-twisted.png");
    int drawn = 0;
    for (std::uint32_t pixel : picture.Pixels())
        drawn += (pixel & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(drawn, 2000);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(Renderer3dLabels, ANumberLabelShowsItsFirstFourDigitsInABox)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(200, 150, false));
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    std::vector<std::unique_ptr<CDesign>> designs;
    COru4Palette palette;
    ASSERT_TRUE(renderer.Render(RenderScene{&designs, &palette}, params, CRect2D(0, 200, 150, 0), 200, 150, 0));
    renderer.DrawNumberLabel(params, CPoint2D(60, 60), 12345);
    const Picture picture = renderer.ReadPicture();
    WritePng(picture, std::filesystem::temp_directory_path() / "corvantia-render-label.png");
    int box = 0;
    int white = 0;
    for (int y = 40; y < 140; ++y) {
        for (int x = 40; x < 150; ++x) {
            const std::uint32_t p = picture.Pixel(x, 149 - y) & 0xFFFFFF;
            box += p == 0x3399FF;
            white += p == 0xFFFFFF && x >= 60 && x < 84 && y >= 60 && y < 67;
        }
    }
    // The box is 60 by 40 units; four digits of five pixels in white on it.
    EXPECT_GT(box, 1800);
    EXPECT_GT(white, 4 * 8);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(Renderer3dOverlays, ARubberBandDrawnTwiceLeavesThePictureAsItWas)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(kWidth, kHeight));
    TestScene scene = SatinFillAndWalk();
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    params.m_bRenderAll = 1;
    ASSERT_TRUE(renderer.Render(RenderScene{&scene.designs, &scene.palette}, params, kRect, kWidth, kHeight, 0));
    const Picture before = renderer.ReadPicture();

    renderer.BeginOverlay(1);
    EXPECT_GT(renderer.IsXorDrawing(), 0);
    renderer.DrawRect(50, 350, 30, 260, params, 0x000000, CDrawThread3dGL::StippleNone, false);
    const Picture banded = renderer.ReadPicture();
    renderer.DrawRect(50, 350, 30, 260, params, 0x000000, CDrawThread3dGL::StippleNone, false);
    EXPECT_EQ(renderer.EndOverlay(1), 1);
    EXPECT_EQ(renderer.IsXorDrawing(), 0);

    EXPECT_NE(banded.Pixels(), before.Pixels());
    EXPECT_EQ(renderer.ReadPicture().Pixels(), before.Pixels());
}

TEST(Renderer3dOverlays, TheCrosshairCrossesTheWholeFrameInvertedAndGoesWhenDrawnAgain)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    CDrawThread3dGL renderer;
    ASSERT_TRUE(renderer.Create(kWidth, kHeight));
    TestScene scene = SatinFillAndWalk();
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, 100, {});
    params.m_bRenderAll = 1;
    ASSERT_TRUE(renderer.Render(RenderScene{&scene.designs, &scene.palette}, params, kRect, kWidth, kHeight, 0));
    const Picture before = renderer.ReadPicture();

    COutlineDrawParams flat(sink, 100, {});
    EXPECT_FALSE(COutlineCreate::DrawCrossHair3d({100, 150}, &flat)) << "nothing to draw through";
    params.SetRenderer(&renderer);
    const CPoint2D centre(100, 150);
    // Feedback is drawn over the frame in the frame's own design units.
    renderer.BeginOverlay(1);
    ASSERT_TRUE(COutlineCreate::DrawCrossHair3d(centre, &params));
    const Picture crossed = renderer.ReadPicture();
    WritePng(crossed, std::filesystem::temp_directory_path() / "corvantia-render-crosshair.png");
    // The lines reach the frame's edges; away from them the frame is as it was.
    const int column = static_cast<int>(centre.x * kWidth / 400);
    const int row = static_cast<int>((300 - centre.y) * kHeight / 300);
    const auto changedAround = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = std::clamp(x + dx, 0, kWidth - 1);
                const int py = std::clamp(y + dy, 0, kHeight - 1);
                if (crossed.Pixel(px, py) != before.Pixel(px, py))
                    return true;
            }
        return false;
    };
    for (const int y : {0, kHeight / 3, kHeight - 1})
        EXPECT_TRUE(changedAround(column, y)) << "row " << y;
    for (const int x : {0, kWidth / 2, kWidth - 1})
        EXPECT_TRUE(changedAround(x, row)) << "column " << x;
    EXPECT_FALSE(changedAround(column + 40, row + 40));

    ASSERT_TRUE(COutlineCreate::DrawCrossHair3d(centre, &params));
    renderer.EndOverlay(1);
    EXPECT_EQ(renderer.ReadPicture().Pixels(), before.Pixels());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// Whether anything is drawn at the design point or a pixel beside it: one-pixel lines fall either side.
bool Drawn(const Picture& picture, double x, double y)
{
    const int px = static_cast<int>(x * kWidth / 400);
    const int py = static_cast<int>((300 - y) * kHeight / 300);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((picture.Pixel(std::clamp(px + dx, 0, kWidth - 1), std::clamp(py + dy, 0, kHeight - 1)) >> 24) != 0)
                return true;
    return false;
}

/// A walk with its needle points shown and a run that drops one 5 mm sequin at (200, 60).
TestScene WalkWithPointsAndSequin()
{
    TestScene scene;
    auto design = std::make_unique<CDesign>(0);
    auto walk = Stitches(0xE04020, Walk({{40, 150}, {360, 150}}));
    walk->m_bShowExpandedPoints = 1;
    design->AddChild(std::move(walk));
    auto sequins = Stitches(0x2020E0, {{120, 60}, {160, 60}});
    sequins->m_stitches.emplace_back(ExpandedFunction::Sequin, CPoint2D{200, 60}, 4);
    for (const CPoint2D& p : {CPoint2D{200, 60}, CPoint2D{240, 60}, CPoint2D{280, 60}})
        sequins->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    design->AddChild(std::move(sequins));
    scene.designs.push_back(std::move(design));
    return scene;
}

TEST(Renderer3dObjects, ObjectsDrawTheirNeedlePointsAndSequinsThroughTheRenderer)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    for (bool threeD : {false, true}) {
        SCOPED_TRACE(threeD ? "threads" : "lines");
        TestScene scene = WalkWithPointsAndSequin();
        const auto picture = Render(scene, threeD);
        ASSERT_TRUE(picture);
        WritePng(*picture,
            std::filesystem::temp_directory_path()
                / (threeD ? "corvantia-render-objects-3d.png" : "corvantia-render-objects-flat.png"));
        // The needle-point cross of the stitch at (120, 150) reaches 2.5 units above and below the thread. Flat,
        // the first stitch's reaches 5; in 3-D all crosses come in one batch of the same size.
        EXPECT_TRUE(Drawn(*picture, 120, 152.2));
        EXPECT_TRUE(Drawn(*picture, 120, 147.8));
        EXPECT_FALSE(Drawn(*picture, 133, 153));
        EXPECT_FALSE(Drawn(*picture, 120, 155));
        EXPECT_EQ(Drawn(*picture, 40, 154.5), !threeD);
        // The sequin's rim, 25 units from its centre, and its hole's rim, 15 units.
        EXPECT_TRUE(Drawn(*picture, 200, 60 + 24.6));
        EXPECT_TRUE(Drawn(*picture, 200, 60 - 14.6));
        // Flat, only the rims are drawn; in 3-D the disc between them is filled.
        EXPECT_EQ(Drawn(*picture, 200, 60 + 20), threeD);
        EXPECT_FALSE(Drawn(*picture, 200, 60 + 30));
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// An object that shows the markers of a few digitised points when it is drawn.
class PointMarkers : public COutlines {
public:
    PointMarkers() : COutlines(ObjectTypeCode::kManual) { }
    int GetBoundingRect(CRect2D& rect, int) override
    {
        rect = CRect2D(50, 350, 250, 50);
        return 1;
    }
    int Draw(COutlineDrawParams& params) override
    {
        for (const auto& [at, kind] :
            {std::pair{CPoint2D{100, 150}, PointKind::Corner}, std::pair{CPoint2D{200, 150}, PointKind::SmoothBezier},
                std::pair{CPoint2D{300, 150}, PointKind::SquareMarker}})
            DrawDigitizePoint(nullptr, params, DigitizePoint(at, kind), 0, nullptr, nullptr);
        return 1;
    }
};

TEST(Renderer3dObjects, DigitisedPointMarkersAreDrawnThroughTheRenderer)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    TestScene scene;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::make_unique<PointMarkers>());
    scene.designs.push_back(std::move(design));
    const auto picture = Render(scene, false);
    ASSERT_TRUE(picture);
    WritePng(*picture, std::filesystem::temp_directory_path() / "corvantia-render-markers.png");
    for (const double x : {100.0, 200.0, 300.0}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Drawn(*picture, x, 150));
        EXPECT_FALSE(Drawn(*picture, x, 170));
    }
    EXPECT_FALSE(Drawn(*picture, 150, 150));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// Maps a point one way on the plane and another way into space: the plane moves it 150 units to the right, the
/// space keeps it where it is and lifts it a little off the fabric (the plane's own projection is a thin slab; an
/// area that maps designs into space projects its own).
class LiftedSurface : public CGeneralTransformation {
public:
    void TransformPoint(CPoint2D& point) const override { point.x += 150; }
    void TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const override
    {
        if (position)
            *position = {point.x, point.y, 0.5};
        if (normal)
            *normal = {0, 0, 1};
    }
};

/// Draws a walk through the lifted surface, with the renderer on that surface or on the plane, as an area that
/// maps designs onto a garment does.
class SurfaceArea : public COutlines {
public:
    explicit SurfaceArea(bool onSurface)
        : m_onSurface(onSurface), m_walk(testing::Stitches(0xE04020, testing::Walk({{40, 100}, {200, 100}})))
    {
    }
    int GetBoundingRect(CRect2D& rect, int) override
    {
        rect = CRect2D(0, 400, 300, 0);
        return 1;
    }
    int Draw(COutlineDrawParams& params) override
    {
        auto* renderer = dynamic_cast<CDrawThread3dGL*>(params.GetViewFlags());
        if (!renderer)
            return 1;
        if (m_onSurface)
            renderer->SetRenderMode(CRenderer3d::ModeSurface);
        params.m_transformation.Add(&m_lift, false);
        m_walk->Draw(params);
        params.m_transformation.RemoveLast();
        renderer->SetRenderMode(CRenderer3d::ModePlane);
        return 1;
    }

private:
    bool m_onSurface;
    LiftedSurface m_lift;
    std::unique_ptr<CExpStitch> m_walk;
};

TEST(Renderer3dObjects, OnASurfaceStitchesFollowTheirPositionsInSpace)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    for (bool threeD : {false, true}) {
        for (bool onSurface : {false, true}) {
            SCOPED_TRACE(std::string(threeD ? "threads" : "lines") + (onSurface ? " on the surface" : " on the plane"));
            TestScene scene;
            auto design = std::make_unique<CDesign>(0);
            design->AddChild(std::make_unique<SurfaceArea>(onSurface));
            scene.designs.push_back(std::move(design));
            const auto picture = Render(scene, threeD);
            ASSERT_TRUE(picture);
            if (onSurface)
                WritePng(*picture,
                    std::filesystem::temp_directory_path()
                        / (threeD ? "corvantia-render-surface-3d.png" : "corvantia-render-surface-flat.png"));
            // On the surface the walk lies where its positions in space are; on the plane where the mapping puts it.
            for (const double x : {70.0, 120.0, 170.0}) {
                SCOPED_TRACE(x);
                EXPECT_EQ(Drawn(*picture, x, 100), onSurface);
                EXPECT_EQ(Drawn(*picture, x + 150, 100), !onSurface);
            }
        }
    }
}

/// Shows the entry and exit points of an outline and its wireframe of two outlines.
class EntryExitAndWireframe : public COutlines {
public:
    EntryExitAndWireframe() : COutlines(ObjectTypeCode::kManual)
    {
        m_bShowWireframeLines = 1;
        m_outlinePts0 = {DigitizePt({40, 250}, PointKind::Corner), DigitizePt({160, 250}, PointKind::Corner),
            DigitizePt({240, 250}, PointKind::OutlineStart), DigitizePt({360, 250}, PointKind::Corner)};
    }
    int GetBoundingRect(CRect2D& rect, int) override
    {
        rect = CRect2D(0, 400, 300, 0);
        return 1;
    }
    int Draw(COutlineDrawParams& params) override
    {
        DrawDigitizePoint(nullptr, params, DigitizePoint({100, 150}, PointKind::EntryPoint), 0, nullptr, nullptr);
        DrawDigitizePoint(nullptr, params, DigitizePoint({300, 150}, PointKind::ExitPoint), 0, nullptr, nullptr);
        DrawWireframe(m_mainPoints, m_outlinePts0, params, nullptr, nullptr);
        return 1;
    }
};

TEST(Renderer3dObjects, EntryAndExitSymbolsAndWireframesAreDrawnThroughTheRenderer)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    TestScene scene;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::make_unique<EntryExitAndWireframe>());
    scene.designs.push_back(std::move(design));
    const auto picture = Render(scene, false);
    ASSERT_TRUE(picture);
    WritePng(*picture, std::filesystem::temp_directory_path() / "corvantia-render-entry-exit.png");
    // Both symbols are 32 pixels across whatever the zoom: 16 units here. The entry is a ring around its point.
    EXPECT_FALSE(Drawn(*picture, 100, 150));
    EXPECT_TRUE(Drawn(*picture, 108, 150));
    EXPECT_TRUE(Drawn(*picture, 100, 142));
    EXPECT_FALSE(Drawn(*picture, 111, 150));
    // The exit is an X through its point.
    EXPECT_TRUE(Drawn(*picture, 300, 150));
    EXPECT_TRUE(Drawn(*picture, 305, 155));
    EXPECT_FALSE(Drawn(*picture, 308, 150));
    // The wireframe is two polylines: nothing joins the first outline's end to the second one's start.
    EXPECT_TRUE(Drawn(*picture, 100, 250));
    EXPECT_TRUE(Drawn(*picture, 300, 250));
    EXPECT_FALSE(Drawn(*picture, 200, 250));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// A renderer on a frame of the test size that draws the scene's threads again on every call.
struct FrameRenderer {
    CDrawThread3dGL renderer;
    PictureSurface sink{1, 1, kWhite};

    FrameRenderer() { renderer.Create(kWidth, kHeight); }
    Picture Frame(TestScene& scene, const CRect2D* update = nullptr)
    {
        COutlineDrawParams params(sink, 100, {});
        params.m_b3D = 1;
        params.m_bRenderAll = 1;
        EXPECT_TRUE(
            renderer.Render(RenderScene{&scene.designs, &scene.palette}, params, kRect, kWidth, kHeight, 0, update));
        return renderer.ReadPicture();
    }
};

/// Pixels whose colour differs in some channel by more than the tolerance.
int DifferentPixels(const Picture& a, const Picture& b, int tolerance)
{
    int different = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = a.Pixel(x, y);
            const std::uint32_t q = b.Pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                if (std::abs(d) > tolerance) {
                    ++different;
                    break;
                }
            }
        }
    }
    return different;
}

TEST(Renderer3dBuffers, StitchesDrawnFromBuffersLookAsStitchesDrawnOneByOne)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    TestScene scene = SatinFillAndWalk();
    FrameRenderer frames;
    frames.renderer.EnableStitchBuffers(false);
    const Picture oneByOne = frames.Frame(scene);
    EXPECT_EQ(frames.renderer.StitchBufferCount(), 0);
    frames.renderer.EnableStitchBuffers(true);
    const Picture baked = frames.Frame(scene);
    const int runs = frames.renderer.StitchBufferCount();
    EXPECT_EQ(runs, 3) << "one run of stitches for each object of one colour";
    const Picture again = frames.Frame(scene);
    EXPECT_EQ(DifferentPixels(baked, again, 0), 0) << "a frame from the buffers made before is the same";
    EXPECT_EQ(frames.renderer.StitchBufferCount(), runs);
    // The same threads, but for the last bit of rounding where a thread's edge crosses a pixel.
    EXPECT_LT(DifferentPixels(oneByOne, baked, 32), kWidth * kHeight / 500);

    // An object that goes takes its buffer with it.
    scene.designs[0]->TakeChild(scene.designs[0]->Children().back().get());
    frames.Frame(scene);
    EXPECT_EQ(frames.renderer.StitchBufferCount(), 2);
}

TEST(Renderer3dBuffers, AnUpdateRedrawsWhatChangedAndTheFrameShowsTheWholeDesignAsItIsNow)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    TestScene scene = SatinFillAndWalk();
    FrameRenderer frames;
    frames.Frame(scene);
    const int wholeFrameStitches = frames.renderer.DrawnCount();

    // The walk moves 10 units to the right; the update covers where it was and where it is now.
    auto& walk = *scene.designs[0]->Children().back();
    for (CExpandedPoint& stitch : walk.m_stitches)
        stitch = CExpandedPoint(stitch.GetFunctionCode(), {stitch.GetX2D() + 10, stitch.GetY2D()});
    const CRect2D update(
        230 * kWidth / 400.0, 395 * kWidth / 400.0, (300 - 205) * kHeight / 300.0, (300 - 35) * kHeight / 300.0);
    const Picture updated = frames.Frame(scene, &update);
    EXPECT_LT(frames.renderer.DrawnCount(), wholeFrameStitches / 4) << "only the stitches in the update are drawn";

    FrameRenderer fresh;
    const Picture whole = fresh.Frame(scene);
    WritePng(updated, std::filesystem::temp_directory_path() / "corvantia-render-updated.png");
    EXPECT_EQ(DifferentPixels(updated, whole, 0), 0) << "the walk where it is now, and nothing where it was";

    // A view that moved is drawn whole, whatever the update says.
    const CRect2D corner(0, 10, 0, 10);
    COutlineDrawParams params(frames.sink, 100, {});
    params.m_b3D = 1;
    params.m_bRenderAll = 1;
    frames.renderer.Render(
        RenderScene{&scene.designs, &scene.palette}, params, CRect2D(10, 410, 300, 0), kWidth, kHeight, 0, &corner);
    EXPECT_GT(frames.renderer.DrawnCount(), wholeFrameStitches / 2);
}

/// A vertical walk at x from y 240 down to 60.
Polyline Upright(double x)
{
    return Walk({{x, 240}, {x, 60}});
}

/// The runs as objects of one colour in one design.
TestScene RunsOfOneColour(const std::vector<Polyline>& runs)
{
    TestScene scene;
    scene.runs = runs;
    auto design = std::make_unique<CDesign>(0);
    for (const Polyline& run : runs)
        design->AddChild(Stitches(0x2020E0, run));
    scene.designs.push_back(std::move(design));
    return scene;
}

TEST(Renderer3dBuffers, AnUpdateDrawsTheThreadsOfNeighboursThatReachIntoIt)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    // The walk at 100 moves to 110. The update reaches from 98 to 111.5 units across, and the frame is drawn
    // again 2 units wider, from 96 to 113.5. The neighbours' stitches lie just beyond that, and their threads,
    // 3.8 units wide, reach into it: the one on the right as a whole object, the one on the left with a short
    // last stitch into the update.
    for (const bool buffers : {true, false}) {
        SCOPED_TRACE(buffers ? "from vertex buffers" : "stitch by stitch");
        Polyline left = Upright(95);
        left.push_back({97, 60});
        TestScene scene = RunsOfOneColour({Upright(100), Upright(115), left});
        FrameRenderer frames;
        frames.renderer.EnableStitchBuffers(buffers);
        frames.Frame(scene);

        for (CExpandedPoint& stitch : scene.designs[0]->Children().front()->m_stitches)
            stitch = CExpandedPoint(stitch.GetFunctionCode(), {stitch.GetX2D() + 10, stitch.GetY2D()});
        const CRect2D update(
            98 * kWidth / 400.0, 111.5 * kWidth / 400.0, (300 - 242) * kHeight / 300.0, (300 - 58) * kHeight / 300.0);
        const Picture updated = frames.Frame(scene, &update);

        FrameRenderer fresh;
        fresh.renderer.EnableStitchBuffers(buffers);
        const Picture whole = fresh.Frame(scene);
        WritePng(updated, std::filesystem::temp_directory_path() / "corvantia-render-update-neighbours.png");
        EXPECT_EQ(DifferentPixels(updated, whole, 0), 0);
    }
}

TEST(Renderer3dBuffers, AThreadJustOutsideTheViewShowsTheSideThatReachesIn)
{
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no off-screen drawing context on this machine";
    // Threads 3.8 units wide, their middles 1 unit beyond the left and the right edge of the view.
    for (const bool buffers : {true, false}) {
        SCOPED_TRACE(buffers ? "from vertex buffers" : "stitch by stitch");
        TestScene scene = RunsOfOneColour({Upright(-1), Upright(401)});
        FrameRenderer frames;
        frames.renderer.EnableStitchBuffers(buffers);
        const Picture picture = frames.Frame(scene);
        int edge = 0;
        for (int y = (300 - 200) * kHeight / 300; y < (300 - 100) * kHeight / 300; ++y)
            for (const int x : {0, kWidth - 1})
                edge += picture.Pixel(x, y) != picture.Pixel(kWidth / 2, y) ? 1 : 0;
        EXPECT_GT(edge, 2 * 190) << "the rows at both edges show the threads";
    }
}

} // namespace
} // namespace corvantia::testing
