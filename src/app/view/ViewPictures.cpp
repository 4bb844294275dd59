/*
 * Lets the user select, drag and resize the one selected picture through a tracker that the
 * picture itself holds. A press and a repaint both first fit that tracker to the picture's bounds
 * in device pixels, so its rectangle is derived afresh and not kept in step with scrolling or
 * zoom. A press then runs the whole drag inside `Track`, and its result is either committed as an
 * undo step or dropped.
 */
#include "app/view/Oru4View.h"

#include "app/view/QtSurface.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/OutlineRects.h"

#include <QPainter>

namespace corvantia {

namespace {

/// The selected picture's frame: a solid line with its handles outside.
constexpr int kPictureTrackerStyle = CRectTrackerExt::StyleSolidLine | CRectTrackerExt::StyleResizeOutside;

} // namespace

CImage* COru4View::SelectedPicture() const
{
    // Two or more selected pictures count as none, so the frame appears and takes presses for a
    // single picture only.
    const std::vector<CImage*>& pictures = m_document.SelectedPictures();
    return pictures.size() == 1 ? pictures.front() : nullptr;
}

void COru4View::PlacePictureTracker(CImage& picture) const
{
    CRectTrackerExt& tracker = picture.GetTracker();
    CRect2D bounds;
    // Without bounds the rectangle is emptied, which makes `DrawPictureTracker` skip the frame.
    if (!picture.GetBoundRect(bounds)) {
        tracker.m_rect = {};
        return;
    }
    const QRect device = DeviceRectOf(Normalized(bounds));
    // `QRect::right()` is the last pixel inside, while the tracker's edges lie one past it: left
    // 10 and width 50 give right() 59, stored as 60.
    tracker.m_rect = {device.left(), device.top(), device.right() + 1, device.bottom() + 1};
    tracker.m_nStyle = kPictureTrackerStyle;
    tracker.m_tracked.clear();
}

bool COru4View::PictureButtonDown(QPoint device, Qt::KeyboardModifiers modifiers, bool left)
{
    CImage* picture = SelectedPicture();
    if (!picture)
        return false;
    CRectTrackerExt& tracker = picture->GetTracker();
    PlacePictureTracker(*picture);
    if (tracker.HitTestHandles(device.x(), device.y(), *this) < 0) {
        // A press beside the picture lets it go.
        m_document.SelectPicture(nullptr);
        viewport()->update();
        return true;
    }
    if (!left) {
        ShowContextMenu(kPictureMenu, device);
        return true;
    }
    if (modifiers & Qt::ShiftModifier)
        tracker.SetProportional(true);
    // The undo step is created before tracking, ahead of any change to the picture. If the drag
    // comes to nothing, it is destroyed uncommitted on return.
    auto step = std::make_unique<CActionImage>(m_document, picture);
    if (tracker.Track(*this, device.x(), device.y()) && tracker.GetOperation() >= CRectTrackerExt::OpMove) {
        picture->ApplyTrackerTransformation();
        tracker.ClearPending();
        m_document.Commit(std::move(step), HintPictureChanged, 0, tracker.GetOperationName());
    } else {
        tracker.ClearPending();
        viewport()->update();
    }
    return true;
}

void COru4View::DrawPictureTracker(QPainter& painter)
{
    CImage* picture = SelectedPicture();
    if (!picture)
        return;
    CRectTrackerExt& tracker = picture->GetTracker();
    // During a drag the tracker's rectangle belongs to the drag; fitting it again here would throw
    // the picture back to its old bounds on each repaint.
    if (!tracker.IsTracking())
        PlacePictureTracker(*picture);
    if (tracker.m_rect.IsEmpty())
        return;
    QtSurface surface;
    surface.Begin(painter, m_picture);
    // The tracker's rectangle is already in device pixels, so it is drawn with the default matrix
    // and not the design's.
    surface.SetTransform(SurfaceMatrix{});
    tracker.Draw(surface, *this, !tracker.IsTracking());
    if (tracker.IsTracking())
        tracker.DrawPreview(surface, *this);
    surface.End();
}

} // namespace corvantia
