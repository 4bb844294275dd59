/*
 * Gives out evaluated outlines in two ways: by index, which changes nothing, and as a stream of
 * path commands, which moves a cursor kept in the state. Because copies of an iterator share that
 * state, they also share the cursor, and reading a segment through one moves the others on. Each
 * stream call builds a short-lived reader that first empties the queue of fitted curve nodes, then
 * steps over finished outlines and objects, and finally turns the next points into a line or a
 * cubic. The stream also fills in the segment numbers of the directions as it passes their points,
 * so those are complete only after it has been read through.
 */
#include "fillengine/iterators/PolygonIterator.h"

#include "fillengine/curves/CurveFitting.h"
#include "fillengine/input/ScanPoint.h"
#include "fillengine/regions/outline/AdditionalSplice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace corvantia {

namespace {

/// A run of outline points keeps on as one curve while it bends less than this at every point.
constexpr double kSmoothRunAngle = 3.0 * std::numbers::pi / 4.0;
/// Points of a run closer than this to the last kept one are left out of the fit.
constexpr double kFitSpacing = 0.4;
constexpr double kFitTolerance = 1.0;
/// A rebuilt part of an input curve must meet its outline points this closely.
constexpr double kCurveMatch = 1.0;

// The angle between the two arms at a point: pi when the outline goes straight on, 0 when it
// doubles back. For (0,0), (1,0), (1,1) it is pi/2, below the 3/4 pi limit, so a smooth run ends
// there. Coincident points count as straight, so a repeated point does not break a run.
double InteriorAngle(CPoint2D before, CPoint2D at, CPoint2D after)
{
    const CPoint2D u = before - at;
    const CPoint2D v = after - at;
    const double lu = std::hypot(u.x, u.y);
    const double lv = std::hypot(v.x, v.y);
    if (lu == 0.0 || lv == 0.0)
        return std::numbers::pi;
    // Rounding can push the cosine just past 1, where acos gives NaN; a NaN fails the comparison
    // in SmoothRun and would end a straight run.
    return std::acos(std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0));
}

void Fill(double* x, double* y, int i, CPoint2D p)
{
    x[i] = p.x;
    y[i] = p.y;
}

} // namespace

PolygonIteratorState::~PolygonIteratorState()
{
    // Records still listed were never handed on to a fill result; nobody else would free them.
    for (SpliceConnect* record : spliceConnects)
        delete record;
    for (AdditionalSplice* splice : additionalSplices)
        delete splice;
    // Points are freed only when the state owns them. Each must then be listed in one outline
    // once, or it would be deleted twice.
    if (!ownsPoints)
        return;
    for (ScanObject& object : objects)
        for (ScanOutline& outline : object)
            for (CScanPoint* point : outline)
                delete point;
}

CPolygonIterator::CPolygonIterator() : m_state(std::make_shared<PolygonIteratorState>())
{
}

CPolygonIterator::~CPolygonIterator() = default;

int CPolygonIterator::GetNumObjects() const
{
    return static_cast<int>(m_state->objects.size());
}

int CPolygonIterator::GetNumOutlines(int object) const
{
    if (object < 0 || object >= GetNumObjects())
        throw std::invalid_argument("object index out of range");
    return static_cast<int>(m_state->objects[object].size());
}

int CPolygonIterator::GetNumOutlinePoints(int object, int outline) const
{
    // This test comes before the outline check, so a past-the-end object gives 0 whatever the
    // outline. A negative object passes it and makes GetNumOutlines throw.
    if (object >= GetNumObjects())
        return 0;
    if (outline < 0 || outline >= GetNumOutlines(object))
        throw std::invalid_argument("outline index out of range");
    return static_cast<int>(m_state->objects[object][outline].size());
}

void CPolygonIterator::GetPoint(int object, int outline, int point, double& x, double& y, unsigned* userValue,
    unsigned* kind, unsigned* value, unsigned* segment) const
{
    if (point < 0 || point >= GetNumOutlinePoints(object, outline))
        throw std::invalid_argument("point index out of range");
    const CScanPoint& p = *m_state->objects[object][outline][point];
    x = p.x;
    y = p.y;
    if (userValue)
        *userValue = static_cast<unsigned>(p.userValue);
    if (kind)
        *kind = static_cast<unsigned>(p.kind);
    if (value)
        *value = static_cast<unsigned>(p.value);
    if (segment)
        *segment = static_cast<unsigned>(p.segment);
}

int CPolygonIterator::GetSpliceConnect(int index, int* a, int* b, int* c)
{
    const auto& list = m_state->spliceConnects;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return 0;
    // The records are a linked list, so this walks index links from the front.
    const SpliceConnect& record = **std::next(list.begin(), index);
    *a = record.third;
    *b = record.first;
    *c = record.second;
    return 1;
}

int CPolygonIterator::GetNumDirections()
{
    return static_cast<int>(m_state->directions.size());
}

int CPolygonIterator::GetDirection(int index, int& objectA, int& outlineA, int& segmentA, double& x1, double& y1,
    int& objectB, int& outlineB, int& segmentB, double& x2, double& y2)
{
    if (index < 0 || index >= GetNumDirections())
        return 0;
    const DirectionDefStruct& d = m_state->directions[index];
    objectA = d.objectA;
    outlineA = d.outlineA;
    segmentA = d.segmentA;
    // The positions come straight from the points and are valid before the stream is read; a
    // missing end reports (0, 0).
    x1 = d.a ? d.a->x : 0.0;
    y1 = d.a ? d.a->y : 0.0;
    objectB = d.objectB;
    outlineB = d.outlineB;
    segmentB = d.segmentB;
    x2 = d.b ? d.b->x : 0.0;
    y2 = d.b ? d.b->y : 0.0;
    return 1;
}

namespace {

/// Reads path commands out of an iterator's state; one instance per GetNextSegment call.
class SegmentReader {
public:
    SegmentReader(PolygonIteratorState& s, double* x, double* y, int& code) : m_s(s), m_x(x), m_y(y), m_code(code) { }

    int Next(unsigned* userValue, unsigned* value);

private:
    const ScanOutline& Outline() const { return m_s.objects[m_s.object][m_s.outline]; }
    int ControlCount() const { return static_cast<int>(m_s.controlPoints.size()); }
    bool TakePending();
    /// Index of the point the segment from the current point reaches, after filling the output.
    int NextSegmentEnd();
    int SmoothRun(int from) const;
    int FittedRun(int run);
    int InputCurve(int segment);
    void LineTo(const CScanPoint& p);
    void RecordDirections(int from, int to);

    PolygonIteratorState& m_s;
    double* m_x;
    double* m_y;
    int& m_code;
    bool m_fromPending = false; ///< the segment came from a fitted curve: its point carries no values
};

// Takes one command off the queue. With c1 c2 e1 s2 c3 c4 e2 queued, it sends the cubic c1 c2 e1,
// drops s2, which repeats e1, and leaves c3 c4 e2 for the next call. A node that is no control
// point, or a control point with fewer than two nodes behind it, goes out as a line.
bool SegmentReader::TakePending()
{
    auto& pending = m_s.pending;
    if (pending.empty())
        return false;
    const PendingCurvePoint head = pending.front();
    pending.pop_front();
    if (head.control && pending.size() >= 2) {
        Fill(m_x, m_y, 0, head.p);
        Fill(m_x, m_y, 1, pending[0].p);
        Fill(m_x, m_y, 2, pending[1].p);
        pending.erase(pending.begin(), pending.begin() + 2);
        // The next cubic's start repeats this end.
        if (!pending.empty())
            pending.pop_front();
        m_code = kCubicTo;
    } else {
        Fill(m_x, m_y, 0, head.p);
        m_code = kLineTo;
    }
    m_fromPending = true;
    return true;
}

void SegmentReader::LineTo(const CScanPoint& p)
{
    Fill(m_x, m_y, 0, p);
    m_code = kLineTo;
}

// Returns the last index of the run that starts at from. The bend is tested at r before r + 1 is
// taken in, so a corner point still belongs to the run and ends it. It reads pts[r - 1], so from
// must be at least 1.
int SegmentReader::SmoothRun(int from) const
{
    const ScanOutline& pts = Outline();
    const int last = static_cast<int>(pts.size()) - 1;
    const int segment = pts[from]->segment;
    int r = from;
    while (r + 1 <= last && pts[r + 1]->segment == segment && pts[r + 1]->kind == CScanPoint::kInterior
        && InteriorAngle(*pts[r - 1], *pts[r], *pts[r + 1]) >= kSmoothRunAngle)
        ++r;
    return r;
}

// Thins the run, fits curves to what is kept and sends the first piece. Returns the index the
// cursor moves to, which can be the end of the run while later pieces still wait in the queue.
int SegmentReader::FittedRun(int run)
{
    const ScanOutline& pts = Outline();
    const int p = m_s.point;
    std::vector<CPoint2D> kept = {*pts[p]};
    std::vector<int> keptIndex = {p};
    for (int i = p + 1; i <= run; ++i) {
        if (pts[i]->Distance(kept.back()) >= kFitSpacing) {
            kept.push_back(*pts[i]);
            keptIndex.push_back(i);
        }
    }
    if (kept.size() <= 2) {
        LineTo(*pts[run]);
        return run;
    }
    // Three points are too few for a fit here, so only the first half goes out. With points 4, 6
    // and 9 kept, it draws a line to 6 and the next call reads on from there.
    if (kept.size() == 3) {
        LineTo(*pts[keptIndex[1]]);
        return keptIndex[1];
    }
    std::vector<BezierApproxRet> nodes;
    FitPointsToList(nodes, kept, kFitTolerance);
    for (const BezierApproxRet& node : nodes)
        m_s.pending.push_back({CPoint2D(node.x, node.y), node.control != 0});
    // The first node repeats the current point, where the path already stands, so it is dropped
    // before the first piece is taken.
    if (m_s.pending.size() > 1) {
        m_s.pending.pop_front();
        TakePending();
    } else {
        LineTo(*pts[run]);
    }
    return run;
}

// Rebuilds the longest part of an input cubic that starts at the current point and still meets the
// outline. The segment number picks four control points in a row: segment 2 uses entries 8 to 11.
int SegmentReader::InputCurve(int segment)
{
    const ScanOutline& pts = Outline();
    const int last = static_cast<int>(pts.size()) - 1;
    const int p = m_s.point;
    int r = p + 1;
    while (r + 1 <= last && pts[r + 1]->segment == segment && pts[r + 1]->kind == CScanPoint::kInterior)
        ++r;
    const CPoint2D* c = &m_s.controlPoints[4 * segment];
    const Cubic cubic{{c[0], c[1], c[2], c[3]}};
    // Both handles sit on their ends, so the cubic is straight and one line covers all its points.
    if (c[1] == c[0] && c[2] == c[3]) {
        LineTo(*pts[r]);
        return r;
    }
    // Tries the farthest point first and moves the end back one point at a time while the curve
    // misses it. If the start misses, the search stops with a line to the next point.
    for (; r > p; --r) {
        bool swapped = false;
        const Cubic part = SubCurvePart(cubic, *pts[p], *pts[r], swapped);
        // When swapped is set, the part runs against the order of the points, so its ends, and
        // below its two handles, are read in reverse.
        const CPoint2D partStart = swapped ? part.p[3] : part.p[0];
        const CPoint2D partEnd = swapped ? part.p[0] : part.p[3];
        if (partStart.Distance(*pts[p]) > kCurveMatch) {
            LineTo(*pts[p + 1]);
            return p + 1;
        }
        if (partEnd.Distance(*pts[r]) > kCurveMatch)
            continue;
        Fill(m_x, m_y, 0, swapped ? part.p[2] : part.p[1]);
        Fill(m_x, m_y, 1, swapped ? part.p[1] : part.p[2]);
        // The cubic ends on the outline point itself, not on the computed curve end up to 1.0
        // away, so the next segment joins without a gap.
        Fill(m_x, m_y, 2, *pts[r]);
        m_code = kCubicTo;
        return r;
    }
    LineTo(*pts[p + 1]);
    return p + 1;
}

// Chooses how to leave the current point. Next has already moved past finished outlines, so point
// p + 1 exists.
int SegmentReader::NextSegmentEnd()
{
    const ScanOutline& pts = Outline();
    const int p = m_s.point;
    const CScanPoint& P = *pts[p];
    const CScanPoint& Q = *pts[p + 1];
    const int controls = ControlCount();
    if (Q.segment == CScanPoint::kNoSegment) {
        LineTo(Q);
        return p + 1;
    }
    if (Q.segment < CScanPoint::kNoSegment || Q.segment >= controls) {
        const int run = SmoothRun(p + 1);
        // A fit needs at least the four points p to p + 3; a shorter run goes out as a single line
        // to the next point.
        if (run - p > 2)
            return FittedRun(run);
        LineTo(Q);
        return p + 1;
    }
    // All four control points must be there: with 8 entries, segment 1 needs index 7 and has them,
    // while segment 2 would need index 11 and is drawn with lines.
    const bool hasCurve = 4 * Q.segment + 3 < controls;
    if (hasCurve && Q.kind == CScanPoint::kInterior
        && (P.segment != CScanPoint::kNoSegment || P.kind != CScanPoint::kInterior))
        return InputCurve(Q.segment);
    LineTo(Q);
    return p + 1;
}

// Both ends of the range count, so a point where two segments meet is written twice and keeps the
// later number: after segments 0 and 1 it holds 1. The last point of an outline keeps the number
// of the segment that ends there. For a fitted run, every point gets the number of the first
// piece.
void SegmentReader::RecordDirections(int from, int to)
{
    const ScanOutline& pts = Outline();
    for (DirectionDefStruct& d : m_s.directions) {
        for (int i = from; i <= to; ++i) {
            if (d.a == pts[i]) {
                d.segmentA = m_s.segmentCount;
                d.outlineA = m_s.outline;
                d.objectA = m_s.object;
            }
            if (d.b == pts[i]) {
                d.segmentB = m_s.segmentCount;
                d.outlineB = m_s.outline;
                d.objectB = m_s.object;
            }
        }
    }
}

int SegmentReader::Next(unsigned* userValue, unsigned* value)
{
    const auto report = [&](const CScanPoint* p) {
        if (userValue)
            *userValue = p ? static_cast<unsigned>(p->userValue) : 0u;
        if (value)
            *value = p ? static_cast<unsigned>(p->value) : 0u;
    };
    // The queue goes first because the cursor already stands at the end of the fitted run; reading
    // on from there would skip the remaining pieces.
    if (TakePending()) {
        ++m_s.segmentCount;
        report(nullptr);
        return 1;
    }
    const int objectCount = static_cast<int>(m_s.objects.size());
    // The first call only announces object 0 and leaves x and y alone. With no objects the code is
    // set all the same, so the return value must be checked before the code is used.
    if (m_s.object == -1) {
        m_s.object = 0;
        m_s.outline = 0;
        m_s.point = -1;
        m_code = kNewObject;
        return objectCount > 0;
    }
    if (m_s.object >= objectCount)
        return 0;
    // Move on past exhausted outlines; crossing into the next object is reported on its own.
    while (m_s.outline >= static_cast<int>(m_s.objects[m_s.object].size())
        || (m_s.point >= 0 && m_s.point + 1 >= static_cast<int>(Outline().size()))) {
        // An outline is finished once the cursor is on its last point; one with a single point
        // gets here right after its move command.
        if (m_s.outline < static_cast<int>(m_s.objects[m_s.object].size())) {
            ++m_s.outline;
            m_s.point = -1;
            continue;
        }
        ++m_s.object;
        m_s.outline = 0;
        m_s.point = -1;
        m_code = kNewObject;
        return m_s.object < objectCount;
    }
    const ScanOutline& pts = Outline();
    if (m_s.point == -1) {
        if (pts.empty())
            return 0;
        m_s.point = 0;
        // Segment numbers start again at 0 in each outline, so a direction's number means
        // something only together with its outline and object.
        m_s.segmentCount = 0;
        Fill(m_x, m_y, 0, *pts[0]);
        m_code = kMoveTo;
        report(pts[0]);
        return 1;
    }
    const int from = m_s.point;
    const int to = NextSegmentEnd();
    // Must run before the count goes up: segmentCount is still this segment's own number, 0 for
    // the first after the move.
    RecordDirections(from, to);
    m_s.point = to;
    ++m_s.segmentCount;
    report(m_fromPending ? nullptr : pts[to]);
    return 1;
}

} // namespace

int CPolygonIterator::GetNextSegment(double* x, double* y, int& code, unsigned* userValue, unsigned* value) const
{
    return SegmentReader(*m_state, x, y, code).Next(userValue, value);
}

} // namespace corvantia
