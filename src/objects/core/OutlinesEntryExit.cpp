#include "geometry/curves/ThreePointArc.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

/// A last point closer than this to the start of its outline is taken as the start itself.
constexpr double kCloseEnough = 0.5;

/// Where sewing leaves the previous object and enters this one.
struct Connection {
    double distance = DBL_MAX;
    CPoint2D onPrevious;
    CPoint2D onThis;
};

/// The object's wireframe arrays that hold anything.
std::vector<const DigitizePtArray*> Wireframes(COutlines& object)
{
    DigitizePtArray* arrays[3] = {nullptr, nullptr, nullptr};
    object.GetRailArrays(&arrays[0], &arrays[1], &arrays[2]);
    std::vector<const DigitizePtArray*> result;
    for (const DigitizePtArray* array : arrays)
        if (array && !array->empty())
            result.push_back(array);
    return result;
}

/// The number of segments of an array's first outline: the scan stops at the first segment that ends
/// on the start of a further outline.
std::size_t FirstOutlineSegments(const DigitizePtArray& array)
{
    std::size_t segments = 0;
    for (std::size_t i = 1; i < array.size(); ++i) {
        if ((array[i].GetKind() % PointKind::SelectedOffset) == PointKind::OutlineStart)
            break;
        ++segments;
    }
    return segments;
}

bool IsUnset(const DigitizePoint* point)
{
    return !point || (point->GetX() == 32000.0 && point->GetY() == 32000.0);
}

} // namespace

int COutlines::ConnectEntryExit(COutlines* previous)
{
    if (!previous)
        return 0;
    const int previousType = previous->ObjectType();
    if (previousType == ObjectTypeCode::kWalk || previousType == ObjectTypeCode::kManual) {
        // After a walk the object is entered where it comes closest to the walk's last stitch.
        const IntPoint last = previous->GetLastStitchPoint();
        const CPoint2D from(last.x, last.y);
        Connection best;
        for (const DigitizePtArray* array : Wireframes(*this))
            for (std::size_t i = 1; i < array->size(); ++i) {
                CPoint2D nearest;
                const double d
                    = PointToSegmentDistance((*array)[i - 1].GetPoint(), (*array)[i].GetPoint(), from, nearest);
                if (d < best.distance) {
                    best.distance = d;
                    best.onThis = nearest;
                }
            }
        if (DigitizePoint* entry = GetEntryPointPtr(); entry && best.distance < DBL_MAX)
            entry->SetPoint(best.onThis);
        return 0;
    }

    Connection best;
    for (const DigitizePtArray* from : Wireframes(*previous)) {
        for (const DigitizePtArray* to : Wireframes(*this)) {
            const std::size_t fromSegments = FirstOutlineSegments(*from);
            const std::size_t toSegments = FirstOutlineSegments(*to);
            for (std::size_t i = 0; i < fromSegments; ++i) {
                const CPoint2D a = (*from)[i].GetPoint();
                const CPoint2D b = (*from)[i + 1].GetPoint();
                for (std::size_t j = 0; j < toSegments; ++j) {
                    const CPoint2D c = (*to)[j].GetPoint();
                    const CPoint2D d = (*to)[j + 1].GetPoint();
                    CPoint2D nearest[4];
                    const double distances[4]
                        = {PointToSegmentDistance(a, b, c, nearest[0]), PointToSegmentDistance(a, b, d, nearest[1]),
                            PointToSegmentDistance(c, d, a, nearest[2]), PointToSegmentDistance(c, d, b, nearest[3])};
                    const Connection pairs[4] = {{distances[0], nearest[0], c}, {distances[1], nearest[1], d},
                        {distances[2], a, nearest[2]}, {distances[3], b, nearest[3]}};
                    for (const Connection& pair : pairs)
                        if (pair.distance < best.distance)
                            best = pair;
                }
            }
        }
    }

    for (COutlines* object : {previous, this})
        if (IsUnset(object->GetEntryPointPtr()) || IsUnset(object->GetExitPointPtr()))
            object->SetDefaultEntryExit(0);
    bool set = false;
    if (DigitizePoint* exit = previous->GetExitPointPtr()) {
        exit->SetPoint(best.onPrevious);
        set = true;
    }
    if (DigitizePoint* entry = GetEntryPointPtr()) {
        entry->SetPoint(best.onThis);
        set = true;
    }
    return set ? 1 : 0;
}

int COutlines::CloseOutline(DigitizePointList& list, bool smooth)
{
    if (list.size() < 3)
        return 0;
    std::size_t startIndex = 0;
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i]->GetType() == PointKind::OutlineStart) {
            startIndex = i;
            break;
        }
    DigitizePoint* start = list[startIndex];
    DigitizePoint* last = list.back();
    DigitizePoint* startIn = nullptr;
    DigitizePoint* startOut = nullptr;
    FindAttachedAtPoint(start, &startIn, &startOut);
    DigitizePoint* lastIn = nullptr;
    DigitizePoint* lastOut = nullptr;
    FindAttachedAtPoint(last, &lastIn, &lastOut);

    const auto takeClosingHandle = [&](DigitizePoint* from) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(from, &in, &out);
        const DigitizePoint incoming = in ? *in : DigitizePoint();
        const DigitizePoint outgoing = startOut ? *startOut : DigitizePoint();
        AttachAtPoint(start, in ? &incoming : nullptr, startOut ? &outgoing : nullptr);
        list.Remove(from);
    };

    if (last->GetPoint() == start->GetPoint()) {
        takeClosingHandle(last);
        m_bClosed = 1;
        return 1;
    }
    if (smooth && !lastIn) {
        // The last point turns smooth toward the list's first point, which stands after it for the while.
        DigitizePoint* first = list.front();
        DigitizePoint* standIn = list.Append(std::make_unique<DigitizePoint>(*first));
        last->SetType(PointKind::SmoothBezier);
        UpdateNodeHandles(last, PointKind::Corner, &list);
        // A handle that the stand-in received belongs to the first point.
        if (standIn->GetId() != first->GetId()) {
            first->SetId(standIn->GetId());
            m_pointOwners[static_cast<std::uint16_t>(first->GetId())] = first;
        }
        list.RemoveBack();
        FindAttachedAtPoint(last, &lastIn, &lastOut);
        FindAttachedAtPoint(start, &startIn, &startOut);
    }
    if (!startOut || !lastIn)
        return 0;
    if (last->GetPoint().Distance(start->GetPoint()) < kCloseEnough) {
        // A last point beside the start gives way to it; the point before it becomes the last.
        takeClosingHandle(last);
        last = list.back();
        FindAttachedAtPoint(start, &startIn, &startOut);
        FindAttachedAtPoint(last, &lastIn, &lastOut);
    }
    if (smooth && startOut && lastIn && last != start) {
        const double f = 0.333 * last->GetPoint().Distance(start->GetPoint());
        const auto unit = [](CPoint2D v) {
            const double length = std::hypot(v.x, v.y);
            return length == 0 ? v : v.Scale(1.0 / length);
        };
        const CPoint2D intoStart = unit(start->GetPoint() - startOut->GetPoint());
        const CPoint2D outOfLast = unit(last->GetPoint() - lastIn->GetPoint());
        if (intoStart != CPoint2D() && outOfLast != CPoint2D()) {
            const DigitizePoint startInHandle(start->GetPoint() + intoStart.Scale(f), PointKind::BezierHandle);
            const DigitizePoint keepOut = *startOut;
            const DigitizePoint lastOutHandle(last->GetPoint() + outOfLast.Scale(f), PointKind::BezierHandle);
            const DigitizePoint keepIn = *lastIn;
            AttachAtPoint(start, &startInHandle, &keepOut);
            AttachAtPoint(last, &keepIn, &lastOutHandle);
            start->SetType(PointKind::SmoothBezier);
            last->SetType(PointKind::SmoothBezier);
        }
    }
    m_bClosed = 1;
    return 1;
}

} // namespace corvantia

namespace corvantia {

namespace {

/// Handles this close to their node count as none.
constexpr double kTinyHandle = 1.0;
/// A smooth node whose handles are opposite within this angle is left as it is.
constexpr double kAlignedAngle = 0.017453292519943295;
constexpr double kChordShare = 0.1666;

bool IsPlainNode(const DigitizePoint* point)
{
    return point && IsPointKindGroupA(point->GetType()) && point->GetType() != PointKind::SmoothBezier;
}

CPoint2D Unit(CPoint2D v)
{
    const double length = std::hypot(v.x, v.y);
    return length == 0 ? v : v.Scale(1.0 / length);
}

/// The handles of the two cubics of the curve through three points.
struct ThreePointHandles {
    CPoint2D previousOut;
    CPoint2D pointIn;
    CPoint2D pointOut;
    CPoint2D nextIn;
};

/// The two cubics of the curve through the three points; none where the points make no curve, or where the
/// curve needs more than two cubics.
std::optional<ThreePointHandles> FitThroughThree(const CPoint2D& p, const CPoint2D& m, const CPoint2D& n)
{
    // Handle, handle, the middle, handle, handle, the end.
    constexpr std::size_t kTwoCubics = 6;
    std::vector<TypedPoint> fitted;
    if (ArcToBezierPoints(p, m, n, fitted, nullptr, true, ArcHalves::Both) == 0 || fitted.size() != kTwoCubics)
        return std::nullopt;
    return ThreePointHandles{fitted[0].point, fitted[1].point, fitted[3].point, fitted[4].point};
}

double AngleBetween(CPoint2D a, CPoint2D b)
{
    const double cosine = std::clamp(a.x * b.x + a.y * b.y, -1.0, 1.0);
    return std::acos(cosine);
}

} // namespace

int COutlines::UpdateNodeHandles(DigitizePoint* point, int oldKind, DigitizePointList* list)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    if (!m_bSmoothCurves || points.empty() || !points.Contains(point))
        return 0;

    DigitizePoint* node = point;
    const short kind = point->GetType();
    if (oldKind == PointKind::OutlineStart)
        point->SetType(PointKind::OutlineStart);
    DigitizePoint* previous = nullptr;
    DigitizePoint* next = nullptr;
    GetNeighbourPoints(points, node, &previous, &next, nullptr, nullptr, nullptr);
    if (node != point)
        node->SetType(kind);
    else if (oldKind != PointKind::OutlineStart)
        point->SetType(kind);
    if (node->GetType() != PointKind::SmoothBezier)
        return 1;
    if (!previous || !next) {
        node->SetType(PointKind::Corner);
        return 1;
    }

    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    DigitizePoint* ignored = nullptr;
    FindAttachedAtPoint(node, &in, &ignored);
    FindAttachedAtPoint(point, &ignored, &out);
    CPoint2D inAt = in ? in->GetPoint() : CPoint2D();
    CPoint2D outAt = out ? out->GetPoint() : CPoint2D();
    bool hasIn = in && !(inAt.Distance(node->GetPoint()) < kTinyHandle && !out);
    bool hasOut = out && !(outAt.Distance(node->GetPoint()) < kTinyHandle && !in);

    const CPoint2D p = previous->GetPoint();
    const CPoint2D m = node->GetPoint();
    const CPoint2D n = next->GetPoint();
    const auto setHandle = [this](DigitizePoint* owner, bool incoming, CPoint2D at) {
        DigitizePoint* currentIn = nullptr;
        DigitizePoint* currentOut = nullptr;
        FindAttachedAtPoint(owner, &currentIn, &currentOut);
        const DigitizePoint handle(at, PointKind::BezierHandle);
        const DigitizePoint keepIn = currentIn ? *currentIn : handle;
        const DigitizePoint keepOut = currentOut ? *currentOut : handle;
        if (incoming)
            AttachAtPoint(owner, &handle, currentOut ? &keepOut : nullptr);
        else
            AttachAtPoint(owner, currentIn ? &keepIn : nullptr, &handle);
    };
    if (!hasIn && !hasOut) {
        if (IsPlainNode(previous) && IsPlainNode(next)) {
            // The curve through the three points gives all four handles; where the points make no curve, each
            // handle lies a sixth along its chord.
            const std::optional<ThreePointHandles> fitted = FitThroughThree(p, m, n);
            setHandle(previous, false, fitted ? fitted->previousOut : p + (m - p).Scale(kChordShare));
            setHandle(next, true, fitted ? fitted->nextIn : n - (n - m).Scale(kChordShare));
            inAt = fitted ? fitted->pointIn : m - (m - p).Scale(kChordShare);
            outAt = fitted ? fitted->pointOut : m + (n - m).Scale(kChordShare);
            hasIn = hasOut = true;
        } else if (IsPlainNode(previous)) {
            setHandle(previous, false, p + (m - p).Scale(kChordShare));
        } else if (IsPlainNode(next)) {
            setHandle(next, true, n - (n - m).Scale(kChordShare));
        }
    }
    if (!hasIn)
        inAt = (p + m).Scale(0.5);
    if (!hasOut)
        outAt = (m + n).Scale(0.5);

    const DigitizePoint newIn(inAt, PointKind::BezierHandle);
    const DigitizePoint newOut(outAt, PointKind::BezierHandle);
    AttachAtPoint(node, &newIn, &newOut);

    // A smooth node keeps its handles on one line: the handle nearer the tangent turns onto it, and the
    // point-move operation turns the other one opposite.
    const CPoint2D ua = Unit(inAt - m);
    const CPoint2D ub = Unit(outAt - m);
    if (AngleBetween(CPoint2D(-ua.x, -ua.y), ub) < kAlignedAngle)
        return 1;
    const CPoint2D s = ua + ub;
    const CPoint2D t = Unit(CPoint2D(s.y, -s.x));
    const bool turnOut = AngleBetween(ub, t) <= AngleBetween(ua, t);
    DigitizePoint* attachedIn = nullptr;
    DigitizePoint* attachedOut = nullptr;
    FindAttachedAtPoint(node, &attachedIn, &attachedOut);
    DigitizePoint* turned = turnOut ? attachedOut : attachedIn;
    if (!turned)
        return 1;
    const CPoint2D target = m + t.Scale(turned->GetPoint().Distance(m));
    const CPoint2D move = target - turned->GetPoint();
    OffsetPoint(turned, std::floor(move.x + 0.5), std::floor(move.y + 0.5));
    return 1;
}

} // namespace corvantia
