/*
 * Checks how a linked list of numbered control nodes is turned into embroidery objects. Some lists
 * are written by hand through MakeList, others come from a font letter set up by COIInterface;
 * Play passes either to BuildObjectsFromControlPoints and gathers the groups, bounds and colours.
 * A node's number decides whether it is a point, starts an object, or sets a value on one, so the
 * order of the nodes matters throughout. The letter tests compare the objects with the glyph's own
 * outline or count the holes in its fill.
 */
#include "objects/interpret/ControlPointObjects.h"
#include "interpreter/font/Velbrim.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {
namespace {

using interpreter::COIInterface;
using interpreter::OIOutputStruct;

constexpr double kLetterHeight = 400.0; // 40 mm
// Scale from object units to the units of the glyph outline: the letter height of 400 becomes
// about 113.4.
constexpr double kToPoints = 0.28346456692913385;

struct Node {
    // In the lists below, 2 is a plain point and 3 a curve point, while 1000 starts a run, 1001 a
    // column and 1002 a fill. The coordinates default to zero, so a node without values can be
    // written as its number alone.
    int kind;
    double x = 0.0;
    double y = 0.0;
};

// AppendOutputNode takes the current tail and returns the new one, so the head has to be kept from
// the first round. An empty vector gives a null list. The number goes last in that call, though it
// comes first in Node.
OIOutputStruct* MakeList(const std::vector<Node>& nodes)
{
    OIOutputStruct* head = nullptr;
    OIOutputStruct* tail = nullptr;
    for (const Node& n : nodes) {
        tail = interpreter::AppendOutputNode(tail, n.x, n.y, n.kind);
        if (!head)
            head = tail;
    }
    return head;
}

// The groups own their objects, so raw pointers taken from them in the tests are valid only while
// this struct lives.
struct Played {
    std::vector<ControlPointGroup> groups;
    std::vector<ControlPointBounds> bounds;
    std::vector<std::uint32_t> colours;
};

Played Play(OIOutputStruct* list)
{
    Played played;
    BuildObjectsFromControlPoints(played.groups, ControlPointOptions{}, list, played.bounds, &played.colours);
    return played;
}

// The 1003 does not start a second object: its three points become a second outline in the fill
// opened by 1002.
TEST(ControlPointObjects, AFillWithAHoleAfterA1003)
{
    RegisterDesignCoreClasses();
    Played played
        = Play(MakeList({{1002}, {2, 0, 0}, {2, 100, 0}, {2, 50, 90}, {1003}, {2, 40, 20}, {2, 60, 20}, {2, 50, 40}}));
    ASSERT_EQ(played.groups.size(), 1u);
    ASSERT_EQ(played.groups[0].size(), 1u);
    auto* fill = dynamic_cast<COutlineGroup*>(played.groups[0][0].get());
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->Children().size(), 2u);
    for (const auto& outline : fill->Children()) {
        ASSERT_EQ(outline->MainPoints().size(), 3u);
        // The nodes came in as kind 2, but the first point of each outline must now carry type 30,
        // which marks where it begins.
        EXPECT_EQ(outline->MainPoints().front()->GetType(), 30);
    }
    EXPECT_EQ(fill->Children()[1]->MainPoints().front()->GetPoint(), CPoint2D(40, 20));
    // Here top holds the smallest y and bottom the largest. The hole lies within the outer
    // triangle, so the box is that of the triangle alone.
    const ControlPointBounds& box = played.bounds[0];
    EXPECT_EQ(std::vector<int>({box.left, box.top, box.right, box.bottom}), std::vector<int>({0, 0, 100, 90}));
}

// The first 3000 comes before any object and leaves no empty group behind, so the two in the list
// give two groups. Each object takes the first value of the latest 2000 as its colour. The second
// value, 0xFFFFFF, heads the colour list and is entered once although it is sent twice.
TEST(ControlPointObjects, RunsColumnsFunctionsColoursAndGroups)
{
    RegisterDesignCoreClasses();
    Played played = Play(MakeList({{2000, 0x0000FF, 0xFFFFFF}, {3000}, {1000, 20.0}, {2, 0, 0}, {2, 50, 0}, {1008},
        {2, 60, 0}, {2, 90, 0}, {3000}, {2000, 0x00FF00, 0xFFFFFF}, {1001}, {2, 0, 0}, {2, 0, 30}, {2, 100, 0},
        {2, 100, 30}, {1006, 5, 15}, {1009, 19999.0}}));
    EXPECT_EQ(played.colours, std::vector<std::uint32_t>({0xFFFFFF, 0x0000FF, 0x00FF00}));
    ASSERT_EQ(played.groups.size(), 2u);

    ASSERT_EQ(played.groups[0].size(), 2u);
    auto* run = dynamic_cast<CWalk*>(played.groups[0][0].get());
    auto* bean = dynamic_cast<CWalk*>(played.groups[0][1].get());
    ASSERT_TRUE(run && bean);
    EXPECT_EQ(run->GetWalkType(), 104);
    EXPECT_EQ(run->GetStitchLength(), 20.0);
    // The 1008 closes the run after two points and starts an object of its own, a walk of type
    // 105.
    EXPECT_EQ(run->MainPoints().size(), 2u);
    EXPECT_EQ(bean->GetWalkType(), 105);
    EXPECT_EQ(run->m_colorInfo.m_nColor, 0x0000FF);

    ASSERT_EQ(played.groups[1].size(), 2u);
    auto* column = dynamic_cast<CColumn1*>(played.groups[1][0].get());
    ASSERT_NE(column, nullptr);
    // Points alternate between the rails.
    ASSERT_EQ(column->Rail1Points().size(), 2u);
    // The four points go to the rails in turn: (0, 0) and (100, 0) to the first, (0, 30) and (100,
    // 30) to the second.
    ASSERT_EQ(column->Rail2Points().size(), 2u);
    EXPECT_EQ(column->Rail2Points().front()->GetPoint(), CPoint2D(0, 30));
    EXPECT_EQ(column->m_colorInfo.m_nColor, 0x00FF00);
    // The 1006 sets the entry point of the column before it and adds no object, whereas 1009 adds
    // a CReturnOrigin to the same group.
    EXPECT_EQ(column->GetEntryPointPtr()->GetPoint(), CPoint2D(5, 15));
    EXPECT_NE(dynamic_cast<CReturnOrigin*>(played.groups[1][1].get()), nullptr);
}

// Sets up one character when constructed. Check that result is 1 before using Outline or Inside,
// because both go straight through the font interpreter and glyph 0 without a null check.
struct Letter {
    COIInterface oi;
    int result = 0;
    explicit Letter(char16_t c)
    {
        double height = kLetterHeight;
        result = oi.InitFont("DejaVu Sans", c, 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, -1);
    }
    const interpreter::COutlinePoints& Outline()
    {
        return dynamic_cast<interpreter::CVelbrim&>(*oi.FontInterpreter()).FindGlyph(0)->m_Processor.m_Outline;
    }
    // Tries the point and its eight neighbours one unit away. The offset is added before scaling,
    // so the margin is in object units, not in those of the glyph.
    bool Inside(const CPoint2D& p)
    {
        // Within a unit of the border counts as inside.
        for (const double dx : {-1.0, 0.0, 1.0})
            for (const double dy : {-1.0, 0.0, 1.0})
                if (Outline().PointInShape((p.x + dx) * kToPoints, (p.y + dy) * kToPoints) != 0)
                    return true;
        return false;
    }
};

// A fill gives the points of each child outline; other objects give both rails and the main
// points, some of which may be empty. The lists still belong to the object, which must outlive the
// result.
std::vector<const DigitizePointList*> PointLists(const COutlines& object)
{
    if (auto* group = dynamic_cast<const COutlineGroup*>(&object)) {
        std::vector<const DigitizePointList*> lists;
        for (const auto& child : group->Children())
            lists.push_back(&child->MainPoints());
        return lists;
    }
    // The rail and point lists are reached through a non-const reference here, though the callers
    // only read them.
    auto& o = const_cast<COutlines&>(object);
    return {&o.Rail1Points(), &o.Rail2Points(), &o.MainPoints()};
}

void RenderStitches(const std::vector<ControlPointGroup>& groups, const std::string& name)
{
    PictureSurface surface(500, 500);
    // Moves x by 50 and turns y upside down, since picture rows count downwards: y = 0 lands on
    // row 460 and the top of a 400-unit letter on row 60.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 50, 460});
    surface.SetPen(Pen{MakeColorRef(20, 60, 160), 1});
    for (const ControlPointGroup& group : groups)
        for (const auto& object : group) {
            // The stitches have to be generated before they can be counted or fetched.
            object->GenerateStitches(1);
            const int count = object->GetStitchCount();
            for (int i = 0; i < count; ++i) {
                const CExpandedPoint* stitch = object->GetStitch(i);
                const SurfacePoint at{stitch->GetX(), stitch->GetY()};
                // Each object starts with a move, so no line is drawn from the end of the one
                // before it.
                if (i == 0)
                    surface.MoveTo(at);
                else
                    surface.LineTo(at);
            }
        }
    const auto path = std::filesystem::path(::testing::TempDir()) / (name + ".png");
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
}

// Turns each letter into objects and requires every point, handles aside, to lie within the glyph.
// Only columns and outline groups are accepted, so a run would fail the test.
TEST(ControlPointObjects, LettersBecomeObjectsInsideTheirGlyphs)
{
    RegisterDesignCoreClasses();
    for (const char16_t c : {u'O', u'A', u'8'}) {
        SCOPED_TRACE(static_cast<char>(c));
        Letter letter(c);
        ASSERT_EQ(letter.result, 1);
        Played played = Play(letter.oi.GetControlPoints(nullptr, 0));
        int objects = 0;
        int points = 0;
        int outside = 0;
        for (const ControlPointGroup& group : played.groups)
            for (const auto& object : group) {
                ++objects;
                EXPECT_TRUE(object->IsColumnObject() || dynamic_cast<COutlineGroup*>(object.get()));
                for (const DigitizePointList* list : PointLists(*object))
                    for (const auto& point : *list) {
                        // A handle shapes a curve without lying on it and may fall outside the
                        // glyph, so it is not tested.
                        if (IsHandleKind(point->GetType()))
                            continue;
                        ++points;
                        outside += letter.Inside(point->GetPoint()) ? 0 : 1;
                    }
            }
        EXPECT_GT(objects, 0);
        // Without a minimum number of points, the check for none outside would also pass on an
        // empty result.
        EXPECT_GT(points, 20);
        EXPECT_EQ(outside, 0);
        if (c == u'A')
            RenderStitches(played.groups, "letter-A-objects");
    }
}

// The borders of a letter must give exactly one fill, counted over all groups. Its children are
// the outer outline plus one for each hole, so the 8 has 1 + 2 = 3.
TEST(ControlPointObjects, LetterBordersBecomeOneFillWithItsHoles)
{
    RegisterDesignCoreClasses();
    for (const auto& [c, holes] : std::vector<std::pair<char16_t, std::size_t>>{{u'O', 1}, {u'A', 1}, {u'8', 2}}) {
        SCOPED_TRACE(static_cast<char>(c));
        Letter letter(c);
        ASSERT_EQ(letter.result, 1);
        Played played = Play(letter.oi.GetBorders(0));
        std::vector<COutlineGroup*> fills;
        for (const ControlPointGroup& group : played.groups)
            for (const auto& object : group)
                if (auto* fill = dynamic_cast<COutlineGroup*>(object.get()))
                    fills.push_back(fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0]->Children().size(), 1 + holes);
    }
}

// A space is still set up with result 1. Groups may exist, but they must hold no objects, so the
// objects are counted rather than the groups.
TEST(ControlPointObjects, ASpaceMakesNoObjects)
{
    RegisterDesignCoreClasses();
    Letter space(u' ');
    ASSERT_EQ(space.result, 1);
    Played played = Play(space.oi.GetControlPoints(nullptr, 0));
    std::size_t objects = 0;
    for (const ControlPointGroup& group : played.groups)
        objects += group.size();
    EXPECT_EQ(objects, 0u);
}

TEST(ControlPointObjects, CurvePointsAloneAreFittedWithHandles)
{
    RegisterDesignCoreClasses();
    // A run and a fill whose curves arrive as curve points, without handles of their own.
    Played played = Play(MakeList({{4000}, {1000}, {2, 0, 0}, {3, 50, 40}, {3, 100, 50}, {3, 150, 40}, {2, 200, 0},
        {1002}, {2, 0, 100}, {3, 100, 160}, {2, 200, 100}, {3, 100, 60}, {2, 0, 100}}));
    ASSERT_EQ(played.groups.size(), 1u);
    ASSERT_EQ(played.groups[0].size(), 2u);
    for (const std::unique_ptr<COutlines>& object : played.groups[0]) {
        SCOPED_TRACE(object->GetKindName());
        EXPECT_EQ(object->m_nDigitizingState, 1);
        // A fill keeps its points, and their handles, in its outlines.
        std::vector<COutlines*> holders{object.get()};
        if (auto* group = dynamic_cast<COutlineGroup*>(object.get())) {
            holders.clear();
            for (const auto& child : group->Children())
                holders.push_back(child.get());
        }
        int handled = 0;
        for (COutlines* holder : holders)
            for (const DigitizePoint* point : holder->MainPoints())
                if (holder->FindHandles(point))
                    ++handled;
        // One point with handles per object is enough, as not every point of a partly straight
        // outline needs them.
        EXPECT_GT(handled, 0);
    }
}

TEST(ControlPointObjects, StitchValuesAndDirectionLinesGoToTheObjectBeforeThem)
{
    RegisterDesignCoreClasses();
    struct Case {
        const char* name;
        std::vector<Node> values;
        std::array<std::uint8_t, 8> sequence;
        int rows;
        double angle;
    };
    // Taken from a default CStitchParam, so the cases without a 6004 expect the angle to stay at
    // its default.
    const double unchanged = CStitchParam().m_dPartLineAngle;
    // The first value of 6003 is the number of rows, held between 2 and 8, so 1 becomes 2 and 40
    // becomes 8. A negative second value reverses the order: 3 rows give 2, 1, 0. Unused places in
    // the sequence hold 9. The angle of 6004 is rounded to a whole number, 26.6 to 27.
    const std::vector<Case> cases{
        {"reversed rows", {{6003, 3, -3.0}}, {2, 1, 0, 9, 9, 9, 9, 9}, 3, unchanged},
        {"one row is two", {{6003, 1, 0}}, {0, 0, 9, 9, 9, 9, 9, 9}, 2, unchanged},
        {"at most eight", {{6003, 40, 0}}, {0, 1, 2, 3, 4, 5, 6, 7}, 8, unchanged},
        {"rows at a slant", {{6003, 4, 0}, {6004, 26.6, 0}}, {0, 1, 2, 3, 9, 9, 9, 9}, 4, 27.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Node> nodes{{4000}, {1000, 20, 0}, {2, 0, 0}, {2, 100, 0}, {6001, 3.14}, {6002, 1}};
        // The values are added after the run's points, so the run already exists when they arrive.
        // The 6001 value of 3.14 ends up as a density of 3.1.
        nodes.insert(nodes.end(), c.values.begin(), c.values.end());
        Played played = Play(MakeList(nodes));
        ASSERT_EQ(played.groups.size(), 1u);
        ASSERT_EQ(played.groups[0].size(), 1u);
        const CStitchParam& params = played.groups[0][0]->StitchParam();
        EXPECT_EQ(params.m_partitionSequence, c.sequence);
        EXPECT_EQ(params.m_nNumPartLines, c.rows);
        EXPECT_DOUBLE_EQ(params.m_dPartLineAngle, c.angle);
        EXPECT_DOUBLE_EQ(params.m_dDensity, 3.1);
        EXPECT_NE(params.m_nFlags & 8, 0);
        // A list of straight points alone makes objects that take Bezier handles.
        EXPECT_EQ(played.groups[0][0]->m_nDigitizingState, 1);
    }

    // A bean count makes a run a bean run; direction lines go to a column, a line end without a line to nothing.
    Played played = Play(MakeList({{4000}, {1000, 20, 0}, {2, 0, 0}, {2, 100, 0}, {6005, 3.2}, {1001}, {501, 4, 0.5},
        {2, 0, 0}, {2, 0, 40}, {2, 100, 0}, {2, 100, 40}, {2, 200, 0}, {2, 200, 40}, {2, 300, 0}, {2, 300, 40},
        {500, 1, 0.25}, {501, 2, 0.75}}));
    ASSERT_EQ(played.groups.size(), 1u);
    ASSERT_EQ(played.groups[0].size(), 2u);
    const auto* walk = dynamic_cast<CWalk*>(played.groups[0][0].get());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->StitchParam().m_nStitchKind, 105);
    // The 6005 value of 3.2 is rounded to a whole count of 3, which is kept in the density field.
    EXPECT_DOUBLE_EQ(walk->StitchParam().m_dDensity, 3.0);
    const COutlines& column = *played.groups[0][1];
    // The 501 ahead of the column's points has no 500 before it and is dropped. The later pair
    // makes the single line: the 500 gives its start, led by 0, and the 501 its end, led by 1,
    // each with the index and fraction from its own node.
    ASSERT_EQ(column.m_directionPoints.size(), 1u);
    EXPECT_EQ(column.m_bHasDirectionPoints, 1);
    EXPECT_EQ(column.m_directionPoints[0].first, (DirectionPoints::Position{0, 1, 0.25}));
    EXPECT_EQ(column.m_directionPoints[0].second, (DirectionPoints::Position{1, 2, 0.75}));
}

} // namespace
} // namespace corvantia
