#include "fillengine/regions/offset/OutlineOffset.h"

#include "fillengine/regions/offset/OutlineSeams.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

namespace corvantia {

namespace {

/// Points at which an outline turns back by less than this angle (radians) are dropped.
constexpr double kTurnBackAngle = 0.03490658503988659;
/// An outline whose ends lie closer than this counts as closed.
constexpr double kClosedGap = 1.0;
/// The sine at a corner is never taken below this, so a sharp corner moves at most 2.5 times the step.
constexpr double kSineFloor = 0.4;
constexpr double kTolerance = 1e-8;
/// Vertices closer than this are one point: where a wavefront closes, rounding leaves its vertices this close.
constexpr double kCoincident = 1e-9;
/// Thinning before the offset: neighbours of a point closer than this together remove it...
constexpr double kThinSpan = 3.0;
/// ...and so does a predecessor closer than this.
constexpr double kThinStep = 1.5;
/// Pieces of the offset outlines are numbered from here, clear of the caller's piece numbers.
constexpr int kFirstPieceSource = 10000000;
constexpr int kNonzeroRule = 65536;
constexpr int kMergeClass = 0;

struct WaveVertex {
    CPoint2D position;
    int source = -1;
    int corners = 0; ///< how many corner points have merged into this vertex
};
using Wave = std::vector<WaveVertex>;

double Length(const CPoint2D& v)
{
    return std::hypot(v.x, v.y);
}

CPoint2D Unit(const CPoint2D& v)
{
    const double length = Length(v);
    return length > 0.0 ? v.Scale(1.0 / length) : CPoint2D();
}

/// The left-hand unit normal of a direction, with x to the right and y up.
CPoint2D LeftNormal(const CPoint2D& direction)
{
    return Unit(CPoint2D(-direction.y, direction.x));
}

/// Sine of the unsigned angle between two directions.
double SineBetween(const CPoint2D& a, const CPoint2D& b)
{
    return std::fabs(CrossProduct(Unit(a), Unit(b)));
}

/// True when the way from `at` to `from` and the way from `at` to `to` point almost the same way.
bool TurnsBack(const CPoint2D& from, const CPoint2D& at, const CPoint2D& to)
{
    const CPoint2D back = from - at;
    const CPoint2D ahead = to - at;
    if (back == CPoint2D() || ahead == CPoint2D())
        return false;
    return Vector2(back).AngleTo(Vector2(ahead)) < kTurnBackAngle;
}

/// Merges coincident neighbours and drops points at which the line turns back, in order; the corner counts of
/// what goes are added to the point kept before it.
Wave CleanLine(const Wave& line)
{
    Wave kept;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        const WaveVertex& v = line[i];
        if (!kept.empty() && n > 2 && v.position.Distance(kept.back().position) <= kCoincident) {
            kept.back().corners += v.corners;
            continue;
        }
        if (!kept.empty() && i + 1 < n && TurnsBack(kept.back().position, v.position, line[i + 1].position)) {
            kept.back().corners += v.corners;
            const CPoint2D next = line[i + 1].position;
            while (kept.size() >= 2 && TurnsBack(kept[kept.size() - 2].position, kept.back().position, next)) {
                const int corners = kept.back().corners;
                kept.pop_back();
                kept.back().corners += corners;
            }
            continue;
        }
        kept.push_back(v);
    }
    return kept;
}

/// CleanLine for a closed ring held without its closing point: the ring is cleaned as a line that returns to
/// its first point, and then across its first point as well.
Wave CleanRing(const Wave& ring)
{
    if (ring.empty())
        return ring;
    Wave line = ring;
    line.push_back(WaveVertex{ring.front().position, ring.front().source, 0});
    Wave kept = CleanLine(line);
    if (kept.size() > 1 && kept.back().position.Distance(kept.front().position) <= kCoincident) {
        kept.front().corners += kept.back().corners;
        kept.pop_back();
    }
    while (kept.size() >= 3 && TurnsBack(kept.back().position, kept.front().position, kept[1].position)) {
        kept.back().corners += kept.front().corners;
        kept.erase(kept.begin());
    }
    return kept;
}

/// The wavefront of one outline: its vertices with, for each advance, their offset directions and speeds.
class Wavefront {
public:
    Wavefront(Wave vertices, bool closed, double distance)
        : m_vertices(std::move(vertices)), m_closed(closed), m_sign(distance < 0.0 ? -1.0 : 1.0),
          m_target(std::fabs(distance))
    {
    }

    Wave Run()
    {
        m_vertices = Clean(m_vertices);
        // Every advance either reaches the distance or removes a vertex; the bound only guards against
        // rounding that would let neither happen.
        const std::size_t maxAdvances = 4 * m_vertices.size() + 64;
        for (std::size_t advance = 0; advance < maxAdvances; ++advance) {
            Advance();
            if (m_done >= m_target - kTolerance || m_vertices.size() < 3)
                break;
        }
        return m_vertices;
    }

private:
    std::size_t Count() const { return m_vertices.size(); }
    std::size_t EdgeCount() const { return m_closed ? Count() : Count() - 1; }
    std::size_t Next(std::size_t i) const { return (i + 1) % Count(); }
    const CPoint2D& At(std::size_t i) const { return m_vertices[i].position; }

    Wave Clean(const Wave& wave) const { return m_closed ? CleanRing(wave) : CleanLine(wave); }

    /// Direction of edge i, from vertex i to the next.
    CPoint2D EdgeDirection(std::size_t i) const { return At(Next(i)) - At(i); }

    void ComputeDirections()
    {
        const std::size_t n = Count();
        m_direction.assign(n, CPoint2D());
        m_speed.assign(n, 1.0);
        for (std::size_t i = 0; i < n; ++i) {
            const bool hasIn = m_closed || i > 0;
            const bool hasOut = m_closed || i + 1 < n;
            const CPoint2D in = hasIn ? EdgeDirection((i + n - 1) % n) : CPoint2D();
            const CPoint2D out = hasOut ? EdgeDirection(i) : CPoint2D();
            CPoint2D u = LeftNormal(in) + LeftNormal(out);
            // A reversal, which cleaning removes, would leave no mean; the outgoing normal stands in.
            if (Length(u) < kTolerance)
                u = hasOut ? LeftNormal(out) : LeftNormal(in);
            u = Unit(u).Scale(m_sign);
            m_direction[i] = u;
            m_speed[i] = std::max(SineBetween(u, hasOut ? out : in), kSineFloor);
        }
    }

    static constexpr double kNever = -1.0;

    /// The offset distance at which edge i vanishes (never negative), or kNever.
    double VanishDistance(std::size_t i) const
    {
        const std::size_t j = Next(i);
        const CPoint2D& ua = m_direction[i];
        const CPoint2D& ub = m_direction[j];
        const double denominator = CrossProduct(ua, ub);
        if (denominator == 0.0)
            return kNever;
        const CPoint2D gap = At(j) - At(i);
        const double t = CrossProduct(gap, ub) / denominator;
        const double r = CrossProduct(gap, ua) / denominator;
        if (!(t > 0.0 && r > 0.0))
            return kNever;
        const CPoint2D meeting = At(i) + ua.Scale(t);
        const CPoint2D edge = EdgeDirection(i);
        return std::min(
            Length(meeting - At(i)) * SineBetween(edge, ua), Length(meeting - At(j)) * SineBetween(edge, ub));
    }

    /// A vertex that cannot merge even when its incoming edge vanishes: the ends of an open line.
    bool Pinned(std::size_t i) const { return !m_closed && (i < 2 || i + 1 == Count()); }

    void Advance()
    {
        ComputeDirections();
        const std::size_t n = Count();
        std::vector<double> vanish(n, kNever);
        double step = m_target - m_done;
        for (std::size_t i = 0; i < EdgeCount(); ++i) {
            vanish[i] = VanishDistance(i);
            if (vanish[i] != kNever)
                step = std::min(step, vanish[i]);
        }
        const double reached = m_done + step;
        const bool shortOfTarget = m_target - reached > kTolerance;

        Wave moved;
        moved.reserve(n);
        int carriedToLast = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const WaveVertex& v = m_vertices[i];
            const bool hasIn = m_closed || i > 0;
            const std::size_t in = (i + n - 1) % n;
            const bool incomingVanishes = hasIn && vanish[in] != kNever && std::fabs(vanish[in] - step) <= kTolerance;
            if (shortOfTarget && incomingVanishes && !Pinned(i)) {
                if (moved.empty())
                    carriedToLast += v.corners;
                else
                    moved.back().corners += v.corners;
                continue;
            }
            moved.push_back(WaveVertex{v.position + m_direction[i].Scale(step / m_speed[i]), v.source, v.corners});
        }
        if (!moved.empty())
            moved.back().corners += carriedToLast;
        m_vertices = Clean(moved);
        m_done = reached;
    }

    Wave m_vertices;
    bool m_closed;
    double m_sign;
    double m_target;
    double m_done = 0.0;
    std::vector<CPoint2D> m_direction;
    std::vector<double> m_speed;
};

void Retype(OffsetRingPoints& outline)
{
    for (OffsetPoint& p : outline)
        if (p.type != OffsetPoint::kCorner)
            p.type = OffsetPoint::kSmooth;
}

int CornerFlag(int type)
{
    return type == 2 || type == 3 ? 1 : 0;
}

/// Drops points crowded against their neighbours, as OffsetOutlines asks before offsetting.
void Thin(OffsetRingPoints& outline)
{
    std::size_t i = 1;
    while (i + 1 < outline.size()) {
        const CPoint2D& before = outline[i - 1].position;
        const CPoint2D& after = outline[i + 1].position;
        if (before.Distance(after) < kThinSpan || outline[i].position.Distance(before) < kThinStep)
            outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

OffsetRingPoints FromContour(const ScanContour& contour, double scale)
{
    OffsetRingPoints outline;
    outline.reserve(contour.size() + 1);
    for (const CScanPoint* p : contour) {
        OffsetPoint point{p->Scale(scale), p->segment, OffsetPoint::kSmooth};
        const bool newPiece = outline.empty() ? p->segment == -1 : p->segment != outline.back().source;
        if (newPiece || p->segment == -1)
            point.type = OffsetPoint::kCorner;
        outline.push_back(point);
    }
    return outline;
}

/// True when the outline has at least three points apart from each other, so that it can enclose something.
bool EnclosesArea(const OffsetRingPoints& outline)
{
    std::vector<CPoint2D> distinct;
    for (const OffsetPoint& p : outline) {
        const bool known = std::any_of(
            distinct.begin(), distinct.end(), [&](const CPoint2D& q) { return q.Distance(p.position) <= kCoincident; });
        if (!known)
            distinct.push_back(p.position);
        if (distinct.size() >= 3)
            return true;
    }
    return false;
}

void CloseOutline(OffsetRingPoints& outline)
{
    if (outline.empty() || outline.back().position == outline.front().position)
        return;
    outline.push_back(OffsetPoint{outline.front().position, -1, OffsetPoint::kCorner});
}

/// Adds one offset outline to the merging engine; every corner starts a piece of its own.
void AddToEngine(CScanOutlines& engine, const OffsetRingPoints& outline, int& pieceSource)
{
    engine.BeginOutline();
    const std::size_t last = outline.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const OffsetPoint& p = outline[i];
        const bool corner = p.type == OffsetPoint::kCorner;
        if (i == 0 || (corner && i != last))
            ++pieceSource;
        const int kind = (i == 0 || i == last || corner) ? kScanVertex : kScanAlongLine;
        engine.AddPoint(CScanOutlines::kAdd, kNoLink, kind, pieceSource, -1, 0, p.position.x, p.position.y);
    }
    engine.EndOutline(true);
}

} // namespace

void OffsetRing(OffsetRingPoints& outline, double distance)
{
    if (distance == 0.0) {
        Retype(outline);
        return;
    }
    if (outline.size() < 2)
        return;
    const bool closed = outline.front().position.Distance(outline.back().position) < kClosedGap;
    if (closed) {
        if (outline.size() <= 2)
            return;
        outline.front().position = outline.back().position;
    }

    Wave wave;
    wave.reserve(outline.size());
    for (const OffsetPoint& p : outline)
        wave.push_back(WaveVertex{p.position, p.source, CornerFlag(p.type)});
    // A closed ring is offset without its closing point, which comes back at the end.
    if (closed)
        wave.pop_back();

    const Wave result = Wavefront(std::move(wave), closed, distance).Run();

    outline.clear();
    for (const WaveVertex& v : result) {
        const int type = v.corners != 0 ? OffsetPoint::kCorner : OffsetPoint::kSmooth;
        const int copies = std::max(v.corners, 1);
        for (int copy = 0; copy < copies; ++copy)
            outline.push_back(OffsetPoint{v.position, v.source, type});
    }
    if (closed && !outline.empty())
        outline.push_back(OffsetPoint{outline.front().position, outline.front().source, OffsetPoint::kCorner});
}

void OffsetOutlines(std::vector<ScanShape>& shapes, double distance, double scale)
{
    CScanOutlines engine;
    int pieceSource = kFirstPieceSource;
    for (const ScanShape& shape : shapes) {
        engine.BeginObject(kMergeClass, distance < 0.0 ? CScanOutlines::kPositiveWinding : kNonzeroRule);
        for (const ScanContour& contour : shape) {
            OffsetRingPoints outline = FromContour(contour, scale);
            Thin(outline);
            CloseOutline(outline);
            if (distance != 0.0 && outline.size() >= 2)
                OffsetRing(outline, distance);
            if (outline.size() >= 3 && EnclosesArea(outline))
                AddToEngine(engine, outline, pieceSource);
        }
        engine.EndObject();
    }
    engine.Evaluate(kMergeClass);
    std::vector<ScanShape> merged;
    engine.GetRegionOutlines(merged, 0.0);

    // The engine's points die with it: the merged contours are copied into points of their own, held here
    // until every one is made.
    std::vector<std::unique_ptr<CScanPoint>> owned;
    std::vector<ScanShape> result(merged.size());
    for (std::size_t s = 0; s < merged.size(); ++s) {
        for (const ScanContour& contour : merged[s]) {
            ScanContour& copy = result[s].emplace_back();
            for (const CScanPoint* p : contour) {
                auto& point = owned.emplace_back(std::make_unique<CScanPoint>(p->x, p->y));
                point->CopyValues(*p);
                copy.push_back(point.get());
            }
        }
    }
    JoinAtSeams(result, owned);
    // Points that a seam took out go with `owned`; the rest pass to the caller.
    std::unordered_set<const CScanPoint*> kept;
    for (const ScanShape& shape : result)
        for (const ScanContour& contour : shape)
            kept.insert(contour.begin(), contour.end());
    for (auto& point : owned)
        if (kept.contains(point.get()))
            point.release();
    shapes = std::move(result);
}

} // namespace corvantia
