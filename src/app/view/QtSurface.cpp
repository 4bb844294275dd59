/*
 * Draws lines, shapes and pictures through a QPainter that is lent to it between Begin and End.
 * Pen, brush, raster mode and transform are kept here as well as in the painter: a setter stores
 * the value and applies it if a painter is present, and Begin applies all four to a new one. They
 * may therefore be set at any time and outlast a single painter. Without a painter the drawing
 * calls paint nothing.
 */
#include "app/view/QtSurface.h"

#include "platform/graphics/Picture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace corvantia {

namespace {

QColor ToQColor(ColorRef color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// The alpha is dropped, as ColorRef is built from red, green and blue alone.
ColorRef FromQColor(QColor color)
{
    return MakeColorRef(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue()));
}

Qt::PenStyle ToQtStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::None:
        return Qt::NoPen;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

QPoint ToQPoint(SurfacePoint point)
{
    return QPoint(point.x, point.y);
}

std::vector<QPoint> ToQPoints(std::span<const SurfacePoint> points)
{
    std::vector<QPoint> result;
    result.reserve(points.size());
    for (const SurfacePoint& point : points)
        result.push_back(ToQPoint(point));
    return result;
}

// A QRect made from two points counts both corners as inside: left 10 and right 19 give a width of
// 10. Normalizing keeps swapped corners from giving a negative size.
QRect ToQRect(const SurfaceRect& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)).normalized();
}

} // namespace

// Both references are kept as plain pointers, so painter and image must outlive the drawing up to
// End. The image should be the one the painter draws on, since GetPixel reads from it.
void QtSurface::Begin(QPainter& painter, QImage& image)
{
    m_painter = &painter;
    m_image = &image;
    painter.setRenderHint(QPainter::Antialiasing, false);
    ApplyPen();
    ApplyBrush();
    ApplyRasterMode();
    ApplyTransform();
}

void QtSurface::End()
{
    m_painter = nullptr;
    m_image = nullptr;
}

void QtSurface::SetPen(const Pen& pen)
{
    m_pen = pen;
    ApplyPen();
}

void QtSurface::SetBrush(const Brush& brush)
{
    m_brush = brush;
    ApplyBrush();
}

// Returns the mode it replaces, so that a caller can put it back afterwards.
RasterMode QtSurface::SetRasterMode(RasterMode mode)
{
    const RasterMode previous = m_mode;
    m_mode = mode;
    ApplyRasterMode();
    return previous;
}

bool QtSurface::SetTransform(const SurfaceMatrix& matrix)
{
    m_matrix = matrix;
    // Replaces the painter's transform rather than adding to it.
    ApplyTransform();
    return true;
}

void QtSurface::ApplyPen()
{
    if (!m_painter)
        return;
    // Widths 0 and 1 are one pixel whatever the transform: a cosmetic pen.
    QPen pen(ToQColor(m_pen.color));
    pen.setStyle(ToQtStyle(m_pen.style));
    // A wider pen scales with the transform: width 3 at scale 2 draws 6 pixels.
    pen.setCosmetic(m_pen.width <= 1);
    pen.setWidth(m_pen.width <= 1 ? 1 : m_pen.width);
    m_painter->setPen(pen);
}

void QtSurface::ApplyBrush()
{
    if (!m_painter)
        return;
    if (m_brush.style == BrushStyle::Hollow)
        m_painter->setBrush(Qt::NoBrush);
    else
        m_painter->setBrush(ToQColor(m_brush.color));
}

void QtSurface::ApplyRasterMode()
{
    if (!m_painter)
        return;
    switch (m_mode) {
    case RasterMode::Copy:
        // The colours from ToQColor are opaque, so for lines and fills this amounts to a plain
        // overwrite.
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case RasterMode::Invert:
        // Ignores the source colour; drawing the same shape twice restores what was there.
        m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    case RasterMode::NotXor:
        // Drawing twice restores the picture here too: source 0x0F on 0x33 gives 0xC3, and 0x0F on
        // 0xC3 gives 0x33 again.
        m_painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    }
}

void QtSurface::ApplyTransform()
{
    if (m_painter)
        m_painter->setTransform(
            QTransform(m_matrix.m11, m_matrix.m12, m_matrix.m21, m_matrix.m22, m_matrix.dx, m_matrix.dy));
}

void QtSurface::LineTo(SurfacePoint point)
{
    if (m_painter)
        m_painter->drawLine(ToQPoint(m_position), ToQPoint(point));
    // The position moves even without a painter, so the next line starts from the right point.
    m_position = point;
}

void QtSurface::SetPixel(SurfacePoint point, ColorRef color)
{
    if (!m_painter)
        return;
    // The painter's pen is swapped for a solid one-pixel pen and then put back, so m_pen still
    // holds for later lines. The raster mode stays in force, so under Invert the colour has no
    // effect.
    const QPen pen = m_painter->pen();
    QPen dot(ToQColor(color));
    dot.setCosmetic(true);
    m_painter->setPen(dot);
    m_painter->drawPoint(ToQPoint(point));
    m_painter->setPen(pen);
}

std::optional<ColorRef> QtSurface::GetPixel(SurfacePoint point) const
{
    if (!m_painter || !m_image)
        return std::nullopt;
    // The image is addressed in device pixels, so the point takes the same transform as the
    // drawing: with scale 2 and dx 10, x = 5 reads column 20. Points that land outside the image
    // give nullopt.
    const QPoint device = m_painter->transform().map(ToQPoint(point));
    if (!m_image->rect().contains(device))
        return std::nullopt;
    return FromQColor(m_image->pixelColor(device));
}

void QtSurface::Polyline(std::span<const SurfacePoint> points)
{
    if (!m_painter || points.empty())
        return;
    const std::vector<QPoint> q = ToQPoints(points);
    m_painter->drawPolyline(q.data(), static_cast<int>(q.size()));
}

void QtSurface::Polygon(std::span<const SurfacePoint> points)
{
    if (!m_painter || points.empty())
        return;
    const std::vector<QPoint> q = ToQPoints(points);
    // The odd-even rule leaves areas enclosed twice unfilled, such as the middle of a five-pointed
    // star.
    m_painter->drawPolygon(q.data(), static_cast<int>(q.size()), Qt::OddEvenFill);
}

void QtSurface::Rectangle(const SurfaceRect& rect)
{
    if (m_painter)
        m_painter->drawRect(ToQRect(rect));
}

void QtSurface::Ellipse(const SurfaceRect& bounds)
{
    if (m_painter)
        m_painter->drawEllipse(ToQRect(bounds));
}

void QtSurface::PolyBezier(std::span<const SurfacePoint> points)
{
    if (!m_painter || points.empty())
        return;
    QPainterPath path(ToQPoint(points[0]));
    // After the start point each curve takes three points: two controls and an end. Seven points
    // give two curves; six give one, and the two left over are dropped. Adding to i avoids the
    // unsigned underflow that size() - 2 would have on one point.
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(ToQPoint(points[i]), ToQPoint(points[i + 1]), ToQPoint(points[i + 2]));
    // drawPath would fill even an open curve, so the brush is taken away for this call.
    const QBrush brush = m_painter->brush();
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
    m_painter->setBrush(brush);
}

void QtSurface::DrawPicture(const Picture& picture, const SurfaceRect& target)
{
    if (!m_painter || picture.IsEmpty())
        return;
    // The QImage wraps the picture's pixels without copying them, so they must stay in place until
    // drawImage returns. Rows are read as width * 4 bytes with no padding.
    const QImage image(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        QImage::Format_ARGB32);
    // A picture is laid over what lies below by its transparency, whatever raster mode the lines are drawn in:
    // inverting it would lose its alpha and show half-transparent pixels dark.
    const QPainter::CompositionMode mode = m_painter->compositionMode();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Scales the picture to the target. ToQRect normalizes it, so swapped corners do not mirror
    // the picture.
    m_painter->drawImage(ToQRect(target), image);
    m_painter->setCompositionMode(mode);
}

} // namespace corvantia
