/*
 * Works out which pointer the design view shows at a device position and sets it on the viewport.
 * UpdateCursor drives it in a fixed order: HoverKindAt stores what lies under the position in
 * m_nHoverKind, then ChooseCursor turns the active tool, the edit mode and that stored kind into a
 * ViewCursor role. EditCursor reads the stored kind rather than testing again, so it gives a right
 * answer only for the position last passed to HoverKindAt. Helpers answer nullopt where a press
 * has no pointer of its own, and ChooseCursor turns that into the arrow.
 */
#include "app/view/Oru4View.h"
#include "app/view/ViewCursors.h"
#include "objects/special/NextOrigin.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "objects/editing/OutlineEdit.h"

namespace corvantia {

namespace {

constexpr int kEditModeInput = 0;
constexpr int kEditModePixelFill = 6;
constexpr int kEditModeDirections = 7;
constexpr int kEditModeSplices = 12;
/// The lettering input kind: its pointer is the text cursor.
constexpr int kLetteringInput = 0x10000100;

/// What lies under the pointer while editing, as the edit hit tests of the selected object name it.
namespace Hover {
// Must stay 0: HoverKindAt takes a nonzero kind as a hit and otherwise goes on to the frame test.
constexpr int kNothing = 0;
constexpr int kInsideFrame = 1;
constexpr int kWireframeLine = 2;
constexpr int kPoint = 3;
constexpr int kCurvePoint = 4;
constexpr int kEntry = 5;
constexpr int kExit = 6;
constexpr int kLockedOrHidden = 7;
constexpr int kDirectionLine = 8;
constexpr int kStitch = 9;
constexpr int kLetteringHandle = 10;
constexpr int kWidthHandle = 12;
} // namespace Hover

// Folds the finer edit hits into the kinds that differ in pointer: corner, width and direction
// points all become kPoint. A hit without a case becomes kNothing.
int HoverKindOfHit(int hit)
{
    switch (hit) {
    case EditResult::kOverPoint:
    case EditResult::kOverWidthPoint:
    case EditResult::kOverDirectionPoint:
        return Hover::kPoint;
    case EditResult::kOverCurvePoint:
        return Hover::kCurvePoint;
    case EditResult::kOverEntry:
        return Hover::kEntry;
    case EditResult::kOverExit:
        return Hover::kExit;
    case EditResult::kOverStitch:
        return Hover::kStitch;
    case EditResult::kOverLetteringHandle:
        return Hover::kLetteringHandle;
    case EditResult::kOverOrigin:
        return Hover::kWidthHandle;
    case EditResult::kOverWireframeLine:
        return Hover::kWireframeLine;
    default:
        return Hover::kNothing;
    }
}

/// The pointer of a selection frame over a hit: resizing, moving, rotating and slanting; none where a press does
/// nothing.
std::optional<ViewCursor> TrackerCursor(const CRectTrackerExt& tracker, int hit)
{
    using H = CRectTrackerExt;
    // Opposite corners share a pointer because they stretch along the same diagonal, so top left
    // and bottom right both give ResizeDiagonal.
    const auto resizing = [](int code) -> std::optional<ViewCursor> {
        switch (code) {
        case H::HitTopLeft:
        case H::HitBottomRight:
            return ViewCursor::ResizeDiagonal;
        case H::HitTopRight:
        case H::HitBottomLeft:
            return ViewCursor::ResizeAntiDiagonal;
        case H::HitTop:
        case H::HitBottom:
            return ViewCursor::ResizeVertical;
        case H::HitLeft:
        case H::HitRight:
            return ViewCursor::ResizeHorizontal;
        case H::HitInside:
        case H::HitRotationCentre:
            return ViewCursor::Move;
        default:
            return std::nullopt;
        }
    };
    // The same handle means different things by mode: the top left corner gives RotateTopLeft in
    // ModeRotateSlant but ResizeDiagonal in the default case. The inside of the frame has no
    // pointer while rotating.
    switch (tracker.GetMode()) {
    case H::ModeRotateSlant:
        switch (hit) {
        case H::HitTopLeft:
            return ViewCursor::RotateTopLeft;
        case H::HitTopRight:
            return ViewCursor::RotateTopRight;
        case H::HitBottomRight:
            return ViewCursor::RotateBottomRight;
        case H::HitBottomLeft:
            return ViewCursor::RotateBottomLeft;
        case H::HitTop:
        case H::HitBottom:
            return ViewCursor::ResizeVertical;
        case H::HitLeft:
        case H::HitRight:
            return ViewCursor::ResizeHorizontal;
        case H::HitRotationCentre:
            return ViewCursor::RotationCentre;
        default:
            return std::nullopt;
        }
    case H::ModeEnvelope:
        // In this mode only the inside answers, with Move; the frame's handles give none.
        return hit == H::HitInside ? resizing(hit) : std::nullopt;
    default:
        return resizing(hit);
    }
}

} // namespace

// Tests from the most specific target to the least: the next-origin frame, a locked or hidden
// object, the single object's points, then the inside of the selection frame. The first match
// wins.
int COru4View::HoverKindAt(QPoint device)
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    // With objects selected, this frame takes over only when the pointer is on one of its handles,
    // so the selection can still be reached elsewhere. The branch comes before the edit mode test
    // and so also applies in input mode.
    if (CNextOrigin* frame = m_document.GetNextOriginFrame();
        frame && (selection.empty() || IsOverFrameHandle(device))) {
        EditContext context = MakeEditContext(Qt::NoModifier);
        return HoverKindOfHit(
            frame->EditEndAt(context, DesignFromDevice(device.x(), device.y()), COutlineEdit::Classify, 0));
    }
    if (m_document.GetEditMode() == kEditModeInput || selection.empty())
        return Hover::kNothing;
    // Comes before the m_tracker test at the end. With several objects selected, that test is the
    // only one left, since points are looked for in a single object only.
    UpdateTracker();
    if (selection.size() == 1) {
        COutlines* object = selection.front();
        // Returns before the point editor is asked, so a locked or hidden object shows none of its
        // points as targets.
        if ((object->m_bLocked || object->m_bHidden) && ObjectDeviceRect(object).contains(device))
            return Hover::kLockedOrHidden;
        if (COutlineEdit* editor = object->PointEditor()) {
            EditContext context = MakeEditContext(Qt::NoModifier);
            DigitizePoint* found = nullptr;
            const CPoint2D position = DesignFromDevice(device.x(), device.y());
            if (const int hover
                = HoverKindOfHit(editor->HitTest(context, position, COutlineEdit::Classify, &found, false)))
                return hover;
        }
    }
    // Frame handles deliberately count as kNothing here. Over the top left handle, for example,
    // EditCursor finds no kind of its own, falls through to TrackerCursor and gets the resize or
    // rotation pointer from there.
    return m_tracker.HitTestHandles(device.x(), device.y(), *this) == CRectTrackerExt::HitInside ? Hover::kInsideFrame
                                                                                                 : Hover::kNothing;
}

// Straight and curved variants of a line share one pointer, as do entry and exit. Any other step
// gives nullopt.
std::optional<ViewCursor> COru4View::OutlineToolCursor() const
{
    switch (m_nToolStep) {
    case OutlineTool::kInsertion:
        return ViewCursor::OutlineInsertion;
    case OutlineTool::kDirectionLine:
    case OutlineTool::kCurvedDirection:
        return ViewCursor::DirectionLine;
    case OutlineTool::kSpliceStep:
    case OutlineTool::kCurvedSplice:
        return ViewCursor::SpliceLine;
    case OutlineTool::kEntry:
    case OutlineTool::kExit:
        return ViewCursor::EntryExitPoint;
    default:
        return std::nullopt;
    }
}

// Marks found under the pointer come first, then the line modes, then the locked sign and last the
// handles of a frame. It is not const because it may place the picture's tracker.
std::optional<ViewCursor> COru4View::EditCursor(QPoint device)
{
    const int mode = m_document.GetEditMode();
    switch (m_nHoverKind) {
    case Hover::kLetteringHandle:
    case Hover::kEntry:
    case Hover::kExit:
        return ViewCursor::Marker;
    case Hover::kWidthHandle:
        return ViewCursor::WidthHandle;
    case Hover::kCurvePoint:
        return ViewCursor::CurvePoint;
    case Hover::kPoint:
        return ViewCursor::Point;
    case Hover::kWireframeLine:
    case Hover::kDirectionLine:
        return ViewCursor::Line;
    case Hover::kStitch:
        return ViewCursor::Stitch;
    case Hover::kInsideFrame:
        // Inside the frame, the two line modes show their drawing pointer instead of the one for
        // the whole element.
        if (mode == kEditModeDirections)
            return ViewCursor::DirectionLine;
        if (mode == kEditModeSplices)
            return ViewCursor::SpliceLine;
        if (m_nInputKind == InputKind::kOutlineTool)
            return std::nullopt;
        return ViewCursor::Element;
    default:
        break;
    }
    // Stands before the locked test and the frame handles, so in these two modes a locked object
    // or a resize handle still shows the line pointer.
    if (mode == kEditModeDirections)
        return ViewCursor::DirectionLine;
    if (mode == kEditModeSplices)
        return ViewCursor::SpliceLine;
    if (m_nHoverKind == Hover::kLockedOrHidden)
        return ViewCursor::Locked;
    // The frame in charge: the selected picture's, else the selection's.
    if (CImage* picture = SelectedPicture()) {
        // The tracker has to be placed for this view before its handles are tested against device
        // coordinates.
        PlacePictureTracker(*picture);
        CRectTrackerExt& tracker = picture->GetTracker();
        return TrackerCursor(tracker, tracker.HitTestHandles(device.x(), device.y(), *this));
    }
    // Without a selected object or project there is nothing for m_tracker to frame, so its handles
    // are not tested.
    if (m_document.Selection().empty() && !m_document.IsProjectSelected())
        return std::nullopt;
    return TrackerCursor(m_tracker, m_tracker.HitTestHandles(device.x(), device.y(), *this));
}

// The order of the tests is the priority of the tools: the outline tool wins over graphical zoom,
// zoom over the ruler, and all three over whatever the edit mode would show.
ViewCursor COru4View::ChooseCursor(QPoint device)
{
    const int mode = m_document.GetEditMode();
    if (m_nInputKind == InputKind::kOutlineTool) {
        // A tool that has a prompt shows it until a line is being drawn, which gives prompts of its own.
        if (const std::string prompt = OutlineToolPrompt(); !m_pCreate && !prompt.empty())
            ShowSizeStatus(prompt, 1);
        return OutlineToolCursor().value_or(ViewCursor::Arrow);
    }
    if (m_bGraphicalZoom)
        return ViewCursor::GraphicalZoom;
    if (m_bOnScreenRuler)
        return ViewCursor::Ruler;
    if (mode == kEditModePixelFill)
        return ViewCursor::PixelFill;
    if (mode == kEditModeInput && m_nInputKind == kLetteringInput)
        return ViewCursor::Lettering;
    // Pixel fill has already returned, so this serves the remaining modes outside input. Past it,
    // only input mode with a kind other than lettering is left.
    if (mode != kEditModeInput)
        return EditCursor(device).value_or(ViewCursor::Arrow);
    return DigitizingCursor(m_nCursorStyle);
}

void COru4View::UpdateCursor(QPoint device)
{
    // Must be stored before ChooseCursor runs, or EditCursor would choose by the previous
    // position's kind.
    m_nHoverKind = HoverKindAt(device);
    const ViewCursor role = ChooseCursor(device);
    // While the crosshair follows the mouse it is the only pointer.
    if (m_pCrosshair)
        viewport()->setCursor(Qt::BlankCursor);
    else
        viewport()->setCursor(CursorOf(role));
    // Records the chosen role even while the blank cursor is set, so it can differ from what the
    // viewport displays.
    m_shownCursor = role;
}

} // namespace corvantia
