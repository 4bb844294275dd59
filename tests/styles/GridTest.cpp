/*
 * Checks the drawing of the grid and of the origin axes, the defaults file and the snap steps. A
 * recording surface stands in for a real one: the grid draws on it, and the tests look at the
 * positions, colours and order of what was kept. Colour is what tells main lines and dots from
 * those of the subdivisions. The file tests save to and load from a temporary folder, and the snap
 * test needs no surface.
 */
#include "styles/Grid.h"

#include "styles/KeyedFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace corvantia {
namespace {

/// Keeps the lines and dots drawn, with the pen colour each was drawn in.
class FigureSurface final : public Surface {
public:
    // The end points as the grid passed them, with the pen colour in force at that moment.
    struct Line {
        SurfacePoint from;
        SurfacePoint to;
        ColorRef color;
    };
    struct Dot {
        SurfaceRect bounds;
        ColorRef color;
    };

    std::vector<Line> lines;
    std::vector<Dot> dots;

    void SetPen(const Pen& pen) override { m_pen = pen; }
    Pen CurrentPen() const override { return m_pen; }
    void SetBrush(const Brush& brush) override { m_brush = brush; }
    Brush CurrentBrush() const override { return m_brush; }
    // Returns the mode that was in force before, so a caller can put it back.
    RasterMode SetRasterMode(RasterMode mode) override { return std::exchange(m_mode, mode); }
    RasterMode CurrentRasterMode() const override { return m_mode; }
    // Accepts a transform but does not apply it, so recorded positions are the plain numbers the
    // grid passed in.
    bool SetTransform(const SurfaceMatrix&) override { return true; }
    SurfaceMatrix CurrentTransform() const override { return {}; }
    void MoveTo(SurfacePoint point) override { m_position = point; }
    void LineTo(SurfacePoint point) override
    {
        // Uses the position left by the last MoveTo or LineTo, which is why the position is moved
        // on only after the line is kept.
        lines.push_back({m_position, point, m_pen.color});
        m_position = point;
    }
    SurfacePoint CurrentPosition() const override { return m_position; }
    void SetPixel(SurfacePoint, ColorRef) override { }
    std::optional<ColorRef> GetPixel(SurfacePoint) const override { return std::nullopt; }
    void Polyline(std::span<const SurfacePoint>) override { }
    void Polygon(std::span<const SurfacePoint>) override { }
    void Rectangle(const SurfaceRect&) override { }
    // A dot of the grid arrives as an ellipse; the other filled shapes are ignored.
    void Ellipse(const SurfaceRect& bounds) override { dots.push_back({bounds, m_pen.color}); }
    void PolyBezier(std::span<const SurfacePoint>) override { }
    void DrawPicture(const Picture&, const SurfaceRect&) override { }

    /// The positions of the vertical (or horizontal) lines drawn in a colour.
    std::vector<int> Positions(bool vertical, ColorRef color) const
    {
        std::vector<int> at;
        for (const Line& line : lines)
            if (line.color == color && (line.from.x == line.to.x) == vertical)
                at.push_back(vertical ? line.from.x : line.from.y);
        // Sorting comes first, because unique removes only neighbouring duplicates. Lines drawn in
        // several pieces thus count once.
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        return at;
    }

private:
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode = RasterMode::Copy;
    SurfacePoint m_position;
};

COru4Grid LineGrid(int subdivisions, int direction)
{
    COru4Grid grid;
    grid.m_bShowGrid = 1;
    // One spacing of 100 for both axes makes the expected positions easy to work out: ten
    // subdivisions lie 10 apart.
    grid.m_dSpaceX = grid.m_dSpaceY = 100;
    grid.m_nSubdivisions = subdivisions;
    grid.m_nDrawDirection = direction;
    return grid;
}

GridDrawContext Project(int size)
{
    GridDrawContext context;
    context.width = context.height = size;
    return context;
}

bool AllCongruent(const std::vector<int>& positions, int residue, int modulus)
{
    // An empty list fails, so a grid that draws nothing cannot pass. The remainder is taken twice
    // because it is negative for negative positions: -50 gives -50, then 50, which matches 150
    // modulo 100.
    return !positions.empty() && std::all_of(positions.begin(), positions.end(), [&](int p) {
        return ((p % modulus) + modulus) % modulus == residue;
    });
}

TEST(Grid, MainLinesRunThroughTheGridOriginAndSubdivisionsBetween)
{
    COru4Grid grid = LineGrid(1, COru4Grid::kBoth);
    // Moves just the vertical lines: 150 leaves 50 modulo 100, while the horizontal lines stay on
    // multiples of 100.
    grid.m_ptGridOriginX = 150;
    FigureSurface surface;
    grid.DrawGrid(surface, Project(1000));
    EXPECT_TRUE(AllCongruent(surface.Positions(false, grid.m_crGridColor), 0, 100));
    EXPECT_TRUE(AllCongruent(surface.Positions(true, grid.m_crGridColor), 50, 100));

    // Ten subdivisions: main lines every 100 in the grid colour, the others every 10 in the blended colour.
    grid = LineGrid(10, COru4Grid::kHorizontalOnly);
    FigureSurface divided;
    grid.DrawGrid(divided, Project(1000));
    EXPECT_TRUE(AllCongruent(divided.Positions(false, grid.m_crGridColor), 0, 100));
    // The sum is 178.5 + 38.4 = 216.9.
    const ColorRef sub = MakeColorRef(216, 216, 216); // 0.7 x white + 0.3 x grey 128, truncated
    const std::vector<int> minor = divided.Positions(false, sub);
    EXPECT_TRUE(AllCongruent(minor, 0, 10));
    // Multiples of 100 are multiples of 10 too, so this proves that there are lines between the
    // main ones.
    EXPECT_FALSE(AllCongruent(minor, 0, 100));
    EXPECT_TRUE(divided.Positions(true, grid.m_crGridColor).empty()) << "horizontal only";
    EXPECT_TRUE(divided.Positions(true, sub).empty());
}

TEST(Grid, BothDirectionsDrawTheMainHorizontalLinesLast)
{
    const COru4Grid grid = LineGrid(10, COru4Grid::kBoth);
    FigureSurface surface;
    grid.DrawGrid(surface, Project(600));
    // Searches from the end, so the first match is the vertical line drawn last.
    const auto last = std::find_if(surface.lines.rbegin(), surface.lines.rend(),
        [](const FigureSurface::Line& line) { return line.from.x == line.to.x; });
    ASSERT_NE(last, surface.lines.rend());
    // Every line after the last vertical one is a main horizontal line.
    for (auto it = surface.lines.rbegin(); it != last; ++it) {
        EXPECT_EQ(it->color, grid.m_crGridColor);
        EXPECT_EQ(it->from.y % 100, 0);
    }
    // Makes sure that at least one line follows it; otherwise the loop above would have checked
    // nothing.
    EXPECT_NE(last, surface.lines.rbegin());
}

TEST(Grid, DotsFollowTheSubdivisionsAndTheDrawingZoom)
{
    COru4Grid grid = LineGrid(10, COru4Grid::kHorizontalOnly);
    grid.m_nGridLineType = COru4Grid::kDot;
    GridDrawContext context = Project(200);
    context.zoom = 100;
    context.drawZoom = 20; // 10 subdivisions become 5, dots of radius 100 x 4 / 20
    FigureSurface surface;
    grid.DrawGrid(surface, context);
    // Stops here if there are no dots, as the later loop over them would then pass without a
    // check.
    ASSERT_FALSE(surface.dots.empty());
    const auto mainDot = std::find_if(surface.dots.begin(), surface.dots.end(),
        [&](const FigureSurface::Dot& dot) { return dot.color == grid.m_crGridColor; });
    ASSERT_NE(mainDot, surface.dots.end());
    // The radius is 100 x 4 / 20 = 20, so the dot is 40 wide.
    EXPECT_EQ(mainDot->bounds.right - mainDot->bounds.left, 40);
    // The draw direction does not matter for dots; the subdivision dots lie every 100 / 5.
    for (const FigureSurface::Dot& dot : surface.dots) {
        const int cx = (dot.bounds.left + dot.bounds.right) / 2;
        const int cy = (dot.bounds.top + dot.bounds.bottom) / 2;
        EXPECT_EQ(cx % 20, 0);
        EXPECT_EQ(cy % 20, 0);
    }

    // Zero must not be used as a divisor; it draws the same as a single undivided grid.
    grid.m_nSubdivisions = 0; // as one: main dots of radius 6 only
    FigureSurface plain;
    grid.DrawGrid(plain, Project(200));
    ASSERT_FALSE(plain.dots.empty());
    EXPECT_TRUE(std::all_of(plain.dots.begin(), plain.dots.end(), [&](const FigureSurface::Dot& dot) {
        return dot.color == grid.m_crGridColor && dot.bounds.right - dot.bounds.left == 12;
    }));
}

TEST(Grid, TheOriginIsTwoLinesThroughTheDesignOrigin)
{
    COru4Grid grid;
    grid.m_bShowOrigin = 1;
    grid.m_ptGridOriginX = 300; // the grid's own origin does not move the axes
    GridDrawContext context = Project(1000);
    // At zoom 200 the origin (40, -20) doubles to (80, -40), where the two axes must cross.
    context.originX = 40;
    context.originY = -20;
    context.zoom = 200;
    FigureSurface surface;
    grid.DrawOrigin(surface, context);
    ASSERT_EQ(surface.lines.size(), 2u);
    // The horizontal axis is drawn first and begins one project size to the left of zero.
    EXPECT_EQ(surface.lines[0].from.y, -40);
    EXPECT_EQ(surface.lines[0].from.x, -1000);
    EXPECT_EQ(surface.lines[1].from.x, 80);
    EXPECT_EQ(surface.lines[1].color, grid.m_crOriginColor);
}

class GridDefaultsFile : public ::testing::Test {
protected:
    // The Settings folder is not created by the fixture, so saving has to work without that step.
    std::filesystem::path File() const { return m_folder.Path() / "Settings" / "GridDefaults.xml"; }
    testing::TempFolder m_folder;
};

TEST_F(GridDefaultsFile, SavedDefaultsComeBackWithTheProjectSize)
{
    COru4Grid grid;
    grid.m_bShowGrid = 1;
    grid.m_crGridColor = MakeColorRef(10, 20, 30);
    grid.m_nGridLineType = COru4Grid::kDot;
    grid.m_nDrawDirection = COru4Grid::kVerticalOnly;
    grid.m_dSpaceX = 127.5;
    grid.m_nSubdivisions = 4;
    grid.m_ptGridOriginX = 12;
    grid.m_ptGridOriginY = -7;
    // The grid's snap setting is left out of the file, so the loaded grid keeps its default of 0.
    grid.m_bSnapToGrid = 1; // not a keyed value
    const std::int32_t size[2] = {9000, 8000};
    ASSERT_TRUE(COru4Grid::SaveDefaults(grid, File(), size));

    COru4Grid loaded;
    // Starts at zero so that the two numbers checked below can come only from the file.
    std::int32_t loadedSize[2] = {0, 0};
    ASSERT_TRUE(COru4Grid::LoadDefaults(loaded, File(), loadedSize));
    EXPECT_EQ(loaded.m_bShowGrid, 1);
    EXPECT_EQ(loaded.m_crGridColor, grid.m_crGridColor);
    EXPECT_EQ(loaded.m_nGridLineType, COru4Grid::kDot);
    EXPECT_EQ(loaded.m_nDrawDirection, COru4Grid::kVerticalOnly);
    EXPECT_DOUBLE_EQ(loaded.m_dSpaceX, 127.5);
    EXPECT_EQ(loaded.m_nSubdivisions, 4);
    EXPECT_EQ(loaded.m_ptGridOriginX, 12);
    EXPECT_EQ(loaded.m_ptGridOriginY, -7);
    EXPECT_EQ(loaded.m_bSnapToGrid, 0);
    EXPECT_EQ(loadedSize[0], 9000);
    EXPECT_EQ(loadedSize[1], 8000);
    const std::string text = *ReadWholeFile(File());
    EXPECT_NE(text.find("<DrawDirection>VerticalOnly</DrawDirection>"), std::string::npos) << text;
    // The colour is written in hexadecimal with red first: 10, 20, 30 become 0a, 14, 1e.
    EXPECT_NE(text.find("#0a141e"), std::string::npos);
}

TEST_F(GridDefaultsFile, MissingOrForeignFilesAndEmptyValuesKeepTheDefaults)
{
    COru4Grid grid;
    // Values to recognise: a file that gives no size must leave them as they are.
    std::int32_t size[2] = {1, 2};
    EXPECT_FALSE(COru4Grid::LoadDefaults(grid, File(), size));
    // An output stream does not create folders, so the path has to exist before the test writes
    // its own files.
    std::filesystem::create_directories(File().parent_path());
    // The temporary stream is closed at the end of the statement, so the load that follows sees
    // the whole text.
    std::ofstream(File()) << "<Other><ShowGrid>1</ShowGrid></Other>";
    EXPECT_FALSE(COru4Grid::LoadDefaults(grid, File(), size));
    EXPECT_EQ(grid.m_bShowGrid, 0);
    // Replaces the file. The empty DrawDirection keeps its default, while ShowGrid beside it is
    // still read.
    std::ofstream(File()) << "<GridSettings><DrawDirection></DrawDirection><ShowGrid>1</ShowGrid></GridSettings>";
    EXPECT_TRUE(COru4Grid::LoadDefaults(grid, File(), size));
    EXPECT_EQ(grid.m_nDrawDirection, COru4Grid::kBoth);
    EXPECT_EQ(grid.m_bShowGrid, 1);
    EXPECT_EQ(size[0], 1);
}

TEST(Grid, SnapStepsLeaveOutTheAxisThatIsNotDrawn)
{
    COru4Grid grid = LineGrid(4, COru4Grid::kHorizontalOnly);
    GridSnapSteps steps = grid.SnapSteps();
    // The step is 100 / 4 = 25. With only horizontal lines drawn there is nothing to snap to along
    // x, which the minus sign marks while the amount is kept.
    EXPECT_DOUBLE_EQ(steps.stepX, -25);
    EXPECT_DOUBLE_EQ(steps.stepY, 25);
    grid.m_nDrawDirection = COru4Grid::kVerticalOnly;
    steps = grid.SnapSteps();
    EXPECT_DOUBLE_EQ(steps.stepY, -25);
}

} // namespace
} // namespace corvantia
