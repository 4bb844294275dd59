#pragma once

#include "app/panels/DynamicControls.h"
#include "fillengine/params/CustDensParams.h"
#include "styles/CustDensView.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <vector>

namespace corvantia {

/// A small drawing window in which a custom density curve is shown as a spline through its control points and
/// edited with the mouse: a click adds a corner point, a right click a curve point, a drag moves the selected
/// points, Shift+click turns a point between corner and curve, Delete removes the selected points. It is hosted
/// by a control set as a custom window: its value is a `CCustDensView`, and every accepted edit reports the key
/// it was registered under.
class CCustDensityView : public QWidget, public CDymamicWindowInterface {
public:
    /// Pixels between the window edge and the drawing area.
    static constexpr int kMargin = 5;

    /// A control point in window pixels; `kind` is CustDensPoint::kCorner or CustDensPoint::kSmooth.
    struct ControlPoint {
        int x = 0;
        int y = 0;
        int kind = CustDensPoint::kCorner;
    };

    /// Creates the window over `rect` of the parent.
    CCustDensityView(const QRect& rect, QWidget* parent);

    void TakeFirstValue(const void* value) override;
    const void* GetValue() override { return &m_value; }
    void MergeValue(const void* value) override;
    void Refresh() override;

    bool IsUndefined() const { return m_undefined; }
    const std::vector<ControlPoint>& ControlPoints() const { return m_points; }
    const std::vector<int>& SelectedPoints() const { return m_selection; }
    const CCustDensView& Value() const { return m_value; }
    /// A curve point in percent as a window position.
    QPoint ToView(double x, double y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int DrawWidth() const { return m_rect.width() - 2 * kMargin - m_rect.x(); }
    int DrawHeight() const { return m_rect.height() - 2 * kMargin - m_rect.y(); }
    int HitPoint(const QPoint& at) const;
    void AppendPoint(const QPoint& at, int kind);
    void MoveSelection(const QPoint& delta);
    void DeleteSelection();
    /// Takes the control points into the curve, clamped into the drawing area, and samples it again.
    void UpdateCurve();
    void RebuildPolyline();
    void Notify();

    CCustDensView m_value;
    bool m_undefined = true;
    QRect m_rect;
    std::vector<ControlPoint> m_points;
    std::vector<int> m_selection;
    std::vector<QPoint> m_polyline;
    bool m_dragging = false;
    QPoint m_lastMouse;
    QPoint m_dragStart;
};

} // namespace corvantia
