// Smoothing an outline into one cubic per pair of consecutive anchors: overlapping three-point arcs are blended
// into a dense polyline, a cubic is fitted between the middles of consecutive segments, each fitted cubic is cut
// at its anchor, and the two half cubics between consecutive anchors are merged into one.
#include "geometry/curves/ArcSegments.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/curves/ThreePointArc.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Handle share of the two straight cubics that replace a collinear three-point input.
constexpr double kStraightHandle = 0.1666;
// A nearest parameter within this distance of 0 or 1 counts as lying at the end of the cubic.
constexpr double kEndParameter = 0.01;
/// Squared piece length of the polyline that a merged pair of cubics is refitted to.
constexpr double kMergeSquaredPiece = 126.0;
/// A handle this close to its anchor gives no direction.
constexpr double kHandleTolerance = 0.01;

// An input point that the outline passes through; `input` is its index in the input. The handles
// hold values only when `givenToNext` is set.
struct Anchor {
    int input;
    /// The handles before the next anchor, when the input gives the segment as a Bezier curve.
    bool givenToNext = false;
    CPoint2D handle1;
    CPoint2D handle2;
};

/// The anchors in order, without repeated points; `kept` counts the input points that were not skipped.
std::vector<Anchor> CollectAnchors(std::span<const TypedPoint> in, std::vector<int>& kept)
{
    std::vector<Anchor> anchors;
    std::vector<int> handles;
    bool leading = true;
    for (int i = 0; i < static_cast<int>(in.size()); ++i) {
        // Exact comparison: only points that coincide with the one before are dropped. This holds
        // for handles too, so a handle lying on its anchor is skipped and the segment no longer
        // has the two it needs.
        const bool repeat = i > 0 && (in[i].point == in[i - 1].point || (leading && in[i].point == in[0].point));
        if (i > 0 && !(in[i].point == in[0].point))
            leading = false;
        if (repeat)
            continue;
        kept.push_back(i);
        if (in[i].type == PointKind::BezierHandle) {
            handles.push_back(i);
            continue;
        }
        // Exactly two handles between two anchors make a given curve. Any other number is
        // discarded, as are handles before the first anchor.
        if (!anchors.empty() && handles.size() == 2) {
            anchors.back().givenToNext = true;
            anchors.back().handle1 = in[handles[0]].point;
            anchors.back().handle2 = in[handles[1]].point;
        }
        handles.clear();
        anchors.push_back({i, false, {}, {}});
    }
    return anchors;
}

// One record for every three consecutive anchors, so neighbouring records share a segment: five
// anchors give three records, fewer than three give none.
std::vector<ArcSegIdentifier> BuildRecords(std::span<const TypedPoint> in, const std::vector<Anchor>& anchors)
{
    std::vector<ArcSegIdentifier> records;
    for (std::size_t r = 0; r + 2 < anchors.size(); ++r) {
        ArcSegIdentifier record;
        for (int j = 0; j < 3; ++j)
            record.points[j] = in[anchors[r + j].input].point;
        for (int half = 0; half < 2; ++half) {
            const Anchor& from = anchors[r + half];
            if (!from.givenToNext)
                continue;
            CubicBezier& cubic = half == 0 ? record.firstBezier : record.secondBezier;
            cubic = {record.points[half], from.handle1, from.handle2, record.points[half + 1]};
            record.givenHalves |= half == 0 ? ArcSegIdentifier::kFirstGiven : ArcSegIdentifier::kSecondGiven;
        }
        // The arc is computed only when neither half is given as a Bezier curve.
        if (record.givenHalves == 0)
            ArcFromThreePoints(record.center, record.points[0], record.points[1], record.points[2], record.startAngle,
                record.midAngle, record.endAngle, record.clockwise, record.radius);
        records.push_back(record);
    }
    return records;
}

// Unit vector from one point towards the other.
CPoint2D Direction(const CPoint2D& from, const CPoint2D& to)
{
    CPoint2D d = to - from;
    return NormalizeVector(d);
}

// The exact test is intended for a tangent of (0, 0), which stands for no direction.
bool IsZero(const CPoint2D& v)
{
    return v.x == 0.0 && v.y == 0.0;
}

CubicBezier CubicAt(const std::vector<TypedPoint>& out, std::size_t start)
{
    return {out[start].point, out[start + 1].point, out[start + 2].point, out[start + 3].point};
}

// Adds three points, not four: the cubic's start must already be the last point in `out`.
void AppendCubic(const CubicBezier& cubic, std::vector<TypedPoint>& out)
{
    out.push_back({cubic[1], PointKind::BezierHandle});
    out.push_back({cubic[2], PointKind::BezierHandle});
    out.push_back({cubic[3], PointKind::Corner});
}

class OutlineSmoother {
public:
    // The output may already hold points; m_base marks where this outline begins, and indices are
    // counted from there.
    OutlineSmoother(const CBezierApprox& fitter, std::span<const TypedPoint> in, std::vector<TypedPoint>& out)
        : m_fitter(fitter), m_in(in), m_out(out), m_base(out.size())
    {
    }

    int Run()
    {
        std::vector<int> kept;
        const std::vector<Anchor> anchors = CollectAnchors(m_in, kept);
        std::vector<ArcSegIdentifier> records = BuildRecords(m_in, anchors);
        // Returns before anything is appended, so with fewer than three distinct anchors the
        // output is unchanged.
        if (records.empty())
            return 0;
        SampleSegments(records);
        m_out.push_back({m_in[0].point, PointKind::Corner});
        m_anchors.push_back(m_base);
        FitSpans(records);
        m_anchors.push_back(m_out.size() - 1);
        const bool merged = MergePairs();
        // Snapping assumes one cubic per kept input point. `kept` also counts handles, so the
        // sizes agree only when the input had none.
        if (merged && m_anchors.size() == kept.size())
            SnapToInput(kept);
        return 1;
    }

private:
    void SampleSegments(std::vector<ArcSegIdentifier>& records)
    {
        const std::size_t k = records.size();
        // k records cover k + 1 segments. An inner segment is blended from the record that ends
        // with it and the one that starts with it; the first and last have only one.
        for (std::size_t l = 0; l <= k; ++l) {
            const int first = l == 0 ? 0 : static_cast<int>(m_polyline.size());
            const CPoint2D direction = SampleBlendedSegment(
                l > 0 ? &records[l - 1] : nullptr, l < k ? &records[l] : nullptr, m_polyline, l == 0);
            const int last = static_cast<int>(m_polyline.size()) - 1;
            // The break is the middle sample of the segment. If the first segment fills samples 0
            // to 10 and the next 11 to 20, the breaks are 5 and 15.
            m_breaks.push_back({(first + last) / 2, direction.x, direction.y});
        }
    }

    /// The span's tangent at one end: the given one, else the direction of its end chord.
    CPoint2D SpanTangent(CPoint2D tangent, int end, int inward) const
    {
        // When the end chord has no length either, the tangent stays zero and FitSpan returns a
        // straight cubic with its handles on its ends.
        if (IsZero(tangent) && !(m_polyline[end] == m_polyline[inward]))
            tangent = Direction(m_polyline[end], m_polyline[inward]);
        return tangent;
    }

    CubicBezier FitSpan(int first, int last, CPoint2D startTangent, CPoint2D endTangent) const
    {
        startTangent = SpanTangent(startTangent, first, first + 1);
        endTangent = SpanTangent(endTangent, last, last - 1);
        if (IsZero(startTangent) || IsZero(endTangent))
            return {m_polyline[first], m_polyline[first], m_polyline[last], m_polyline[last]};
        std::vector<TypedPoint> fitted;
        m_fitter.FitSingleCubic(m_polyline, fitted, first, last, &startTangent, &endTangent);
        return CubicAt(fitted, 0);
    }

    // Spans run from middle to middle, so each inner span holds one anchor and is cut there. Four
    // anchors give two records, three breaks and four spans; the output is then 1 + 3 + 6 + 6 + 3
    // = 19 points, with anchors 6 apart.
    void FitSpans(const std::vector<ArcSegIdentifier>& records)
    {
        const int spans = static_cast<int>(m_breaks.size()) + 1;
        const int lastSample = static_cast<int>(m_polyline.size()) - 1;
        for (int j = 0; j < spans; ++j) {
            const int first = j == 0 ? 0 : m_breaks[j - 1].pointIndex;
            const int last = j == spans - 1 ? lastSample : m_breaks[j].pointIndex;
            const CPoint2D startTangent = j == 0 ? Direction(m_polyline[0], m_polyline[1])
                                                 : CPoint2D(m_breaks[j - 1].dirX, m_breaks[j - 1].dirY);
            // End tangents point back into the span, hence the minus sign. The spans on both sides
            // of a break thus share one direction and join smoothly.
            const CPoint2D endTangent = j == spans - 1 ? Direction(m_polyline[lastSample], m_polyline[lastSample - 1])
                                                       : CPoint2D(-m_breaks[j].dirX, -m_breaks[j].dirY);
            const CubicBezier cubic = FitSpan(first, last, startTangent, endTangent);
            if (j == 0 || j == spans - 1)
                AppendCubic(cubic, m_out);
            else
                CutAtAnchor(cubic, records[j - 1].points[1]);
        }
    }

    /// Makes the anchor the junction of two cubics, or marks a zero-length cubic at a span end that it lies at.
    void CutAtAnchor(const CubicBezier& cubic, const CPoint2D& anchor)
    {
        double t = 0.0;
        m_fitter.NearestPointOnCurve(cubic, anchor, &t);
        if (t > kEndParameter && std::abs(t - 1.0) > kEndParameter) {
            CubicBezier toAnchor;
            CubicBezier fromAnchor;
            m_fitter.ExtractSubCurve(cubic, cubic[0], anchor, toAnchor);
            m_fitter.ExtractSubCurve(cubic, anchor, cubic[3], fromAnchor);
            AppendCubic(toAnchor, m_out);
            m_anchors.push_back(m_out.size() - 1);
            AppendCubic(fromAnchor, m_out);
        } else if (t <= kEndParameter) {
            AppendCubic({cubic[0], cubic[0], cubic[0], cubic[0]}, m_out);
            m_anchors.push_back(m_out.size() - 1);
            AppendCubic(cubic, m_out);
        } else {
            AppendCubic(cubic, m_out);
            m_anchors.push_back(m_out.size() - 1);
            AppendCubic({cubic[3], cubic[3], cubic[3], cubic[3]}, m_out);
        }
    }

    /// Direction from a polyline end towards the first point farther than the tolerance, (1, 0) when none is.
    static CPoint2D TangentFromPolyline(const std::vector<CPoint2D>& polyline, bool fromStart)
    {
        const int count = static_cast<int>(polyline.size());
        const CPoint2D& end = fromStart ? polyline.front() : polyline.back();
        for (int k = 0; k < count; ++k) {
            const CPoint2D& p = polyline[fromStart ? k : count - 1 - k];
            if (PointDistance(p, end) > kHandleTolerance)
                return Direction(end, p);
        }
        return {1.0, 0.0};
    }

    /// Joins the two cubics between the anchors at out[a] and out[a + 6] into one; false when that fails.
    bool MergePair(std::size_t a)
    {
        const std::size_t b = a + 6;
        std::vector<CPoint2D> polyline{m_out[a].point};
        FlattenCubic(
            m_out[a].point, m_out[a + 1].point, m_out[a + 2].point, m_out[a + 3].point, polyline, kMergeSquaredPiece);
        FlattenCubic(
            m_out[a + 3].point, m_out[a + 4].point, m_out[a + 5].point, m_out[b].point, polyline, kMergeSquaredPiece);
        // Handles that sit on their anchor, as in the zero-length cubics from CutAtAnchor, give no
        // direction, so the flattened curve supplies it.
        CPoint2D startTangent = PointDistance(m_out[a + 1].point, m_out[a].point) <= kHandleTolerance
            ? TangentFromPolyline(polyline, true)
            : Direction(m_out[a].point, m_out[a + 1].point);
        CPoint2D endTangent = PointDistance(m_out[b - 1].point, m_out[b].point) <= kHandleTolerance
            ? TangentFromPolyline(polyline, false)
            : Direction(m_out[b].point, m_out[b - 1].point);
        // Repeated neighbours, such as those from a zero-length cubic, are removed before the last
        // index for the fit is taken.
        polyline.erase(std::unique(polyline.begin(), polyline.end()), polyline.end());
        std::vector<TypedPoint> fitted;
        if (!m_fitter.FitSingleCubic(
                polyline, fitted, 0, static_cast<int>(polyline.size()) - 1, &startTangent, &endTangent))
            return false;
        // Both anchors keep their positions. Of the five points between them the first and last
        // become the new handles and the middle three are erased. A failed fit returns earlier and
        // leaves the output as it was.
        m_out[a + 1].point = fitted[1].point;
        m_out[b - 1].point = fitted[2].point;
        m_out.erase(
            m_out.begin() + static_cast<std::ptrdiff_t>(a + 2), m_out.begin() + static_cast<std::ptrdiff_t>(a + 5));
        return true;
    }

    bool MergePairs()
    {
        bool complete = true;
        for (std::size_t i = 0; i + 1 < m_anchors.size(); ++i) {
            const std::size_t a = m_anchors[i];
            if (m_anchors[i + 1] - a != 6 || !MergePair(a)) {
                complete = false;
                continue;
            }
            // A merge removes three points, so every later anchor moves down by three: 0, 6, 12
            // becomes 0, 3, 9, and the next pair is again 6 apart.
            for (std::size_t j = i + 1; j < m_anchors.size(); ++j)
                m_anchors[j] -= 3;
        }
        return complete;
    }

    /// Moves every cubic's end anchor, with the handles beside it, onto its input point.
    void SnapToInput(const std::vector<int>& kept)
    {
        // Starts at 1 because the first anchor was copied from the input. Moving the handles by
        // the same offset keeps their direction and length relative to the anchor.
        for (std::size_t c = 1; c < kept.size(); ++c) {
            const std::size_t at = m_base + 3 * c;
            const CPoint2D offset = m_in[kept[c]].point - m_out[at].point;
            m_out[at].point = m_in[kept[c]].point;
            m_out[at - 1].point = m_out[at - 1].point + offset;
            if (at + 1 < m_out.size() && m_out[at + 1].type == PointKind::BezierHandle)
                m_out[at + 1].point = m_out[at + 1].point + offset;
        }
    }

    // Fitter, input and output are borrowed and must outlive this object.
    const CBezierApprox& m_fitter;
    std::span<const TypedPoint> m_in;
    std::vector<TypedPoint>& m_out;
    std::size_t m_base;
    std::vector<CPoint2D> m_polyline;
    std::vector<SegBreakStruct> m_breaks;
    // Indices into m_out of the anchors, in order, including both ends of the outline.
    std::vector<std::size_t> m_anchors;
};

/// Two straight cubics meeting at m, for three collinear points.
void AppendStraightPair(const CPoint2D& s, const CPoint2D& m, const CPoint2D& e, std::vector<TypedPoint>& out)
{
    // Both handles at m follow e - s, so the pair passes m without a kink. For positions 0, 30 and
    // 60 the handles lie at 4.998, 20.004, 39.996 and 55.002.
    out.push_back({s, PointKind::Corner});
    out.push_back({s + (m - s) * kStraightHandle, PointKind::BezierHandle});
    out.push_back({m - (e - s) * kStraightHandle, PointKind::BezierHandle});
    out.push_back({m, PointKind::Corner});
    out.push_back({m + (e - s) * kStraightHandle, PointKind::BezierHandle});
    out.push_back({e + (m - e) * kStraightHandle, PointKind::BezierHandle});
    out.push_back({e, PointKind::Corner});
}

} // namespace

int CBezierApprox::SmoothOutline(std::span<const TypedPoint> in, std::vector<TypedPoint>& out, bool limit) const
{
    // Exactly three points are taken as points on the curve whatever their types, without removing
    // repeats.
    if (in.size() == 3) {
        const std::size_t base = out.size();
        out.push_back({in[0].point, PointKind::Corner});
        if (ArcToBezierPoints(in[0].point, in[1].point, in[2].point, out, nullptr, limit, ArcHalves::Both) == 0) {
            // Takes back the start point and anything the failed call appended, because the
            // straight pair adds its own start.
            out.resize(base);
            AppendStraightPair(in[0].point, in[1].point, in[2].point, out);
        }
        return 1;
    }
    return OutlineSmoother(*this, in, out).Run();
}

} // namespace corvantia
