/*
 * Writes walks, single lines and fill outlines as coded points, either keeping the digitised curve
 * points or flattening curves into straight pieces. The unflattened writers are small state
 * machines that take curve points two at a time and choose codes by what came before. The
 * flattening writers stay one point behind: a pending point is held until the next one shows
 * whether a straight piece, a Bezier segment or a curve run follows, and curve points gather in a
 * run until a corner ends it. Bezier handles come from the owner object, so it has to be set
 * before writing if they are to count.
 */
#include "objects/condensed/DavOutput.h"

#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"
#include "platform/numbers/Rounding.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace corvantia {

namespace {

using namespace CondensedCode;

/// Flattening tolerances: the squared chord error of Bezier and spline pieces.
constexpr double kBezierMaxSquared = 1600.0;
// The limits are squares: 4096 stands for 64 units and 1600 for 40, so a fill outline follows its
// splines more closely than a walk does.
constexpr double kSplineMaxSquared = 4096.0;
constexpr double kFillSplineMaxSquared = 1600.0;
constexpr int kBezierSampleCount = 16;
/// The three-point arc of a fill outline is sampled every 20 units.
constexpr double kArcStepFactor = 20.0;
/// At or below this spacing a flattened curve keeps the points that leave its shape within one unit.
constexpr double kEvenSpacingThreshold = 5.0;
constexpr double kThinningTolerance = 1.0;
/// Single-line switch records: the line's start and end, its length and its side.
constexpr int kSinglelineSwitch = 21;
constexpr int kSinglelineLength = 18;
constexpr int kSinglelineSide = 22;

bool IsCornerLike(int type)
{
    return IsPointKindGroupA(type) != 0;
}

/// The points that a curve run is made of: curve points, through which a spline runs, and the handles of Bezier
/// curves kept in the list itself.
bool IsCurveType(int type)
{
    return type == PointKind::Curve || type == PointKind::BezierHandle;
}

// Keeps corners and curve points; handles and outline starts are not points of the line itself.
bool IsOutlinePoint(const DigitizePoint* p)
{
    return p->GetType() == PointKind::Corner || p->GetType() == PointKind::Curve;
}

// The cast is unchecked, so the record must be one that AppendPoint made; function records in the
// same list are of other types.
void SetCode(CEmbData& record, int code)
{
    static_cast<CCondensedPoint&>(record).Function(code);
}

DigitizePt Pt(const DigitizePoint& p)
{
    return DigitizePt(p.GetPoint(), p.GetType());
}

/// The curve run through the points as a polyline that ends on the run's last point: a spline through them, or
/// for a run of handles the Bezier curves they shape.
DigitizePtArray InterpolateRun(const DigitizePtArray& run, double maxSquared, bool bezier = false)
{
    // The run must not be empty, as its last point is read below. That point is always at the back
    // of the result, which lets callers remove it and write it later with the code it needs.
    DigitizePtArray out;
    if (bezier)
        BezierPointsToPolyline(run, out, 0, maxSquared, kBezierSampleCount);
    else
        SplinePointsToPolyline(run, out, static_cast<int>(run.size()), nullptr, maxSquared);
    out.push_back(run.back());
    return out;
}

} // namespace

OutlinePoints PointsOf(const DigitizePointList& list)
{
    return OutlinePoints(list.begin(), list.end());
}

void DavOutputStruct::AppendPoint(CondensedList& list, int code, const IntPoint& p)
{
    list.push_back(std::make_unique<CCondensedPoint>(code, p));
}

void DavOutputStruct::AppendPoint(CondensedList& list, int code, const CPoint2D& p)
{
    // Rounding to whole units happens here, so callers can work in exact coordinates up to this
    // call.
    AppendPoint(list, code, IntPoint{RoundToInt(p.x), RoundToInt(p.y)});
}

std::uint16_t DavOutputStruct::Pack14(int v)
{
    // The high seven bits move up by one place so that each byte stays below 128: 300 is 2 * 128 +
    // 44 and becomes 0x022C. Values outside 0..16383 do not fit and have to be clamped before the
    // call.
    return static_cast<std::uint16_t>(((v >> 7) << 8) | (v & 0x7F));
}

int DavOutputStruct::MaxStitchValue(int maxStitchLength)
{
    // The product is formed in 64 bits, since ten times a large int would overflow before the
    // clamp could act. A length of 121 gives 1211; one of 300000000 gives the largest int.
    constexpr std::int64_t kFactor = 10;
    const std::int64_t value = kFactor * maxStitchLength + 1;
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

DavOutputStruct::Handles DavOutputStruct::HandlesOf(const DigitizePoint* point) const
{
    Handles handles;
    // Without an owner both handles stay null, and every segment is then treated as having none.
    if (m_pObject)
        m_pObject->FindAttachedAtPoint(point, &handles.in, &handles.out);
    return handles;
}

bool DavOutputStruct::HasHandles(const DigitizePoint* point) const
{
    const Handles h = HandlesOf(point);
    return h.in || h.out;
}

DigitizePtArray DavOutputStruct::FlattenBezierSegment(const DigitizePoint& from, const DigitizePoint& to) const
{
    const Handles a = HandlesOf(&from);
    const Handles b = HandlesOf(&to);
    // A missing handle is replaced by the segment's own end on that side, so a segment with one
    // handle still has the four control points of a cubic curve.
    const DigitizePtArray control{Pt(from), a.out ? Pt(*a.out) : Pt(from), b.in ? Pt(*b.in) : Pt(to), Pt(to)};
    DigitizePtArray out;
    BezierPointsToPolyline(control, out, 0, kBezierMaxSquared, kBezierSampleCount);
    // The start is removed because the caller writes it itself, and the end is added if the
    // polyline lacks it. The result therefore has at least one point and ends on the target, which
    // callers rely on when they call pop_back.
    if (!out.empty() && out.front().GetPoint() == from.GetPoint())
        out.erase(out.begin());
    if (out.empty() || out.back().GetPoint() != to.GetPoint())
        out.push_back(Pt(to));
    return out;
}

// State 0 means nothing written yet, 1 that the last point was a corner or the start, 2 that a
// pair of curve points came last; pairs counts the paired curve points since the last corner. In
// hexadecimal codes, corner, curve, corner gives 81 83 83, and corner, three curve points, corner
// gives 81 84 84 84 83.
void DavOutputStruct::WriteOutline(CondensedList& list, const OutlinePoints& all)
{
    OutlinePoints points;
    // Filtering first means that the look-ahead below meets nothing but corners and curve points.
    std::copy_if(all.begin(), all.end(), std::back_inserter(points), IsOutlinePoint);
    const std::size_t first = list.size();
    int state = 0;
    int pairs = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const DigitizePoint& p = *points[i];
        if (p.GetType() == PointKind::Corner) {
            // A corner straight after a pair closes the curve and so takes the curve code.
            AppendPoint(list, state == 2 ? kCurvePoint : kRunPoint, p.GetPoint());
            state = 1;
            pairs = 0;
        } else if (state == 0) {
            AppendPoint(list, kRunPoint, p.GetPoint());
            state = 1;
            pairs = 0;
        } else if (i + 1 == points.size()) {
            // A single curve point left at the end has no partner. Straight after a corner it is
            // an ordinary run point; after pairs it ends the curve.
            AppendPoint(list, state == 1 || pairs < 2 ? kRunPoint : kCurvePoint, p.GetPoint());
            break;
        } else {
            // Two points are consumed in this branch, so the index moves on here as well as in the
            // loop.
            const DigitizePoint& n = *points[++i];
            if (n.GetType() == PointKind::Corner) {
                AppendPoint(list, state == 1 ? kCurvePoint : kRailPoint, p.GetPoint());
                AppendPoint(list, kCurvePoint, n.GetPoint());
                state = 1;
                pairs = 0;
            } else {
                AppendPoint(list, kRailPoint, p.GetPoint());
                AppendPoint(list, kRailPoint, n.GetPoint());
                state = 2;
                pairs += 2;
            }
        }
    }
    // Counting the records of this call keeps the correction below away from whatever the list
    // held before.
    const std::size_t written = list.size() - first;
    // A line that ends inside a curve gets its closing codes now. A corner and two curve points
    // were written as 81 84 84 and become 81 83 83; with four curve points just the last code
    // changes, giving 81 84 84 84 83.
    if (pairs == 2 && written >= 2) {
        SetCode(*list[list.size() - 2], kCurvePoint);
        SetCode(*list.back(), kCurvePoint);
    } else if (pairs > 2 && written >= 1) {
        SetCode(*list.back(), kCurvePoint);
    }
}

// Writes the first point and the ones chosen between, but not the last point of a polyline of two
// or more. The given code goes to corner-like points, and the others become run points.
void DavOutputStruct::WriteThinnedPolyline(const DigitizePtArray& points, int code, CondensedList& list, double spacing)
{
    if (points.empty())
        return;
    auto codeOf = [code](const DigitizePt& p) { return IsCornerLike(p.GetType()) ? code : kRunPoint; };
    AppendPoint(list, codeOf(points.front()), points.front().GetPoint());
    if (points.size() == 1)
        return;
    if (spacing > kEvenSpacingThreshold) {
        std::vector<TypedPoint> typed;
        for (const DigitizePt& p : points)
            typed.push_back({p.GetPoint(), p.GetType()});
        const CMeasuredPath path(typed);
        const double length = path.GetTotalLength();
        // The extra piece keeps the steps below the spacing asked for. A length of 100 at a
        // spacing of 30 gives 4 + 1 = 5 pieces, with points at 20, 40, 60 and 80.
        const int count = CeilToInt(length / spacing) + 1;
        // The polyline's end is the caller's to write, with the code it has there.
        for (int i = 1; i < count; ++i)
            AppendPoint(list, kRunPoint, path.GetPointAtDistance(length * i / count, -1));
        return;
    }
    std::size_t start = 0;
    std::size_t end = 1;
    const std::size_t last = points.size() - 1;
    // The window from start to end grows while the points inside it lie within one unit of its
    // chord. A window with no inner points always fits, so end moves on after each restart and the
    // loop finishes.
    while (end < last) {
        bool fits = true;
        for (std::size_t k = start + 1; k < end && fits; ++k) {
            CPoint2D foot;
            fits = PointToSegmentDistance(points[start].GetPoint(), points[end].GetPoint(), points[k].GetPoint(), foot)
                <= kThinningTolerance;
        }
        if (fits) {
            ++end;
            continue;
        }
        // The window's last fitting end is kept and starts the next window, so no point strays further.
        const DigitizePt& kept = points[end - 1];
        AppendPoint(list, codeOf(kept), kept.GetPoint());
        start = end - 1;
    }
    // The loop stops at the last point, so the point before it is still open; it is written unless
    // it is the start of the window and already in the list.
    if (end - 1 > 0 && end - 1 != start) {
        const DigitizePt& kept = points[end - 1];
        AppendPoint(list, codeOf(kept), kept.GetPoint());
    }
}

void DavOutputStruct::WriteFlattenedOutline(CondensedList& list, const OutlinePoints& all, double spacing)
{
    OutlinePoints points;
    // Handle points are left out of the walk, as their effect comes in through the handles looked
    // up for the points they belong to.
    std::copy_if(all.begin(), all.end(), std::back_inserter(points),
        [](const DigitizePoint* p) { return p->GetType() != PointKind::HandlePoint; });
    if (points.empty())
        return;
    // The code for the next point written. It is normally the run code, and becomes the curve code
    // when a curve kept as digitised points still needs its end.
    int code = kRunPoint;
    DigitizePtArray run;
    const DigitizePoint* pending = points.front();
    auto writePending = [&] {
        AppendPoint(list, code, pending->GetPoint());
        code = kRunPoint;
    };
    // Ends a curve run at a corner. That corner is not written here: the loop makes it the pending
    // point, and it goes out later with the code left behind. Corner, curve, corner thus gives 81
    // 83 83, as in WriteOutline.
    auto finishRun = [&](const DigitizePoint& end) {
        if (run.size() == 1 && IsCurveType(pending->GetType())) {
            // One corner and one curve point: both stay digitised points, the curve point marked as such.
            AppendPoint(list, code, run.front().GetPoint());
            AppendPoint(list, kCurvePoint, pending->GetPoint());
            code = kCurvePoint;
        } else {
            DigitizePtArray curve = run;
            curve.push_back(Pt(*pending));
            curve.push_back(Pt(end));
            const bool bezier = pending->GetType() == PointKind::BezierHandle;
            DigitizePtArray line = InterpolateRun(curve, kSplineMaxSquared, bezier);
            // The run's end is the next pending point and would otherwise appear twice.
            line.pop_back();
            WriteThinnedPolyline(line, code, list, spacing);
            code = kRunPoint;
        }
        run.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const DigitizePoint* p = points[i];
        // Attached handles are considered only while no run is open, because a run is interpolated
        // as a whole from its collected points.
        if (run.empty() && (HandlesOf(p).in || HandlesOf(pending).out)) {
            DigitizePtArray segment = FlattenBezierSegment(*pending, *p);
            // The segment's end becomes the pending point, so it is taken off before the pieces
            // are written.
            segment.pop_back();
            writePending();
            for (const DigitizePt& q : segment)
                AppendPoint(list, kRunPoint, q.GetPoint());
            pending = p;
            continue;
        }
        const bool pendingCurve = IsCurveType(pending->GetType());
        const bool pCurve = IsCurveType(p->GetType());
        if (!pendingCurve && !pCurve) {
            writePending();
        } else if (pendingCurve && !pCurve) {
            finishRun(*p);
        } else {
            // The first point of a run is the corner before the curve, or a curve point when the
            // outline starts with one; nothing of the run is written until its end is known.
            run.push_back(Pt(*pending));
        }
        pending = p;
    }
    // The outline ended inside a curve. Three or more collected points and the pending one make a
    // spline; two keep their places as digitised points, with the curve code on the last two of
    // the three; a single one leaves a straight piece.
    if (run.size() >= 3) {
        DigitizePtArray curve = run;
        curve.push_back(Pt(*pending));
        DigitizePtArray line = InterpolateRun(curve, kSplineMaxSquared);
        line.pop_back();
        WriteThinnedPolyline(line, code, list, spacing);
        code = kRunPoint;
    } else if (run.size() == 2) {
        AppendPoint(list, code, run[0].GetPoint());
        AppendPoint(list, kCurvePoint, run[1].GetPoint());
        code = kCurvePoint;
    } else if (run.size() == 1) {
        AppendPoint(list, code, run[0].GetPoint());
    }
    AppendPoint(list, code, pending->GetPoint());
}

void DavOutputStruct::WriteWalkOutline(CondensedList& list, const OutlinePoints& points, bool flatten, double spacing)
{
    if (flatten)
        WriteFlattenedOutline(list, points, spacing);
    else
        WriteOutline(list, points);
}

void DavOutputStruct::WriteSingleLine(
    int length, int mode, CondensedList& list, const OutlinePoints& points, bool flatten)
{
    // The line is bracketed by a switch record of 1 here and one of 0 at the end, so an early
    // return in between would leave the switch on.
    list.push_back(std::make_unique<CDavFunc26>(kSinglelineSwitch, 1));
    list.push_back(std::make_unique<CDavFunc32>(kSinglelineLength, length));
    // Modes other than 1 and 2 are recorded as side 0.
    list.push_back(std::make_unique<CDavFunc26>(kSinglelineSide, mode == 1 || mode == 2 ? mode : 0));
    if (flatten) {
        // A spacing of 0 is below the threshold for even spacing, so curves are thinned by shape.
        WriteFlattenedOutline(list, points, 0.0);
    } else {
        // The size is taken before writing so that the records checked below are ones this call
        // added.
        const std::size_t first = list.size();
        WriteOutline(list, points);
        // A curve that ends 84 83 in WriteOutline's codes is changed to end 84 84; an ending of 83
        // 83 is left alone.
        if (list.size() >= first + 2 && list.back()->Byte(0) == kCurvePoint
            && list[list.size() - 2]->Byte(0) == kRailPoint)
            SetCode(*list.back(), kRailPoint);
    }
    list.push_back(std::make_unique<CDavFunc26>(kSinglelineSwitch, 0));
}

void DavOutputStruct::WriteFillOutlines(CondensedList& list, const OutlinePoints& all)
{
    int state = 0;
    int pairs = 0;
    int outlines = 0;
    bool written = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const DigitizePoint& p = *all[i];
        if (p.GetType() == PointKind::OutlineStart) {
            // The record at the back is the closing point of the outline before, which is dropped
            // because the first point already stands for it. The flag keeps this from removing a
            // value record ahead of the first outline.
            if (written && !list.empty())
                list.pop_back();
            // Outlines are numbered from 1 here, in the order of their start points.
            list.push_back(std::make_unique<CDavFunc80>(1, ++outlines));
            AppendPoint(list, kRunPoint, p.GetPoint());
            state = 1;
            pairs = 0;
            written = true;
            continue;
        }
        if (!IsOutlinePoint(&p))
            continue;
        written = true;
        // Pairs must not reach into the next outline, so the point before an outline start counts
        // as last, just like the end of the list.
        const bool last = i + 1 == all.size() || all[i + 1]->GetType() == PointKind::OutlineStart;
        if (p.GetType() == PointKind::Corner) {
            AppendPoint(list, state == 2 ? kCurvePoint : kRunPoint, p.GetPoint());
            state = 1;
            pairs = 0;
        } else if (state == 0) {
            AppendPoint(list, kRunPoint, p.GetPoint());
            state = 1;
        } else if (last) {
            // After pairs the leftover point keeps the rail code, where WriteOutline would give it
            // the curve code.
            AppendPoint(list, state == 1 || pairs < 2 ? kRunPoint : kRailPoint, p.GetPoint());
        } else {
            const DigitizePoint& n = *all[++i];
            if (n.GetType() != PointKind::Curve) {
                AppendPoint(list, state == 1 ? kCurvePoint : kRailPoint, p.GetPoint());
                AppendPoint(list, kCurvePoint, n.GetPoint());
                state = 1;
                pairs = 0;
            } else {
                AppendPoint(list, kRailPoint, p.GetPoint());
                AppendPoint(list, kRailPoint, n.GetPoint());
                state = 2;
                pairs += 2;
            }
        }
    }
}

void DavOutputStruct::WriteFlattenedFillOutlines(CondensedList& list, const OutlinePoints& all)
{
    OutlinePoints points;
    std::copy_if(all.begin(), all.end(), std::back_inserter(points),
        [](const DigitizePoint* p) { return p->GetType() != PointKind::HandlePoint; });
    if (points.empty())
        return;
    int outlines = 0;
    DigitizePtArray run;
    // The point in hand: where the outline has arrived, written once the next step is known.
    DigitizePt pending = Pt(*points.front());
    // Handles are looked up by the address of the object's own point. The pending point is a copy
    // whose type may have been changed, so the original is kept beside it, and the two have to be
    // updated together.
    const DigitizePoint* pendingSource = points.front();
    std::size_t next = 1;
    // An opening outline start or curve point gets an outline record with number 0, and further
    // outlines count on from 1. The point is then treated as a corner, so that it can begin a
    // straight piece or a curve run.
    if (!IsCornerLike(pending.GetType()) || pending.GetType() == PointKind::OutlineStart) {
        list.push_back(std::make_unique<CDavFunc80>(1, outlines));
        pending = DigitizePt(pending.GetPoint(), PointKind::Corner);
    }
    // Writes a curve run up to its end point, which is left for the loop to hold as pending. More
    // than three points make a spline or Bezier curve; a corner, one curve point and the end go
    // through the arc routine instead. The pieces are written as run points without thinning.
    auto interpolate = [&](const DigitizePt& end) {
        DigitizePtArray curve = run;
        curve.push_back(pending);
        curve.push_back(end);
        DigitizePtArray line;
        if (curve.size() > 3) {
            line = InterpolateRun(curve, kFillSplineMaxSquared, pending.GetType() == PointKind::BezierHandle);
        } else {
            ArcPointsToPolyline(curve, line, kArcStepFactor, 1.0, true, false);
            line.push_back(end);
        }
        line.pop_back();
        for (const DigitizePt& q : line)
            AppendPoint(list, kRunPoint, q.GetPoint());
        run.clear();
    };
    for (; next < points.size(); ++next) {
        const DigitizePoint* p = points[next];
        if (p->GetType() == PointKind::OutlineStart) {
            // The pending point closes the outline before it: it is left out, as the first point stands for it.
            for (const DigitizePt& q : run)
                AppendPoint(list, kRunPoint, q.GetPoint());
            run.clear();
            list.push_back(std::make_unique<CDavFunc80>(1, ++outlines));
            pending = DigitizePt(p->GetPoint(), PointKind::Corner);
            pendingSource = p;
            continue;
        }
        // The original points are used for the handles and the segment, while the point written
        // first is the pending copy.
        if (run.empty() && (HandlesOf(p).in || HandlesOf(pendingSource).out)) {
            DigitizePtArray segment = FlattenBezierSegment(*pendingSource, *p);
            segment.pop_back();
            AppendPoint(list, kRunPoint, pending.GetPoint());
            for (const DigitizePt& q : segment)
                AppendPoint(list, kRunPoint, q.GetPoint());
            pending = Pt(*p);
            pendingSource = p;
            continue;
        }
        const bool pendingCurve = IsCurveType(pending.GetType());
        const bool pCurve = IsCurveType(p->GetType());
        if (!pendingCurve && !pCurve) {
            AppendPoint(list, kRunPoint, pending.GetPoint());
        } else if (pendingCurve && !pCurve) {
            interpolate(Pt(*p));
        } else {
            run.push_back(pending);
        }
        pending = Pt(*p);
        pendingSource = p;
    }
    int finalCode = kRunPoint;
    // An outline that ends inside a curve is finished as in WriteFlattenedOutline: two collected
    // points keep the curve as digitised points, and more are flattened.
    if (run.size() == 2) {
        AppendPoint(list, kRunPoint, run[0].GetPoint());
        AppendPoint(list, kCurvePoint, run[1].GetPoint());
        finalCode = kCurvePoint;
    } else if (run.size() == 1) {
        AppendPoint(list, kRunPoint, run[0].GetPoint());
    } else if (run.size() > 2) {
        DigitizePtArray curve = run;
        curve.push_back(pending);
        DigitizePtArray line = InterpolateRun(curve, kSplineMaxSquared);
        line.pop_back();
        for (const DigitizePt& q : line)
            AppendPoint(list, kRunPoint, q.GetPoint());
    }
    // The closing point of the last outline is written even though the earlier ones were left out;
    // WriteComplexFill removes it afterwards.
    AppendPoint(list, finalCode, pending.GetPoint());
}

} // namespace corvantia
