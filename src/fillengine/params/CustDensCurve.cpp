/*
 * Turns the control points of a density profile into samples whose x strictly grows, and hands out
 * both through iterators. CalcSpline works on a sorted copy of the nodes: stretches with smooth
 * nodes go through SampleRun, while a stretch of two nodes stays straight. Code that changes the
 * nodes must have CalcSpline run afterwards, as FlipCurve and ReverseCurve do; after AddPoint that
 * is left to EndAddSplinePoints. The iterators read the curve's own data, so they show whatever it
 * holds at that moment.
 */
#include "fillengine/params/CustDensParams.h"

#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

/// Nodes less than one unit apart in x compare equal: the order of such nodes is whatever the input gave.
bool ComesBefore(const CustDensPoint& a, const CustDensPoint& b)
{
    // The cast cuts toward zero: 10.5 against 11.2 gives -0.7 and then 0, so neither comes first,
    // while 10 against 11 gives -1.
    return static_cast<int>(a.x - b.x) < 0;
}

/// Insertion sort: stable, and safe with an order whose equality is not transitive.
std::vector<CustDensPoint> SortedByX(std::vector<CustDensPoint> nodes)
{
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const CustDensPoint node = nodes[i];
        std::size_t j = i;
        while (j > 0 && ComesBefore(node, nodes[j - 1])) {
            nodes[j] = nodes[j - 1];
            --j;
        }
        nodes[j] = node;
    }
    return nodes;
}

/// Slopes of a natural cubic spline through the y values at unit parameter spacing, in single precision.
std::vector<float> NaturalSplineSlopes(const std::vector<float>& y)
{
    // Needs at least two values. The slopes solve a tridiagonal system: a forward sweep fills
    // gamma and delta, then back substitution runs from the last slope to the first. For y = 1,
    // 100, 1 delta is about 148.5, -42.4, -148.5 and the slopes come out as 148.5, 0, -148.5.
    const std::size_t n = y.size() - 1;
    std::vector<float> gamma(n + 1);
    std::vector<float> delta(n + 1);
    gamma[0] = 0.5f;
    for (std::size_t i = 1; i < n; ++i)
        gamma[i] = 1.0f / (4.0f - gamma[i - 1]);
    gamma[n] = 1.0f / (2.0f - gamma[n - 1]);
    delta[0] = 3.0f * (y[1] - y[0]) * gamma[0];
    for (std::size_t i = 1; i < n; ++i)
        delta[i] = (3.0f * (y[i + 1] - y[i - 1]) - delta[i - 1]) * gamma[i];
    delta[n] = (3.0f * (y[n] - y[n - 1]) - delta[n - 1]) * gamma[n];
    std::vector<float> d(n + 1);
    d[n] = delta[n];
    for (std::size_t i = n; i-- > 0;)
        d[i] = delta[i] - gamma[i] * d[i + 1];
    return d;
}

/// Tangents of a monotone cubic Hermite curve through the x values (Fritsch and Carlson), in single precision.
std::vector<float> MonotoneTangents(const std::vector<float>& x)
{
    const std::size_t n = x.size() - 1;
    std::vector<float> secant(n);
    for (std::size_t k = 0; k < n; ++k)
        secant[k] = x[k + 1] - x[k];
    std::vector<float> m(n + 1);
    m[0] = secant[0];
    m[n] = secant[n - 1];
    for (std::size_t i = 1; i < n; ++i)
        m[i] = (secant[i - 1] + secant[i]) / 2.0f;
    // A flat segment needs zero tangents at both ends, or the curve would swing past its nodes.
    // This must follow the averaging, which would overwrite the zeros.
    for (std::size_t k = 0; k < n; ++k)
        if (secant[k] == 0.0f)
            m[k] = m[k + 1] = 0.0f;
    std::vector<float> alpha(n);
    std::vector<float> beta(n);
    for (std::size_t k = 0; k < n; ++k) {
        alpha[k] = secant[k] == 0.0f ? 0.0f : m[k] / secant[k];
        beta[k] = secant[k] == 0.0f ? 0.0f : m[k + 1] / secant[k];
    }
    for (std::size_t k = 0; k < n; ++k) {
        const float a = alpha[k];
        const float b = beta[k];
        const float sum = a + b - 2.0f;
        const float left = 2.0f * a + b - 3.0f;
        const float right = a + 2.0f * b - 3.0f;
        if (sum > 0.0f && left > 0.0f && right > 0.0f && a - left * left / (3.0f * sum) < 0.0f) {
            // Scales the two ratios back to a circle of radius 3, so that x does not turn back
            // inside the segment. With secants 10 and 90 the first segment has tangents 10 and 50,
            // so a = 1 and b = 5; tau is about 0.588 and the tangents become about 5.9 and 29.4.
            const float tau = 3.0f / std::sqrt(a * a + b * b);
            m[k] = tau * a * secant[k];
            m[k + 1] = tau * b * secant[k];
        }
    }
    return m;
}

void AppendIfAhead(std::vector<CPoint2D>& samples, CPoint2D p)
{
    // The strict test also drops the joint between two segments, where the point at t = 0 repeats
    // the previous one at t = 1.
    if (samples.empty() || p.x > samples.back().x)
        samples.push_back(p);
}

/// Samples a run of nodes: P, smooth nodes, and the end node.
void SampleRun(const std::vector<CustDensPoint>& run, std::vector<CPoint2D>& samples)
{
    std::vector<float> xs;
    std::vector<float> ys;
    for (const CustDensPoint& node : run) {
        xs.push_back(static_cast<float>(node.x));
        ys.push_back(static_cast<float>(node.y));
    }
    const std::vector<float> dy = NaturalSplineSlopes(ys);
    const std::vector<float> mx = MonotoneTangents(xs);
    const int constexpr steps = CSGCustDensCurve::kSamplesPerSegment;
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        for (int j = 0; j <= steps; ++j) {
            const float t = static_cast<float>(j) / steps;
            const float t2 = t * t;
            const float t3 = t2 * t;
            // Both x and y are cubics in t. Halfway between the convex preset's nodes (0, 1) and
            // (50, 100), with slopes 148.5 and 0 in y and 50 and 50 in x, they give y = 69.06 and
            // x = 25.
            const float y = ys[i] + dy[i] * t + (3.0f * (ys[i + 1] - ys[i]) - 2.0f * dy[i] - dy[i + 1]) * t2
                + (2.0f * (ys[i] - ys[i + 1]) + dy[i] + dy[i + 1]) * t3;
            const float x = (2.0f * t3 - 3.0f * t2 + 1.0f) * xs[i] + (t3 - 2.0f * t2 + t) * mx[i]
                + (-2.0f * t3 + 3.0f * t2) * xs[i + 1] + (t3 - t2) * mx[i + 1];
            AppendIfAhead(samples, CPoint2D(x, y));
        }
    }
}

} // namespace

CSGCustDensCurve::CSGCustDensCurve() : m_data(std::make_unique<CustDensCurveData>())
{
}

CSGCustDensCurve::CSGCustDensCurve(const CSGCustDensCurve& other) : CSGCustDensCurve()
{
    CopyFrom(other);
}

CSGCustDensCurve& CSGCustDensCurve::operator=(const CSGCustDensCurve& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CSGCustDensCurve::~CSGCustDensCurve() = default;

void CSGCustDensCurve::CopyFrom(const CSGCustDensCurve& other)
{
    // Fills the existing data record instead of replacing it, so iterators over this curve keep a
    // valid pointer. The stamp comes along, which lets VerifyInitialized accept the copy as
    // already set up.
    curveFlag = other.curveFlag;
    m_data->nodes = other.m_data->nodes;
    m_data->splinePoints = other.m_data->splinePoints;
    m_data->valueA = other.m_data->valueA;
    m_data->valueB = other.m_data->valueB;
    m_data->stamp = other.m_data->stamp;
}

bool CSGCustDensCurve::operator==(const CSGCustDensCurve& other) const
{
    const auto& a = m_data->nodes;
    const auto& b = other.m_data->nodes;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

void CSGCustDensCurve::BeginAddSplinePoints()
{
    m_data->nodes.clear();
}

void CSGCustDensCurve::AddPoint(double x, double y, int kind)
{
    m_data->nodes.push_back({x, y, kind});
}

void CSGCustDensCurve::CalcSpline()
{
    // Sorting and raising y happen on a copy, so the stored nodes keep their order and a y of 0
    // stays 0 for comparing and mirroring.
    std::vector<CustDensPoint> nodes = SortedByX(m_data->nodes);
    for (CustDensPoint& node : nodes)
        node.y = std::max(node.y, kMinSampledY);
    std::vector<CPoint2D>& samples = m_data->splinePoints;
    samples.clear();
    if (nodes.empty())
        return;
    samples.emplace_back(nodes[0].x, nodes[0].y);
    std::size_t i = 1;
    while (i < nodes.size()) {
        if (nodes[i].x == nodes[i - 1].x) {
            ++i;
            continue;
        }
        // A run starts at the end node of the previous one and grows until it meets a corner or
        // the last node. Kinds 2, 3, 3, 2 of the wave preset make one run of four; kinds 2, 2 make
        // a straight piece.
        std::vector<CustDensPoint> run = {nodes[i - 1], nodes[i]};
        while (run.back().kind == CustDensPoint::kSmooth && i + 1 < nodes.size())
            run.push_back(nodes[++i]);
        if (run.size() == 2)
            AppendIfAhead(samples, CPoint2D(run[1].x, run[1].y));
        else
            SampleRun(run, samples);
        ++i;
    }
}

void CSGCustDensCurve::InitPointList(int type, int reverse)
{
    if (type >= CSGCustDensParams::kFirstReversedType) {
        reverse = 1;
        type -= CSGCustDensParams::kFirstReversedType - 1;
    }
    if (type == CSGCustDensParams::kCustom)
        return;
    // The largest double below 20, as the exponential preset has always had it.
    constexpr double kExponentialKnee = 19.999999999999996;
    auto& nodes = m_data->nodes;
    switch (type) {
    case CSGCustDensParams::kConvex:
        nodes = {{0, 0, 2}, {50, 100, 3}, {100, 0, 2}};
        break;
    case CSGCustDensParams::kExponential:
        nodes = {{0, 0, 2}, {70, kExponentialKnee, 3}, {100, 100, 2}};
        break;
    case CSGCustDensParams::kWave:
        nodes = {{0, 0, 2}, {33, 100, 3}, {66, 0, 3}, {100, 100, 2}};
        break;
    default:
        nodes = {{0, 0, 2}, {100, 100, 2}};
        break;
    }
    curveFlag = 0;
    if (reverse) {
        // Mirroring y would turn the exponential's sag into a bulge, with (70, 20) becoming (70,
        // 80); mirroring x gives (30, 20) and keeps the sag. The convex preset is symmetric in x,
        // so mirroring x would not change its shape.
        if (type == CSGCustDensParams::kExponential)
            FlipCurve();
        else
            ReverseCurve();
    }
    CalcSpline();
    m_data->stamp = reverse ? type + CSGCustDensParams::kReversedStamp : type;
}

void CSGCustDensCurve::FlipCurve()
{
    for (CustDensPoint& node : m_data->nodes)
        node.x = 100.0 - node.x;
    CalcSpline();
}

void CSGCustDensCurve::ReverseCurve()
{
    for (CustDensPoint& node : m_data->nodes)
        node.y = 100.0 - node.y;
    CalcSpline();
}

CPolygonIterator* CSGCustDensCurve::GetNodeIterator() const
{
    // The caller owns the returned iterator and must delete it.
    return new CNodeIterator(m_data.get(), CNodeIterator::kNodes);
}

CPolygonIterator* CSGCustDensCurve::GetSplineIterator() const
{
    return new CNodeIterator(m_data.get(), CNodeIterator::kSamples);
}

CNodeIterator::CNodeIterator(CustDensCurveData* data, int source) : m_data(data), m_source(source)
{
}

CNodeIterator::~CNodeIterator() = default;

int CNodeIterator::Count() const
{
    return static_cast<int>(m_source == kNodes ? m_data->nodes.size() : m_data->splinePoints.size());
}

int CNodeIterator::GetNumOutlinePoints(int, int) const
{
    return Count();
}

void CNodeIterator::GetPoint(
    int, int, int point, double& x, double& y, unsigned*, unsigned* kind, unsigned*, unsigned*) const
{
    if (point < 0 || point >= Count())
        throw std::invalid_argument("profile point out of range");
    if (m_source == kNodes) {
        const CustDensPoint& node = m_data->nodes[point];
        x = node.x;
        y = node.y;
        // A smooth node reports 0, not 3. For samples the kind is not written at all, so the
        // caller has to preset it.
        if (kind)
            *kind = node.kind == CustDensPoint::kCorner ? CustDensPoint::kCorner : 0;
    } else {
        x = m_data->splinePoints[point].x;
        y = m_data->splinePoints[point].y;
    }
}

int CNodeIterator::GetNextPoint(double* x, double* y, int* code)
{
    enum { kFirst = 10, kCornerCode = 11, kOther = 13 };
    // The position only moves forward, so each walk needs a new iterator. The convex preset's
    // nodes give codes 10, 13, 11: the first is 10 although it is a corner.
    if (m_position >= Count())
        return 0;
    unsigned kind = 0;
    GetPoint(0, 0, m_position, *x, *y, nullptr, m_source == kNodes ? &kind : nullptr, nullptr, nullptr);
    *code = m_position == 0 ? kFirst : (m_source == kNodes && kind == CustDensPoint::kCorner ? kCornerCode : kOther);
    ++m_position;
    return 1;
}

} // namespace corvantia
