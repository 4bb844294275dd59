// The tracker's envelope: a bridge made around the selection, whose rails the user reshapes to warp the objects.
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/special/BridgeTransform.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The envelope stands this many pixels out from the frame on every side.
constexpr int kEnvelopeMargin = 5;
constexpr int kLeftPress = 2;
constexpr int kRecalculate = 4;

} // namespace

CRectTrackerExt::CRectTrackerExt() = default;

CRectTrackerExt::~CRectTrackerExt() = default;

CRectTrackerExt::CRectTrackerExt(const CRectTrackerExt& other)
{
    *this = other;
}

CRectTrackerExt& CRectTrackerExt::operator=(const CRectTrackerExt& other)
{
    if (this == &other)
        return *this;
    std::unique_ptr<CBridgeTransform> envelope = std::move(m_pEnvelope);
    std::vector<DigitizePoint*> picked = std::move(m_envelopeSelection);
    // Every member but the envelope is a value: the defaulted copy of a tracker without one takes them all.
    m_rect = other.m_rect;
    m_nStyle = other.m_nStyle;
    m_nHandleSize = other.m_nHandleSize;
    m_bAllowInvert = other.m_bAllowInvert;
    m_bLocked = other.m_bLocked;
    m_bDisabled = other.m_bDisabled;
    m_nHandleMask = other.m_nHandleMask;
    m_tracked = other.m_tracked;
    m_nMode = other.m_nMode == ModeEnvelope ? ModeMoveScale : other.m_nMode;
    m_nOperation = other.m_nOperation;
    m_bMoving = other.m_bMoving;
    m_bProportional = other.m_bProportional;
    m_bCentreUnset = other.m_bCentreUnset;
    m_bTracking = false;
    m_nHit = other.m_nHit;
    m_nSlantHit = other.m_nSlantHit;
    m_tickAtPress = other.m_tickAtPress;
    m_tickAtRelease = other.m_tickAtRelease;
    m_dRotationAngle = other.m_dRotationAngle;
    m_ptRefHandle = other.m_ptRefHandle;
    m_ptRotationRef = other.m_ptRotationRef;
    m_ptCentre = other.m_ptCentre;
    m_ptGridRef = other.m_ptGridRef;
    m_bHasGridRef = other.m_bHasGridRef;
    m_startRect = other.m_startRect;
    m_previewRect = other.m_previewRect;
    m_pending = other.m_pending;
    return *this;
}

void CRectTrackerExt::CreateEnvelope(const CEditView& view)
{
    const TrackerRect r = m_rect.Normalized().Inflated(kEnvelopeMargin, kEnvelopeMargin);
    // Device y runs down: the bottom of the frame is the lower rail.
    const CPoint2D lowerLeft = DesignPoint(view, r.left, r.bottom);
    const CPoint2D upperRight = DesignPoint(view, r.right, r.top);
    m_pEnvelope = std::make_unique<CBridgeTransform>();
    m_pEnvelope->SetRectangle(CRect2D(lowerLeft.x, upperRight.x, lowerLeft.y, upperRight.y));
    m_envelopeSelection.clear();
}

void CRectTrackerExt::ResetEnvelope()
{
    if (!m_pEnvelope)
        return;
    m_pEnvelope->SetRectangle(m_pEnvelope->SourceRect());
    m_pEnvelope->UpdateDistortion();
    m_envelopeSelection.clear();
}

int CRectTrackerExt::HitTestEnvelope(int x, int y, const CEditView& view) const
{
    // A hit query picks and moves nothing: the view is only read.
    EditContext context{.view = const_cast<CEditView&>(view), .selection = m_envelopeSelection, .releasedAt = {}};
    context.zoom = view.GetZoomPercent();
    const CPoint2D at = DesignPoint(view, x, y);
    if (const int hit = m_pEnvelope->EditHitTest(context, at, COutlineEdit::Classify, false))
        return hit;
    switch (const int part = m_pEnvelope->EditBeginAt(at, context)) {
    case COutlineEdit::PartNothing:
        break;
    case COutlineEdit::PartSegment:
        return EditResult::kOverWireframeLine;
    default:
        return part;
    }
    return m_pEnvelope->HitTestPoint(at) ? HitInside : HitNothing;
}

bool CRectTrackerExt::TrackEnvelope(CEditView& view, int x, int y)
{
    EditContext context{.view = view, .selection = m_envelopeSelection, .releasedAt = {}};
    context.zoom = view.GetZoomPercent();
    const int result = m_pEnvelope->HitTestHandles(context, DesignPoint(view, x, y), kLeftPress, 0, 0);
    if (result != EditResult::kWireframeChange) {
        m_nOperation = OpNothing;
        return true;
    }
    // The rails changed: the objects follow them from where the last warp left them.
    m_pEnvelope->CalcWireframeAt({}, kRecalculate);
    m_pEnvelope->UpdateDistortion();
    m_nOperation = OpAffine;
    return true;
}

} // namespace corvantia
