/*
 * Plays the records of an enhanced metafile and turns what they draw into ImportedPath objects in
 * m_paths. PlayRecord keeps the path and clip state and hands shape records to PlayShape. Outside
 * a path bracket a shape starts its own object, takes its points and is clipped at once; inside
 * one the points gather in m_pathWork until a paint record makes an object of them through
 * EmitPathObject or SelectClipPath takes them as a clip shape. m_bNewContour and m_currentPosition
 * carry over between records, so records must be played in file order.
 */
#include "artwork/vector/VectorConversion.h"

#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfPlayer.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
/// A full turn of an arc is laid out in this many steps.
constexpr double kArcStepsPerHalfTurn = 32.0;
/// The reference screen that the playback window is measured against, and its window in design units.
constexpr int kPlaybackScale = 5;
constexpr double kPlaybackWindowStart = -2000.0;
/// The clip box of a surface that nothing clips.
constexpr CRect2D kUnclipped{-1.0e12, 1.0e12, -1.0e12, 1.0e12};

// Types that draw a shape by themselves. PlayRecord sends them to PlayShape, so a type added here
// also needs a case there; without one nothing is made of it.
bool IsDrawingRecord(std::uint32_t type)
{
    using namespace EmfRecordType;
    switch (type) {
    case PolyBezier:
    case PolyBezier16:
    case Polygon:
    case Polygon16:
    case Polyline:
    case Polyline16:
    case PolyBezierTo:
    case PolyBezierTo16:
    case PolylineTo:
    case PolylineTo16:
    case PolyPolyline:
    case PolyPolyline16:
    case PolyPolygon:
    case PolyPolygon16:
    case Rectangle:
    case Ellipse:
    case Chord:
    case Pie:
    case Arc:
    case ArcTo:
    case LineTo:
        return true;
    default:
        return false;
    }
}

bool IsPathPaintRecord(std::uint32_t type)
{
    return type == EmfRecordType::FillPath || type == EmfRecordType::StrokeAndFillPath
        || type == EmfRecordType::StrokePath;
}

/// The record's first 32-bit value; 0 when it has none.
std::uint32_t FirstValue(const EmfRecord& record)
{
    if (record.data.size() < 4)
        return 0;
    // The bytes are joined with the lowest first, whatever the host's byte order or the data's
    // alignment: 1, 2, 0, 0 gives 513.
    return static_cast<std::uint32_t>(record.data[0]) | (static_cast<std::uint32_t>(record.data[1]) << 8)
        | (static_cast<std::uint32_t>(record.data[2]) << 16) | (static_cast<std::uint32_t>(record.data[3]) << 24);
}

// Both sides must be zero, so a flat box of 10 by 0 does not count. ClipLastObject takes a zero
// m_clip as no clipping to do.
bool IsZero(const CRect2D& r)
{
    return r.Width() == 0.0 && r.Height() == 0.0;
}

CRect2D Intersect(const CRect2D& a, const CRect2D& b)
{
    const CRect2D r{
        std::max(a.left, b.left), std::min(a.right, b.right), std::max(a.top, b.top), std::min(a.bottom, b.bottom)};
    // Boxes that do not meet give the empty rectangle, which the caller recognises with IsZero.
    if (r.left > r.right || r.top > r.bottom)
        return {};
    return r;
}

/// Half the sum of the trapezoids between consecutive points, without the closing one.
double OpenPolygonArea(const std::vector<ContourPoint>& points)
{
    // The closing edge does not matter for a figure that already ends on its first point. The
    // square (0,0), (10,0), (10,10), (0,10), (0,0) sums to 200 and gives 100; the sign, which
    // depends on the direction, is dropped.
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += (points[i - 1].position.x + points[i].position.x) * (points[i].position.y - points[i - 1].position.y);
    return std::abs(sum / 2.0);
}

/// Moves the point that lies beyond an edge of the box onto that edge, along the line to the fixed point.
void CutToBox(CPoint2D& moving, const CPoint2D& fixed, const CRect2D& box)
{
    // With fixed at (0,0), moving at (20,10) and the edge at 10, the point becomes (10, 5).
    const auto alongX = [&](double edge) {
        moving = {edge, fixed.y + (moving.y - fixed.y) * (edge - fixed.x) / (moving.x - fixed.x)};
    };
    const auto alongY = [&](double edge) {
        moving = {fixed.x + (moving.x - fixed.x) * (edge - fixed.y) / (moving.y - fixed.y), edge};
    };
    // Comparing with the fixed point as well makes sure that the difference divided by is not
    // zero. The y tests below work on the point as already cut in x, so a point beyond a corner
    // can be cut twice.
    if (moving.x > box.right && moving.x > fixed.x)
        alongX(box.right);
    if (moving.x < box.left && moving.x < fixed.x)
        alongX(box.left);
    if (moving.y > box.bottom && moving.y > fixed.y)
        alongY(box.bottom);
    if (moving.y < box.top && moving.y < fixed.y)
        alongY(box.top);
}

bool Outside(const CPoint2D& p, const CRect2D& box)
{
    return p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom;
}

// Handles are not compared, which is enough for lists made by AppendPathPoint, where control
// points are points of their own.
bool SamePoints(const std::vector<ContourPoint>& a, const std::vector<ContourPoint>& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
            [](const ContourPoint& p, const ContourPoint& q) { return p.position == q.position && p.kind == q.kind; });
}

} // namespace

// Chooses how playback coordinates are shifted and scaled, so that a drawing of any extent fits
// the window. An extent that lies within the window already keeps the default frame.
CVectorConversion::PlaybackFrame CVectorConversion::PlaybackFrameFor(const CRect2D& extent)
{
    const int w = kReferenceScreenPixelsX;
    const int h = kReferenceScreenPixelsY;
    PlaybackFrame frame;
    const double windowEndX = kPlaybackScale * w + kPlaybackWindowStart;
    const double windowEndY = kPlaybackScale * h + kPlaybackWindowStart;
    if (extent.left >= kPlaybackWindowStart && extent.top >= kPlaybackWindowStart && extent.right <= windowEndX
        && extent.bottom <= windowEndY)
        return frame;
    const auto width = static_cast<long long>(TruncateToInt(extent.Width()));
    const auto height = static_cast<long long>(TruncateToInt(extent.Height()));
    // The divisions are whole-number ones, and the + 1 makes up for the remainder. If w were 1000,
    // a width of 7000 would ask for 7002 / 1000 + 1 = 8. The larger need of the two directions
    // sets one common scale, so proportions are kept.
    frame.scale = static_cast<double>(std::max<long long>({kPlaybackScale, (width + 2) / w + 1, (height + 2) / h + 1}));
    frame.origin = {extent.left - 1.0, extent.top - 1.0};
    return frame;
}

bool CVectorConversion::PlayMetafile(std::span<const std::uint8_t> bytes, const CRect2D& extent)
{
    // Has to be set before the first record, as ToPlayback and ReadClipBox both use it.
    m_frame = PlaybackFrameFor(extent);
    const bool played = PlayEnhancedMetafile(bytes, extent,
        [this](const EmfRecord& record, const EmfDeviceState& state) { PlayRecord(record, state, false); });
    // A clip shape may still be waiting when the records end; without this its fill would be
    // missing.
    FlushClipPath();
    // Playback that reports failure still counts as a success if the header can be read, and the
    // paths made up to then stay in m_paths.
    return played || ReadEmfHeader(bytes).has_value();
}

// The device state maps logical to device coordinates first; the frame then shifts and scales the
// result.
CPoint2D CVectorConversion::ToPlayback(const EmfDeviceState& state, const CPoint2D& logical) const
{
    const CPoint2D p = state.Map(logical);
    return {(p.x - m_frame.origin.x) / m_frame.scale, (p.y - m_frame.origin.y) / m_frame.scale};
}

void CVectorConversion::PlayRecord(const EmfRecord& record, const EmfDeviceState& state, bool countOnly)
{
    // Shapes inside a path are not counted, but the record that paints the path is: three LineTo
    // records in a bracket and one StrokePath count as 1. The state's InPath is asked because
    // m_bInPath is not kept up when just counting.
    if ((IsDrawingRecord(record.type) && !state.InPath()) || IsPathPaintRecord(record.type))
        ++m_nVectorRecords;
    if (countOnly)
        return;
    namespace R = EmfRecordType;
    switch (record.type) {
    case R::MoveToEx:
        if (m_bInPath)
            ClosePathFigure();
        m_currentPosition = ToPlayback(state, ReadEmfShape(record).points.front());
        break;
    case R::CloseFigure:
        if (m_bInPath)
            ClosePathFigure();
        // The next point added becomes the start of a new contour.
        m_bNewContour = true;
        break;
    case R::BeginPath:
        m_bInPath = true;
        m_pathWork.clear();
        break;
    case R::EndPath:
        // The gathered points stay in m_pathWork, since the records that paint the path or clip to
        // it come after this one.
        m_bInPath = false;
        break;
    case R::FillPath:
    case R::StrokeAndFillPath:
        EmitPathObject(&state, true, false, 0, 0, 1.0);
        break;
    case R::StrokePath:
        EmitPathObject(&state, false, false, 0, 0, 1.0);
        break;
    case R::SelectClipPath:
        TakeClipPath();
        break;
    case R::ExcludeClipRect:
    case R::IntersectClipRect:
    case R::ExtSelectClipRgn:
        // These records change the clipping, so the shape filled under the old clip path is
        // written out before later objects are added.
        FlushClipPath();
        break;
    case R::SetPolyFillMode: {
        const std::uint32_t mode = FirstValue(record);
        // Alternate is stored as 1 and winding as 0, the numbers that ImportedPath uses for its
        // fill rule. Another value leaves the mode unchanged.
        if (mode == kEmfAlternate)
            m_nFillMode = 1;
        else if (mode == kEmfWinding)
            m_nFillMode = 0;
        break;
    }
    case R::SetArcDirection:
        m_bClockwise = FirstValue(record) == kEmfClockwise;
        break;
    case R::BitBlt:
    case R::StretchBlt:
    case R::StretchDiBits:
        ++m_nBitmapRecords;
        break;
    default:
        if (IsDrawingRecord(record.type))
            PlayShape(record, state);
        break;
    }
}

void CVectorConversion::PlayShape(const EmfRecord& record, const EmfDeviceState& state)
{
    namespace R = EmfRecordType;
    // The whole record is read before anything is made of it: a damaged record makes nothing.
    const EmfShape shape = ReadEmfShape(record);
    switch (record.type) {
    case R::PolyBezier:
    case R::PolyBezier16:
        StartRecordObject(state, false, false);
        PlayBezierPoints(state, shape.points, false);
        break;
    case R::PolyBezierTo:
    case R::PolyBezierTo16:
        StartRecordObject(state, false, false);
        PlayBezierPoints(state, shape.points, true);
        break;
    case R::Polygon:
    case R::Polygon16:
        // Set before the object is started, so that the first corner becomes a contour start;
        // StartRecordObject leaves the flag alone for filled objects.
        m_bNewContour = true;
        StartRecordObject(state, true, false);
        PlayPoints(state, shape.points, false);
        // Within a path bracket the closing is left to the path's own records.
        if (!m_bInPath)
            ClosePathFigure();
        break;
    case R::Polyline:
    case R::Polyline16:
        StartRecordObject(state, false, false);
        PlayPoints(state, shape.points, false);
        break;
    case R::PolylineTo:
    case R::PolylineTo16:
        StartRecordObject(state, false, false);
        PlayPoints(state, shape.points, true);
        break;
    case R::PolyPolyline:
    case R::PolyPolyline16:
        PlayPolyPoly(state, shape, false);
        break;
    case R::PolyPolygon:
    case R::PolyPolygon16:
        PlayPolyPoly(state, shape, true);
        break;
    case R::Rectangle: {
        StartRecordObject(state, true, false);
        const CRect2D box = shape.box;
        // The corners run round the box in order, and ClosePathFigure adds the return to the first
        // one.
        for (const CPoint2D& corner : {CPoint2D{box.left, box.top}, CPoint2D{box.right, box.top},
                 CPoint2D{box.right, box.bottom}, CPoint2D{box.left, box.bottom}})
            AddPathPoint(ToPlayback(state, corner), PointKind::Corner, false);
        if (!m_bInPath)
            ClosePathFigure();
        break;
    }
    case R::Ellipse:
    case R::Chord:
    case R::Pie:
        StartRecordObject(state, true, false);
        PlayArcPoints(state, record.type, shape);
        if (!m_bInPath)
            ClosePathFigure();
        break;
    case R::Arc:
    case R::ArcTo:
        StartRecordObject(state, false, false);
        PlayArcPoints(state, record.type, shape);
        break;
    case R::LineTo: {
        StartRecordObject(state, false, false);
        const CPoint2D point = ToPlayback(state, shape.points.front());
        AddPathPoint(point, PointKind::Corner, true);
        // The end is remembered in playback coordinates, the same space as the points that
        // AddPathPoint compares it with.
        m_currentPosition = point;
        break;
    }
    default:
        return;
    }
    // Outside a path the object is complete at this point and is clipped at once; path points wait
    // for EmitPathObject.
    if (!m_bInPath)
        ClipLastObject();
}

void CVectorConversion::PlayPoints(const EmfDeviceState& state, const std::vector<CPoint2D>& points, bool to)
{
    // For the "to" records the first point asks AddPathPoint to lead in from the current position.
    for (std::size_t i = 0; i < points.size(); ++i)
        AddPathPoint(ToPlayback(state, points[i]), PointKind::Corner, to && i == 0);
    if (to && !points.empty())
        m_currentPosition = ToPlayback(state, points.back());
}

void CVectorConversion::PlayBezierPoints(const EmfDeviceState& state, const std::vector<CPoint2D>& points, bool to)
{
    // A run that has its own start has its anchors at 0, 3, 6, with two controls between them. A
    // run from the current position begins with controls, so its anchors are at 2, 5, 8.
    const std::size_t anchorPhase = to ? 2 : 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The last point is an anchor in any case, so a run cut short does not end on a control
        // point.
        const bool anchor = i + 1 == points.size() || i % 3 == anchorPhase;
        AddPathPoint(ToPlayback(state, points[i]), anchor ? PointKind::Corner : PointKind::BezierHandle, to && i == 0);
    }
    if (to && !points.empty())
        m_currentPosition = ToPlayback(state, points.back());
}

void CVectorConversion::PlayPolyPoly(const EmfDeviceState& state, const EmfShape& shape, bool filled)
{
    StartRecordObject(state, filled, true);
    // Has to follow StartRecordObject, which clears the flag for unfilled objects.
    m_bNewContour = true;
    std::size_t next = 0;
    for (const std::uint32_t count : shape.counts) {
        // The contours lie one after another in one list, so next runs on across them. The counts
        // together must not exceed the number of points.
        for (std::uint32_t i = 0; i < count; ++i)
            AddPathPoint(ToPlayback(state, shape.points[next++]), PointKind::Corner, false);
        if (!m_bInPath)
            ClosePathFigure();
    }
}

void CVectorConversion::PlayArcPoints(const EmfDeviceState& state, std::uint32_t type, const EmfShape& shape)
{
    const CRect2D& box = shape.box;
    // The right and bottom edges lie one unit outside the figure. A box from 0 to 101 gives the
    // centre 50 and the radius 50.
    const CPoint2D centre{(box.left + box.right - 1.0) / 2.0, (box.top + box.bottom - 1.0) / 2.0};
    const double rx = (box.right - box.left - 1.0) / 2.0;
    const double ry = (box.bottom - box.top - 1.0) / 2.0;
    const bool ellipse = type == EmfRecordType::Ellipse;
    const auto angleOf = [&](const CPoint2D& p) {
        // Dividing by the radii undoes the ellipse's stretch: with rx 100 and ry 50, the corner
        // (100, 50) from the centre gives 45 degrees. A radius of zero leaves the offset
        // undivided.
        return std::atan2(
            ry != 0.0 ? (p.y - centre.y) / ry : p.y - centre.y, rx != 0.0 ? (p.x - centre.x) / rx : p.x - centre.x);
    };
    double start = 0.0, sweep = kTwoPi;
    if (!ellipse) {
        start = angleOf(shape.arcStart);
        double end = angleOf(shape.arcEnd);
        // Angles from atan2 jump at half a turn, so the end is moved by a full turn to lie on the
        // side of the drawing direction. With m_bClockwise unset, start 3 and end -3 give an end
        // of about 3.28 and a sweep of 0.28.
        if (!m_bClockwise && end < start)
            end += kTwoPi;
        else if (m_bClockwise && end > start)
            end -= kTwoPi;
        sweep = end - start;
    }
    // A full ellipse gives 64.5 and so 64 steps. At least one step is kept, which also keeps the
    // divisor below from being zero.
    const int steps = std::max(1, TruncateToInt(std::abs(0.5 + kArcStepsPerHalfTurn * sweep / std::numbers::pi)));
    // The centre is the first point of a pie, so that closing the figure draws the second straight
    // side.
    if (type == EmfRecordType::Pie)
        AddPathPoint(ToPlayback(state, centre), PointKind::Corner, false);
    CPoint2D last;
    for (int i = 0; i <= steps; ++i) {
        // An ellipse ends at exactly angle 0, where it began. The last point then equals the
        // first, and ClosePathFigure adds no tiny extra segment.
        const double angle = ellipse && i == steps ? 0.0 : start + sweep * i / steps;
        last = ToPlayback(state, {std::cos(angle) * rx + centre.x, std::sin(angle) * ry + centre.y});
        // Points between the ends are marked Curve, so the outline is kept as a smooth run and not
        // as a polygon.
        AddPathPoint(last, i == 0 || i == steps ? PointKind::Corner : PointKind::Curve, false);
    }
    if (type == EmfRecordType::ArcTo)
        m_currentPosition = last;
}

// Prepares for the points of one shape record. Inside a path nothing is created and the clip box
// is left zero, as the points go to m_pathWork.
void CVectorConversion::StartRecordObject(const EmfDeviceState& state, bool filled, bool severalContours)
{
    m_clip = {};
    if (m_bInPath)
        return;
    ReadClipBox(state);
    auto path = std::make_unique<ImportedPath>();
    path->kind = filled || severalContours ? ImportedPath::Kind::Fill : ImportedPath::Kind::Line;
    ApplySurfacePenAndBrush(state, *path);
    // A line's first point keeps its own kind. PlayPolyPoly sets the flag again afterwards for its
    // several contours.
    if (!filled) {
        path->fillColor = ImportedPath::kNoColor;
        m_bNewContour = false;
    }
    m_paths.push_back(std::move(path));
}

void CVectorConversion::ApplySurfacePenAndBrush(const EmfDeviceState& state, ImportedPath& path) const
{
    const EmfPen& pen = state.Pen();
    const EmfBrush& brush = state.Brush();
    // A hollow brush gives no fill colour; styles beyond hollow are changed by the next test, so
    // the order of the two matters.
    path.fillColor = brush.style == EmfStyle::BrushHollow ? ImportedPath::kNoColor : static_cast<int>(brush.color);
    // Hatched and pattern brushes are filled plainly in the pen's colour.
    if (brush.style > EmfStyle::BrushHollow)
        path.fillColor = static_cast<int>(pen.color);
    path.lineColor = pen.style == EmfStyle::PenNull ? ImportedPath::kNoColor : static_cast<int>(pen.color);
    double width = 1.0;
    if (pen.width > 1.0) {
        // The width is measured between two mapped points, so shifts cancel out and just the scale
        // remains. If the state maps one to one, a pen of 10 at frame scale 5 gives 2.
        const double mapped = RoundToInt(PointDistance(ToPlayback(state, {0, 0}), ToPlayback(state, {pen.width, 0})));
        // Thin pens do not fall below 1 after scaling.
        width = std::max(1.0, mapped);
    }
    path.lineWidth = width;
    path.fillRule = m_nFillMode == 0 ? 0 : 1;
    path.group = m_nLayer;
}

void CVectorConversion::ReadClipBox(const EmfDeviceState& state)
{
    const CRect2D box = state.ClipBox().value_or(kUnclipped);
    const auto place = [&](double v, double origin) { return (v - origin) / m_frame.scale; };
    const double l = place(box.left, m_frame.origin.x), r = place(box.right, m_frame.origin.x);
    const double t = place(box.top, m_frame.origin.y), b = place(box.bottom, m_frame.origin.y);
    // A mapping may mirror an axis, so the edges are sorted again.
    m_clip = {std::min(l, r), std::max(l, r), std::min(t, b), std::max(t, b)};
}

void CVectorConversion::BeginPath()
{
    // Besides the points this drops the record that EmitPathObject would attach to the next
    // object. It does not open a path bracket: m_bInPath stays as it is.
    m_pathWork.clear();
    m_pendingRecord.clear();
}

// Points go to the open path or to the newest object. Outside a path with no object yet the result
// is null, and the callers then do nothing.
std::vector<ContourPoint>* CVectorConversion::PointTarget()
{
    if (m_bInPath)
        return &m_pathWork;
    return m_paths.empty() ? nullptr : &m_paths.back()->points;
}

void CVectorConversion::AppendPathPoint(std::vector<ContourPoint>& points, const CPoint2D& position, int kind)
{
    // The flag is used up by one point, which becomes a contour start whatever kind was asked for.
    if (m_bNewContour) {
        m_bNewContour = false;
        kind = PointKind::OutlineStart;
    }
    points.push_back({position, static_cast<short>(kind), {}, {}});
}

void CVectorConversion::AddPathPoint(const CPoint2D& point, int kind, bool move)
{
    std::vector<ContourPoint>* points = PointTarget();
    if (!points)
        return;
    // The current position is added first unless the list already ends there on a real point, so
    // consecutive LineTo records do not double their joints. When a new contour is due, this added
    // point takes the start mark and the target keeps its kind.
    if (move
        && (points->empty() || points->back().position != m_currentPosition
            || points->back().kind == PointKind::BezierHandle))
        AppendPathPoint(*points, m_currentPosition, PointKind::Corner);
    AppendPathPoint(*points, point, kind);
}

void CVectorConversion::ClosePathFigure()
{
    if (std::vector<ContourPoint>* points = PointTarget(); points && !points->empty()) {
        // Walks back to the latest contour start, or to the first point if none is marked.
        std::size_t start = points->size() - 1;
        while (start > 0 && (*points)[start].kind != PointKind::OutlineStart)
            --start;
        const CPoint2D first = (*points)[start].position;
        // A contour that already returned to its start gets no second closing point.
        if (points->back().position != first)
            points->push_back({first, static_cast<short>(PointKind::Corner), {}, {}});
    }
    m_bNewContour = true;
}

// Runs on the newest object and may remove it, so a caller has to check m_paths before it goes on
// using that object.
void CVectorConversion::ClipLastObject()
{
    if (m_paths.empty() || IsZero(m_clip))
        return;
    ImportedPath& object = *m_paths.back();
    CRect2D box;
    bool empty = true;
    object.UniteBounds(box, empty);
    // The margin of 1 gives flat objects an area: a level line from (0, 5) to (10, 5) gets a box
    // from -1 to 11 by 4 to 6.
    if (!empty)
        box = {box.left - 1.0, box.right + 1.0, box.top - 1.0, box.bottom + 1.0};
    // Under a clip path of free shape the objects themselves are not kept. The look of the largest
    // fill is remembered, and FlushClipPath later draws the clip shape with it.
    if (!m_clipWork.empty()) {
        if (object.IsFill()) {
            const double area = OpenPolygonArea(object.points);
            if (area > m_largestClippedArea) {
                m_clipFillColor = object.fillColor;
                m_clipLineColor = object.lineColor;
                m_clipLineWidth = object.lineWidth;
                m_largestClippedArea = area;
            }
        }
        m_paths.pop_back();
        m_clip = {};
        return;
    }
    const CRect2D inside = Intersect(box, m_clip);
    if (IsZero(inside)) {
        m_paths.pop_back();
        return;
    }
    // Cutting is done for lines of two points; other objects that reach over the edge are kept
    // whole.
    if (inside != box && !object.IsFill() && object.points.size() == 2) {
        CPoint2D& first = object.points[0].position;
        CPoint2D& second = object.points[1].position;
        // The second point is cut first, and the first is then cut along the line to its new
        // place.
        if (Outside(second, inside))
            CutToBox(second, first, inside);
        if (Outside(first, inside))
            CutToBox(first, second, inside);
    }
}

void CVectorConversion::TakeClipPath()
{
    // The earlier clip shape must be written out before its points are replaced below.
    FlushClipPath();
    if (m_pathWork.empty())
        return;
    // A copy, because the same path points may still be painted by a later record.
    m_clipWork = m_pathWork;
    // A step that changes both x and y shows that the path is not made of level and upright sides.
    bool diagonal = false;
    for (std::size_t i = 1; i < m_clipWork.size() && !diagonal; ++i)
        diagonal = m_clipWork[i].position.x != m_clipWork[i - 1].position.x
            && m_clipWork[i].position.y != m_clipWork[i - 1].position.y;
    constexpr std::size_t kRectanglePoints = 5;
    // A plain rectangle, four corners and the closing point, is not kept as a shape; objects under
    // it go through the box test in ClipLastObject and stay as they are.
    if (!diagonal && m_clipWork.size() <= kRectanglePoints)
        m_clipWork.clear();
}

void CVectorConversion::FlushClipPath()
{
    // An area above zero means that at least one filled object was hidden by the clip shape;
    // otherwise the shape leaves nothing behind.
    if (m_largestClippedArea > 0.0 && !m_clipWork.empty()) {
        auto fill = std::make_unique<ImportedPath>();
        fill->kind = ImportedPath::Kind::Fill;
        fill->fillColor = m_clipFillColor;
        fill->lineColor = m_clipLineColor;
        fill->lineWidth = m_clipLineWidth;
        fill->fillRule = m_nFillMode == 0 ? 0 : 1;
        fill->group = m_nLayer;
        fill->points = std::move(m_clipWork);
        m_paths.push_back(std::move(fill));
    }
    // Clears the shape in both cases, so that later objects are judged by the clip box again.
    m_clipWork.clear();
    m_largestClippedArea = 0.0;
}

// Makes an object of the gathered path points. With a device state, pen, brush and clip box come
// from it and the colour and width arguments are not used; without one they are taken as given.
void CVectorConversion::EmitPathObject(
    const EmfDeviceState* state, bool filled, bool severalContours, int lineColor, int fillColor, double lineWidth)
{
    if (state)
        ReadClipBox(*state);
    auto created = std::make_unique<ImportedPath>();
    ImportedPath* path = created.get();
    path->kind = filled || severalContours ? ImportedPath::Kind::Fill : ImportedPath::Kind::Line;
    if (state) {
        ApplySurfacePenAndBrush(*state, *path);
    } else {
        path->fillColor = fillColor;
        path->lineColor = lineColor;
        path->lineWidth = lineWidth;
        path->fillRule = m_nFillMode == 0 ? 0 : 1;
    }
    path->group = m_nLayer;
    if (!filled)
        path->fillColor = ImportedPath::kNoColor;
    // Copied, so that a fill and a following stroke record can both use the same path.
    path->points = m_pathWork;
    m_paths.push_back(std::move(created));
    ClipLastObject();
    // Clipping may have removed and freed the object; the pointer is compared here before it is
    // followed.
    if (m_paths.empty() || m_paths.back().get() != path)
        return;

    ImportedPath* remaining = path;
    if (m_paths.size() >= 2) {
        ImportedPath& before = *m_paths[m_paths.size() - 2];
        // A path that is filled and then stroked arrives as two objects with the same points. They
        // are joined into one when they do not both bring a line or both bring a fill, so the
        // shape is not imported twice.
        if (!path->points.empty() && SamePoints(before.points, path->points)) {
            const bool bothLined
                = before.lineColor != ImportedPath::kNoColor && path->lineColor != ImportedPath::kNoColor;
            const bool bothFilled
                = before.fillColor != ImportedPath::kNoColor && path->fillColor != ImportedPath::kNoColor;
            if (!bothLined && !bothFilled) {
                if (path->lineColor != ImportedPath::kNoColor) {
                    before.lineColor = path->lineColor;
                    before.lineWidth = path->lineWidth;
                }
                if (path->fillColor != ImportedPath::kNoColor) {
                    before.fillColor = path->fillColor;
                    before.kind = ImportedPath::Kind::Fill;
                }
                m_paths.pop_back();
                // The newer object has just been destroyed, so the record below has to go to the
                // older one.
                remaining = &before;
            }
        } else if (m_bRecordImport) {
            // A sub-path that never leaves its first point is what an exported marker leaves before a contour.
            std::vector<ContourPoint>& points = path->points;
            // For points P, P and then a contour start elsewhere, run stops at 1 and the first two
            // points are erased. If no contour start follows the run, the points stay.
            std::size_t run = 0;
            while (run + 1 < points.size() && PointDistance(points[run + 1].position, points[run].position) < 0.00001)
                ++run;
            if (run + 1 < points.size() && points[run + 1].kind == PointKind::OutlineStart)
                points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(run + 1));
        }
    }
    // Reached by merged and unmerged objects alike; objects dropped by clipping have returned
    // above.
    remaining->record = m_pendingRecord;
}

// Plays the metafile just to count, so no paths are built.
int CountVectorRecords(std::span<const std::uint8_t> metafile)
{
    CVectorConversion conversion;
    const CRect2D target{0, 100, 0, 100};
    PlayEnhancedMetafile(metafile, target, [&conversion](const EmfRecord& record, const EmfDeviceState& state) {
        conversion.PlayRecord(record, state, true);
    });
    return conversion.VectorRecordCount();
}

} // namespace corvantia
