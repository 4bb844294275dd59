/*
 * Keeps a pair of rails along which content is bent, with a pivot and a rotation handle for
 * turning the whole. m_Transformation maps the source rectangle m_rcSource onto the band between
 * the rails and needs PrepareBand() again after the rails change. Dragging works by comparison:
 * CalcWireframeAt() finds a handle away from its start copy, and ApplyDrag() carries the rails
 * along from their own start copies. RefitObject() then bends the content to the new rails, and
 * SnapshotRails() makes the present state the next start.
 */
#include "objects/columns/TransGuide.h"

#include "geometry/points/VectorMath.h"
#include "geometry/transform/DistortionTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/host/Surface.h"
#include "platform/serial/Archive.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvantia {

namespace {

/// Every older program version stores the guide's one layout.
constexpr std::uint16_t kGuideDownLevel[] = {2, 2, 2, 2, 2, 2, 2};
constexpr std::uint32_t kOldSchema = 1;
constexpr int kRecalculate = 4;
/// The rotation handle sits this far beyond the first rail's edge, and for a zoom this many units at 100 %.
constexpr double kHandleMargin = 30.0;
constexpr double kZoomHandleMargin = 5000.0;
constexpr double kBoundsMargin = 3.0;
constexpr double kProgramPi = 3.141592654;
constexpr int kAngleText = CTransGuide::kAngleText;
/// Selection hints of a rectangle selection.
constexpr int kHintSelected = 45400;
constexpr int kHintDeselected = 45401;
/// Cursor codes.
constexpr int kCursorPivot = 1;
constexpr int kCursorRotate = 2;
constexpr int kCursorPoint = 3;
constexpr int kCursorCurvePoint = 4;
constexpr int kCursorSegment = 5;
constexpr int kCursorMove = 8;
constexpr int kCursorNone = -1;

constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
constexpr ColorRef kMagenta = MakeColorRef(255, 0, 255);
constexpr ColorRef kGreen = MakeColorRef(0, 255, 0);

/// A whole number, rounded half away from zero.
double RoundAway(double value)
{
    return std::trunc(value + std::copysign(0.5, value));
}

std::vector<CPoint2D> Positions(const DigitizePtArray& rail)
{
    std::vector<CPoint2D> points;
    points.reserve(rail.size());
    for (const DigitizePt& p : rail)
        points.push_back(p.GetPoint());
    return points;
}

// Here top becomes the smaller y and bottom the larger, the opposite of what
// CTransGuide::GetBoundingRect() returns; Inside() counts on this form.
CRect2D Normalised(const CRect2D& rect)
{
    return {std::min(rect.left, rect.right), std::max(rect.left, rect.right), std::min(rect.top, rect.bottom),
        std::max(rect.top, rect.bottom)};
}

bool Inside(const CRect2D& normalised, const CPoint2D& p)
{
    return p.x >= normalised.left && p.x <= normalised.right && p.y >= normalised.top && p.y <= normalised.bottom;
}

// Works in single precision. Callers that divide by the result test it for 0 first.
float FloatDistance(const CPoint2D& a, const CPoint2D& b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// zoom is a percentage: at 50, a coordinate of 150 lands on pixel 75.
SurfacePoint Scaled(const CPoint2D& p, int zoom)
{
    const double scale = zoom / 100.0;
    return {static_cast<int>(std::floor(p.x * scale + 0.5)), static_cast<int>(std::floor(p.y * scale + 0.5))};
}

} // namespace

const CRuntimeClass CTransGuide::classRecord{"CTransGuide", VersionableSchema | CTransGuide::CurrentSchema,
    &CreateInstance<CTransGuide>, &CColumn2::classRecord, kGuideDownLevel};

const CRuntimeClass* CTransGuide::GetRuntimeClass() const
{
    return &classRecord;
}

// Start copies equal to the handles mean that no drag is under way, so the first CalcWireframeAt()
// does not take a difference for one.
CTransGuide::CTransGuide()
    : CColumn2(kTypeCode), m_Pivot(CPoint2D(), PointKind::Corner), m_RotateHandle(CPoint2D(), PointKind::Curve),
      m_MoveHandle(CPoint2D(), PointKind::Corner), m_nMarkerSize(m_nPointSize)
{
    TakeHandleStarts();
}

CTransGuide::~CTransGuide() = default;

void CTransGuide::TakeHandleStarts()
{
    m_PivotStart = m_Pivot;
    m_RotateHandleStart = m_RotateHandle;
    m_MoveHandleStart = m_MoveHandle;
}

// Remembers the rail ends by address: start and end of the first rail, then of the second. Both
// rails must hold a point, and this has to run again once the lists are refilled.
void CTransGuide::SetCorners()
{
    m_Corners = {m_rail1Points.front(), m_rail1Points.back(), m_rail2Points.front(), m_rail2Points.back()};
}

std::vector<DigitizePoint*> CTransGuide::RailPoints() const
{
    std::vector<DigitizePoint*> points(m_rail1Points.begin(), m_rail1Points.end());
    points.insert(points.end(), m_rail2Points.begin(), m_rail2Points.end());
    return points;
}

// The band works on copies of the wireframe positions, so later changes to the rails do not reach
// it until it is prepared again.
void CTransGuide::PrepareBand(CTransformation& band, const DigitizePtArray& first, const DigitizePtArray& second) const
{
    band.m_rect = m_rcSource;
    band.m_first.points.clear();
    band.m_second.points.clear();
    for (const DigitizePt& p : first)
        band.m_first.points.push_back({p.GetPoint().x, p.GetPoint().y, 0.0});
    for (const DigitizePt& p : second)
        band.m_second.points.push_back({p.GetPoint().x, p.GetPoint().y, 0.0});
    band.Prepare();
}

// One unit is added on each side, so even a rectangle with no extent yields a band of 2 by 2. For
// x from 0 to 100 and y from 0 to 50, the rails run from -1 to 101, the first at y = -1 and the
// second at y = 51.
void CTransGuide::InitFromRect(const CRect2D& rect)
{
    const CRect2D r = Normalised(rect);
    const double left = r.left - 1.0;
    const double right = r.right + 1.0;
    const double top = r.top - 1.0;
    const double bottom = r.bottom + 1.0;
    InitFromRails({{left, top}, {right, top}}, {{left, bottom}, {right, bottom}}, CRect2D(left, right, top, bottom));
}

// Both lists must hold a point, as SetCorners() reads their ends. The wireframe is computed by the
// base class directly, since the override here would first look for a dragged handle.
void CTransGuide::InitFromRails(
    const std::vector<CPoint2D>& first, const std::vector<CPoint2D>& second, const CRect2D& source)
{
    m_rail1Points.clear();
    m_rail2Points.clear();
    m_Corners = {};
    m_rcSource = source;

    m_nDigitizeRail = ColumnRail::kFirst;
    for (const CPoint2D& p : first)
        m_rail1Points.Append(p, PointKind::Corner);
    CColumn2::CalcWireframeAt({}, kRecalculate);
    m_bShowWireframeLines = 1;
    m_bShowWireframePoints = 1;
    m_nDigitizeRail = ColumnRail::kSecond;
    for (const CPoint2D& p : second)
        m_rail2Points.Append(p, PointKind::Corner);
    m_bRailsGiven = 1;
    CColumn2::CalcWireframeAt({}, kRecalculate);
    SetCorners();

    // The band comes before the handles because SetHandlesFromRect() sends their positions through
    // it.
    PrepareBand(m_Transformation, m_outlinePts1, m_outlinePts2);
    m_AppliedRail1 = m_outlinePts1;
    m_AppliedRail2 = m_outlinePts2;
    CRect2D bounds;
    GetBoundingRect(bounds, 0);
    SetHandlesFromRect(bounds.left, bounds.bottom, bounds.right, bounds.top);
    m_rcGuide = bounds;
}

// The pivot starts as the centre of the upright rectangle and the handle as the middle of its
// low-y edge; both are then bent with the band. The handle is pushed 30 units further out, so 50
// from the pivot becomes 80. If both fall on one spot there is no direction to push in and it
// stays.
void CTransGuide::SetHandlesFromRect(double left, double top, double right, double bottom)
{
    const double minX = std::min(left, right);
    const double maxX = std::max(left, right);
    const double minY = std::min(top, bottom);
    const double maxY = std::max(top, bottom);
    CPoint2D pivot(std::trunc((minX + maxX) / 2.0), std::trunc((minY + maxY) / 2.0));
    CPoint2D handle(pivot.x, minY);
    m_Transformation.TransformPointEx(pivot, nullptr, nullptr);
    m_Transformation.TransformPointEx(handle, nullptr, nullptr);
    const CPoint2D v = handle - pivot;
    const float length = FloatDistance(handle, pivot);
    if (length > 0.0f)
        handle = pivot + v + v * (kHandleMargin / length);
    m_Pivot = DigitizePoint(pivot, PointKind::Corner);
    m_RotateHandle = DigitizePoint(handle, PointKind::Curve);
    TakeHandleStarts();
}

// The margin shrinks as the zoom grows, which keeps the distance on screen the same: 50 units at
// 100 percent, 25 at 200.
void CTransGuide::SetHandlesForZoom(int zoom)
{
    const CRect2D& r = m_rcSource;
    CPoint2D pivot(std::trunc((r.left + r.right) / 2.0), std::trunc((r.top + r.bottom) / 2.0));
    CPoint2D handle(pivot.x, std::min(r.top, r.bottom));
    m_Transformation.TransformPointEx(pivot, nullptr, nullptr);
    m_Transformation.TransformPointEx(handle, nullptr, nullptr);
    const CPoint2D v = handle - pivot;
    const float length = FloatDistance(handle, pivot);
    if (length > 0.0f)
        handle = pivot + v + v * (kZoomHandleMargin / std::max(1, zoom) / length);
    m_Pivot.SetPoint(pivot);
    m_RotateHandle.SetPoint(handle);
    TakeHandleStarts();
}

// Works from positions saved when the drag began, so repeated calls within one drag do not add up.
// The move handle takes precedence, then a rotation handle moved about a resting pivot; a pivot
// moved by itself takes the rotation handle along and leaves the rails alone.
void CTransGuide::ApplyDrag()
{
    const std::vector<DigitizePoint*> points = RailPoints();
    // The copies are taken on the first call of a drag, when SnapshotRails() has left the list
    // empty, or when the number of points has changed.
    if (m_DragStartPoints.size() != points.size()) {
        m_DragStartPoints.clear();
        for (const DigitizePoint* point : points)
            m_DragStartPoints.push_back(*point);
    }
    const CPoint2D pivot = m_Pivot.GetPoint();
    const CPoint2D pivotStart = m_PivotStart.GetPoint();
    const CPoint2D handle = m_RotateHandle.GetPoint();
    const CPoint2D handleStart = m_RotateHandleStart.GetPoint();
    if (m_MoveHandle.GetPoint() != m_MoveHandleStart.GetPoint()) {
        const CPoint2D offset = m_MoveHandle.GetPoint() - m_MoveHandleStart.GetPoint();
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i]->SetPoint(m_DragStartPoints[i].GetPoint() + offset);
        m_Pivot.SetPoint(pivotStart + offset);
        m_RotateHandle.SetPoint(handleStart + offset);
        return;
    }
    if (pivot == pivotStart && handle != handleStart) {
        // a runs from handle to pivot but b from pivot to handle, so an unturned handle gives c =
        // -1 and s = 0, and the point formula below returns each start position. For a quarter
        // turn c is 0, acos gives 90 degrees, and the angle kept is 180 - 90 = 90, signed by s.
        const CPoint2D a = pivot - handle;
        const CPoint2D b = handleStart - pivotStart;
        const float lengths = FloatDistance(a, CPoint2D()) * FloatDistance(b, CPoint2D());
        if (lengths == 0.0f)
            return;
        const float c = static_cast<float>(DotProduct(a, b)) / lengths;
        const float s = static_cast<float>(CrossProduct(a, b)) / lengths;
        // Single-precision rounding can push c slightly past 1, where acos has no result.
        const double angle = std::acos(std::clamp(static_cast<double>(c), -1.0, 1.0));
        m_dAngle = s > 0.0f ? kProgramPi - angle : -(kProgramPi - angle);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CPoint2D d = pivot - m_DragStartPoints[i].GetPoint();
            points[i]->SetPoint(pivot + CPoint2D(s * d.y + c * d.x, c * d.y - s * d.x));
        }
        // DrawGuide() shows the angle once and clears this flag.
        m_bShowAngle = 1;
        return;
    }
    if (pivot != pivotStart)
        m_RotateHandle.SetPoint(handleStart + (pivot - pivotStart));
}

// Emptying the saved points and renewing the handle starts closes the current drag, so the next
// one begins from here.
void CTransGuide::SnapshotRails()
{
    m_AppliedRail1 = m_outlinePts1;
    m_AppliedRail2 = m_outlinePts2;
    m_DragStartPoints.clear();
    TakeHandleStarts();
}

// The content first gets the envelope of the rails last applied, with the last field true, then
// that of the present rails with it false. On entry the applied rails must therefore still be
// those of the previous refit; the snapshot at the end readies them for the next.
void CTransGuide::RefitObject(COutlines& content)
{
    const CRect2D source = m_rcSource;
    content.ApplyDistortion({Positions(m_AppliedRail1), Positions(m_AppliedRail2), source, true});
    PrepareBand(m_Transformation, m_outlinePts1, m_outlinePts2);
    content.ApplyDistortion({Positions(m_outlinePts1), Positions(m_outlinePts2), source, false});
    content.CalcWireframeAt({}, kRecalculate);
    content.GenerateStitches(1);
    CalcWireframeAt({}, kRecalculate);
    CRect2D bounds;
    GetBoundingRect(bounds, 0);
    SnapshotRails();
}

void CTransGuide::ScaleCorners(const CRect2D& newRect, const CRect2D& oldRect)
{
    const auto oldWidth = static_cast<long long>(std::abs(oldRect.Width()));
    const auto oldHeight = static_cast<long long>(std::abs(oldRect.Height()));
    // A rectangle without width or height gives no factor: the corners stay.
    if (oldWidth == 0 || oldHeight == 0 || !m_Corners[0])
        return;
    const auto kx = static_cast<float>(static_cast<long long>(std::abs(newRect.Width())) / oldWidth);
    const auto ky = static_cast<float>(static_cast<long long>(std::abs(newRect.Height())) / oldHeight);
    // The four old positions are read before the first is written, since each edge vector needs
    // two of them.
    const CPoint2D c0 = m_Corners[0]->GetPoint();
    const CPoint2D c1 = m_Corners[1]->GetPoint();
    const CPoint2D c2 = m_Corners[2]->GetPoint();
    const CPoint2D c3 = m_Corners[3]->GetPoint();
    const CPoint2D e1 = c1 - c0;
    const CPoint2D e2 = c3 - c2;
    const CPoint2D f1 = c2 - c0;
    const CPoint2D f2 = c3 - c1;
    // Each end takes half of the growth: with a factor of 2 across, hx is 0.5, and an edge from 0
    // to 100 becomes -50 to 150.
    const double hx = (kx - 1.0f) / 2.0f;
    const double hy = (ky - 1.0f) / 2.0f;
    // Rounded half up, so that corners at negative coordinates stay where a factor of one leaves them.
    const auto whole = [](const CPoint2D& p) { return CPoint2D(std::floor(p.x + 0.5), std::floor(p.y + 0.5)); };
    m_Corners[0]->SetPoint(whole(c0 - e1 * hx - f1 * hy));
    m_Corners[1]->SetPoint(whole(c1 + e1 * hx - f2 * hy));
    m_Corners[2]->SetPoint(whole(c2 - e2 * hx + f1 * hy));
    m_Corners[3]->SetPoint(whole(c3 + e2 * hx + f2 * hy));
}

// Handles and rails shift together, and the renewed starts keep the next CalcWireframeAt() from
// taking the shift for a drag.
void CTransGuide::OffsetGuide(float dx, float dy)
{
    const CPoint2D offset(dx, dy);
    m_Pivot.SetPoint(m_Pivot.GetPoint() + offset);
    m_RotateHandle.SetPoint(m_RotateHandle.GetPoint() + offset);
    for (DigitizePoint* point : RailPoints())
        point->SetPoint(point->GetPoint() + offset);
    SnapshotRails();
}

// The mean of the gaps at the two ends: 40 and 60 give 50. What the rails do in between is not
// measured.
double CTransGuide::GetMeanHeight() const
{
    if (m_rail1Points.empty() || m_rail2Points.empty())
        return 0.0;
    const float start = FloatDistance(m_rail1Points.front()->GetPoint(), m_rail2Points.front()->GetPoint());
    const float end = FloatDistance(m_rail1Points.back()->GetPoint(), m_rail2Points.back()->GetPoint());
    return (start + end) / 2.0f;
}

// Measured straight from end to end of each rail, so bends do not lengthen it.
double CTransGuide::GetMeanLength() const
{
    if (m_rail1Points.empty() || m_rail2Points.empty())
        return 0.0;
    const float first = FloatDistance(m_rail1Points.front()->GetPoint(), m_rail1Points.back()->GetPoint());
    const float second = FloatDistance(m_rail2Points.front()->GetPoint(), m_rail2Points.back()->GetPoint());
    return (first + second) / 2.0f;
}

// The entries of m_Corners are null until the rails are set, so a null point would otherwise match
// one.
bool CTransGuide::IsCorner(const DigitizePoint* point) const
{
    return point && std::find(m_Corners.begin(), m_Corners.end(), point) != m_Corners.end();
}

// Corners are remembered by address in m_Corners, and the pivot, rotation and move handles are
// members rather than list entries, so none of these may be removed.
int CTransGuide::DeletePointIfFree(DigitizePoint* point)
{
    if (!point || point == &m_Pivot || point == &m_RotateHandle || point == &m_MoveHandle || IsCorner(point))
        return 0;
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        if (rail->Contains(point)) {
            AttachHandles(point, nullptr, nullptr);
            rail->Remove(point);
            return 1;
        }
    return 0;
}

// The selection is emptied in either case, since after a deletion it could hold points that no
// longer exist. Only a guide with an owning lettering refits content.
int CTransGuide::DeleteSelectedPoints(std::vector<DigitizePoint*>& selection)
{
    int deleted = 0;
    for (DigitizePoint* point : selection)
        deleted |= DeletePointIfFree(point);
    selection.clear();
    if (!deleted)
        return 0;
    CalcWireframeAt({}, kRecalculate);
    if (m_pOwnerLettering)
        RefitObject(*m_pOwnerLettering);
    return 1;
}

// Replaces the selection and returns a hint: selected if a point was caught, deselected if the old
// selection was merely dropped, 0 if there was nothing to drop either.
int CTransGuide::SelectRailPoints(const CRect2D& rect, std::vector<DigitizePoint*>& selection)
{
    const CRect2D r = Normalised(rect);
    int result = 0;
    if (!selection.empty()) {
        selection.clear();
        result = kHintDeselected;
    }
    for (DigitizePoint* point : RailPoints()) {
        const CPoint2D p = point->GetPoint();
        if (Inside(r, CPoint2D(std::floor(p.x + 0.5), std::floor(p.y + 0.5))))
            selection.push_back(point);
    }
    return selection.empty() ? result : kHintSelected;
}

// Where both markers overlap, the rotation handle wins, being tested last.
DigitizePoint* CTransGuide::HitTestPivotHandles(const CPoint2D& position, int zoom)
{
    const auto over = [&](const DigitizePoint& handle) {
        return COutlineEdit::MarkerContains(handle.GetType(), handle.GetPoint(), false, m_nMarkerSize, zoom, position);
    };
    DigitizePoint* found = over(m_Pivot) ? &m_Pivot : nullptr;
    if (over(m_RotateHandle))
        found = &m_RotateHandle;
    return found;
}

bool CTransGuide::HitTestCorners(const CPoint2D& position, int zoom) const
{
    for (const DigitizePoint* corner : m_Corners)
        if (corner
            && COutlineEdit::MarkerContains(
                corner->GetType(), corner->GetPoint(), false, m_nMarkerSize, zoom, position))
            return true;
    return false;
}

// A point on a rail is reported before the rail itself, and the rail before the area between. The
// handles are tested ahead of the check against m_rcGuide because the rotation handle can lie
// outside it.
int CTransGuide::GetCursorCode(const CPoint2D& position, int zoom)
{
    if (DigitizePoint* handle = HitTestPivotHandles(position, zoom))
        return handle == &m_Pivot ? kCursorPivot : kCursorRotate;
    if (!Inside(Normalised(m_rcGuide), position))
        return kCursorNone;
    for (const DigitizePoint* point : RailPoints())
        if (COutlineEdit::MarkerContains(point->GetType(), point->GetPoint(), false, m_nMarkerSize, zoom, position))
            return point->GetType() == PointKind::Curve ? kCursorCurvePoint : kCursorPoint;
    // Half a marker in document units: 12 pixels at 200 percent give 12 * 100 / 200 / 2 = 3.
    const double reach = static_cast<double>(m_nMarkerSize) * 100.0 / std::max(1, zoom) / 2.0;
    for (const DigitizePtArray* rail : {&m_outlinePts1, &m_outlinePts2})
        for (std::size_t i = 1; i < rail->size(); ++i) {
            CPoint2D foot;
            if (PointToSegmentDistance((*rail)[i - 1].GetPoint(), (*rail)[i].GetPoint(), position, foot) <= reach)
                return kCursorSegment;
        }
    PrepareBand(m_Transformation, m_outlinePts1, m_outlinePts2);
    // Taking the position back to the source turns the test for a bent band into one for an
    // upright rectangle. A position that cannot be taken back counts as outside.
    CPoint2D source = position;
    if (!m_Transformation.InverseTransform(source))
        return kCursorNone;
    return Inside(Normalised(m_rcSource), source) ? kCursorMove : kCursorNone;
}

// Ends pair with ends, inner points by index and only with inner points. With 5 points on the hit
// rail and 3 on the other, index 1 finds index 1, index 2 finds nothing, as the other rail ends
// there, and index 4 finds the last. A partner already selected still gives 1.
int CTransGuide::SelectPartnerPoint(const DigitizePoint* hit, std::vector<DigitizePoint*>& selection)
{
    const int first = m_rail1Points.IndexOf(hit);
    const int second = m_rail2Points.IndexOf(hit);
    if (first < 0 && second < 0)
        return 0;
    const DigitizePointList& own = first >= 0 ? m_rail1Points : m_rail2Points;
    const DigitizePointList& other = first >= 0 ? m_rail2Points : m_rail1Points;
    const int index = first >= 0 ? first : second;
    if (other.empty())
        return 0;
    DigitizePoint* partner = nullptr;
    if (index == 0)
        partner = other.front();
    else if (static_cast<std::size_t>(index) + 1 == own.size())
        partner = other.back();
    else if (static_cast<std::size_t>(index) + 1 < other.size())
        partner = other[static_cast<std::size_t>(index)];
    if (!partner)
        return 0;
    if (std::find(selection.begin(), selection.end(), partner) == selection.end())
        selection.push_back(partner);
    return 1;
}

// Returned in pixels. The margin is the marker size in document units: at 200 percent a marker of
// 12 needs 6 units, which scale back to 12 pixels.
CRect2D CTransGuide::GetInvalidateRect(int zoom)
{
    CRect2D rect;
    GetBoundingRect(rect, 0);
    const double m = static_cast<double>(m_nMarkerSize) * 100.0 / std::max(1, zoom);
    const CPoint2D a = m_Pivot.GetPoint();
    const CPoint2D b = m_RotateHandle.GetPoint();
    rect.left = std::min({rect.left, a.x - m, b.x - m});
    rect.right = std::max({rect.right, a.x + m, b.x + m});
    rect.top = std::max({rect.top, a.y + m, b.y + m});
    rect.bottom = std::min({rect.bottom, a.y - m, b.y - m});
    const double scale = zoom / 100.0;
    return {rect.left * scale, rect.right * scale, rect.top * scale, rect.bottom * scale};
}

// The pivot and rotation handle are not rail points, so they go through a grid set up here. Their
// starts follow, or the next CalcWireframeAt() would take the bend for a drag.
void CTransGuide::ApplyDistortion(const DistortionEnvelope& envelope)
{
    COutlines::ApplyDistortion(envelope);
    CDistortionTransformation distortion;
    distortion.SetupGrid(envelope);
    distortion.TransformDigitizePoint(m_Pivot);
    distortion.TransformDigitizePoint(m_RotateHandle);
    m_PivotStart = m_Pivot;
    m_RotateHandleStart = m_RotateHandle;
}

// The edges are sorted before the margin of 3 is added, so it widens the box however the base
// class orders them; top ends up as the larger y.
int CTransGuide::GetBoundingRect(CRect2D& rect, int flags)
{
    if (!CColumn2::GetBoundingRect(rect, flags))
        return 0;
    rect = CRect2D(std::min(rect.left, rect.right) - kBoundsMargin, std::max(rect.left, rect.right) + kBoundsMargin,
        std::max(rect.top, rect.bottom) + kBoundsMargin, std::min(rect.top, rect.bottom) - kBoundsMargin);
    return 1;
}

// The handles alone tell whether there is something to apply; position and kind are not used.
// Their starts are not renewed here, so each call during a drag works from the same beginning.
void CTransGuide::CalcWireframeAt(const CPoint2D& /*position*/, int /*kind*/)
{
    const bool dragged = m_Pivot.GetPoint() != m_PivotStart.GetPoint()
        || m_RotateHandle.GetPoint() != m_RotateHandleStart.GetPoint()
        || m_MoveHandle.GetPoint() != m_MoveHandleStart.GetPoint();
    if (dragged)
        ApplyDrag();
    CColumn2::CalcWireframeAt({}, kRecalculate);
}

void CTransGuide::FitToRect(const CRect2D& target, const CRect2D& source, int /*mode*/)
{
    // A temporary guide whose rails follow the target while its rectangle is the source, so its
    // band maps source to target.
    CTransGuide fitted;
    fitted.InitFromRect(target);
    fitted.m_Transformation.m_rect = source;
    fitted.m_Transformation.Prepare();
    const double scaleX = source.Width() > 0.0 ? target.Width() / source.Width() : 1.0;
    const double scaleY = source.Height() > 0.0 ? target.Height() / source.Height() : 1.0;
    // The handle keeps its offset from the pivot, scaled per axis: going from a width of 100 to
    // 150, an x offset of 20 becomes 30.
    const CPoint2D offset = m_RotateHandle.GetPoint() - m_Pivot.GetPoint();
    const CPoint2D scaled(offset.x * scaleX, offset.y * scaleY);

    // ApplyDistortion() moves the pivot along with the rails, so it is first taken back through
    // the band; it is carried from source to target after the refit.
    CPoint2D pivot = m_Pivot.GetPoint();
    fitted.m_Transformation.InverseTransform(pivot);
    m_Pivot.SetPoint(pivot);
    ApplyDistortion({Positions(fitted.m_outlinePts1), Positions(fitted.m_outlinePts2), source, false});
    CColumn2::CalcWireframeAt({}, kRecalculate);
    if (m_pOwnerLettering)
        RefitObject(*m_pOwnerLettering);
    pivot = m_Pivot.GetPoint();
    fitted.m_Transformation.TransformPointEx(pivot, nullptr, nullptr);
    m_Pivot.SetPoint(pivot);
    m_RotateHandle.SetPoint(pivot + scaled);
    TakeHandleStarts();
}

// Turns rails, pivot and handle by an angle in radians. With no centre given, the middle of the
// source rectangle is used, carried through the freshly prepared band to its place between the
// rails.
void CTransGuide::Rotate(double angle, const CPoint2D* centre)
{
    CPoint2D c;
    if (centre) {
        c = *centre;
    } else {
        c = CPoint2D(std::trunc((m_rcSource.left + m_rcSource.right) / 2.0),
            std::trunc((m_rcSource.top + m_rcSource.bottom) / 2.0));
        PrepareBand(m_Transformation, m_outlinePts1, m_outlinePts2);
        m_Transformation.TransformPointEx(c, nullptr, nullptr);
    }
    const auto cosine = static_cast<float>(std::cos(angle));
    const auto sine = static_cast<float>(std::sin(angle));
    const auto turn = [&](DigitizePoint& point) {
        // The offset from the centre is rounded, not the final position: (10, 0) at a quarter turn
        // becomes (0, 10).
        const CPoint2D d = point.GetPoint() - c;
        const double rx = cosine * d.x - sine * d.y;
        const double ry = sine * d.x + cosine * d.y;
        point.SetPoint(CPoint2D(c.x + RoundAway(rx), c.y + RoundAway(ry)));
    };
    for (DigitizePoint* point : RailPoints())
        turn(*point);
    turn(m_Pivot);
    turn(m_RotateHandle);
    TakeHandleStarts();
    CColumn2::CalcWireframeAt({}, kRecalculate);
}

void CTransGuide::Mirror(const MirrorDescription& mirror)
{
    for (DigitizePoint* point : RailPoints()) {
        CPoint2D p = point->GetPoint();
        ReflectPoint(mirror, p);
        point->SetPoint(p);
    }
    // Calling the base class keeps the handles, not yet mirrored at this point, out of the
    // recalculation.
    CColumn2::CalcWireframeAt({}, kRecalculate);
    for (DigitizePoint* handle : {&m_Pivot, &m_RotateHandle}) {
        CPoint2D p = handle->GetPoint();
        ReflectPoint(mirror, p);
        handle->SetPoint(p);
    }
    m_PivotStart = m_Pivot;
    m_RotateHandleStart = m_RotateHandle;
}

void CTransGuide::GenerateStitches(int /*reason*/)
{
    m_stitches.clear();
}

// Writes the current layout and reads that or the old one. The column part carries its own schema
// number: the archive's object schema is set to it for CColumn2::Serialize() and put back
// afterwards.
void CTransGuide::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (ar.IsStoring() && schema != CurrentSchema)
        throw CArchiveException(CArchiveException::badIndex, "transition guide: layout cannot be written");
    if (ar.IsLoading() && schema != CurrentSchema && schema != kOldSchema)
        throw CArchiveException(CArchiveException::badSchema, "transition guide: unknown layout");
    std::uint32_t columnSchema = ar.IsStoring() ? ar.StoreSchemaOf(CColumn2::classRecord) & ~VersionableSchema : 0;
    if (ar.IsStoring())
        ar << columnSchema;
    else
        ar >> columnSchema;
    ar.SetObjectSchema(columnSchema);
    CColumn2::Serialize(ar);
    ar.SetObjectSchema(schema);

    // Stored as whole numbers in the order left, top, right, bottom, while CRect2D takes left,
    // right, top, bottom: 0, 10, 100, 60 is read back as CRect2D(0, 100, 10, 60).
    std::int32_t source[4] = {static_cast<std::int32_t>(m_rcSource.left), static_cast<std::int32_t>(m_rcSource.top),
        static_cast<std::int32_t>(m_rcSource.right), static_cast<std::int32_t>(m_rcSource.bottom)};
    if (ar.IsStoring()) {
        for (std::int32_t value : source)
            ar << value;
    } else {
        if (schema == kOldSchema) {
            // The old layout has two doubles and four integers ahead of the rectangle, which must
            // be read to reach it.
            double ignored = 0.0;
            std::int32_t rect[4] = {};
            ar >> ignored >> ignored;
            for (std::int32_t& value : rect)
                ar >> value;
            m_rcGuide = CRect2D();
        }
        for (std::int32_t& value : source)
            ar >> value;
        m_rcSource = CRect2D(source[0], source[2], source[1], source[3]);
    }
    m_bShowWireframeLines = 1;
    m_bShowWireframePoints = 1;
    m_bRailsGiven = 1;
    if (ar.IsStoring())
        return;
    // SetCorners() reads both ends of each rail, so an empty rail has to stop the loading here.
    if (m_rail1Points.empty() || m_rail2Points.empty())
        throw CArchiveException(CArchiveException::badSchema, "transition guide: a rail is missing");
    SetCorners();
    m_Transformation.m_rect = m_rcSource;
    // The band needs the wireframe, so that is computed first; the snapshot comes last to hold the
    // finished rails.
    CalcWireframeAt({}, kRecalculate);
    PrepareBand(m_Transformation, m_outlinePts1, m_outlinePts2);
    SnapshotRails();
}

// In NotXor mode, drawing the same shape a second time brings back what was under it. The
// surface's former raster mode is restored at the end.
void CTransGuide::DrawGuide(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const int zoom = params.m_nZoom;
    if (m_bShowAngle) {
        char text[64];
        // Cut to whole degrees, so 45.9 shows as 45.
        const int degrees = static_cast<int>(std::trunc(m_dAngle * 180.0 / kProgramPi));
        std::snprintf(text, sizeof text, LookupText(kAngleText).c_str(), degrees);
        if (params.m_pView)
            params.m_pView->ShowSizeStatus(text, 1);
        m_bShowAngle = 0;
    }
    const RasterMode previous = surface->SetRasterMode(RasterMode::NotXor);
    const auto polyline = [&](const DigitizePtArray& rail) {
        std::vector<SurfacePoint> points;
        for (const DigitizePt& p : rail)
            points.push_back(Scaled(p.GetPoint(), zoom));
        surface->Polyline(points);
    };
    const auto line = [&](const CPoint2D& a, const CPoint2D& b) {
        const SurfacePoint points[] = {Scaled(a, zoom), Scaled(b, zoom)};
        surface->Polyline(points);
    };
    const auto selected = [&](const DigitizePoint* point) {
        return params.m_pSelection
            && std::find(params.m_pSelection->begin(), params.m_pSelection->end(), point) != params.m_pSelection->end();
    };
    surface->SetPen(Pen{kRed, 1, PenStyle::Solid});
    polyline(m_outlinePts1);
    for (const DigitizePoint* point : m_rail1Points)
        DrawGuidePoint(params, *point, selected(point));
    if (!m_outlinePts2.empty() && !m_outlinePts1.empty()) {
        surface->SetPen(Pen{kBlack, 1, PenStyle::Solid});
        line(m_outlinePts1.front().GetPoint(), m_outlinePts2.front().GetPoint());
        surface->SetPen(Pen{kRed, 1, PenStyle::Solid});
        polyline(m_outlinePts2);
        // The side joining the far ends is drawn only once both rails are given.
        if (m_bRailsGiven) {
            surface->SetPen(Pen{kBlack, 1, PenStyle::Solid});
            line(m_outlinePts2.back().GetPoint(), m_outlinePts1.back().GetPoint());
        }
        for (const DigitizePoint* point : m_rail2Points)
            DrawGuidePoint(params, *point, selected(point));
    }
    surface->SetPen(Pen{kMagenta, 1, PenStyle::Solid});
    DrawHandle(params, m_Pivot);
    DrawHandle(params, m_RotateHandle);
    surface->SetPen(Pen{kMagenta, 1, PenStyle::Solid});
    line(m_Pivot.GetPoint(), m_RotateHandle.GetPoint());
    surface->SetRasterMode(previous);
}

// Selection outranks the corner mark in the choice of fill, and the type picks the shape: a circle
// for curve points, a triangle for the rest. The surface must not be null, which DrawGuide() has
// checked.
void CTransGuide::DrawGuidePoint(COutlineDrawParams& params, const DigitizePoint& point, bool selected)
{
    if (&point == &m_Pivot || &point == &m_RotateHandle) {
        DrawHandle(params, point);
        return;
    }
    Surface& surface = *params.m_pSurface;
    surface.SetPen(Pen{kMagenta, 1, PenStyle::Solid});
    if (selected)
        surface.SetBrush(Brush{kMagenta, BrushStyle::Solid});
    else if (IsCorner(&point))
        surface.SetBrush(Brush{kBlack, BrushStyle::Solid});
    else
        surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
    const SurfacePoint at = Scaled(point.GetPoint(), params.m_nZoom);
    // Division comes before multiplication and drops fractions: a marker of 10 gives 10 / 3 * 2 =
    // 6.
    const int m = m_nMarkerSize;
    if (point.GetType() == PointKind::Curve) {
        surface.Ellipse(SurfaceRect{at.x - m / 2, at.y - m / 2, at.x + m / 2, at.y + m / 2});
        return;
    }
    // A triangle pointing down: its apex below the point, its base above it.
    const SurfacePoint triangle[]
        = {{at.x, at.y - m / 3 * 2}, {at.x - m / 2, at.y + m / 3}, {at.x + m / 2, at.y + m / 3}};
    surface.Polygon(triangle);
}

// The pivot is recognised by its address and filled green, another handle red. A marker of 12
// gives half = 8, a square 16 pixels wide.
void CTransGuide::DrawHandle(COutlineDrawParams& params, const DigitizePoint& handle)
{
    Surface& surface = *params.m_pSurface;
    surface.SetPen(Pen{kMagenta, 1, PenStyle::Solid});
    surface.SetBrush(Brush{&handle == &m_Pivot ? kGreen : kRed, BrushStyle::Solid});
    const SurfacePoint at = Scaled(handle.GetPoint(), params.m_nZoom);
    const int half = m_nMarkerSize / 3 + 4;
    surface.Rectangle(SurfaceRect{at.x - half, at.y - half, at.x + half, at.y + half});
}

} // namespace corvantia
