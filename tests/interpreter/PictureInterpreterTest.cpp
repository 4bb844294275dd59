/*
 * Draws small synthetic pictures, has them reduced and traced, and checks the resulting control
 * points. Some tests go through COIInterface, where InitImage reads and traces the picture and
 * GetControlPoints then returns a linked list that opens with a picture head node; ColourHeaders
 * condenses such a list to one record per colour. The others drive CImageInterpreter or
 * CReducedImage directly to look at traced sizes, outlines, holes and the sewing order of colours.
 * The caller owns a returned list and releases it with FreeOutputList, which Traced does in its
 * destructor.
 */
#include "geometry/points/Point2D.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/picture/ImageInterpreter.h"
#include "interpreter/processor/OutlineProcessor.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantia::interpreter {
namespace {

constexpr ColorRef kRed = MakeColorRef(220, 20, 20);
constexpr ColorRef kGreen = MakeColorRef(20, 170, 40);
constexpr ColorRef kBlue = MakeColorRef(20, 40, 210);
// A whole number of this size is held exactly by a double, so the background field of a header can
// be compared with EXPECT_EQ instead of a tolerance.
constexpr double kNoBackground = 4294967295.0;

// A filled circle in pixel coordinates. Pixels at exactly the radius belong to it, so a radius of
// 45 covers 91 pixels across the centre row.
struct Disc {
    int cx;
    int cy;
    int radius;
    ColorRef colour;
};

// Discs are painted in list order, so a later one covers an earlier one where they meet. The ring
// test relies on this when it lays a white disc over a blue one. Parts of a disc beyond the
// picture are simply not visited.
Picture DiscsOnWhite(int width, int height, const std::vector<Disc>& discs)
{
    Picture picture(width, height, ArgbOf(kWhite));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const Disc& d : discs)
                if ((x - d.cx) * (x - d.cx) + (y - d.cy) * (y - d.cy) <= d.radius * d.radius)
                    picture.SetPixel(x, y, ArgbOf(d.colour));
    return picture;
}

/// Reduced colours are the means of what they stand for.
bool IsNear(ColorRef a, ColorRef b)
{
    // ColorDistance takes the six channels apart, so both colours are split first. The limit
    // leaves room for the small shift that averaging causes but keeps the test colours distinct
    // from each other and from white.
    return CReducedImage::ColorDistance(RedOf(a), GreenOf(a), BlueOf(a), RedOf(b), GreenOf(b), BlueOf(b)) < 0.01;
}

// What one colour start node says, with the number of points that follow it up to the next colour
// start. Colours stay doubles here because the list carries them in its coordinate fields.
struct ColourHeader {
    double colour;
    double background;
    int points;
};

// A colour start node carries its colour in x and its background in y. Points met before the first
// colour start are not counted, and the points of holes count towards the colour they belong to.
// An empty list gives no headers.
std::vector<ColourHeader> ColourHeaders(const OIOutputStruct* list)
{
    std::vector<ColourHeader> headers;
    for (const OIOutputStruct* n = list; n; n = n->next) {
        if (n->kind == OIKind::kColorStart)
            headers.push_back({n->x, n->y, 0});
        else if (!headers.empty() && (n->kind == OIKind::kPoint || n->kind == OIKind::kSmoothPoint))
            ++headers.back().points;
    }
    return headers;
}

/// The traced picture's control points, each colour in its own, into the folder CORVANTIA_RENDER_DIR names.
void RenderTracedPicture(const OIOutputStruct* list, const IntRect& rect, const std::string& name)
{
    // An unset or empty variable ends the function here, so a normal test run writes no pictures.
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder || !*folder)
        return;
    const int width = 600;
    // One scale serves both directions and keeps the proportions: a 1500 by 1000 rectangle gets
    // 600 / 1500 = 0.4 and so a surface 400 pixels high. The rectangle must have a width, since it
    // is the divisor.
    const double scale = width / static_cast<double>(rect.right - rect.left);
    const int height = static_cast<int>((rect.bottom - rect.top) * scale);
    PictureSurface surface(width, height);
    ColorRef colour = kBlack;
    bool open = false;
    for (const OIOutputStruct* n = list; n; n = n->next) {
        if (n->kind == OIKind::kColorStart) {
            colour = static_cast<ColorRef>(n->x);
            // White would not show on the paper.
            if (colour == kWhite)
                colour = MakeColorRef(160, 160, 160);
        }
        // Nodes that are not points draw nothing. Those from kRunStart upwards end the current
        // line, except entry and exit, which may stand between points without breaking it. The
        // comparison depends on the order of the OIKind values.
        if (n->kind != OIKind::kPoint && n->kind != OIKind::kSmoothPoint) {
            if (n->kind >= OIKind::kRunStart && n->kind != OIKind::kEntry && n->kind != OIKind::kExit)
                open = false;
            continue;
        }
        // Design y grows upwards and surface rows grow downwards, hence the subtraction from the
        // height. With a scale of 0.4 and a height of 400, the design point (750, 250) lands on
        // pixel (300, 300).
        const SurfacePoint at{
            static_cast<int>((n->x - rect.left) * scale), static_cast<int>(height - (n->y - rect.top) * scale)};
        surface.SetPen({colour, 1, PenStyle::Solid});
        if (open)
            surface.LineTo(at);
        // The first point of a run only places the pen; each later one has just been joined to its
        // predecessor and becomes the start of the next line.
        surface.MoveTo(at);
        open = true;
    }
    WritePng(surface.GetPicture(), std::filesystem::path(folder) / (name + ".png"));
}

// Keeps an interface together with the list it produced, and frees the list even when a failed
// ASSERT leaves the test early. The destructor body runs before oi is destroyed. Pass it by
// reference, because two copies would free the same list.
struct Traced {
    COIInterface oi;
    int vectorOutput = 0;
    int result = 0;
    OIOutputStruct* list = nullptr;
    ~Traced() { FreeOutputList(list); }
};

// The background choice has to be in the parameters before InitImage runs, since that call does
// the tracing. The path is empty because the pixels come from the bitmap. The list is fetched
// whatever the result was, and the caller checks traced.result.
void Trace(Traced& traced, const Picture& picture, const IntRect& rect, bool includeBackground = false)
{
    traced.oi.ImageParams().bIncludeBackground = includeBackground ? 1 : 0;
    std::string edited;
    traced.result = traced.oi.InitImage("", rect, edited, traced.vectorOutput, 0, &picture, nullptr, nullptr, 0);
    traced.list = traced.oi.GetControlPoints(nullptr, 0);
}

// The picture is 300 by 200 pixels in a 1500 by 1000 rectangle, 5 design units to a pixel. White
// must not appear as a colour of its own, only as the background named in each header.
TEST(PictureInterpreter, ThreeDiscsOnWhiteGiveThreeColoursWithWhiteTheBackground)
{
    const Picture picture
        = DiscsOnWhite(300, 200, {{60, 100, 45, kRed}, {150, 100, 45, kGreen}, {240, 100, 45, kBlue}});
    const IntRect rect{0, 0, 1500, 1000};
    Traced traced;
    Trace(traced, picture, rect);
    ASSERT_EQ(traced.result, 1);
    RenderTracedPicture(traced.list, rect, "picture-three-discs");
    EXPECT_EQ(traced.list->kind, OIKind::kPictureHead);
    const std::vector<ColourHeader> headers = ColourHeaders(traced.list);
    EXPECT_EQ(headers.size(), 3u);
    std::vector<ColorRef> colours;
    for (const ColourHeader& header : headers) {
        EXPECT_TRUE(IsNear(static_cast<ColorRef>(header.background), kWhite));
        EXPECT_GT(header.points, 10);
        colours.push_back(static_cast<ColorRef>(header.colour));
    }
    // The sewing order of the three separate discs is left open: each expected colour has to be
    // matched exactly once, wherever it stands.
    for (const ColorRef expected : {kRed, kGreen, kBlue})
        EXPECT_EQ(std::count_if(colours.begin(), colours.end(), [&](ColorRef c) { return IsNear(c, expected); }), 1);
}

// With the background included, white turns into an ordinary colour with a header of its own, and
// the headers name no background. The surround comes first so that the disc is sewn on top of it.
TEST(PictureInterpreter, WithTheBackgroundIncludedARedDiscSewsAfterItsWhiteSurround)
{
    const Picture picture = DiscsOnWhite(200, 200, {{100, 100, 50, kRed}});
    const IntRect rect{0, 0, 1000, 1000};
    Traced traced;
    Trace(traced, picture, rect, true);
    const std::vector<ColourHeader> headers = ColourHeaders(traced.list);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_TRUE(IsNear(static_cast<ColorRef>(headers[0].colour), kWhite));
    EXPECT_TRUE(IsNear(static_cast<ColorRef>(headers[1].colour), kRed));
    for (const ColourHeader& header : headers)
        EXPECT_EQ(header.background, kNoBackground);
}

// The smaller white disc is painted second and cuts the hole. Its white joins the background
// colour, so the result is one blue header whose outline carries a single hole start node.
TEST(PictureInterpreter, ARingIsWrittenWithItsHole)
{
    Picture picture = DiscsOnWhite(200, 200, {{100, 100, 70, kBlue}, {100, 100, 30, kWhite}});
    const IntRect rect{0, 0, 2000, 2000};
    Traced traced;
    Trace(traced, picture, rect);
    RenderTracedPicture(traced.list, rect, "picture-ring");
    ASSERT_EQ(ColourHeaders(traced.list).size(), 1u);
    int holes = 0;
    for (const OIOutputStruct* n = traced.list; n; n = n->next)
        holes += n->kind == OIKind::kHoleStart ? 1 : 0;
    EXPECT_EQ(holes, 1);
}

// 1000 by 1000 pixels exceed the limit, and the side becomes the square root of 400,000, about
// 632.5, cut to 632. 500 by 400 is only 200,000 pixels and keeps its size. The traced picture is
// one column and one row larger in both cases, which gives 633 and 501 by 401.
TEST(PictureInterpreter, ScalesTheWorkingPictureToAtMostFourHundredThousandPixels)
{
    struct Case {
        int width, height, tracedWidth, tracedHeight;
    };
    for (const Case c : {Case{1000, 1000, 633, 633}, Case{500, 400, 501, 401}}) {
        SCOPED_TRACE(c.width);
        const Picture picture = DiscsOnWhite(c.width, c.height, {{c.width / 2, c.height / 2, c.height / 3, kRed}});
        OIImageParams image;
        image.rect = {0, 0, 1000, 1000};
        image.bitmap = &picture;
        CImageInterpreter interpreter;
        ASSERT_EQ(interpreter.Run(image, OITraceParams(), {}), 1);
        EXPECT_EQ(interpreter.TracedWidth(), c.tracedWidth);
        EXPECT_EQ(interpreter.TracedHeight(), c.tracedHeight);
    }
}

// A preview stops after colour reduction: red and green are counted, white as the background is
// not, and no processors are made. WriteControlPoints then has nothing to append and hands back
// the node it was given, which is still the end of the list.
TEST(PictureInterpreter, APreviewCountsColoursAndTracesNothing)
{
    const Picture picture = DiscsOnWhite(200, 100, {{50, 50, 30, kRed}, {150, 50, 30, kGreen}});
    OIImageParams image;
    image.rect = {0, 0, 1000, 500};
    image.bitmap = &picture;
    CImageInterpreter interpreter;
    CImageInterpreter::RunOptions preview;
    preview.preview = true;
    ASSERT_EQ(interpreter.Run(image, OITraceParams(), preview), 1);
    EXPECT_EQ(interpreter.ColourCount(), 2);
    EXPECT_TRUE(interpreter.Processors().empty());
    OIOutputStruct* head = AppendOutputNode(nullptr, 0.0, 0.0, OIKind::kPictureHead);
    EXPECT_EQ(interpreter.WriteControlPoints(head, 0), head);
    FreeOutputList(head);
}

// A failed InitImage returns 0 but still leaves the interface an image, so callers can ask for
// control points and get a list of one node. The last case has a usable bitmap and fails on its
// rectangle alone, whose top and bottom are both 50.
TEST(PictureInterpreter, APictureThatCannotBeLoadedOrHasNoRectangleGivesTheHeadAlone)
{
    const Picture picture = DiscsOnWhite(50, 50, {{25, 25, 10, kRed}});
    struct Case {
        const char* name;
        std::string path;
        const Picture* bitmap;
        IntRect rect;
    };
    for (const Case& c : {Case{"missing file", "/nonexistent/picture.png", nullptr, {0, 0, 100, 100}},
             Case{"metafile", "/nonexistent/picture.wmf", nullptr, {0, 0, 100, 100}},
             Case{"flat rectangle", "", &picture, {0, 50, 100, 50}}}) {
        SCOPED_TRACE(c.name);
        COIInterface oi;
        std::string edited;
        int vector = 1;
        EXPECT_EQ(oi.InitImage(c.path, c.rect, edited, vector, 0, c.bitmap, nullptr, nullptr, 1), 0);
        EXPECT_EQ(oi.IsImageType(), 1);
        OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
        EXPECT_EQ(list->kind, OIKind::kPictureHead);
        EXPECT_EQ(list->next, nullptr);
        FreeOutputList(list);
    }
}

// The extension alone marks a metafile, in either case of letters, and the file itself need not
// exist. For a shape twice as wide as high, 250,000 pixels make about 707.1 by 353.6; cut to whole
// numbers and with the extra column and row this is 708 by 354. Without a rendering there is
// nothing to read and Load returns 0.
TEST(PictureInterpreter, AMetafileIsTakenFromTheCallersRenderingAtAboutAQuarterMillionPixels)
{
    // A metafile 25.4 by 12.7 mm, rendered by its caller at any size, is traced at 708 by 354 pixels.
    const Picture rendered = DiscsOnWhite(300, 150, {{150, 75, 50, kRed}});
    for (const char* path : {"/pictures/shapes.emf", "/pictures/shapes.WMF"}) {
        SCOPED_TRACE(path);
        CReducedImage image;
        ASSERT_EQ(image.Load(path, {0, 0, 254, 127}, &rendered), 1);
        int width = 0;
        int height = 0;
        image.GetSize(width, height);
        EXPECT_EQ(width, 708);
        EXPECT_EQ(height, 354);
        CReducedImage unrendered;
        EXPECT_EQ(unrendered.Load(path, {0, 0, 254, 127}, nullptr), 0);
    }
}

// A satin and a letter are set up first to show what InitImage does to them: the letter is
// replaced by the picture, the satin stays. The vector flag enters as 1 and must come back as 0,
// and the bounding rectangle is the picture's own.
TEST(PictureInterpreter, InitImageKeepsThePictureAloneAndASatinBeside)
{
    COIInterface oi;
    oi.AddComplexSatinPoint(0, 0, 0, 1, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    double height = 100.0;
    oi.InitFont("DejaVu Sans", 'A', 0, height, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, -1);
    const Picture picture = DiscsOnWhite(100, 100, {{50, 50, 30, kRed}});
    std::string edited;
    int vector = 1;
    EXPECT_EQ(oi.InitImage("", {0, 0, 500, 500}, edited, vector, 0, &picture, nullptr, nullptr, 0), 1);
    EXPECT_EQ(vector, 0);
    EXPECT_EQ(oi.IsImageType(), 1);
    EXPECT_FALSE(oi.IsFontType());
    EXPECT_TRUE(oi.IsSatinType());
    EXPECT_EQ(oi.GetBoundingRect(), (IntRect{0, 0, 500, 500}));
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    EXPECT_EQ(list->kind, OIKind::kPictureHead);
    EXPECT_EQ(ColourHeaders(list).size(), 1u);
    FreeOutputList(list);
}

// One pixel is 10 design units, so the seed (1500, 500) falls on the centre of the second disc.
// That disc spans pixels 115 to 185, or about 1150 to 1850 units, while the other red disc ends
// near 850. The bounds 1000 and 2000 therefore tell the two discs of equal colour apart.
TEST(PictureInterpreter, ASeedTracesOnlyTheConnectedAreaOfItsColour)
{
    const Picture picture = DiscsOnWhite(300, 100, {{50, 50, 35, kRed}, {150, 50, 35, kRed}, {250, 50, 35, kBlue}});
    COIInterface oi;
    std::string edited;
    int vector = 0;
    const IntPoint seed{1500, 500};
    ASSERT_EQ(oi.InitImage("", {0, 0, 3000, 1000}, edited, vector, 0, &picture, &seed, nullptr, 0), 1);
    // Seeding changes the parameters as well: the background is included, so a seed may pick any
    // colour, and the overlap is zero.
    EXPECT_EQ(oi.ImageParams().bIncludeBackground, 1);
    EXPECT_EQ(oi.TraceParams().dOverlap, 0.0);
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    const std::vector<ColourHeader> headers = ColourHeaders(list);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_TRUE(IsNear(static_cast<ColorRef>(headers[0].colour), kRed));
    double left = 1e9, right = -1e9;
    for (const OIOutputStruct* n = list; n; n = n->next)
        if (n->kind == OIKind::kPoint || n->kind == OIKind::kSmoothPoint) {
            left = std::min(left, n->x);
            right = std::max(right, n->x);
        }
    EXPECT_GT(left, 1000.0);
    EXPECT_LT(right, 2000.0);
    FreeOutputList(list);

    // x = 5000 lies beyond the right edge at 3000. This counts as success with nothing traced, not
    // as a failure.
    COIInterface outside;
    const IntPoint offPicture{5000, 500};
    EXPECT_EQ(outside.InitImage("", {0, 0, 3000, 1000}, edited, vector, 0, &picture, &offPicture, nullptr, 0), 1);
    list = outside.GetControlPoints(nullptr, 0);
    EXPECT_EQ(list->next, nullptr) << "a seed off the picture traces nothing";
    FreeOutputList(list);
}

// Preset 2 sets a negative nColors, which is a sensitivity of 75 and not a colour count. The 120
// by 80 picture gains one column and row plus a frame of two pixels on each side, so the disc
// centre (60, 40) is found at (62, 42). The frame and the white background both come out with zero
// alpha.
TEST(PictureInterpreter, FilteringReducesStronglyForPresetTwoAndTracesNothing)
{
    const Picture picture = DiscsOnWhite(120, 80, {{60, 40, 25, kRed}});
    COIInterface oi;
    const std::unique_ptr<Picture> filtered = oi.FilterImage(picture, 2);
    ASSERT_NE(filtered, nullptr);
    EXPECT_EQ(oi.ImageParams().nColors, -75);
    EXPECT_EQ(oi.ImageParams().nFilterLevel, 25);
    EXPECT_EQ(oi.GetBoundingRect(), (IntRect{0, 0, 1000, 1000}));
    EXPECT_EQ(filtered->Width(), 121 + 4);
    EXPECT_EQ(filtered->Height(), 81 + 4);
    EXPECT_EQ(filtered->Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(filtered->Pixel(5, 42) >> 24, 0u);
    EXPECT_TRUE(IsNear(ColorOfArgb(filtered->Pixel(62, 42)), kRed));
    OIOutputStruct* list = oi.GetControlPoints(nullptr, 0);
    EXPECT_EQ(list->next, nullptr);
    FreeOutputList(list);

    // Preset 1 filters too but leaves the colour setting and the filter level at their defaults.
    COIInterface untouched;
    EXPECT_NE(untouched.FilterImage(picture, 1), nullptr);
    EXPECT_EQ(untouched.ImageParams().nColors, OIImageParams::kUnsetColors);
    EXPECT_EQ(untouched.ImageParams().nFilterLevel, 50);
}

/// Pixels of a picture drawn from rows of characters: '#' red, '.' white.
Picture FromRows(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    Picture picture(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), ArgbOf(kWhite));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                picture.SetPixel(x, y, ArgbOf(kRed));
    return picture;
}

// Filter level and overlap are set to zero to look at what contour tracing itself discards. A lone
// pixel, a diagonal pair and a 2 by 2 block disappear, as does a one-pixel hole, while 3 by 3
// shapes remain, whether filled or open.
TEST(ColourTracing, DropsTheSmallestContoursAndKeepsHolesThatCount)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int outlines;
        int holes;
    };
    const std::vector<Case> cases = {
        {"single pixel beside a square",
            {"..........", ".#........", "......###.", "......###.", "......###.", ".........."}, 1, 0},
        {"pixels touching at a corner", {"......", ".#....", "..#...", "....##", "....##", "......"}, 0, 0},
        {"one-pixel hole", {".......", ".#####.", ".#####.", ".##.##.", ".#####.", ".#####.", "......."}, 1, 0},
        {"three-pixel hole",
            {".........", ".#######.", ".#######.", ".##...##.", ".##...##.", ".##...##.", ".#######.", ".#######.",
                "........."},
            2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = FromRows(c.rows);
        OIImageParams image;
        image.rect = {0, 0, picture.Width() * 200, picture.Height() * 200};
        image.bitmap = &picture;
        image.nFilterLevel = 0;
        OITraceParams trace;
        trace.dOverlap = 0.0;
        CImageInterpreter interpreter;
        ASSERT_EQ(interpreter.Run(image, trace, {}), 1);
        int outlines = 0;
        int holes = 0;
        for (const auto& processor : interpreter.Processors()) {
            const COutlinePoints& set = processor->m_Outline;
            for (int i = 0; i < set.GetOutlineCount(); ++i) {
                ++outlines;
                // A hole is an outline of the same set with a non-zero enclosed value, so it
                // raises both counters. The square with the 3 by 3 hole gives two outlines, one of
                // them a hole.
                holes += set.m_OutlineInfo[static_cast<std::size_t>(i)].enclosed != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(outlines, c.outlines);
        EXPECT_EQ(holes, c.holes);
    }
}

} // namespace
} // namespace corvantia::interpreter

namespace corvantia::interpreter {
namespace {

/// A reduced picture with every colour traced, the background among them.
void ReduceWithBackground(CReducedImage& image, const Picture& picture, int overlap, int designWidth)
{
    // The picture and the overlap are set before the grid is built, and ComputeOverlap comes last
    // with the design rectangle. In its height the multiplication goes first: 100 * 50 / 100 is
    // 50, whereas dividing 50 by 100 first would give 0.
    image.SetPicture(picture);
    image.SetOverlap(overlap);
    image.BuildGrid(OIImageParams::kUnsetColors, CReducedImage::kIncludeBackground, 0, 0, 1);
    image.ComputeOverlap(0, 0, designWidth, designWidth * picture.Height() / picture.Width());
}

TEST(ColourOrder, AColourInsideAnotherSewsAfterItAndNeighboursLargestFirst)
{
    CReducedImage image;
    ReduceWithBackground(image, DiscsOnWhite(100, 100, {{50, 50, 20, kRed}}), 5, 100);
    ASSERT_EQ(image.GetColorCount(), 2);
    EXPECT_TRUE(IsNear(static_cast<ColorRef>(image.GetColor(0)), kWhite));
    EXPECT_TRUE(IsNear(static_cast<ColorRef>(image.GetColor(1)), kRed));

    CReducedImage sideBySide;
    // The picture starts all blue and its left 60 columns are then painted red, leaving 3000 red
    // pixels against 2000 blue ones. Neither colour encloses the other, so size decides.
    Picture halves(100, 50, ArgbOf(kBlue));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            halves.SetPixel(x, y, ArgbOf(kRed));
    ReduceWithBackground(sideBySide, halves, 5, 100);
    ASSERT_EQ(sideBySide.GetColorCount(), 2);
    EXPECT_TRUE(IsNear(static_cast<ColorRef>(sideBySide.GetColor(0)), kRed)) << "the larger first";
}

// On the row through its centre the red disc covers x = 30 to 70. White, at position 0, continues
// under it as far as 35 on the left and 66 on the right, and these cells are flagged as overlap.
// Deeper inside, at 36, 50 and 65, position 0 finds no layer and returns -1. At x = 5 white is on
// its own ground, so the flag is 0.
TEST(ColourOrder, AnEarlierColourReachesUnderTheEdgeOfALaterOne)
{
    CReducedImage image;
    // 5 design units over 100 across 104 grid columns reach 5 cells.
    ReduceWithBackground(image, DiscsOnWhite(100, 100, {{50, 50, 20, kRed}}), 5, 100);
    const int row = 50 + CReducedImage::kFrame;
    const auto column = [](int x) { return x + CReducedImage::kFrame; };
    struct Case {
        int x;
        int position;
        int layer;
        int overlap;
    };
    for (const Case& c : {Case{30, 0, 0, 1}, Case{35, 0, 0, 1}, Case{36, 0, -1, 0}, Case{66, 0, 0, 1},
             Case{65, 0, -1, 0}, Case{50, 0, -1, 0}, Case{50, 1, 1, 0}, Case{50, CReducedImage::kTopLayer, 1, 0},
             Case{5, 0, 0, 0}, Case{5, 1, -1, 0}}) {
        SCOPED_TRACE(c.x);
        // Starting from -1 shows that the call writes the flag in every case, also when it returns
        // no layer.
        int overlap = -1;
        EXPECT_EQ(image.GetPixelLayer(column(c.x), row, c.position, overlap), c.layer);
        EXPECT_EQ(overlap, c.overlap);
    }
    // Column -1 lies outside the grid and column 0 in the frame around the picture; neither holds
    // a layer, not even when the topmost one is asked for.
    int overlap = 0;
    EXPECT_EQ(image.GetPixelLayer(-1, row, 0, overlap), -1);
    EXPECT_EQ(image.GetPixelLayer(0, row, CReducedImage::kTopLayer, overlap), -1);
}

} // namespace
} // namespace corvantia::interpreter
