#pragma once

#include <QPointer>
#include <QWidget>

namespace corvantia {

/// Carries a bar of its own fixed size inside a tool bar without letting it set the window's least width: the
/// host asks for the bar's size, and where the window is narrower the bar's far end is cut off instead of the
/// window growing past the screen.
class CClippedBarHost final : public QWidget {
public:
    explicit CClippedBarHost(QWidget* parent);

    /// Takes the bar as its only child.
    void Hold(QWidget* bar);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_bar;
};

} // namespace corvantia
