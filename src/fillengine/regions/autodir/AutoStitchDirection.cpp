#include "fillengine/regions/autodir/AutoStitchDirection.h"

#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/parallel/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr double kPi = std::numbers::pi;
/// Marks the triangles on one side of the bridge into a hole.
constexpr int kBridgeSide = -10011;
/// A run of pairs on one point breaks at corners sharper than this when it fans out over a wide span.
constexpr double kCornerBreakAngle = 2.356194490192345;
constexpr double kFanSpanRatio = 1.5;
/// Segment lengths in units of the mean width, and their limits.
constexpr double kLongSegmentWidths = 4.0;
constexpr double kMidSegmentWidths = 2.0;
constexpr double kShortestSegmentLimit = 20.0;
constexpr double kLongestSegmentLimit = 200.0;
/// A segment turns when its pairs fall behind by more than half the width or turn by more than this.
constexpr double kTurnHalfWidths = 0.5;
constexpr double kTurnAngle = kPi / 3.0;
/// A break this close to the line through its neighbours is dropped.
constexpr double kAlignedBreak = 0.5;
constexpr std::size_t kSmoothedBreaks = 4;

double Cross(const CPoint2D& a, const CPoint2D& b)
{
    return a.x * b.y - a.y * b.x;
}

bool IsLinked(const CDPoint* p, const CDPoint* q)
{
    return std::find(p->links.begin(), p->links.end(), q) != p->links.end();
}

void ReplaceLink(CDPoint* p, CDPoint* from, CDPoint* to)
{
    std::replace(p->links.begin(), p->links.end(), from, to);
}

void RemoveLink(CDPoint* p, CDPoint* other)
{
    p->links.erase(std::remove(p->links.begin(), p->links.end(), other), p->links.end());
}

/// Floods the marker over the triangles that turn about e1 and e2 from the edge p-q, stopping at the edge
/// e1-e2 itself.
void MarkTriangleFan(CDPoint* p, CDPoint* q, const CDPoint* e1, const CDPoint* e2, int marker)
{
    const bool isBridge = (p == e1 && q == e2) || (p == e2 && q == e1);
    const bool touches = p == e1 || p == e2 || q == e1 || q == e2;
    if (isBridge || !touches)
        return;
    const std::vector<CDPoint*> links = p->links;
    for (CDPoint* b : links) {
        if (b == q || !IsLinked(q, b))
            continue;
        if (p->marker == marker && q->marker == marker && b->marker == marker)
            continue;
        p->marker = q->marker = b->marker = marker;
        MarkTriangleFan(p, b, e1, e2, marker);
        MarkTriangleFan(q, b, e1, e2, marker);
    }
}

/// With keepMarked, drops every link to a point off the marked side, else every link to a point on it; the
/// partners lose their link back.
void RemoveLinksByMarker(CDPoint* p, bool keepMarked)
{
    for (std::size_t i = p->links.size(); i-- > 0;) {
        CDPoint* other = p->links[i];
        if ((other->marker == kBridgeSide) == keepMarked)
            continue;
        p->links.erase(p->links.begin() + static_cast<std::ptrdiff_t>(i));
        RemoveLink(other, p);
    }
}

/// The angle at sample j between its nearest earlier and later samples elsewhere, folded into [0, pi].
double GetSampleAngle(int j, const std::vector<SideSample>& samples)
{
    const SideSample& p = samples[static_cast<std::size_t>(j)];
    int earlier = j - 1;
    while (earlier >= 0 && samples[static_cast<std::size_t>(earlier)] == p)
        --earlier;
    int later = j + 1;
    while (later < static_cast<int>(samples.size()) && samples[static_cast<std::size_t>(later)] == p)
        ++later;
    if (earlier < 0 || later >= static_cast<int>(samples.size()))
        return kPi;
    const CPoint2D a = samples[static_cast<std::size_t>(earlier)] - p;
    const CPoint2D b = samples[static_cast<std::size_t>(later)] - p;
    double angle = Vector2(a).AngleTo(Vector2(b));
    if (Cross(a, b) < 0.0)
        angle = 2.0 * kPi - angle;
    if (angle > kPi)
        angle = 2.0 * kPi - angle;
    return angle;
}

/// The first index in [lo, hi) that fails the test, hi when none does; the test holds on a leading run of the
/// indexes and on none after it.
template <class Test> int FirstFailing(int lo, int hi, const Test& test)
{
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (test(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

double Ratio(double part, double whole)
{
    return whole != 0.0 ? part / whole : 0.0;
}

/// Where the segment of pairs from first to last turns, in order: a segment whose pairs fall behind each other by
/// more than half a width, or swing round by more than the turn angle, is cut where both sides have moved on half a
/// width, and the scan goes on with the segment that starts at the cut. The samples are in order of arc on both
/// sides, so how far each side has come within a segment only grows along it, and the places where it passes a
/// mark are found by halving.
std::vector<int> TurnCuts(
    const std::vector<SideSample>& a, const std::vector<SideSample>& b, int first, int last, double halfWidth)
{
    auto arcA = [&](int i) { return a[static_cast<std::size_t>(i)].arcLength; };
    auto arcB = [&](int i) { return b[static_cast<std::size_t>(i)].arcLength; };
    std::vector<int> cuts;
    for (bool cutting = true; cutting;) {
        cutting = false;
        const double spanA = arcA(last) - arcA(first);
        const double spanB = arcB(last) - arcB(first);
        const CPoint2D firstDirection = b[static_cast<std::size_t>(first)] - a[static_cast<std::size_t>(first)];
        for (int j = first; j <= last; ++j) {
            const double r = Ratio(arcA(j) - arcA(first), spanA);
            const double q = Ratio(arcB(j) - arcB(first), spanB);
            // The last sample at or before j, or the segment's first, that the other side has reached.
            int reached = j;
            double behind = 0.0;
            if (r > q) {
                reached = FirstFailing(first + 1, j + 1, [&](int k) {
                    return !(Ratio(arcA(k) - arcA(first), spanA) > q);
                }) - 1;
                behind = arcA(j) - arcA(reached);
            } else {
                reached = FirstFailing(first + 1, j + 1, [&](int k) {
                    return !(Ratio(arcB(k) - arcB(first), spanB) > r);
                }) - 1;
                behind = arcB(j) - arcB(reached);
            }
            const CPoint2D direction = b[static_cast<std::size_t>(j)] - a[static_cast<std::size_t>(j)];
            if (behind <= halfWidth && Vector2(direction).AngleTo(Vector2(firstDirection)) <= kTurnAngle)
                continue;
            int cut = FirstFailing(reached + 1, last, [&](int k) { return arcB(k) - arcB(first) < halfWidth; });
            cut = FirstFailing(cut, last, [&](int k) { return arcA(k) - arcA(first) < halfWidth; });
            if (cut > first && cut < last) {
                cuts.push_back(cut);
                first = cut;
                cutting = true;
                break;
            }
        }
    }
    return cuts;
}

} // namespace

bool SideRange::Contains(int k) const
{
    const bool wraps = (start < end && step == -1) || (end < start && step == 1);
    const long long product = static_cast<long long>(start - k) * static_cast<long long>(end - k);
    return wraps ? product >= 0 : product <= 0;
}

namespace {

/// The room of the two sides' samples of the last shape sampled on a thread, kept for the next: a large shape's
/// samples span many pages, which the allocator hands back to the system once they are freed, and which the next
/// large shape would have to have zeroed and mapped again. The samples stay in it, so that the next shape makes
/// only the slots it needs beyond them. Room for more samples than this is not kept.
constexpr std::size_t kMostKeptSamples = 1 << 15;

thread_local SideSampleRoom t_sampleRoom[2];
/// The room of the widths measured across the last shape, kept the same way.
thread_local std::vector<double> t_widthRoom;

template <class Value> void KeepRoom(std::vector<Value>& samples, std::vector<Value>& room)
{
    if (samples.capacity() > kMostKeptSamples || samples.capacity() <= room.capacity())
        return;
    room = std::move(samples);
}

/// Gives the thread the room of a side's samples, with that of the side itself, which took over the room its
/// samples were ordered in.
void KeepRoom(SideSampleRoom& room, std::vector<SideSample>& side, SideSampleRoom& kept)
{
    std::vector<SideSample>& emptier = room.sampled.capacity() < room.ordered.capacity() ? room.sampled : room.ordered;
    if (side.capacity() > emptier.capacity())
        emptier.swap(side);
    KeepRoom(room.sampled, kept.sampled);
    KeepRoom(room.ordered, kept.ordered);
}

} // namespace

CAutoStitchDirection::CAutoStitchDirection()
    : m_roomA(std::move(t_sampleRoom[0])), m_roomB(std::move(t_sampleRoom[1])), m_pairWidths(std::move(t_widthRoom))
{
}

CAutoStitchDirection::~CAutoStitchDirection()
{
    DeleteOutlinePoints(m_holder);
    KeepRoom(m_roomA, m_sideA, t_sampleRoom[0]);
    KeepRoom(m_roomB, m_sideB, t_sampleRoom[1]);
    KeepRoom(m_pairWidths, t_widthRoom);
}

void CAutoStitchDirection::ThrowOutsideSequence()
{
    throw std::invalid_argument("sequence position out of range");
}

double CAutoStitchDirection::Perimeter() const
{
    return m_sequence.empty() ? 0.0 : m_sequence.front()->arcLength;
}

double CAutoStitchDirection::GetArcDistance(int direction, const CDPoint* a, const CDPoint* b) const
{
    return ArcDistance(direction, a->arcLength, b->arcLength);
}

double CAutoStitchDirection::ArcDistance(int direction, double from, double to) const
{
    const double perimeter = Perimeter();
    if (perimeter <= 0.0)
        return 0.0;
    const auto modulo = [perimeter](double v) {
        // The remainder of a value less than one perimeter from 0 is the value itself.
        if (v >= 0.0 && v < perimeter)
            return v;
        if (v < 0.0 && v > -perimeter)
            return v + perimeter;
        const double r = std::fmod(v, perimeter);
        return r < 0.0 ? r + perimeter : r;
    };
    if (direction > 0)
        return modulo(to - from);
    if (direction < 0)
        return modulo(from - to);
    const double d = modulo(std::fabs(from - to));
    return d > perimeter / 2.0 ? perimeter - d : d;
}

double CAutoStitchDirection::GetSequenceArea() const
{
    double sum = 0.0;
    const std::size_t n = m_sequence.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CDPoint& p = *m_sequence[i];
        const CDPoint& q = *m_sequence[(i + 1) % n];
        sum += (q.y - p.y) * (q.x + p.x);
    }
    return sum / 2.0;
}

int CAutoStitchDirection::GetSequenceOrientation() const
{
    if (m_sequence.empty())
        return 0;
    int lowest = 0;
    for (int i = 1; i < static_cast<int>(m_sequence.size()); ++i) {
        const CDPoint& p = *At(i);
        const CDPoint& best = *At(lowest);
        if (p.y < best.y || (p.y == best.y && p.x > best.x))
            lowest = i;
    }
    const CDPoint& p = *At(lowest);
    return Cross(*At(Wrap(lowest - 1)) - p, *At(Wrap(lowest + 1)) - p) < 0.0 ? 1 : 0;
}

void CAutoStitchDirection::BuildBoundarySequence()
{
    m_sequence.clear();
    if (!m_holder.points || m_holder.points->RingCount() == 0)
        return;
    COutlinePoints& points = *m_holder.points;
    points.Triangulate(0, 1, 1);
    CDPoint* head = points.Head(0);
    if (!head)
        return;

    CDPoint* b0 = nullptr;
    CDPoint* b1 = nullptr;
    if (m_bridge) {
        double shortest = std::numeric_limits<double>::max();
        CDPoint* p = head;
        do {
            for (CDPoint* l : p->links) {
                const double d = p->Distance(*l);
                if (l->ringIndex != 0 && d < shortest) {
                    shortest = d;
                    b0 = p;
                    b1 = l;
                }
            }
            p = p->next;
        } while (p != head);
    }

    if (!b0) {
        m_bridge = 0;
        CDPoint* p = head;
        do {
            m_sequence.push_back(p);
            p = p->next;
        } while (p != head);
    } else {
        b0->marker = kBridgeSide;
        MarkTriangleFan(b0, b0->next, b0, b1, kBridgeSide);
        CDPoint* p = b0;
        do {
            m_sequence.push_back(p);
            p = p->next;
        } while (p != b0);
        CDPoint* c0 = &m_bridgeCopies.emplace_back(*b0);
        CDPoint* c1 = &m_bridgeCopies.emplace_back(*b1);
        m_sequence.push_back(c0);
        const COutlinePoints::OutlineStruct& outer = points.outlines[0];
        const COutlinePoints::OutlineStruct& hole = points.outlines[static_cast<std::size_t>(b1->ringIndex)];
        const bool backward = outer.orientation == hole.orientation;
        m_sequence.push_back(c1);
        for (CDPoint* q = backward ? b1->prev : b1->next; q != b1; q = backward ? q->prev : q->next)
            m_sequence.push_back(q);
        m_sequence.push_back(b1);
        ReplaceLink(c0, b1, c1);
        ReplaceLink(c1, b0, c0);
        c0->marker = 0;
        c1->marker = 0;
        RemoveLinksByMarker(b0, true);
        RemoveLinksByMarker(b1, true);
        RemoveLinksByMarker(c0, false);
        RemoveLinksByMarker(c1, false);
        // The copies stand for their originals on the unmarked side, so the points there link back to them.
        for (CDPoint* copy : {c0, c1})
            for (CDPoint* l : copy->links)
                if (!IsLinked(l, copy))
                    l->links.push_back(copy);
        const int last = static_cast<int>(m_sequence.size()) - 1;
        const int c0At = static_cast<int>(std::find(m_sequence.begin(), m_sequence.end(), c0) - m_sequence.begin());
        m_rangeA = {last, c0At + 1, -1};
        m_rangeB = {0, c0At, 1};
    }
    for (std::size_t i = 0; i < m_sequence.size(); ++i)
        m_sequence[i]->sequenceIndex = static_cast<int>(i);
    for (CDPoint* p : m_sequence) {
        if (!p->links.empty())
            continue;
        for (CDPoint* c : p->coincident)
            if (c != p && !c->links.empty()) {
                p->links = c->links;
                break;
            }
    }
}

void CAutoStitchDirection::ComputeSequenceArcLengths()
{
    const std::size_t n = m_sequence.size();
    if (n == 0)
        return;
    double sum = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        sum += m_sequence[i]->Distance(*m_sequence[i - 1]);
        m_sequence[i]->arcLength = sum;
    }
    m_sequence[0]->arcLength = sum + m_sequence[0]->Distance(*m_sequence[n - 1]);
}

void CAutoStitchDirection::SplitAndSmooth()
{
    const std::vector<SideSample>& a = m_sideA;
    const std::vector<SideSample>& b = m_sideB;
    const int n = static_cast<int>(std::min(a.size(), b.size()));
    m_breakArcsA.clear();
    m_breakArcsB.clear();
    if (n == 0)
        return;
    const double w = m_meanWidth;
    auto arcA = [&](int i) { return a[static_cast<std::size_t>(i)].arcLength; };
    auto arcB = [&](int i) { return b[static_cast<std::size_t>(i)].arcLength; };

    // Corners: where one side waits on a point while the other fans out round it.
    std::vector<int> breaks{0};
    for (int g = 0; g < n;) {
        int tA = g;
        while (tA + 1 < n && a[static_cast<std::size_t>(tA + 1)] == a[static_cast<std::size_t>(g)])
            ++tA;
        int tB = g;
        while (tB + 1 < n && b[static_cast<std::size_t>(tB + 1)] == b[static_cast<std::size_t>(g)])
            ++tB;
        const int e = std::max(tA, tB);
        if (g > 0 && tA < n - 1 && tB < n - 1) {
            const bool aWaits = tA > tB;
            const double span = aWaits ? arcB(tA) - arcB(g) : arcA(tB) - arcA(g);
            double width = 0.0;
            for (int k = g; k <= tA; ++k)
                width += m_pairWidths[static_cast<std::size_t>(k)];
            width /= e - g + 1;
            if (width > 0.0 && span / width > kFanSpanRatio)
                for (int j = g + 1; j < e; ++j)
                    if (GetSampleAngle(j, aWaits ? b : a) < kCornerBreakAngle)
                        breaks.push_back(j);
        }
        g = e + 1;
    }
    breaks.push_back(n - 1);

    // Long segments are halved along side A until they fit.
    const double long4 = std::clamp(kLongSegmentWidths * w, kShortestSegmentLimit, kLongestSegmentLimit);
    const double long2 = std::clamp(kMidSegmentWidths * w, kShortestSegmentLimit, kLongestSegmentLimit);
    for (std::size_t i = 0; i + 1 < breaks.size();) {
        const int lo = breaks[i];
        const int hi = breaks[i + 1];
        const double spanA = arcA(hi) - arcA(lo);
        const double spanB = arcB(hi) - arcB(lo);
        const bool end = i == 0 || i + 2 == breaks.size();
        if (spanA > long4 || spanB > long2 || (end && spanA > long2)) {
            const double half = (arcA(lo) + arcA(hi)) / 2.0;
            const int middle = FirstFailing(lo, hi, [&](int k) { return !(arcA(k) > half); });
            if (middle != hi && middle > lo) {
                breaks.insert(breaks.begin() + static_cast<std::ptrdiff_t>(i + 1), middle);
                continue;
            }
        }
        ++i;
    }

    // Turns: each segment is cut on its own, so the segments are cut on any thread and their cuts put in order.
    const double halfWidth = kTurnHalfWidths * w;
    const std::size_t segments = breaks.size() - 1;
    std::vector<std::vector<int>> cuts(segments);
    WorkerPool::RunShared(static_cast<int>(segments), AvailableProcessors(), [&](int segment) {
        const std::size_t s = static_cast<std::size_t>(segment);
        cuts[s] = TurnCuts(a, b, breaks[s], breaks[s + 1], halfWidth);
    });
    std::vector<int> cutBreaks;
    for (std::size_t s = 0; s < segments; ++s) {
        cutBreaks.push_back(breaks[s]);
        cutBreaks.insert(cutBreaks.end(), cuts[s].begin(), cuts[s].end());
    }
    cutBreaks.push_back(breaks.back());
    breaks = std::move(cutBreaks);

    // Breaks in line with their neighbours say nothing.
    for (std::size_t i = 1; i + 1 < breaks.size();) {
        const int m = breaks[i - 1];
        const int k = breaks[i];
        const int o = breaks[i + 1];
        const double byB = arcA(m) + Ratio(arcB(k) - arcB(m), arcB(o) - arcB(m)) * (arcA(o) - arcA(m));
        const double byA = arcB(m) + Ratio(arcA(k) - arcA(m), arcA(o) - arcA(m)) * (arcB(o) - arcB(m));
        if (std::fabs(arcA(k) - byB) <= kAlignedBreak && std::fabs(arcB(k) - byA) <= kAlignedBreak) {
            breaks.erase(breaks.begin() + static_cast<std::ptrdiff_t>(i));
            ++i; // on with the triple that starts at O
        } else {
            ++i;
        }
    }

    for (int k : breaks) {
        m_breakArcsA.push_back(arcA(k));
        m_breakArcsB.push_back(arcB(k));
    }
    if (breaks.size() >= kSmoothedBreaks) {
        for (std::vector<double>* arcs : {&m_breakArcsA, &m_breakArcsB}) {
            std::vector<double>& v = *arcs;
            const std::size_t last = v.size() - 1;
            for (std::size_t start : {std::size_t{1}, std::size_t{2}})
                for (std::size_t i = start; i < last; i += 2)
                    v[i] = (v[i - 1] + 2.0 * v[i] + v[i + 1]) / 4.0;
        }
    }
}

void CAutoStitchDirection::InterpolateAtArc(
    int lastIndex, SideSample& out, int& hint, const std::vector<SideSample>& samples, double arc) const
{
    if (samples.empty()) {
        out = SideSample();
        return;
    }
    if (samples.size() == 1 || lastIndex < 1) {
        out = samples.front();
        return;
    }
    lastIndex = std::min(lastIndex, static_cast<int>(samples.size()) - 1);
    int e = std::clamp(hint, 0, lastIndex);
    while (e + 1 <= lastIndex && samples[static_cast<std::size_t>(e + 1)].arcLength <= arc)
        ++e;
    while (e > 0 && arc < samples[static_cast<std::size_t>(e)].arcLength)
        --e;
    e = std::min(e, lastIndex - 1);
    hint = e;
    const int i = e + 1;
    const SideSample& lower = samples[static_cast<std::size_t>(e)];
    const SideSample& upper = samples[static_cast<std::size_t>(i)];
    out = lower;
    const double span = upper.arcLength - lower.arcLength;
    if (span != 0.0) {
        const double f = std::clamp((arc - lower.arcLength) / span, 0.0, 1.0);
        const CPoint2D at = lower + (upper - lower) * f;
        out.x = at.x;
        out.y = at.y;
    }
    if (upper.sequenceIndex < lower.sequenceIndex)
        out.source = upper.source;
    out.arcLength = arc;
}

} // namespace corvantia
