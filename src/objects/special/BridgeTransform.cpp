/*
 * Keeps the curve points, hit area, warp and drawing of an envelope spanned between two rails.
 * SetRectangle fills the two point lists and CalcWireframeAt turns them into the outline points,
 * from which bounds, hit test, distortion and joining lines are all taken, so CalcWireframeAt has
 * to run after a rail is edited and before any of these. UpdateDistortion then moves the current
 * warp to the previous one and builds a new one, and ApplyTo replays both on an object. Since only
 * one previous warp is held, an object should be warped once after each update.
 */
#include "objects/special/BridgeTransform.h"

#include "geometry/points/PointKinds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvantia {

namespace {

constexpr ColorRef kJoinBlack = MakeColorRef(0, 0, 0);
constexpr ColorRef kJoinRed = MakeColorRef(255, 0, 0);
/// The mark of a base object whose lists hold curve points of their own.
constexpr int kExplicitCurvePoints = 1;

// Halves go up on either side of zero: 2.5 becomes 3 and -2.5 becomes -2, so neighbouring points
// keep their spacing across the origin.
CPoint2D RoundedPoint(CPoint2D p)
{
    return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)};
}

std::vector<CPoint2D> Positions(const DigitizePtArray& curve)
{
    std::vector<CPoint2D> points;
    points.reserve(curve.size());
    for (const DigitizePt& p : curve)
        points.push_back(p.GetPoint());
    return points;
}

} // namespace

CBridgeTransform::CBridgeTransform() : CVectorObject(ObjectTypeCode::kBridgeTransform)
{
    m_nDigitizingState = kExplicitCurvePoints;
}

CBridgeTransform::~CBridgeTransform() = default;

int CBridgeTransform::ObjectType() const
{
    return ObjectTypeCode::kBridgeTransform;
}

// The rails start as two corner points each, the lower one at the least y. A rectangle with left
// 10, right 0, top 30 and bottom 5 gives a source of 0 to 10 by 5 to 30, with the lower rail at y
// 5 and the upper at y 30. The distortion is left as it was until UpdateDistortion runs.
void CBridgeTransform::SetRectangle(const CRect2D& rect)
{
    // Here `top` takes the least y and `bottom` the greatest, the reverse of what GetBoundingRect
    // hands out; UpdateDistortion swaps them back for the grid.
    m_source = CRect2D(std::min(rect.left, rect.right), std::max(rect.left, rect.right),
        std::min(rect.top, rect.bottom), std::max(rect.top, rect.bottom));
    m_rail1Points.clear();
    m_rail2Points.clear();
    m_rail1Points.Append(CPoint2D(m_source.left, m_source.top), PointKind::Corner);
    m_rail1Points.Append(CPoint2D(m_source.right, m_source.top), PointKind::Corner);
    m_rail2Points.Append(CPoint2D(m_source.left, m_source.bottom), PointKind::Corner);
    m_rail2Points.Append(CPoint2D(m_source.right, m_source.bottom), PointKind::Corner);
    CalcWireframeAt({}, 4);
}

void CBridgeTransform::CalcWireframeAt(const CPoint2D& /*position*/, int /*kind*/)
{
    CalcWireframePoints(m_rail1Points, m_outlinePts1, kCurveResolution, false);
    CalcWireframePoints(m_rail2Points, m_outlinePts2, kCurveResolution, false);
    // The curve points have just changed, so bounds worked out from the earlier ones must no
    // longer be used.
    SetBoundsValid(0);
}

// The first point found sets all four sides and the later ones widen them. Without curve points
// `rect` stays untouched, so callers have to look at the result before they read it.
int CBridgeTransform::GetBoundingRect(CRect2D& rect, int /*flags*/)
{
    bool any = false;
    for (const DigitizePtArray* curve : {&m_outlinePts1, &m_outlinePts2})
        for (const DigitizePt& p : *curve) {
            const CPoint2D at = p.GetPoint();
            if (!any)
                rect = CRect2D(at.x, at.x, at.y, at.y);
            rect.left = std::min(rect.left, at.x);
            rect.right = std::max(rect.right, at.x);
            // As y points up, the top holds the larger y.
            rect.top = std::max(rect.top, at.y);
            rect.bottom = std::min(rect.bottom, at.y);
            any = true;
        }
    return any ? 1 : 0;
}

int CBridgeTransform::HitTestPoint(const CPoint2D& position)
{
    if (m_outlinePts2.empty())
        return 0;
    CRect2D bounds;
    // A cheap way out before the polygon is built; a point exactly on the box's edge goes on to
    // the full test.
    if (GetBoundingRect(bounds, 0)
        && (position.x < bounds.left || position.x > bounds.right || position.y < bounds.bottom
            || position.y > bounds.top))
        return 0;
    // The band's outline: along the lower rail, back along the upper one.
    std::vector<CPoint2D> polygon = Positions(m_outlinePts1);
    const std::vector<CPoint2D> upper = Positions(m_outlinePts2);
    // The upper rail is added from its end to its start, so the polygon runs round the band
    // instead of crossing itself, and the modulo below closes it along the left joining line.
    polygon.insert(polygon.end(), upper.rbegin(), upper.rend());
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const CPoint2D& a = polygon[i];
        const CPoint2D& b = polygon[(i + 1) % polygon.size()];
        // Level edges cannot cross the level ray that runs from the point towards larger x, and
        // skipping them also keeps the division below from dividing by zero.
        if (a.y == b.y || std::max(a.x, b.x) < position.x)
            continue;
        // An end exactly at the point's height counts as lying below the ray, so a corner that the
        // outline passes through on its way up or down is met by one of its two edges, not by
        // both.
        if ((a.y > position.y) == (b.y > position.y))
            continue;
        const double crossX = a.x + (position.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (crossX < position.x)
            continue;
        winding += a.y < position.y ? 1 : -1;
    }
    return winding != 0 ? 1 : 0;
}

DigitizePointList* CBridgeTransform::GetEditList(int kind)
{
    if (kind == kLowerRailList)
        return &m_rail1Points;
    if (kind == kUpperRailList)
        return &m_rail2Points;
    return nullptr;
}

// The order matters: the old distortion and its set flag are copied before they are replaced.
// After the first call m_bPreviousSet is still false, so ApplyTo has nothing to take back; from
// the second call on it is true.
void CBridgeTransform::UpdateDistortion()
{
    m_previous = m_distortion;
    m_previous.m_nInverted = 1;
    m_bPreviousSet = m_bDistortionSet;
    m_bDistortionSet = true;
    const std::vector<CPoint2D> lower = Positions(m_outlinePts1);
    const std::vector<CPoint2D> upper = Positions(m_outlinePts2);
    // The grid's rectangle has its larger y on top, which the lower rail stands for.
    const CRect2D band(m_source.left, m_source.right, m_source.bottom, m_source.top);
    CDistortionTransformation::GridSetup setup;
    setup.secondPoints = &lower;
    setup.firstPoints = &upper;
    setup.rect = &band;
    setup.perspective = m_bFlip != 0;
    // The grid is set up on a fresh object, so nothing from the earlier setup, which now lives in
    // m_previous, carries over.
    m_distortion = CDistortionTransformation();
    m_distortion.SetupGrid(setup);
    m_previousEnvelope = m_envelope;
    m_previousEnvelope.backward = true;
    // The same rails, band and flip flag as the grid above; the two descriptions have to change
    // together.
    m_envelope = DistortionEnvelope{upper, lower, band, false, m_bFlip != 0};
}

void CBridgeTransform::ToggleFlip()
{
    m_bFlip = m_bFlip ? 0 : 1;
    UpdateDistortion();
}

// Taking the old warp back must come first, because the new envelope is measured from the source
// rectangle and not from the shape the object was last bent into.
void CBridgeTransform::ApplyTo(COutlines& object) const
{
    if (m_bPreviousSet)
        object.ApplyDistortion(m_previousEnvelope);
    object.ApplyDistortion(m_envelope);
}

void CBridgeTransform::DrawEntryExitMarks(
    COutlineDrawParams& params, int /*force*/, const CGeneralTransformation* transformation)
{
    Surface* surface = params.m_pSurface;
    CRenderer3d* renderer = params.m_pRenderer;
    if (!surface && !renderer)
        return;
    // The surface is switched only when it does the drawing itself, as a renderer takes precedence
    // when both are given. In the other case Copy is just a filler, since the mode is put back
    // under the same condition at the end.
    const RasterMode raster = surface && !renderer ? surface->SetRasterMode(RasterMode::NotXor) : RasterMode::Copy;
    // Both rails are drawn as selected whatever the caller had set; the caller's value is put back
    // straight after them.
    const int selected = std::exchange(params.m_nSelected, 1);
    DrawWireframe(m_rail1Points, m_outlinePts1, params, this, transformation);
    DrawWireframe(m_rail2Points, m_outlinePts2, params, this, transformation);
    params.m_nSelected = selected;
    const ColorRef colour = m_bFlip ? kJoinRed : kJoinBlack;
    const auto end = [&](const DigitizePtArray& curve, bool last) {
        CPoint2D p = last ? curve.back().GetPoint() : curve.front().GetPoint();
        if (transformation)
            transformation->TransformPoint(p);
        return RoundedPoint(p);
    };
    // `end` reads the first and last point of a curve, which an empty curve does not have. The
    // first pass joins the starts of the rails, the second their ends.
    if (!m_outlinePts1.empty() && !m_outlinePts2.empty())
        for (const bool last : {false, true}) {
            const CPoint2D from = end(m_outlinePts1, last);
            const CPoint2D to = end(m_outlinePts2, last);
            if (renderer) {
                renderer->DrawLine(
                    params, from, to, static_cast<std::int32_t>(colour), CRenderer3d::StippleNone, false);
                continue;
            }
            const int zoom = params.m_nZoom;
            const auto logical = [zoom](const CPoint2D& p) {
                // Zoom is a percentage applied in whole numbers: 101 at zoom 150 gives 15150 / 100
                // = 151. The points were rounded before, so the cast itself drops no fraction.
                return SurfacePoint{static_cast<int>(p.x) * zoom / 100, static_cast<int>(p.y) * zoom / 100};
            };
            surface->SetPen(Pen{colour, 1, PenStyle::Solid});
            surface->MoveTo(logical(from));
            surface->LineTo(logical(to));
        }
    if (surface && !renderer)
        surface->SetRasterMode(raster);
}

} // namespace corvantia
