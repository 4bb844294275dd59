/*
 * Turns ViewCursor roles into Qt cursors, building each on first use and keeping it for the rest
 * of the run. CursorOf looks the role up and calls Make on a miss; Make answers a standard Qt
 * shape or passes a drawing function to Drawn, which paints it on a small transparent picture with
 * a hot spot. ToolCross, ArrowWith and RotationArrow supply the parts that several drawn pointers
 * share, and Stroke gives their lines a white halo. Since pixmaps are involved, CursorOf needs a
 * running QGuiApplication and belongs on the GUI thread.
 */
#include "app/view/ViewCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <functional>
#include <map>

namespace corvantia {

namespace {

// Width and height of a drawn pointer in pixels, so drawing coordinates run from 0 to 31.
constexpr int kSize = 32;
// Default hot spot and centre of the crosses. Arms of 15 reach from 0 to 30, about the longest
// that fit.
constexpr QPoint kCentre(15, 15);
/// Every line is drawn black over a wider white line, so that the pointer shows on dark and light stitches.
constexpr qreal kLineWidth = 1.0;
// Against a line one pixel wide, this leaves one white pixel on either side.
constexpr qreal kHaloWidth = 3.0;
const QColor kToolColour(0xc0, 0x39, 0x2b);

using Drawing = std::function<void(QPainter&)>;

/// Strokes a path twice, white and wide, then in the colour.
void Stroke(QPainter& painter, const QPainterPath& path, const QColor& colour = Qt::black)
{
    // Clears a brush the caller may have set: ArrowWith paints with a white one just before, which
    // would otherwise fill closed signs such as rings and squares.
    painter.setBrush(Qt::NoBrush);
    // The white pass goes first, since drawn second it would cover the line. Its round caps carry
    // the halo past the line's ends as well.
    painter.setPen(QPen(Qt::white, kHaloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(colour, kLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
}

// Runs the drawing at once and copies the result into the cursor. The hot spot is in picture
// pixels and must match the point the drawing marks, so a drawing not built around kCentre passes
// its own.
QCursor Drawn(const Drawing& draw, QPoint hotSpot = kCentre)
{
    QPixmap picture(kSize, kSize);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Moves whole coordinates to pixel centres. A one-pixel line at x = 24 then covers exactly the
    // column from 24 to 25 instead of straddling two, which matters with antialiasing off.
    painter.translate(0.5, 0.5);
    draw(painter);
    // Painting has to end before the picture is handed to the cursor.
    painter.end();
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}

/// A cross through the hot spot, `arm` pixels each way, leaving a gap of `gap` around the centre.
QPainterPath Cross(int arm, int gap = 0)
{
    QPainterPath path;
    const QPointF c = kCentre;
    for (const QPointF direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        // Each arm is a separate stroke, so a gap leaves the hot spot uncovered. Cross(9, 2) draws
        // its right arm from x = 17 to x = 24; with a gap of 0 the arms meet.
        path.moveTo(c + direction * gap);
        path.lineTo(c + direction * arm);
    }
    return path;
}

QPainterPath Ring(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

/// The tools that draw into a fill: a cross with a sign of what the line becomes in the lower right quarter.
QCursor ToolCross(const std::function<QPainterPath()>& sign)
{
    return Drawn([sign](QPainter& painter) {
        Stroke(painter, Cross(9, 2));
        Stroke(painter, sign(), kToolColour);
    });
}

/// The arrow pointer with a sign beside its tip, for the marks under the pointer while editing.
QCursor ArrowWith(const std::function<QPainterPath()>& sign)
{
    return Drawn(
        [sign](QPainter& painter) {
            QPainterPath arrow;
            arrow.moveTo(1, 1);
            arrow.lineTo(1, 17);
            arrow.lineTo(5, 13);
            arrow.lineTo(8, 20);
            arrow.lineTo(10, 19);
            arrow.lineTo(7, 12);
            arrow.lineTo(12, 12);
            arrow.closeSubpath();
            // The arrow is painted directly because it needs a white fill, which Stroke would
            // leave out.
            painter.setPen(QPen(Qt::black, kLineWidth));
            painter.setBrush(Qt::white);
            painter.drawPath(arrow);
            Stroke(painter, sign(), kToolColour);
        },
        QPoint(1, 1));
}

/// A quarter-circle arrow round the lower right of the hot spot, turned by whole right angles for each corner.
QCursor RotationArrow(int quarterTurns)
{
    return Drawn([quarterTurns](QPainter& painter) {
        // Turns about the hot spot instead of the picture's corner. With y pointing down, a
        // positive angle turns clockwise: one quarter turn takes the arc from the lower right to
        // the lower left, two to the upper left and three to the upper right.
        painter.translate(kCentre);
        painter.rotate(90.0 * quarterTurns);
        painter.translate(-kCentre);
        QPainterPath arc;
        arc.moveTo(kCentre + QPointF(10, 0));
        // Qt counts arc angles counter-clockwise, so -90 sweeps clockwise from (25, 15) to (15,
        // 25). The path already stands at the start point, so no joining line is added.
        arc.arcTo(QRectF(kCentre - QPointF(10, 10), QSizeF(20, 20)), 0, -90);
        // The arrow heads at both ends.
        arc.moveTo(kCentre + QPointF(7, -3));
        arc.lineTo(kCentre + QPointF(10, 0));
        arc.lineTo(kCentre + QPointF(13, -3));
        arc.moveTo(kCentre + QPointF(-3, 7));
        arc.lineTo(kCentre + QPointF(0, 10));
        arc.lineTo(kCentre + QPointF(-3, 13));
        Stroke(painter, arc);
    });
}

// Takes half the side: a centre of 24 with a half of 4 spans 20 to 28.
QPainterPath SmallSquare(QPointF at, qreal half)
{
    QPainterPath path;
    path.addRect(QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half)));
    return path;
}

QCursor Make(ViewCursor role)
{
    // Has a case for each role and no default, so a compiler that warns about unhandled
    // enumerators can point out a newly added one.
    switch (role) {
    case ViewCursor::Arrow:
        return Qt::ArrowCursor;
    case ViewCursor::OutlineInsertion:
        return ToolCross([] { return SmallSquare(QPointF(24, 24), 4); });
    case ViewCursor::SpliceLine:
        return ToolCross([] {
            QPainterPath path;
            // A dashed vertical line, with dashes starting at 18, 22, 26 and 30, each two units
            // long.
            for (int y = 18; y < 31; y += 4) {
                path.moveTo(24, y);
                path.lineTo(24, y + 2);
            }
            return path;
        });
    case ViewCursor::DirectionLine:
        return ToolCross([] {
            QPainterPath path;
            path.moveTo(18, 29);
            path.lineTo(29, 18);
            // These two strokes form the arrow head at the upper right end of the line.
            path.moveTo(23, 18);
            path.lineTo(29, 18);
            path.lineTo(29, 24);
            return path;
        });
    case ViewCursor::EntryExitPoint:
        return ToolCross([] {
            QPainterPath path = Ring(QPointF(24, 24), 4);
            path.moveTo(22, 22);
            path.lineTo(26, 24);
            path.lineTo(22, 26);
            return path;
        });
    case ViewCursor::GraphicalZoom:
        return Drawn(
            [](QPainter& painter) {
                // The lens is centred on the hot spot passed below, so the press lands where the
                // plus sign crosses.
                QPainterPath lens = Ring(QPointF(12, 12), 8);
                lens.moveTo(18, 18);
                lens.lineTo(28, 28);
                lens.moveTo(8, 12);
                lens.lineTo(16, 12);
                lens.moveTo(12, 8);
                lens.lineTo(12, 16);
                Stroke(painter, lens);
            },
            QPoint(12, 12));
    case ViewCursor::Ruler:
        return Drawn([](QPainter& painter) {
            // The small cross marks the measuring point; the scale beside it is only a sign.
            QPainterPath ruler = Cross(6);
            ruler.moveTo(19, 27);
            ruler.lineTo(31, 27);
            // Ticks fall at 19, 22, 25, 28 and 31. The odd ones reach up to 23 and the even ones
            // to 25, so long and short marks alternate.
            for (int x = 19; x <= 31; x += 3) {
                ruler.moveTo(x, 27);
                ruler.lineTo(x, x % 2 ? 23 : 25);
            }
            Stroke(painter, ruler);
        });
    case ViewCursor::PixelFill:
        return Drawn(
            [](QPainter& painter) {
                QPainterPath bucket;
                bucket.moveTo(8, 10);
                bucket.lineTo(18, 20);
                bucket.lineTo(26, 12);
                bucket.lineTo(16, 2);
                bucket.closeSubpath();
                bucket.moveTo(8, 10);
                // The pouring line ends at (3, 20), which is also the hot spot.
                bucket.lineTo(3, 20);
                Stroke(painter, bucket);
            },
            QPoint(3, 20));
    case ViewCursor::CustomSelection:
        return ArrowWith([] {
            QPainterPath lasso;
            lasso.addEllipse(QRectF(15, 17, 14, 9));
            lasso.moveTo(18, 25);
            lasso.lineTo(16, 31);
            return lasso;
        });
    case ViewCursor::Lettering:
        return Qt::IBeamCursor;
    case ViewCursor::Marker:
        return ArrowWith([] { return Ring(QPointF(22, 22), 4); });
    case ViewCursor::CurvePoint:
        return ArrowWith([] {
            QPainterPath path = Ring(QPointF(22, 22), 3);
            path.moveTo(15, 27);
            path.cubicTo(18, 17, 26, 27, 29, 17);
            return path;
        });
    case ViewCursor::Point:
        return ArrowWith([] { return SmallSquare(QPointF(22, 22), 3); });
    case ViewCursor::Line:
        return ArrowWith([] {
            QPainterPath plus;
            plus.moveTo(16, 22);
            plus.lineTo(28, 22);
            plus.moveTo(22, 16);
            plus.lineTo(22, 28);
            return plus;
        });
    case ViewCursor::Stitch:
        return ArrowWith([] {
            QPainterPath stitch;
            stitch.moveTo(15, 28);
            stitch.lineTo(29, 16);
            stitch.addEllipse(QPointF(15, 28), 1.5, 1.5);
            stitch.addEllipse(QPointF(29, 16), 1.5, 1.5);
            return stitch;
        });
    case ViewCursor::Element:
    case ViewCursor::Move:
        return Qt::SizeAllCursor;
    case ViewCursor::Locked:
        return Qt::ForbiddenCursor;
    case ViewCursor::WidthHandle:
    case ViewCursor::ResizeVertical:
        return Qt::SizeVerCursor;
    case ViewCursor::ResizeHorizontal:
        return Qt::SizeHorCursor;
    case ViewCursor::ResizeDiagonal:
        return Qt::SizeFDiagCursor;
    case ViewCursor::ResizeAntiDiagonal:
        return Qt::SizeBDiagCursor;
    case ViewCursor::RotationCentre:
        return Drawn([](QPainter& painter) {
            QPainterPath centre = Ring(kCentre, 5);
            centre.addPath(Cross(9));
            Stroke(painter, centre);
        });
    // The number of turns follows the clockwise order from the lower right corner, whose arc is
    // drawn unturned.
    case ViewCursor::RotateTopLeft:
        return RotationArrow(2);
    case ViewCursor::RotateTopRight:
        return RotationArrow(3);
    case ViewCursor::RotateBottomRight:
        return RotationArrow(0);
    case ViewCursor::RotateBottomLeft:
        return RotationArrow(1);
    case ViewCursor::SmallCrosshair:
        return Drawn([](QPainter& painter) { Stroke(painter, Cross(6)); });
    case ViewCursor::LargeCrosshair:
        return Drawn([](QPainter& painter) { Stroke(painter, Cross(15)); });
    case ViewCursor::SmallEyeCrosshair:
        return Drawn([](QPainter& painter) { Stroke(painter, Cross(7, 3)); });
    case ViewCursor::LargeEyeCrosshair:
        return Drawn([](QPainter& painter) { Stroke(painter, Cross(15, 4)); });
    }
    return Qt::ArrowCursor;
}

} // namespace

const QCursor& CursorOf(ViewCursor role)
{
    // Entries are never erased and a std::map does not move its nodes, so the returned references
    // stay valid as more roles are added.
    static std::map<ViewCursor, QCursor> made;
    auto found = made.find(role);
    if (found == made.end())
        found = made.emplace(role, Make(role)).first;
    return found->second;
}

ViewCursor DigitizingCursor(int style)
{
    // The position in this array is the style number, so reordering it would change what a stored
    // preference selects.
    constexpr std::array kStyles{ViewCursor::SmallCrosshair, ViewCursor::LargeCrosshair, ViewCursor::SmallEyeCrosshair,
        ViewCursor::LargeEyeCrosshair};
    // The range is tested before the cast to an unsigned index; -1 and 4 both give the arrow.
    return style >= 0 && style < static_cast<int>(kStyles.size()) ? kStyles[static_cast<std::size_t>(style)]
                                                                  : ViewCursor::Arrow;
}

} // namespace corvantia
