#pragma once

#include <QWidget>

class QGridLayout;

namespace corvantia {

class COru4View;

/// A grid ruler along the top or the left side of a design view: centimetres and millimetres, or inches with
/// quarter and sixteenth ticks, by the unit of the grid size; the labels count whole units from the design origin.
/// A one-pixel inverted line follows the mouse over the design view.
class CRulerView final : public QWidget {
    Q_OBJECT
public:
    /// The band is this many pixels thick.
    static constexpr int kThickness = 16;

    CRulerView(COru4View& view, bool horizontal, QWidget* parent = nullptr);

    bool IsHorizontal() const { return m_bHorizontal; }
    /// Takes the view's scroll position (pixels from the project's left and top edge to the window's), the marker,
    /// the project size and the zoom; kind 3 only moves the marker, any other redraws.
    void UpdateRuler(int kind, int scrollX, int scrollY, int markerX, int markerY, int width, int height, float zoom);
    /// Moves the marker to a point of the design view's client area; nothing beyond the project's far edge.
    void MoveMarker(int x, int y);
    /// The marker's position along the ruler, in the ruler's pixels.
    int MarkerPosition() const { return m_bHorizontal ? m_ptMarker.x() : m_ptMarker.y(); }
    /// The zoom in per cent at which the ruler counts.
    float Zoom() const { return m_fZoom; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    double PixelsPerPoint() const;
    /// The ruler position of a zoomed point position along the ruler.
    int DevicePosition(double position) const;
    void DrawLabels(class QPainter& painter, int position, int label) const;

    COru4View& m_view;
    bool m_bHorizontal;
    QPoint m_ptScroll;
    QPoint m_ptMarker;
    QSize m_sizeDesign;
    float m_fZoom = 100.0f;
};

/// The empty square where the two rulers meet. Like the rulers, it hands the focus back to the design view.
class CRulerCornerView final : public QWidget {
    Q_OBJECT
public:
    CRulerCornerView(COru4View& view, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    COru4View& m_view;
};

/// The client of a design window: the design view in the lower right, a horizontal ruler above it, a vertical
/// ruler to its left and the corner between them. The rulers start hidden; the user's choice to show them is
/// kept apart from whether they show at the moment, which a zoom too large for the ruler's arithmetic overrides.
class CRulerSplitterWnd final : public QWidget {
    Q_OBJECT
public:
    /// The gap between the panes while the rulers show and while they are hidden.
    static constexpr int kShownGap = 3;
    static constexpr int kHiddenGap = 1;

    explicit CRulerSplitterWnd(COru4View* view, QWidget* parent = nullptr);

    COru4View* DesignView() const { return m_pView; }
    CRulerView& HorizontalRuler() const { return *m_pHorizontal; }
    CRulerView& VerticalRuler() const { return *m_pVertical; }
    bool RulersShown() const { return m_bRulersShown; }
    bool RulersWanted() const { return m_bRulersWanted; }

    void ShowRulers(bool show, bool fromUser);
    void UpdateRulers(int kind, int scrollX, int scrollY, int markerX, int markerY, int width, int height, float zoom);

private:
    COru4View* m_pView;
    QGridLayout* m_pLayout;
    CRulerCornerView* m_pCorner;
    CRulerView* m_pHorizontal;
    CRulerView* m_pVertical;
    bool m_bRulersWanted = true;
    bool m_bRulersShown = false;
};

} // namespace corvantia
