#include "designlib/shapes/ShapeTool.h"

#include "designlib/shapes/ShapeTools.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/host/Surface.h"
#include "platform/input/InputSource.h"
#include "platform/numbers/Rounding.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"

#include <cmath>
#include <cstdio>

namespace corvantia {

namespace {

/// The view's status pane that shows the size of the shape.
constexpr int kSizeStatusPane = 2;
/// How far beyond the box's middle the end of a new fill's direction line lies.
constexpr int kDirectionReach = 50;
constexpr int kGenerateAll = 1;

IntPoint Scaled(const IntPoint& point, int numerator, int denominator)
{
    return {point.x * numerator / denominator, point.y * numerator / denominator};
}

std::string Formatted(int kind, int value)
{
    std::string text;
    CurrentHost().Units().FromPoints(kind, value, &text, true);
    return text;
}

} // namespace

CShapeTool::CShapeTool(COutlines* target, COutlineDrawParams* params, CEditView* view)
    : CShapeTool(target ? ShapeTargetFor(*target) : nullptr, params, view)
{
}

CShapeTool::CShapeTool(std::unique_ptr<IShapeTarget> target, COutlineDrawParams* params, CEditView* view)
    : m_target(target.get()), m_params(params), m_view(view), m_ownedTarget(std::move(target))
{
    RegisterEditTexts();
}

CShapeTool::~CShapeTool() = default;

void CShapeTool::SetPoints(const IntPoint& anchor, const IntPoint& current)
{
    m_anchor = anchor;
    m_current = current;
}

int CShapeTool::Zoom() const
{
    return m_params && m_params->m_nZoom > 0 ? m_params->m_nZoom : 100;
}

int CShapeTool::Track(int x, int y, bool appendToEdited)
{
    if (!m_target || !m_params || !m_view)
        return 0;
    m_anchor = m_current = Scaled({x, y}, Zoom(), 100);
    const bool tracked = TrackLoop();
    // The zoom may have changed during the drag: the points go back with the zoom now in force.
    const int zoom = Zoom();
    m_anchor = Scaled(m_anchor, 100, zoom);
    m_current = Scaled(m_current, 100, zoom);
    const int tail = appendToEdited ? m_target->PointCount() - 1 : -1;
    if (!tracked || !CreateShape())
        return 0;
    FinishTarget(tail, appendToEdited);
    m_target->GenerateStitches(kGenerateAll);
    m_params->m_bMarkerFlag1 = 0;
    m_target->Draw(*m_params);
    m_params->m_bMarkerFlag1 = 1;
    return 1;
}

void CShapeTool::FinishTarget(int tail, bool appendToEdited)
{
    using namespace ShapePointKind;
    const int type = m_target->ObjectType();
    if (type == ObjectTypeCode::kSingleLineColumn) {
        const std::optional<CPoint2D> last = m_target->PointAt(m_target->PointCount() - 1);
        if (!last)
            return;
        const double length = m_target->LineLength();
        const CPoint2D start(std::floor(last->x + 0.5), std::floor(last->y + 0.5));
        m_target->SetLineEndPoint(kLineStart, start);
        m_target->SetLineEndPoint(kLineEnd, CPoint2D(start.x + std::floor(length + 0.5), start.y));
        m_target->DigitizeAddPoint(CPoint2D(0, 0), kInputEnd);
    } else if (type == ObjectTypeCode::kComplexFill) {
        if (!appendToEdited) {
            FinishComplexFill();
            return;
        }
        m_target->RemoveLastPoint();
        if (tail < 0 || tail + 1 >= m_target->PointCount())
            return;
        m_target->SetPointKind(tail + 1, kOutlineStart);
        m_target->OnCloseOutline();
        m_target->InvalidateComplexSatin();
        m_target->DigitizeAddPoint(CPoint2D(0, 0), kInputEnd);
    } else if (type == ObjectTypeCode::kVectorFill) {
        m_target->RemoveLastPoint();
        m_target->SetPointKind(tail >= 0 ? tail + 1 : 0, kOutlineStart);
        m_target->OnCloseOutline();
        m_target->DigitizeAddPoint(CPoint2D(0, 0), kInputEnd);
    }
}

bool CShapeTool::BeginTracking()
{
    m_input = m_view ? m_view->BeginTracking() : nullptr;
    if (!m_input)
        return false;
    m_view->ShowFeedback();
    PrepareSurface();
    return true;
}

void CShapeTool::EndTracking()
{
    if (m_view && m_input)
        m_view->EndTracking();
    m_input = nullptr;
}

void CShapeTool::PrepareSurface()
{
    if (m_params && m_params->m_pSurface)
        m_params->m_pSurface->SetRasterMode(RasterMode::NotXor);
}

bool CShapeTool::TrackLoop()
{
    if (!BeginTracking())
        return false;
    InputSource& input = *m_input;
    for (;;) {
        bool captureHeld = true;
        const LoopStep step = HandleEvent(input, captureHeld);
        if (!captureHeld) {
            // The capture went elsewhere: the shape ends where the mouse last put it.
            EndTracking();
            return true;
        }
        if (step == LoopStep::Done)
            return true;
        if (step == LoopStep::Cancelled)
            return false;
    }
}

CShapeTool::LoopStep CShapeTool::HandleEvent(InputSource& input, bool& captureHeld)
{
    const InputEvent event = input.NextEvent();
    if (event.kind == InputEventKind::CaptureLost) {
        captureHeld = false;
        return LoopStep::Continue;
    }
    const int zoom = Zoom();
    const CPoint2D design = m_view->DesignFromDevice(event.x, event.y);
    const IntPoint position{TruncateToInt(design.x * zoom / 100.0), TruncateToInt(design.y * zoom / 100.0)};
    switch (event.kind) {
    case InputEventKind::KeyDown:
        if (event.key == InputKey::kEscape || event.key == InputKey::kBackspace) {
            DrawPreview();
            if (m_params->m_pView)
                m_params->m_pView->ShowSizeStatus(std::string(), kSizeStatusPane);
            EndTracking();
            return LoopStep::Cancelled;
        }
        if (event.key == InputKey::kAdd || event.key == InputKey::kSubtract) {
            DrawPreview();
            m_params->m_nZoom = event.key == InputKey::kAdd ? m_view->ZoomIn() : m_view->ZoomOut();
            m_view->ShowFeedback();
            PrepareSurface();
            DrawPreview();
        }
        return LoopStep::Continue;
    case InputEventKind::MouseMove: {
        double x = event.x;
        double y = event.y;
        if (m_view->AutoScroll(x, y, false)) {
            // The view was painted again without the band: it comes back where it was.
            PrepareSurface();
            DrawPreview();
            return LoopStep::Continue;
        }
        DrawPreview();
        m_current = position;
        DrawPreview();
        ShowStatus(position);
        return LoopStep::Continue;
    }
    case InputEventKind::LeftDown:
        if (!m_view->InClientArea(event.x, event.y)) {
            CurrentPrompts().Beep();
            return LoopStep::Continue;
        }
        m_current = position;
        DrawPreview();
        EndTracking();
        return LoopStep::Done;
    default:
        // Right and wheel input is dropped; what remains has nothing to do in the drag.
        return LoopStep::Continue;
    }
}

void CShapeTool::ShowStatus(const IntPoint& position)
{
    const int zoom = Zoom();
    const IntPoint cursor = Scaled(position, 100, zoom);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, LookupText(EditText::kCursorStatus).c_str(),
        Formatted(PV_CURSOR, cursor.x).c_str(), Formatted(PV_CURSOR, cursor.y).c_str());
    m_view->ShowStatusText(buffer);
    if (!m_params->m_pView)
        return;
    std::snprintf(buffer, sizeof buffer, LookupText(EditText::kPlacementSizeStatus).c_str(),
        Formatted(PV_DESIGN_SIZE, GetWidth() * 100 / zoom).c_str(),
        Formatted(PV_DESIGN_SIZE, GetHeight() * 100 / zoom).c_str());
    m_params->m_pView->ShowSizeStatus(buffer, kSizeStatusPane);
}

CShapeTool::Box CShapeTool::GetBox() const
{
    return {std::min(m_anchor.x, m_current.x), std::min(m_anchor.y, m_current.y), std::max(m_anchor.x, m_current.x),
        std::max(m_anchor.y, m_current.y)};
}

double CShapeTool::Distance() const
{
    return std::hypot(static_cast<double>(m_current.x - m_anchor.x), static_cast<double>(m_current.y - m_anchor.y));
}

int CShapeTool::GetHeight()
{
    return GetBox().Height();
}

int CShapeTool::GetWidth()
{
    return GetBox().Width();
}

void CShapeTool::AddPoint(double x, double y, int kind)
{
    m_target->DigitizeAddPoint(CPoint2D(x, y), kind);
}

void CShapeTool::RemoveFirstPoint()
{
    m_target->RemoveFirstPoint();
}

void CShapeTool::CloseNewComplexFill(const IntPoint& entry, const IntPoint& exit)
{
    using namespace ShapePointKind;
    m_target->SetPointKind(0, kOutlineStart);
    m_target->OnCloseOutline();
    AddPoint(0, 0, kFillOutlineEnd);
    m_target->SetSpecialPoint(CPoint2D(entry.x, entry.y), kEntry);
    m_target->SetSpecialPoint(CPoint2D(exit.x, exit.y), kExit);
    const Box box = GetBox();
    const CPoint2D centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    m_target->SetSpecialPoint(centre, kDirectionStart);
    m_target->SetSpecialPoint(CPoint2D(centre.x + box.Width() / 2 + kDirectionReach, centre.y), kDirectionEnd);
    m_target->SetFillOutlineMode(kFillOutlineEnd);
}

void CShapeTool::FinishComplexFill()
{
    m_target->RemoveLastPoint();
    CloseNewComplexFill(m_anchor, m_current);
}

std::unique_ptr<CShapeTool> MakeShapeTool(int inputMode, COutlines* target, COutlineDrawParams* params, CEditView* view)
{
    // An application area is always drawn as a rectangle, whatever the shape mode.
    if (target && target->ObjectType() == ObjectTypeCode::kApplicationArea && inputMode != ShapeInputMode::kEdit)
        return std::make_unique<CRectangleShapeTool>(target, params, view);
    switch (inputMode) {
    case ShapeInputMode::kCircle:
        return std::make_unique<CCircleShapeTool>(target, params, view);
    case ShapeInputMode::kEllipse:
        return std::make_unique<CEllipseShapeTool>(target, params, view);
    case ShapeInputMode::kSquare:
        return std::make_unique<CSquareShapeTool>(target, params, view);
    case ShapeInputMode::kRectangle:
        return std::make_unique<CRectangleShapeTool>(target, params, view);
    case ShapeInputMode::kStar:
        return std::make_unique<CStarShapeTool>(target, params, view);
    default:
        return nullptr;
    }
}

} // namespace corvantia
