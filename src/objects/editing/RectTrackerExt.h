#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/transform/AffineTransformation.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CBridgeTransform;
class CEditView;
class COutlines;
class DigitizePoint;
class InputSource;
class Surface;

/// A rectangle of the tracker in device pixels of the view (y downward); it may be inverted while dragging.
struct TrackerRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() == 0 || Height() == 0; }
    TrackerRect Normalized() const;
    TrackerRect Inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    friend bool operator==(const TrackerRect&, const TrackerRect&) = default;
};

/// The rectangle with eight handles around the selected objects: a drag inside moves them, a handle scales them;
/// in the rotation mode the corners rotate them about a movable centre and the edges slant them. A tracking shows
/// a preview of the objects under the transformation that the drag describes and keeps it as the pending
/// transformation, which `TransformObject` then applies to each object.
class CRectTrackerExt {
public:
    /// Hit codes: the handles 0 to 7 (corners from the top left clockwise, then the edge middles from the top),
    /// inside, and the rotation centre.
    enum Hit : int {
        HitNothing = -1,
        HitTopLeft = 0,
        HitTopRight = 1,
        HitBottomRight = 2,
        HitBottomLeft = 3,
        HitTop = 4,
        HitRight = 5,
        HitBottom = 6,
        HitLeft = 7,
        HitInside = 8,
        HitRotationCentre = 9,
    };
    enum Mode : int { ModeMoveScale = 1, ModeRotateSlant = 2, ModeEnvelope = 4 };
    /// What the last tracking asks `TransformObject` to do.
    enum Operation : int {
        OpNothing = -2,
        OpPrepared = -1,
        OpMove = 0,
        OpScale = 1,
        OpRotate = 2,
        OpSlant = 3,
        OpAffine = 10,
    };
    enum Style : int {
        StyleSolidLine = 1,
        StyleDottedLine = 2,
        StyleHatchedBorder = 4,
        StyleResizeInside = 8,
        StyleResizeOutside = 16,
    };
    /// Texts of the undo step of each operation.
    static constexpr int kTextMove = 33420;
    static constexpr int kTextRotate = 33421;
    static constexpr int kTextScale = 33422;
    static constexpr int kTextSlant = 37030;
    static constexpr int kDefaultHandleSize = 7;

    CRectTrackerExt();
    ~CRectTrackerExt();
    /// A copy keeps the geometry and the mode but no envelope: it moves and scales.
    CRectTrackerExt(const CRectTrackerExt& other);
    CRectTrackerExt& operator=(const CRectTrackerExt& other);

    // Geometry
    TrackerRect m_rect;
    int m_nStyle = StyleDottedLine | StyleResizeOutside;
    int m_nHandleSize = kDefaultHandleSize;
    bool m_bAllowInvert = true;
    /// Set while every tracked object is locked: no handles are drawn and no drag starts.
    bool m_bLocked = false;
    bool m_bDisabled = false;
    /// One bit for each handle 0 to 7 that is drawn and hit.
    static constexpr int kAllHandles = 0xff;
    int m_nHandleMask = kAllHandles;

    /// The objects the next tracking moves; not owned.
    std::vector<COutlines*> m_tracked;

    int GetMode() const { return m_nMode; }
    /// Switches between moving and scaling and rotating and slanting; the centre goes back to the middle.
    void ToggleMode();
    void SetMode(int mode) { m_nMode = mode; }
    void SetProportional(bool on) { m_bProportional = on; }
    int GetOperation() const { return m_nOperation; }
    /// The text of the undo step of the last tracking.
    int GetOperationName() const;
    const CAffineTransformation& PendingTransformation() const { return m_pending; }
    /// Forgets the operation of the last tracking.
    void ClearPending();
    bool IsSlantAllowed() const;

    /// Makes the envelope around the tracker's rectangle, 5 pixels out on every side, with straight rails along
    /// its bottom and top; an envelope made before goes. The caller then switches to `ModeEnvelope`.
    void CreateEnvelope(const CEditView& view);
    /// The envelope the tracker owns, or null.
    CBridgeTransform* Envelope() const { return m_pEnvelope.get(); }
    /// The envelope's points picked for editing.
    std::vector<DigitizePoint*>& EnvelopeSelection() { return m_envelopeSelection; }

    /// The device rectangle of a handle of the given rectangle.
    TrackerRect GetHandleRect(int handle, const TrackerRect& rect) const;
    /// The rectangle with its handles, the handles outside it when the style resizes outside.
    TrackerRect GetTrueRect() const;
    /// The point of a handle on a rectangle; the centre for any other code.
    static void GetHandlePoint(int& x, int& y, const TrackerRect& rect, int code);
    /// What lies under a device point: a handle, inside, the rotation centre, or nothing.
    int HitTestHandles(int x, int y, const CEditView& view) const;
    /// Keeps the proportions of the start rectangle while a handle is dragged with the proportional switch on.
    void AdjustRect(int handle, TrackerRect& rect) const;
    /// The rotation centre in design units; the middle of the rectangle until it is moved.
    CPoint2D GetRotationCentre(const CEditView& view);

    /// Follows a drag that starts with a press at the device point. True when there is something to apply: then
    /// the operation and the pending transformation say what.
    bool Track(CEditView& view, int x, int y);
    /// Applies the operation of the last tracking to one object and lets it regenerate; `nested` leaves the
    /// regeneration to the caller.
    void TransformObject(COutlines& object, bool nested = false) const;

    /// Whether the tracked objects are parts of the object (split outlines or letters) rather than objects of
    /// their own.
    bool TracksPartsOf(const COutlines& object) const;
    /// Draws the tracker in device pixels: the border and, unless locked, the handles and, rotating, the centre.
    void Draw(Surface& surface, const CEditView& view, bool withHandles);
    /// Draws the preview of a running drag: the outlines of the tracked objects under the pending transformation.
    void DrawPreview(Surface& surface, const CEditView& view) const;
    /// The cross through the dragged rectangle's centre, across the whole window, that a move or scale shows.
    void DrawCentreCross(Surface& surface, const CEditView& view) const;
    bool IsTracking() const { return m_bTracking; }

private:
    /// Moves the tracked parts of the owner and lets the owner take them in and lay out its stitches anew.
    void TransformTrackedParts(COutlines& owner, bool nested) const;
    /// The object whose stitches follow a change to this one.
    static COutlines& RegenerationTarget(COutlines& object);
    int HitHandle(int x, int y) const;
    bool TrackHit(CEditView& view, int x, int y);
    bool TrackHandle(int hit, CEditView& view, int x, int y);
    bool TrackRotationCentre(CEditView& view);
    /// Builds the pending transformation and the status text for the rectangle of the drag.
    void UpdatePreview(const TrackerRect& rect, CEditView& view, unsigned modifiers);
    void BuildMoveScale(const TrackerRect& rect, CEditView& view, unsigned modifiers);
    void BuildRotateSlant(const TrackerRect& rect, CEditView& view);
    void SnapMoveToGrid(CEditView& view);
    CPoint2D DesignPoint(const CEditView& view, int x, int y) const;
    /// What the envelope's point editing finds at a device point: a point or a rail's segment (the editor's codes),
    /// inside the band, or nothing.
    int HitTestEnvelope(int x, int y, const CEditView& view) const;
    /// Drags the envelope's point or segment under the press; true when there is something to apply.
    bool TrackEnvelope(CEditView& view, int x, int y);
    /// The envelope's rails straight again along the bottom and top of its source rectangle.
    void ResetEnvelope();

    int m_nMode = ModeMoveScale;
    int m_nOperation = OpPrepared;
    bool m_bMoving = false;
    bool m_bProportional = false;
    bool m_bCentreUnset = true;
    bool m_bTracking = false;
    int m_nHit = HitNothing;
    /// The edge being slanted while its replacement handle is tracked, else nothing.
    int m_nSlantHit = HitNothing;
    unsigned m_tickAtPress = 0;
    unsigned m_tickAtRelease = 0;
    double m_dRotationAngle = 0;
    CPoint2D m_ptRefHandle;
    CPoint2D m_ptRotationRef;
    CPoint2D m_ptCentre;
    CPoint2D m_ptGridRef;
    bool m_bHasGridRef = false;
    TrackerRect m_startRect;
    TrackerRect m_previewRect;
    CAffineTransformation m_pending;
    std::unique_ptr<CBridgeTransform> m_pEnvelope;
    /// Hit queries of the envelope keep what its editor picks.
    mutable std::vector<DigitizePoint*> m_envelopeSelection;
};

} // namespace corvantia
