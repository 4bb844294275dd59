#include "fillengine/lines/DecorativeStitchLine.h"

#include "fillengine/lines/DecorativeBand.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "geometry/transform/AffineTransformation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

constexpr double kHuge = std::numeric_limits<double>::max();
/// The in-row mark of a decorative row: no travel between its stitches.
constexpr int kDecorativeInRow = 2;
/// Fewer scan lines than this never cut a band.
constexpr int kFewestScanBins = 3;
/// Crossings closer than this are not joined by a travel run.
constexpr double kJoinGap = 1.0;
/// A pattern stitch is never meant to cross a gap of the shape: one that would is taken round along the outline,
/// however long the way, as down a comb's gap between two teeth and up the other side. Only a gap between two
/// separate parts, which no way along one outline joins, is crossed.
constexpr double kPatternWayRound = std::numeric_limits<double>::infinity();
/// A region's lowest row, rounded to the row spacing, lies less than this share of the spacing under its bottom.
constexpr double kRowRounding = 0.02;

struct Box {
    double minX = kHuge;
    double maxX = -kHuge;
    double minY = kHuge;
    double maxY = -kHuge;

    void Add(CPoint2D p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
};

std::vector<StitchPoint> ReadPattern(const CSGFillInformation& request, int pattern)
{
    std::vector<StitchPoint> points(request.GetNumDecStitches(pattern));
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        request.GetDecStitch(pattern, i, points[i].p.x, points[i].p.y, points[i].flags);
    return points;
}

double ChordAngle(CPoint2D first, CPoint2D last)
{
    const CPoint2D d = last - first;
    return d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x);
}

/// Maps the points, widens the box by them and lifts them so that their lowest point lies on y = 0.
void Normalise(std::vector<StitchPoint>& points, const CAffineTransformation& t, Box& box)
{
    double lowest = kHuge;
    for (StitchPoint& sp : points) {
        t.TransformPoint(sp.p);
        box.Add(sp.p);
        lowest = std::min(lowest, sp.p.y);
    }
    for (StitchPoint& sp : points)
        sp.p.y -= lowest;
}

} // namespace

CDecorativeStitchLine::CDecorativeStitchLine(CStitchFill* out, const CSGFillInformation& request)
    : CPartitionLine(request, out)
{
    decorativeAngle = request.GetDecAngle();
    // One partition phase, moved along by the decorative angle from row to row.
    PartitionSequence[0] = 0;
    NumPartLine = 1;
    PartLineAngle = decorativeAngle * 180.0 / std::numbers::pi;
    ReadPatterns(request);
}

void CDecorativeStitchLine::ReadPatterns(const CSGFillInformation& request)
{
    Box box;
    primaryPattern = request.GetNumDecPatterns() > 0 ? ReadPattern(request, 0) : std::vector<StitchPoint>{};
    CPoint2D first;
    CPoint2D last;
    if (!primaryPattern.empty()) {
        first = primaryPattern.front().p;
        last = primaryPattern.back().p;
        CAffineTransformation t;
        t.Translate(-first.x, -first.y);
        t.Rotate(-ChordAngle(first, last));
        Normalise(primaryPattern, t, box);
    }
    std::vector<StitchPoint> second
        = request.GetNumDecPatterns() > 1 ? ReadPattern(request, 1) : std::vector<StitchPoint>{};
    if (!second.empty()) {
        const CPoint2D f2 = second.front().p;
        const CPoint2D l2 = second.back().p;
        const double r = last.x != first.x ? (l2.x - f2.x) / (last.x - first.x) : 1.0;
        CAffineTransformation t;
        t.Translate(-f2.x, -f2.y);
        t.Scale(-r, 1.0);
        t.Rotate(-ChordAngle(f2, l2));
        Normalise(second, t, box);
        reversePattern = std::move(second);
    } else if (!primaryPattern.empty()) {
        const double end = primaryPattern.back().p.x;
        for (const StitchPoint& sp : primaryPattern)
            reversePattern.push_back({CPoint2D(end - sp.p.x, sp.p.y), sp.flags});
    }
    if (box.minX <= box.maxX) {
        patternHeight = box.maxY - box.minY;
        patternMinX = box.minX;
        patternMaxX = box.maxX;
    }
    patternMinY = 0.0;
    patternLength = primaryPattern.empty() ? kEmptyPatternLength : primaryPattern.back().p.x;
}

int CDecorativeStitchLine::StitchRow(CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA,
    int edgeB, int counted, int rowCode, const double*)
{
    lastPoint = CPoint2D(x1, y);
    const bool probe = rowCode == kWholeRowProbe || rowCode == kRowEndProbe;
    if (!probe)
        unsewnRowEnd.clear();
    if (counted && !probe)
        rowLengths.push_back(std::fabs(x1 - x0));
    if (!counted || !region || !LaysPattern()) {
        if (!output)
            return 0;
        if (rowCode == kRowEndProbe) {
            rowEndPoint = CPoint2D(x0, y);
            return 1;
        }
        // A plain row lays nothing above its own height, so it maps no row into the region; and a probe sews
        // nothing.
        if (rowCode == kWholeRowProbe)
            return 0;
        return CPartitionLine::StitchRow(graph, region, x0, x1, y, edgeA, edgeB, counted, rowCode, nullptr);
    }
    return StitchDecorativeRow(graph, region, x0, x1, y, edgeA, edgeB, rowCode);
}

namespace {

/// The working state of one decorative row: its band, scan lines and the needle's progress.
class DecorativeRow {
public:
    DecorativeRow(CDecorativeStitchLine& line, CFillGraph& graph, CGraphRegion& region, double x0, double x1, double y,
        int edgeA, int edgeB, int rowCode)
        : m_line(line), m_graph(graph), m_region(region), m_x0(x0), m_x1(x1), m_y(y), m_edgeA(edgeA), m_edgeB(edgeB),
          m_rowCode(rowCode)
    {
    }

    void Prepare();
    /// Walks the steps; for a probe answers true once a pattern point lies inside.
    bool RunSteps(bool probe);
    void FinishRow();

private:
    bool Inside(CPoint2D p, int& id1, int& id2) const
    {
        return IsInsideBand(m_lines, id1, id2, p.x, p.y, m_bandBottom, m_bin);
    }
    bool Inside(CPoint2D p) const
    {
        int a;
        int b;
        return Inside(p, a, b);
    }
    void EmitCrossing(const CGraphPoint& c)
    {
        m_graph.EmitPoint(c, c.objectKey, c.objectKey, kHuge, kHuge, nullptr, 0, 0, 0.0);
    }
    CPoint2D Travel(
        const Edge& piece, int flags, CPoint2D from, CPoint2D to, std::vector<CFillLinePoint>* unsewn = nullptr)
    {
        return TravelAlongOutline(piece, m_graph, flags, from, to, m_line.TravelLength, unsewn);
    }
    static bool StandsOn(const Edge& piece, CPoint2D p)
    {
        CGraphPoint foot;
        return NearestOnPiece(piece, foot, 0, p, p) <= kJoinGap;
    }
    void FirstContact(CPoint2D previous, CPoint2D q);
    void TravelToRowEnd(const Edge& piece, int flags, CPoint2D from, const CGraphPoint& rowEnd);
    void StitchPoint(const corvantia::StitchPoint& sp, CPoint2D position);
    bool ProbePoint(CPoint2D previous, CPoint2D q, bool hasPrevious);

    CDecorativeStitchLine& m_line;
    CFillGraph& m_graph;
    CGraphRegion& m_region;
    double m_x0;
    double m_x1;
    double m_y;
    int m_edgeA;
    int m_edgeB;
    int m_rowCode;
    double m_direction = 1.0;
    double m_start = 0.0;
    double m_end = 0.0;
    double m_bandBottom = 0.0;
    double m_bin = 0.0;
    BandPieces m_pieces;
    std::vector<CGraphRegion*> m_visited;
    ScanCrossings m_lines;

    std::optional<CPoint2D> m_lastAdded;
    std::optional<BandHit> m_pendingExit;
    bool m_inside = false;
    CPoint2D m_segmentStart;
    CPoint2D m_previous;
};

void DecorativeRow::Prepare()
{
    const double l = m_line.StLength;
    m_direction = m_x1 > m_x0 ? 1.0 : -1.0;
    if (m_direction > 0) {
        double p = m_line.FirstPositionFrom(m_x0, m_y);
        if (p < m_x0 + m_line.MinLineStitchLength)
            p += l;
        m_start = p - l;
        m_end = m_x1 + l;
    } else {
        double p = m_line.LastPositionBefore(m_x0, m_y);
        if (p > m_x0 - m_line.MinLineStitchLength)
            p -= l;
        m_start = p + l;
        m_end = m_x1 - l;
    }

    const int n = std::max(kFewestScanBins, static_cast<int>(m_line.patternHeight));
    m_bandBottom = m_y + m_line.patternMinY;
    m_bin = m_line.patternHeight / n;
    CollectBandEdges(
        m_line.Density, &m_region, m_bandBottom, m_y + m_line.patternHeight, m_pieces, m_rowCode, m_visited);
    double lo = -kHuge;
    double hi = kHuge;
    if (m_rowCode != CDecorativeStitchLine::kFollowBelow) {
        GetBandLimits(m_visited, lo, hi, &m_region);
        ClampBandEdges(m_pieces, lo, hi, m_region.TopY(), m_visited);
    }
    // A region's lowest row may lie a hair under the region's bottom. Where the shape goes on below that bottom,
    // into the regions linked there, the band's scan lines under it cross the region where it begins; else the
    // pattern points on the row would count as outside, and the needle would settle for each of them on the
    // nearest outline, which may lie at the far end of the row.
    const double bottom = m_region.BottomY();
    const double underBottom = m_region.regionsBelow.empty() || m_rowCode == CDecorativeStitchLine::kFollowBelow
        ? bottom
        : bottom - kRowRounding * m_region.rowSpacing;
    double minCross = kHuge;
    double maxCross = -kHuge;
    m_lines.resize(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double y = m_bandBottom + i * m_bin;
        const double at = y < bottom && y >= underBottom ? bottom : y;
        CollectCrossings(m_lines[i], &m_region, &m_visited, at, lo, hi);
        if (!m_lines[i].xs.empty()) {
            minCross = std::min(minCross, m_lines[i].xs.front());
            maxCross = std::max(maxCross, m_lines[i].xs.back());
        }
    }
    // Widen the repeats until the pattern copies cover every crossing of the band.
    if (minCross > maxCross)
        return;
    if (m_direction > 0) {
        while (minCross < m_start + m_line.patternMaxX)
            m_start -= l;
        while (maxCross > m_line.patternMinX + m_end - l)
            m_end += l;
    } else {
        while (minCross < m_end + m_line.patternMaxX + l)
            m_end -= l;
        while (maxCross > m_line.patternMinX + m_start)
            m_start += l;
    }
}

void DecorativeRow::FirstContact(CPoint2D previous, CPoint2D q)
{
    if (!m_line.output || m_lastAdded)
        return;
    double lx;
    double ly;
    if (!m_line.output->GetLastStitch(lx, ly))
        return;
    const BandHit hit = NearestOnBandMapped(m_pieces, m_graph, CPoint2D(lx, ly));
    if (!hit.piece)
        return;
    CGraphPoint target;
    NearestOnPiece(*hit.piece, target, 0, previous, q);
    Travel(*hit.piece, 0, hit.point, target);
    // The needle now stands on the outline beside the pattern's first segment; later travel starts there.
    m_lastAdded = target;
}

void DecorativeRow::StitchPoint(const corvantia::StitchPoint& sp, CPoint2D q)
{
    const CPoint2D previous = m_previous;
    int id1 = kNoObjectKey;
    int id2 = kNoObjectKey;
    const bool inside = Inside(q, id1, id2);
    BandHit crossing;
    const bool crosses = FirstCrossing(m_pieces, crossing, previous, q);
    if (inside || crosses)
        FirstContact(previous, q);

    if (crosses) {
        if (!Inside(0.5 * (previous + crossing.point))) {
            // An entry: the needle first follows the outline to it.
            if (m_pendingExit) {
                Travel(*m_pendingExit->piece, 0, m_pendingExit->point, crossing.point);
                m_line.lastPoint = crossing.point;
            } else if (m_lastAdded && (!m_inside || StandsOn(*crossing.piece, *m_lastAdded))) {
                // A point on the outline counts as inside, and a crossing at a segment's very start is not found,
                // so a segment can leave the shape from such a point unseen: the needle follows the outline to
                // the entry rather than cutting the corner outside.
                Travel(*crossing.piece, 0, *m_lastAdded, crossing.point);
                m_line.lastPoint = crossing.point;
            }
        }
        EmitCrossing(crossing.point);
        m_pendingExit = crossing;
        m_lastAdded = crossing.point;
        m_segmentStart = crossing.point;

        CGraphPoint current = crossing.point;
        BandHit further;
        while (FirstCrossing(m_pieces, further, current, q)) {
            if (Inside(0.5 * (current + further.point)) && current.Distance(further.point) > kJoinGap) {
                Travel(*m_pendingExit->piece, 0, m_pendingExit->point, current);
                EmitCrossing(further.point);
                m_pendingExit = further;
                m_lastAdded = further.point;
                m_line.lastPoint = further.point;
                m_segmentStart = further.point;
                m_inside = true;
            } else {
                m_inside = false;
            }
            current = further.point;
        }
    }

    if (m_inside != inside) {
        // The path changes sides here: settle the needle on the outline.
        const BandHit settle = NearestOnBand(m_pieces, 1, m_segmentStart, q);
        if (settle.piece) {
            if (m_pendingExit) {
                Travel(*m_pendingExit->piece, 0, m_pendingExit->point, settle.point);
                m_pendingExit->point = settle.point;
            } else {
                if (m_lastAdded && !m_inside)
                    Travel(*settle.piece, 0, *m_lastAdded, settle.point);
                m_graph.EmitPoint(
                    settle.point, m_edgeA, m_edgeB, std::min(m_x0, m_x1), std::max(m_x0, m_x1), nullptr, 0, 0, 0.0);
            }
            m_lastAdded = settle.point;
            m_line.lastPoint = settle.point;
        }
    }
    if (inside && m_pendingExit && !Inside(0.5 * (m_segmentStart + q))) {
        // The segment left the shape and comes back onto the outline at its own end, too near for a crossing
        // to be found there: the needle follows the outline from the exit instead of cutting across outside.
        Travel(*m_pendingExit->piece, 0, m_pendingExit->point, q);
    }
    if (inside) {
        m_graph.EmitPoint(q, id1, id2, std::min(m_x0, m_x1), std::max(m_x0, m_x1), nullptr, sp.flags, 0, 0.0);
        m_pendingExit.reset();
        m_lastAdded = q;
        m_line.lastPoint = q;
    }
    m_inside = inside;
    m_segmentStart = q;
    m_previous = q;
}

bool DecorativeRow::ProbePoint(CPoint2D previous, CPoint2D q, bool hasPrevious)
{
    if (!Inside(q))
        return false;
    if (m_rowCode == CDecorativeStitchLine::kRowEndProbe) {
        const BandHit hit = NearestOnBand(m_pieces, -1, hasPrevious ? previous : q, q);
        m_line.rowEndPoint = hit.piece ? CPoint2D(hit.point) : CPoint2D(0.0, 0.0);
    }
    return true;
}

bool DecorativeRow::RunSteps(bool probe)
{
    const double l = m_line.StLength;
    const bool backwards = m_direction < 0;
    const bool reverseCopy = backwards && !m_line.reversePattern.empty() && !probe;
    const std::vector<corvantia::StitchPoint>& pattern = reverseCopy ? m_line.reversePattern : m_line.primaryPattern;
    const bool walkBackwards = backwards && !reverseCopy;
    m_previous = m_segmentStart = CPoint2D(m_start, m_y);
    for (int k = 1;; ++k) {
        const double position = m_start + k * l * m_direction;
        if (!(position * m_direction < m_end * m_direction))
            break;
        const double laidAt = backwards ? position : position - l * m_direction;
        bool hasPrevious = false;
        CPoint2D previous;
        for (std::size_t n = 0; n < pattern.size(); ++n) {
            const corvantia::StitchPoint& sp = pattern[walkBackwards ? pattern.size() - 1 - n : n];
            const CPoint2D q(sp.p.x + laidAt, sp.p.y + m_y);
            if (probe) {
                if (ProbePoint(previous, q, hasPrevious))
                    return true;
                previous = q;
                hasPrevious = true;
            } else {
                StitchPoint(sp, q);
            }
        }
    }
    return false;
}

void DecorativeRow::FinishRow()
{
    const CPoint2D rowEnd(m_x1, m_y);
    const BandHit end = NearestOnBand(m_pieces, 0, rowEnd, rowEnd);
    if (m_lastAdded) {
        if (end.piece)
            TravelToRowEnd(*end.piece, kTravelToLastTurn, *m_lastAdded, end.point);
        return;
    }
    const CPoint2D rowStart(m_x0, m_y);
    const BandHit start = NearestOnBand(m_pieces, 0, rowStart, rowStart);
    if (end.piece && start.piece)
        TravelToRowEnd(*end.piece, kTravelToLastTurn | kTravelFromStart, start.point, end.point);
}

void DecorativeRow::TravelToRowEnd(const Edge& piece, int flags, CPoint2D from, const CGraphPoint& rowEnd)
{
    const CPoint2D none(kHuge, kHuge);
    std::vector<CFillLinePoint>& unsewn = m_line.unsewnRowEnd;
    const CPoint2D last = Travel(piece, flags, from, rowEnd, &unsewn);
    m_line.lastPoint = last == none ? CPoint2D(rowEnd) : last;
    // The way past the last turn is left for the travel after the row, which sets out from the row's end. Where
    // the row's pattern reached farther along the band than the row's own ends, as a row merged over regions
    // that join above, the needle may stand beyond a gap of the shape from there: it then follows the outline
    // all the way to the row's end.
    double x = 0.0;
    double y = 0.0;
    if (unsewn.size() < 2 || !m_graph.output || !m_graph.output->GetLastStitch(x, y)
        || m_graph.StraightWithinShape(CPoint2D(x, y), unsewn.back().design))
        return;
    m_graph.EmitTravelRun(unsewn, m_line.TravelLength);
    m_line.lastPoint = unsewn.back().graph;
    unsewn.clear();
}

/// Marks the graph's stitches as those of a pattern row while it lives: no travel between them, and any that
/// would cross a gap taken round along the outline in travel steps.
class PatternRowMarks {
public:
    explicit PatternRowMarks(CFillGraph& graph) : m_graph(graph)
    {
        m_graph.directStitch = kDecorativeInRow;
        m_graph.longestWayRound = kPatternWayRound;
        m_graph.waysRoundInSteps = true;
    }
    ~PatternRowMarks()
    {
        m_graph.directStitch = 0;
        m_graph.longestWayRound = CFillGraph::kLongestWayRound;
        m_graph.waysRoundInSteps = false;
    }
    PatternRowMarks(const PatternRowMarks&) = delete;
    PatternRowMarks& operator=(const PatternRowMarks&) = delete;

private:
    CFillGraph& m_graph;
};

} // namespace

int CDecorativeStitchLine::StitchDecorativeRow(
    CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA, int edgeB, int rowCode)
{
    DecorativeRow row(*this, *graph, *region, x0, x1, y, edgeA, edgeB, rowCode);
    row.Prepare();
    if (rowCode == kWholeRowProbe || rowCode == kRowEndProbe) {
        if (row.RunSteps(true))
            return 1;
    } else {
        const PatternRowMarks marks(*graph);
        row.RunSteps(false);
        row.FinishRow();
    }
    rowIndex += rowStep;
    return 1;
}

int CDecorativeStitchLine::StitchWholeRow(CFillGraph* graph, CGraphRegion* region, double y)
{
    if (!region->regionsBelow.empty())
        return 0;
    int rightKey = kNoObjectKey;
    const CPoint2D left = region->LeftPointAt(y);
    const CPoint2D right = region->RightPointAt(y, &rightKey);
    return StitchRow(graph, region, left.x, right.x, y, rightKey, kNoObjectKey, 1, kWholeRowProbe, nullptr);
}

void CDecorativeStitchLine::GetRowEnd(CPoint2D& out, CFillGraph* graph, CGraphRegion* region, int side, double y)
{
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    const CPoint2D left = region->LeftPointAt(y, &leftKey);
    const CPoint2D right = region->RightPointAt(y, &rightKey);
    const bool fromLeft = side == kLeftSide;
    const CPoint2D start = fromLeft ? left : right;
    rowEndPoint = start;
    StitchRow(graph, region, start.x, fromLeft ? right.x : left.x, y, fromLeft ? leftKey : rightKey,
        fromLeft ? rightKey : leftKey, 1, kRowEndProbe, nullptr);
    out = rowEndPoint;
}

} // namespace corvantia
