/*
 * Resequences whole lists of fills, walks, columns and function objects and checks the order, the
 * sewing ends and the jumps between objects. Most tests build a scrambled list, run Resequence
 * over its full inclusive range and regenerate the wireframes and stitches, since jumps are
 * measured from stitch to stitch. The row tests share one layout of ten squares and accept it in
 * either direction. One test skips Resequence and builds the graph by hand to check the cost of a
 * single connection.
 */
#include "sequencing/Resequencer.h"

#include "colors/ColorInfo.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingEnds.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "sequencing/SequencingFixtures.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

using namespace corvantia::testing;
using ObjectList = CWFResequencer::ObjectList;

// Squares start every 150 units, the side plus the gap, so a square's place in the row can be
// worked out from its left edge.
constexpr double kSide = 100.0;
constexpr double kGap = 50.0;
constexpr int kSquares = 10;
/// The scrambled order in which the row's squares stand in the list.
constexpr int kScrambled[kSquares] = {3, 7, 0, 9, 5, 1, 8, 2, 6, 4};

/// The options of the document's resequence command with the default settings.
ResequenceOptions DocumentCommand()
{
    // Travel through objects is on and colours stay unmerged; a test that wants merging switches
    // it on in its own copy.
    ResequenceOptions options;
    options.travelThroughObjects = true;
    options.entryExitOnly = false;
    options.mergeColours = false;
    options.optimiseOrder = true;
    options.travelLimit = 15.0;
    return options;
}

ObjectList ScrambledRow()
{
    ObjectList row;
    for (int k : kScrambled)
        row.push_back(SquareFill(k * (kSide + kGap), 0.0, kSide));
    return row;
}

// Resequencing can move ends and add objects, so the stitches must be made again before any are
// read. The wireframe comes first, as the stitches are generated after it.
void Regenerate(ObjectList& list)
{
    for (auto& object : list) {
        object->CalcWireframeAt({}, 4);
        object->GenerateStitches(1);
    }
}

/// The squares' places in the row, in list order.
std::vector<int> RowOrder(const ObjectList& list)
{
    std::vector<int> order;
    for (const auto& object : list) {
        // Walks added for travel are passed over, so they do not disturb the order read from the
        // squares.
        if (object->ObjectType() != ObjectTypeCode::kOutlineGroup)
            continue;
        CRect2D rect;
        object->GetBoundingRect(rect, 1);
        // A left edge at 300 gives 300 / 150 = place 2. Rounding absorbs small shifts of the
        // bounding rectangle, so 299.6 gives 2 as well.
        order.push_back(static_cast<int>(std::lround(std::min(rect.left, rect.right) / (kSide + kGap))));
    }
    return order;
}

/// The total length of the jumps between consecutive objects' stitches.
double JumpLength(const ObjectList& list)
{
    double total = 0.0;
    // Points into the stitches of an earlier object, which stays valid because nothing in this
    // loop changes the list.
    const CExpandedPoint* previous = nullptr;
    for (const auto& object : list) {
        const StitchArray& stitches = object->Stitches();
        // An object without stitches does not break the chain: the jump is measured from the last
        // object that had some to the next one that does.
        if (stitches.empty())
            continue;
        if (previous)
            total += std::hypot(
                stitches.front().GetX2D() - previous->GetX2D(), stitches.front().GetY2D() - previous->GetY2D());
        previous = &stitches.back();
    }
    return total;
}

// Sewing the row from either end gives equally short jumps, so both directions count as right. A
// missing, extra or repeated square fails the comparison.
bool IsRowOrder(const std::vector<int>& order)
{
    std::vector<int> forward(kSquares);
    for (int k = 0; k < kSquares; ++k)
        forward[k] = k;
    std::vector<int> backward(forward.rbegin(), forward.rend());
    return order == forward || order == backward;
}

TEST(Resequence, OrdersARowOfFillsWithTheShortestJumpsAndAgainTheSameWay)
{
    ObjectList list = ScrambledRow();
    const CPrjDefaults defaults;
    {
        CWFResequencer resequencer;
        resequencer.Resequence(list, 0, kSquares - 1, &defaults, DocumentCommand());
    }
    Regenerate(list);
    RenderSequence("resequenced-row", list);
    const std::vector<int> order = RowOrder(list);
    EXPECT_TRUE(IsRowOrder(order)) << ::testing::PrintToString(order);
    // Ten squares in row order leave nine gaps of 50, so the jumps add up to 450.
    EXPECT_NEAR(JumpLength(list), (kSquares - 1) * kGap, 1.0);

    // Forward and backward are equally good, so an equal order here means that the choice between
    // them does not vary from run to run. A new list and a new resequencer rule out leftovers from
    // the first run.
    ObjectList again = ScrambledRow();
    CWFResequencer second;
    second.Resequence(again, 0, kSquares - 1, &defaults, DocumentCommand());
    EXPECT_EQ(RowOrder(again), order);
}

TEST(Resequence, UnplacedEndsLeaveSewingFreeToBeginAndEndAnywhere)
{
    // Pieces of a fill that was just rebuilt carry the position of points that were never placed.
    const CPoint2D unplaced(32000.0, 32000.0);
    ObjectList list = ScrambledRow();
    const CPrjDefaults defaults;
    // These are the plain default options, not those of the document command; only the two end
    // points are set.
    ResequenceOptions options;
    // The options keep the address and not the point, so the point must live until Resequence
    // returns.
    options.startPoint = &unplaced;
    options.endPoint = &unplaced;
    CWFResequencer resequencer;
    resequencer.Resequence(list, 0, kSquares - 1, &defaults, options);
    Regenerate(list);

    EXPECT_EQ(list.size(), static_cast<std::size_t>(kSquares)) << "no connection leads to the unplaced points";
    EXPECT_TRUE(IsRowOrder(RowOrder(list))) << ::testing::PrintToString(RowOrder(list));
    // Within a square's side of the row: a needle sent out to the unplaced points would lie metres away.
    for (const auto& object : list) {
        CRect2D rect;
        object->GetBoundingRect(rect, 1);
        // The limit is 10 * 150 + 100 = 1600 across and 200 down, far short of 32000.
        EXPECT_LE(std::max(rect.right, rect.left), kSquares * (kSide + kGap) + kSide);
        EXPECT_LE(std::max(rect.top, rect.bottom), 2 * kSide);
    }
}

TEST(Resequence, WalksOfOneColourAreJoinedEndToEnd)
{
    // Three walks along a line, 50 apart, in scrambled order: only the first of each pair has its nodes when the
    // pair is connected.
    ObjectList list;
    // The walks cover 0 to 150, 200 to 350 and 400 to 550, which leaves two gaps of 50.
    for (double x : {400.0, 0.0, 200.0})
        list.push_back(StraightWalk({x, 0}, {x + 150, 0}));
    CWFResequencer resequencer;
    const CPrjDefaults defaults;
    resequencer.Resequence(list, 0, 2, &defaults, DocumentCommand());
    Regenerate(list);
    ASSERT_EQ(list.size(), 3u);
    std::vector<double> starts;
    // A walk may have been turned round, so the smaller x of its first and last stitch is taken as
    // its left end in either direction.
    for (const auto& object : list)
        starts.push_back(std::min(object->Stitches().front().GetX2D(), object->Stitches().back().GetX2D()));
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()) || std::is_sorted(starts.rbegin(), starts.rend()))
        << ::testing::PrintToString(starts);
    EXPECT_NEAR(JumpLength(list), 2 * 50.0, 1.0);
}

// Fills a graph by hand with two fill units, so that the raw path cost and the connection cost can
// be compared with exact figures.
TEST(Resequence, TwoSeparateFillsCostThirtyTimesTheirGap)
{
    ObjectList list;
    list.push_back(SquareFill(0, 0, kSide));
    list.push_back(SquareFill(kSide + kGap, 0, kSide));
    CWFResequencer graph;
    for (auto& object : list) {
        auto record = std::make_unique<CWFResequencer::CWFOutlines>();
        record->Object = object.get();
        record->TypeCode = CWFResequencer::kFillCode;
        CRect2D rect;
        object->GetBoundingRect(rect, 1);
        const double x0 = std::min(rect.left, rect.right);
        // Only the x position is read from the object; the squares are known to lie between y 0
        // and 100.
        record->Segments = {{{x0, 0}, {x0 + kSide, 0}}, {{x0 + kSide, 0}, {x0 + kSide, kSide}},
            {{x0 + kSide, kSide}, {x0, kSide}}, {{x0, kSide}, {x0, 0}}};
        auto unit = std::make_unique<CWFResequencer::CWFObject>();
        unit->OutlinesList.push_back(record.get());
        unit->Segments = record->Segments;
        unit->TypeCode = record->TypeCode;
        graph.Outlines.push_back(std::move(record));
        graph.Objects.push_back(std::move(unit));
    }
    // The units are numbered in list order before the graph is built from them.
    int index = 0;
    for (auto& unit : graph.Objects)
        unit->Index = index++;
    graph.BuildGraph(1);
    CWFResequencer::CWFObject* a = graph.Objects.front().get();
    CWFResequencer::CWFObject* b = graph.Objects.back().get();
    CWFResequencer::DistanceArray distances;
    // Fills in the cost from the first unit's entry node to other nodes, looked up by each node's
    // own index.
    graph.ShortestPaths(a->EntryNode, 1, distances);
    // The way between the entry nodes pays the hub cost twice plus the gap at thirty times its
    // length: 30 * 50 = 1500. ConnectionCost leaves out the hub costs and gives 1500 alone.
    EXPECT_NEAR(distances[b->EntryNode->Index], 2 * CWFResequencer::kHubCost + 30 * kGap, 1e-6);
    EXPECT_NEAR(CWFResequencer::ConnectionCost(a, b, false, false, distances, distances, nullptr, nullptr, false),
        30 * kGap, 1e-6);
    // Only the third argument differs from the call above. No cost can be greater than DBL_MAX, so
    // such a connection never beats another one.
    EXPECT_EQ(
        CWFResequencer::ConnectionCost(a, b, true, false, distances, distances, nullptr, nullptr, false), DBL_MAX);
}

double DistanceToStitch(const DigitizePoint* point, const CExpandedPoint& stitch)
{
    return std::hypot(point->GetX() - stitch.GetX2D(), point->GetY() - stitch.GetY2D());
}

// The objects stand in the list in the reverse of their order along the row, and the walk points
// from 400 back to 200. The cheapest sewing must therefore reorder them and turn the walk round.
TEST(Resequence, EveryKindStartsSewingWhereItsStartWasPut)
{
    ObjectList list;
    list.push_back(StraightColumn(700, 1000, 0));
    list.push_back(SquareFill(0, 0, kSide));
    list.push_back(StraightWalk({400, 50}, {200, 50}));
    // The objects get stitches before sequencing and again after it, because the first set does
    // not follow the ends that Resequence chooses.
    Regenerate(list);
    CWFResequencer resequencer;
    const CPrjDefaults defaults;
    resequencer.Resequence(list, 0, 2, &defaults, DocumentCommand());
    Regenerate(list);
    RenderSequence("resequenced-kinds", list);
    ASSERT_EQ(list.size(), 3u);
    // A fill starts at its outline point nearest the start, a column in the middle of the rung there.
    const double reach[] = {3.0, 1.0, 21.0};
    // The reach is looked up by place in the list, so it relies on the order fill, walk, column,
    // which is checked below for the first two. A column's stitch may lie half a width of 40 from
    // the middle of the rung, plus 1 of slack.
    for (std::size_t k = 0; k < list.size(); ++k) {
        const auto& object = list[k];
        SCOPED_TRACE(object->GetKindName());
        ASSERT_FALSE(object->Stitches().empty());
        const DigitizePoint* start = SewingStartPoint(*object);
        const DigitizePoint* end = SewingEndPoint(*object);
        ASSERT_TRUE(start && end);
        EXPECT_LE(DistanceToStitch(start, object->Stitches().front()), reach[k]);
        EXPECT_LE(DistanceToStitch(end, object->Stitches().back()), reach[k]);
    }
    // Fill, walk and column follow each other along the row, each entered next to where the last one ended.
    EXPECT_EQ(list[0]->ObjectType(), ObjectTypeCode::kOutlineGroup);
    EXPECT_EQ(list[1]->ObjectType(), ObjectTypeCode::kWalk);
    // The bare gaps are 100 from the fill to the walk and 300 from the walk to the column; the
    // other 100 is slack for where the stitches begin and end.
    EXPECT_LT(JumpLength(list), 2 * kGap + 100 + 300);
}

CColorInfo Colour(std::int32_t rgb)
{
    CColorInfo colour;
    colour.m_nColor = rgb;
    return colour;
}

TEST(Resequence, MergingColoursSewsEachColourOnceAndKeepsAStop)
{
    constexpr std::int32_t kRed = 0x0000FF;
    constexpr std::int32_t kBlue = 0xFF0000;
    CPrjDefaults defaults;
    // The palette lists red before blue, the order in which the merged colours are expected.
    defaults.LogicalPalette.SetNumColors(2);
    defaults.LogicalPalette.SetColor(0, kRed);
    defaults.LogicalPalette.SetColor(1, kBlue);
    ObjectList list;
    for (int k = 0; k < kSquares; ++k) {
        // Colours alternate, so each square after the first needs a change before it. The list
        // holds ten fills, nine changes and one stop, which stands between the change and the fill
        // of square 4.
        if (k > 0) {
            auto change = std::make_unique<CColorChange>();
            const CColorInfo next = Colour(k % 2 ? kBlue : kRed);
            change->SetColorInfo(&next, 0);
            list.push_back(std::move(change));
        }
        if (k == 4)
            list.push_back(std::make_unique<CStop>());
        auto fill = SquareFill(k * (kSide + kGap), 0.0, kSide);
        const CColorInfo colour = Colour(k % 2 ? kBlue : kRed);
        fill->SetColorInfo(&colour, 0);
        list.push_back(std::move(fill));
    }
    ResequenceOptions options = DocumentCommand();
    options.mergeColours = true;
    CWFResequencer resequencer;
    resequencer.Resequence(list, 0, static_cast<int>(list.size()) - 1, &defaults, options);

    int fills = 0;
    int stops = 0;
    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> fillColours;
    for (const auto& object : list) {
        const int type = object->ObjectType();
        if (type == ObjectTypeCode::kOutlineGroup) {
            ++fills;
            fillColours.push_back(object->GetColorInfoCopy().m_nColor);
        } else if (type == ObjectTypeCode::kColorChange) {
            changes.push_back(object->GetColorInfoCopy().m_nColor);
        } else if (type == ObjectTypeCode::kStop) {
            ++stops;
        }
    }
    EXPECT_EQ(fills, kSquares);
    EXPECT_EQ(stops, 1);
    // Red is sewn first without a change, so the nine changes shrink to the single one that leads
    // to blue.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front(), kBlue);
    // Everything before the first blue must be red and everything from there on blue, so each
    // colour forms one unbroken run.
    const auto firstBlue = std::find(fillColours.begin(), fillColours.end(), kBlue);
    EXPECT_TRUE(std::all_of(fillColours.begin(), firstBlue, [](std::int32_t c) { return c == kRed; }));
    EXPECT_TRUE(std::all_of(firstBlue, fillColours.end(), [](std::int32_t c) { return c == kBlue; }));
}

} // namespace
} // namespace corvantia
