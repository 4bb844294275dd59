#pragma once

#include <QMdiSubWindow>

namespace corvantia {

class COru4View;

/// The frame of one design window in the main window's design area. It keeps the mouse wheel to itself: a turn
/// that the design view did not use does not scroll the design area behind it.
class CChildFrame final : public QMdiSubWindow {
    Q_OBJECT
public:
    /// The frame of a design view, which it shows between the grid rulers.
    explicit CChildFrame(COru4View* view);
    COru4View* View() const { return m_pView; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    COru4View* m_pView;
};

} // namespace corvantia
