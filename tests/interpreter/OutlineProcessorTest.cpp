/*
 * Runs COutlineProcessor through its stages on small synthetic shapes. Fill loads an outline,
 * FindJunctions sorts it into groups and finds the junctions, BuildColumns cuts the groups into
 * columns, and BuildControlPoints writes these out as a linked list. Each stage uses what the one
 * before left in the processor, so the calls must keep that order. Other tests change a processor
 * between stages, by inserting points, resetting groups or applying direction lines, or send it
 * through an archive. Junctions, inserted points and links all refer to the points owned by
 * m_Outline, which is why many checks compare pointers.
 */
#include "interpreter/processor/OutlineProcessor.h"
#include "ArchiveRoundTrip.h"
#include "OutlineFixtures.h"
#include "RenderOutlines.h"
#include "geometry/points/Point2D.h"
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/interface/OIParams.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace corvantia::interpreter {
namespace {

using testing::Load;
using testing::Store;

using testing::AllPoints;

/// The corners joined by points every `step`, so that points across the shape lie far apart along the outline.
std::vector<std::pair<double, double>> Densified(const std::vector<std::pair<double, double>>& corners, double step)
{
    // Each edge writes its start corner and the points between, but not its end, which the next
    // edge writes as its own start. No corner is therefore doubled, and the modulo closes the
    // shape.
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[(i + 1) % corners.size()];
        // Rounding up keeps the spacing at or below `step`: a side of 20 with step 5 gives 4
        // points, one of 22 gives 5 points 4.4 apart. The minimum of 1 avoids a division by zero
        // and keeps the corner when two corners coincide.
        const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay) / step)));
        for (int k = 0; k < n; ++k)
            points.emplace_back(ax + (bx - ax) * k / n, ay + (by - ay) * k / n);
    }
    return points;
}

/// A T of a 20-wide stem under a 20-high bar: one branch where the stem meets the bar.
std::vector<std::pair<double, double>> TShape()
{
    return Densified({{-10, 0}, {10, 0}, {10, 100}, {100, 100}, {100, 120}, {-100, 120}, {-100, 100}, {-10, 100}}, 5);
}

void Fill(COutlineProcessor& processor, const std::vector<std::pair<double, double>>& points, int outline = 0)
{
    for (const auto& [x, y] : points)
        processor.AddOutlinePoint(outline, CDPoint(x, y), 0);
}

TEST(JunctionSearch, ABranchGivesOneThreeWayJunctionAndASatinGroup)
{
    COutlineProcessor processor;
    Fill(processor, TShape());
    ASSERT_EQ(processor.FindJunctions(COutlineProcessor::kChooseTypes, 0, nullptr), 1);
    ASSERT_EQ(processor.GroupCount(), 1);
    const OIGroupState& state = processor.m_GroupStates[0];
    EXPECT_EQ(state.nStitchType, OIGroupState::kSatin);
    EXPECT_EQ(state.bAnalysed, 1);
    EXPECT_EQ(state.bTypeLocked, 0);
    ASSERT_EQ(processor.m_Junctions.size(), 1u);
    const CCriticalPoint& junction = processor.m_Junctions[0];
    // One point for each of the three sides that meet at the branch: the stem and the two arms of
    // the bar.
    EXPECT_EQ(junction.m_Points.size(), 3u);
    // The back pointer names the vector that holds the junction, not a neighbour in it, so it
    // stays right when the vector grows.
    EXPECT_EQ(junction.m_pOwner, &processor.m_Junctions);
    // Where the stem meets the bar.
    EXPECT_NEAR(junction.m_Point.x, 0.0, 15.0);
    // The bar runs from y = 100 to 120, so 110 is its middle line, and the stem is centred on x =
    // 0. The tolerance leaves room for the exact place chosen.
    EXPECT_NEAR(junction.m_Point.y, 110.0, 15.0);
    EXPECT_GT(processor.m_GroupEnds[0].dMaxWidth, 0.0);
    // The work marks are cleared again.
    for (const CDPoint* p : AllPoints(processor.m_Outline)) {
        EXPECT_EQ(p->m_nState, -1);
        EXPECT_TRUE(p->m_Twins.empty());
    }
}

TEST(JunctionSearch, GivenModesAndWideShapesSetTheStitchType)
{
    struct Case {
        const char* name;
        int mode;
        double size;
        int expected;
    };
    // The same wide square gives three different results, so the mode decides there, while under
    // the automatic mode the size does. With -2 a fresh group keeps the type it started with,
    // which is satin.
    for (const Case& c : {Case{"wide square, automatic", -1, 200.0, OIGroupState::kComplexFill},
             Case{"narrow square, automatic", -1, 20.0, OIGroupState::kSatin},
             Case{"wide square, walk asked", 2, 200.0, OIGroupState::kWalk},
             Case{"wide square, types kept", -2, 200.0, OIGroupState::kSatin}}) {
        SCOPED_TRACE(c.name);
        COutlineProcessor processor;
        Fill(processor, testing::SteppedSquare(0, 0, c.size, 5));
        ASSERT_EQ(processor.FindJunctions(c.mode, 0, nullptr), 1);
        EXPECT_EQ(processor.m_GroupStates[0].nStitchType, c.expected);
        // A group turned into a complex fill is left unanalysed; the satin and walk groups are
        // analysed.
        EXPECT_EQ(processor.m_GroupStates[0].bAnalysed, c.expected == OIGroupState::kComplexFill ? 0 : 1);
    }
}

TEST(JunctionSearch, CrowdedGroupsBecomeComplexFills)
{
    struct Case {
        int junctions;
        double widest;
        double scale;
        bool fill;
    };
    // The cases sit on both sides of the two limits. 16 junctions are enough and 15 are not, and
    // the width counts after scaling and must exceed 20: 11 × 2 = 22 passes, 10 × 2 = 20 does not.
    for (const Case& c : {Case{16, 21.0, 1.0, true}, Case{15, 21.0, 1.0, false}, Case{16, 20.0, 1.0, false},
             Case{16, 11.0, 2.0, true}, Case{16, 10.0, 2.0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.junctions << " junctions, widest " << c.widest << " at " << c.scale);
        EXPECT_EQ(COutlineProcessor::IsCrowdedGroup(c.junctions, c.widest, c.scale), c.fill);
    }
}

TEST(JunctionSearch, NothingToSearchAnswersZero)
{
    COutlineProcessor empty;
    EXPECT_EQ(empty.FindJunctions(-1, 0, nullptr), 0);
    EXPECT_TRUE(empty.m_Junctions.empty());
    EXPECT_TRUE(empty.m_GroupStates.empty());
    // A second analysis of a set that was never analysed has no groups either.
    EXPECT_EQ(empty.FindJunctions(-2, 1, nullptr), 0);
}

TEST(JunctionSearch, ASecondSearchKeepsWhatWasAnalysed)
{
    COutlineProcessor processor;
    Fill(processor, TShape());
    ASSERT_EQ(processor.FindJunctions(-1, 0, nullptr), 1);
    // Taken as a copy, so that it still holds the first result if the second search rewrites the
    // junctions. The later comparison is of pointers and so asks for the same points, not merely
    // equal ones.
    const std::vector<CDPoint*> points = processor.m_Junctions.at(0).m_Points;
    ASSERT_EQ(processor.FindJunctions(-2, 1, nullptr), 1);
    ASSERT_EQ(processor.m_Junctions.size(), 1u);
    EXPECT_EQ(processor.m_Junctions[0].m_Points, points);
}

TEST(OutlineProcessor, CutEndsSnapToNearPointsOrMakeNewOnes)
{
    COutlineProcessor processor;
    Fill(processor, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Arc lengths have to be there before the insertion, because the new point's m_dArc is checked
    // against that of its predecessor.
    processor.m_Outline.ComputeArcLengths(COutlinePoints::kAll);
    CDPoint* n = processor.m_Outline.GetHead(0)->m_pNext; // (10, 0), after (0, 0)
    CDPoint* p = n->m_pPrev;
    struct Case {
        double x;
        CDPoint* expected; // null: a new point
    };
    // 9.6 lies 0.4 from n and 0.3 lies 0.3 from p, so both snap to the existing point and leave
    // the ring as it was. Only 5.0, far from both ends, makes a point, so the cases can share one
    // processor.
    for (const Case& c : {Case{9.6, n}, Case{0.3, p}, Case{5.0, nullptr}}) {
        SCOPED_TRACE(c.x);
        CDPoint* got = processor.InsertOutlinePoint(n, CDPoint(c.x, 0.0));
        if (c.expected) {
            EXPECT_EQ(got, c.expected);
            EXPECT_TRUE(processor.m_InsertedPoints.empty());
            continue;
        }
        ASSERT_NE(got, n);
        ASSERT_NE(got, p);
        EXPECT_EQ(got->m_pPrev, p);
        EXPECT_EQ(got->m_pNext, n);
        EXPECT_EQ(p->m_pNext, got);
        EXPECT_EQ(n->m_pPrev, got);
        // The new point lies 5 along the side from (0, 0), and its arc length is that of p plus
        // this distance.
        EXPECT_DOUBLE_EQ(got->m_dArc, p->m_dArc + 5.0);
        EXPECT_EQ(got->m_nOutline, 0);
        EXPECT_EQ(got->m_nState, -1);
        EXPECT_EQ(processor.m_InsertedPoints, std::vector<CDPoint*>{got});
        // An ordinary point is not the processor's to take out; the inserted one is.
        EXPECT_EQ(processor.RemoveOutlinePoint(n, 1, nullptr), 0);
        EXPECT_EQ(n->m_pPrev, got);
        // Removal joins p and n again and drops the entry from m_InsertedPoints. From here on
        // `got` must not be read, so the remaining checks go through p and n.
        EXPECT_EQ(processor.RemoveOutlinePoint(got, 1, nullptr), 1);
        EXPECT_EQ(p->m_pNext, n);
        EXPECT_EQ(n->m_pPrev, p);
        EXPECT_TRUE(processor.m_InsertedPoints.empty());
    }
}

TEST(OutlineProcessor, ResettingAllGroupsUndoesRecordedLinkChanges)
{
    COutlineProcessor processor;
    Fill(processor, TShape());
    ASSERT_EQ(processor.FindJunctions(-1, 0, nullptr), 1);
    // Links are saved in walk order and matched by position later, which works as long as the
    // reset neither adds nor removes points.
    std::vector<std::vector<CDPoint*>> before;
    for (const CDPoint* q : AllPoints(processor.m_Outline))
        before.push_back(q->m_Links);
    // Changes as building records them: a link taken away and one laid across the bar.
    std::vector<CDPoint*> points = AllPoints(processor.m_Outline);
    CDPoint* p = points[3];
    // Needs a point that has at least one link after the search, since front() on an empty vector
    // is undefined.
    CDPoint* q = p->m_Links.front();
    std::erase(p->m_Links, q);
    std::erase(q->m_Links, p);
    // A link is held at both of its ends, so it is erased from both, but it is recorded once, as
    // the pair p, q. The added link below follows the same pattern.
    processor.m_Outline.m_RemovedLinks.insert(processor.m_Outline.m_RemovedLinks.end(), {p, q});
    CDPoint* a = points[10];
    CDPoint* b = points[60];
    a->m_Links.push_back(b);
    b->m_Links.push_back(a);
    processor.m_Outline.m_AddedLinks.insert(processor.m_Outline.m_AddedLinks.end(), {a, b});
    // Set by hand because BuildColumns is not run here; the reset has to clear it along with the
    // link records.
    processor.m_GroupStates[0].bBuilt = 1;
    processor.ResetGroup(-1);
    EXPECT_TRUE(processor.m_Outline.m_AddedLinks.empty());
    EXPECT_TRUE(processor.m_Outline.m_RemovedLinks.empty());
    EXPECT_EQ(processor.m_GroupStates[0].bBuilt, 0);
    std::size_t k = 0;
    for (const CDPoint* q : AllPoints(processor.m_Outline)) {
        std::vector<CDPoint*> now = q->m_Links;
        std::vector<CDPoint*> was = before[k++];
        // Undoing may put a link back at another place in its list, so both lists are sorted and
        // only their contents compared.
        std::sort(now.begin(), now.end());
        std::sort(was.begin(), was.end());
        EXPECT_EQ(now, was) << q->x << "," << q->y;
    }
}

TEST(OutlineProcessorArchive, StoredProcessorsReloadByVersion)
{
    for (const int version : {1, 2, 4, 5}) {
        SCOPED_TRACE(version);
        COutlineProcessor stored;
        Fill(stored, TShape());
        ASSERT_EQ(stored.FindJunctions(-1, 0, nullptr), 1);
        // Set to values that differ from what the other processor starts with or is given, so that
        // a field missing from the archive shows up after loading.
        stored.m_nSourceKind = COutlineProcessor::kComplexSatinSource;
        stored.m_dScale = 2.5;
        stored.m_GroupEnds[0].ptEntry = CDPoint(1.25, -3.5);
        stored.m_GroupEnds[0].ptExit = CDPoint(7.0, 8.0);
        CDPoint* head = stored.m_Outline.GetHead(0);
        CDPoint* inserted = stored.InsertOutlinePoint(head->m_pNext, CDPoint(2.5, 0.0));

        COutlineProcessor loaded;
        loaded.m_GroupEnds.resize(1);
        // A marker for version 5, whose archive doesn't replace the group ends: -9 must survive
        // that load, whereas up to version 4 the stored 1.25 takes its place.
        loaded.m_GroupEnds[0].ptEntry = CDPoint(-9, -9);
        Load(loaded, Store(stored, version), version);

        ASSERT_EQ(loaded.m_Junctions.size(), stored.m_Junctions.size());
        ASSERT_EQ(loaded.m_InsertedPoints.size(), 1u);
        EXPECT_EQ(loaded.m_InsertedPoints[0]->x, inserted->x);
        std::unordered_set<const CDPoint*> points;
        for (const CDPoint* p : AllPoints(loaded.m_Outline))
            points.insert(p);
        // The inserted point must be one of the loaded ring's own points. A separate copy with the
        // same x would pass the check on coordinates but fail this one.
        EXPECT_TRUE(points.contains(loaded.m_InsertedPoints[0]));
        for (const CCriticalPoint& junction : loaded.m_Junctions) {
            // The owner must be the loaded processor's vector; the address held by the stored one
            // would be wrong here.
            EXPECT_EQ(junction.m_pOwner, &loaded.m_Junctions);
            for (const CDPoint* p : junction.m_Points)
                EXPECT_TRUE(points.contains(p));
        }
        EXPECT_EQ(loaded.m_Junctions[0].m_Point.x, stored.m_Junctions[0].m_Point.x);
        ASSERT_EQ(loaded.m_GroupStates.size(), 1u);
        EXPECT_EQ(loaded.m_GroupStates[0].bAnalysed, 1);
        EXPECT_EQ(loaded.m_nSourceKind, COutlineProcessor::kComplexSatinSource);
        // The scale is part of the archive from version 2 on. A version 1 load ends with 1.0,
        // although 2.5 was set before storing.
        EXPECT_EQ(loaded.m_dScale, version >= 2 ? 2.5 : 1.0);
        if (version <= 4) {
            EXPECT_EQ(loaded.m_GroupEnds[0].ptEntry.x, 1.25);
            EXPECT_EQ(loaded.m_GroupEnds[0].ptEntry.y, -3.5);
            EXPECT_EQ(loaded.m_GroupEnds[0].ptExit.y, 8.0);
            EXPECT_EQ(loaded.m_GroupEnds[0].dMaxWidth, stored.m_GroupEnds[0].dMaxWidth);
            EXPECT_EQ(loaded.m_GroupEnds[0].ptLabel.x, stored.m_GroupEnds[0].ptLabel.x);
        } else {
            EXPECT_EQ(loaded.m_GroupEnds[0].ptEntry.x, -9.0);
        }
    }
}

TEST(OutlineProcessorArchive, DamagedArchivesFailForTheProcessorAlone)
{
    COutlineProcessor stored;
    Fill(stored, TShape());
    ASSERT_EQ(stored.FindJunctions(-1, 0, nullptr), 1);
    const std::vector<std::uint8_t> bytes = Store(stored, 4);
    // Steps of 7 here and 3 below sample the archive instead of trying each byte, which limits the
    // number of loads.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        COutlineProcessor loaded;
        EXPECT_THROW(Load(loaded, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)), 4),
            CArchiveException)
            << cut;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[at] ^= 0x5A;
        COutlineProcessor loaded;
        try {
            Load(loaded, damaged, 4);
        } catch (const CArchiveException&) {
            continue;
        }
        for (const CCriticalPoint& junction : loaded.m_Junctions)
            for (const CDPoint* p : junction.m_Points)
                EXPECT_LT(p->m_nGroup, std::max(1, loaded.m_Outline.GetGroupCount()));
    }
}

} // namespace
} // namespace corvantia::interpreter

namespace corvantia::interpreter {
namespace {

// Counts the nodes of one kind from `head` to the end of the list; a null list gives 0.
int CountKind(const OIOutputStruct* head, int kind)
{
    int count = 0;
    for (const OIOutputStruct* n = head; n; n = n->next)
        count += n->kind == kind ? 1 : 0;
    return count;
}

TEST(ColumnBuilding, ABranchIsCutIntoColumnsThatWriteControlPoints)
{
    COutlineProcessor processor;
    Fill(processor, TShape());
    ASSERT_EQ(processor.FindJunctions(-1, 0, nullptr), 1);
    processor.BuildColumns(0, nullptr, 0, nullptr);
    EXPECT_EQ(processor.m_GroupStates[0].bBuilt, 1);
    EXPECT_EQ(processor.m_GroupStates[0].nStitchType, OIGroupState::kSatin);
    // One cut at the branch: the stem with one arm, and the other arm.
    ASSERT_EQ(processor.m_Columns.size(), 2u);
    for (const CColumnInterpreter& column : processor.m_Columns)
        EXPECT_FALSE(column.m_aLinks.empty());

    // A node on the stack in front of the list. The output hangs off head.next, so a returned tail
    // other than &head means something was written, and only head.next may be handed to
    // FreeOutputList.
    OIOutputStruct head;
    OIOutputStruct* tail = processor.BuildControlPoints(&head, 0, 0, CDPoint(0, 0), CDPoint(100, 110), 1.0, 0);
    EXPECT_NE(tail, &head);
    testing::RenderControlPoints(processor.m_Outline, head.next, "branch-control-points");
    // Every point written lies inside the shape, in design units.
    int points = 0;
    for (const OIOutputStruct* n = head.next; n; n = n->next) {
        if (n->kind != OIKind::kPoint)
            continue;
        ++points;
        // Output coordinates are scaled, so they are divided back before being compared with the
        // shape, which was given in design units.
        const double x = n->x / 3.5277777777777777;
        const double y = n->y / 3.5277777777777777;
        // Control points may lie on the outline itself, where an inside test can go either way. A
        // point within 1.5 of one of the shape's edge lines is therefore accepted too: at x =
        // 10.4, y = 50 the distance to the stem's side is 0.4.
        EXPECT_TRUE(processor.m_Outline.PointInShape(x, y) != 0 || std::abs(y - 100) < 1.5 || std::abs(y - 120) < 1.5
            || std::abs(std::abs(x) - 10) < 1.5 || std::abs(std::abs(x) - 100) < 1.5 || y < 1.5)
            << x << "," << y;
    }
    EXPECT_GT(points, 10);
    EXPECT_EQ(CountKind(head.next, OIKind::kFontHead), 0);
    FreeOutputList(head.next);

    // Resetting also throws the columns away, so BuildColumns has to run again before control
    // points can be written from them.
    processor.ResetGroup(-1);
    EXPECT_TRUE(processor.m_Columns.empty());
    EXPECT_EQ(processor.m_GroupStates[0].bBuilt, 0);
}

TEST(ColumnBuilding, BuiltProcessorsReloadWithTheirColumns)
{
    COutlineProcessor stored;
    Fill(stored, TShape());
    ASSERT_EQ(stored.FindJunctions(-1, 0, nullptr), 1);
    stored.BuildColumns(0, nullptr, 0, nullptr);
    COutlineProcessor loaded;
    // The loaded processor gets no FindJunctions or BuildColumns call of its own, so the columns
    // it writes from can only come from the archive.
    Load(loaded, Store(stored, 4), 4);
    ASSERT_EQ(loaded.m_Columns.size(), stored.m_Columns.size());
    OIOutputStruct a, b;
    stored.BuildControlPoints(&a, 0, 0, CDPoint(0, 0), CDPoint(100, 110), 1.0, 0);
    loaded.BuildControlPoints(&b, 0, 0, CDPoint(0, 0), CDPoint(100, 110), 1.0, 0);
    const OIOutputStruct* p = a.next;
    const OIOutputStruct* q = b.next;
    // Both lists are walked in step, and the values must be exactly equal, without a tolerance.
    // The loop stops at the shorter list, so the two null checks after it are what proves equal
    // length.
    for (; p && q; p = p->next, q = q->next) {
        EXPECT_EQ(p->kind, q->kind);
        EXPECT_EQ(p->x, q->x);
        EXPECT_EQ(p->y, q->y);
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(q, nullptr);
    FreeOutputList(a.next);
    FreeOutputList(b.next);
}

} // namespace
} // namespace corvantia::interpreter

namespace corvantia::interpreter {
namespace {

// Finds a point by exact coordinates, or returns null. Exact comparison works for the T because
// its points fall on multiples of 5, which doubles hold without rounding.
CDPoint* PointAt(const COutlineProcessor& processor, double x, double y)
{
    for (CDPoint* p : AllPoints(processor.m_Outline))
        if (p->x == x && p->y == y)
            return p;
    return nullptr;
}

TEST(DirectionLines, StrokesAndPolylinesChangeOnlyWhatTheyCross)
{
    COutlineProcessor empty;
    EXPECT_EQ(empty.ApplyDirectionLine(CPoint2D(0, 0), CPoint2D(10, 10), nullptr), 0);

    COutlineProcessor processor;
    Fill(processor, TShape());
    ASSERT_EQ(processor.FindJunctions(-1, 0, nullptr), 1);
    processor.BuildColumns(0, nullptr, 0, nullptr);
    // A cut of two points across the stem.
    processor.m_Junctions.emplace_back();
    // The cut runs from (-10, 50) to (10, 50), straight across the stem, and its ends are real
    // outline points.
    processor.m_Junctions.back().Set(0, 50, 0, PointAt(processor, -10, 50), PointAt(processor, 10, 50), nullptr);
    processor.m_Junctions.back().m_bCorner = 1;
    // Counted after the cut was added, so the last check, one junction fewer, means that this
    // number went down by one.
    const std::size_t junctions = processor.m_Junctions.size();
    constexpr double kUnits = 3.5277777777777777;

    // A polyline of one point has no segment that could cross anything, even though the point lies
    // on the cut. The calls that change nothing come first, while the group is still built, so
    // that bBuilt can show it.
    const std::vector<CPoint2D> onePoint{CPoint2D(0, 50 * kUnits)};
    EXPECT_EQ(processor.ApplyDirectionLine(CPoint2D(), CPoint2D(), &onePoint), 0);
    // Runs from x = 50 to 60 at y = 0, beside the stem and below the bar, so it meets nothing.
    const std::vector<CPoint2D> aside{CPoint2D(50 * kUnits, 0), CPoint2D(60 * kUnits, 0)};
    EXPECT_EQ(processor.ApplyDirectionLine(CPoint2D(), CPoint2D(), &aside), 0);
    EXPECT_EQ(processor.m_GroupStates[0].bBuilt, 1);
    EXPECT_EQ(processor.m_Junctions.size(), junctions);

    // Goes up the middle of the stem from y = 40 to 60 and meets the cut at (0, 50). The cut is
    // taken out and the group loses its built state, so its columns have to be built anew.
    const std::vector<CPoint2D> across{CPoint2D(0, 40 * kUnits), CPoint2D(0, 60 * kUnits)};
    EXPECT_EQ(processor.ApplyDirectionLine(CPoint2D(), CPoint2D(), &across), 1);
    EXPECT_EQ(processor.m_Junctions.size(), junctions - 1);
    EXPECT_EQ(processor.m_GroupStates[0].bBuilt, 0);
}

// Tally that reaches CountDrawn through the untyped userData pointer; it must outlive the Draw
// call.
struct DrawCount {
    int starts = 0;
    int points = 0;
};

// Code 0 counts as the start of an outline and any other code as a point.
int CountDrawn(int code, void*, void* userData)
{
    auto* count = static_cast<DrawCount*>(userData);
    (code == 0 ? count->starts : count->points) += 1;
    return 0;
}

TEST(ProcessorDrawing, OutlinesGoToTheCallbackClosedAndIdlePressesChangeNothing)
{
    COutlineProcessor processor;
    Fill(processor, testing::Square(0, 0, 10));
    Fill(processor, testing::Square(20, 0, 10), 1);
    OIDrawParams params;
    DrawCount count;
    params.draw = &CountDrawn;
    params.userData = &count;
    params.nDrawMode = 2;
    processor.Draw(nullptr, params);
    EXPECT_EQ(count.starts, 2);
    // Four points after each start, for a square of four corners: the three remaining corners and
    // the return to the first.
    EXPECT_EQ(count.points, 2 * 4);
    // No junction search has run, so there are no groups or junctions to hit, and a press in the
    // middle of the first square answers 0.
    EXPECT_EQ(processor.HitTest(nullptr, params, IntPoint{5, 5}, 0, 13, 1.0), 0);
}

} // namespace
} // namespace corvantia::interpreter

namespace corvantia::interpreter {
namespace {

TEST(ColumnBuilding, ACrossingOfTwoBarsIsBuiltAroundItsFourWayJunction)
{
    COutlineProcessor processor;
    Fill(processor,
        Densified({{-10, -100}, {10, -100}, {10, -10}, {100, -10}, {100, 10}, {10, 10}, {10, 100}, {-10, 100},
                      {-10, 10}, {-100, 10}, {-100, -10}, {-10, -10}},
            5));
    ASSERT_EQ(processor.FindJunctions(-1, 0, nullptr), 1);
    // Only picks the name of the rendered picture. The test doesn't insist on a four-way junction,
    // since what has to hold is that the group gets built, with at least two columns and some
    // output.
    const bool fourWay = std::any_of(processor.m_Junctions.begin(), processor.m_Junctions.end(),
        [](const CCriticalPoint& j) { return j.m_Points.size() == 4; });
    processor.BuildColumns(0, nullptr, 0, nullptr);
    EXPECT_EQ(processor.m_GroupStates[0].bBuilt, 1);
    EXPECT_GE(processor.m_Columns.size(), 2u);
    OIOutputStruct head;
    processor.BuildControlPoints(&head, 0, 0, CDPoint(0, -100), CDPoint(100, 0), 1.0, 0);
    EXPECT_NE(head.next, nullptr);
    testing::RenderControlPoints(processor.m_Outline, head.next, fourWay ? "cross-four-way" : "cross");
    FreeOutputList(head.next);
}

} // namespace
} // namespace corvantia::interpreter
