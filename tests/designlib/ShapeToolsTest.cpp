/*
 * Tests the tools that turn a mouse drag into a circle, ellipse, rectangle, square or star. A tool
 * takes an anchor and a current point, builds its outline and feeds it point by point to a target,
 * which in most tests just records what it receives. Some tests set the two points and call
 * CreateShape directly; others queue events in a scripted view and let Track run the whole drag,
 * ending with the target generating stitches and drawing. The last test puts real fill objects in
 * the recorder's place.
 */
#include "objects/ScriptedEditView.h"

#include "designlib/shapes/ShapeTools.h"
#include "document/DocumentClasses.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/CmplxFill.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RecordingSurface.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

using namespace ShapePointKind;

// Coordinates are whole numbers so that lists can be compared exactly, and kind is the code the
// tool gave the point.
struct Point {
    int x;
    int y;
    int kind;
    friend bool operator==(const Point&, const Point&) = default;
};

// Lets a failed comparison print its points in readable form; it has to stand in the namespace of
// Point for the test library to find it.
std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << "(" << p.x << ", " << p.y << " #" << p.kind << ")";
}

/// A target that keeps its points as a digitised list, the ending kinds too, and notes every other call.
class RecordingTarget final : public IShapeTarget {
public:
    explicit RecordingTarget(int type, std::vector<Point> points = {}) : type(type), points(std::move(points)) { }

    int ObjectType() const override { return type; }
    int PointCount() const override { return static_cast<int>(points.size()); }
    void DigitizeAddPoint(const CPoint2D& p, int kind) override
    {
        // The cast cuts toward zero, so -11.8 is kept as -11. The uncut value goes to exact, which
        // the removals leave alone and which lacks the points given at construction, so its
        // indexes need not match those of points.
        points.push_back({static_cast<int>(p.x), static_cast<int>(p.y), kind});
        exact.push_back(p);
    }
    void RemoveLastPoint() override
    {
        if (!points.empty())
            points.pop_back();
    }
    void RemoveFirstPoint() override
    {
        if (!points.empty())
            points.erase(points.begin());
    }
    std::optional<CPoint2D> PointAt(int index) const override
    {
        // The range check comes before the cast, because a negative index would turn into a huge
        // one. The tool gets back the cut whole numbers, not the exact ones.
        if (index < 0 || index >= PointCount())
            return std::nullopt;
        return CPoint2D(points[static_cast<std::size_t>(index)].x, points[static_cast<std::size_t>(index)].y);
    }
    // Unlike PointAt, a bad index throws here, which fails the test.
    void SetPointKind(int index, int kind) override { points.at(static_cast<std::size_t>(index)).kind = kind; }
    void OnCloseOutline() override { calls.push_back("close"); }
    // A fixed length with a fraction: the single line test finds its second special point at 52 +
    // 20.4, cut to 72.
    double LineLength() const override { return 20.4; }
    // Line ends and special points share one list in the order of the calls, so the expected lists
    // tell them apart by code alone.
    void SetLineEndPoint(int code, const CPoint2D& p) override { special.push_back({int(p.x), int(p.y), code}); }
    void SetSpecialPoint(const CPoint2D& p, int kind) override { special.push_back({int(p.x), int(p.y), kind}); }
    void InvalidateComplexSatin() override { calls.push_back("satin"); }
    void SetFillOutlineMode(int mode) override { calls.push_back("mode " + std::to_string(mode)); }
    void GenerateStitches(int mode) override { calls.push_back("generate " + std::to_string(mode)); }
    void Draw(COutlineDrawParams&) override { calls.push_back("draw"); }

    // Public because the tests read these through a reference after the tool has taken ownership.
    int type;
    std::vector<Point> points;
    std::vector<CPoint2D> exact;
    std::vector<Point> special;
    std::vector<std::string> calls;
};

// The type decides how a tool ends its outline: which closing points it drops, which end mark it
// adds and which special points it sets.
constexpr int kWalk = 0x10000001;
constexpr int kSingleLine = 0x10000008;
constexpr int kComplexFill = 0x10000010;
constexpr int kVectorFill = 0x11000001;

// The reference is taken before the target moves into the tool and stays valid while the tool
// lives; the points are copied out on return. A refused shape gives an empty list. With no drawing
// parameters and no view, only the geometry runs.
template <class Tool> std::vector<Point> Shape(IntPoint anchor, IntPoint current, int type = kWalk)
{
    auto target = std::make_unique<RecordingTarget>(type);
    RecordingTarget& points = *target;
    Tool tool(std::move(target), nullptr, nullptr);
    tool.SetPoints(anchor, current);
    if (!tool.CreateShape())
        return {};
    return points.points;
}

TEST(ShapeTools, ShapesBelowTheirLeastSizeAreNotMade)
{
    struct Case {
        const char* name;
        std::size_t points;
        std::vector<Point> made;
    };
    // Circle and star need a radius of 25: (15, 20) gives exactly that, while (24, 6) gives about
    // 24.7. An ellipse has two points more than its rim count, so 16, 24 and 64 rim points make
    // 18, 26 and 66. The shapes are built while this list is, before the loop starts.
    for (const Case& c : {
             Case{"circle radius 25", 5, Shape<CCircleShapeTool>({0, 0}, {15, 20})},
             Case{"circle radius 24.7", 0, Shape<CCircleShapeTool>({0, 0}, {24, 6})},
             Case{"star radius 25", 11, Shape<CStarShapeTool>({0, 0}, {0, -25})},
             Case{"star radius 24", 0, Shape<CStarShapeTool>({0, 0}, {24, 0})},
             Case{"rectangle 25 by 25", 6, Shape<CRectangleShapeTool>({0, 0}, {25, 25})},
             Case{"rectangle 25 by 24", 0, Shape<CRectangleShapeTool>({0, 0}, {25, 24})},
             Case{"ellipse 254 by 254", 18, Shape<CEllipseShapeTool>({0, 0}, {254, 254})},
             Case{"ellipse 255 by 10", 0, Shape<CEllipseShapeTool>({0, 0}, {255, 10})},
             Case{"ellipse 255 by 60", 26, Shape<CEllipseShapeTool>({0, 0}, {255, 60})},
             Case{"ellipse 1017 by 60", 66, Shape<CEllipseShapeTool>({0, 0}, {1017, 60})},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made.size(), c.points);
    }
}

TEST(ShapeTools, ShapesGiveTheirPointsInDrawingOrder)
{
    struct Case {
        const char* name;
        std::vector<Point> made;
        std::vector<Point> expected;
    };
    // The rectangle starts 2 units before the middle of its edge and ends 2 beyond it, so with the
    // middle at x = 60 it runs from 58 to 62. The circle's last point is 6 / 100 of a radian past
    // the first: 99.8 and -5.996, cut to 99 and -5. The star repeats its tip to close.
    for (const Case& c : {
             // The fifth point lies 6 units along the rim beyond the first.
             Case{"circle", Shape<CCircleShapeTool>({0, 0}, {100, 0}),
                 {{100, 0, 2}, {0, -100, 3}, {-100, 0, 2}, {0, 100, 3}, {99, -5, 2}}},
             Case{"rectangle", Shape<CRectangleShapeTool>({110, 70}, {10, 20}),
                 {{58, 70, 2}, {110, 70, 2}, {110, 20, 2}, {10, 20, 2}, {10, 70, 2}, {62, 70, 2}}},
             Case{"star", Shape<CStarShapeTool>({0, 0}, {0, 100}),
                 {{0, 100, 2}, {22, 30, 2}, {95, 30, 2}, {36, -11, 2}, {58, -80, 2}, {0, -38, 2}, {-58, -80, 2},
                     {-36, -11, 2}, {-95, 30, 2}, {-22, 30, 2}, {0, 100, 2}}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made, c.expected);
    }
    // The ellipse starts beside its rim's first point and runs round the rim backwards to it.
    const std::vector<Point> ellipse = Shape<CEllipseShapeTool>({0, 0}, {200, 100});
    // One point beside the start, 16 round the rim and the first rim point again make 18; the
    // check must stop the test before index 17 is read.
    ASSERT_EQ(ellipse.size(), 18u);
    EXPECT_EQ(ellipse[0], (Point{198, 56, 2}));
    EXPECT_EQ(ellipse[1], (Point{200, 50, 3}));
    EXPECT_EQ(ellipse[2], (Point{192, 31, 3}));
    EXPECT_EQ(ellipse[17], (Point{200, 50, 3}));
}

TEST(ShapeTools, TheStarKeepsItsPointUpWhateverTheDragDirection)
{
    const std::vector<Point> up = Shape<CStarShapeTool>({50, 50}, {50, 150});
    // The three drags point in different directions but have the same length of 100, the last one
    // as (-60, 80), so only the radius may affect the star.
    for (const IntPoint current : {IntPoint{150, 50}, IntPoint{50, -50}, IntPoint{-10, 130}})
        EXPECT_EQ(Shape<CStarShapeTool>({50, 50}, current), up);
    // As a single line it starts 5 units before the middle of the first edge and ends at that middle.
    auto target = std::make_unique<RecordingTarget>(kSingleLine);
    RecordingTarget& line = *target;
    CStarShapeTool star(std::move(target), nullptr, nullptr);
    star.SetPoints({0, 0}, {0, 100});
    ASSERT_TRUE(star.CreateShape());
    ASSERT_EQ(line.points.size(), 12u);
    EXPECT_EQ(line.points.back(), (Point{11, 65, 2}));
    // The first edge runs from (0, 100) to (22, 30), so its middle is (11, 65) and half the edge
    // is (11, -35). Five units back from the middle is about (9.5, 69.8), which the whole-number
    // list would cut, so exact is read instead.
    EXPECT_NEAR(line.exact.front().x, 11 - 5 * 11 / std::hypot(11.0, 35.0), 1e-9);
    EXPECT_NEAR(line.exact.front().y, 65 + 5 * 35 / std::hypot(11.0, 35.0), 1e-9);
    EXPECT_EQ(line.points[10], (Point{0, 100, 2}));
}

TEST(ShapeTools, SquaresKeepTheShorterSideAndRimPointsGrowWithTheEllipse)
{
    struct Case {
        IntPoint current;
        IntPoint squared;
    };
    // The longer side shrinks to the shorter one and each coordinate keeps its sign: (100, -40)
    // becomes (40, -40).
    for (const Case& c : {Case{{100, -40}, {40, -40}}, Case{{-30, 90}, {-30, 30}}, Case{{-70, -70}, {-70, -70}}}) {
        CSquareShapeTool square(std::make_unique<RecordingTarget>(kWalk), nullptr, nullptr);
        square.SetPoints({0, 0}, c.current);
        square.MakeSquare();
        EXPECT_EQ(square.Current(), c.squared);
        EXPECT_EQ(square.GetWidth(), square.GetHeight());
    }
    struct Rim {
        int width;
        int height;
        int points;
    };
    // The longer side alone sets the count, whichever way the ellipse lies, and the widths 254 and
    // 255 fall on either side of a step.
    for (const Rim& r : {Rim{254, 254, 16}, Rim{255, 60, 24}, Rim{60, 509, 32}, Rim{763, 50, 48}, Rim{50, 1017, 64}})
        EXPECT_EQ(CEllipseShapeTool::RimPointCount(r.width, r.height), r.points);
}

/// A view whose zoom steps and status panes the tests read.
class ShapeView final : public ScriptedEditView {
public:
    // Whole-number arithmetic: 100 goes to 150 on the way in and to 66 on the way out, so a step
    // in and out need not return to the same zoom.
    int ZoomIn() override { return zoom = zoom * 3 / 2; }
    int ZoomOut() override { return zoom = zoom * 2 / 3; }
};

class SizeStatus final : public COru4ViewInterface {
public:
    void ShowSizeStatus(const std::string& text, int pane) override
    {
        shown = text;
        lastPane = pane;
    }
    int GetInputMode() const override { return 0; }
    COru4DocInterface* GetDocument() const override { return nullptr; }
    // Starts with a text of its own so that an empty string later proves the tool cleared the
    // pane.
    std::string shown = "unset";
    int lastPane = 0;
};

InputEvent Event(InputEventKind kind, double x, double y, int key = 0)
{
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.key = key;
    return event;
}

// The parameters point at the surface and the status in the same object, so a Drag must stay where
// it was built and not be copied.
struct Drag {
    ShapeView view;
    SizeStatus status;
    RecordingSurface surface;
    COutlineDrawParams params;
    Drag()
    {
        params.m_pSurface = &surface;
        params.m_pView = &status;
    }
};

TEST(ShapeTools, ADragFollowsTheMouseAndEndsAtTheSecondClick)
{
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        int zoomBefore;
        int made;
        IntPoint current;
    };
    using K = InputEventKind;
    // At zoom 200 the pixel (200, -100) is the design point (100, 50). After the zoom step from
    // 100 to 150, pixel (100, -60) becomes 100 * 100 / 150 = 66 and 60 * 100 / 150 = 40. When the
    // script runs out without a click, the shape is still made from the last move.
    for (const Case& c :
        {
            // The view's device pixels are design units times the zoom, y down.
            Case{"click", {Event(K::MouseMove, 80, -40), Event(K::LeftDown, 200, -100)}, 200, 1, {100, 50}},
            Case{"lost capture", {Event(K::MouseMove, 80, -60)}, 200, 1, {40, 30}},
            Case{
                "escape", {Event(K::MouseMove, 80, -40), Event(K::KeyDown, 0, 0, InputKey::kEscape)}, 200, 0, {40, 20}},
            Case{"backspace", {Event(K::KeyDown, 0, 0, InputKey::kBackspace)}, 100, 0, {0, 0}},
            // A zoom step keeps the tracking points, which then go back with the new zoom.
            Case{"zoom in", {Event(K::MouseMove, 100, -60), Event(K::KeyDown, 0, 0, InputKey::kAdd)}, 100, 1, {66, 40}},
            Case{"right button dropped", {Event(K::RightDown, 500, -500), Event(K::LeftDown, 30, -40)}, 100, 1,
                {30, 40}},
        }) {
        SCOPED_TRACE(c.name);
        Drag drag;
        // The view and the drawing parameters hold the zoom separately, so both are set before
        // tracking starts.
        drag.view.zoom = c.zoomBefore;
        drag.params.m_nZoom = c.zoomBefore;
        for (const InputEvent& event : c.events)
            drag.view.script.Add(event);
        auto target = std::make_unique<RecordingTarget>(kWalk);
        RecordingTarget& points = *target;
        CRectangleShapeTool tool(std::move(target), &drag.params, &drag.view);
        EXPECT_EQ(tool.Track(0, 0, false), c.made);
        EXPECT_EQ(tool.Current(), c.current);
        EXPECT_EQ(points.points.size(), c.made ? 6u : 0u);
        // Holds for finished and cancelled drags alike.
        EXPECT_EQ(drag.surface.CurrentRasterMode(), RasterMode::NotXor);
        // A finished drag generates stitches before it draws; one cancelled by a key leaves the
        // status pane blank.
        if (c.made)
            EXPECT_EQ(points.calls, (std::vector<std::string>{"generate 1", "draw"}));
        else if (c.events.back().kind == K::KeyDown)
            EXPECT_EQ(drag.status.shown, "");
    }
}

TEST(ShapeTools, TheStatusShowsTheSquaredSizeAndAClickOutsideBeeps)
{
    Drag drag;
    // With clipping on, the click at x = 1000 falls outside: it beeps and the drag goes on until
    // the third event ends it.
    drag.view.clipToClient = true;
    drag.view.script.Add(Event(InputEventKind::MouseMove, 100, 40));
    drag.view.script.Add(Event(InputEventKind::LeftDown, 1000, 40));
    drag.view.script.Add(Event(InputEventKind::LeftDown, 100, 40));
    CSquareShapeTool tool(std::make_unique<RecordingTarget>(kWalk), &drag.params, &drag.view);
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    EXPECT_EQ(tool.Track(0, 0, false), 1);
    // The global pointer is reset before the local prompts object goes out of scope.
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(prompts.BeepCount(), 1);
    // The mouse is at (100, -40) in design units, and the square tool cuts that to its shorter
    // side.
    EXPECT_EQ(tool.Current(), (IntPoint{40, -40}));
    EXPECT_EQ(drag.status.lastPane, 2);
    EXPECT_NE(drag.status.shown.find("Input last point of element"), std::string::npos);
    const std::size_t cx = drag.status.shown.find("CX:");
    const std::size_t cy = drag.status.shown.find("CY:");
    // Equal sides are padded alike, so the first non-blank stands equally far behind either label.
    EXPECT_EQ(drag.status.shown.substr(cx + 3, cy - cx - 3).find_first_not_of(' '),
        drag.status.shown.substr(cy + 3).find_first_not_of(' '));
    EXPECT_EQ(drag.view.status.rfind("Cursor X:", 0), 0u);
}

TEST(ShapeTools, ObjectsAreClosedAndGivenTheirSpecialPoints)
{
    struct Run {
        const char* name;
        int type;
        int shape;
        IntPoint anchor;
        IntPoint current;
        bool append;
        std::vector<Point> existing;
        std::vector<Point> points;
        std::vector<Point> special;
        std::vector<std::string> calls;
    };
    // The fills lose the overlapping last point, their first new point becomes kind 30 and an end
    // mark follows, 35 for a new complex fill and 4 otherwise. Points already there stay untouched
    // in front. A new complex fill also gets special points 31 to 34, the last one 100 units right
    // of the centre for the rectangle. The single line keeps its overlap and is not closed.
    for (const Run& r : {
             Run{"vector fill circle", kVectorFill, 0, {0, 0}, {100, 0}, false, {},
                 {{100, 0, 30}, {0, -100, 3}, {-100, 0, 2}, {0, 100, 3}, {0, 0, 4}}, {}, {"close"}},
             Run{"vector fill added to", kVectorFill, 1, {0, 0}, {100, 50}, true, {{5, 5, 30}, {9, 9, 2}},
                 {{5, 5, 30}, {9, 9, 2}, {48, 50, 30}, {100, 50, 2}, {100, 0, 2}, {0, 0, 2}, {0, 50, 2}, {0, 0, 4}}, {},
                 {"close"}},
             Run{"new complex fill rectangle", kComplexFill, 1, {0, 0}, {100, 50}, false, {},
                 {{48, 50, 30}, {100, 50, 2}, {100, 0, 2}, {0, 0, 2}, {0, 50, 2}, {0, 0, 35}},
                 {{0, 0, 31}, {100, 50, 32}, {50, 25, 33}, {150, 25, 34}}, {"close", "mode 35"}},
             Run{"new complex fill circle", kComplexFill, 0, {0, 0}, {100, 0}, false, {},
                 {{100, 0, 30}, {0, -100, 3}, {-100, 0, 2}, {0, 100, 3}, {0, 0, 35}},
                 {{0, -150, 31}, {0, 150, 32}, {0, 0, 33}, {150, 0, 34}}, {"close", "mode 35"}},
             Run{"complex fill added to", kComplexFill, 1, {0, 0}, {100, 50}, true, {{1, 1, 30}},
                 {{1, 1, 30}, {48, 50, 30}, {100, 50, 2}, {100, 0, 2}, {0, 0, 2}, {0, 50, 2}, {0, 0, 4}}, {},
                 {"close", "satin"}},
             Run{"single line", kSingleLine, 1, {0, 0}, {100, 50}, false, {},
                 {{48, 50, 2}, {100, 50, 2}, {100, 0, 2}, {0, 0, 2}, {0, 50, 2}, {52, 50, 2}, {0, 0, 4}},
                 {{52, 50, 41}, {72, 50, 42}}, {}},
         }) {
        SCOPED_TRACE(r.name);
        Drag drag;
        // The y is negated because the view counts downwards; at this zoom one pixel is one design
        // unit.
        drag.view.script.Add(Event(InputEventKind::LeftDown, r.current.x, -r.current.y));
        auto target = std::make_unique<RecordingTarget>(r.type, r.existing);
        RecordingTarget& recorded = *target;
        std::unique_ptr<CShapeTool> tool;
        if (r.shape == 0)
            tool = std::make_unique<CCircleShapeTool>(std::move(target), &drag.params, &drag.view);
        else
            tool = std::make_unique<CRectangleShapeTool>(std::move(target), &drag.params, &drag.view);
        ASSERT_EQ(tool->Track(r.anchor.x, r.anchor.y, r.append), 1);
        EXPECT_EQ(recorded.points, r.points);
        EXPECT_EQ(recorded.special, r.special);
        // A copy, because the case is const; the two calls added next end each of these runs.
        std::vector<std::string> calls = r.calls;
        calls.insert(calls.end(), {"generate 1", "draw"});
        EXPECT_EQ(recorded.calls, calls);
    }
}

TEST(ShapeTools, ANewComplexFillFromAStarOrAnEllipse)
{
    auto target = std::make_unique<RecordingTarget>(kComplexFill);
    RecordingTarget& starFill = *target;
    CStarShapeTool fill(std::move(target), nullptr, nullptr);
    fill.SetPoints({0, 0}, {0, 100});
    ASSERT_TRUE(fill.CreateShape());
    // Called directly because no drag runs here. The star's repeated tip goes and the end mark
    // comes in, so the count stays at 11.
    fill.FinishComplexFill();
    ASSERT_EQ(starFill.points.size(), 11u);
    EXPECT_EQ(starFill.points.front(), (Point{0, 100, 30}));
    EXPECT_EQ(starFill.points.back(), (Point{0, 0, 35}));
    EXPECT_EQ(starFill.special[0], (Point{0, 100, 31}));
    EXPECT_EQ(starFill.special[1], (Point{58, -80, 32}));

    auto oval = std::make_unique<RecordingTarget>(kComplexFill);
    RecordingTarget& ovalFill = *oval;
    CEllipseShapeTool ellipse(std::move(oval), nullptr, nullptr);
    ellipse.SetPoints({0, 0}, {200, 100});
    ASSERT_TRUE(ellipse.CreateShape());
    ellipse.FinishComplexFill();
    // Both ends go: the outline starts on the rim's first point.
    ASSERT_EQ(ovalFill.points.size(), 17u);
    // Without its two end points the rim keeps 16 points, and the mark makes 17. Index 15 is
    // therefore the last rim point, just short of the start.
    EXPECT_EQ(ovalFill.points.front(), (Point{200, 50, 30}));
    EXPECT_EQ(ovalFill.points[15], (Point{192, 69, 3}));
}

TEST(ShapeTools, DrawingTheBandTwiceRemovesIt)
{
    PictureSurface surface(300, 300);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 150, 150});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{0});
    // In this mode drawing the same line again restores the pixels beneath it, which is how a tool
    // removes its old band without repainting. Overlapping bands do not matter, since the order of
    // the inversions has no effect.
    surface.SetRasterMode(RasterMode::NotXor);
    surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
    const Picture blank = surface.GetPicture();
    std::vector<std::unique_ptr<CShapeTool>> tools;
    tools.push_back(std::make_unique<CCircleShapeTool>(std::make_unique<RecordingTarget>(kWalk), &params, nullptr));
    tools.push_back(std::make_unique<CEllipseShapeTool>(std::make_unique<RecordingTarget>(kWalk), &params, nullptr));
    tools.push_back(std::make_unique<CSquareShapeTool>(std::make_unique<RecordingTarget>(kWalk), &params, nullptr));
    tools.push_back(std::make_unique<CStarShapeTool>(std::make_unique<RecordingTarget>(kWalk), &params, nullptr));
    const IntPoint currents[] = {{40, 30}, {-120, -60}, {-90, 110}, {60, -110}};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        tools[i]->SetPoints({0, 0}, currents[i]);
        tools[i]->DrawPreview();
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "shape-tool-bands.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
    // Without this check the final comparison would also pass if nothing had been drawn.
    EXPECT_FALSE(surface.GetPicture().Pixels() == blank.Pixels());
    for (auto& tool : tools)
        tool->DrawPreview();
    EXPECT_TRUE(surface.GetPicture().Pixels() == blank.Pixels());
}

TEST(ShapeTools, RealObjectsTakeTheShape)
{
    RegisterDocumentClasses();
    CPrjDefaults defaults;
    Drag drag;
    drag.view.script.Add(Event(InputEventKind::LeftDown, 300, -200));
    CVectorFill vectorFill(&defaults);
    // The tool gets a plain pointer here, so the fill stays with the test and can be read after
    // tracking.
    CCircleShapeTool circle(&vectorFill, &drag.params, &drag.view);
    ASSERT_EQ(circle.Track(0, 0, false), 1);
    // The circle's overlapping fifth point is gone, which leaves four.
    ASSERT_EQ(vectorFill.MainPoints().size(), 4u);
    EXPECT_EQ(vectorFill.MainPoints()[0]->GetType(), kOutlineStart);

    Drag second;
    second.view.script.Add(Event(InputEventKind::LeftDown, 400, -250));
    CCmplxFill fill(&defaults);
    fill.SetFillOutlineMode(kFillOutlineEnd);
    CRectangleShapeTool rectangle(&fill, &second.params, &second.view);
    ASSERT_EQ(rectangle.Track(0, 0, false), 1);
    ASSERT_EQ(fill.GetOutlines().size(), 1u);
    ASSERT_TRUE(fill.GetDirectionStart() && fill.GetDirectionEnd());
    // The direction line starts at the centre of the 400 by 250 rectangle.
    EXPECT_EQ(fill.GetDirectionStart()->GetPoint(), CPoint2D(200, 125));
    EXPECT_GT(fill.Stitches().size(), 100u);
    // A circle added to the fill being edited becomes its hole.
    Drag third;
    third.view.script.Add(Event(InputEventKind::LeftDown, 260, -125));
    CCircleShapeTool hole(&fill, &third.params, &third.view);
    // The click at (260, 125) gives a radius of 60 about (200, 125), and append keeps the first
    // outline in place.
    ASSERT_EQ(hole.Track(200, 125, true), 1);
    EXPECT_EQ(fill.GetOutlines().size(), 2u);
    for (const CExpandedPoint& stitch : fill.Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        // Stitches may reach 10 units into the hole of radius 60, but no further.
        EXPECT_GT(std::hypot(p.x - 200, p.y - 125), 50) << p.x << " " << p.y;
    }

    PictureSurface surface(460, 320);
    // Flips y and leaves a margin: the 400 by 250 fill covers x from 30 to 430 and y from 40 to
    // 290 on the 460 by 320 surface.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 30, 290});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{MakeColorRef(20, 90, 170)});
    fill.Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "shape-tool-complex-fill.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia::testing
