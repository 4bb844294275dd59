// How the next-origin frame is drawn and edited in the view: its two handles through the outline editor, and the
// outline of its interpreter, whose edits make the letter again.
#include "interpreter/interface/IntRect.h"
#include "interpreter/interface/OIInterface.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/interpret/InterpreterEditing.h"
#include "objects/special/NextOrigin.h"
#include "platform/input/InputSource.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace corvantia {

namespace {

/// Operations of the interpreter's hit test.
constexpr int kOperationPress = 0;
constexpr int kOperationDrag = 1;
// Sent instead of a press when Alt is held.
constexpr int kOperationInsert = 3;
constexpr int kOperationDelete = 4;
/// Answers of the interpreter's hit test.
constexpr int kHitDirectionPoint = 1;
// The press and the cursor query both turn this into kNothing.
constexpr int kHitOnly = 2;
constexpr int kChanged = 3;
constexpr int kClicked = 4;
constexpr int kCleared = 5;
constexpr int kLineHere = 10;

constexpr double kHitTolerance = 3.0;
constexpr int kWholeAnalysis = 0;
// Kept equal to the constant of the same name in NextOrigin.cpp: Regenerate closes its undo step
// with that one, while the handlers here answer and close theirs with this one.
constexpr int kReplacedElements = 45305;
constexpr int kDesignSetStep = 1;

bool IsPicked(const std::vector<DigitizePoint*>* selection, const DigitizePoint* point)
{
    return selection && std::find(selection->begin(), selection->end(), point) != selection->end();
}

} // namespace

int CNextOrigin::DrawStep(int step, void* point, void* context)
{
    // Both DrawInterpreter and InterpreterHitTest pass the address of an InterpreterDrawContext,
    // the type this cast relies on.
    return DrawInterpreterStep(step, point, static_cast<InterpreterDrawContext*>(context));
}

void CNextOrigin::MapPoint(double& x, double& y, void* context)
{
    const auto* drawing = static_cast<const InterpreterDrawContext*>(context);
    // The owner is the frame that began the drawing or hit test, and its placement moves the
    // point. Without a context or an owner the coordinates stay as they came.
    const auto* frame = drawing ? static_cast<const CNextOrigin*>(drawing->owner) : nullptr;
    if (!frame)
        return;
    CPoint2D point(x, y);
    frame->m_placement.TransformPoint(point);
    x = point.x;
    y = point.y;
}

bool CNextOrigin::EditsInterpreter(const COru4DocInterface* document) const
{
    // A true answer also guarantees that the interpreter and the document are not null. The
    // handlers below rely on this when they dereference both without a further test, so keep the
    // two pointer checks here.
    return m_pInterpreter && document && document->GetInputMode() == COru4DocInterface::kInterpreterShapeInput
        && document->GetSelectedObjects().empty();
}

void CNextOrigin::DrawEntryExitMarks(
    COutlineDrawParams& params, int /*force*/, const CGeneralTransformation* transformation)
{
    // The handles and the interpreter's outline are drawn as selected; the caller's value must be
    // back before the frame's own objects are drawn with the same params.
    const int selected = std::exchange(params.m_nSelected, 1);
    DrawHandles(params, transformation);
    if (EditsInterpreter(params.m_pDocument))
        DrawInterpreter(params);
    params.m_nSelected = selected;
    if (m_objects.empty())
        return;
    // The separate params below need a surface to refer to, so without one the objects are drawn
    // with the caller's.
    if (!params.m_pSurface) {
        for (const std::unique_ptr<COutlines>& object : m_objects)
            object->Draw(params);
        return;
    }
    COutlineDrawParams objectParams(params.m_pView, *params.m_pSurface, params.m_pDocument,
        COutlineDrawParams::kEveryColor, params.m_nZoom, 0, nullptr, 1, 1);
    // The renderer is not among the constructor's arguments and has to be handed over on its own.
    objectParams.SetRenderer(params.m_pRenderer);
    for (const std::unique_ptr<COutlines>& object : m_objects)
        object->Draw(objectParams);
}

void CNextOrigin::DrawHandles(COutlineDrawParams& params, const CGeneralTransformation* transformation)
{
    for (DigitizePoint* handle : {&m_nextOrigin, &m_heightHandle})
        DrawPointMarker(params, *handle, IsPicked(params.m_pSelection, handle) ? 1 : 0, nullptr, transformation);
}

void CNextOrigin::DrawInterpreter(COutlineDrawParams& params)
{
    InterpreterDrawContext context{this, &params, params.m_nZoom, params.m_nPointSize, {}};
    CRenderer3d* renderer = params.m_pRenderer;
    // The scale undoes the zoom: 0.5 at zoom 200, 2 at zoom 50. The lower limit of 1 keeps a zoom
    // of 0 from dividing by zero. The scale is set back to 1 after drawing, so that it does not
    // carry over to whatever the renderer draws next.
    if (renderer)
        renderer->SetScale(100.0 / std::max(1, params.m_nZoom));
    const int junctions = GetEditingStitches() == 0 ? 1 : 0;
    m_pInterpreter->DrawObject(
        params.m_pSurface, &DrawStep, &MapPoint, &context, params.m_nZoom, junctions, kWholeAnalysis);
    if (renderer)
        renderer->SetScale(1.0);
}

int CNextOrigin::InterpreterHitTest(EditContext* context, const CPoint2D& position, int operation)
{
    // A deletion has no mouse and passes no context; it runs at zoom 100 with the default point
    // size and without drag input.
    InterpreterDrawContext drawing{this, nullptr, context ? context->zoom : 100, DefaultPointSize, {}};
    if (context)
        drawing.markerSize = context->markerSize;
    std::optional<ViewDragInput> input;
    if (context)
        input.emplace(context->view);
    // The position goes in rounded to whole units and without the placement undone; MapPoint is
    // passed along to bring the outline's points to it.
    const IntPoint point{RoundToInt(position.x), RoundToInt(position.y)};
    return m_pInterpreter->HitTestPoint(nullptr, &DrawStep, &MapPoint, &drawing, point, drawing.zoom, 0, operation,
        kHitTolerance, kWholeAnalysis, input ? &*input : nullptr);
}

int CNextOrigin::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& /*selection*/)
{
    if (!EditsInterpreter(document))
        return EditResult::kNothing;
    // The interpreter keeps its own selected points, so neither a position nor the document's
    // selection is needed.
    const int answer = InterpreterHitTest(nullptr, {}, kOperationDelete);
    if (answer != kChanged)
        return answer;
    Regenerate(*document);
    return kReplacedElements;
}

int CNextOrigin::EditBeginAt(const CPoint2D& position, EditContext& context)
{
    COutlineEdit* editor = PointEditor();
    if (!editor)
        return EditResult::kNothing;
    DigitizePoint* first = nullptr;
    DigitizePoint* second = nullptr;
    // Only the frame's own points are looked up here; the interpreter's outline plays no part. The
    // two points found are discarded, and the answer alone counts.
    return editor->FindHitPart(position, context, &first, &second);
}

int CNextOrigin::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int /*a*/, int /*b*/)
{
    if (COutlineEdit* editor = PointEditor()) {
        // A dragged handle changes the frame, and the height handle the letter with it: one undo step.
        const double heightBefore = m_heightHandle.GetY();
        // OnButtonDown can move a handle before it returns, so the old height is read and the undo
        // step opened ahead of it.
        if (context.document)
            context.document->BeginUndoAction(kDesignSetStep);
        int selection = 0;
        const int result = editor->OnButtonDown(context, position, mode, &selection, nullptr);
        const bool changed = result == EditResult::kWireframeChange;
        // Dragging the next-origin point leaves the height alone, so the letter is rescaled only
        // when the height handle itself has moved.
        if (changed && m_heightHandle.GetY() != heightBefore && context.document)
            ApplyHeightScale(*context.document);
        // The first argument is true when nothing moved, as after a press that only selects. The
        // step is closed before the interpreter's turn, because Regenerate opens one of its own.
        if (context.document)
            context.document->EndUndoAction(!changed, 0, kReplacedElements);
        if (result != EditResult::kNothing)
            return changed ? kReplacedElements : result;
    }
    if (!EditsInterpreter(context.document))
        return EditResult::kNothing;
    const bool alt = (context.modifiers & kModifierAlt) != 0;
    // The interpreter's answers have their own numbering and are translated into edit results;
    // those not listed, 0 among them, pass through unchanged.
    switch (const int answer = InterpreterHitTest(&context, position, alt ? kOperationInsert : kOperationPress)) {
    case kHitDirectionPoint:
    case kHitOnly:
        return EditResult::kNothing;
    case kChanged:
        Regenerate(*context.document);
        return kReplacedElements;
    case kClicked:
        return EditResult::kSelected;
    case kCleared:
        return EditResult::kDeselected;
    default:
        return answer;
    }
}

int CNextOrigin::EditEndAt(EditContext& context, const CPoint2D& position, int mode, int /*a*/)
{
    if (COutlineEdit* editor = PointEditor()) {
        DigitizePoint* found = nullptr;
        // The frame's handles win over the interpreter's outline wherever both could be hit.
        if (const int result = editor->HitTest(context, position, mode, &found, false))
            return result;
    }
    if (!EditsInterpreter(context.document))
        return EditResult::kNothing;
    // Unlike a press, this tells a direction point and a line apart from a plain hit, with a
    // result for each.
    switch (const int answer = InterpreterHitTest(&context, position, kOperationPress)) {
    case kHitDirectionPoint:
        return EditResult::kOverDirectionPoint;
    case kHitOnly:
        return EditResult::kNothing;
    case kChanged:
        Regenerate(*context.document);
        return kReplacedElements;
    case kClicked:
        return EditResult::kSelected;
    case kCleared:
        return EditResult::kDeselected;
    case kLineHere:
        return EditResult::kOverWireframeLine;
    default:
        return answer;
    }
}

int CNextOrigin::EditQueryAt(EditContext& context, const CPoint2D& position)
{
    if (COutlineEdit* editor = PointEditor())
        if (const int result = editor->TrackPoint(context, position))
            return result;
    if (!EditsInterpreter(context.document))
        return EditResult::kNothing;
    // Any answer other than 0 rebuilds the letter here, while a press rebuilds only on kChanged.
    if (InterpreterHitTest(&context, position, kOperationDrag) == 0)
        return EditResult::kNothing;
    // The first design's objects are replaced, so pointers taken from it before the drag no longer
    // lead to its contents.
    Regenerate(*context.document);
    return kReplacedElements;
}

} // namespace corvantia
