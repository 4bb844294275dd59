/*
 * Turns an ordered set of fill regions into sewing through one stitcher that the graph owns.
 * BuildStitchJobs fills m_jobs from the route plan when there is one and from the region sequence
 * otherwise, and EmitStitchJobs replays that list as travel runs (pass jobs) and sewn rows (stitch
 * jobs). Routes with linked ends and decorative sequences are the exception: BuildStitchJobs sews
 * them at once and adds no jobs for them. The stitcher is created on demand and released at the
 * end of EmitStitchJobs, while the switches for lead-in, turn and exit end are shared state that
 * changes as the jobs are sewn. Underlay fills also have their rows shortened here to keep clear
 * of the outline.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionJoiner.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// These are compared with the record's m_nStitchKind to choose the stitcher. The pattern and
// decorative values also switch off the interior lead-in in JoinFirstJob and EmitStitchJobs.
constexpr int kPatternSubtype = 106;
constexpr int kDecorativeSubtype = 209;
constexpr int kProfileSubtype = 208;
constexpr double kPi = 3.141592654;
/// Underlay rows line their penetrations up across the rows.
constexpr int kUnderlayRowsCode = 4;
/// A lead-out run shorter than this is not sewn.
constexpr double kShortestLeadOut = 5.0;
/// A single pass keeps this far from the outline: its regions lose their end rows over this height, and each row
/// at least the shortest row long is shortened by the end inset at both ends.
constexpr double kSinglePassEndCut = 30.0;
constexpr double kSinglePassShortestRow = 20.0;
constexpr double kSinglePassEndInset = 10.0;

// A job going up enters its region at the bottom end, and any other job at the top. ExitEndOf is
// the mirror image, so the exit end of one job and the entry end of the next bound the gap that
// has to be travelled.
int EntryEndOf(int direction)
{
    return direction == StitchJob::kUp ? RegionEnd::kBottom : RegionEnd::kTop;
}

int ExitEndOf(int direction)
{
    return direction == StitchJob::kUp ? RegionEnd::kTop : RegionEnd::kBottom;
}

} // namespace

// The order of the tests matters: split children take the nested stitcher whatever the stitch
// kind, and the pattern and profile stitchers need m_kind 0. Everything else falls to the grid
// stitcher.
void CCmplxFillGraph::CreateStitcher()
{
    const int subtype = Record().m_nStitchKind;
    if (m_splitChildren)
        m_stitcher = std::make_unique<CNestedRegionStitcher>(*m_context, m_set);
    else if (m_kind == 0 && (subtype == kPatternSubtype || subtype == kDecorativeSubtype))
        m_stitcher = std::make_unique<CPatternRegionStitcher>(*m_context, m_set);
    else if (m_kind == 0 && subtype == kProfileSubtype)
        m_stitcher = std::make_unique<CProfileRegionStitcher>(*m_context, m_set);
    else
        m_stitcher = std::make_unique<CGridRegionStitcher>(*m_context, m_set);
    if (IsUnderlay()) {
        m_stitcher->SetRowsPerCycleCode(kUnderlayRowsCode);
        m_stitcher->SetMode(0);
        // Degrees to radians: 90 times pi / 180 is about 1.5708, a right angle.
        m_stitcher->SetPatternAngle(kPi * 90.0 * 0.005555555555555556);
        m_stitcher->SetStitchLength(Record().m_underlay1[CStitchParam::kUnderlayStitchLength]);
    }
    ResetStitcher();
}

// Returns the stitcher to the start of the row grid. CreateStitcher ends with this call, and
// SetStartPoint uses it to go on with a stitcher that already exists.
void CCmplxFillGraph::ResetStitcher()
{
    // An underlay sews at its own stitch length. The grid is laid out at that length, and because preparing
    // normalises the fill's own stitch length, the underlay's is given again once the stitcher is prepared.
    if (IsUnderlay())
        m_stitcher->SetStitchLength(m_underlayStitchLength);
    m_stitcher->Prepare();
    if (IsUnderlay())
        m_stitcher->SetStitchLength(m_underlayStitchLength);
    m_stitcher->SetRowSpacing(m_halfSpacing);
    m_stitcher->SetOrigin({0.0, 0.0});
    m_stitcher->SetRowAngle(m_set->RowAngle());
}

// Ownership passes to the caller and m_stitcher is left null. The methods here that check for null
// then create a new stitcher when they next need one.
std::unique_ptr<CRegionStitcher> CCmplxFillGraph::TakeStitcher()
{
    return std::move(m_stitcher);
}

// Any stitcher still held is destroyed. The new one is taken as it is, without a reset, so its
// position and settings carry on.
void CCmplxFillGraph::GiveStitcher(std::unique_ptr<CRegionStitcher> stitcher)
{
    m_stitcher = std::move(stitcher);
}

// The choice is made afresh by CreateStitcher, so the result is a grid stitcher only if
// m_splitChildren, m_kind and the stitch kind lead to one at the time of the call.
void CCmplxFillGraph::UseGridStitcher()
{
    m_stitcher.reset();
    CreateStitcher();
}

void CCmplxFillGraph::SetStartPoint(const CPoint2D& point)
{
    // Both branches end in ResetStitcher, so the point set below is not overwritten by a later
    // reset.
    if (!m_stitcher)
        CreateStitcher();
    else
        ResetStitcher();
    // The point is passed on only if the record already holds stitches. For the first stitches of
    // a record the stitcher keeps the position the reset gave it.
    if (!Record().m_pStitches->empty())
        m_stitcher->SetCurrentRowPoint(point);
}

// A planned route takes precedence over the region sequence. With linked ends it is sewn here
// directly, which is why this case needs a stitcher already and why EmitStitchJobs later only
// releases it.
void CCmplxFillGraph::BuildStitchJobs()
{
    if (m_routePlanned && m_linkedEnds) {
        if (!m_stitcher)
            CreateStitcher();
        StitchRouteDirect();
        return;
    }
    if (m_routePlanned) {
        JobsFromPlan();
        LinkOverlaps();
        return;
    }
    m_jobs.clear();
    if (m_sequence.empty())
        return;
    if (m_decorative) {
        SewDecorativeSequence();
        return;
    }
    // The whole sequence is marked before the first region is worked, so the calls made for an
    // early region already find the later ones marked.
    for (CFillRegion* region : m_sequence)
        region->started = 1;
    int direction = m_startAtBottom ? StitchJob::kUp : StitchJob::kDown;
    for (std::size_t i = 0; i < m_sequence.size(); ++i) {
        CFillRegion* s = m_sequence[i];
        CFillRegion* n = i + 1 < m_sequence.size() ? m_sequence[i + 1] : nullptr;
        // c is the way the needle must leave this region: towards the next one, or for the last
        // region towards the end where the fill exits. If neither test holds, c stays 0 and the
        // else branch below turns it into up.
        int c = 0;
        if (!n)
            c = m_endAtBottom ? StitchJob::kDown : StitchJob::kUp;
        else if (s->IsAbove(n))
            c = StitchJob::kUp;
        else if (s->IsBelow(n))
            c = StitchJob::kDown;
        // The needle comes in moving in direction but must sew moving in c. When they differ it
        // first crosses the region unsewn: entering at the bottom with the next region below, it
        // passes up and then sews down, ending beside that next region.
        if (c != direction)
            m_jobs.push_back({s, StitchJob::kPass, direction});
        if (c == StitchJob::kDown) {
            s->SequenceFromTop();
            s->SequenceFromBottom();
        } else {
            s->SequenceFromBottom();
            s->SequenceFromTop();
            c = StitchJob::kUp;
        }
        // Leaving one region upwards means entering the next from its bottom, so the exit
        // direction becomes the next entry direction.
        direction = c;
    }
    // A region that the walk could not reach (the fill falls apart into pieces) is sewn as a piece of its own.
    for (const std::unique_ptr<CFillRegion>& region : m_regions) {
        if (region->visited || region->done)
            continue;
        // A piece left out of the walk has no neighbour to lead into it, so its branches are
        // attached first and it is then sequenced from both ends.
        AttachBranches(region.get());
        region->started = 1;
        region->SequenceFromBottom();
        region->SequenceFromTop();
    }
}

// Uses the same rule for directions as BuildStitchJobs, but sews immediately. The order within a
// region is fixed: edge run if the way turns, branches at the end where sewing starts, the
// region's own rows, then the branches at the end where it leaves.
void CCmplxFillGraph::SewDecorativeSequence()
{
    // A decorative fill sews its sequence at once: each region's inner rows, then the regions beyond it
    // towards the next one through the region tree walk, with runs along a side where the way turns.
    if (!m_stitcher)
        CreateStitcher();
    int direction = m_startAtBottom ? StitchJob::kUp : StitchJob::kDown;
    for (std::size_t i = 0; i < m_sequence.size(); ++i) {
        CFillRegion* s = m_sequence[i];
        CFillRegion* n = i + 1 < m_sequence.size() ? m_sequence[i + 1] : nullptr;
        int c = 0;
        if (!n)
            c = m_endAtBottom ? StitchJob::kDown : StitchJob::kUp;
        else if (s->IsAbove(n))
            c = StitchJob::kUp;
        else if (s->IsBelow(n))
            c = StitchJob::kDown;
        // The first region counts as passed even when the way does not turn, so its starting end
        // gets a branch walk too. The edge run below still needs a real turn.
        const bool passed = c != direction || i == 0;
        if (passed) {
            const int row = c == StitchJob::kUp ? s->lastFillRow : s->firstFillRow;
            // The first region takes its side from the entry setting. Later ones take it from the
            // parity of the row at the end the needle comes in by: a last row of 7 is odd and
            // gives the right side, 8 gives the left.
            const int side = i == 0 ? (m_entrySide == 1 ? RowSide::kLeft : RowSide::kRight)
                                    : ((row % 2) != 0 ? RowSide::kRight : RowSide::kLeft);
            if (c != direction) {
                if (c == StitchJob::kUp)
                    s->EdgeRunDown(side);
                else
                    s->EdgeRunUp(side);
            }
            // The last argument is true when the needle stands at the low end of the region and
            // false at the high end. No next region is named, because the needle still has to come
            // back and sew s.
            WalkBranches(s, nullptr, side, c == StitchJob::kUp);
        }
        if (c == StitchJob::kDown) {
            if (passed)
                s->StitchInnerDown();
            else
                s->StitchAboveFirstDown();
            const int low = std::min(s->firstFillRow, s->lastFillRow);
            // Here n is given, since the walk leaves s for good and goes on towards the next
            // region in the sequence.
            WalkBranches(s, n, (low % 2) != 0 ? RowSide::kRight : RowSide::kLeft, true);
        } else {
            if (passed)
                s->StitchInnerUp();
            else
                s->StitchAllButLastUp();
            const int high = std::max(s->firstFillRow, s->lastFillRow);
            WalkBranches(s, n, (high % 2) != 0 ? RowSide::kRight : RowSide::kLeft, false);
            c = StitchJob::kUp;
        }
        direction = c;
    }
    // Pieces of the fill that the walk could not reach are sewn too.
    for (const std::unique_ptr<CFillRegion>& region : m_regions)
        if (!region->done && region->HasRows())
            region->StitchAllUp();
}

// Brings the needle from the start region to the first job when that job is a stitch job. If the
// list begins with a pass instead, EmitStitchJobs makes this journey itself, so the action test
// keeps it from being sewn twice.
void CCmplxFillGraph::JoinFirstJob()
{
    if (!m_routePlanned || m_linkedEnds || m_jobs.empty() || m_jobs.front().action != StitchJob::kStitch
        || !m_startRegion)
        return;
    if (!m_stitcher)
        CreateStitcher();
    const CStitchParam& record = Record();
    const int subtype = record.m_nStitchKind;
    const bool leadIn
        = record.m_bFillInteriorEntryExit != 0 && subtype != kPatternSubtype && subtype != kDecorativeSubtype;
    const int side = leadIn ? CRegionJoiner::kLeadInSide : (m_entrySide == 1 ? RowSide::kLeft : RowSide::kRight);
    const StitchJob& first = m_jobs.front();
    CRegionJoiner(*this).TravelBetweenEnds(m_startRegion, m_startAtBottom ? RegionEnd::kBottom : RegionEnd::kTop,
        first.region, EntryEndOf(first.direction), side);
}

// Sets m_mainStart to the first point of the first region that is really sewn and drops the jobs
// before it. If no stitch job has rows, both the point and the list stay as they were.
void CCmplxFillGraph::FindMainStart()
{
    // A graph planned over its corners begins where its planner put the start.
    if (m_linkedEnds) {
        m_mainStart = m_startPoint;
        return;
    }
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        const StitchJob& job = m_jobs[i];
        if (job.action != StitchJob::kStitch || !job.region->HasRows())
            continue;
        const CFillRegion& region = *job.region;
        // The parity is that of the absolute row number, while the points are fetched by index
        // within the region. Even rows start on the left: a job going up from row 4 starts at the
        // left point of index 0, one from row 5 at the right point.
        if (job.direction == StitchJob::kUp)
            m_mainStart = (region.firstFillRow % 2 == 0) ? region.GetLeftPoint(0) : region.GetRightPoint(0);
        else
            m_mainStart = (region.lastFillRow % 2 == 0) ? region.GetLeftPoint(region.RowCount() - 1)
                                                        : region.GetRightPoint(region.RowCount() - 1);
        // For pass, pass, stitch, i is 2 and the two passes go. The stitch job itself stays at the
        // front.
        m_jobs.erase(m_jobs.begin(), m_jobs.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// Clearing m_firstRegionSwitch makes this happen once per fill, and clearing m_turn cancels a turn
// row asked for so far. A stitcher must exist, which EmitStitchJobs ensures.
void CCmplxFillGraph::SewLeadOut(const CFillRegion& region)
{
    // After the first region the needle runs along its end row towards the exit.
    m_firstRegionSwitch = 0;
    m_turn = 0;
    CRegionJoiner joiner(*this);
    const int end = m_endAtBottom ? RegionEnd::kBottom : RegionEnd::kTop;
    const int row = joiner.EndRow(&region, end);
    const double x0 = joiner.EndX(&region, end, CRegionJoiner::ExitSide(row));
    const double left = joiner.EndX(&region, end, RowSide::kLeft);
    // std::clamp needs its lower bound not to exceed the upper one, so right is raised to left if
    // the end row is inverted.
    const double right = std::max(left, joiner.EndX(&region, end, RowSide::kRight));
    const double x1 = std::clamp(m_leadOutPoint.x, left, right);
    // With row ends at 10 and 50 and a lead-out at 70, x1 becomes 50. If the row was left at 47,
    // the run would be 3 long and is dropped, as is one of exactly 5.
    if (std::fabs(x1 - x0) <= kShortestLeadOut)
        return;
    const double y = joiner.RowHeight(row);
    m_stitcher->StitchRowSpan(y, x0, x1);
    if (!m_decorative)
        m_stitcher->AddPoint({x1, y});
}

void CCmplxFillGraph::EmitStitchJobs()
{
    if (m_routePlanned && m_linkedEnds) {
        // The route has been sewn already.
        m_stitcher.reset();
        return;
    }
    if (!m_stitcher)
        CreateStitcher();
    // Jobs without rows go before the loop, so next and previous refer to regions that have ends
    // to travel to. Both point into m_jobs, so nothing called from the loop may add or remove
    // jobs.
    std::erase_if(m_jobs, [](const StitchJob& job) { return !job.region->HasRows(); });
    const CStitchParam& record = Record();
    const int subtype = record.m_nStitchKind;
    const bool leadIn
        = record.m_bFillInteriorEntryExit != 0 && subtype != kPatternSubtype && subtype != kDecorativeSubtype;
    const int entrySide = m_entrySide == 1 ? RowSide::kLeft : RowSide::kRight;
    CRegionJoiner joiner(*this);

    const StitchJob* previous = nullptr;
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        const StitchJob& job = m_jobs[i];
        CFillRegion* region = job.region;
        const StitchJob* next = i + 1 < m_jobs.size() ? &m_jobs[i + 1] : nullptr;
        const int entryEnd = EntryEndOf(job.direction);
        // The 0 for the first job is only a filler; previousExit is read only where previous is
        // set.
        const int previousExit = previous ? ExitEndOf(previous->direction) : 0;
        // A list that opens with a pass in another region than the start region needs a journey
        // there first. The lead-in run along the end row is made only if the two ends cannot be
        // joined directly.
        if (i == 0 && job.action == StitchJob::kPass && m_startRegion && m_startRegion != region
            && m_startRegion->HasRows()) {
            const int startEnd = m_startAtBottom ? RegionEnd::kBottom : RegionEnd::kTop;
            if (m_leadInSwitch && !joiner.CanJoinDirectly(m_startRegion, startEnd, region, entryEnd)) {
                if (leadIn)
                    joiner.MoveAlongEndRow(
                        m_startRegion, m_leadInPoint, startEnd, RowSide::kNone, RowSide::kNone, true, true);
                else
                    joiner.MoveAlongEndRow(
                        m_startRegion, m_leadInPoint, startEnd, entrySide, RowSide::kNone, false, true);
                // The lead-in has been spent here, so the first pass below must not apply it
                // again.
                m_leadInSwitch = 0;
            }
            joiner.TravelBetweenEnds(m_startRegion, startEnd, region, entryEnd, RowSide::kNone);
        }
        if (job.action == StitchJob::kPass) {
            const bool nextIsPass = next && next->action == StitchJob::kPass;
            const int endRow = job.direction == StitchJob::kUp ? region->lastFillRow : region->firstFillRow;
            // If the next job works the same region, the pass ends on the side where that row's
            // sewing begins. Otherwise it ends where a sewn row would have left off.
            const int endSide
                = next && next->region == region ? CRegionJoiner::EntrySide(endRow) : CRegionJoiner::ExitSide(endRow);
            if (!previous) {
                int side = RowSide::kNone;
                const CPoint2D* start = nullptr;
                if (m_leadInSwitch) {
                    if (leadIn)
                        start = &m_leadInPoint;
                    else
                        side = entrySide;
                    m_leadInSwitch = 0;
                }
                joiner.TravelThroughRegion(
                    region, job.direction, side, nextIsPass ? RowSide::kMiddle : RowSide::kNone, start);
            } else if (previous->action == StitchJob::kPass) {
                // Consecutive passes are linked through the middles of their regions, and only the
                // last pass of a chain moves out to a side, ready for the rows that follow.
                joiner.TravelViaMiddles(previous->region, previousExit, region, entryEnd);
                if (nextIsPass)
                    region->RowTravel(job.direction, RowSide::kMiddle, RowSide::kMiddle);
                else if (job.direction == previous->direction)
                    region->RowTravel(job.direction, RowSide::kMiddle, endSide);
                else
                    joiner.TravelThroughRegion(region, job.direction, RowSide::kMiddle, RowSide::kNone, nullptr);
            } else {
                joiner.TravelToMiddle(previous->region, previousExit, region, entryEnd);
                if (nextIsPass)
                    joiner.TravelThroughRegion(region, job.direction, RowSide::kMiddle, RowSide::kMiddle, nullptr);
                else
                    region->RowTravel(job.direction, RowSide::kMiddle, endSide);
            }
        } else {
            // No travel is needed within one region, because the pass before it has already ended
            // on the side where the rows begin.
            if (previous && previous->region != region)
                joiner.TravelBetweenEnds(previous->region, previousExit, region, entryEnd, RowSide::kNone);
            if (job.direction == StitchJob::kUp)
                region->StitchAllUp();
            else
                region->StitchAllDown();
            if (!next) {
                const bool down = job.direction == StitchJob::kDown;
                // If the last rows end at the other end than planned, m_endAtBottom is corrected
                // to where the needle really is and the turn is flipped. A last job going down
                // with m_endAtBottom 0 sets it to 1. The lead-out and the turn row below read the
                // corrected value.
                if (down != (m_endAtBottom != 0)) {
                    m_turn = !m_turn;
                    m_endAtBottom = down ? 1 : 0;
                }
            }
            if (m_firstRegionSwitch && leadIn)
                SewLeadOut(*region);
        }
        // The covered marks of the linked regions are cleared only now, so they still held while
        // the travel away from the previous region was worked out.
        if (previous) {
            if (previous->region->upperLink)
                previous->region->upperLink->bottomCovered = 0;
            if (previous->region->lowerLink)
                previous->region->lowerLink->topCovered = 0;
        }
        previous = &job;
    }
    // The end row is sewn once more as a turn. Even rows run from left to right, so row 6 has just
    // ended on the right, and the right is the side given here; odd rows are mirrored.
    if (m_turn && record.m_dPullComp7 <= 0.0 && !m_jobs.empty()) {
        const StitchJob& last = m_jobs.back();
        CFillRegion* region = last.region;
        if (m_endAtBottom && last.direction == StitchJob::kDown)
            region->StitchFirstRow(region->firstFillRow % 2 != 0 ? RowSide::kLeft : RowSide::kRight);
        else if (!m_endAtBottom && last.direction == StitchJob::kUp)
            region->StitchLastRow(region->lastFillRow % 2 != 0 ? RowSide::kLeft : RowSide::kRight);
    }
    m_stitcher.reset();
}

// Works in two steps: whole rows are removed at the free ends of a region, then the remaining rows
// are shortened at both sides. Fill rows and scan rows must be cut together, or travel along the
// sides would no longer match the sewn rows.
void CCmplxFillGraph::InsetUnderlayRows()
{
    const bool singlePass = IsSinglePass(Record());
    const double margin = m_underlayMargin;
    const double d = singlePass ? kSinglePassEndCut : margin - 1.0;
    // The spacing is a divisor below, and written this way the test also turns away a NaN.
    if (!(m_halfSpacing > 0.0))
        return;
    for (const std::unique_ptr<CFillRegion>& owned : m_regions) {
        CFillRegion& region = *owned;
        if (d > m_halfSpacing * 0.25 && region.RowCount() > 1) {
            // With a spacing of 4 and a height of 30, 30 / 4 + 1 is 8.5, so 8 rows are cut.
            int n = static_cast<int>(d / m_halfSpacing + 1.0);
            // Only an end with no neighbouring region is cut. Cutting where another region
            // continues would open a gap inside the fill.
            const bool cutBottom = region.below.empty();
            const bool cutTop = region.above.empty();
            const int ends = (cutBottom ? 1 : 0) + (cutTop ? 1 : 0);
            // At least one row must survive. For 10 rows cut at both ends, 8 is lowered to 4,
            // which leaves 2.
            while (n > 0 && region.RowCount() - n * ends < 1)
                --n;
            const auto cut = [&](bool bottom) {
                for (int k = 0; k < n; ++k) {
                    if (bottom) {
                        region.fillLeft.erase(region.fillLeft.begin());
                        region.fillRight.erase(region.fillRight.begin());
                        // The first row number moves along with the erased rows, so the rows that
                        // remain keep their absolute numbers and with them their parity.
                        ++region.firstFillRow;
                    } else {
                        region.fillLeft.pop_back();
                        region.fillRight.pop_back();
                        --region.lastFillRow;
                    }
                }
                // Each fill row stands for subdivision scan rows, and the count is limited to the
                // scan rows there are.
                const std::size_t scans
                    = std::min(region.scanLeft.size(), static_cast<std::size_t>(n * region.subdivision));
                if (bottom) {
                    region.scanLeft.erase(
                        region.scanLeft.begin(), region.scanLeft.begin() + static_cast<std::ptrdiff_t>(scans));
                    region.scanRight.erase(
                        region.scanRight.begin(), region.scanRight.begin() + static_cast<std::ptrdiff_t>(scans));
                    region.firstScanRow += static_cast<int>(scans);
                } else {
                    region.scanLeft.resize(region.scanLeft.size() - scans);
                    region.scanRight.resize(std::min(region.scanRight.size(), region.scanLeft.size()));
                }
            };
            if (n > 0 && cutBottom)
                cut(true);
            if (n > 0 && cutTop)
                cut(false);
        }
        // A single pass uses a fixed inset and skips the search against the contours.
        if (singlePass) {
            for (std::size_t i = 0; i < region.fillLeft.size() && i < region.fillRight.size(); ++i)
                InsetSinglePassRow(region.fillLeft[i], region.fillRight[i]);
            for (std::size_t i = 0; i < region.scanLeft.size() && i < region.scanRight.size(); ++i)
                InsetSinglePassRow(region.scanLeft[i], region.scanRight[i]);
            continue;
        }
        const double m = margin - 1.0;
        for (std::size_t i = 0; i < region.fillLeft.size() && i < region.fillRight.size(); ++i)
            InsetRow(region.fillLeft[i], region.fillRight[i], region.RowY(static_cast<int>(i)), m);
        // The scan rows between them are inset as well: travel along a region's sides follows them.
        const double scanStep = m_halfSpacing / std::max(1, region.subdivision);
        // The height of a scan row comes from its absolute number: with a spacing of 4, a
        // subdivision of 2 and a first scan row of 10, index 3 lies at 13 * 2 = 26 above
        // bottomRowY.
        for (std::size_t i = 0; i < region.scanLeft.size() && i < region.scanRight.size(); ++i)
            InsetRow(region.scanLeft[i], region.scanRight[i],
                (static_cast<double>(i) + region.firstScanRow) * scanStep + region.bottomRowY, m);
    }
}

// A row of 50 becomes 30 long, and one of 20 shrinks to a point without its ends crossing. A
// shorter row collapses to its middle rather than being removed, so row indices stay valid.
void CCmplxFillGraph::InsetSinglePassRow(double& left, double& right)
{
    if (right - left >= kSinglePassShortestRow) {
        left += kSinglePassEndInset;
        right -= kSinglePassEndInset;
    } else {
        left = right = (left + right) / 2.0;
    }
}

// Checks every edge between consecutive contour points. With no edges it returns 1e300 and leaves
// nearest untouched.
double CCmplxFillGraph::DistanceToContours(const CPoint2D& p, CPoint2D& nearest) const
{
    double best = 1e300;
    for (const CFillContour& contour : m_set->Contours())
        for (std::size_t k = 1; k < contour.points.size(); ++k) {
            const CPoint2D a = contour.points[k - 1];
            const CPoint2D ab = contour.points[k] - a;
            const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
            // The projection is clamped so that the nearest point stays on the edge, and an edge
            // of zero length counts as its starting point.
            const double t = lengthSquared > 0.0
                ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0, 1.0)
                : 0.0;
            const CPoint2D q = a + t * ab;
            const double distance = q.Distance(p);
            if (distance < best) {
                best = distance;
                nearest = q;
            }
        }
    return best;
}

// Returns false and leaves end as it was when the inset would reach the other end of the row.
bool CCmplxFillGraph::InsetEnd(double& end, double other, double y, double margin) const
{
    // The end moves along the row until a circle of the margin's radius around it touches no contour edge.
    constexpr int kMostSteps = 64;
    constexpr double kSettled = 0.1;
    const double towards = other >= end ? 1.0 : -1.0;
    const double length = std::fabs(other - end);
    const double start = end;
    CPoint2D q(end, y);
    double x = end;
    for (int step = 0; step < kMostSteps; ++step) {
        const double dy = q.y - y;
        // This is where the row leaves the circle of the margin's radius around q. With a margin
        // of 10 and q 6 above the row, the end lies 8 beyond q.x. In the first step q is the row
        // end itself, so the end moves by the full margin.
        x = q.x + towards * std::sqrt(std::max(0.0, margin * margin - dy * dy));
        if ((x - start) * towards >= length)
            return false;
        CPoint2D nearest;
        // The slack of 0.1 lets the search settle although each step only approaches the margin.
        // Otherwise the nearest contour point becomes the centre of the next circle.
        if (DistanceToContours({x, y}, nearest) >= margin - kSettled)
            break;
        q = nearest;
    }
    end = x;
    return true;
}

void CCmplxFillGraph::InsetRow(double& left, double& right, double y, double margin) const
{
    double newLeft = left;
    double newRight = right;
    // Each end is searched against the other's original position, so the result does not depend on
    // which goes first. A margin of zero or less leaves the ends where they are.
    const bool leftDone = margin <= 0.0 || InsetEnd(newLeft, right, y, margin);
    const bool rightDone = margin <= 0.0 || InsetEnd(newRight, left, y, margin);
    if (!leftDone || !rightDone || newLeft > newRight) {
        // A row too short for its margins becomes a point at its middle, which keeps the left and
        // right lists the same length.
        left = right = (left + right) / 2.0;
        return;
    }
    left = newLeft;
    right = newRight;
}

} // namespace corvantia
