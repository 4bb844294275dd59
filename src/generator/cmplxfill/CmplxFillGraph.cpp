/*
 * Splits the scan rows of one complex fill layer into regions, stacks of rows that each have one
 * left and one right end, and links each region to its neighbours above and below. The constructor
 * derives the row grid and the mode flags; `BuildRegions` then tidies the row ends in the outline
 * set and sweeps the rows from bottom to top. The event sweep is tried first and gives up on any
 * mismatch between events and rows, after which the overlap sweep compares neighbouring rows
 * instead. `AdjustRowEnds` changes the finished regions, so it has to run after `BuildRegions`.
 * Both sweeps keep their open regions ordered from left to right, and positions in that list stand
 * for pairs of row ends.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"

#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/columns/RandomStitchOffset.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kSequinSubtype = 213;
constexpr int kDecorativeSubtype = 209;
constexpr int kPatternSubtype = 106;
/// Underlays whose rows lie further apart than this are planned through the corners of their regions.
constexpr double kWideUnderlaySpacing = 10.0;
/// The column end mode that makes a complex fill sew in a single pass.
/// Neighbouring crossings closer than this are widened to a 2-unit segment.
constexpr double kNarrowestSegment = 1.0;

/// One region being built by a sweep.
using OpenList = std::vector<std::unique_ptr<CFillRegion>>;

// Puts the entries of `with` in the slot that `from` held, so the order of the neighbours is kept.
// A list without `from` stays unchanged, and an empty `with` simply removes it.
void Replace(std::vector<CFillRegion*>& list, CFillRegion* from, const std::vector<CFillRegion*>& with)
{
    const auto at = std::find(list.begin(), list.end(), from);
    if (at == list.end())
        return;
    // The index is taken before the erase because erasing invalidates `at`.
    const std::ptrdiff_t index = at - list.begin();
    list.erase(at);
    list.insert(list.begin() + index, with.begin(), with.end());
}

} // namespace

bool IsSinglePass(const CStitchParam& record)
{
    return record.m_nColumnEndMode == kComplexFillSinglePass;
}

CCmplxFillGraph::CCmplxFillGraph(CFillOutlineSet& set, CGeneratorContext& context)
    : m_set(&set), m_context(&context), m_kind(set.Kind()), m_underlayCode(set.UnderlayCode())
{
    const CStitchParam& record = context.Record();
    // Without rows both the half spacing and the step become 0, which `BuildRegions` takes as
    // nothing to build.
    m_halfSpacing = set.Rows().empty() ? 0.0 : set.RowSpacing() * 0.5;
    m_step = m_halfSpacing / set.RowSubdivision();
    // The outline's extremes are rounded inwards to multiples of the step. With a half spacing of
    // 2 and a subdivision of 2 the step is 1, so an outline from 3.4 to 9.7 has its bottom row at
    // 4 and its top row at 9.
    if (m_step > 0.0) {
        m_bottomRowY = std::ceil(set.BottomMost().y / m_step) * m_step;
        m_topRowY = std::floor(set.TopMost().y / m_step) * m_step;
    }
    // Kind 1 reads the first underlay's values and any other non-zero kind the second's. For kind
    // 0 the three members keep their initial -1.
    if (m_kind != 0) {
        const CStitchParam::UnderlayValues& values = m_kind == 1 ? record.m_underlay1 : record.m_underlay2;
        m_underlayMargin = values[CStitchParam::kUnderlayBorderMargin];
        m_underlaySpacing = values[CStitchParam::kUnderlaySpacing];
        m_underlayStitchLength = values[CStitchParam::kUnderlayStitchLength];
    }
    const int subtype = record.m_nStitchKind;
    m_decorative
        = subtype == kSequinSubtype || subtype == kDecorativeSubtype || (record.m_nFlags & StitchFlag::kTrapunto) != 0
        ? 1
        : 0;
    // Needs `m_decorative` and `m_underlaySpacing`, so it comes after both. The event sweep reads
    // the flag while it opens and closes regions, so it must be settled before `BuildRegions`
    // runs.
    m_linkedEnds = m_decorative || (m_kind != 0 && m_underlaySpacing > kWideUnderlaySpacing) || IsSinglePass(record)
        || m_underlayCode == 2;
    // Child areas count only for a top layer (kind 0), and a single child that is not a hole is
    // enough to set the flag.
    if (m_kind == 0 && subtype != kPatternSubtype && subtype != kDecorativeSubtype && record.m_pAreaParams)
        for (const CFillOutlineParams* child : record.m_pAreaParams->m_children)
            if (child && child->m_nOutlineType != OutlineType::kHole)
                m_splitChildren = true;
    // The record holds a percentage: 110 becomes a factor of 1.1.
    m_rowWidthFactor = record.m_dXPullComp * 0.01;
    m_rowEndExtension = record.m_dXPullOffset;
}

// Defined here because the header only forward-declares `CRegionStitcher`, and destroying the
// `unique_ptr` to it needs the complete type.
CCmplxFillGraph::~CCmplxFillGraph() = default;

const CStitchParam& CCmplxFillGraph::Record() const
{
    return m_context->Record();
}

void CCmplxFillGraph::SetTravelGraph(std::unique_ptr<CCmplxFillGraph> graph, int divisor)
{
    m_travelGraph = std::move(graph);
    m_travelDivisor = divisor;
}

// Works on the crossings in pairs and leaves every pair in order and at least one unit wide. This
// changes the rows of the outline set itself, not a copy.
void CCmplxFillGraph::CleanRowEnds()
{
    for (std::vector<double>& row : m_set->Rows())
        for (std::size_t k = 0; k + 1 < row.size(); k += 2) {
            // A reversed pair collapses onto its right value and is then widened below: 8 and 3
            // become 3 and 3, then 2 and 4.
            if (row[k] > row[k + 1])
                row[k] = row[k + 1];
            if (row[k + 1] - row[k] < kNarrowestSegment) {
                // The left end is saved first because both new ends are measured from it. A pair
                // at 5.0 and 5.4 becomes 4.0 and 6.0.
                const double left = row[k];
                row[k] = left - 1.0;
                row[k + 1] = left + 1.0;
            }
        }
}

// Moves only the outermost two ends of each row, so the ends at inner gaps stay where the outline
// crosses them. Underlays and records with neither side flag are left alone.
void CCmplxFillGraph::RandomiseRowEnds()
{
    const CStitchParam& record = Record();
    const int sides = record.m_nFlags & (StitchFlag::kRandomOffsetSideA | StitchFlag::kRandomOffsetSideB);
    if (m_kind != 0 || sides == 0)
        return;
    CRandomStitchOffset random;
    if (!random.Init(sides - 1, record.m_dEdgeWidth * 0.01))
        return;
    for (std::vector<double>& row : m_set->Rows()) {
        if (row.size() < 2)
            continue;
        // Only the x values are written back, so the points can carry 0 as their height.
        CPoint2D first(row.front(), 0.0);
        CPoint2D last(row.back(), 0.0);
        random.Apply(first, last);
        row.front() = first.x;
        row.back() = last.x;
    }
}

void CCmplxFillGraph::BuildRegions()
{
    // Written as a negated comparison so that a step that is not a number is refused as well as
    // zero or a negative one.
    if (m_set->Rows().empty() || !(m_step > 0.0))
        return;
    // Cleaning comes first, so the random offsets start from ordered ends.
    CleanRowEnds();
    RandomiseRowEnds();
    const bool hasEvents = !m_set->Events().empty();
    // Success ends the build here, and `m_fallback` stays 0 to show that the regions come from
    // events.
    if (hasEvents && EventSweep()) {
        RemoveEmptyRegions();
        return;
    }
    // An abandoned event sweep may have stored closed regions and added corners and links already.
    // Both are dropped so that the overlap sweep starts from nothing.
    m_regions.clear();
    m_routeGraph.Clear();
    // The overlap sweep's regions have no corners to lead a single pass over: such a fill sews nothing.
    if (hasEvents && IsSinglePass(Record()))
        return;
    m_fallback = 1;
    // The events may still point to regions that were just destroyed, so they go before anything
    // can follow those pointers.
    m_set->Events().clear();
    OverlapSweep();
}

// Takes the events in batches of equal height, adds the rows up to each batch to the open regions,
// then lets the batch open, close, split or merge regions. Returns false as soon as a row or event
// does not fit the open regions; the regions and links made so far then remain for the caller to
// clear.
bool CCmplxFillGraph::EventSweep()
{
    const std::vector<std::vector<double>>& rows = m_set->Rows();
    const std::vector<std::vector<double>>& eventCrossings = m_set->EventCrossings();
    std::vector<FillEvent>& events = m_set->Events();
    const int subdivision = m_set->RowSubdivision();
    const int rowCount = static_cast<int>(rows.size());
    OpenList open;

    // Inserts a region at a position of the left-to-right list. The returned raw pointer stays
    // valid when the list shifts or the region moves to `m_regions`, because only the owning
    // pointer moves.
    const auto openAt = [&](std::size_t position, int fillRow) -> CFillRegion* {
        auto region = std::make_unique<CFillRegion>(*this);
        region->bottomRowY = m_bottomRowY;
        region->topRowY = m_topRowY;
        region->halfSpacing = m_halfSpacing;
        region->firstFillRow = fillRow;
        region->subdivision = subdivision;
        // -1 marks that no scan row has been added yet; `addRow` replaces it with the first one.
        region->firstScanRow = -1;
        CFillRegion* raw = region.get();
        open.insert(open.begin() + static_cast<std::ptrdiff_t>(std::min(position, open.size())), std::move(region));
        if (m_linkedEnds)
            AddCorners(raw, RouteNodeEnd::kFirstRow);
        return raw;
    };
    // Ends a region just below `fillRow` and moves it to `m_regions`. The first row is counted
    // back from the number of rows held: closing at fill row 7 with 3 rows gives rows 4 to 6. With
    // no rows the last row ends up one below the first, which `RemoveEmptyRegions` looks for.
    const auto closeAt = [&](std::size_t position, int fillRow) -> CFillRegion* {
        std::unique_ptr<CFillRegion> region = std::move(open[position]);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(position));
        region->lastFillRow = fillRow - 1;
        region->firstFillRow = fillRow - region->RowCount();
        if (region->firstScanRow < 0)
            region->firstScanRow = 0;
        CFillRegion* raw = region.get();
        m_regions.push_back(std::move(region));
        if (m_linkedEnds && raw->RowCount() > 1)
            AddCorners(raw, RouteNodeEnd::kLastRow);
        return raw;
    };
    // Gives the k-th pair of crossings to the k-th open region. The caller must have checked that
    // the row has exactly two crossings per open region, as nothing is checked here.
    const auto addRow = [&](int row) {
        const std::vector<double>& crossings = rows[static_cast<std::size_t>(row)];
        for (std::size_t k = 0; k < open.size(); ++k) {
            CFillRegion& region = *open[k];
            const double left = crossings[2 * k];
            const double right = crossings[2 * k + 1];
            if (region.firstScanRow < 0)
                region.firstScanRow = row;
            region.scanLeft.push_back(left);
            region.scanRight.push_back(right);
            // Every scan row goes into the scan ends, but only each `subdivision`-th one is also a
            // fill row.
            if (row % subdivision == 0) {
                region.fillLeft.push_back(left);
                region.fillRight.push_back(right);
            }
        }
    };

    // The last scan row already handed out; each batch continues with the one after it.
    int previousW = -1;
    for (std::size_t batch = 0; batch < events.size();) {
        std::size_t batchEnd = batch + 1;
        // Heights are compared exactly, so only neighbouring events with identical y share a
        // batch. The events therefore have to be sorted by height.
        while (batchEnd < events.size() && events[batchEnd].position.y == events[batch].position.y)
            ++batchEnd;
        // The last scan row at or below the events: with the bottom row at 4 and a step of 1,
        // events at 6.5 give row 2. The first batch uses -1, since no region is open before it.
        int w = batch == 0 ? -1 : static_cast<int>(std::floor((events[batch].position.y - m_bottomRowY) / m_step));
        if (batch != 0)
            w = std::clamp(w, 0, rowCount - 1);
        for (int row = previousW + 1; row <= w; ++row) {
            // A row fits when it has one pair per open region. Only the last row of the range may
            // fail to fit, since a row at the height of the events can already show their effect;
            // a misfit further down ends the sweep.
            if (rows[static_cast<std::size_t>(row)].size() == 2 * open.size()) {
                addRow(row);
            } else if (row == w) {
                w = row - 1; // this row opens the next range, once the events have been applied
            } else {
                return false;
            }
        }
        // The first fill row above the rows handed out: with a subdivision of 2, scan row 5 gives
        // 5 / 2 + 1 = 3. A negative `w` is handled apart because integer division truncates -1 / 2
        // to 0, which would give 1 instead of 0.
        const int fillRow = (w < 0 ? -1 : w / subdivision) + 1;
        // Counts the regions this batch has taken away so far, by closing or merging. Crossing
        // indices still include those pairs, so later positions are lowered by it: a lower index
        // of 4 after one closing gives 4 / 2 - 1 = 1.
        int closed = 0;
        for (std::size_t e = batch; e < batchEnd; ++e) {
            FillEvent& event = events[e];
            if (e >= eventCrossings.size())
                return false;
            const std::vector<double>& crossings = eventCrossings[e];
            const int j = event.crossingIndex;
            if (j < 0 || static_cast<std::size_t>(j) >= crossings.size())
                return false;
            const std::size_t uj = static_cast<std::size_t>(j);
            // The event's second crossing is the nearer neighbour of crossing `j`, the left one on
            // a tie. For crossings 10, 20, 21 and `j` = 1 it is index 2, as 1 is less than 9 or
            // 10.
            int partner = j - 1;
            if (j == 0
                || (uj + 1 < crossings.size()
                    && std::fabs(crossings[uj + 1] - crossings[uj]) < std::fabs(crossings[uj] - crossings[uj - 1])))
                partner = j + 1;
            if (partner < 0 || static_cast<std::size_t>(partner) >= crossings.size())
                return false;
            const int lower = std::min(j, partner);
            const int position = lower / 2 - closed;
            // An even lower index means the pair is the left and right end of one region, so that
            // region starts or ends here. An odd one means the pair bounds the gap between two
            // regions, so they merge or split.
            const bool even = lower % 2 == 0;
            if (event.kind == FillEvent::kClosing) {
                if (even) {
                    if (position < 0 || static_cast<std::size_t>(position) >= open.size())
                        return false;
                    event.first = closeAt(static_cast<std::size_t>(position), fillRow);
                    if (m_decorative)
                        AddLink(event.first, RouteNodeSide::kLeft, event.first, RouteNodeSide::kRight,
                            RouteEdgeKind::kGapAbove, event.position);
                    ++closed;
                } else {
                    if (position < 0 || static_cast<std::size_t>(position) + 1 >= open.size())
                        return false;
                    // The merged region takes the slot of the left one, which pushes the two old
                    // regions to the next positions. Closing the left one moves the right one into
                    // the same place, hence `position + 1` twice.
                    CFillRegion* merged = openAt(static_cast<std::size_t>(position), fillRow);
                    CFillRegion* m = closeAt(static_cast<std::size_t>(position) + 1, fillRow);
                    CFillRegion* o = closeAt(static_cast<std::size_t>(position) + 1, fillRow);
                    m->above.push_back(merged);
                    o->above.push_back(merged);
                    merged->below = {m, o};
                    event.first = m;
                    event.second = o;
                    if (m_linkedEnds) {
                        AddLink(m, RouteNodeSide::kRight, o, RouteNodeSide::kLeft, RouteEdgeKind::kGapAbove,
                            event.position);
                        AddLink(m, RouteNodeSide::kLeft, merged, RouteNodeSide::kLeft, RouteEdgeKind::kSplit,
                            event.position);
                        AddLink(o, RouteNodeSide::kRight, merged, RouteNodeSide::kRight, RouteEdgeKind::kSplit,
                            event.position);
                    }
                    ++closed;
                }
            } else if (even) {
                if (position < 0)
                    return false;
                event.first = openAt(static_cast<std::size_t>(position), fillRow);
                if (m_decorative)
                    AddLink(event.first, RouteNodeSide::kLeft, event.first, RouteNodeSide::kRight,
                        RouteEdgeKind::kGapBelow, event.position);
            } else {
                if (position < 0 || static_cast<std::size_t>(position) >= open.size())
                    return false;
                // The right part is opened first and the left part then inserted before it, which
                // leaves the order left, right, old region. The old region is therefore closed at
                // `position + 2`.
                CFillRegion* o = openAt(static_cast<std::size_t>(position), fillRow);
                CFillRegion* m = openAt(static_cast<std::size_t>(position), fillRow);
                CFillRegion* split = closeAt(static_cast<std::size_t>(position) + 2, fillRow);
                m->below.push_back(split);
                o->below.push_back(split);
                split->above = {m, o};
                event.first = m;
                event.second = o;
                if (m_linkedEnds) {
                    AddLink(
                        m, RouteNodeSide::kRight, o, RouteNodeSide::kLeft, RouteEdgeKind::kGapBelow, event.position);
                    AddLink(
                        split, RouteNodeSide::kLeft, m, RouteNodeSide::kLeft, RouteEdgeKind::kSplit, event.position);
                    AddLink(
                        split, RouteNodeSide::kRight, o, RouteNodeSide::kRight, RouteEdgeKind::kSplit, event.position);
                }
            }
        }
        previousW = w;
        batch = batchEnd;
    }
    // Rows above the last event, and regions that no event closed, end at the top.
    for (int row = previousW + 1; row < rowCount; ++row) {
        if (rows[static_cast<std::size_t>(row)].size() != 2 * open.size())
            return false;
        addRow(row);
    }
    // One past the highest fill row: 7 scan rows with a subdivision of 2 give 6 / 2 + 1 = 4, so
    // the regions still open end at fill row 3.
    const int topFillRow = (rowCount - 1) / subdivision + 1;
    while (!open.empty())
        closeAt(0, topFillRow);
    return true;
}

// Takes out regions that received no rows, as happens when two batches of events fall between the
// same rows, and joins their neighbours directly. The index does not advance after an erase,
// because the next region has moved into its place.
void CCmplxFillGraph::RemoveEmptyRegions()
{
    for (std::size_t i = 0; i < m_regions.size();) {
        CFillRegion* region = m_regions[i].get();
        const bool empty = region->lastFillRow < region->firstFillRow && region->scanLeft.empty();
        // An empty region can be bypassed only when one side has exactly one neighbour, which then
        // takes over all links of the other side. Otherwise it stays, so later code can still meet
        // regions without rows.
        if (!empty || (region->below.size() != 1 && region->above.size() != 1)) {
            ++i;
            continue;
        }
        if (region->below.size() == 1) {
            CFillRegion* under = region->below.front();
            for (CFillRegion* over : region->above)
                std::replace(over->below.begin(), over->below.end(), region, under);
            // The region's upper neighbours take its slot in the list of the one below, which
            // keeps that list in order.
            Replace(under->above, region, region->above);
        } else {
            CFillRegion* over = region->above.front();
            for (CFillRegion* under : region->below)
                std::replace(under->above.begin(), under->above.end(), region, over);
            Replace(over->below, region, region->below);
        }
        // Events that name the region are pointed elsewhere or cleared before it is destroyed.
        for (FillEvent& event : m_set->Events())
            if (event.first == region || event.second == region) {
                const std::vector<CFillRegion*>& next
                    = event.kind == FillEvent::kClosing ? region->below : region->above;
                if (!region->above.empty() && !region->below.empty()) {
                    event.first = next.back();
                    event.second = next.front();
                } else {
                    event.first = nullptr;
                    event.second = nullptr;
                }
            }
        // The corners refer to the region, so they go while it still exists.
        DropCorners(region);
        m_regions.erase(m_regions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Builds regions without events: a region continues while its last segment overlaps exactly one
// segment of the next row and that segment overlaps no other open region. Every other case closes
// regions and opens new ones. It fills only the fill row ends, not the scan row ends.
void CCmplxFillGraph::OverlapSweep()
{
    // The sweep keeps every subdivision-th scan row, so that its rows are fill rows one half spacing apart.
    const std::vector<std::vector<double>>& scanRows = m_set->Rows();
    const std::size_t subdivision = static_cast<std::size_t>(m_set->RowSubdivision());
    std::vector<const std::vector<double>*> rows;
    for (std::size_t r = 0; r < scanRows.size(); r += subdivision)
        rows.push_back(&scanRows[r]);
    if (rows.empty())
        return;

    struct Open {
        std::unique_ptr<CFillRegion> region;
        int openedAt = 0;
        double left = 0.0;
        double right = 0.0;
    };
    std::vector<Open> open;
    const auto make = [&](int row, double left, double right) {
        auto region = std::make_unique<CFillRegion>(*this);
        region->bottomRowY = m_bottomRowY;
        region->topRowY = m_topRowY;
        region->halfSpacing = m_halfSpacing;
        region->firstFillRow = row;
        region->fillLeft.push_back(left);
        region->fillRight.push_back(right);
        return Open{std::move(region), row, left, right};
    };
    // Stores a region with its row range, counted back from the last row by the number of rows it
    // holds. A region that is turned away here is destroyed with its entry.
    const auto finish = [&](Open& entry, int lastRow) {
        CFillRegion& region = *entry.region;
        if (lastRow == entry.openedAt - 1 || region.RowCount() == 0)
            return;
        region.lastFillRow = lastRow;
        region.firstFillRow = lastRow - region.RowCount() + 1;
        m_regions.push_back(std::move(entry.region));
    };
    const std::vector<double>& first = *rows.front();
    for (std::size_t k = 0; k + 1 < first.size(); k += 2)
        open.push_back(make(0, first[k], first[k + 1]));

    const int rowCount = static_cast<int>(rows.size());
    // Starts above the row that opened the first regions and stops before the last row, which is
    // handled separately after the loop.
    for (int r = 1; r + 1 < rowCount; ++r) {
        const std::vector<double>& row = *rows[static_cast<std::size_t>(r)];
        const std::size_t segments = row.size() / 2;
        std::vector<std::vector<std::size_t>> overlaps(open.size());
        for (std::size_t o = 0; o < open.size(); ++o)
            for (std::size_t s = 0; s < segments; ++s)
                if (row[2 * s] < open[o].right && row[2 * s + 1] > open[o].left)
                    overlaps[o].push_back(s);
        std::vector<bool> closing(open.size(), false);
        std::vector<Open> fresh(segments);
        std::vector<bool> made(segments, false);
        // Creates the region of a segment on first request and returns the same one afterwards, so
        // several regions that close into one segment all link to a single new region.
        const auto freshFor = [&](std::size_t s) -> CFillRegion* {
            if (!made[s]) {
                fresh[s] = make(r, row[2 * s], row[2 * s + 1]);
                made[s] = true;
            }
            return fresh[s].region.get();
        };
        for (std::size_t o = 0; o < open.size(); ++o) {
            // No overlap means the region ends here, and two or more mean that it splits.
            if (overlaps[o].size() == 1)
                continue;
            closing[o] = true;
            for (std::size_t s : overlaps[o]) {
                CFillRegion* next = freshFor(s);
                next->below.push_back(open[o].region.get());
                open[o].region->above.push_back(next);
            }
        }
        for (std::size_t s = 0; s < segments; ++s) {
            std::vector<std::size_t> over;
            for (std::size_t o = 0; o < open.size(); ++o)
                if (std::find(overlaps[o].begin(), overlaps[o].end(), s) != overlaps[o].end())
                    over.push_back(o);
            // Several open regions meet in this segment. Those with more than one overlap were
            // linked to the new region in the loop above, so only those with a single overlap are
            // linked here, which avoids double links.
            if (over.size() > 1) {
                CFillRegion* next = freshFor(s);
                for (std::size_t o : over)
                    if (overlaps[o].size() == 1) {
                        closing[o] = true;
                        next->below.push_back(open[o].region.get());
                        open[o].region->above.push_back(next);
                    }
            } else if (over.empty()) {
                freshFor(s);
            }
        }
        // Runs backwards so that an erase does not shift the indices still to be visited.
        for (std::size_t o = open.size(); o-- > 0;) {
            if (!closing[o])
                continue;
            Open entry = std::move(open[o]);
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(o));
            // A region of one row without neighbours is dropped. Nothing links to it, so it can be
            // destroyed without leaving a pointer behind.
            if (r == entry.openedAt + 1 && entry.region->above.empty() && entry.region->below.empty())
                continue;
            finish(entry, r - 1);
        }
        // Each segment now belongs either to one surviving region or to one new one, so inserting
        // in rising order puts each new region at the index of its segment.
        for (std::size_t s = 0; s < segments; ++s)
            if (made[s])
                open.insert(open.begin() + static_cast<std::ptrdiff_t>(std::min(s, open.size())), std::move(fresh[s]));
        // Every open region takes the segment it continues into; a new region already holds its own.
        for (Open& entry : open) {
            if (entry.openedAt == r)
                continue;
            for (std::size_t s = 0; s < segments; ++s)
                if (row[2 * s] < entry.right && row[2 * s + 1] > entry.left) {
                    entry.region->fillLeft.push_back(row[2 * s]);
                    entry.region->fillRight.push_back(row[2 * s + 1]);
                    entry.left = row[2 * s];
                    entry.right = row[2 * s + 1];
                    break;
                }
        }
    }
    // The last row opens, splits and merges nothing. An open region either takes a segment that
    // overlaps it or ends one row lower, and a segment that no open region overlaps is left out.
    const int last = rowCount - 1;
    if (rowCount >= 2) {
        const std::vector<double>& row = *rows.back();
        std::size_t cursor = 0;
        for (Open& entry : open) {
            bool found = false;
            for (std::size_t s = cursor; 2 * s + 1 < row.size(); ++s)
                if (row[2 * s] < entry.right && row[2 * s + 1] > entry.left) {
                    entry.region->fillLeft.push_back(row[2 * s]);
                    entry.region->fillRight.push_back(row[2 * s + 1]);
                    ++cursor;
                    found = true;
                    break;
                }
            finish(entry, found ? last : last - 1);
        }
    } else {
        for (Open& entry : open)
            finish(entry, last);
    }
}

// Applies the pull compensation to a top layer, and insets the rows of underlays and single-pass
// fills instead. The ends are changed in place, so a second call would widen the rows again.
void CCmplxFillGraph::AdjustRowEnds()
{
    if (m_kind == 0 && !IsSinglePass(Record())) {
        for (const std::unique_ptr<CFillRegion>& region : m_regions) {
            const auto widen = [this](std::vector<double>& left, std::vector<double>& right) {
                for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
                    const double w = right[i] - left[i];
                    // Half of the added width goes to each side, so the middle of the row stays
                    // put. A row 100 wide with a factor of 1.1 and an extension of 2 gives (110 -
                    // 100 + 4) / 2 = 7 per side and ends up 114 wide.
                    const double f = (w * m_rowWidthFactor - w + 2.0 * m_rowEndExtension) / 2.0;
                    left[i] -= f;
                    right[i] += f;
                }
            };
            widen(region->fillLeft, region->fillRight);
            widen(region->scanLeft, region->scanRight);
        }
        return;
    }
    InsetUnderlayRows();
}

} // namespace corvantia
