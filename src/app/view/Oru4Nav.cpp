/*
 * Draws a small picture of the whole design in a pane and turns mouse input on it into requests to
 * move or zoom the design view. The attached document reports changes through OnUpdate, which asks
 * for a repaint; paintEvent then refits the shown extent and builds the mapping from it. The mouse
 * handlers run the same mapping backwards, so a click finds the design point drawn under it.
 * Requests leave through two callbacks, and the red marker moves only when SetViewRect reports a
 * new visible area.
 */
#include "app/view/Oru4Nav.h"

#include "app/view/QtSurface.h"
#include "artwork/picture/Image.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The project's outline and the visible area's marker.
const QColor kProjectOutline(96, 96, 96);
const QColor kVisibleMarker(255, 0, 0);
constexpr int kMarkerPenWidth = 2;
/// Without content the project fills the pane with this much to spare, in per cent.
constexpr int kProjectShare = 110;
/// The margin around the content, beyond a quarter of its larger side.
constexpr int kContentMargin = 100;

/// The hints after which the navigator keeps its picture.
constexpr int kIgnoredHints[] = {45005, 45007, 45009, 45012, 45013, 45015, 45016, 45017, 45018, 45103, 45104, 45200,
    45202, 45203, 45204, 45308, 45310, 45311, 45312, 45313, 45314, 45315, 45400, 45401, 45408, 45409};

/// A rectangle with x0 <= x1 and y0 <= y1, as the extent computation needs it.
struct Span {
    double x0, y0, x1, y1;
    static Span Of(const CRect2D& rect)
    {
        return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
    }
    Span Widened(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    bool Inside(const Span& outer) const
    {
        return x0 >= outer.x0 && y0 >= outer.y0 && x1 <= outer.x1 && y1 <= outer.y1;
    }
    // Both x values come before the y values, the larger y first, because design y grows upward.
    CRect2D Rect() const { return CRect2D(x0, x1, y1, y0); }
};

// One zero side is enough. A fitted extent has a margin of at least 100 on each side, so an empty
// one means that no content was found since the document was attached.
bool IsEmpty(const CRect2D& rect)
{
    return rect.Width() == 0 || rect.Height() == 0;
}

std::vector<ColorRef> PaletteColours(COru4Palette& palette)
{
    std::vector<ColorRef> colours;
    for (int i = 0; i < palette.GetNumColors() && i < palette.GetArraySize(); ++i)
        colours.push_back(static_cast<ColorRef>(palette.GetColor(i)));
    return colours;
}

} // namespace

COru4Nav::COru4Nav(QWidget* parent) : QWidget(parent)
{
    setObjectName("Navigator");
    setMinimumSize(60, 60);
}

COru4Nav::~COru4Nav()
{
    // The document keeps a pointer to this observer and would otherwise notify a destroyed widget.
    Detach();
}

void COru4Nav::Detach()
{
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
    m_pDocument = nullptr;
}

// Detaching with a null document drops whatever is shown; with a document given, it acts only if
// that one is shown. Attaching something that is not a COru4Doc leaves the navigator without a
// document. The result is 0 on all paths.
int COru4Nav::AttachDocument(bool detach, COru4DocInterface* document)
{
    auto* design = dynamic_cast<COru4Doc*>(document);
    if (detach) {
        if (!m_pDocument || (document && design != m_pDocument))
            return 0;
        Detach();
    } else {
        if (design == m_pDocument)
            return 0;
        Detach();
        m_pDocument = design;
        if (m_pDocument)
            m_pDocument->AddObserver(this);
    }
    // The old extent must go, or UpdateExtent would keep it for the new document whenever the new
    // content happened to fit it.
    m_rcExtent = CRect2D();
    m_rcVisible = CRect2D();
    update();
    return 0;
}

void COru4Nav::OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines*)
{
    if (std::find(std::begin(kIgnoredHints), std::end(kIgnoredHints), hint) != std::end(kIgnoredHints))
        return;
    update();
}

// The view calls this on scrolling and zooming. A change costs a repaint of the whole design, not
// just of the marker, hence the early return for an equal rectangle.
void COru4Nav::SetViewRect(const CRect2D& design)
{
    if (design == m_rcVisible)
        return;
    m_rcVisible = design;
    update();
}

// Scales x and y separately and puts the centre in the middle of the pane. With an extent of side
// 800 about the origin and a pane of 200 by 100, the factors are 0.25 and -0.125, and the origin
// lands on (100, 50). The spans stay above zero because they are divisors.
QTransform COru4Nav::Mapping() const
{
    const double cw = width();
    const double ch = height();
    double centreX = 0;
    double centreY = 0;
    double spanX = 1;
    double spanY = 1;
    if (!IsEmpty(m_rcExtent)) {
        const Span extent = Span::Of(m_rcExtent);
        centreX = std::trunc((extent.x0 + extent.x1) / 2);
        centreY = std::trunc((extent.y0 + extent.y1) / 2);
        spanX = spanY = std::max(extent.x1 - extent.x0, extent.y1 - extent.y0);
    } else if (m_pDocument) {
        int w = 0;
        int h = 0;
        m_pDocument->GetProjectSize(w, h);
        spanX = std::max(1, w * kProjectShare / 100);
        spanY = std::max(1, h * kProjectShare / 100);
    }
    // The square is stretched to the pane; design y grows upward.
    return QTransform(cw / spanX, 0, 0, -ch / spanY, cw / 2 - centreX * cw / spanX, ch / 2 + centreY * ch / spanY);
}

QPointF COru4Nav::PaneFromDesign(const CPoint2D& design) const
{
    return Mapping().map(QPointF(design.x, design.y));
}

CPoint2D COru4Nav::DesignFromPane(QPointF pane) const
{
    const QPointF design = Mapping().inverted().map(pane);
    return CPoint2D(design.x(), design.y());
}

// Needs an attached document. Without bounds the previous extent stays.
void COru4Nav::UpdateExtent()
{
    CRect2D bounds;
    if (!m_pDocument->GetDesignBounds(bounds, true))
        return;
    Span r = Span::Of(bounds);
    // Made square about the larger side.
    const double w = r.x1 - r.x0;
    const double h = r.y1 - r.y0;
    if (w < h)
        r.x0 = r.x1 - h;
    else if (h < w)
        r.y0 = r.y1 - w;
    // Content of 400 by 200 becomes a square of side 400 with a margin of 400 / 4 + 100 = 200, so
    // the fitted extent has side 800. It is then kept while it holds the content widened by 100
    // and itself lies within the content widened by 300. This slack keeps the picture from
    // rescaling at each small edit.
    const int margin = static_cast<int>(std::max((r.x1 - r.x0) / 4, (r.y1 - r.y0) / 4) + kContentMargin);
    const Span fitted = r.Widened(margin);
    if (IsEmpty(m_rcExtent)) {
        m_rcExtent = fitted.Rect();
        return;
    }
    const Span extent = Span::Of(m_rcExtent);
    const bool contentInside = r.Widened(margin / 2).Inside(extent);
    const bool notTooLarge = extent.Inside(r.Widened(margin * 3 / 2));
    if (!contentInside || !notTooLarge)
        m_rcExtent = fitted.Rect();
}

void COru4Nav::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_pDocument) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    COru4Palette& colours = *m_pDocument->GetProjectPalette();
    const auto background = static_cast<ColorRef>(colours.GetColorRGB(COru4Palette::BackgroundIndex));
    // At least one pixel, since a QPainter cannot draw on a null image.
    QImage picture(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(QColor(RedOf(background), GreenOf(background), BlueOf(background)));
    // Must come before Mapping, which reads the extent; the mouse handlers later rely on the
    // extent stored here.
    UpdateExtent();
    const QTransform mapping = Mapping();

    QPainter canvas(&picture);
    QtSurface surface;
    surface.Begin(canvas, picture);
    surface.SetTransform(SurfaceMatrix{mapping.m11(), 0, 0, mapping.m22(), mapping.dx(), mapping.dy()});
    for (const auto& image : m_pDocument->Pictures())
        if (image->IsShown())
            image->Draw(surface, 100);

    // The project area as a dotted grey outline.
    int w = 0;
    int h = 0;
    m_pDocument->GetProjectSize(w, h);
    // On a white background this mode leaves a pen's colour as it is: 96 xor 255 is 159, which
    // inverts back to 96. The old mode returns only after the objects are drawn.
    const RasterMode oldMode = surface.SetRasterMode(RasterMode::NotXor);
    surface.SetPen(Pen{MakeColorRef(96, 96, 96), 0, PenStyle::Dot});
    surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
    surface.Rectangle(SurfaceRect{-w / 2, h / 2, w / 2, -h / 2});

    // The stitches of every shown object, without points, outlines or connectors.
    COutlineDrawParams params(surface, 100, PaletteColours(colours));
    params.m_pDocument = m_pDocument;
    for (const auto& design : m_pDocument->Designs())
        for (const auto& child : design->Children()) {
            COutlines& object = *child;
            if (object.m_bHidden)
                continue;
            // These flags belong to the object itself, which the design view draws too, so they
            // are put back right after the drawing.
            const int points = std::exchange(object.m_bShowWireframePoints, 0);
            const int lines = std::exchange(object.m_bShowWireframeLines, 0);
            const int connectors = std::exchange(object.m_bShowConnectors, 0);
            object.Draw(params);
            object.m_bShowWireframePoints = points;
            object.m_bShowWireframeLines = lines;
            object.m_bShowConnectors = connectors;
        }
    surface.SetRasterMode(oldMode);
    surface.End();
    canvas.end();
    painter.drawImage(0, 0, picture);

    // Drawn on the widget after the picture, in pane pixels, so the pen keeps its width whatever
    // the design's scale.
    if (!IsEmpty(m_rcVisible)) {
        painter.setPen(QPen(kVisibleMarker, kMarkerPenWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(PaneFromDesign(CPoint2D(m_rcVisible.left, m_rcVisible.top)),
            PaneFromDesign(CPoint2D(m_rcVisible.right, m_rcVisible.bottom)))
                             .normalized());
    }
    if (m_bBanding) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(QRect(m_ptBandStart, m_ptBandEnd).normalized());
    }
}

void COru4Nav::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt ignores update requests for a hidden widget, so changes made meanwhile are caught up
    // here.
    update();
}

void COru4Nav::mousePressEvent(QMouseEvent* event)
{
    if (!m_pDocument || event->button() != Qt::LeftButton)
        return;
    // Ctrl counts only at the press; letting it go during the drag does not end the rectangle.
    if (event->modifiers() & Qt::ControlModifier) {
        m_bBanding = true;
        m_ptBandStart = m_ptBandEnd = event->position().toPoint();
        return;
    }
    const CPoint2D point = DesignFromPane(event->position());
    MoveViewTo(point);
}

void COru4Nav::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no button of its own, so the set of held buttons is tested.
    if (!m_pDocument || !(event->buttons() & Qt::LeftButton))
        return;
    if (m_bBanding) {
        m_ptBandEnd = event->position().toPoint();
        update();
        return;
    }
    // Dragging pans the design view continuously.
    MoveViewTo(DesignFromPane(event->position()));
}

void COru4Nav::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bBanding || !m_pDocument)
        return;
    // Cleared before the callbacks run, so that the repaint requested here no longer shows the
    // dashed rectangle.
    m_bBanding = false;
    update();
    const QRect band = QRect(m_ptBandStart, event->position().toPoint()).normalized();
    // A QRect made from two points includes both: a drag to the right from x = 10 to 13 is 4 wide
    // and counts as a click, while one to 14 is 5 wide and can zoom.
    if (band.width() < kMinimumBand || band.height() < kMinimumBand) {
        // Too small a rectangle counts as a click where it began.
        MoveViewTo(DesignFromPane(m_ptBandStart));
        return;
    }
    const CPoint2D a = DesignFromPane(band.topLeft());
    const CPoint2D b = DesignFromPane(band.bottomRight());
    // The pane's y runs downward, so the band's top corner has the larger design y; the corners
    // are put in order before the callback gets them.
    const CRect2D area = Normalized(CRect2D(a.x, b.x, a.y, b.y));
    if (m_zoomView)
        m_zoomView(area);
}

void COru4Nav::MoveViewTo(const CPoint2D& point)
{
    // Calling an empty std::function throws, so without a callback the request is dropped.
    if (m_moveView)
        m_moveView(point);
}

} // namespace corvantia
