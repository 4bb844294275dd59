// Inserting vertices, cutting parts out of a measured path and blending two paths.
#include "geometry/paths/MeasuredPath.h"

#include <algorithm>
#include <limits>

namespace corvantia {

namespace {

/// Paired points closer than this get no offset: their direction is not known well enough.
constexpr double kOffsetMinimumGap = 0.01;
constexpr double kMinimumBlendLength = 1.0;

} // namespace

// The position becomes an arc length first; points, kinds, lengths and keys then all shift
// together, so one index keeps meaning the same vertex in each of them.
int CMeasuredPath::InsertPoint(int section, double fraction, bool addKey, int type)
{
    const double distance = m_lengths.at(m_keys.at(section)) + fraction * GetSectionLength(section);
    const int count = GetPointCount();
    int segment = 0;
    // Stopping at count - 2 keeps the new vertex before the last one even at the very end of the
    // path. With lengths 0, 10, 20, 30 a distance of 15 gives index 2 and a distance of 30 gives
    // index 3.
    while (segment + 1 <= count - 2 && m_lengths[segment + 1] <= distance)
        ++segment;
    const CPoint2D point = GetPointAtDistance(distance, segment);
    const int inserted = segment + 1;
    m_points.insert(m_points.begin() + inserted, point);
    m_types.insert(m_types.begin() + inserted, type == -1 ? PointKind::Corner : type);
    // The new point lies on the path, so the lengths after it stay valid.
    m_lengths.insert(m_lengths.begin() + inserted, distance);
    // Keys after the new vertex move with their vertices whatever the kind, so they keep naming the same points.
    for (int& key : m_keys) {
        if (key > segment)
            ++key;
    }
    // upper_bound keeps the keys ascending, as the section searches need. A curve sample does not
    // become a key here, even with addKey.
    if (type != PointKind::CurveSample && addKey)
        m_keys.insert(std::upper_bound(m_keys.begin(), m_keys.end(), inserted), inserted);
    return inserted;
}

// The target is emptied before the source is read, so the two must be different objects. Vertices
// are copied from the kept end towards the cut, so a backward part runs from the source's end to
// the cut unless `reverse` turns it round.
void CMeasuredPath::ExtractPart(CMeasuredPath& target, const CMeasuredPath& source, bool forward, int section,
    double fraction, bool bySection, bool reverse)
{
    target.Clear();
    const int count = source.GetPointCount();
    const int lastKey = source.GetKeyCount() - 1;
    double cut = fraction * source.GetTotalLength();
    if (bySection) {
        cut = source.m_lengths.at(source.m_keys.at(section));
        if (fraction > 0.0 && section < lastKey)
            cut += fraction * source.GetSectionLength(section);
    }
    const auto copy = [&](int vertex) {
        if (source.IsKeyVertex(vertex))
            target.m_keys.push_back(target.GetPointCount());
        target.m_points.push_back(source.m_points[vertex]);
        target.m_types.push_back(source.m_types[vertex]);
    };

    if (forward) {
        int v = 0;
        if (bySection) {
            const int key = source.m_keys[section];
            for (; v <= key; ++v)
                copy(v);
            // The next key is left out even when the cut falls on it: at fraction 1 the cut point
            // added below takes its place.
            const int nextKey = section < lastKey ? source.m_keys[section + 1] : count;
            for (; fraction != 0.0 && v < count && source.m_lengths[v] <= cut && v != nextKey; ++v)
                copy(v);
        } else {
            for (; v < count && source.m_lengths[v] <= cut; ++v)
                copy(v);
        }
    } else {
        int v = count - 1;
        if (bySection) {
            const int stop = fraction != 0.0 && section < lastKey ? source.m_keys[section + 1] : source.m_keys[section];
            for (; v >= stop; --v)
                copy(v);
            const int nextKey = source.m_keys[section];
            for (; fraction != 0.0 && v >= 0 && source.m_lengths[v] >= cut && v != nextKey; --v)
                copy(v);
        } else {
            for (; v >= 0 && source.m_lengths[v] >= cut; --v)
                copy(v);
        }
    }
    // At fraction 0 of a section no cut point is needed, because the key vertex itself was copied.
    if (fraction > 0.0 && count > 0) {
        target.m_keys.push_back(target.GetPointCount());
        target.m_points.push_back(source.GetPointAtDistance(cut, source.m_cachedSegment));
        target.m_types.push_back(PointKind::Corner);
    }
    if (reverse) {
        const int last = target.GetPointCount() - 1;
        std::reverse(target.m_points.begin(), target.m_points.end());
        std::reverse(target.m_types.begin(), target.m_types.end());
        // Reversing the list and mirroring each index keeps the keys ascending: with 5 points,
        // keys 0, 3, 4 become 0, 1, 4.
        std::reverse(target.m_keys.begin(), target.m_keys.end());
        for (int& key : target.m_keys)
            key = last - key;
    }
    target.RecomputeLengths();
}

double CMeasuredPath::RelativePosition(int vertex, double pieceStart, double pieceLength) const
{
    // Vertices of a zero-length piece all count as its end, which avoids a division by zero.
    return pieceLength == 0.0 ? 1.0 : (m_lengths[vertex] - pieceStart) / pieceLength;
}

// Merges the vertices of the paired pieces in order of relative position. This object is cleared
// before the inputs are read, so it must be neither a nor b.
double CMeasuredPath::BuildBlend(
    const CMeasuredPath& a, const CMeasuredPath& b, bool bySection, const double* fraction, const double* offset)
{
    Clear();
    if (a.GetPointCount() == 0 || b.GetPointCount() == 0 || a.GetTotalLength() < kMinimumBlendLength
        || b.GetTotalLength() < kMinimumBlendLength)
        return -1.0;
    const double share = fraction ? *fraction : 0.5;
    double smallest = std::numeric_limits<double>::max();
    const int pieces = bySection ? std::min(a.GetSectionCount(), b.GetSectionCount()) : 1;
    const int aLast = a.GetPointCount() - 1;

    for (int piece = 0; piece < pieces; ++piece) {
        // A piece shares its first vertex with the end of the piece before, which was paired already.
        int ia = bySection ? a.m_keys[piece] : 0;
        int ib = bySection ? b.m_keys[piece] : 0;
        const int aEnd = bySection ? a.m_keys[piece + 1] : aLast;
        const int bEnd = bySection ? b.m_keys[piece + 1] : b.GetPointCount() - 1;
        const double aStart = a.m_lengths[ia];
        const double bStart = b.m_lengths[ib];
        const double aLength = a.m_lengths[aEnd] - aStart;
        const double bLength = b.m_lengths[bEnd] - bStart;
        if (piece > 0) {
            ++ia;
            ++ib;
        }
        // With a at 0, 0.5, 1 and b at 0, 0.25, 1 the loop adds points at 0, 0.25, 0.5 and 1. Both
        // sides reach exactly 1 at their last vertex, so the ends meet in one point.
        while (ia <= aEnd || ib <= bEnd) {
            constexpr double kExhausted = std::numeric_limits<double>::infinity();
            const double ra = ia <= aEnd ? a.RelativePosition(ia, aStart, aLength) : kExhausted;
            const double rb = ib <= bEnd ? b.RelativePosition(ib, bStart, bLength) : kExhausted;
            const double r = std::min(ra, rb);
            const CPoint2D pa = a.GetPointAtDistance(aStart + r * aLength, a.m_cachedSegment);
            const CPoint2D pb = b.GetPointAtDistance(bStart + r * bLength, b.m_cachedSegment);
            const double gap = pa.Distance(pb);
            smallest = std::min(smallest, gap);
            // Dividing by the gap turns the offset into a share: 0.5 with a gap of 20 and an
            // offset of 3 gives 0.65, which is 13 units from a. The share is not clamped, so the
            // point may lie beyond either path.
            double h = share;
            if (offset && gap > kOffsetMinimumGap)
                h += *offset / gap;
            int type = PointKind::CurveSample;
            // Keys and their kinds come from a alone; a vertex found only in b becomes a curve
            // sample.
            if (ra <= rb) {
                const bool key = bySection ? a.IsKeyVertex(ia) : (ia == 0 || ia == aLast);
                if (key) {
                    type = a.m_types[ia];
                    m_keys.push_back(GetPointCount());
                }
            }
            m_points.push_back(pa + (pb - pa) * h);
            m_types.push_back(type);
            // Equal positions advance both sides, otherwise the same pair would be added twice.
            if (ra <= rb)
                ++ia;
            if (rb <= ra)
                ++ib;
        }
    }
    RecomputeLengths();
    return smallest;
}

} // namespace corvantia
