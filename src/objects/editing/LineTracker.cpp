#include "objects/editing/EditView.h"
#include "platform/input/InputSource.h"

namespace corvantia {

namespace {

constexpr int kRightButton = 3;

} // namespace

bool TrackLine(CEditView& view, const CPoint2D& from, int button, CPoint2D& to)
{
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    const InputEventKind release = button == kRightButton ? InputEventKind::RightUp : InputEventKind::LeftUp;
    const InputEventKind otherButton = button == kRightButton ? InputEventKind::LeftDown : InputEventKind::RightDown;
    to = from;
    bool completed = false;
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::CaptureLost || event.kind == otherButton
            || (event.kind == InputEventKind::KeyDown && event.key == InputKey::kEscape))
            break;
        if (event.kind != InputEventKind::MouseMove && event.kind != release)
            continue;
        to = view.DesignFromDevice(event.x, event.y);
        if (event.kind == release) {
            completed = true;
            break;
        }
        view.ShowLineFeedback(true, from, to);
        view.ShowFeedback();
    }
    view.ShowLineFeedback(false, from, to);
    view.EndTracking();
    view.ShowFeedback();
    return completed;
}

} // namespace corvantia
