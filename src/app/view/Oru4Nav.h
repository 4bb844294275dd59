#pragma once

#include "app/bars/SizingTabCtrlBar.h"
#include "document/DocumentObserver.h"
#include "geometry/points/Rect2D.h"

#include <QTransform>
#include <QWidget>

#include <functional>

namespace corvantia {

class COru4Doc;

/// The navigator: the whole content of the active design scaled into a pane of the project bar, with a red
/// rectangle around the area that the design view shows. A click or a drag moves the design view there; a
/// rectangle dragged with Ctrl zooms the design view to it.
class COru4Nav final : public QWidget, public CDockedView, public CDocumentObserver {
    Q_OBJECT
public:
    /// The tab's title.
    static constexpr const char* kTitle = "Navigator";
    /// A Ctrl rectangle smaller than this in either direction counts as a click.
    static constexpr int kMinimumBand = 5;

    explicit COru4Nav(QWidget* parent = nullptr);
    ~COru4Nav() override;

    // CDockedView
    int AttachDocument(bool detach, COru4DocInterface* document) override;
    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

    COru4Doc* Document() const { return m_pDocument; }
    /// The visible area of the design view, in design units; nothing is drawn when it did not change.
    void SetViewRect(const CRect2D& design);
    const CRect2D& VisibleRect() const { return m_rcVisible; }
    /// The square part of the design shown; empty until content was found.
    const CRect2D& Extent() const { return m_rcExtent; }
    /// Where a click or drag sends the active design view: the point to the middle of its window, or the
    /// rectangle to fill it.
    void SetViewMovers(std::function<void(const CPoint2D&)> moveTo, std::function<void(const CRect2D&)> zoomTo)
    {
        m_moveView = std::move(moveTo);
        m_zoomView = std::move(zoomTo);
    }
    /// The pane point of a design point and back, with the mapping of the last drawing.
    QPointF PaneFromDesign(const CPoint2D& design) const;
    CPoint2D DesignFromPane(QPointF pane) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// Follows the content: the extent is fitted again when the content leaves its inner margin or it has become
    /// more than one and a half margins too large.
    void UpdateExtent();
    /// Design units to pane pixels: the extent's square, or the project with 5 % margin, stretched to the pane.
    QTransform Mapping() const;
    void Detach();
    void MoveViewTo(const CPoint2D& point);

    COru4Doc* m_pDocument = nullptr;
    CRect2D m_rcVisible;
    CRect2D m_rcExtent;
    /// A Ctrl drag under way: its corners in pane pixels.
    bool m_bBanding = false;
    QPoint m_ptBandStart;
    QPoint m_ptBandEnd;
    std::function<void(const CPoint2D&)> m_moveView;
    std::function<void(const CRect2D&)> m_zoomView;
};

} // namespace corvantia
