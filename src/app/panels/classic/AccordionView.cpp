/*
 * Draws the density curve and edits its control points directly in the CEffectsValues it shares
 * with its owner, in view pixels. A left press selects a point and BeginDrag fixes its limits and
 * saves a copy of the curve; moves then change the live point, and the release either keeps the
 * result or restores the copy. The owner learns of accepted changes through onChanged and of the
 * point to display through onCurrentPoint, both of which may be unset. The points must stay
 * ordered by x, since insertion and the drag limits rely on it.
 */
#include "app/panels/classic/AccordionView.h"

#include "objects/runs/Walk.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kEndMark = 4;
constexpr int kHandleSize = 6;

} // namespace

CAccordionView::CAccordionView(CEffectsValues& values, QWidget* parent) : QWidget(parent), m_values(values)
{
    // The inset on each side leaves room for handles of points on the edge. The size is read once,
    // so the drawing size must be set in the values beforehand.
    setFixedSize(
        values.DrawingWidth() + 2 * CEffectsValues::kInset, values.DrawingHeight() + 2 * CEffectsValues::kInset);
    // Delete reaches the view only while it has the focus, which a click gives it.
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves would arrive only with a button held, and the point under the
    // pointer could not be shown.
    setMouseTracking(true);
}

QRect CAccordionView::DrawingRect() const
{
    return QRect(CEffectsValues::kInset, CEffectsValues::kInset, m_values.DrawingWidth(), m_values.DrawingHeight());
}

std::vector<QPointF> CAccordionView::DrawnCurve() const
{
    // The curve is smoothed as a run through the control points smooths its path.
    CWalk walk;
    // The run is built anew on each call, so the result follows the points as they are dragged.
    for (const CurvePoint& point : m_values.points)
        walk.m_mainPoints.Append(CPoint2D(point.x, point.y), static_cast<short>(point.kind));
    walk.CalcWireframeAt({}, kEndMark);
    std::vector<QPointF> curve;
    for (const DigitizePt& point : walk.m_outlinePts0)
        curve.emplace_back(point.GetPoint().x, point.GetPoint().y);
    return curve;
}

void CAccordionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    painter.drawRect(DrawingRect());
    // A disabled view shows just the empty frame, as for the mixed curves.
    if (!isEnabled())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<QPointF> curve = DrawnCurve();
    if (curve.size() > 1) {
        QPainterPath path(curve.front());
        for (std::size_t i = 1; i < curve.size(); ++i)
            path.lineTo(curve[i]);
        painter.setPen(QPen(QColor(20, 40, 140), 1.5));
        painter.drawPath(path);
    }
    // Handles are painted after the curve so that they lie on top of it: circles for curve points,
    // squares for the others, filled black when selected.
    for (int i = 0; i < static_cast<int>(m_values.points.size()); ++i) {
        const CurvePoint& point = m_values.points[static_cast<std::size_t>(i)];
        const QRectF handle(point.x - kHandleSize / 2.0, point.y - kHandleSize / 2.0, kHandleSize, kHandleSize);
        painter.setPen(Qt::black);
        painter.setBrush(i == m_selected ? QBrush(Qt::black) : QBrush(Qt::white));
        if (point.kind == CEffectsValues::kCurve)
            painter.drawEllipse(handle);
        else
            painter.drawRect(handle);
    }
}

int CAccordionView::HitPoint(const QPointF& at) const
{
    for (int i = 0; i < static_cast<int>(m_values.points.size()); ++i) {
        const CurvePoint& point = m_values.points[static_cast<std::size_t>(i)];
        // The limit is inclusive: a click 3 pixels across and 4 down from a point is exactly 5
        // away and takes it. Where points lie close together, the first in order wins.
        if (std::hypot(point.x - at.x(), point.y - at.y()) <= kHitDistance)
            return i;
    }
    return -1;
}

// Sets how far the point may move sideways. A curve neighbour keeps it 18 pixels away, a corner
// neighbour does not: between a corner at x 100 and a curve point at x 200 the limits are 100 and
// 182. An end point already on the outer edge cannot go further out.
void CAccordionView::BeginDrag(int index)
{
    const std::vector<CurvePoint>& points = m_values.points;
    const CurvePoint& point = points[static_cast<std::size_t>(index)];
    const QRect area = DrawingRect();
    const auto gap
        = [](const CurvePoint& neighbour) { return neighbour.kind == CEffectsValues::kCurve ? kCurveGap : 0; };
    if (index == 0)
        m_leftBound = point.x > area.left() ? area.left() - kCornerGap : point.x;
    else
        m_leftBound = points[static_cast<std::size_t>(index - 1)].x + gap(points[static_cast<std::size_t>(index - 1)]);
    // The edge is computed as left plus width because QRect::right() is one pixel less.
    if (index + 1 == static_cast<int>(points.size()))
        m_rightBound = point.x < area.left() + area.width() ? area.left() + area.width() + kCornerGap : point.x;
    else
        m_rightBound = points[static_cast<std::size_t>(index + 1)].x - gap(points[static_cast<std::size_t>(index + 1)]);
    m_before = points;
    m_dragging = true;
}

bool CAccordionView::WithinBounds(const QPointF& at) const
{
    // One pixel of tolerance lets a point be dropped right on the edge.
    const QRectF area = QRectF(DrawingRect()).adjusted(-1, -1, 1, 1);
    return area.contains(at) && at.x() >= m_leftBound && at.x() <= m_rightBound;
}

void CAccordionView::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (event->button() == Qt::RightButton) {
        if (!QRectF(DrawingRect()).contains(at))
            return;
        std::vector<CurvePoint>& points = m_values.points;
        const auto after
            = std::find_if(points.begin(), points.end(), [&at](const CurvePoint& point) { return point.x > at.x(); });
        // A new point must lie between two existing ones, so the ends of the curve stay its ends.
        // With points at x 10, 100 and 310, a click at 150 inserts before the last, while one at 5
        // is ignored.
        if (after == points.begin() || after == points.end())
            return;
        m_selected = static_cast<int>(points.insert(after, {at.x(), at.y(), CEffectsValues::kCurve}) - points.begin());
        update();
        if (onChanged)
            onChanged(true);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A click that hits nothing gives -1 and so clears the selection.
    m_selected = HitPoint(at);
    if (m_selected >= 0) {
        BeginDrag(m_selected);
        if (onCurrentPoint)
            onCurrentPoint(&m_values.points[static_cast<std::size_t>(m_selected)]);
    }
    update();
}

void CAccordionView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (!m_dragging) {
        if (onCurrentPoint && QRectF(DrawingRect()).contains(at)) {
            // This point is a local, so the receiver must not keep the pointer after the call.
            const CurvePoint shown{at.x(), at.y(), CEffectsValues::kCorner};
            onCurrentPoint(&shown);
        }
        return;
    }
    // The point follows the pointer even out of bounds; the cursor only warns, and the decision
    // falls on release.
    setCursor(WithinBounds(at) ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
    CurvePoint& point = m_values.points[static_cast<std::size_t>(m_selected)];
    point.x = at.x();
    point.y = at.y();
    if (onCurrentPoint)
        onCurrentPoint(&point);
    update();
}

void CAccordionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    unsetCursor();
    // Compared before any restoring, so that a click without a move is not reported as a change.
    const bool moved = m_before != m_values.points;
    if (!WithinBounds(event->position()))
        m_values.points = m_before; // a move that ends outside is taken back
    else if (moved && onChanged)
        onChanged(false);
    if (onCurrentPoint)
        onCurrentPoint(nullptr);
    update();
}

bool CAccordionView::DeleteSelected()
{
    std::vector<CurvePoint>& points = m_values.points;
    if (m_selected < 0 || m_selected >= static_cast<int>(points.size()) || points.size() <= 2)
        return false;
    points.erase(points.begin() + m_selected);
    // The indices after the erased point have shifted, so the old selection would name another
    // point.
    m_selected = -1;
    update();
    if (onChanged)
        onChanged(false);
    return true;
}

void CAccordionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        // The key is consumed even when nothing can be deleted.
        DeleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvantia
