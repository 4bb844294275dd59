/*
 * Maps a density curve in percent to window pixels and back, so that it can be drawn and edited
 * with the mouse. TakeFirstValue loads the curve's nodes as pixel control points, MergeValue
 * compares further values with it, and Refresh samples the polyline that paintEvent draws. An edit
 * changes the pixel points first, then UpdateCurve carries them into the curve and Notify reports
 * the key. The selection holds indexes into the control points, so the two must change together.
 * An undefined value has no points, and mouse presses and Delete leave it alone.
 */
#include "app/panels/CustDensityView.h"

#include "fillengine/params/CustDensParams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr double kFullScale = 100.0;
/// Half the side of the square around the mouse in which a control point is hit.
constexpr int kHitHalfSide = 5;
/// A corner marker: a triangle with its apex above the point and its base below it.
constexpr int kTriangleApex = 4;
constexpr int kTriangleBase = 2;
constexpr int kTriangleHalfWidth = 4;
constexpr double kCurveMarkerRadius = 3.5;
/// The fewest control points a curve keeps: a deletion that would leave fewer is refused.
constexpr std::size_t kMinimumPoints = 3;

// Gives null for a null pointer and for a value of another type; callers treat both as mixed. The
// pointer must lead to a CCustData, as its type name is read before the downcast.
const CCustDensView* AsView(const void* value)
{
    const auto* data = static_cast<const CCustData*>(value);
    return data && data->GetTypeName() == CCustDensView().GetTypeName() ? static_cast<const CCustDensView*>(data)
                                                                        : nullptr;
}

} // namespace

CCustDensityView::CCustDensityView(const QRect& rect, QWidget* parent) : QWidget(parent), m_rect(rect)
{
    setGeometry(rect);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // A click must bring the keyboard focus here, or the Delete key would not arrive.
    setFocusPolicy(Qt::ClickFocus);
}

// The y axis is turned over, as window rows grow downwards. In a drawing area of 100 by 100
// pixels, (25, 25) lands at x = 5 + 25 = 30 and y = 5 + 75 = 80.
QPoint CCustDensityView::ToView(double x, double y) const
{
    return {static_cast<int>(kMargin + DrawWidth() * x / kFullScale),
        static_cast<int>(kMargin + DrawHeight() * (1.0 - y / kFullScale))};
}

void CCustDensityView::TakeFirstValue(const void* value)
{
    const CCustDensView* view = AsView(value);
    m_points.clear();
    m_selection.clear();
    m_polyline.clear();
    if (!view) {
        m_value.Mixed = 1;
        m_undefined = true;
        return;
    }
    m_value.CopyFromView(*view);
    m_undefined = m_value.IsMixed();
    if (m_undefined)
        return;
    // Any kind other than corner is taken as smooth, so the points hold just the two kinds that
    // painting and Shift+click tell apart.
    for (const CustDensPoint& node : m_value.Curve->Data().nodes) {
        const QPoint at = ToView(node.x, node.y);
        m_points.push_back({at.x(), at.y(),
            node.kind == CustDensPoint::kCorner ? int(CustDensPoint::kCorner) : int(CustDensPoint::kSmooth)});
    }
}

// A value of another type counts as a difference, like a failed merge. Once undefined, the view
// stays so until TakeFirstValue runs again.
void CCustDensityView::MergeValue(const void* value)
{
    const CCustDensView* view = AsView(value);
    if (!view || !m_value.Merge(*view))
        m_value.Mixed = 1;
    if (m_value.IsMixed()) {
        m_points.clear();
        m_selection.clear();
        m_polyline.clear();
        m_undefined = true;
    }
}

void CCustDensityView::Refresh()
{
    if (m_undefined)
        m_polyline.clear();
    else
        RebuildPolyline();
    update();
}

void CCustDensityView::RebuildPolyline()
{
    m_polyline.clear();
    CustDensCurveData& data = m_value.Curve->Data();
    if (data.splinePoints.empty() && !data.nodes.empty())
        m_value.Curve->CalcSpline();
    for (const CPoint2D& point : m_value.Curve->Data().splinePoints)
        m_polyline.push_back(ToView(point.x, point.y));
}

// Rewrites the whole curve from the pixel points, as the inverse of ToView. In a drawing area 100
// pixels high the bottom is 105, so y = 80 gives 105 - 80 = 25 percent.
void CCustDensityView::UpdateCurve()
{
    CSGCustDensCurve& curve = *m_value.Curve;
    curve.BeginAddSplinePoints();
    const int right = m_rect.width() - m_rect.x() - kMargin;
    const int bottom = m_rect.height() - m_rect.y() - kMargin;
    for (const ControlPoint& point : m_points) {
        // Only the copies are clamped. A point dragged past the edge keeps its real position in
        // m_points, so dragging back restores its distance to the other selected points.
        const int x = std::clamp(point.x, kMargin, right);
        const int y = std::clamp(point.y, kMargin, bottom);
        curve.AddPoint((x - kMargin) * kFullScale / DrawWidth(), (bottom - y) * kFullScale / DrawHeight(), point.kind);
    }
    curve.EndAddSplinePoints();
    // A curve the user drew is no longer a preset: the objects take it as a custom profile.
    curve.curveFlag = 1;
    RebuildPolyline();
}

void CCustDensityView::Notify()
{
    if (m_builder && !m_key.empty())
        m_builder->OnValueChanged(m_key);
}

// The square is half open: with the mouse at x = 50, points from 45 to 54 are hit. The nearest
// wins, and at equal distance the lower index.
int CCustDensityView::HitPoint(const QPoint& at) const
{
    int nearest = -1;
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const ControlPoint& point = m_points[i];
        const bool inside = point.x >= at.x() - kHitHalfSide && point.x < at.x() + kHitHalfSide
            && point.y >= at.y() - kHitHalfSide && point.y < at.y() + kHitHalfSide;
        const double distance = std::hypot(point.x - at.x(), point.y - at.y());
        if (inside && distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void CCustDensityView::AppendPoint(const QPoint& at, int kind)
{
    m_points.push_back({at.x(), at.y(), kind});
    m_selection.push_back(static_cast<int>(m_points.size()) - 1);
    UpdateCurve();
    Notify();
}

void CCustDensityView::MoveSelection(const QPoint& delta)
{
    for (int index : m_selection) {
        ControlPoint& point = m_points.at(static_cast<std::size_t>(index));
        point.x += delta.x();
        point.y += delta.y();
    }
}

void CCustDensityView::mousePressEvent(QMouseEvent* event)
{
    if (m_undefined)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        m_selection.clear();
        AppendPoint(at, CustDensPoint::kSmooth);
        update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Read before the selection is cleared: a plain click on empty space adds a point only if
    // nothing was selected, and otherwise just deselects.
    const bool hadSelection = !m_selection.empty();
    if (!control)
        m_selection.clear();
    const int hit = HitPoint(at);
    if (hit >= 0) {
        // An index held twice would be moved twice by MoveSelection.
        if (std::find(m_selection.begin(), m_selection.end(), hit) == m_selection.end())
            m_selection.push_back(hit);
        m_dragging = true;
        m_dragStart = at;
    }
    m_lastMouse = at;
    if (event->modifiers() & Qt::ShiftModifier) {
        if (hit >= 0) {
            ControlPoint& point = m_points[static_cast<std::size_t>(hit)];
            point.kind = point.kind == CustDensPoint::kCorner ? CustDensPoint::kSmooth : CustDensPoint::kCorner;
            UpdateCurve();
            Notify();
        }
    } else if (!control && hit < 0 && !hadSelection) {
        AppendPoint(at, CustDensPoint::kCorner);
    }
    update();
}

void CCustDensityView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint at = event->position().toPoint();
    MoveSelection(at - m_lastMouse);
    m_lastMouse = at;
    // The curve follows each step of the drag, but the key is reported only at release.
    UpdateCurve();
    update();
}

void CCustDensityView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // The release may lie beyond the last move event, so the remaining distance is applied here.
    MoveSelection(at - m_lastMouse);
    m_lastMouse = at;
    m_dragging = false;
    UpdateCurve();
    // A click on a point selects it; only a drag that moved it is an edit.
    if (at != m_dragStart)
        Notify();
    update();
}

// Erasing a point shifts those behind it, so later selected indexes are lowered: with the
// selection {1, 3}, erasing 1 turns 3 into 2. The limit is tested before each removal: with four
// points and two selected, one goes and the other is refused with a beep.
void CCustDensityView::DeleteSelection()
{
    for (std::size_t i = 0; i < m_selection.size(); ++i) {
        if (m_points.size() <= kMinimumPoints) {
            QApplication::beep();
            continue;
        }
        const int removed = m_selection[i];
        m_points.erase(m_points.begin() + removed);
        for (std::size_t j = i + 1; j < m_selection.size(); ++j)
            if (m_selection[j] > removed)
                --m_selection[j];
    }
    m_selection.clear();
    UpdateCurve();
    Notify();
    update();
}

void CCustDensityView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !m_undefined) {
        DeleteSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CCustDensityView::focusOutEvent(QFocusEvent* event)
{
    if (!m_selection.empty()) {
        m_selection.clear();
        update();
    }
    QWidget::focusOutEvent(event);
}

void CCustDensityView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    if (m_polyline.size() > 1)
        painter.drawPolyline(m_polyline.data(), static_cast<int>(m_polyline.size()));
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const ControlPoint& point = m_points[i];
        const bool selected
            = std::find(m_selection.begin(), m_selection.end(), static_cast<int>(i)) != m_selection.end();
        painter.setBrush(selected ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        if (point.kind == CustDensPoint::kCorner) {
            // A point at (50, 50) gives the apex (50, 46) and the base corners (46, 52) and (54,
            // 52).
            const QPoint triangle[]
                = {{point.x, point.y - kTriangleApex}, {point.x - kTriangleHalfWidth, point.y + kTriangleBase},
                    {point.x + kTriangleHalfWidth, point.y + kTriangleBase}};
            painter.drawPolygon(triangle, 3);
        } else {
            painter.drawEllipse(QPointF(point.x, point.y), kCurveMarkerRadius, kCurveMarkerRadius);
        }
    }
}

} // namespace corvantia
