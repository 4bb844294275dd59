#pragma once

#include "document/pages/EffectsValues.h"

#include <QWidget>

#include <functional>

namespace corvantia {

/// The view of the effects page in which the custom density curve is shown and edited: length along the
/// object across, density between the page's minimum and maximum upwards. A drag moves a control point between
/// its neighbours, a right click adds a curve point, Delete removes the selected point of a curve of three or
/// more; a move that ends outside the drawing area is taken back.
class CAccordionView : public QWidget {
public:
    /// Pixels within which a click takes a control point.
    static constexpr int kHitDistance = 5;
    /// How near a neighbour a point may come: corner points and curve points.
    static constexpr int kCornerGap = 3;
    static constexpr int kCurveGap = 18;

    CAccordionView(CEffectsValues& values, QWidget* parent);

    /// Told of every accepted change of the curve; `inserted` when a point was added.
    std::function<void(bool inserted)> onChanged;
    /// Told of the point the pointer shows, or null when none.
    std::function<void(const CurvePoint*)> onCurrentPoint;

    int SelectedPoint() const { return m_selected; }
    /// Removes the selected control point when the curve keeps two or more.
    bool DeleteSelected();
    /// The smoothed curve as drawn, in view pixels.
    std::vector<QPointF> DrawnCurve() const;
    QRect DrawingRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int HitPoint(const QPointF& at) const;
    void BeginDrag(int index);
    bool WithinBounds(const QPointF& at) const;

    CEffectsValues& m_values;
    int m_selected = -1;
    bool m_dragging = false;
    double m_leftBound = 0.0;
    double m_rightBound = 0.0;
    std::vector<CurvePoint> m_before;
};

} // namespace corvantia
