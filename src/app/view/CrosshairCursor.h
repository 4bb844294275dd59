#pragma once

#include "geometry/points/Point2D.h"

#include <optional>

class QPainter;

namespace corvantia {

class COru4View;

/// What other parts of the program need of the crosshair: drawing it at a position, removing it, and drawing it
/// even while the view's drawing holds it back.
class CCrosshairCursorInterface {
public:
    virtual ~CCrosshairCursorInterface() = default;
    virtual void SetForceDraw(bool force) = 0;
    virtual void Erase() = 0;
    virtual void DrawAt(const CPoint2D& position) = 0;
    void DrawAt(int x, int y) { DrawAt(CPoint2D(x, y)); }
    virtual bool GetForceDraw() const = 0;
};

/// The crosshair that replaces the mouse pointer in the design view: two lines across the whole window through the
/// pointer (cursor style 5) and, while bore holes are input, a diamond of the bore size around it. It is drawn
/// inverted over the design, so it follows the mouse without the design being drawn again: over the renderer's
/// frame, inside its overlay, while the window shows that frame, and painted over the window's picture otherwise.
/// Drawing and erasing come in pairs: it is never drawn twice nor erased where it is not.
class CCrosshairCursor final : public CCrosshairCursorInterface {
public:
    explicit CCrosshairCursor(COru4View& view) : m_view(view) { }

    void SetForceDraw(bool force) override { m_bForceDraw = force; }
    bool GetForceDraw() const override { return m_bForceDraw; }
    /// Removes the crosshair from the window; nothing when it is not drawn.
    void Erase() override;
    /// Draws it at a position in logical units (design units x zoom / 100); nothing while it is disabled, drawn
    /// already, or held back by the view's drawing without the force flag.
    void DrawAt(const CPoint2D& position) override;
    using CCrosshairCursorInterface::DrawAt;

    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    void SetSuspended(bool suspended) { m_bSuspended = suspended; }
    bool IsDrawn() const { return m_bDrawn; }
    /// Where it was last drawn, in logical units.
    CPoint2D GetPosition() const { return m_ptPos; }
    /// Whether it is drawn over the renderer's frame on the window rather than painted over the picture.
    bool IsOnFrame() const { return m_bDrawn && m_frameSerial.has_value(); }

    /// Paints the figure over the window's picture while it is drawn there.
    void Paint(QPainter& painter) const;

private:
    /// The figure at a position, in design units: what is drawn over the frame is drawn again to take it away.
    struct Figure {
        CPoint2D centre;
        bool lines = false;
        /// The bore diamond's size; 0 for none.
        double bore = 0;
        bool smallCross = false;
    };

    /// The figure that the view's state asks for at `m_ptPos`.
    Figure CurrentFigure() const;
    /// Draws the figure over the renderer's frame on the window; false when the window shows no such frame.
    bool DrawOnFrame(const Figure& figure) const;
    /// Asks the window to repaint the figure's place.
    void Invalidate() const;

    COru4View& m_view;
    bool m_bForceDraw = false;
    bool m_bSuspended = false;
    bool m_bEnabled = true;
    bool m_bDrawn = false;
    CPoint2D m_ptPos;
    /// While it is drawn over the renderer's frame: the figure and the frame it was drawn over.
    Figure m_onFrame;
    std::optional<unsigned> m_frameSerial;
};

} // namespace corvantia
