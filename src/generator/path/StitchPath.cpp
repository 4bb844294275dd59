#include "generator/path/StitchPath.h"

#include "geometry/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// A segment no longer than this answers its midpoint, so that coincident points never divide by zero.
constexpr double kShortestInterpolatedSegment = 1.0;
/// Slack of the cut distance, so that a point exactly at the cut stays before it.
constexpr double kCutSlack = 1e-8;

} // namespace

bool IsCornerKeyType(int type)
{
    switch (type) {
    case 2:
    case 9:
    case 10:
    case 30:
    case 33:
    case 34:
    case 48:
    case 52:
    case 53:
    case 60:
        return true;
    default:
        return false;
    }
}

void CStitchPath::BuildFromPoints(std::span<const TypedPoint> points, bool skipInnerType3)
{
    double running = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TypedPoint& source = points[i];
        if (!m_points.empty())
            running += m_points.back().Distance(source.point);
        m_points.push_back(source.point);
        m_lengths.push_back(running);
        bool key = m_allPointsAreKeys || IsKeyPointKind(source.type);
        if (skipInnerType3 && source.type == PointKind::Curve && i + 1 != points.size())
            key = false;
        if (key)
            AppendKey(static_cast<int>(m_points.size()) - 1, source.type);
    }
    m_lastSegment = 0;
}

void CStitchPath::AssignPointsOnly(std::span<const CPoint2D> points)
{
    RemoveAll();
    m_points.assign(points.begin(), points.end());
}

void CStitchPath::AppendKey(int index, int type)
{
    m_keyIndices.push_back(index);
    m_keyTypes.push_back(type);
}

double CStitchPath::GetTotalLength() const
{
    return m_lengths.empty() ? 0.0 : m_lengths.back();
}

double CStitchPath::GetSectionLength(int section) const
{
    if (m_keyIndices.empty())
        return GetTotalLength();
    // The rails of a column may have different numbers of sections; past the last one there is no length.
    if (section < 0 || section + 1 >= KeyPointCount())
        return 0.0;
    return CumulativeLength(KeyIndex(section + 1)) - CumulativeLength(KeyIndex(section));
}

double CStitchPath::GetKeyDistance(int key) const
{
    return CumulativeLength(KeyIndex(key));
}

int CStitchPath::FindSegment(int hint, double d) const
{
    const int n = PointCount();
    const int last = n - 1;
    if (n == 0)
        return -1;
    if (hint < 0)
        hint = m_lastSegment;
    const bool ascending = m_lengths[static_cast<std::size_t>(last)] >= m_lengths[0];
    const auto L = [this](int i) { return m_lengths[static_cast<std::size_t>(i)]; };
    // "At or beyond" and "beyond" in the order of the lengths.
    const auto atOrBeyond = [&](double value, double length) { return ascending ? value >= length : value <= length; };
    const auto beyond = [&](double value, double length) { return ascending ? value > length : value < length; };

    int lo = -1;
    int hi = last;
    if (hint >= 0 && hint < last) {
        if (atOrBeyond(d, L(hint))) {
            lo = hint;
            int step = 1;
            hi = hint + 1;
            while (hi <= last && atOrBeyond(d, L(hi))) {
                lo = hi;
                step *= 2;
                hi = lo + step;
            }
            hi = std::min(hi, last);
        } else {
            if (hint == 1) {
                m_lastSegment = 0;
                return 0;
            }
            hi = hint;
            int step = 1;
            lo = hint - 1;
            while (true) {
                if (lo <= 0) {
                    lo = 0;
                    break;
                }
                if (atOrBeyond(d, L(lo)))
                    break;
                hi = lo;
                step *= 2;
                lo = hi - step;
            }
        }
    }
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (beyond(d, L(mid)))
            lo = mid;
        else
            hi = mid;
    }
    m_lastSegment = lo;
    return lo;
}

CPoint2D CStitchPath::InterpolateInSegment(int i, double d) const
{
    m_currentValue = 1.0;
    if (i < 0)
        return m_points.front();
    if (i >= PointCount() - 1)
        return m_points[static_cast<std::size_t>(std::min(i, PointCount() - 1))];
    const auto next = static_cast<std::size_t>(i + 1);
    const CPoint2D& a = Point(i);
    const CPoint2D& b = m_points[next];
    const double span = m_lengths[next] - CumulativeLength(i);
    const bool hasFractions = m_fractions.size() > next;
    const double t = std::fabs(span) > kShortestInterpolatedSegment ? (d - CumulativeLength(i)) / span : 0.5;
    if (hasFractions) {
        const double f0 = m_fractions[static_cast<std::size_t>(i)];
        m_currentValue = f0 + t * (m_fractions[next] - f0);
    }
    return a + t * (b - a);
}

CPoint2D CStitchPath::GetPointAtDistance(double distance, int hint) const
{
    return InterpolateInSegment(FindSegment(hint, distance), distance);
}

void CStitchPath::ExtractPart(
    const CStitchPath& source, bool forward, int section, double fraction, bool bySection, bool reverse)
{
    const int keyCount = source.KeyPointCount();
    while (section > 0 && section >= keyCount)
        --section;
    const int n = source.PointCount();
    if (n == 0)
        return;

    double stop = 0.0;
    if (bySection) {
        stop = keyCount > 0 ? source.GetKeyDistance(section) : 0.0;
        if (fraction > 0.0)
            stop += fraction * source.GetSectionLength(section);
    } else {
        stop = fraction * source.GetTotalLength();
    }

    const int step = forward ? 1 : -1;
    int index = forward ? 0 : n - 1;
    int limit = 0;
    if (keyCount > 0) {
        if (forward)
            limit = source.KeyIndex(section);
        else
            limit
                = (fraction != 0.0 && section + 1 < keyCount) ? source.KeyIndex(section + 1) : source.KeyIndex(section);
    }
    int keyCursor = forward ? 0 : keyCount - 1;
    const auto pastStop = [&](int i) {
        const double length = source.CumulativeLength(i);
        return forward ? length > stop : length < stop;
    };

    while (index >= 0 && index < n) {
        m_points.push_back(source.Point(index));
        if (keyCursor >= 0 && keyCursor < keyCount && source.KeyIndex(keyCursor) == index) {
            AppendKey(PointCount() - 1, source.KeyType(keyCursor));
            keyCursor += step;
        }
        const int next = index + step;
        if (next < 0 || next >= n)
            break;
        if (!bySection) {
            if (pastStop(next))
                break;
        } else if (forward ? next > limit : next < limit) {
            if (fraction == 0.0)
                break;
            const bool nextIsKey = keyCursor >= 0 && keyCursor < keyCount && source.KeyIndex(keyCursor) == next;
            if (pastStop(next) || nextIsKey)
                break;
        }
        index = next;
    }
    if (fraction > 0.0) {
        m_points.push_back(source.GetPointAtDistance(stop, 0));
        AppendKey(PointCount() - 1, kPathCornerType);
    }

    if (reverse) {
        std::reverse(m_points.begin(), m_points.end());
        for (int& key : m_keyIndices)
            key = PointCount() - 1 - key;
        std::reverse(m_keyIndices.begin(), m_keyIndices.end());
        std::reverse(m_keyTypes.begin(), m_keyTypes.end());
    }
    if (forward == reverse) {
        for (std::size_t k = 1; k < m_keyTypes.size(); ++k)
            if (m_keyTypes[k] == kPathGapType)
                std::swap(m_keyTypes[k], m_keyTypes[k - 1]);
    }
    RebuildLengths();
}

void CStitchPath::RebuildLengths()
{
    m_lengths.clear();
    double running = 0.0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (i > 0)
            running += m_points[i - 1].Distance(m_points[i]);
        m_lengths.push_back(running);
    }
    m_lastSegment = 0;
}

void CStitchPath::CutAtDistance(int section, double fraction, bool bySection)
{
    if (section == 0 && fraction == 0.0)
        return;
    if (!bySection && !(section == 0 && fraction > 0.0 && fraction < 1.0))
        return;
    if (bySection) {
        if (section >= KeyPointCount() - 1)
            return;
        if (section == KeyPointCount() - 2 && fraction == 1.0)
            return;
    }
    if (m_points.empty())
        return;

    double cut = 0.0;
    int endIndex = PointCount() - 1;
    if (bySection) {
        cut = GetKeyDistance(section);
        if (fraction != 0.0)
            cut += fraction * GetSectionLength(section);
        endIndex = KeyIndex(section + 1);
    } else {
        cut = fraction * GetTotalLength();
    }
    const CPoint2D cutPoint = GetPointAtDistance(cut, 0);

    int count = PointCount();
    if (count > 1 && m_points.front() == m_points.back())
        --count;
    std::vector<int> typeOf(m_points.size(), 0);
    for (int k = 0; k < KeyPointCount(); ++k)
        typeOf[static_cast<std::size_t>(KeyIndex(k))] = KeyType(k);

    std::vector<Entry> before;
    std::vector<Entry> after;
    double running = 0.0;
    bool cutDone = false;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            running += Point(i - 1).Distance(Point(i));
        if (!cutDone && (running > cut + kCutSlack || i == endIndex)) {
            before.push_back({cutPoint, kPathCornerType});
            after.push_back({cutPoint, kPathCornerType});
            cutDone = true;
        }
        (cutDone ? after : before).push_back({Point(i), typeOf[static_cast<std::size_t>(i)]});
    }
    if (!cutDone) {
        before.push_back({cutPoint, kPathCornerType});
        after.push_back({cutPoint, kPathCornerType});
    }
    after.insert(after.end(), before.begin(), before.end());
    RebuildFromEntries(after);
}

void CStitchPath::RebuildFromEntries(const std::vector<Entry>& entries)
{
    RemoveAll();
    for (const Entry& entry : entries) {
        m_points.push_back(entry.point);
        if (entry.type != 0)
            AppendKey(PointCount() - 1, entry.type);
    }
    RebuildLengths();
}

void CStitchPath::RemoveAll()
{
    m_points.clear();
    m_fractions.clear();
    m_lengths.clear();
    m_keyIndices.clear();
    m_keyTypes.clear();
    m_lastSegment = 0;
    m_currentValue = 1.0;
}

} // namespace corvantia
