#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/DistortionTransformation.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/FillOutline.h"
#include "platform/numbers/Rounding.h"

#include <cmath>

namespace corvantia {

namespace {

void TransformList(const CGeneralTransformation& t, DigitizePointList& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        t.TransformDigitizePoint(*list[i]);
}

void TransformArray(const CGeneralTransformation& t, std::vector<DigitizePt>& points)
{
    for (DigitizePt& point : points)
        t.TransformDigitizePoint(point);
}

void TransformStitches(const CGeneralTransformation& t, StitchArray& stitches)
{
    for (CExpandedPoint& stitch : stitches)
        stitch.SetPoint2D(t.TransformCopy(stitch.GetPoint2D()));
}

/// A shape-changing transformation turns the second handle kind into plain handles.
bool KeepsHandleShape(const CGeneralTransformation& t)
{
    const auto* affine = dynamic_cast<const CAffineTransformation*>(&t);
    return !affine || affine->IsConformal();
}

} // namespace

void COutlines::SetTransformation(const CAffineTransformation* transformation)
{
    m_pTransformation = transformation;
    if (m_pRootFillOutline)
        m_pRootFillOutline->SetTransformation(transformation);
}

void COutlines::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    if (pointsOnly) {
        for (DigitizePtArray* wireframe : {&m_outlinePts0, &m_outlinePts1, &m_outlinePts2})
            TransformArray(transformation, *wireframe);
        return;
    }
    for (DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
        TransformList(transformation, *list);
    const bool plainHandles = transformation.IsAffine() && !KeepsHandleShape(transformation);
    for (auto& [id, handles] : m_pointObjects) {
        for (DigitizePoint* handle : {handles->m_pIn.get(), handles->m_pOut.get()}) {
            if (!handle)
                continue;
            if (plainHandles && handle->GetType() == PointKind::HandlePoint)
                handle->SetType(PointKind::BezierHandle);
            transformation.TransformDigitizePoint(*handle);
        }
    }
    // The lists kept for the other input mode move too, so that switching back finds them where the object is.
    for (DigitizePointList& kept : m_curveLists)
        TransformList(transformation, kept);
    for (auto& attached : m_AttachedObjects)
        attached->Transform(transformation, 0);
}

void COutlines::TransformParts(const CGeneralTransformation& transformation)
{
    if (m_pRootFillOutline)
        for (const auto& embedded : m_pRootFillOutline->m_EmbeddedObjects)
            embedded->Transform(transformation, 0);
    if (m_nEditingStitches != kKeepStitchesInPlace)
        for (StitchArray* stitches : {&m_stitches, &m_tieInStitches, &m_tieOffStitches})
            TransformStitches(transformation, *stitches);
    UpdateSequinOutput();
}

void COutlines::ApplyDistortion(const DistortionEnvelope& envelope)
{
    CDistortionTransformation distortion;
    distortion.SetupGrid(envelope);
    Transform(distortion, 0);
}

void COutlines::FitToRect(const CRect2D& target, const CRect2D& source, int /*mode*/)
{
    CAffineTransformation fit;
    fit.MapRectToRect(target, source);
    Transform(fit, 0);
}

void COutlines::ApplyTrackerChange(const CRect2D& oldRect, const CRect2D& newRect, int moveOnly, int mode)
{
    if (!moveOnly) {
        FitToRect(oldRect, newRect, mode);
        return;
    }
    Move(oldRect.left - newRect.left, oldRect.top - newRect.top);
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
}

namespace {

constexpr int kFullZoom = 100;

/// A device length on one axis in logical units of the surface, whatever the axis' direction.
int DeviceLengthToLogical(int length, double scale)
{
    return scale == 0.0 ? length : RoundToInt(length / std::fabs(scale));
}

/// A device point in logical units of the surface, through the inverse of its transform.
IntPoint DeviceToLogical(const SurfaceMatrix& m, int x, int y)
{
    const double det = m.m11 * m.m22 - m.m12 * m.m21;
    if (det == 0.0)
        return {x, y};
    const double px = x - m.dx;
    const double py = y - m.dy;
    return {RoundToInt((m.m22 * px - m.m21 * py) / det), RoundToInt((-m.m12 * px + m.m11 * py) / det)};
}

/// Logical units in design units at a zoom percentage, in whole units.
int LogicalToDesign(int value, int zoom)
{
    return value * kFullZoom / zoom;
}

} // namespace

void COutlines::ApplyTrackerChangeInView(
    const Surface& surface, const SurfaceRect& oldRect, const SurfaceRect& newRect, int zoom, int mode)
{
    if (zoom <= 0)
        return;
    const SurfaceMatrix m = surface.CurrentTransform();
    const bool sameSize = oldRect.right - oldRect.left == newRect.right - newRect.left
        && oldRect.bottom - oldRect.top == newRect.bottom - newRect.top;
    if (sameSize) {
        // Device y runs downwards and design y upwards.
        const int dx = DeviceLengthToLogical(oldRect.left - newRect.left, m.m11);
        const int dy = DeviceLengthToLogical(newRect.top - oldRect.top, m.m22);
        Move(LogicalToDesign(dx, zoom), LogicalToDesign(dy, zoom));
        CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        return;
    }
    const auto toDesign = [&](const SurfaceRect& r) {
        const IntPoint topLeft = DeviceToLogical(m, r.left, r.top);
        const IntPoint bottomRight = DeviceToLogical(m, r.right, r.bottom);
        CRect2D rect;
        rect.left = LogicalToDesign(topLeft.x, zoom);
        rect.top = LogicalToDesign(topLeft.y, zoom);
        rect.right = LogicalToDesign(bottomRight.x, zoom);
        rect.bottom = LogicalToDesign(bottomRight.y, zoom);
        return rect;
    };
    FitToRect(toDesign(oldRect), toDesign(newRect), mode);
}

void COutlines::Move(double dx, double dy)
{
    CAffineTransformation translation;
    translation.Translate(dx, dy);
    if (GetEditingStitches() && !TransformsItsStitches())
        TransformParts(translation);
    Transform(translation, 0);
}

void COutlines::MirrorAt(double x)
{
    CAffineTransformation mirror;
    mirror.MirrorX(x);
    if (GetEditingStitches() && !TransformsItsStitches())
        TransformParts(mirror);
    Transform(mirror, 0);
}

CPoint2D COutlines::RotationCentre(const CPoint2D* centre)
{
    if (centre)
        return *centre;
    CRect2D rect;
    GetBoundingRect(rect, 0);
    return {static_cast<double>(TruncateToInt((rect.left + rect.right) / 2)),
        static_cast<double>(TruncateToInt((rect.top + rect.bottom) / 2))};
}

void COutlines::Rotate(double angle, const CPoint2D* centre)
{
    CAffineTransformation rotation;
    rotation.RotateAbout(angle, RotationCentre(centre));
    if (GetEditingStitches() && !TransformsItsStitches())
        TransformParts(rotation);
    Transform(rotation, 0);
}

void COutlines::Scale(double xFactor, double yFactor, const CPoint2D* centre)
{
    const CPoint2D about = RotationCentre(centre);
    CAffineTransformation scaling;
    scaling.Translate(-about.x, -about.y);
    scaling.Scale(xFactor, yFactor);
    scaling.Translate(about.x, about.y);
    Transform(scaling, 0);
}

void COutlines::ReflectPoint(const MirrorDescription& mirror, CPoint2D& point)
{
    const CPoint2D c = mirror.centre;
    if (mirror.acrossVertical)
        point.x = c.x - (point.x - c.x);
    if (mirror.acrossHorizontal)
        point.y = c.y - (point.y - c.y);
    if (mirror.acrossDiagonal) {
        const CPoint2D relative = point - c;
        point = CPoint2D(relative.y, relative.x) + c;
    }
}

} // namespace corvantia
