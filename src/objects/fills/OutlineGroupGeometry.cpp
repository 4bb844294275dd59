/*
 * Keeps the geometry of a fill's outline group consistent: it recalculates the wireframes of its
 * parts, caches their common rectangle, tells whether a point lies inside the fill and applies
 * transformations. CalcWireframeAt is the hub: it advances the geometry stamp and drops the cached
 * rectangle, so that the next query measures the outlines again and rebuilds the edge bins. A
 * containment query takes the rectangle with its margin, finds the band at the point's height and
 * sums the crossings of that band's edges; the area centre samples the same bins row by row.
 * Transform moves the parts first and recalculates afterwards, and code that moves points by
 * another route needs the same call before it asks for bounds or containment.
 */
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/OutlineTests.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Host.h"
#include "platform/numbers/Rounding.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Height of one band of the edge bins.
constexpr double kBinHeight = 4.0;
constexpr double kBinScale = 1.0 / kBinHeight;
/// Rows sampled for the area centre, at least.
constexpr int kLeastCentreRows = 20;

/// Coordinates of the parts are kept to a thousandth of a unit.
double ToThousandth(double v)
{
    // Halves go towards the greater value on both sides of zero: 0.0625 becomes 0.063 and -0.0625
    // becomes -0.062. A value that is already rounded stays as it is, so repeated recalculation
    // does not make points drift.
    return std::floor(v * 1000.0 + 0.5) / 1000.0;
}

void RoundPoint(DigitizePoint& point)
{
    point.SetPoint(CPoint2D(ToThousandth(point.GetX()), ToThousandth(point.GetY())));
}

// Rounds each main point together with the handles attached to it. Either handle may be absent and
// is then passed over.
void RoundMainPoints(COutlines& part)
{
    for (DigitizePoint* point : part.MainPoints()) {
        RoundPoint(*point);
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        part.FindAttachedAtPoint(point, &in, &out);
        for (DigitizePoint* handle : {in, out})
            if (handle)
                RoundPoint(*handle);
    }
}

// Floor matters below the rectangle: a point 2 units under the top value gives -0.5 and so band
// -1, where a bare cast would give band 0. IsInsideFill relies on the negative number to turn such
// points away.
int BandOf(double y, double top)
{
    return static_cast<int>(std::floor((y - top) * kBinScale));
}

} // namespace

// Pairs the outline's points with splice line ends that carry the same nonzero number, and enters
// each partner in the other's maps. The outline leads: the splice end is moved onto the outline's
// point. The maps hold plain pointers into both objects, so they hold good only until the parts
// change and CalcWireframeAt ties them again.
void COutlineGroup::TieSpliceEnds(CCmplxFillOutline& outline)
{
    bool matched = false;
    for (DigitizePoint* point : outline.MainPoints()) {
        const std::uint32_t link = point->GetData();
        if (link == 0)
            continue;
        bool pointMatched = false;
        for (const auto& splice : m_SpliceLines) {
            DigitizePointList& ends = splice->MainPoints();
            if (ends.empty())
                continue;
            // The front end is tried first, so a splice line whose two ends carry the same number
            // is tied by its front.
            DigitizePoint* end = ends.front()->GetData() == link ? ends.front()
                : ends.back()->GetData() == link                 ? ends.back()
                                                                 : nullptr;
            if (!end)
                continue;
            splice->m_pointById[static_cast<int>(link)] = point;
            splice->m_objectById[static_cast<int>(link)] = &outline;
            outline.m_pointById[static_cast<int>(link)] = end;
            outline.m_objectById[static_cast<int>(link)] = splice.get();
            end->SetPoint(point->GetPoint());
            pointMatched = true;
        }
        if (pointMatched)
            matched = true;
        else
            point->SetData(0);
    }
    if (matched)
        outline.CalcWireframeAt({}, 4);
}

// Brings all parts up to date after a change of points. The order counts: the splice lines are
// rounded and their maps emptied first, because the loop over the outlines then fills those maps
// through TieSpliceEnds.
void COutlineGroup::CalcWireframeAt(const CPoint2D& offset, int mode)
{
    // The edge bins remember the stamp they were built at. Without this step IsInsideFill would go
    // on answering from the old edges.
    ++m_nGeometryStamp;
    // Laid-out runs read back from an archive or copied from another group sew and draw this group's sequin.
    for (const auto& decorations : m_DecorativeObjects)
        decorations->m_pSequin = m_pSequin.get();
    m_pointById.clear();
    m_objectById.clear();
    for (const auto& splice : m_SpliceLines) {
        RoundMainPoints(*splice);
        splice->m_pointById.clear();
        splice->m_objectById.clear();
        if (!splice->MainPoints().empty()) {
            DigitizePoint* first = splice->MainPoints().front();
            DigitizePoint* last = splice->MainPoints().back();
            m_pointById[static_cast<int>(first->GetData())] = first;
            m_pointById[static_cast<int>(last->GetData())] = last;
        }
        splice->SetLinkedObject(GetLinkedObject());
        splice->SetTransformation(GetTransformation());
        splice->CalcWireframeAt({}, 4);
    }

    // The direction handed to the outlines comes from the first direction record, or else from the
    // first direction line, taken from its first to its last main point. A zero vector means that
    // there is none, and the outlines then keep what they have.
    CPoint2D direction;
    if (!m_DirectionEnds.empty() && !m_directionPoints.empty())
        direction = FirstDirection();
    else if (!m_auxList.empty())
        if (const auto* line = dynamic_cast<const COutlines*>(m_auxList.front().get());
            line && !line->MainPoints().empty())
            direction = line->MainPoints().back()->GetPoint() - line->MainPoints().front()->GetPoint();
    m_bBoundsValid = 0;

    // The index moves on only when the outline stays, since erasing one brings the next to the
    // same index.
    for (std::size_t i = 0; i < m_children.size();) {
        COutlines* child = m_children[i].get();
        auto* outline = dynamic_cast<CCmplxFillOutline*>(child);
        if (outline && (direction.x != 0.0 || direction.y != 0.0))
            outline->SetRelativeDirection(direction);
        child->SetLinkedObject(GetLinkedObject());
        child->SetTransformation(GetTransformation());
        child->m_pointById.clear();
        child->m_objectById.clear();
        if (child->MainPoints().size() < 2 && !IsSplitLine(child)) {
            // An outline that lost its points is no longer part of the fill, nor of the records on it.
            DeleteOutlineRecords(static_cast<int>(i));
            // The records name outlines by index, so they have to be dealt with while the index
            // still means this outline.
            m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Rounding comes before tying, so that a tied splice end takes over the rounded position.
        RoundMainPoints(*child);
        if (outline)
            TieSpliceEnds(*outline);
        child->CalcWireframeAt(offset, mode);
        ++i;
    }
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get())) {
            line->SetLinkedObject(GetLinkedObject());
            line->SetTransformation(GetTransformation());
            line->CalcWireframeAt(offset, mode);
        }
    RecalcColumnPieces();
}

// Hands one placement to the outlines, splice lines and direction lines as well as to the group.
// CalcWireframeAt hands it on again, so a part added later receives it at the next recalculation.
void COutlineGroup::SetTransformation(const CAffineTransformation* transformation)
{
    for (const auto& child : m_children)
        child->SetTransformation(transformation);
    for (const auto& splice : m_SpliceLines)
        splice->SetTransformation(transformation);
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->SetTransformation(transformation);
    CDesign::SetTransformation(transformation);
}

void COutlineGroup::CalcVectorBounds()
{
    // The parts may report their rectangles in either y order; the group keeps the greater y as its top.
    bool any = false;
    double left = 0.0;
    double right = 0.0;
    double low = 0.0;
    double high = 0.0;
    for (const auto& child : m_children) {
        CRect2D rect;
        if (!child->GetBoundingRect(rect, 0))
            continue;
        const double l = std::min(rect.left, rect.right);
        const double r = std::max(rect.left, rect.right);
        const double b = std::min(rect.top, rect.bottom);
        const double t = std::max(rect.top, rect.bottom);
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        low = any ? std::min(low, b) : b;
        high = any ? std::max(high, t) : t;
        any = true;
    }
    // Without a measurable outline the rectangle is all zero and stays marked invalid, so
    // GetBoundingRect reports failure and measures again when next asked.
    m_boundingRect = CRect2D(left, right, high, low);
    m_bBoundsValid = any ? 1 : 0;
}

// Gives the cached rectangle, measured on first use, and returns 0 with the caller's rectangle
// untouched when there is none. Bit 1 of the flags widens the copy alone: outlines from y 0 to 100
// give top 110 and bottom -10, while the cache keeps 100 and 0.
int COutlineGroup::GetBoundingRect(CRect2D& rect, int flags)
{
    if (!m_bBoundsValid)
        CalcVectorBounds();
    if (!m_bBoundsValid)
        return 0;
    rect = m_boundingRect;
    if (flags & 1) {
        constexpr double kMargin = 10.0;
        rect.left -= kMargin;
        rect.right += kMargin;
        rect.top += kMargin;
        rect.bottom -= kMargin;
    }
    return 1;
}

int COutlineGroup::GetFullBoundingRect(CRect2D& rect)
{
    if (!GetBoundingRect(rect, 1))
        return 0;
    double minX = std::min(rect.left, rect.right);
    double maxX = std::max(rect.left, rect.right);
    double minY = std::min(rect.top, rect.bottom);
    double maxY = std::max(rect.top, rect.bottom);
    auto unite = [&](const CRect2D& r) {
        minX = std::min({minX, r.left, r.right});
        maxX = std::max({maxX, r.left, r.right});
        minY = std::min({minY, r.top, r.bottom});
        maxY = std::max({maxY, r.top, r.bottom});
    };
    auto uniteFull = [&](COutlines& part) {
        CRect2D r;
        if (part.GetFullBoundingRect(r))
            unite(r);
    };
    // The handles of laid-out sequins reach beyond the outlines.
    if (IsDecorativeMode1() && GetSelectionRect() != CRect2D())
        unite(GetSelectionRect());
    for (const auto& child : m_children)
        uniteFull(*child);
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            uniteFull(*line);
    if (m_pRootFillOutline)
        uniteFull(*m_pRootFillOutline);
    rect = CRect2D(minX, maxX, maxY, minY);

    // The entry and exit marks are drawn around their points at the marker size.
    const int pointSize
        = CurrentHost().Profile().GetInt(ProfileSection::kOptions, "PointSize", COutlines::DefaultPointSize);
    const double s = 3.0 * pointSize;
    const double g = 6.0 * pointSize;
    // A mark is tested at three marker sizes but makes room for six. With a size of 2 and an entry
    // at x 3, a left edge at 0 lies beyond -3 and moves to -9. Points that are not set take no
    // room.
    for (const DigitizePoint* point : {&m_entryPoint, &m_exitPoint}) {
        if (!IsSet(*point))
            continue;
        const double x = point->GetX();
        const double y = point->GetY();
        if (rect.left > x - s)
            rect.left = x - g;
        if (rect.right < x + s)
            rect.right = x + g;
        if (rect.top < y + s)
            rect.top = y + g;
        if (rect.bottom > y - s)
            rect.bottom = y - g;
    }
    rect = CRect2D(std::trunc(rect.left), std::trunc(rect.right), std::trunc(rect.top), std::trunc(rect.bottom));
    return 1;
}

int COutlineGroup::GetInvalidateRect(CRect2D& rect)
{
    return GetFullBoundingRect(rect);
}

// Turns the group's order round: here top is the smaller y, from which the bands are counted
// upwards. The margin of GetBoundingRect is included.
bool COutlineGroup::NormalisedBounds(CRect2D& rect)
{
    if (!GetBoundingRect(rect, 1))
        return false;
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return true;
}

void COutlineGroup::RebuildEdgeBins(const CRect2D& bounds)
{
    m_nEdgeBinsKey = m_nGeometryStamp;
    // Outlines from y 0 to 100 give bounds from -10 to 110 and so 30 bands, of which the outlines
    // reach bands 2 to 27.
    m_EdgeBins.assign(static_cast<std::size_t>(std::max(0.0, (bounds.bottom - bounds.top) * kBinScale)), {});
    const int count = static_cast<int>(m_EdgeBins.size());
    for (const auto& child : m_children) {
        const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
        // Split lines do not bound the area, so their edges must not count as crossings.
        if (!outline || IsSplitLine(child.get()))
            continue;
        const DigitizePtArray& points = outline->CurvePoints();
        for (std::size_t i = 1; i < points.size(); ++i) {
            // The step from the end of one contour to the start of the next is no edge of the
            // fill.
            if (points[i].GetType() == PointKind::OutlineStart)
                continue;
            const CPoint2D& a = points[i - 1].GetPoint();
            const CPoint2D& b = points[i].GetPoint();
            const int from = BandOf(a.y, bounds.top);
            const int to = BandOf(b.y, bounds.top);
            const int low = std::min(from, to);
            const int high = std::max(from, to);
            // An edge is entered in every band it touches: one from y 0 to 9, with the bounds
            // starting at -10, goes into bands 2, 3 and 4. A query can therefore read a single
            // band and meets each edge once.
            for (int k = std::max(0, low); k <= std::min(high, count - 1); ++k)
                m_EdgeBins[static_cast<std::size_t>(k)].push_back({a, b, child.get()});
        }
    }
}

// Returns the crossing sum, not a plain yes or no, so callers compare it with 0. A sum of 2 is
// inside under the nonzero rule and outside under the odd-even rule. A rule of -1 stands for the
// group's own, and an unknown rule or a point outside the bands gives 0.
int COutlineGroup::IsInsideFill(const CPoint2D& position, int rule, const COutlines* leaveOut)
{
    if (rule == -1)
        rule = m_nFillRule;
    CRect2D bounds;
    if (!NormalisedBounds(bounds))
        return 0;
    if (m_nEdgeBinsKey != m_nGeometryStamp || m_EdgeBins.empty())
        RebuildEdgeBins(bounds);
    const int k = BandOf(position.y, bounds.top);
    if (k < 0 || k >= static_cast<int>(m_EdgeBins.size()))
        return 0;
    int sum = 0;
    for (const EdgeBin& edge : m_EdgeBins[static_cast<std::size_t>(k)])
        if (edge.outline != leaveOut)
            sum += EdgeCrossing(position, edge.a, edge.b);
    if (rule == kNonZeroRule)
        return sum;
    if (rule == kOddEvenRule)
        return (sum & 1) ? sum : 0;
    return 0;
}

// Finds the centre of the filled area, as the mean of sampled row spans weighted by their widths.
// The middle of the rectangle serves where no row has any width. With no rectangle at all, the
// caller's point comes back unchanged.
CPoint2D COutlineGroup::GetNearestOutlinePoint(CPoint2D* result, double* area)
{
    CPoint2D centre;
    CRect2D b;
    if (!NormalisedBounds(b))
        return result ? *result : centre;
    const auto left = static_cast<long long>(b.left);
    const auto right = static_cast<long long>(b.right);
    const auto top = static_cast<long long>(b.top);
    const auto bottom = static_cast<long long>(b.bottom);
    centre = CPoint2D(static_cast<double>((left + right) / 2), static_cast<double>((top + bottom) / 2));
    // Called for its effect alone: it rebuilds the edge bins if they are out of date, and the loop
    // below reads them directly.
    IsInsideFill(centre, m_nFillRule, nullptr);
    const long long n = std::max<long long>(kLeastCentreRows, (bottom - top) / 2);
    double total = 0.0;
    double xSum = 0.0;
    double ySum = 0.0;
    std::vector<double> xs;
    for (long long i = 0; i <= n; ++i) {
        const double y = static_cast<double>(top) + static_cast<double>(bottom - top) * static_cast<double>(i) / n;
        const int k = BandOf(y, b.top);
        if (k <= 0 || k >= static_cast<int>(m_EdgeBins.size()))
            continue;
        xs.clear();
        for (const EdgeBin& edge : m_EdgeBins[static_cast<std::size_t>(k)]) {
            // A band also holds edges that miss this very row. Level edges are left out too, as
            // they would divide by zero below.
            if (edge.a.y == edge.b.y || (edge.a.y - y) * (edge.b.y - y) > 0.0)
                continue;
            xs.push_back(edge.a.x + (y - edge.a.y) * (edge.b.x - edge.a.x) / (edge.b.y - edge.a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are taken in pairs, whatever the fill rule. Crossings at 0, 10, 20 and
        // 40 give spans of 10 and 20, so the row adds 30 to the total and 10 * 5 + 20 * 30 = 650
        // to the x sum.
        for (std::size_t m = 0; m + 1 < xs.size(); m += 2) {
            const double w = xs[m + 1] - xs[m];
            total += w;
            xSum += w * (xs[m] + xs[m + 1]) / 2.0;
            ySum += w * y;
        }
    }
    if (total > 0.0) {
        centre = CPoint2D(xSum / total, ySum / total);
        if (area)
            *area = 2.0 * total;
    }
    if (result)
        *result = centre;
    return centre;
}

namespace {

/// A rigid motion that takes a split's tile frame where T takes its centre and turns it as T turns its X vector,
/// so that the tile periods keep their lengths.
CAffineTransformation RigidFrameMotion(const CCmplxFillOutline& split, const CGeneralTransformation& t)
{
    const CPoint2D c = split.m_CenterTilePoint.GetPoint();
    const CPoint2D x = split.m_XTilePoint.GetPoint();
    CPoint2D c2 = c;
    CPoint2D x2 = x;
    t.TransformPoint(c2);
    t.TransformPoint(x2);
    const Vector2 before(x - c);
    const Vector2 after(x2 - c2);
    const double size = before.AngleTo(after);
    // The cross product supplies the side to which the vector turned, and the angle between the
    // vectors only the amount.
    const double angle = CrossProduct(x - c, x2 - c2) < 0.0 ? -size : size;
    // The centre goes to the origin, is turned about there and then set down where T takes it.
    // Rotating first would swing the frame around the design's origin.
    CAffineTransformation motion;
    motion.Translate(-c.x, -c.y);
    motion.Rotate(angle);
    motion.Translate(c2.x, c2.y);
    return motion;
}

} // namespace

void COutlineGroup::TransformPatternFrame(const CGeneralTransformation& transformation, int flag)
{
    if (!m_pRootFillOutline)
        return;
    // The pattern frame moves and turns with the group but keeps its two periods.
    CCmplxFillOutline& frame = *m_pRootFillOutline;
    const auto period
        = [&frame](const DigitizePoint& end) { return end.GetPoint().Distance(frame.m_CenterTilePoint.GetPoint()); };
    // The periods have to be measured before the frame is transformed, as they are restored from
    // these values.
    const double along = period(frame.m_XTilePoint);
    const double across = period(frame.m_YTilePoint);
    frame.Transform(transformation, flag);
    const CPoint2D centre = frame.m_CenterTilePoint.GetPoint();
    for (const auto& [end, kept] : {std::pair{&frame.m_XTilePoint, along}, std::pair{&frame.m_YTilePoint, across}}) {
        const double now = end->GetPoint().Distance(centre);
        // Each end is drawn back along its new direction: a period of 40 that doubling made 80 is
        // multiplied by 0.5. An end that fell onto the centre has no direction and is left there.
        if (now > 0.0)
            end->SetPoint(centre + (end->GetPoint() - centre) * (kept / now));
    }
}

// Applies a transformation to all that the group holds, then recalculates once. A transformation
// that is not affine leaves the affine pointer null, which the later steps test before they use
// it.
void COutlineGroup::Transform(const CGeneralTransformation& transformation, int flag)
{
    const auto* affine
        = transformation.IsAffine() ? static_cast<const CAffineTransformation*>(&transformation) : nullptr;
    const bool lonelyRecord = m_directionPoints.size() == 1 && m_auxList.empty();
    // Read before the record's ends move, since it is compared with the angle afterwards.
    const double angleBefore = lonelyRecord ? GetStitchAngle() : 0.0;
    g_bGroupTransformActive = 1;
    for (const auto& child : m_children) {
        auto* split = dynamic_cast<CCmplxFillOutline*>(child.get());
        // Under a plain shift the tile periods cannot change, so only other transformations need
        // the rigid motion.
        if (split && split->GetSplitKind() != SplitKind::kNone && !(affine && affine->IsPureTranslation()))
            split->Transform(RigidFrameMotion(*split, transformation), flag);
        else
            child->Transform(transformation, flag);
    }
    InvalidateRepeats();
    TransformPatternFrame(transformation, flag);
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->Transform(transformation, 0);
    for (const auto& splice : m_SpliceLines)
        splice->Transform(transformation, 0);
    // The handles kept for taking an inserted anchor back lie where the outline's handles now are.
    for (UndoInsertPoint& record : m_UndoInsertPoints)
        for (DigitizePoint* handle : {record.previousOut.get(), record.nextIn.get()})
            if (handle)
                transformation.TransformDigitizePoint(*handle);
    for (DirectionEnds& ends : m_DirectionEnds) {
        transformation.TransformPoint(ends.end1);
        transformation.TransformPoint(ends.end2);
    }
    transformation.TransformDigitizePoint(m_entryPoint);
    transformation.TransformDigitizePoint(m_exitPoint);
    CalcWireframeAt({}, 4);
    g_bGroupTransformActive = 0;

    if (m_nEditingStitches == kKeepStitchesInPlace) {
        // The objects embedded in the outlines follow every transformation; the runs placed by hand follow a
        // shift and are sewn again where they now lie, and any other transformation gives them up.
        TransformParts(transformation);
        if (affine && affine->IsPureTranslation()) {
            // The runs must be shifted first: while the in-place state is set, GenerateStitches
            // sews them where they stand instead of asking the fill engine.
            ShiftDecorationList(m_DecorativeObjects, *affine);
            GenerateStitches(1);
        } else {
            // With the state cleared, the next generation goes through the fill engine, and the
            // runs are laid out afresh.
            m_nEditingStitches = 0;
        }
    }
    // Unequal scaling along the axes tilts a slanting direction: doubling x alone turns a line
    // along (1, 1) into (2, 1), from 45 to about 27 degrees. A group whose only direction is a
    // single record gets its earlier angle back in that case. Scales that differ by 0.01 or less
    // count as equal.
    constexpr double kAngleChange = 0.017453292519943295;
    constexpr double kUnequalScale = 0.01;
    if (affine && m_directionPoints.size() == 1 && m_auxList.empty() && affine->IsAxisAligned()
        && std::abs(affine->GetScaleX() - affine->GetScaleY()) > kUnequalScale
        && std::abs(GetStitchAngle() - angleBefore) > kAngleChange)
        SetStitchAngleValue(angleBefore);
}

} // namespace corvantia
