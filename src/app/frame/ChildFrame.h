#pragma once

#include <QMdiSubWindow>

namespace corvantia {

/// The frame of one design window in the main window's design area. It keeps the mouse wheel to itself: a turn
/// that the design view did not use does not scroll the design area behind it.
class CChildFrame final : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* view);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace corvantia
