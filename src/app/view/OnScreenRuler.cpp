/*
 * Measures a line dragged over the design view, shows its length and angle while the drag runs,
 * and can rescale the whole project so that the line gets a length the user enters. Tracking runs
 * its own event loop: each move stores the new end point, asks for a repaint and refreshes the
 * status line and the info window, while the view's painting draws the line from the same two
 * points. A right release leads on to the dimension dialog, whose answer becomes a factor and an
 * optional repeat. The rescaling then works on the document alone, as one undo step.
 */
#include "app/view/OnScreenRuler.h"

#include "app/dialogs/ProductDimensionDlg.h"
#include "app/frame/Commands.h"
#include "app/view/Oru4View.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/input/InputSource.h"
#include "platform/numbers/NumberText.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {

namespace {

/// How far the info window keeps from the line's end, in pixels.
constexpr int kInfoGap = 20;
constexpr int kGenerateAll = 1;
constexpr double kPi = 3.14159265358979323846;

/// A number right-aligned in a field, as a width in a format would give it.
std::string Padded(std::string text, std::size_t width)
{
    // The test also keeps the unsigned subtraction from wrapping. Text already wide enough comes
    // back whole: at width 4, "7.5" gets one space in front and "123.4" stays as it is.
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// Returns the text with its unit formatting and, through `value`, the number in that unit;
// `points` is the length in design points.
std::string InUnits(int kind, double points, double* value = nullptr)
{
    std::string text;
    const double shown = CurrentHost().Units().FromPoints(kind, points, &text, true);
    if (value)
        *value = shown;
    return text;
}

/// The status line: "X: %s  Y: %s  Length: %s  Angle: %4.1f deg.", with the cursor unit's values in brackets
/// after the ruler's when the two differ.
std::string StatusText(double dx, double dy, double length, double angle)
{
    double rulerLength = 0;
    double cursorLength = 0;
    const std::string rulerText = InUnits(PV_RULER, length, &rulerLength);
    const std::string cursorText = InUnits(PV_CURSOR, length, &cursorLength);
    const std::string angleText = Padded(FormatFixed(angle, 1), 4);
    // The length alone decides for the whole line: when its two numbers are equal, X and Y are
    // shown without brackets too.
    if (rulerLength != cursorLength)
        return "X: " + InUnits(PV_RULER, dx) + " (" + InUnits(PV_CURSOR, dx) + ")  Y: " + InUnits(PV_RULER, dy) + " ("
            + InUnits(PV_CURSOR, dy) + ")  Length: " + rulerText + " (" + cursorText + ")  Angle: " + angleText
            + " deg.";
    return "X: " + InUnits(PV_RULER, dx) + "  Y: " + InUnits(PV_RULER, dy) + "  Length: " + rulerText
        + "  Angle: " + angleText + " deg.";
}

} // namespace

// The info window

CRulerInfoDlg::CRulerInfoDlg() : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName("rulerInfo");
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    // The labels are made without a parent; adding them to the layout hands them to this window,
    // which then deletes them.
    m_length = new QLabel;
    m_angle = new QLabel;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(1);
    layout->addWidget(m_length);
    layout->addWidget(m_angle);
}

void CRulerInfoDlg::SetTexts(const std::string& length, const std::string& angle)
{
    m_strLength = length;
    m_strAngle = angle;
    m_length->setText(QString::fromStdString(length));
    m_angle->setText(QString::fromStdString(angle));
    // The size must be settled here, because the caller reads it straight afterwards to place the
    // window left of or above the pointer.
    adjustSize();
}

// The measurement

CRuler::CRuler(COru4View& view, int zoom) : m_view(view), m_nZoom(zoom), m_pInfoDlg(std::make_unique<CRulerInfoDlg>())
{
}

CRuler::~CRuler() = default;

// Degrees from 0 up to but not including 360, counted from the direction of growing y towards
// growing x: (0, 10) gives 0, (10, 0) gives 90, and (-10, 0) gives 90 - 180 = -90, which becomes
// 270.
double CRuler::AngleOf(double dx, double dy)
{
    // Without this a line of no length would report 90, since atan2(0, 0) is 0.
    if (dx == 0 && dy == 0)
        return 0.0;
    const double angle = 90.0 - std::atan2(dy, dx) * 180.0 / kPi;
    return angle < 0 ? angle + 360.0 : angle;
}

// Blocks until a button is released or the capture is lost, handling the input events itself.
void CRuler::Track(const CPoint2D& start)
{
    // A grab held by another widget means that the mouse is in use elsewhere; the viewport's own
    // grab does not stand in the way.
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber && grabber != m_view.viewport())
        return;
    InputSource* input = m_view.BeginTracking();
    if (!input)
        return;
    // With both ends equal, Paint draws nothing until the first move.
    m_ptStart = m_ptEnd = start;
    m_bLineShown = true;
    bool dimensionWanted = false;
    for (bool tracking = true; tracking;) {
        const InputEvent event = input->NextEvent();
        switch (event.kind) {
        case InputEventKind::MouseMove: {
            // Near the window's edge the view scrolls first; the line's end follows the next move.
            double x = event.x;
            double y = event.y;
            if (!m_view.AutoScroll(x, y, false))
                MoveEnd(m_view.DesignFromDevice(event.x, event.y));
            break;
        }
        // The right button ends the drag like the left one, but also asks for the dimension
        // dialog.
        case InputEventKind::RightUp:
            dimensionWanted = true;
            [[fallthrough]];
        case InputEventKind::LeftUp:
        case InputEventKind::CaptureLost:
            m_pInfoDlg->hide();
            tracking = false;
            break;
        default:
            break;
        }
    }
    // Tracking ends and the line is switched off before the modal dialog opens, so that the dialog
    // gets its own input and no line is repainted behind it.
    m_view.EndTracking();
    m_bLineShown = false;
    m_view.viewport()->update();
    if (dimensionWanted && m_dLength != 0)
        OfferDimension();
}

void CRuler::MoveEnd(const CPoint2D& end)
{
    const CPoint2D previous = m_ptEnd;
    m_ptEnd = end;
    // Only the area of the old and the new line is painted again.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_view.DeviceFromDesign(m_ptStart, x0, y0);
    m_view.DeviceFromDesign(previous, x1, y1);
    m_view.DeviceFromDesign(m_ptEnd, x2, y2);
    // Both lines share the start point, so three points bound them. The two extra pixels cover the
    // truncation to whole pixels and the line's own width: x values 10.7, 40.2 and 35 give 8 to
    // 42.
    const QRect dirty
        = QRect(QPoint(static_cast<int>(std::min({x0, x1, x2})) - 2, static_cast<int>(std::min({y0, y1, y2})) - 2),
            QPoint(static_cast<int>(std::max({x0, x1, x2})) + 2, static_cast<int>(std::max({y0, y1, y2})) + 2));
    m_view.viewport()->update(dirty);

    // The differences are rounded first and the length is cut to a whole point: 3.4 and 4.6 become
    // 3 and 5, whose length 5.83 is taken as 5.
    const double dx = std::floor(m_ptEnd.x - m_ptStart.x + 0.5);
    const double dy = std::floor(m_ptEnd.y - m_ptStart.y + 0.5);
    const double length = std::trunc(std::hypot(dx, dy));
    const double angle = AngleOf(dx, dy);
    // m_dLength is kept in the ruler's unit, not in points; OfferDimension converts it back.
    const std::string rulerLength = InUnits(PV_RULER, length, &m_dLength);
    m_view.ShowSizeStatus(StatusText(dx, dy, length, angle), 1);
    m_pInfoDlg->SetTexts("Length: " + rulerLength + " (" + InUnits(PV_CURSOR, length) + ")",
        "Angle: " + Padded(FormatFixed(angle, 0), 3) + " deg.");

    // The window keeps to the side away from the line.
    const QPoint screen = m_view.viewport()->mapToGlobal(QPoint(static_cast<int>(x2), static_cast<int>(y2)));
    const QSize size = m_pInfoDlg->size();
    const int x = m_ptStart.x <= m_ptEnd.x ? screen.x() + kInfoGap : screen.x() - size.width() - kInfoGap;
    // The test runs the other way from the one for x, because design y grows upwards and screen y
    // downwards.
    const int y = m_ptStart.y >= m_ptEnd.y ? screen.y() + kInfoGap : screen.y() - size.height() - kInfoGap;
    m_pInfoDlg->move(x, y);
    m_pInfoDlg->show();
}

void CRuler::Paint(QPainter& painter) const
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    m_view.DeviceFromDesign(m_ptStart, x0, y0);
    m_view.DeviceFromDesign(m_ptEnd, x1, y1);
    const QPoint from(static_cast<int>(std::floor(x0 + 0.5)), static_cast<int>(std::floor(y0 + 0.5)));
    const QPoint to(static_cast<int>(std::floor(x1 + 0.5)), static_cast<int>(std::floor(y1 + 0.5)));
    if (!m_bLineShown || from == to)
        return;
    painter.save();
    // The end points are already device pixels, so a transformation left on the painter would move
    // them a second time.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // White combined by XOR inverts what lies below, so the line shows on dark and light ground
    // alike: black turns white, and 1E9E3C turns E161C3.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLine(from, to);
    painter.restore();
}

void CRuler::OfferDimension()
{
    const double measured = CurrentHost().Units().ToPoints(PV_RULER, m_dLength);
    // A garment picture is brought to its real size; elsewhere the schiffli repeat is offered and chosen first.
    const bool productMode = m_view.InProductMode();
    CProductDimensionDlg dialog(measured, productMode,
        productMode ? CProductDimensionDlg::kTrueDimension : CProductDimensionDlg::kRepeat, m_view.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double target = dialog.GetValue();
    // Either zero leaves no usable factor, so nothing is changed.
    if (target == 0 || measured == 0)
        return;
    RulerRescale rescale;
    rescale.factor = target / measured;
    // A repeat of 0 tells RescaleToRuler to scale only; a garment picture always takes that way.
    rescale.repeat = !productMode && dialog.GetMode() == CProductDimensionDlg::kRepeat ? dialog.GetRepeat() : 0;
    rescale.productMode = productMode;
    RescaleToRuler(m_view.Document(), m_ptStart, m_ptEnd, rescale);
}

// Rescaling

namespace {

/// The project grows, never shrinks, to hold the garment's picture about the design origin with a margin.
void GrowProjectToPicture(COru4Doc& document)
{
    constexpr int kMargin = 50;
    CRect2D bounds;
    if (document.Pictures().empty() || !document.Pictures().front()->GetBoundRect(bounds))
        return;
    // The project lies evenly about the origin, so the side reaching further counts twice: left
    // -100 and right 160 need 320. A project 300 wide then becomes 370, while one of 330 stays.
    const double w = 2 * std::max(std::fabs(bounds.left), std::fabs(bounds.right));
    const double h = 2 * std::max(std::fabs(bounds.top), std::fabs(bounds.bottom));
    int width = 0;
    int height = 0;
    document.GetProjectSize(width, height);
    if (width < w)
        width = static_cast<int>(w) + kMargin;
    if (height < h)
        height = static_cast<int>(h) + kMargin;
    document.SetProjectSize(width, height);
}

} // namespace

void RescaleToRuler(COru4Doc& document, const CPoint2D& start, const CPoint2D& end, const RulerRescale& rescale)
{
    // The whole project changes at once, with its pictures, and a repeat changes its defaults too: one Undo
    // brings it all back.
    const int stepsBefore = document.GetUndoCount();
    // Created before the defaults are touched and committed after the last change, so that the
    // step spans both states.
    auto defaultsStep = rescale.repeat > 0 ? std::make_unique<CActionPrjDefaults>(document) : nullptr;
    document.BeginUndoAction(ActionMode::Project);
    CAffineTransformation transformation;
    if (rescale.repeat == 0) {
        // Scales about the design origin, not about the measured line: at 1.5, (100, 40) goes to
        // (150, 60).
        transformation.Scale(rescale.factor, rescale.factor);
    } else {
        COru4Grid& grid = document.GetPrjDefaults().Grid;
        grid.m_ptGridOriginX = static_cast<std::int32_t>(std::floor(start.x + 0.5));
        grid.m_ptGridOriginY = static_cast<std::int32_t>(std::floor(start.y + 0.5));
        grid.m_nPlaceOriginAt = COru4Grid::kFirstStitch;
        document.GetPrjDefaults().SetColorPatternLength(rescale.repeat);
        // The measured line becomes level, keeps its start and gets its new length.
        const double angle = std::atan2(end.y - start.y, end.x - start.x);
        // The start moves to the origin first, so that turning and scaling leave it in place. With
        // start (10, 20), end (10, 120) and factor 1.5, the end goes to (0, 100), (100, 0), (150,
        // 0) and finally (160, 20).
        transformation.Translate(-start.x, -start.y);
        transformation.Rotate(-angle);
        transformation.Scale(rescale.factor, rescale.factor);
        transformation.Translate(start.x, start.y);
    }
    if (!rescale.productMode) {
        for (const auto& picture : document.Pictures())
            picture->Transform(transformation);
    } else if (!document.Pictures().empty()) {
        // The garment's picture grows about its own centre.
        const int percent = static_cast<int>(std::fabs(rescale.factor * 100 + 0.5));
        // The picture takes whole percents, so a factor of 1.256 scales it by 126.
        document.Pictures().front()->ScalePercent(percent, percent);
    }
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children()) {
            // Stitches are generated last, as they depend on the new geometry and on the needle
            // pattern of each colour.
            child->Transform(transformation, 0);
            if (rescale.repeat > 0)
                for (int colour = 0; colour < child->GetColorCount(); ++colour)
                    child->EnsureNeedlePattern(rescale.repeat, colour);
            child->GenerateStitches(kGenerateAll);
        }
    // Must follow the scaling of the picture, whose new bounds it reads.
    if (rescale.productMode)
        GrowProjectToPicture(document);
    constexpr int kRulerCommand = static_cast<int>(CommandId::ViewRuler);
    if (defaultsStep) {
        defaultsStep->Commit(kRulerCommand);
        document.AddUndoAction(std::move(defaultsStep));
    }
    document.EndUndoAction(false, kRulerCommand, HintSelectionChanged);
    // Runs last, once both steps are on the undo list; the count it starts from was taken before
    // either was added.
    document.JoinUndoStepsSince(stepsBefore);
}

} // namespace corvantia
