// How the user edits a complex satin through its interpreter, and the callbacks through which the interpreter
// draws into the view and maps its points into the design.
#include "interpreter/interface/DragInput.h"
#include "interpreter/interface/OIInterface.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/interpret/InterpreterEditing.h"
#include "platform/host/Surface.h"
#include "platform/input/InputSource.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Answers of the interpreter's hit test.
constexpr int kHitDirectionPoint = 1;
constexpr int kHitOnly = 2;
// The interpreter's analysis was altered, so pieces and stitches have to be made again.
constexpr int kChanged = 3;
constexpr int kClicked = 4;
constexpr int kCleared = 5;
constexpr int kLineHere = 10;

/// Actions of the interpreter's hit test.
constexpr int kActionPress = 0;
constexpr int kActionQuery = 1;
constexpr int kActionInsertJunction = 3;
constexpr int kActionDelete = 4;
constexpr int kActionRecut = 5;
constexpr int kActionDragLines = 6;

/// A press within this many design units of a mark takes it.
constexpr double kHitTolerance = 3.0;
/// Every part of the analysis takes part in an edit.
constexpr int kWholeAnalysis = 0;
constexpr int kWithJunctions = 1;
constexpr int kRecalculate = 4;
constexpr int kSewOwner = 1;
/// Clicks of the end test: 0 only asks, 2 (a toggle) re-cuts the junction under the press.
constexpr int kToggleClick = 2;

// Translates hit-test answers into editing codes; values without a case pass through as they are.
// kChanged does not get here, because EditEndAt sends it to AfterEdit first.
int EndAnswer(int answer)
{
    switch (answer) {
    case kHitDirectionPoint:
        return EditResult::kOverDirectionPoint;
    case kClicked:
        return EditResult::kSelected;
    case kCleared:
        return EditResult::kDeselected;
    case kLineHere:
        return EditResult::kOverWireframeLine;
    case 0:
    case kHitOnly:
        return EditResult::kNothing;
    default:
        return answer;
    }
}

} // namespace

// The user data must be an InterpreterDrawContext whose owner is a complex satin, as the casts
// check nothing. With a null context or owner the point stays as it was.
void CCmplxSatin::MapPointCallback(double& x, double& y, void* userData)
{
    const auto* context = static_cast<const InterpreterDrawContext*>(userData);
    const auto* satin = context ? static_cast<const CCmplxSatin*>(context->owner) : nullptr;
    if (!satin)
        return;
    CPoint2D point(x, y);
    // Interpreter space to the design, then where the owner places the design's points.
    if (!satin->m_Transformation.IsIdentity())
        satin->m_Transformation.TransformPoint(point);
    if (satin->m_pOwner)
        if (const CAffineTransformation* placement = satin->m_pOwner->GetTransformation())
            placement->TransformPoint(point);
    x = point.x;
    y = point.y;
}

// A static function, so the interpreter can hold it as a plain pointer; the drawing state comes
// back through the user data.
int CCmplxSatin::DrawCallback(int code, void* point, void* userData)
{
    return DrawInterpreterStep(code, point, static_cast<InterpreterDrawContext*>(userData));
}

// Only hands the line over. The pieces stay as they were until the caller regenerates, as
// TrackDirectionLine does.
int CCmplxSatin::AddDirectionLine(const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>* freehand)
{
    if (!m_pInterpreter)
        return 0;
    const CAffineTransformation* placement = m_pOwner ? m_pOwner->GetTransformation() : nullptr;
    // Undoes MapPointCallback, so the steps run in reverse order: placement first, then the
    // satin's transformation. If the satin shifts by 10 and the owner doubles, 5 maps to 15 and
    // then 30; going back, 30 gives 15 and then 5. Swapped, the result would be 10.
    const auto unplace = [&](CPoint2D point) {
        if (placement)
            placement->InverseTransform(point);
        m_Transformation.InverseTransform(point);
        return point;
    };
    std::vector<CPoint2D> line;
    if (freehand)
        std::transform(freehand->begin(), freehand->end(), std::back_inserter(line), unplace);
    m_pInterpreter->AddColDirectionLine(unplace(from), unplace(to), freehand ? &line : nullptr);
    return 1;
}

void CCmplxSatin::DrawInterpreter(COutlineDrawParams& params)
{
    if (!m_pInterpreter)
        return;
    InterpreterDrawContext record{this, &params, params.m_nZoom, COutlines::DefaultPointSize, {}};
    CRenderer3d* renderer = params.m_pRenderer;
    // Makes up for the zoom: 200 gives a scale of 0.5. The lower limit of 1 prevents a division by
    // zero. The scale returns to 1.0 after drawing so that nothing drawn later inherits it.
    if (renderer)
        renderer->SetScale(100.0 / std::max(1, params.m_nZoom));
    m_pInterpreter->DrawObject(
        params.m_pSurface, &DrawCallback, &MapPointCallback, &record, params.m_nZoom, kWithJunctions, kWholeAnalysis);
    if (renderer)
        renderer->SetScale(1.0);
}

// Uses the interpreter without testing for it, so callers must check first. A null context stands
// for an operation without a view: zoom 100, the default marker size and no drag input.
int CCmplxSatin::HitTest(EditContext* context, const CPoint2D& position, int flag, int action)
{
    InterpreterDrawContext record{this, nullptr, context ? context->zoom : 100, COutlines::DefaultPointSize, {}};
    if (context)
        record.markerSize = context->markerSize;
    // Lives on this stack frame, so the interpreter may use the pointer only during the call.
    std::optional<ViewDragInput> input;
    if (context)
        input.emplace(context->view);
    const IntPoint point{RoundToInt(position.x), RoundToInt(position.y)};
    return m_pInterpreter->HitTestPoint(nullptr, &DrawCallback, &MapPointCallback, &record, point, record.zoom, flag,
        action, kHitTolerance, kWholeAnalysis, input ? &*input : nullptr);
}

// kReuse keeps the interpreter and with it the edit just made; kRebuild would start again from the
// outline. The call on the owner is needed because Regenerate sews it only when it has a
// placement.
void CCmplxSatin::RegenerateOwner()
{
    Regenerate(kReuse);
    if (m_pOwner)
        m_pOwner->GenerateStitches(kSewOwner);
}

// Only kChanged leads to a regeneration and an editing code. Other answers return as the
// interpreter's own numbers, not translated.
int CCmplxSatin::AfterEdit(int answer)
{
    if (answer != kChanged)
        return answer;
    RegenerateOwner();
    return EditResult::kWireframeChange;
}

int CCmplxSatin::EditEndAt(EditContext& context, const CPoint2D& position, int mode, int /*a*/)
{
    if (!m_pInterpreter)
        return EditResult::kNothing;
    // Mode 0 sets the flag, so it asks without clicking; mode 2 re-cuts, and other modes act as a
    // press.
    const int answer
        = HitTest(&context, position, mode == 0 ? 1 : 0, mode == kToggleClick ? kActionRecut : kActionPress);
    if (answer == kChanged)
        return AfterEdit(answer);
    return EndAnswer(answer);
}

// The interpreter's marks come first: only an answer of 0, nothing hit, goes on to drawing a
// direction line. Alt turns the press into inserting a junction.
int CCmplxSatin::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int /*a*/, int /*b*/)
{
    constexpr int kNoTrackMode = 3;
    if (!m_pInterpreter || mode == kNoTrackMode)
        return EditResult::kNothing;
    const bool alt = (context.modifiers & kModifierAlt) != 0;
    const int answer = HitTest(&context, position, 0, alt ? kActionInsertJunction : kActionPress);
    switch (answer) {
    case kHitDirectionPoint:
    case kHitOnly:
        return EditResult::kNothing;
    case kChanged:
        return AfterEdit(answer);
    case kClicked:
        return EditResult::kSelected;
    case kCleared:
        return EditResult::kDeselected;
    case 0:
        break;
    default:
        return answer;
    }
    CRect2D bounds;
    if (!m_pOwner || !m_pOwner->GetBoundingRect(bounds, 1))
        return EditResult::kNothing;
    // Taking the smaller and larger edge makes the test work whichever way round the rectangle
    // stores its sides.
    const bool inside = position.x >= std::min(bounds.left, bounds.right)
        && position.x <= std::max(bounds.left, bounds.right) && position.y >= std::min(bounds.top, bounds.bottom)
        && position.y <= std::max(bounds.top, bounds.bottom);
    // The bounding rectangle decides whether a line may start at all; TrackDirectionLine then
    // tests the shape itself. A press in an empty corner of the rectangle thus draws a straight
    // line, and one beyond the rectangle does nothing.
    if (!inside)
        return EditResult::kNothing;
    return TrackDirectionLine(context, position) ? EditResult::kWireframeChange : EditResult::kNothing;
}

// Relies on HitTestHandles having checked the interpreter and the owner. Answers false, with the
// interpreter unchanged, if tracking cannot start or is abandoned.
bool CCmplxSatin::TrackDirectionLine(EditContext& context, const CPoint2D& position)
{
    InputSource* input = context.view.BeginTracking();
    if (!input)
        return false;
    // A press inside the shape draws freehand; one outside draws a straight line from the press.
    CPoint2D inner = position;
    if (const CAffineTransformation* placement = m_pOwner->GetTransformation())
        placement->InverseTransform(inner);
    m_Transformation.InverseTransform(inner);
    const bool freehand = m_pInterpreter->IsEnclosed(inner) != 0;
    // Starts with the press, so after the first move there are at least two points and the index
    // size - 2 below is valid.
    std::vector<CPoint2D> points{position};
    CPoint2D end = position;
    bool finished = false;
    for (bool done = false; !done;) {
        const InputEvent event = input->NextEvent();
        const CPoint2D at = context.view.DesignFromDevice(event.x, event.y);
        switch (event.kind) {
        case InputEventKind::MouseMove:
            end = at;
            if (freehand)
                points.push_back(at);
            // Freehand feedback adds a segment from the previous point; a straight line is shown
            // from the press each time.
            context.view.ShowLineFeedback(true, freehand ? points[points.size() - 2] : position, end);
            break;
        case InputEventKind::LeftUp:
            end = at;
            // A release where the last move ended adds no second copy of that point.
            if (freehand && points.back() != at)
                points.push_back(at);
            finished = true;
            done = true;
            break;
        case InputEventKind::KeyDown:
            // Escape ends the loop with finished still false, as a lost capture does, so no line
            // is added. Other keys let the drag go on.
            done = event.key == InputKey::kEscape;
            break;
        case InputEventKind::CaptureLost:
            done = true;
            break;
        default:
            break;
        }
    }
    // The feedback is removed and tracking ended before the outcome is tested, so an abandoned
    // drag is cleaned up too.
    context.view.ShowLineFeedback(false, position, end);
    context.view.EndTracking();
    if (!finished)
        return false;
    context.releasedAt = end;
    // The points are still in view design units; AddDirectionLine maps them back itself, so the
    // already mapped inner point must not be passed.
    AddDirectionLine(position, end, freehand ? &points : nullptr);
    RegenerateOwner();
    return true;
}

int CCmplxSatin::EditQueryAt(EditContext& context, const CPoint2D& position)
{
    if (!m_pInterpreter)
        return 0;
    // Any answer but 0 regenerates here, unlike in AfterEdit, which waits for kChanged.
    if (HitTest(&context, position, 0, kActionQuery) == 0)
        return 0;
    RegenerateOwner();
    return 1;
}

// Both arguments are ignored because the selection that counts is the interpreter's own.
int CCmplxSatin::DeleteSelectedPoints(COru4DocInterface* /*document*/, std::vector<DigitizePoint*>& /*selection*/)
{
    return DeleteSelected(false);
}

int CCmplxSatin::DeleteSelected(bool shift)
{
    if (!m_pInterpreter)
        return EditResult::kNothing;
    // Needs neither view nor position, since the action works on what is already selected.
    return AfterEdit(HitTest(nullptr, {}, 0, shift ? kActionDragLines : kActionDelete));
}

int CCmplxSatin::ApplyCommand(int command)
{
    if (!m_pInterpreter)
        return 0;
    constexpr int kDragLinesBack = 1;
    // Commands other than 1 are sent as a press at the origin without a view.
    const int answer = HitTest(nullptr, {}, 0, command == kDragLinesBack ? kActionDragLines : kActionPress);
    if (answer != kChanged)
        return answer;
    RegenerateOwner();
    return EditResult::kWireframeChange;
}

} // namespace corvantia
