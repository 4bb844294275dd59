/*
 * Fills a glyph's outline set from a font face or from points the caller draws, and stores the
 * glyph in an archive. Loading walks each contour once and feeds two forms side by side: short
 * straight pieces for the analysis, and corners with cubic handles. The helpers share the running
 * point count, which numbers the points, and the point size, from which the splitting tolerance
 * follows; both belong to the glyph, so the size has to be set before any contour is read.
 */
#include "interpreter/font/GlyphObject.h"

#include "geometry/points/Point2D.h"
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/OIInterface.h"
#include "platform/fonts/FontFace.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia::interpreter {

namespace {

/// The tolerance per point of size: 5/72 as a single-precision value.
constexpr double kTolerancePerPoint = 0.0694444477558136;
/// A curve piece is halved at most this many times.
constexpr int kMostHalvings = 2;
/// Points of an edited outline lie no farther apart than 1 over this.
constexpr double kEditedSpacing = 0.2;
/// From this version on the edited flag is stored.
constexpr int kEditedFlagVersion = 4;

CDPoint Fixed(const FixedPoint& p, double dx, double dy)
{
    CDPoint point;
    point.SetFixed(p.x, p.y);
    point.x += dx;
    point.y += dy;
    return point;
}

CDPoint Between(const CDPoint& a, const CDPoint& b, double t)
{
    return CDPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

double SquaredDistance(const CDPoint& a, const CDPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

CPoint2D InDesignUnits(const CDPoint& p)
{
    return CPoint2D(p.x * kPointsToDesign, p.y * kPointsToDesign);
}

} // namespace

/// The segment handles that wait for the next flattened point while a contour is read.
struct CGlyphObject::Loading {
    // The second handle of the cubic that arrives at the next flattened point; the other member is
    // the first handle of the cubic that leaves it.
    std::optional<CPoint2D> endControl;
    std::optional<CPoint2D> startControl;
};

const CRuntimeClass CGlyphObject::classRecord{"CGlyphObject", 1, &CreateInstance<CGlyphObject>, &CObject::classRecord};

CGlyphObject::CGlyphObject()
{
    m_Processor.m_nSourceKind = COutlineProcessor::kGlyphSource;
    m_Processor.m_Outline.m_nKeepFlag = 1;
}

CGlyphObject::~CGlyphObject() = default;

// Gives 16.16 fixed point, cut toward zero: 1.5 becomes 98304.
std::int32_t CGlyphObject::ToFixed(double value)
{
    return static_cast<std::int32_t>(value * 65536.0);
}

double CGlyphObject::Tolerance() const
{
    // A letter lower than one point is read from a face of one point, and its lines are split on that face's
    // tolerance: a tolerance of nothing would halve them without end.
    return std::max(1, m_nPointSize) * kTolerancePerPoint;
}

// The number is the count as it stands, so a caller that wants a new number raises the count
// first.
CDPoint* CGlyphObject::AddOutline(int contour, double x, double y, int corner)
{
    CDPoint point(x, y);
    point.m_nCorner = corner;
    point.m_nNumber = m_nPointCount;
    return m_Processor.m_Outline.AddPoint(contour, point, 0);
}

// Adds only the points strictly between a and b, in order along the line; the caller adds the
// ends. At 72 points the tolerance is about 5, so a line of length 12 is halved twice and gains
// points at 3, 6 and 9.
void CGlyphObject::SplitLine(const CDPoint& a, const CDPoint& b, int contour)
{
    const double t = Tolerance();
    if (SquaredDistance(a, b) <= t * t)
        return;
    const CDPoint middle = Between(a, b, 0.5);
    SplitLine(a, middle, contour);
    AddOutline(contour, middle.x, middle.y, CDPoint::kCorner);
    SplitLine(middle, b, contour);
}

// Halves the curve by de Casteljau's construction, into four pieces at most, and adds only the
// start of each piece. The end is the start of the next piece, or is added by ReadQuadratic after
// the last one.
void CGlyphObject::FlattenQuadratic(
    const CDPoint& a, const CDPoint& q, const CDPoint& b, int depth, int contour, Loading& loading)
{
    const double t = Tolerance();
    if (depth != kMostHalvings && SquaredDistance(a, b) > t * t) {
        const CDPoint m1 = Between(a, q, 0.5);
        const CDPoint m2 = Between(q, b, 0.5);
        const CDPoint m = Between(m1, m2, 0.5);
        FlattenQuadratic(a, m1, m, depth + 1, contour, loading);
        FlattenQuadratic(m, m2, b, depth + 1, contour, loading);
        return;
    }
    AddOutline(contour, a.x, a.y, CDPoint::kSmooth);
    // Waiting handles go out right after the first point added for their curve and are then
    // cleared, so that the further pieces of the same curve don't repeat them.
    if (loading.endControl || loading.startControl) {
        m_Processor.m_Outline.AddBezierSegment(loading.endControl ? &*loading.endControl : nullptr,
            loading.startControl ? &*loading.startControl : nullptr);
        loading.endControl.reset();
        loading.startControl.reset();
    }
}

// Reads a run of quadratic controls that ends in a point on the curve. Between two neighbouring
// controls the curve passes through their midpoint, as in TrueType outlines, so each control
// yields one quadratic of its own. On return, previous is the end of the run, where the next piece
// starts.
void CGlyphObject::ReadQuadratic(
    const GlyphCurve& curve, CDPoint& previous, int contour, Loading& loading, double dx, double dy)
{
    if (curve.points.empty())
        return;
    COutlinePoints& outline = m_Processor.m_Outline;
    const std::size_t controls = curve.points.size() - 1;
    const CDPoint last = Fixed(curve.points.back(), dx, dy);
    CDPoint start = previous;
    CDPoint lastC2;
    for (std::size_t k = 0; k < controls; ++k) {
        const CDPoint q = Fixed(curve.points[k], dx, dy);
        const CDPoint end = k + 1 < controls ? Between(q, Fixed(curve.points[k + 1], dx, dy), 0.5) : last;
        // Raises the quadratic to the equal cubic: with start 0, control 3 and end 6 along one
        // axis, the handles fall at 2 and 4.
        CDPoint c1 = Between(start, q, 2.0 / 3.0);
        CDPoint c2 = Between(q, end, 1.0 / 3.0);
        // The ends are copied because the loop stamps number and corner kind on what it stores,
        // while start and end are still needed as plain positions.
        CDPoint s = start;
        CDPoint e = end;
        for (CDPoint* p : {&s, &c1, &c2, &e}) {
            p->m_nNumber = m_nPointCount;
            p->m_nCorner = p == &c1 || p == &c2 ? CDPoint::kCurveHandle : CDPoint::kCorner;
            outline.AddSourcePoint(contour, *p);
        }
        // The first quadratic has no predecessor in this run, so it has no arriving handle to pass
        // on.
        if (k >= 1)
            loading.endControl = InDesignUnits(lastC2);
        loading.startControl = InDesignUnits(c1);
        FlattenQuadratic(start, q, end, 0, contour, loading);
        lastC2 = c2;
        start = end;
    }
    // Raised before the end point is added: the handles and pieces of the curve share the old
    // number, and the end point opens the next one.
    ++m_nPointCount;
    AddOutline(contour, last.x, last.y, CDPoint::kCorner);
    const CPoint2D endControl = InDesignUnits(lastC2);
    outline.AddBezierSegment(&endControl, nullptr);
    loading.endControl.reset();
    loading.startControl.reset();
    previous = last;
}

// Metrics are set before the test for contours, so a glyph without outline, such as a space, still
// has its advance. A missing glyph returns 0 with only size and code changed.
int CGlyphObject::LoadOutline(
    std::uint32_t code, const FontFace& face, double dx, double dy, const FontRequest& request)
{
    m_nPointSize = request.nPointSize;
    m_chCode = static_cast<std::uint16_t>(code);
    std::optional<GlyphShape> shape = face.Glyph(code, request.bGlyphIndex != 0);
    if (!shape)
        return 0;
    GlyphBox box = shape->box;
    if (request.nAdvanceOverride != -1) {
        // The shift is done unsigned and each half is then narrowed to 16 signed bits, so negative
        // advances survive: 0xFFFF0010 gives x 16 and y -1.
        const auto bits = static_cast<std::uint32_t>(request.nAdvanceOverride);
        box.advanceX = static_cast<std::int16_t>(bits & 0xFFFFu);
        box.advanceY = static_cast<std::int16_t>(bits >> 16);
    }
    m_nBlackBoxX = box.blackBoxX;
    m_nBlackBoxY = box.blackBoxY;
    m_nOriginX = box.originX;
    m_nOriginY = box.originY;
    m_nAdvanceX = box.advanceX;
    m_nAdvanceY = box.advanceY;
    if (shape->contours.empty()) {
        m_bEmpty = 1;
        return 1;
    }
    COutlinePoints& outline = m_Processor.m_Outline;
    for (std::size_t i = 0; i < shape->contours.size(); ++i) {
        const int contour = static_cast<int>(i);
        const GlyphContour& source = shape->contours[i];
        // Made anew for each contour, so no handle can leak from one contour into the next.
        Loading loading;
        CDPoint start = Fixed(source.start, dx, dy);
        start.m_nCorner = CDPoint::kCorner;
        start.m_nNumber = m_nPointCount;
        outline.AddPoint(contour, start, 0);
        outline.AddSourcePoint(contour, start);
        CDPoint previous = start;
        for (const GlyphCurve& curve : source.curves) {
            if (curve.kind == GlyphCurve::kLine) {
                for (const FixedPoint& fixed : curve.points) {
                    const CDPoint point = Fixed(fixed, dx, dy);
                    SplitLine(previous, point, contour);
                    ++m_nPointCount;
                    CDPoint* added = AddOutline(contour, point.x, point.y, CDPoint::kCorner);
                    outline.AddSourcePoint(contour, *added);
                    previous = point;
                }
            } else if (curve.kind == GlyphCurve::kQuadratic) {
                ReadQuadratic(curve, previous, contour, loading, dx, dy);
            }
        }
        // Closes the contour with in-between points only, since its start is already stored as the
        // first point.
        SplitLine(previous, start, contour);
    }
    return 1;
}

// Here the number of a point is its contour index, not a running count. The first point of a
// contour has nothing before it and is added without filling.
void CGlyphObject::AddEditedPoint(
    double x, double y, int curve, int contour, const CPoint2D* control1, const CPoint2D* control2)
{
    if (contour < 0)
        return;
    COutlinePoints& outline = m_Processor.m_Outline;
    CDPoint point(x, y);
    point.m_nCorner = curve == 1 ? CDPoint::kSmooth : CDPoint::kCorner;
    point.m_nNumber = contour;
    if (contour < outline.GetOutlineCount()) {
        if (const CDPoint* head = outline.GetHead(contour)) {
            // The points form a ring, so the one before the head is the last one added.
            const CDPoint& last = *head->m_pPrev;
            // A gap of 12 gives floor(2.4) + 1 = 3 parts of length 4, hence two points in between.
            // The added 1 keeps the count at one or more, even for a repeated point.
            const int parts = static_cast<int>(std::floor(PointDistance(last, point) * kEditedSpacing)) + 1;
            const CDPoint from(last.x, last.y);
            for (int k = 1; k < parts; ++k) {
                CDPoint between = Between(from, point, static_cast<double>(k) / parts);
                between.m_nCorner = point.m_nCorner;
                between.m_nNumber = contour;
                outline.AddPoint(contour, between, 0);
            }
        }
    }
    outline.AddPoint(contour, point, 0);
    // The second handle decides whether there is a segment; without it the first is ignored.
    if (control2)
        outline.AddBezierSegment(control1, control2);
}

// Reading must follow the order of writing field by field, and both directions test the same
// version. From an archive before version 4 the edited flag becomes 0.
void CGlyphObject::Serialize(CArchive& ar)
{
    m_Processor.Serialize(ar);
    const bool withEdited = ArchiveVersionInForce() >= kEditedFlagVersion;
    if (ar.IsStoring()) {
        ar << m_bEmpty << m_nBlackBoxX << m_nBlackBoxY << m_nAdvanceX << m_nAdvanceY << m_nOriginX << m_nOriginY
           << m_nPointCount << m_nPointSize << m_chCode;
        if (withEdited)
            ar << m_bEdited;
        return;
    }
    ar >> m_bEmpty >> m_nBlackBoxX >> m_nBlackBoxY >> m_nAdvanceX >> m_nAdvanceY >> m_nOriginX >> m_nOriginY
        >> m_nPointCount >> m_nPointSize >> m_chCode;
    m_bEdited = withEdited ? ar.ReadValue<std::int32_t>() : 0;
}

} // namespace corvantia::interpreter
