/*
 * Draws small explanatory pictures of corner treatments in code, so no image files are needed.
 * CornerPicture picks a drawing by name, and each drawing paints on a new white pixmap of its
 * fixed size. The cap and the miter are put together from straight bands drawn by DrawSatin, while
 * the smooth corner spaces its stitches along two curves itself.
 */
#include "app/panels/CornerPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace corvantia {

namespace {

constexpr int kStitchGap = 4;
const QColor kThread(40, 70, 150);
const QColor kOutline(150, 150, 150);

/// Satin stitches across the band between two lines, from one end to the other.
void DrawSatin(QPainter& painter, QLineF left, QLineF right)
{
    // Only the left line sets the number of stitches; the right one is divided into as many parts.
    // Adding 1 keeps the divisor above zero. A left line of 38 gives 9 + 1 = 10 parts, thus 11
    // stitches 3.8 apart.
    const int count = static_cast<int>(left.length() / kStitchGap) + 1;
    painter.setPen(QPen(kThread, 1));
    for (int i = 0; i <= count; ++i) {
        const double t = static_cast<double>(i) / count;
        painter.drawLine(left.pointAt(t), right.pointAt(t));
    }
    // The edges come last so that they cover the stitch ends.
    painter.setPen(QPen(kOutline, 1));
    painter.drawLine(left);
    painter.drawLine(right);
}

/// A column ending in a pointed cap: the stitches shorten into the tip.
QPixmap CapPicture()
{
    QPixmap picture(kCapPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = kCapPictureSize.width();
    const double tipY = 6.0;
    const double shoulderY = 28.0;
    const double bottom = kCapPictureSize.height() - 4.0;
    DrawSatin(painter, {8.0, bottom, 8.0, shoulderY}, {width - 8.0, bottom, width - 8.0, shoulderY});
    // Both lines end at the tip (22.5, 6), so the stitches shrink to nothing there. The band
    // starts on the shoulder line where the straight one ended, which joins the two without a gap.
    DrawSatin(painter, {8.0, shoulderY, width / 2, tipY}, {width - 8.0, shoulderY, width / 2, tipY});
    return picture;
}

/// Two columns meeting at a right angle, joined along the diagonal of the corner.
QPixmap MiterPicture()
{
    QPixmap picture(kMiterPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double right = kMiterPictureSize.width() - 4.0;
    const double bottom = kMiterPictureSize.height() - 4.0;
    const double band = 16.0;
    // Each line runs towards the corner, so this band's last stitch goes from (4, 4) to (20, 20).
    // The next band starts with that same diagonal, which makes the joint; reversing the direction
    // of one line would cross the stitches.
    DrawSatin(painter, {4.0, bottom, 4.0, 4.0}, {4.0 + band, bottom, 4.0 + band, 4.0 + band});
    DrawSatin(painter, {4.0, 4.0, right, 4.0}, {4.0 + band, 4.0 + band, right, 4.0 + band});
    painter.setPen(QPen(kOutline, 1, Qt::DashLine));
    painter.drawLine(QPointF(4.0, 4.0), QPointF(4.0 + band, 4.0 + band));
    return picture;
}

/// A column turning a corner in a smooth curve instead of a sharp angle.
QPixmap SmoothPicture()
{
    QPixmap picture(kSmoothPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The curve named inner is the upper and wider one, with its top at y = 20; outer reaches y =
    // 30. The control points at -10 and 10 are only approached, never touched.
    QPainterPath inner(QPointF(6.0, 50.0));
    inner.quadTo(QPointF(80.0, -10.0), QPointF(154.0, 50.0));
    QPainterPath outer(QPointF(22.0, 50.0));
    outer.quadTo(QPointF(80.0, 10.0), QPointF(138.0, 50.0));
    constexpr int kSteps = 30;
    painter.setPen(QPen(kThread, 1));
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        // Equal shares of each curve's length are paired, giving 31 stitches that lean outwards
        // towards the ends.
        painter.drawLine(inner.pointAtPercent(t), outer.pointAtPercent(t));
    }
    painter.setPen(QPen(kOutline, 1));
    painter.drawPath(inner);
    painter.drawPath(outer);
    return picture;
}

} // namespace

QPixmap CornerPicture(const char* name)
{
    // Names are compared with case, and `name` must not be null.
    if (std::strcmp(name, kCapPictureKey) == 0)
        return CapPicture();
    if (std::strcmp(name, kMiterPictureKey) == 0)
        return MiterPicture();
    if (std::strcmp(name, kSmoothPictureKey) == 0)
        return SmoothPicture();
    return {};
}

} // namespace corvantia
