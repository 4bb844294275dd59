#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kPatternSubtype = 106;
constexpr int kDecorativeSubtype = 209;
constexpr double kPi = 3.141592654;
/// Underlay rows line their penetrations up across the rows.
constexpr int kUnderlayRowsCode = 4;
/// A lead-out run shorter than this is not sewn.
constexpr double kShortestLeadOut = 5.0;

int EntryEndOf(int direction)
{
    return direction == StitchJob::kUp ? RegionEnd::kBottom : RegionEnd::kTop;
}

int ExitEndOf(int direction)
{
    return direction == StitchJob::kUp ? RegionEnd::kTop : RegionEnd::kBottom;
}

} // namespace

void CCmplxFillGraph::CreateStitcher()
{
    m_stitcher = std::make_unique<CGridRegionStitcher>(*m_context, m_set);
    if (IsUnderlay()) {
        m_stitcher->SetRowsPerCycleCode(kUnderlayRowsCode);
        m_stitcher->SetMode(0);
        m_stitcher->SetPatternAngle(kPi * 90.0 * 0.005555555555555556);
        m_stitcher->SetStitchLength(Record().m_underlay1[CStitchParam::kUnderlayStitchLength]);
    }
    ResetStitcher();
}

void CCmplxFillGraph::ResetStitcher()
{
    if (IsUnderlay())
        m_stitcher->SetStitchLength(m_underlayStitchLength);
    m_stitcher->Prepare();
    m_stitcher->SetRowSpacing(m_halfSpacing);
    m_stitcher->SetOrigin({0.0, 0.0});
    m_stitcher->SetRowAngle(m_set->RowAngle());
}

std::unique_ptr<CRegionStitcher> CCmplxFillGraph::TakeStitcher()
{
    return std::move(m_stitcher);
}

void CCmplxFillGraph::GiveStitcher(std::unique_ptr<CRegionStitcher> stitcher)
{
    m_stitcher = std::move(stitcher);
}

void CCmplxFillGraph::UseGridStitcher()
{
    m_stitcher.reset();
    CreateStitcher();
}

void CCmplxFillGraph::SetStartPoint(const CPoint2D& point)
{
    if (!m_stitcher)
        CreateStitcher();
    else
        ResetStitcher();
    if (!Record().m_pStitches->empty())
        m_stitcher->SetCurrentRowPoint(point);
}

void CCmplxFillGraph::BuildStitchJobs()
{
    m_jobs.clear();
    if (m_sequence.empty())
        return;
    for (CFillRegion* region : m_sequence)
        region->started = 1;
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
        direction = c;
    }
    // A region that the walk could not reach (the fill falls apart into pieces) is sewn as a piece of its own.
    for (const std::unique_ptr<CFillRegion>& region : m_regions) {
        if (region->visited || region->done)
            continue;
        AttachBranches(region.get());
        region->started = 1;
        region->SequenceFromBottom();
        region->SequenceFromTop();
    }
}

void CCmplxFillGraph::JoinFirstJob()
{
    // Only graphs planned through corner records travel from the start region here; the own plan's first job
    // begins where the start point lies.
}

void CCmplxFillGraph::FindMainStart()
{
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        const StitchJob& job = m_jobs[i];
        if (job.action != StitchJob::kStitch || !job.region->HasRows())
            continue;
        const CFillRegion& region = *job.region;
        if (job.direction == StitchJob::kUp)
            m_mainStart = (region.firstFillRow % 2 == 0) ? region.GetLeftPoint(0) : region.GetRightPoint(0);
        else
            m_mainStart = (region.lastFillRow % 2 == 0) ? region.GetLeftPoint(region.RowCount() - 1)
                                                        : region.GetRightPoint(region.RowCount() - 1);
        m_jobs.erase(m_jobs.begin(), m_jobs.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

int CCmplxFillGraph::EndRow(const CFillRegion* region, int end) const
{
    return end == RegionEnd::kTop ? region->RowCount() - 1 : 0;
}

bool CCmplxFillGraph::RunsInside(const CPoint2D& a, const CPoint2D& b) const
{
    constexpr double kSampleStep = 2.0;
    const int samples = std::max(1, static_cast<int>(a.Distance(b) / kSampleStep));
    for (int k = 1; k < samples; ++k)
        if (!m_set->Contains(a + (static_cast<double>(k) / samples) * (b - a)))
            return false;
    return true;
}

CPoint2D CCmplxFillGraph::NearestRowPoint(const CPoint2D& p) const
{
    CPoint2D best = p;
    double bestDistance = 1e300;
    for (const std::unique_ptr<CFillRegion>& region : m_regions)
        for (int row = 0; row < region->RowCount(); ++row) {
            const CPoint2D candidate = region->ClampIntoRow({p.x, region->RowY(row)}, row);
            const double distance = candidate.Distance(p);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    return best;
}

void CCmplxFillGraph::KeepInside(std::vector<CPoint2D>& path) const
{
    // A travel segment that leaves the fill is bent through the row point nearest its middle, as often as it
    // takes, up to a bound that keeps a hopeless path from growing without end.
    constexpr int kMostBends = 8;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        for (int bends = 0; bends < kMostBends && !RunsInside(path[i], path[i + 1]); ++bends) {
            const CPoint2D bend = NearestRowPoint((path[i] + path[i + 1]) * 0.5);
            if (bend == path[i] || bend == path[i + 1])
                break;
            path.insert(path.begin() + static_cast<std::ptrdiff_t>(i) + 1, bend);
        }
    }
}

CFillRegion* CCmplxFillGraph::RegionAt(const CPoint2D& p) const
{
    constexpr double kSlack = 1.0;
    CFillRegion* best = nullptr;
    double bestDistance = 1e300;
    for (const std::unique_ptr<CFillRegion>& region : m_regions) {
        if (!region->HasRows())
            continue;
        const int row
            = std::clamp(static_cast<int>(std::lround((p.y - m_bottomRowY) / m_halfSpacing)) - region->firstFillRow, 0,
                region->RowCount() - 1);
        const double left = region->fillLeft[static_cast<std::size_t>(row)];
        const double right = region->fillRight[static_cast<std::size_t>(row)];
        const double dx = p.x < left - kSlack ? left - p.x : p.x > right + kSlack ? p.x - right : 0.0;
        const double distance = dx + std::fabs(region->RowY(row) - p.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = region.get();
        }
    }
    return best;
}

std::vector<CFillRegion*> CCmplxFillGraph::RegionChain(CFillRegion* from, CFillRegion* to) const
{
    // Breadth first over the regions that lie above and below each other.
    std::vector<CFillRegion*> queue{from};
    std::vector<CFillRegion*> parent(1, nullptr);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        CFillRegion* region = queue[head];
        if (region == to) {
            std::vector<CFillRegion*> chain;
            for (std::size_t at = head;;) {
                chain.push_back(queue[at]);
                if (!parent[at])
                    break;
                at = static_cast<std::size_t>(std::find(queue.begin(), queue.end(), parent[at]) - queue.begin());
            }
            std::reverse(chain.begin(), chain.end());
            return chain;
        }
        for (const std::vector<CFillRegion*>* next : {&region->above, &region->below})
            for (CFillRegion* neighbour : *next)
                if (std::find(queue.begin(), queue.end(), neighbour) == queue.end()) {
                    queue.push_back(neighbour);
                    parent.push_back(region);
                }
    }
    return {};
}

std::vector<CPoint2D> CCmplxFillGraph::InsidePath(const CPoint2D& from, const CPoint2D& to) const
{
    std::vector<CPoint2D> path{from, to};
    if (RunsInside(from, to)) {
        path.erase(path.begin());
        return path;
    }
    CFillRegion* start = RegionAt(from);
    CFillRegion* goal = RegionAt(to);
    const std::vector<CFillRegion*> chain = start && goal ? RegionChain(start, goal) : std::vector<CFillRegion*>{};
    if (!chain.empty()) {
        path = {from};
        const auto within = [&path](const CFillRegion& region, const CPoint2D& p) {
            std::vector<CPoint2D> leg{path.back(), p};
            region.RepairPath(leg);
            path.insert(path.end(), leg.begin() + 1, leg.end());
        };
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const CFillRegion& region = *chain[i];
            const CFillRegion& next = *chain[i + 1];
            const bool up = region.IsAbove(&next);
            const int row = up ? region.RowCount() - 1 : 0;
            const int nextRow = up ? 0 : next.RowCount() - 1;
            if (!region.HasRows() || !next.HasRows())
                continue;
            within(region, region.ClampIntoRow({path.back().x, region.RowY(row)}, row));
            path.push_back(next.ClampIntoRow({path.back().x, next.RowY(nextRow)}, nextRow));
        }
        within(*chain.back(), to);
        SimplifyInside(path);
    }
    KeepInside(path);
    path.erase(path.begin());
    return path;
}

void CCmplxFillGraph::SimplifyInside(std::vector<CPoint2D>& path) const
{
    // Each point is joined straight to the farthest later one that it reaches without leaving the fill.
    if (path.size() < 3)
        return;
    std::vector<CPoint2D> kept{path.front()};
    for (std::size_t i = 1; i < path.size();) {
        std::size_t j = i;
        while (j + 1 < path.size() && RunsInside(kept.back(), path[j + 1]))
            ++j;
        kept.push_back(path[j]);
        i = j + 1;
    }
    path = std::move(kept);
}

void CCmplxFillGraph::TravelAlong(std::vector<CPoint2D>& path)
{
    std::vector<CPoint2D> routed;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const std::vector<CPoint2D> leg = InsidePath(path[i - 1], path[i]);
        routed.insert(routed.end(), leg.begin(), leg.end());
    }
    if (!routed.empty())
        m_stitcher->StitchPath(routed);
}

void CCmplxFillGraph::TravelBetweenEnds(CFillRegion* from, int fromEnd, CFillRegion* to, int toEnd)
{
    if (!to->HasRows() || !m_stitcher->Started())
        return;
    const CPoint2D here = m_stitcher->CurrentRowPoint();
    std::vector<CPoint2D> path{here};
    const int toRow = EndRow(to, toEnd);
    const double toX = to->ClampIntoRow(CPoint2D(here.x, to->RowY(toRow)), toRow).x;
    if (from && from->HasRows()) {
        const int row = EndRow(from, fromEnd);
        path.push_back(from->ClampIntoRow(CPoint2D(here.x, from->RowY(row)), row));
        from->RepairPath(path);
        // Two regions that meet no row of each other, such as the two sides of a hole, are joined through the
        // region that lies next to both: along its facing row from one side to the other.
        const std::vector<CFillRegion*>& next = fromEnd == RegionEnd::kTop ? from->above : from->below;
        if (from != to && std::find(next.begin(), next.end(), to) == next.end())
            for (CFillRegion* between : next) {
                const std::vector<CFillRegion*>& back = fromEnd == RegionEnd::kTop ? between->below : between->above;
                if (!between->HasRows() || std::find(back.begin(), back.end(), to) == back.end())
                    continue;
                const int row = fromEnd == RegionEnd::kTop ? 0 : between->RowCount() - 1;
                const double y = between->RowY(row);
                std::vector<CPoint2D> across{
                    path.back(), between->ClampIntoRow({path.back().x, y}, row), between->ClampIntoRow({toX, y}, row)};
                between->RepairPath(across);
                path.insert(path.end(), across.begin() + 1, across.end());
                break;
            }
    }
    const CPoint2D entry = to->ClampIntoRow(CPoint2D(path.back().x, to->RowY(toRow)), toRow);
    std::vector<CPoint2D> inside{path.back(), entry};
    to->RepairPath(inside);
    path.insert(path.end(), inside.begin() + 1, inside.end());
    TravelAlong(path);
}

void CCmplxFillGraph::TravelThroughRegion(CFillRegion* region, int direction)
{
    if (!region->HasRows() || !m_stitcher->Started())
        return;
    const int count = region->RowCount();
    const int first = direction == StitchJob::kUp ? 0 : count - 1;
    const int last = direction == StitchJob::kUp ? count - 1 : 0;
    const CPoint2D start = m_stitcher->CurrentRowPoint();
    const CPoint2D goal = region->GetCentrePoint(last);
    std::vector<CPoint2D> path{start};
    const int rows = std::abs(last - first);
    const int step = last >= first ? 1 : -1;
    for (int k = 0; k <= rows; ++k) {
        const int row = first + step * k;
        const double t = rows == 0 ? 1.0 : static_cast<double>(k) / rows;
        const CPoint2D along(start.x + (goal.x - start.x) * t, region->RowY(row));
        path.push_back(region->ClampIntoRow(along, row));
    }
    path.push_back(region->ClampIntoRow(goal, last));
    region->RepairPath(path);
    SimplifyInside(path);
    TravelAlong(path);
}

void CCmplxFillGraph::EmitStitchJobs()
{
    if (!m_stitcher)
        CreateStitcher();
    std::erase_if(m_jobs, [](const StitchJob& job) { return !job.region->HasRows(); });
    const CStitchParam& record = Record();
    const int subtype = record.m_nStitchKind;
    const bool leadIn
        = record.m_bFillInteriorEntryExit != 0 && subtype != kPatternSubtype && subtype != kDecorativeSubtype;

    CFillRegion* previous = nullptr;
    int previousExit = 0;
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        const StitchJob& job = m_jobs[i];
        CFillRegion* region = job.region;
        const int entryEnd = EntryEndOf(job.direction);
        if (i == 0 && job.action == StitchJob::kPass && m_startRegion && m_startRegion != region
            && m_startRegion->HasRows()) {
            TravelBetweenEnds(m_startRegion, m_startAtBottom ? RegionEnd::kBottom : RegionEnd::kTop, region, entryEnd);
        }
        if (job.action == StitchJob::kPass) {
            if (previous)
                TravelBetweenEnds(previous, previousExit, region, entryEnd);
            TravelThroughRegion(region, job.direction);
        } else {
            if (previous && previous != region)
                TravelBetweenEnds(previous, previousExit, region, entryEnd);
            if (job.direction == StitchJob::kUp)
                region->StitchAllUp();
            else
                region->StitchAllDown();
            if (i + 1 == m_jobs.size()) {
                const bool down = job.direction == StitchJob::kDown;
                if (down != (m_endAtBottom != 0)) {
                    m_turn = !m_turn;
                    m_endAtBottom = down ? 1 : 0;
                }
            }
            if (m_firstRegionSwitch && leadIn) {
                m_firstRegionSwitch = 0;
                m_turn = 0;
                const int end = m_endAtBottom ? RegionEnd::kBottom : RegionEnd::kTop;
                const int row = EndRow(region, end);
                const int absolute = row + region->firstFillRow;
                const double x0 = absolute % 2 != 0 ? region->fillLeft[static_cast<std::size_t>(row)]
                                                    : region->fillRight[static_cast<std::size_t>(row)];
                const double left = region->fillLeft[static_cast<std::size_t>(row)];
                const double right = std::max(left, region->fillRight[static_cast<std::size_t>(row)]);
                const double x1 = std::clamp(m_leadOutPoint.x, left, right);
                if (std::fabs(x1 - x0) > kShortestLeadOut) {
                    const double y = region->RowY(row);
                    m_stitcher->StitchRowSpan(y, x0, x1);
                    if (!m_decorative)
                        m_stitcher->AddPoint({x1, y});
                }
            }
        }
        if (previous) {
            if (previous->upperLink)
                previous->upperLink->bottomCovered = 0;
            if (previous->lowerLink)
                previous->lowerLink->topCovered = 0;
        }
        previous = region;
        previousExit = ExitEndOf(job.direction);
    }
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

void CCmplxFillGraph::InsetUnderlayRows()
{
    const double margin = m_underlayMargin;
    const double d = margin - 1.0;
    if (!(m_halfSpacing > 0.0))
        return;
    for (const std::unique_ptr<CFillRegion>& owned : m_regions) {
        CFillRegion& region = *owned;
        if (d > m_halfSpacing * 0.25 && region.RowCount() > 1) {
            int n = static_cast<int>(d / m_halfSpacing + 1.0);
            const bool cutBottom = region.below.empty();
            const bool cutTop = region.above.empty();
            const int ends = (cutBottom ? 1 : 0) + (cutTop ? 1 : 0);
            while (n > 0 && region.RowCount() - n * ends < 1)
                --n;
            const auto cut = [&](bool bottom) {
                for (int k = 0; k < n; ++k) {
                    if (bottom) {
                        region.fillLeft.erase(region.fillLeft.begin());
                        region.fillRight.erase(region.fillRight.begin());
                        ++region.firstFillRow;
                    } else {
                        region.fillLeft.pop_back();
                        region.fillRight.pop_back();
                        --region.lastFillRow;
                    }
                }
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
        const double m = margin - 1.0;
        for (std::size_t i = 0; i < region.fillLeft.size() && i < region.fillRight.size(); ++i)
            InsetRow(region.fillLeft[i], region.fillRight[i], region.RowY(static_cast<int>(i)), m);
    }
}

double CCmplxFillGraph::DistanceToContours(const CPoint2D& p, CPoint2D& nearest) const
{
    double best = 1e300;
    for (const CFillContour& contour : m_set->Contours())
        for (std::size_t k = 1; k < contour.points.size(); ++k) {
            const CPoint2D a = contour.points[k - 1];
            const CPoint2D ab = contour.points[k] - a;
            const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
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
        x = q.x + towards * std::sqrt(std::max(0.0, margin * margin - dy * dy));
        if ((x - start) * towards >= length)
            return false;
        CPoint2D nearest;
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
    const bool leftDone = margin <= 0.0 || InsetEnd(newLeft, right, y, margin);
    const bool rightDone = margin <= 0.0 || InsetEnd(newRight, left, y, margin);
    if (!leftDone || !rightDone || newLeft > newRight) {
        left = right = (left + right) / 2.0;
        return;
    }
    left = newLeft;
    right = newRight;
}

} // namespace corvantia
