/*
 * Runs CWFResequencer with the library rules switched on and checks the order, the kinds and the
 * travel walks that come out. Small builders make coloured walks, colour changes and columns, and
 * Sequenced passes a whole list through a fresh resequencer. Results are compared as strings of
 * kind letters, as colours, or by object addresses noted before the list is moved. MakePathTravel
 * is tested on its own, by cutting a stretch out of a measured path.
 */
#include "sequencing/Resequencer.h"

#include "colors/ColorInfo.h"
#include "geometry/paths/MeasuredPath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/functions/MachineFunctions.h"
#include "sequencing/SequencingFixtures.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using namespace corvantia::testing;
using ObjectList = CWFResequencer::ObjectList;

// The common starting point of the tests here; a test that needs travel, a fixed order or another
// mode changes its own copy.
ResequenceOptions LibraryOptions()
{
    ResequenceOptions options;
    options.libraryRules = true;
    options.travelThroughObjects = false;
    options.travelLimit = 15.0;
    return options;
}

std::unique_ptr<COutlines> ColouredWalk(const CPoint2D& from, const CPoint2D& to, std::int32_t rgb)
{
    // Colour values keep red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    auto walk = StraightWalk(from, to);
    CColorInfo colour;
    colour.m_nColor = rgb;
    walk->SetColorInfo(&colour, 0);
    return walk;
}

std::unique_ptr<COutlines> RedColourChange()
{
    auto change = std::make_unique<CColorChange>();
    CColorInfo colour;
    colour.m_nColor = 0x0000FF;
    change->SetColorInfo(&colour, 0);
    return change;
}

/// The list as letters: W a walk, C a colour change, F a fill, other kinds "?".
std::string Kinds(const ObjectList& list)
{
    std::string kinds;
    for (const auto& object : list) {
        const int type = object->ObjectType();
        kinds += type == ObjectTypeCode::kWalk      ? 'W'
            : type == ObjectTypeCode::kColorChange  ? 'C'
            : type == ObjectTypeCode::kOutlineGroup ? 'F'
                                                    : '?';
    }
    return kinds;
}

// The list is taken by value because its objects have a single owner: callers move it in and get
// the rearranged list back. The index range is inclusive, hence the last index of size minus one.
ObjectList Sequenced(ObjectList list, const ResequenceOptions& options)
{
    const CPrjDefaults defaults;
    CWFResequencer resequencer;
    resequencer.Resequence(list, 0, static_cast<int>(list.size()) - 1, &defaults, options);
    return list;
}

TEST(LibraryResequencing, GroupsEndAtColourChangesAloneWhichComeBackWithTheirDefaults)
{
    // The changes go in red, so finding the colour of a default CColorInfo on them afterwards
    // shows that the red was not carried over.
    const CColorInfo defaults;
    struct Case {
        const char* name;
        std::vector<int> layout; // 0 red walk, 1 blue walk, 2 colour change
        const char* kinds;
    } cases[] = {
        {"a change between", {0, 0, 2, 1}, "WWCW"},
        {"two changes in a row", {0, 2, 2, 1}, "WCCW"},
        {"a change at the end", {0, 1, 2}, "WWC"},
        {"no change between colours", {0, 1, 0}, "WWW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectList list;
        // Walks are 100 long and start 300 apart, which leaves gaps of 200. A colour change takes
        // no room and leaves x as it is.
        double x = 0;
        for (int kind : c.layout) {
            if (kind == 2) {
                list.push_back(RedColourChange());
                continue;
            }
            list.push_back(ColouredWalk({x, 0}, {x + 100, 0}, kind == 0 ? 0x0000FF : 0xFF0000));
            x += 300;
        }
        const ObjectList result = Sequenced(std::move(list), LibraryOptions());
        EXPECT_EQ(Kinds(result), c.kinds);
        for (const auto& object : result)
            if (object->ObjectType() == ObjectTypeCode::kColorChange) {
                ASSERT_NE(object->GetColorInfo(0), nullptr);
                EXPECT_EQ(object->GetColorInfo(0)->m_nColor, defaults.m_nColor) << "made anew with its defaults";
            }
    }

    // Without a colour change between them, two reds and a blue far away are ordered as one group, the reds
    // together; the program's own rules keep the three colour groups in their order.
    for (const bool library : {true, false}) {
        // The blue walk lies at 1000, while the reds lie at 0 and 200. Ordering by distance puts
        // the reds side by side, whereas keeping the colour groups leaves red, blue, red.
        SCOPED_TRACE(library ? "library" : "program");
        ObjectList list;
        list.push_back(ColouredWalk({0, 0}, {100, 0}, 0x0000FF));
        list.push_back(ColouredWalk({1000, 0}, {1100, 0}, 0xFF0000));
        list.push_back(ColouredWalk({200, 0}, {300, 0}, 0x0000FF));
        ResequenceOptions options = LibraryOptions();
        options.libraryRules = library;
        const ObjectList result = Sequenced(std::move(list), options);
        std::vector<std::int32_t> colours;
        for (const auto& object : result)
            if (object->ObjectType() == ObjectTypeCode::kWalk)
                colours.push_back(object->GetColorInfoCopy().m_nColor);
        ASSERT_EQ(colours.size(), 3u);
        // With two reds among three walks, the reds are neighbours exactly when the middle walk is
        // red.
        const bool redsTogether = colours[1] == 0x0000FF && (colours[0] == 0x0000FF || colours[2] == 0x0000FF);
        EXPECT_EQ(redsTogether, library) << ::testing::PrintToString(colours);
    }
}

TEST(LibraryResequencing, AKeptOrderAndMovedEndsGetNoTravelWhateverTheTravelFlag)
{
    // The order is fixed in both passes, and only entryExitOnly differs. Travel is allowed in
    // both, so a result of three fills and nothing else shows that no walk was put in.
    for (const bool entryExitOnly : {false, true}) {
        SCOPED_TRACE(entryExitOnly ? "ends only" : "kept order");
        ObjectList list;
        // The fills stand at x 400, 0 and 200, so sorting them along the row would move the first
        // one away from the front.
        for (const int k : {2, 0, 1})
            list.push_back(SquareFill(k * 200.0, 0, 100));
        // Moving the list hands over ownership but leaves the objects where they are, so this
        // address can still be compared afterwards.
        const COutlines* first = list[0].get();
        ResequenceOptions options = LibraryOptions();
        options.travelThroughObjects = true;
        options.optimiseOrder = false;
        options.entryExitOnly = entryExitOnly;
        const ObjectList result = Sequenced(std::move(list), options);
        EXPECT_EQ(Kinds(result), "FFF");
        EXPECT_EQ(result[0].get(), first) << "the list order stays";
    }
}

CMeasuredPath TypedPath(std::initializer_list<std::pair<CPoint2D, int>> points)
{
    std::vector<TypedPoint> typed;
    for (const auto& [point, kind] : points)
        typed.push_back({point, kind});
    return CMeasuredPath(typed);
}

std::vector<std::pair<CPoint2D, int>> PointsOf(const COutlines& run)
{
    std::vector<std::pair<CPoint2D, int>> points;
    for (const DigitizePoint* point : run.MainPoints())
        points.emplace_back(point->GetPoint(), point->GetType());
    return points;
}

TEST(LibraryResequencing, APathTravelKeepsThePathsVerticesAndItsCurvesAtTheCutEnds)
{
    constexpr int L = PointKind::Corner;
    constexpr int C = PointKind::Curve;
    const CPrjDefaults defaults;
    // The points lie on the x axis from 0, so a distance along the path equals the x coordinate: a
    // cut at 5 gives the point (5, 0).
    const CMeasuredPath straight = TypedPath({{{0, 0}, L}, {{10, 0}, L}, {{20, 0}, L}, {{30, 0}, L}});
    using Points = std::vector<std::pair<CPoint2D, int>>;
    struct Case {
        const char* name;
        // Held by reference, so the paths must be declared before the cases and outlive them.
        const CMeasuredPath& path;
        double from, to;
        bool reverse;
        Points points;
    };
    // A line point, a curve point, then the first inner line point at 40: one curve point half way from the start.
    const CMeasuredPath curving
        = TypedPath({{{0, 0}, L}, {{10, 0}, L}, {{20, 0}, C}, {{40, 0}, L}, {{50, 0}, L}, {{60, 0}, L}});
    // From 5 to 25 the vertices at 10 and 20 stay between the cut ends. From 5 to 20 the vertex at
    // 10 is dropped and only the two ends remain. A cut at 25 falls inside the curve that ends at
    // 40, so a new curve point is set at (25 + 40) / 2 = 32.5. Cut ends become line points, even
    // on a curve.
    const Case cases[] = {
        {"all line points", straight, 5, 25, false, {{{5, 0}, L}, {{10, 0}, L}, {{20, 0}, L}, {{25, 0}, L}}},
        {"reversed", straight, 5, 25, true, {{{25, 0}, L}, {{20, 0}, L}, {{10, 0}, L}, {{5, 0}, L}}},
        {"too short", straight, 5, 20, false, {{{5, 0}, L}, {{20, 0}, L}}},
        {"a curve before", curving, 25, 55, false,
            {{{25, 0}, L}, {{32.5, 0}, C}, {{40, 0}, L}, {{50, 0}, L}, {{55, 0}, L}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = CWFResequencer::MakePathTravel(c.path, c.from, c.to, nullptr, &defaults, c.reverse);
        EXPECT_EQ(PointsOf(*run), c.points);
    }
}

// Builds a column 40 wide that runs from y -100 to 140, long enough to stick out on both sides of
// the flat column it is meant to cross. Both rails get their points at the same heights, so the
// rungs lie level. The rails have to be filled before the wireframe is calculated.
std::unique_ptr<CColumn1> UprightColumn(double x)
{
    auto upright = std::make_unique<CColumn1>(nullptr);
    for (double y : {-100.0, 20.0, 140.0}) {
        upright->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        upright->m_rail2Points.Append(CPoint2D(x + 40, y), PointKind::Corner);
    }
    upright->SetDigitizingMode(1, 0.0, 0);
    upright->CalcWireframeAt({}, 4);
    return upright;
}

TEST(LibraryResequencing, AChainWalkTravelsThroughTheColumnsThatCrossTheFirst)
{
    // The names count the flat column as well, so "two crossing" has a single upright. An empty
    // list of uprights leaves nothing to cross, and then no walk is expected.
    struct Case {
        const char* name;
        std::vector<double> uprights;
        bool walk;
    } cases[] = {{"two crossing", {150}, true}, {"three crossing", {60, 220}, true}, {"one alone", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectList list;
        list.push_back(StraightColumn(0, 300, 0));
        for (const double x : c.uprights)
            list.push_back(UprightColumn(x));
        const COutlines* first = list.front().get();
        ResequenceOptions options = LibraryOptions();
        options.mode = ResequenceOptions::kLetterUnderlay;
        ObjectList result = Sequenced(std::move(list), options);
        for (auto& object : result)
            object->GenerateStitches(1);
        RenderSequence(std::string("chain-walk-") + c.name, result);
        // One flat column, the uprights and at most one walk: uprights at 60 and 220 give 1 + 2 +
        // 1 = 4 objects.
        ASSERT_EQ(result.size(), 1 + c.uprights.size() + (c.walk ? 1 : 0));
        if (!c.walk)
            continue;
        // The walk stands before the column it starts from, marked, and lies inside the columns it visits.
        ASSERT_EQ(result[0]->ObjectType(), ObjectTypeCode::kWalk);
        EXPECT_EQ(result[1].get(), first);
        EXPECT_NE(result[0]->StitchParam().m_nFlags & 0x10000000, 0);
        EXPECT_GE(result[0]->MainPoints().size(), 2u);
        // The flat column is tested by its height and the uprights by their width. Both measure
        // 40, and one unit of slack at each side gives the range from -1 to 41.
        for (const DigitizePoint* point : result[0]->MainPoints()) {
            const CPoint2D p = point->GetPoint();
            const bool inFirst = p.y >= -1 && p.y <= 41;
            const bool inUpright = std::any_of(
                c.uprights.begin(), c.uprights.end(), [&](double x) { return p.x >= x - 1 && p.x <= x + 41; });
            EXPECT_TRUE(inFirst || inUpright) << p.x << ", " << p.y;
        }
    }
}

} // namespace
} // namespace corvantia
