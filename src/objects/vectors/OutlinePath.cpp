/*
 * Turns a digitised outline into PostScript-like path operators, sent as text, as coded elements
 * to a receiver, or as both. WriteOutlinePath picks the colour, has CollectPoints copy the points
 * with transformed positions and handles, may turn the contours to a fixed direction, and lets
 * PathWalk choose a line, cubic or arc for each stretch. All output passes through PathOutput,
 * which also remembers the current point. The copied points hold addresses into themselves, so any
 * step that reorders them must call KeepHandlesOwn afterwards. One process-wide flag, the export
 * idle state, decides whether contours may be turned at all.
 */
#include "objects/vectors/OutlinePath.h"

#include "geometry/curves/BezierApprox.h"
#include "geometry/curves/ThreePointArc.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/vectors/VectorFill.h"
#include "platform/numbers/NumberText.h"
#include "stitches/points/DigitizePointList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace corvantia {

namespace {

/// Pens up to this width are left at the page's default line width.
constexpr double kThinPen = 1.5;
constexpr double kRadiansToDegrees = 180.0 / 3.141592653589793;
/// Three points whose turn has a sine below this count as one straight line.
constexpr double kStraightSine = 0.01;

/// Decimals of plain path coordinates and colours, and of curves and the points along them.
constexpr int kCoarseDecimals = 3;
constexpr int kFineDecimals = 5;

/// The values with the decimals, each followed by a blank, then the operator: the path text reads the same
/// whatever the process locale.
std::string Operation(int decimals, std::initializer_list<double> values, std::string_view op)
{
    std::string text;
    for (const double value : values)
        text += FormatFixed(value, decimals) + ' ';
    text += op;
    return text;
}

/// Writes path pieces to the text and the element receiver alike.
class PathOutput {
public:
    explicit PathOutput(const OutlinePathTarget& target) : m_target(target) { }

    void LineWidth(double width)
    {
        // The text carries a whole number while the receiver gets the exact width: 2.5 is written
        // as 3 but handed on as 2.5.
        Text(std::to_string(static_cast<int>(std::floor(width + 0.5))) + " setlinewidth\n");
        Element(PathElement::kLineWidth, &width);
    }
    void Color(int color, bool stroked)
    {
        // Red sits in the lowest byte and blue in the third, so 0x0000FF gives the components 1,
        // 0, 0.
        Text(Operation(kCoarseDecimals,
            {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0}, "setrgbcolor\n"));
        if (stroked)
            Element(PathElement::kStrokeColor, &color);
        Element(PathElement::kColor, &color);
    }
    void MoveTo(const CPoint2D& p)
    {
        Text(Operation(kCoarseDecimals, {p.x, p.y}, "moveto\n"));
        Element(PathElement::kMoveTo, &p);
        m_current = p;
    }
    void LineTo(const CPoint2D& p)
    {
        Text(Operation(kCoarseDecimals, {p.x, p.y}, "lineto\n"));
        Element(PathElement::kLineTo, &p);
        m_current = p;
    }
    /// A line written with the finer precision of curve runs.
    void FineLineTo(const CPoint2D& p)
    {
        Text(Operation(kFineDecimals, {p.x, p.y}, "lineto\n"));
        Element(PathElement::kLineTo, &p);
        m_current = p;
    }
    void SplitLineTo(const CPoint2D& p)
    {
        // The middle goes to the receiver alone, ahead of the line: from (0,0) to (10,4) it gets
        // (5,2) and then the line to (10,4). It has to be computed before LineTo moves the current
        // point.
        const CPoint2D middle((m_current.x + p.x) / 2.0, (m_current.y + p.y) / 2.0);
        Element(PathElement::kSplitPoint, &middle);
        LineTo(p);
    }
    void CurveTo(const CPoint2D& c1, const CPoint2D& c2, const CPoint2D& end, bool smoothEnd)
    {
        Text(Operation(kFineDecimals, {c1.x, c1.y, c2.x, c2.y, end.x, end.y}, "curveto\n"));
        const CPoint2D values[3] = {c1, c2, end};
        // Both forms read the same in the text; just the element code tells the receiver that the
        // curve ends in a smooth point.
        Element(smoothEnd ? PathElement::kSmoothCurveTo : PathElement::kCurveTo, values);
        m_current = end;
    }
    void Arc(const CPoint2D& s, const CPoint2D& m, const CPoint2D& e)
    {
        CPoint2D centre;
        double startAngle = 0, middleAngle = 0, endAngle = 0, radius = 0;
        int clockwise = 0;
        ArcFromThreePoints(centre, s, m, e, startAngle, middleAngle, endAngle, clockwise, radius);
        // Both angles are measured from the found centre, in degrees from -180 to 180. Around
        // (0,0), an arc from (1,0) to (0,1) has start 0 and finish 90; the operator, not the order
        // of the angles, tells the direction.
        const double start = std::atan2(s.y - centre.y, s.x - centre.x) * kRadiansToDegrees;
        const double finish = std::atan2(e.y - centre.y, e.x - centre.x) * kRadiansToDegrees;
        Text(Operation(kFineDecimals, {centre.x, centre.y, radius, start, finish}, clockwise ? "arcn" : "arc") + "\n");
        const double values[12]
            = {s.x, s.y, m.x, m.y, e.x, e.y, centre.x, centre.y, radius, clockwise ? 1.0 : 0.0, start, finish};
        Element(PathElement::kArc, values);
        m_current = e;
    }
    void Close()
    {
        Text("closepath\n");
        Element(PathElement::kClose, nullptr);
    }
    void Paint(int code, const char* text)
    {
        Text(text);
        Element(code, nullptr);
    }
    const CPoint2D& Current() const { return m_current; }

private:
    void Text(const std::string& text)
    {
        if (m_target.text)
            *m_target.text += text;
    }
    // What `values` points to depends on the code: a double for a line width, an int for colours,
    // one point for moves and lines, three points for curves, twelve doubles for an arc, null for
    // closing and painting. Much of it lives in locals of the calling method, so a receiver must
    // copy what it wants to keep before it returns.
    void Element(int code, const void* values)
    {
        if (m_target.elements)
            m_target.elements(code, values);
    }

    // Held by reference, so the target must outlive this object.
    const OutlinePathTarget& m_target;
    CPoint2D m_current;
};

/// A point of the outline as the walk sees it: transformed position and handles.
struct PathPoint {
    // Identifies the point, which is how the walk recognises a contour's start when it comes round
    // again, and gives the position before the transformation.
    const DigitizePoint* source = nullptr;
    int kind = 0;
    CPoint2D position;
    // Null means no handle on that side; otherwise this is the address of `leftPosition` in this
    // same element. Copying or moving a single element leaves it pointing into the old place.
    const CPoint2D* left = nullptr;
    const CPoint2D* right = nullptr;
    CPoint2D leftPosition;
    CPoint2D rightPosition;
};

std::vector<PathPoint> CollectPoints(const DigitizePointList& list, const OutlinePathTarget& target)
{
    // Works on a copy, so the digitised points keep their own coordinates.
    const auto place = [&](CPoint2D p) {
        if (target.transformation)
            target.transformation->TransformPoint(p);
        return p;
    };
    std::vector<PathPoint> points;
    points.reserve(list.size());
    for (DigitizePoint* point : list) {
        PathPoint& p = points.emplace_back();
        p.source = point;
        p.kind = point->GetType();
        p.position = place(point->GetPoint());
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        // Handles are looked up through the object; without one both stay null and the walk goes
        // by the point kinds alone.
        if (target.object)
            target.object->FindAttachedAtPoint(point, &in, &out);
        if (in)
            p.leftPosition = place(in->GetPoint()), p.left = &p.leftPosition;
        if (out)
            p.rightPosition = place(out->GetPoint()), p.right = &p.rightPosition;
    }
    // The addresses are taken again once all points are in the vector, so that they refer to the
    // elements' final places.
    for (PathPoint& p : points) {
        p.left = p.left ? &p.leftPosition : nullptr;
        p.right = p.right ? &p.rightPosition : nullptr;
    }
    return points;
}

// Atomic, so one thread can switch it while another is writing a path. While it is false, contours
// keep the direction in which they were digitised.
std::atomic<bool> g_exportIdle{true};

/// Whether the object's outline is taken as digitised: the fill kinds keep their contours' turns themselves.
bool KeepsItsTurns(const COutlines* object)
{
    if (!object)
        return false;
    const int type = object->ObjectType();
    return type == ObjectTypeCode::kOutlineGroup || type == ObjectTypeCode::kVectorFill
        || type == ObjectTypeCode::kApplique;
}

/// The signed area of a contour as a vector fill of its points measures it, closed onto its first point.
double FillArea(const std::vector<PathPoint>& points, std::size_t begin, std::size_t end)
{
    // The measure uses a temporary fill built from the untransformed source points, so a mirroring
    // transformation does not change the sign. The range must not be empty, since its first and
    // last points are read.
    CVectorFill fill(nullptr);
    for (std::size_t i = begin; i < end; ++i)
        fill.MainPoints().Append(
            points[i].source->GetPoint(), static_cast<short>(i == begin ? PointKind::OutlineStart : points[i].kind));
    if (points[end - 1].source->GetPoint() != points[begin].source->GetPoint())
        fill.MainPoints().Append(points[begin].source->GetPoint(), PointKind::Corner);
    fill.CalcWireframeAt({}, 4);
    return fill.GetColumnWidthAt(0);
}

/// The signed area of contour `index`: the object's own measure where it has one. A column's answer is its
/// width, not an area, so a column's contours are measured as fills.
double ContourArea(
    const std::vector<PathPoint>& points, std::size_t begin, std::size_t end, int index, COutlines* object)
{
    // An answer of exactly 0 counts as no measure and falls through to the temporary fill.
    if (object && !object->IsColumnObject())
        if (const double area = object->GetColumnWidthAt(index); area != 0.0)
            return area;
    return FillArea(points, begin, end);
}

/// Points the handles of moved points at their own positions again.
void KeepHandlesOwn(std::vector<PathPoint>& points)
{
    for (PathPoint& p : points) {
        // Just the null test is made on the old address, which may point into another element by
        // now; it is not read through.
        p.left = p.left ? &p.leftPosition : nullptr;
        p.right = p.right ? &p.rightPosition : nullptr;
    }
}

void ReverseContour(std::vector<PathPoint>& points, std::size_t begin, std::size_t end)
{
    std::reverse(
        points.begin() + static_cast<std::ptrdiff_t>(begin), points.begin() + static_cast<std::ptrdiff_t>(end));
    // Walked the other way, a point's handle into it is the one that led out of it.
    for (std::size_t i = begin; i < end; ++i) {
        // Positions and pointers are both swapped: the pointers carry over which side has a handle
        // at all, and KeepHandlesOwn then aims them at the swapped positions.
        std::swap(points[i].leftPosition, points[i].rightPosition);
        std::swap(points[i].left, points[i].right);
    }
    KeepHandlesOwn(points);
    // The kinds travelled with their points, so the start mark now sits at the far end. Left
    // there, it would open a new contour at the last point.
    points[begin].kind = PointKind::OutlineStart;
    points[end - 1].kind = PointKind::Corner;
}

/// Turns the outer contour counter-clockwise and every further contour clockwise; answers whether any turned.
bool OrientContours(std::vector<PathPoint>& points, COutlines* object)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].kind == PointKind::OutlineStart)
            starts.push_back(i);
    // The total count closes the list, so that each contour, the last one included, ends where the
    // next entry begins.
    starts.push_back(points.size());
    bool turned = false;
    for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
        const std::size_t begin = starts[c];
        const std::size_t end = starts[c + 1];
        if (end - begin < 2)
            continue;
        const double area = ContourArea(points, begin, end, static_cast<int>(c), object);
        // Contour 0 with area -12 is reversed, while contour 1 with area -12 stays as it is; an
        // area of 0 is left alone in either place.
        if (c == 0 ? area < 0.0 : area > 0.0) {
            ReverseContour(points, begin, end);
            turned = true;
        }
    }
    return turned;
}

} // namespace

bool IllustratorExportIdle()
{
    return g_exportIdle.load();
}

void SetIllustratorExportIdle(bool idle)
{
    g_exportIdle.store(idle);
}

namespace {

bool OnOneLine(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c)
{
    const CPoint2D u = b - a;
    const CPoint2D v = c - b;
    const double lengths = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
    // The cross product over both lengths is the sine of the turn. For (0,0), (100,0), (200,0.5)
    // it is 50 / 10000, about 0.005, so they count as straight. A zero length is answered first,
    // which avoids dividing by it.
    return lengths == 0.0 || std::abs(u.x * v.y - u.y * v.x) / lengths < kStraightSine;
}

/// Walks the outline's points and writes each stretch in its own form.
class PathWalk {
public:
    // The points must be moved in, not copied: a moved vector keeps its elements where they are,
    // so their handle addresses stay valid.
    PathWalk(std::vector<PathPoint> points, PathOutput& out, int splitIndex)
        : m_points(std::move(points)), m_out(out), m_splitIndex(splitIndex)
    {
    }

    void Run()
    {
        // Step answers the index of the next point to handle, which is past `i` in every case, so
        // the loop ends.
        for (std::size_t i = 0; i < m_points.size();)
            i = Step(i);
    }

private:
    bool IsClosingRepetition(std::size_t i) const { return m_points[i].source == m_contourStart; }
    bool StartsContour(std::size_t i) const
    {
        // A start point that is the contour's own first point again closes the shape and is drawn
        // like any other point instead of opening a contour.
        return m_points[i].kind == PointKind::OutlineStart && !IsClosingRepetition(i);
    }
    /// The segments into the split point and into the last point are drawn straight.
    bool IsStraightForced(std::size_t i) const
    {
        return m_splitIndex >= 0 && (static_cast<int>(i) == m_splitIndex || i + 1 == m_points.size());
    }

    std::size_t Step(std::size_t i)
    {
        const PathPoint& p = m_points[i];
        if (i > 0 && !StartsContour(i) && !IsStraightForced(i)) {
            const PathPoint& previous = m_points[i - 1];
            if (previous.right || p.left) {
                // Attached handles win over the point kinds, and a missing one is replaced by its
                // anchor. From (0,0) with right handle (0,5) to (10,0) without a left one, the
                // controls are (0,5) and (10,0).
                m_out.CurveTo(previous.right ? *previous.right : previous.position, p.left ? *p.left : p.position,
                    p.position, p.kind == PointKind::SmoothBezier);
                return i + 1;
            }
            if (p.kind == PointKind::BezierHandle)
                return HandleRun(i);
            if (p.kind == PointKind::Curve)
                return CurveRun(i);
        }
        Plain(i);
        return i + 1;
    }

    /// A run of kind-46 points between two anchors is one cubic when it has exactly two handles.
    std::size_t HandleRun(std::size_t i)
    {
        std::size_t end = i;
        while (end < m_points.size() && m_points[end].kind == PointKind::BezierHandle)
            ++end;
        // For anchor, handle, handle, anchor at 0 to 3, the run starts at 1 and ends at 3, so one
        // cubic leads to point 3 and the walk goes on at 4. With any other number of handles they
        // are passed over, and the next step takes the anchor after them.
        if (end < m_points.size() && end - i == 2) {
            m_out.CurveTo(m_points[i].position, m_points[i + 1].position, m_points[end].position,
                m_points[end].kind == PointKind::SmoothBezier);
            return end + 1;
        }
        return end;
    }

    /// A run of smooth-curve points with the anchors before and after it.
    std::size_t CurveRun(std::size_t i)
    {
        std::size_t end = i;
        while (end < m_points.size() && m_points[end].kind == PointKind::Curve)
            ++end;
        std::vector<CPoint2D> run;
        // Step comes here only with `i` above 0, so the anchor before the run exists.
        for (std::size_t k = i - 1; k < end; ++k)
            run.push_back(m_points[k].position);
        const bool hasEnd = end < m_points.size();
        if (hasEnd)
            run.push_back(m_points[end].position);
        const bool smoothEnd = m_points[hasEnd ? end : end - 1].kind == PointKind::SmoothBezier;
        // Two points arise when a single curve point ends the list. An anchor, one curve point and
        // an anchor make three, and longer runs go through SmoothCurve.
        if (run.size() == 2)
            m_out.FineLineTo(run[1]);
        else if (run.size() == 3)
            ThreePointCurve(run[0], run[1], run[2]);
        else
            SmoothCurve(run, smoothEnd);
        return hasEnd ? end + 1 : end;
    }

    void ThreePointCurve(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c)
    {
        if (OnOneLine(a, b, c)) {
            m_out.FineLineTo(b);
            m_out.FineLineTo(c);
            return;
        }
        const std::vector<TypedPoint> in{{a, PointKind::Corner}, {b, PointKind::Curve}, {c, PointKind::Corner}};
        std::vector<TypedPoint> fit;
        CBezierApprox().FitCurves(in, fit, false);
        // A usable fit holds the start and then three points for each cubic, so 4 points are one
        // cubic and 7 are two. Any other count falls back on the arc through the three points.
        if (fit.size() < 4 || (fit.size() - 1) % 3 != 0) {
            m_out.Arc(a, b, c);
            return;
        }
        for (std::size_t k = 1; k + 2 < fit.size(); k += 3)
            m_out.CurveTo(fit[k].point, fit[k + 1].point, fit[k + 2].point, false);
    }

    /// Cubics through every point, each stretch's controls taken from its neighbours.
    void SmoothCurve(const std::vector<CPoint2D>& run, bool smoothEnd)
    {
        const std::size_t n = run.size();
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const CPoint2D& p0 = run[k == 0 ? 0 : k - 1];
            const CPoint2D& p1 = run[k];
            const CPoint2D& p2 = run[k + 1];
            const CPoint2D& p3 = run[k + 2 < n ? k + 2 : n - 1];
            // The controls lie a sixth of the distance between the neighbours away from the point,
            // so the tangents on both sides of an inner point agree. At the ends the missing
            // neighbour is the end point itself. A run beginning (0,0), (6,6), (12,0) gets (1,1)
            // and (4,6) for its first stretch, and the second leaves (6,6) towards (8,6).
            const CPoint2D c1(p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0);
            const CPoint2D c2(p2.x - (p3.x - p1.x) / 6.0, p2.y - (p3.y - p1.y) / 6.0);
            m_out.CurveTo(c1, c2, p2, smoothEnd);
        }
    }

    void Plain(std::size_t i)
    {
        const PathPoint& p = m_points[i];
        if (i == 0 || StartsContour(i)) {
            // Closes the contour before this one. The last contour has no successor, so
            // WriteOutlinePath closes it, and does so for filled styles only.
            if (i > 0)
                m_out.Close();
            // Must be set before later points are walked, since they are compared with it to find
            // the closing repetition.
            m_contourStart = p.source;
            m_out.MoveTo(p.position);
            return;
        }
        if (m_splitIndex >= 0 && static_cast<int>(i) == m_splitIndex)
            m_out.SplitLineTo(p.position);
        else
            m_out.LineTo(p.position);
    }

    std::vector<PathPoint> m_points;
    PathOutput& m_out;
    int m_splitIndex;
    const DigitizePoint* m_contourStart = nullptr;
};

} // namespace

bool WriteOutlinePath(const DigitizePointList& points, const OutlinePathStyle& style, const OutlinePathTarget& target)
{
    // A colour of -1 means none. A filled style without a fill colour falls back on the pen
    // colour, and if that is missing too, false is returned before anything is written.
    const bool fillColored = style.filled && style.fillColor != -1;
    const int color = fillColored ? style.fillColor : style.penColor;
    if (color == -1)
        return false;
    PathOutput out(target);
    const bool widePen = style.penColor != -1 && style.penWidth > kThinPen;
    if (widePen)
        out.LineWidth(style.penWidth);
    out.Color(color, !style.filled);
    std::vector<PathPoint> walked = CollectPoints(points, target);
    int splitIndex = target.splitIndex;
    // The order of the tests matters: OrientContours turns the contours as a side effect and runs
    // before the split index is looked at, so they are turned even without a split. The block
    // itself only carries a split index over to the new order.
    if (target.elements && style.filled && IllustratorExportIdle() && !KeepsItsTurns(target.object) && !walked.empty()
        && OrientContours(walked, target.object) && splitIndex >= 0) {
        // For one contour of five points split at 1, the split segment runs from P0 to P1.
        // Reversed, P1 stands at 5 - 1 - 1 = 3, and rotating by one puts P0 there, so index 3
        // names the same segment, now walked from P1 to P0.
        splitIndex = static_cast<int>(walked.size()) - splitIndex - 1;
        std::rotate(walked.begin(), walked.begin() + 1, walked.end());
        KeepHandlesOwn(walked);
    }
    PathWalk(std::move(walked), out, splitIndex).Run();
    if (style.filled) {
        out.Close();
        // Filled without a fill colour, the closed outline is stroked in the pen colour chosen
        // above.
        if (style.fillColor == -1)
            out.Paint(PathElement::kStroke, "stroke\n");
        else if (style.evenOdd)
            out.Paint(PathElement::kFillEvenOdd, "eofill\n");
        else
            out.Paint(PathElement::kFillNonZero, "fill\n");
    } else {
        out.Paint(PathElement::kStroke, "stroke\n");
    }
    if (!fillColored && style.penWidth > kThinPen && target.text)
        *target.text += "1 setlinewidth\n";
    // The receiver gets a line width of 1 at the end of each written path, whether or not a wide
    // pen was set.
    if (target.elements) {
        const double reset = 1.0;
        target.elements(PathElement::kLineWidth, &reset);
    }
    return true;
}

} // namespace corvantia
