#pragma once

#include <QFrame>

class QScrollBar;

namespace corvantia::interpreter {
class CColourOrderGrid;
}

namespace corvantia {

/// The numbered swatches of a picture's reduced colours in sewing order; a swatch dragged onto another place
/// takes that place. It paints and drives the grid it is given and scrolls it by rows.
class CColourOrderWidget : public QFrame {
    Q_OBJECT
public:
    CColourOrderWidget(interpreter::CColourOrderGrid& grid, QWidget* parent = nullptr);

    /// The grid was filled anew: its layout follows the widget's size and the scroll bar its rows.
    void Refill();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnScrollAction(int action);
    /// The area the cells are laid out in, beside the scroll bar.
    QRect CellArea() const;

    interpreter::CColourOrderGrid& m_grid;
    QScrollBar* m_scrollBar = nullptr;
};

} // namespace corvantia
