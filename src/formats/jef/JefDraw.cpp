/*
 * Draws a design by walking its stitch bytes once and replaying them on a surface as pen moves and
 * lines. Plain stitches are two signed bytes, while an escape byte introduces colour changes,
 * moves and the end code. NeedlePen keeps the running position, and Draw decides for each step
 * whether it leaves a line.
 */
#include "formats/jef/JefDesign.h"

#include "platform/host/Surface.h"

#include <cstdlib>

namespace corvantia {

using namespace Jef;

namespace {

/// Follows the needle in design units and turns its positions into device points at the drawing's scale.
class NeedlePen {
public:
    // Converts the device start into design units, so scale must not be zero. At 200 percent, x0 =
    // 50 is stored as 25; a step of 10 gives 35, which Device turns into 70.
    NeedlePen(int x0, int y0, float scale) : m_scale(scale), m_x(x0 * 100.0 / scale), m_y(y0 * 100.0 / scale) { }

    void Move(int dx, int dy)
    {
        m_x += dx;
        // Design y grows upward and device y downward.
        m_y -= dy;
    }
    SurfacePoint Device() const
    {
        return {static_cast<int>(m_x * m_scale * 0.01), static_cast<int>(m_y * m_scale * 0.01)};
    }

private:
    // The position is summed unrounded and cut to whole pixels in Device alone, so rounding errors
    // don't build up over many stitches.
    double m_scale;
    double m_x, m_y;
};

bool IsMove(std::uint8_t code)
{
    return code == kMove || code == kMoveAlt;
}

} // namespace

void CJefDesign::Draw(Surface* surface, int x0, int y0, float scale, int penWidth) const
{
    if (!surface || !m_loaded || scale <= 0)
        return;
    const Pen oldPen = surface->CurrentPen();
    auto selectColor = [&](int i) { surface->SetPen({GetThreadColor(i) & 0xFFFFFF, penWidth, PenStyle::Solid}); };
    selectColor(0);
    int nextColor = 1;
    surface->MoveTo({x0, y0});
    NeedlePen pen(x0, y0, scale);
    bool penDown = true;
    const std::size_t n = m_stitches.size();
    auto signedAt = [&](std::size_t i) { return static_cast<int>(static_cast<std::int8_t>(m_stitches[i])); };
    std::size_t at = 0;
    while (at + 2 <= n) {
        if (m_stitches[at] != kEscape) {
            pen.Move(signedAt(at), signedAt(at + 1));
            if (penDown) {
                surface->LineTo(pen.Device());
            } else {
                surface->MoveTo(pen.Device());
                penDown = true;
            }
            at += 2;
            continue;
        }
        const std::uint8_t code = m_stitches[at + 1];
        // A colour change or move takes four bytes; one cut off by the end of the data stops the
        // drawing before its missing bytes are read.
        if (code == kEnd || ((code == kColorChange || IsMove(code)) && at + 4 > n))
            break;
        if (code == kColorChange) {
            selectColor(nextColor++);
            const int dx = signedAt(at + 2), dy = signedAt(at + 3);
            if (dx != 0 || dy != 0) {
                pen.Move(dx, dy);
                surface->MoveTo(pen.Device());
            }
            at += 4;
        } else if (IsMove(code)) {
            // The first move of a run decides for the whole run whether it shows as a line.
            const bool marked = std::abs(signedAt(at + 2)) == kMarkedStep || std::abs(signedAt(at + 3)) == kMarkedStep;
            // The run and the stitch after it become one step: moves (10, 0) and (10, 0) with
            // stitch (5, 2) end at (25, 2).
            while (at + 4 <= n && m_stitches[at] == kEscape && IsMove(m_stitches[at + 1])) {
                pen.Move(signedAt(at + 2), signedAt(at + 3));
                at += 4;
            }
            if (at + 2 <= n && m_stitches[at] != kEscape) {
                pen.Move(signedAt(at), signedAt(at + 1));
                at += 2;
            }
            if (marked) {
                surface->LineTo(pen.Device());
                penDown = true;
            } else {
                surface->MoveTo(pen.Device());
                // The next plain stitch then just positions the pen as well, and lines resume
                // after it.
                penDown = false;
            }
        } else {
            at += 2;
        }
    }
    surface->SetPen(oldPen);
}

} // namespace corvantia
