/*
 * Works out the area to redraw for an object, its sub-selection, its picked points or copies of
 * its decorations. Rectangles begin in design units, may be widened by a margin, are scaled by the
 * zoom to logical units and pass through the surface's transform to device units.
 * `GetInvalidateRect` hands over to `InvalidateSubSelection` when outlines are picked; both leave
 * their result in `m_deviceRect`, whereas `GetPointsRect` answers through its argument.
 * `GetFullBoundingRect` stays in design units and takes in linked objects.
 */
#include "objects/core/Outlines.h"

#include "objects/core/DecorativeOutput.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/SequinObject.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvantia {

namespace {

/// Zoom percentage at which design and logical units are the same.
constexpr int kFullZoom = 100;
/// Logical units that the invalidation rectangle of a small object spans at least.
constexpr int kMinimumSpan = 80;
/// Design units, at full zoom, of the widening for thick drawing and of the frame round a sub-selection.
constexpr double kMarginAtFullZoom = 1000.0;
constexpr double kSubSelectionFrameAtFullZoom = 500.0;

// The margin shrinks as the view is enlarged, but rounding up keeps it at 1 or more: 1000 at zoom
// 300 is 3.33 and gives 4. The zoom must be positive, which `GetInvalidateRect` and `GetDrawRect`
// check before they come here.
int MarginFor(double amountAtFullZoom, int zoom)
{
    return static_cast<int>(std::ceil(amountAtFullZoom / zoom));
}

/// A design value in logical units: zoom * v / 100 in whole numbers.
int Scaled(double value, int zoom)
{
    // The fraction is dropped before multiplying, and the division drops its own: 12.9 at zoom 150
    // gives 12 * 150 / 100 = 18. The product is formed in `long long` so that large coordinates do
    // not overflow an `int`.
    return static_cast<int>(static_cast<long long>(value) * zoom / kFullZoom);
}

SurfaceRect ScaledRect(const CRect2D& rect, int zoom)
{
    return {Scaled(rect.left, zoom), Scaled(rect.top, zoom), Scaled(rect.right, zoom), Scaled(rect.bottom, zoom)};
}

SurfacePoint ToDevice(const SurfaceMatrix& m, int x, int y)
{
    return {static_cast<int>(std::lround(m.m11 * x + m.m21 * y + m.dx)),
        static_cast<int>(std::lround(m.m12 * x + m.m22 * y + m.dy))};
}

/// Maps both corners to device units, as they come.
SurfaceRect ToDevice(const Surface& surface, const SurfaceRect& rect)
{
    // A transform that mirrors an axis swaps the sides, so callers that unite or widen the result
    // put it through `Ordered` first.
    const SurfaceMatrix m = surface.CurrentTransform();
    const SurfacePoint a = ToDevice(m, rect.left, rect.top);
    const SurfacePoint b = ToDevice(m, rect.right, rect.bottom);
    return {a.x, a.y, b.x, b.y};
}

/// A device rectangle with its sides in order.
SurfaceRect Ordered(const SurfaceRect& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
        std::max(rect.top, rect.bottom)};
}

/// A rectangle without width or height gets one unit on each side of it.
SurfaceRect OpenedIfFlat(SurfaceRect rect)
{
    // Sides both at 7 become 6 and 8, so the rectangle covers something.
    if (rect.left == rect.right) {
        --rect.left;
        ++rect.right;
    }
    if (rect.top == rect.bottom) {
        --rect.top;
        ++rect.bottom;
    }
    return rect;
}

// Both rectangles need their sides in order, or the minimum and maximum would pick the wrong ones.
SurfaceRect United(const SurfaceRect& a, const SurfaceRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

/// Brings a small scaled rectangle to the least span, widening it evenly about its centre; the top holds
/// the larger y.
SurfaceRect WithMinimumSpan(SurfaceRect rect)
{
    // Half of what is lacking goes to each side: 10 to 40 spans 30, lacks 50 and becomes -15 to
    // 65.
    if (rect.right - rect.left < kMinimumSpan) {
        const int add = (kMinimumSpan - (rect.right - rect.left)) / 2;
        rect.left -= add;
        rect.right += add;
    }
    if (rect.top - rect.bottom < kMinimumSpan) {
        const int add = (kMinimumSpan - std::abs(rect.top - rect.bottom)) / 2;
        rect.top += add;
        rect.bottom -= add;
    }
    return rect;
}

/// The square one unit round a point, its position truncated to whole numbers.
SurfaceRect UnitSquare(const CPoint2D& position)
{
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    return {x - 1, y - 1, x + 1, y + 1};
}

SurfaceRect Widened(const SurfaceRect& rect, int by)
{
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

} // namespace

// Covers the selected points together with the neighbours on both sides, since the curve between
// them changes with the point. Without a selection, a positive zoom or a point found in one of the
// lists, the answer is 0 and `rect` stays as it was.
int COutlines::GetPointsRect(SurfaceRect& rect, const COutlineDrawParams& params)
{
    if (!params.m_pSelection || params.m_nZoom <= 0)
        return 0;
    bool any = false;
    SurfaceRect covered;
    const auto cover = [&](const DigitizePoint* point) {
        if (!point)
            return;
        // The object's transformation is applied to a copy of the position, so the point itself
        // does not move.
        CPoint2D position = point->GetPoint();
        if (m_pTransformation)
            m_pTransformation->TransformPoint(position);
        const SurfaceRect square = UnitSquare(position);
        covered = any ? United(covered, square) : square;
        any = true;
    };
    // Handles count only if they are among the points of `params` themselves.
    const auto coverWithHandles = [&](const DigitizePoint* point) {
        cover(point);
        if (const BezierStruct* handles = point ? FindHandles(point) : nullptr)
            for (const DigitizePoint* handle : {handles->m_pIn.get(), handles->m_pOut.get()})
                if (handle && ContainsPoint(params, handle))
                    cover(handle);
    };
    for (DigitizePoint* selected : *params.m_pSelection)
        for (const DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points}) {
            DigitizePoint* point = selected;
            DigitizePoint* previous = nullptr;
            DigitizePoint* next = nullptr;
            if (!GetNeighbourPoints(*list, point, &previous, &next, nullptr, nullptr, nullptr))
                continue;
            // At the end of an open list a neighbour can be null, which `cover` passes over.
            for (const DigitizePoint* each : {selected, previous, next})
                coverWithHandles(each);
            // The first list that knows the point settles it, main points before the rails.
            break;
        }
    if (!any)
        return 0;
    const SurfaceRect scaled{Scaled(covered.left, params.m_nZoom), Scaled(covered.top, params.m_nZoom),
        Scaled(covered.right, params.m_nZoom), Scaled(covered.bottom, params.m_nZoom)};
    // Without a surface the logical units stand as device units. The sides are ordered before
    // widening, because a reversed side would be moved inwards.
    const SurfaceRect device = params.m_pSurface ? ToDevice(*params.m_pSurface, scaled) : scaled;
    // The markers drawn on the points reach their size in pixels round them.
    rect = Ordered(Widened(Ordered(device), params.m_nPointSize));
    return 1;
}

// Fills `m_deviceRect` and answers 1, or answers 0 for a zoom that is not positive or an object
// without a bounding rectangle. A sub-selection takes precedence over the whole object.
int COutlines::GetInvalidateRect(const Surface& surface, int zoom, int margin)
{
    if (zoom <= 0)
        return 0;
    if (!m_SubSelection.empty())
        return InvalidateSubSelection(surface, zoom, margin);
    if (ObjectType() != ObjectTypeCode::kColorChange) {
        // The list starts again with this object alone, and the outline tree works out its own
        // rectangles. A colour change does neither.
        m_invalidateList = {this};
        if (m_pRootFillOutline)
            m_pRootFillOutline->GetInvalidateRect(surface, zoom, margin);
    }
    CRect2D rect;
    if (!GetBoundingRect(rect, 0))
        return 0;
    m_dPenMargin = 0.0;
    if (margin) {
        InflateEmptyRect(rect, MarginFor(kMarginAtFullZoom, zoom));
        // Twice the amount used for the rectangle: at zoom 200 the widening is 5 and the pen
        // margin 10. Without `margin` it stays at the 0 set above, so no earlier value lingers.
        m_dPenMargin = MarginFor(2.0 * kMarginAtFullZoom, zoom);
    }
    // Rectangles given the other way up are turned first, so that the least span applies to them as well.
    const SurfaceRect scaled = WithMinimumSpan(ScaledRect(Normalized(rect), zoom));
    // Flat sides are opened last, as a shrinking transform can bring two sides onto the same
    // device unit.
    m_deviceRect = OpenedIfFlat(ToDevice(surface, scaled));
    return 1;
}

// Gives each selected item its own device rectangle and this object the union of them. Items
// without a bounding rectangle are passed over and keep the one they had.
int COutlines::InvalidateSubSelection(const Surface& surface, int zoom, int margin)
{
    m_invalidateList = m_SubSelection;
    bool any = false;
    SurfaceRect total;
    for (COutlines* item : m_SubSelection) {
        CRect2D rect;
        if (!item->GetBoundingRect(rect, 0))
            continue;
        if (margin)
            InflateEmptyRect(rect, MarginFor(kMarginAtFullZoom, zoom));
        item->m_deviceRect = OpenedIfFlat(Ordered(ToDevice(surface, ScaledRect(Normalized(rect), zoom))));
        total = any ? United(total, item->m_deviceRect) : item->m_deviceRect;
        any = true;
    }
    // The frame is added in device units, after the mapping and whether or not `margin` is set: at
    // zoom 100 it is 5 on each side.
    const int frame = MarginFor(kSubSelectionFrameAtFullZoom, zoom);
    m_deviceRect = {total.left - frame, total.top - frame, total.right + frame, total.bottom + frame};
    return 1;
}

// Covers the decoration copies whose handles are listed in `sources`. If none matches, the answer
// is 0 and the stored rectangle stays.
int COutlines::GetDrawRect(const Surface& surface, int zoom, const std::vector<DigitizePoint*>& sources, int margin)
{
    if (zoom <= 0)
        return 0;
    std::vector<CDecorativeObjects*> collections;
    GetDecorationList(*this, collections);
    RectUnion covered;
    const DigitizePoint* lastSource = nullptr;
    for (CDecorativeObjects* collection : collections)
        for (const auto& item : collection->m_copies) {
            // Handles are matched by address, so `sources` must point to the handles inside the
            // copies, not to equal points.
            if (std::find(sources.begin(), sources.end(), &item->m_handle) == sources.end())
                continue;
            CRect2D rect;
            if (item->GetStitchBounds(rect))
                covered.Add(rect);
            // A sequin covers its face about the place of its handle.
            const CSequinObject* sequin = collection->m_pSequin;
            // A face without positive width and height adds nothing to the area.
            if (sequin && sequin->m_shapeRect.Width() > 0 && sequin->m_shapeRect.Height() > 0) {
                const SequinRect face = sequin->m_shapeRect.CentredOn(item->m_handle.GetPoint());
                covered.Add(CRect2D(face.left, face.right, face.bottom, face.top));
            }
            lastSource = &item->m_handle;
        }
    if (!lastSource)
        return 0;
    // A copy can match without giving any bounds; the steps below then start from a default
    // rectangle.
    CRect2D rect = covered.Any() ? Normalized(covered.Get()) : CRect2D();
    m_dPenMargin = 0.0;
    if (margin) {
        InflateEmptyRect(rect, MarginFor(kMarginAtFullZoom, zoom));
        m_dPenMargin = MarginFor(2.0 * kMarginAtFullZoom, zoom);
    }
    m_deviceRect = OpenedIfFlat(ToDevice(surface, ScaledRect(rect, zoom)));
    // Remembers the last match in the order of the collections, not in that of `sources`.
    m_pLastDrawSource = lastSource;
    return 1;
}

// Unites the object's own rectangle with those of its linked objects. An object without bounds can
// still answer 1 through a linked one, and `rect` is normalised whenever the answer is 1.
int COutlines::GetFullBoundingRect(CRect2D& rect)
{
    bool found = GetBoundingRect(rect, 1) != 0;
    OutlineList linked;
    CollectLinkedObject(linked);
    if (!linked.empty()) {
        RectUnion all;
        if (found)
            all.Add(Normalized(rect));
        for (COutlines* object : linked) {
            CRect2D own;
            if (object && object->GetBoundingRect(own, 1))
                all.Add(Normalized(own));
        }
        // Decided anew from the union, since either the object or a linked one may have supplied
        // the only rectangle.
        found = all.Any();
        if (found)
            rect = all.Get();
    }
    if (found)
        rect = Normalized(rect);
    return found ? 1 : 0;
}

} // namespace corvantia
