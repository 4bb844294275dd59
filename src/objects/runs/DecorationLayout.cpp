/*
 * Repeats a pattern or a sequin along a path and joins the copies into one run of stitches.
 * `SetPath` keeps the path and `Layout` cuts it into stretches at sharp corners, giving each copy
 * a transformation; `Generate` later builds the copies' stitches again and joins them in path
 * order. Sequin copies depend on their neighbours, because each one may alter the end of the run
 * before it. The spacing and origin left by `Layout` also serve `PlaceAtPoint` and
 * `PreviewPlacement`, which work out where a dragged copy would land for `DrawHandles`.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/paths/MeasuredPath.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/SequinObject.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

constexpr int kPlainStitch = 0;
/// Stitches of this function are dropped when the copies are joined.
constexpr int kDroppedStitch = 4;
// Objects of this type have their finished stitches moved into place; other pattern objects are
// stitched anew for each copy.
constexpr int kLetteringType = 0x10000100;
constexpr int kRecalculate = 4;
/// A corner sharper than this breaks the layout into stretches.
constexpr double kBreakAngleDegrees = 155.0;
/// A position beyond either end of the path counts this much farther when the nearest place is looked for.
constexpr double kBeyondEndPenalty = 5.0;
/// Segments shorter than this count as points.
constexpr double kShortestSegment = 0.01;
/// Bounds of a layout: the shortest copy and the most copies along one path.
constexpr double kShortestCopy = 1.0;
constexpr double kMostCopies = 100000.0;

/// Point kinds at which the layout may break the path into stretches.
bool IsBreakKind(int kind)
{
    switch (kind) {
    case 2:
    case 9:
    case 10:
    case 11:
    case 30:
    case 33:
    case 34:
    case 43:
    case 44:
    case 48:
    case 53:
    case 57:
    case 60:
        return true;
    default:
        return false;
    }
}

// Gives the angle between the two legs of a corner: going straight on is 180, and (0, 0), (10, 0),
// (10, 10) gives 90. A neighbour on the same spot has no direction and answers 180, so it never
// counts as a sharp corner.
double AngleAtDegrees(const CPoint2D& previous, const CPoint2D& at, const CPoint2D& next)
{
    const CPoint2D a = previous - at;
    const CPoint2D b = next - at;
    const double la = std::hypot(a.x, a.y);
    const double lb = std::hypot(b.x, b.y);
    if (la == 0.0 || lb == 0.0)
        return 180.0;
    // Rounding can push the quotient slightly past 1, where `acos` would give NaN.
    const double cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0);
    return std::acos(cosine) * 180.0 / std::numbers::pi;
}

std::vector<TypedPoint> TypedPoints(const DigitizePtArray& path)
{
    std::vector<TypedPoint> points;
    points.reserve(path.size());
    for (const DigitizePt& point : path)
        points.push_back({point.GetPoint(), point.GetKind()});
    return points;
}

/// The signed angle of a chord against the x axis: positive while it points upwards.
double ChordAngle(const CPoint2D& chord)
{
    // The chord must not have zero length, as it is divided by; callers test for that and use
    // angle 0 instead. (0, 5) gives a quarter turn, (0, -5) the same turn negative.
    const double angle = std::acos(std::clamp(chord.x / std::hypot(chord.x, chord.y), -1.0, 1.0));
    return chord.y > 0.0 ? angle : -angle;
}

/// The point at an arc length, on the extended first or last segment beyond the path's ends.
CPoint2D PointAtArc(const CMeasuredPath& path, double s)
{
    // Needs at least two points. On a path from (0, 0) to (100, 0), -5 gives (-5, 0) and 110 gives
    // (110, 0).
    const int last = path.GetPointCount() - 1;
    const double total = path.GetTotalLength();
    const auto along = [&](int from, int to, double offset) {
        const CPoint2D a = path.GetPoint(from);
        const CPoint2D b = path.GetPoint(to);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // An end segment without length has no direction to extend, so its end point is the
        // answer.
        if (length == 0.0)
            return a;
        return a + CPoint2D((b.x - a.x) * offset / length, (b.y - a.y) * offset / length);
    };
    if (s < 0.0)
        return along(0, 1, s);
    // The direction here runs backwards from the last point, so the negative offset leads
    // outwards.
    if (s > total)
        return along(last, last - 1, -(s - total));
    return path.GetPointAtDistance(s, 0);
}

// The edges start inverted, so the first added point sets all four of them. Coordinates are cut to
// whole units.
struct Bounds {
    int left = INT_MAX;
    int right = INT_MIN + 1;
    int top = INT_MIN + 1;
    int bottom = INT_MAX;

    void Add(const CPoint2D& p)
    {
        const int x = TruncateToInt(p.x);
        const int y = TruncateToInt(p.y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    }
    // Swaps inverted edges before averaging. With no point added they are the largest int and its
    // negative, so the centre comes out as (0, 0). The sums are formed in 64 bits, and the halves
    // are cut: edges 1 and 4 give 2.
    CPoint2D Centre() const
    {
        const int l = std::min(left, right), r = std::max(left, right);
        const int b = std::min(bottom, top), t = std::max(bottom, top);
        return {static_cast<double>((static_cast<long long>(l) + r) / 2),
            static_cast<double>((static_cast<long long>(b) + t) / 2)};
    }
};

} // namespace

// The path is kept even for type `kNoDecorations`, because `Generate` then stitches its points
// directly. The result is true whatever `Layout` answers.
bool CDecorativeObjects::SetPath(
    const DigitizePtArray& path, const PatternLists& lists, DecorationLayout* params, double sequinSpace)
{
    m_path = path;
    if (m_type != kNoDecorations)
        Layout(m_path, lists, params, sequinSpace);
    return true;
}

// Replaces all copies with new ones spread over the path. Each stretch between breaks is filled on
// its own, so no copy is planned across a sharp corner. Without `params` it returns false and the
// earlier copies stay.
bool CDecorativeObjects::Layout(
    const DigitizePtArray& path, const PatternLists& lists, DecorationLayout* params, double x)
{
    m_outlinesValid = 1;
    if (!params)
        return false;
    m_reverseStitches = 0;
    m_copies.clear();
    const double scale = params->spacingPercent / 100.0;

    // A path without any length still gets one copy. Its stitches are built first, because
    // building sets the handle that `MoveHandleTo` then brings to the point.
    if (path.size() < 2) {
        auto& copy = m_copies.emplace_back(std::make_unique<CDecorativeObj>());
        BuildCopyStitches(*copy, lists, 0);
        const CPoint2D at = path.empty() ? CPoint2D() : path.front().GetPoint();
        copy->MoveHandleTo(at.x, at.y);
        return true;
    }

    const std::vector<TypedPoint> points = TypedPoints(path);
    CMeasuredPath measured(points);
    const bool none = params->autoAdjust == DecorationLayout::kNone;
    // Holds path indices: the first and last points frame the list, and inner points join only if
    // both kind and angle qualify. With `kNone` the whole path is a single stretch.
    std::vector<std::size_t> breaks{0};
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        if (!none && IsBreakKind(path[i].GetKind())
            && AngleAtDegrees(path[i - 1].GetPoint(), path[i].GetPoint(), path[i + 1].GetPoint()) < kBreakAngleDegrees)
            breaks.push_back(i);
    breaks.push_back(path.size() - 1);

    const bool sequins = params->sequinMode;
    // This writes to the caller's parameters: in sequin mode the pattern width becomes the sequin
    // space passed in.
    if (sequins)
        params->patternWidth = x;
    // `c` is the scaled pattern width and `d` the distance from copy to copy. A width of 200 at
    // 150 percent spacing gives c = 300; without a sequin shape, a `widthPercent` of 50 then gives
    // d = 150.
    const double c = params->patternWidth * scale;
    const double d = m_sequinShape.empty() ? params->widthPercent * c / 100.0 : c;
    // Set before the layout can be refused below, so that later placement never works with the
    // spacing of an earlier layout.
    m_space = d;
    m_origin = CPoint2D();
    // Copies shorter than one design unit, or more of them than any machine could sew, come only from damaged
    // values: such a layout places nothing.
    if (!(d >= kShortestCopy) || !std::isfinite(measured.GetTotalLength())
        || measured.GetTotalLength() / d > kMostCopies)
        return true;

    for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
        const double s0 = measured.GetLength(static_cast<int>(breaks[b]));
        const double e = measured.GetLength(static_cast<int>(breaks[b + 1]));
        const double length = e - s0;
        // `kNone` keeps the spacing and leaves a rest; the others round to the nearest count and
        // stretch. For length 110 and d = 30, `kNone` gives 3 copies and 20 left over, the others
        // 4 copies 27.5 apart.
        int n = none ? TruncateToInt(length / d) : FloorToInt(length / d + 0.5);
        // Sequins have their outer edges on the ends of the stretch, so only `length - x` is
        // shared out between centres. For length 100, x = 20 and d = 30 that gives 4 sequins, with
        // centres from 10 to 90 in steps of about 26.7.
        if (sequins && !none && n > 0)
            n = FloorToInt((length - x) / d + 1 + 0.5);
        // A stretch too short for one copy stays empty; leaving here also keeps the count from
        // being zero in the division below.
        if (n <= 0)
            continue;
        const double step = sequins && n > 1 ? (length - x) / (n - 1) : length / n;
        for (int i = 0; i < n; ++i) {
            double a = 0.0;
            double bEnd = 0.0;
            if (none) {
                a = s0 + i * d;
                bEnd = s0 + (i + 1) * d;
            } else if (sequins) {
                // `m` is the sequin's centre along the path; a single sequin sits in the middle of
                // its stretch.
                const double m = n > 1 ? s0 + x / 2 + i * step : s0 + length / 2;
                a = m - x / 2;
                bEnd = m + x / 2;
                // A stretch shorter than the sequin would push the start out of it. With s0 = 0,
                // length 14 and x = 20, the start of -3 becomes 0 and the end is then cut back to
                // 14.
                if (a < s0) {
                    a = s0;
                    bEnd = s0 + x;
                }
                bEnd = std::min(bEnd, e);
            } else {
                a = s0 + i * step;
                bEnd = s0 + (i + 1) * step;
            }
            auto& copy = m_copies.emplace_back(std::make_unique<CDecorativeObj>());
            // The copy lies along the straight chord between its two path points, so on a curve it
            // cuts across the bend.
            CPoint2D pa = PointAtArc(measured, a);
            const CPoint2D pb = PointAtArc(measured, bEnd);
            const CPoint2D chord = pb - pa;
            const double chordLength = std::hypot(chord.x, chord.y);
            const double theta = chordLength > 0.0 ? ChordAngle(chord) : 0.0;
            if (params->autoAdjust == DecorationLayout::kSize) {
                // Both axes get the same factor, so the pattern keeps its proportions: a chord of
                // 33 at d = 30 enlarges it by 1.1.
                copy->m_transform.Scale(chordLength / d, chordLength / d);
            } else if (sequins && chordLength > 0.0) {
                // On a bend the chord is shorter than the sequin space. Starting from the chord's
                // middle keeps the sequin centred: for a chord of 16 and x = 20, the start moves
                // back by 2.
                const CPoint2D mid((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
                const CPoint2D unit(chord.x / chordLength, chord.y / chordLength);
                pa = mid - CPoint2D(unit.x * x / 2, unit.y * x / 2);
            }
            // Turning comes before moving, so the pattern turns about its own origin and that
            // origin ends up at `pa`.
            copy->m_transform.Rotate(theta);
            copy->m_transform.Translate(pa.x, pa.y);
            BuildCopyStitches(*copy, lists, 0);
        }
    }
    return true;
}

namespace {

/// A joining stitch this close to the earlier drop belongs to that sequin.
constexpr double kNearDrop = 15.0;

/// A copy of the sequin placed by the transformation, with its stitches there.
std::unique_ptr<CSequinObject> PlacedSequin(const CSequinObject& sequin, const CAffineTransformation& placement)
{
    std::unique_ptr<COutlines> clone = sequin.Clone();
    auto* placed = dynamic_cast<CSequinObject*>(clone.get());
    if (!placed)
        return nullptr;
    // Ownership changes hands only after the cast has succeeded; on a failed cast `clone` still
    // deletes the object.
    clone.release();
    std::unique_ptr<CSequinObject> owned(placed);
    owned->Transform(placement, 0);
    owned->CalcWireframeAt(CPoint2D(), kRecalculate);
    owned->GenerateStitches(1);
    return owned;
}

/// The last sequin's marker moves onto the stitch that drops it; answers that stitch's place, none when no
/// marker has a stitch after it.
std::optional<CPoint2D> PlaceLastDrop(std::vector<CExpandedPoint>& stitches)
{
    // Looks at neighbouring pairs from the end, so a marker in last place, with no stitch after it
    // yet, is passed over. Lists of fewer than two stitches skip the loop.
    for (std::size_t i = stitches.size(); i-- > 1;)
        if (stitches[i - 1].GetFunctionCode() == ExpandedFunction::Sequin) {
            const CPoint2D drop = stitches[i].GetPoint2D();
            stitches[i - 1].SetPoint2D(drop);
            return drop;
        }
    return std::nullopt;
}

} // namespace

// Fills `copy` with the stitches of one placed sequin and ties them to the run before it. It also
// edits `stitchesSoFar`: the last marker is moved, and the last stitch may be taken away. The
// copy's own stitches are not added there; `Generate` does that afterwards.
void CDecorativeObjects::BuildSequinCopy(
    CDecorativeObj& copy, CSequinObject& sequin, const CDecorativeObj* next, std::vector<CExpandedPoint>& stitchesSoFar)
{
    // Where the next sequin starts, for the needle's way out of this one.
    std::optional<CExpandedPoint> nextStart;
    if (next) {
        const std::unique_ptr<CSequinObject> following = PlacedSequin(sequin, next->m_transform);
        if (following && !following->Stitches().empty())
            nextStart = following->Stitches().front();
    }
    const std::unique_ptr<CSequinObject> placed = PlacedSequin(sequin, copy.m_transform);
    // Without a placed sequin the run so far stays untouched and the copy keeps the empty stitch
    // list its caller prepared.
    if (!placed)
        return;

    const std::optional<CPoint2D> drop = PlaceLastDrop(stitchesSoFar);
    // The drop counts as near when the last stitch but one lies within 15 of it. If that stitch is
    // the marker itself, it has just been moved onto the drop and the distance is 0.
    const bool dropNear = drop && stitchesSoFar.size() >= 2
        && stitchesSoFar[stitchesSoFar.size() - 2].GetPoint2D().Distance(*drop) <= kNearDrop;
    CExpandedPoint* previous = stitchesSoFar.empty() ? nullptr : &stitchesSoFar.back();
    // The removed stitch is the one `previous` points to, so that pointer must not be used from
    // here on.
    if (placed->JoinStitches(previous, nextStart ? &*nextStart : nullptr, dropNear ? &*drop : nullptr) == 1)
        stitchesSoFar.pop_back();

    StitchArray& own = placed->Stitches();
    // A plain first stitch that already hits the earlier drop is left out, so the needle does not
    // go there twice.
    if (!stitchesSoFar.empty() && drop && !own.empty() && own.front().GetFunctionCode() == kPlainStitch
        && placed->HitTestStitch(own.front(), true, &*drop))
        own.erase(own.begin());

    Bounds bounds;
    std::optional<CPoint2D> handle;
    bool afterDrop = false;
    for (const CExpandedPoint& stitch : own) {
        if (stitch.GetFunctionCode() == kDroppedStitch)
            continue;
        if (stitch.GetFunctionCode() == kPlainStitch)
            bounds.Add(stitch.GetPoint2D());
        // `afterDrop` still describes the stitch before this one, so the handle goes to the stitch
        // following a marker. With several markers the last one wins, and dropped stitches in
        // between do not count.
        if (afterDrop)
            handle = stitch.GetPoint2D();
        afterDrop = stitch.GetFunctionCode() == ExpandedFunction::Sequin;
        copy.m_stitches.push_back(stitch);
    }
    const CPoint2D at = handle ? *handle : bounds.Centre();
    // All three positions start out equal; `DrawHandles` recognises a dragged copy by its handle
    // differing from the original one.
    copy.m_handle.SetPoint(at);
    copy.m_originalHandle.SetPoint(at);
    copy.m_dragPosition = at;
}

// Rebuilds one copy from its transformation, either from the sequin or from the pattern list at
// `outlineIndex`. An index outside the lists returns false and leaves the copy without stitches
// and with its handle at (0, 0).
bool CDecorativeObjects::BuildCopyStitches(CDecorativeObj& copy, const PatternLists& lists, int outlineIndex,
    CSequinObject* sequin, const CDecorativeObj* next, std::vector<CExpandedPoint>* stitchesSoFar)
{
    copy.m_stitches.clear();
    if (sequin) {
        // Stands in for the run so far when the caller has none, so that the joining code always
        // has a list it may edit.
        std::vector<CExpandedPoint> none;
        BuildSequinCopy(copy, *sequin, next, stitchesSoFar ? *stitchesSoFar : none);
        return true;
    }
    Bounds bounds;
    const bool known = outlineIndex >= 0 && static_cast<std::size_t>(outlineIndex) < lists.size();
    if (known) {
        for (const COutlines* object : lists[static_cast<std::size_t>(outlineIndex)]) {
            StitchArray placed;
            // Finished stitches are only moved here, so a copy that is scaled has its stitch
            // lengths scaled too.
            if (object->ObjectType() == kLetteringType) {
                placed = object->Stitches();
                for (CExpandedPoint& stitch : placed) {
                    CPoint2D p = stitch.GetPoint2D();
                    copy.m_transform.TransformPoint(p);
                    stitch.SetPoint2D(p);
                }
            } else {
                // The object is stitched where the copy places it, so that its stitch lengths hold on the path.
                std::unique_ptr<COutlines> instance = object->Clone();
                instance->Transform(copy.m_transform, 0);
                instance->CalcWireframeAt(CPoint2D(), kRecalculate);
                instance->GenerateStitches(1);
                placed = instance->Stitches();
            }
            for (const CExpandedPoint& stitch : placed) {
                if (stitch.GetFunctionCode() == kDroppedStitch)
                    continue;
                // Only plain stitches shape the bounds that the handle is centred in; stitches
                // with other functions are kept without counting.
                if (stitch.GetFunctionCode() == kPlainStitch)
                    bounds.Add(stitch.GetPoint2D());
                copy.m_stitches.push_back(stitch);
            }
        }
    }
    const CPoint2D handle = bounds.Centre();
    copy.m_handle.SetPoint(handle);
    copy.m_originalHandle.SetPoint(handle);
    copy.m_dragPosition = handle;
    return known;
}

// Appends the whole decoration to `stitches`. Copies are rebuilt in path order while the run
// grows, since a sequin copy needs the end of the run before it and the start of the next sequin.
void CDecorativeObjects::Generate(std::vector<CExpandedPoint>& stitches, const PatternLists& lists,
    const DigitizePoint* entry, const DigitizePoint* exit, CSequinObject* sequin)
{
    if (m_type == kNoDecorations) {
        for (const DigitizePt& point : m_path)
            stitches.emplace_back(kPlainStitch, point.GetPoint());
        return;
    }
    if (entry && exit && m_path.size() > 1) {
        const std::vector<TypedPoint> points = TypedPoints(m_path);
        CMeasuredPath measured(points);
        int section = 0;
        double entryFraction = 0.0;
        double exitFraction = 0.0;
        const CPoint2D entryPoint = measured.PointAt(entry->GetPoint(), section, entryFraction, false);
        measured.PointAt(exit->GetPoint(), section, exitFraction, false);
        // Entry and exit that both equal a default point count as not given.
        const bool placed = entry->GetPoint() != CPoint2D() || exit->GetPoint() != CPoint2D();
        if (measured.GetTotalLength() > 0.0 && placed) {
            // An exit in the first half of the path sets the reverse flag; the copies are still
            // joined in path order here. An entry stitch is added only if the entry lies away from
            // the starting end: with exit 0.9, an entry at 0.2 gets one and an entry at 0 does
            // not.
            if (exitFraction < 0.5) {
                m_reverseStitches = 1;
                if (entryFraction < 1.0)
                    stitches.insert(stitches.begin(), CExpandedPoint(kPlainStitch, entryPoint));
            } else if (entryFraction > 0.0) {
                stitches.insert(stitches.begin(), CExpandedPoint(kPlainStitch, entryPoint));
            }
        }
    }
    for (std::size_t c = 0; c < m_copies.size(); ++c) {
        const auto& copy = m_copies[c];
        const CDecorativeObj* next = c + 1 < m_copies.size() ? m_copies[c + 1].get() : nullptr;
        // The run is passed along so that a sequin copy can change its end before its own stitches
        // follow.
        BuildCopyStitches(*copy, lists, copy->m_outlineIndex, sequin, next, &stitches);
        for (const CExpandedPoint& q : copy->m_stitches) {
            if (q.GetFunctionCode() == kDroppedStitch)
                continue;
            if (stitches.empty()) {
                stitches.push_back(q);
                continue;
            }
            const CExpandedPoint p = stitches.back();
            const double distance = p.GetPoint2D().Distance(q.GetPoint2D());
            const bool bothPlain = p.GetFunctionCode() == kPlainStitch && q.GetFunctionCode() == kPlainStitch;
            // The distance is measured from the last stitch kept, so tiny steps add up until they
            // are long enough. With a minimum of 5 and stitches at 0, 3 and 6, the one at 3 goes
            // and the one at 6 stays.
            if (p.GetFunctionCode() == q.GetFunctionCode() && q.GetFunctionCode() == kPlainStitch
                && distance < m_minStitch)
                continue;
            // A long plain step is cut into equal parts: 250 at a maximum of 100 gives k = 3, with
            // extra stitches at about 83.3 and 166.7 before the end. A maximum of 0 turns this
            // off.
            if (bothPlain && m_maxStitch > 0.0 && distance > m_maxStitch) {
                const int k = static_cast<int>(std::ceil(distance / m_maxStitch));
                const CPoint2D from = p.GetPoint2D();
                const CPoint2D delta = q.GetPoint2D() - from;
                for (int j = 1; j < k; ++j)
                    stitches.emplace_back(kPlainStitch, from + CPoint2D(delta.x * j / k, delta.y * j / k));
                stitches.push_back(q);
                continue;
            }
            stitches.push_back(q);
        }
    }
    // Each copy places the marker of the one before it; the last copy's own is placed here.
    if (sequin && !m_copies.empty())
        PlaceLastDrop(stitches);
}

// Works out the transformation that sets a copy at the place on the path nearest to `point`,
// shifted sideways by `yOffset`. A path of fewer than two points gives the default transformation.
void CDecorativeObjects::PlaceAtPoint(const CPoint2D& point, CAffineTransformation& transform, double yOffset) const
{
    transform = CAffineTransformation();
    if (m_path.size() < 2)
        return;
    const std::vector<TypedPoint> points = TypedPoints(m_path);
    CMeasuredPath measured(points);
    const int last = measured.GetPointCount() - 1;
    const double total = measured.GetTotalLength();

    double best = INFINITY;
    double s = 0.0;
    for (int i = 0; i < last; ++i) {
        const CPoint2D a = measured.GetPoint(i);
        const CPoint2D b = measured.GetPoint(i + 1);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Skipping these also keeps the division by the squared length away from zero.
        if (length < kShortestSegment)
            continue;
        // `t` is the foot of the perpendicular as a fraction of the segment. From (0, 0) to (100,
        // 0), the point (130, 40) gives 1.3. On the last segment that stands and counts 40 + 5 =
        // 45; on an inner one it is clamped to 1 and the distance is 50.
        double t = ((point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y)) / (length * length);
        double penalty = 0.0;
        if (t < 0.0 && i == 0)
            penalty = kBeyondEndPenalty;
        else if (t > 1.0 && i + 1 == last)
            penalty = kBeyondEndPenalty;
        else
            t = std::clamp(t, 0.0, 1.0);
        const CPoint2D foot = a + CPoint2D((b.x - a.x) * t, (b.y - a.y) * t);
        const double distance = std::hypot(point.x - foot.x, point.y - foot.y) + penalty;
        if (distance < best) {
            best = distance;
            // `s` may be negative or exceed the total when the foot lies beyond an end;
            // `PointAtArc` extends the path for such values.
            s = measured.GetLength(i) + t * length;
        }
    }

    double s0 = s - m_space / 2;
    double s1 = s0 + m_space;
    const CPoint2D lastA = measured.GetPoint(last - 1);
    const CPoint2D lastB = measured.GetPoint(last);
    // A last segment without length cannot be extended, so the window is pushed back onto the
    // path. With total 100, spacing 30 and s = 95, the window 80 to 110 becomes 70 to 100.
    if (std::hypot(lastB.x - lastA.x, lastB.y - lastA.y) == 0.0 && s1 > total) {
        s1 = total;
        s0 = std::max(0.0, total - m_space);
    }
    const CPoint2D p0 = PointAtArc(measured, s0);
    const CPoint2D p1 = PointAtArc(measured, s1);
    const CPoint2D chord = p1 - p0;
    const double theta = std::hypot(chord.x, chord.y) > 0.0 ? ChordAngle(chord) : 0.0;
    // A sequin is placed by its drop, other copies by the set's reference point.
    const double reference = m_pSequin ? m_pSequin->m_dropPosition.x : m_origin.x;
    // The reference point goes to the origin first, so that turning does not shift it. The offset
    // then acts at right angles to the chord: at angle 0 it adds to y, at a quarter turn it
    // subtracts from x.
    transform.Translate(-reference, -m_origin.y);
    transform.Rotate(theta);
    transform.Translate(p0.x - yOffset * std::sin(theta), p0.y + yOffset * std::cos(theta));
}

CAffineTransformation CDecorativeObjects::PreviewPlacement(const CDecorativeObj& copy, bool acrossOnly)
{
    CAffineTransformation preview;
    // A free drag looks for the nearest place on the path again and may change the copy's angle.
    if (!acrossOnly) {
        PlaceAtPoint(copy.m_handle.GetPoint(), preview, copy.m_yOffset);
        return preview;
    }
    double angle = 0.0;
    const CAffineTransformation unrotated = copy.m_transform.RemoveRotation(&angle);
    const double sx = unrotated.GetScaleX();
    const double sy = unrotated.GetScaleY();
    const CPoint2D anchor = copy.GetAnchorPoint();
    const CPoint2D normal(-std::sin(angle), std::cos(angle));
    const CPoint2D handle = copy.m_handle.GetPoint();
    // Only the part of the drag across the copy counts. At angle 0 with the anchor at (50, 0), a
    // handle at (70, 12) gives t = 12 and the copy lands at (50, 12).
    const double t = (handle.x - anchor.x) * normal.x + (handle.y - anchor.y) * normal.y;
    const CPoint2D reference = m_pSequin ? m_pSequin->m_dropPosition : CPoint2D(m_origin.x + m_space / 2, m_origin.y);
    // The copy's own scale and angle are put back around the reference point, so the preview
    // differs from the placed copy in position alone.
    preview.Translate(-reference.x, -reference.y);
    preview.Scale(sx, sy);
    preview.Rotate(angle);
    preview.Translate(anchor.x + t * normal.x, anchor.y + t * normal.y);
    m_snapped = 1;
    return preview;
}

void CDecorativeObjects::DrawHandles(
    COutlineDrawParams& params, const PatternLists& lists, bool dragging, bool useDragPosition, bool acrossOnly)
{
    if (m_type == kNoDecorations)
        return;
    for (const auto& copy : m_copies) {
        DigitizePoint handle = copy->m_handle;
        DrawDigitizePoint(nullptr, params, handle, 0, nullptr, nullptr);
    }
    // Cleared before the early return, so ending a drag also resets it; `PreviewPlacement` sets it
    // again for a move across the path.
    m_snapped = 0;
    if (!dragging)
        return;
    for (const auto& copy : m_copies) {
        if (copy->m_handle.GetPoint() == copy->m_originalHandle.GetPoint())
            continue;
        // The handle is back at its original place after each preview, so a redraw without new
        // movement takes the dragged place from `m_dragPosition`; otherwise the present handle is
        // remembered there.
        if (useDragPosition)
            copy->m_handle.SetPoint(copy->m_dragPosition);
        const CAffineTransformation preview = PreviewPlacement(*copy, acrossOnly);
        if (!useDragPosition)
            copy->m_dragPosition = copy->m_handle.GetPoint();
        // Must come after the preview has been worked out, because `PreviewPlacement` reads the
        // dragged handle.
        copy->m_handle.SetPoint(copy->m_originalHandle.GetPoint());
        // The first pattern list is the one previewed; the sequin is drawn only when there are no
        // lists.
        if (!lists.empty()) {
            for (const COutlines* object : lists.front())
                DrawPlaced(*object, preview, params);
        } else if (m_pSequin) {
            DrawPlaced(*m_pSequin, preview, params);
        }
    }
}

void CDecorativeObjects::DrawPlaced(
    const COutlines& object, const CAffineTransformation& placement, COutlineDrawParams& params)
{
    // Works on a clone, so the pattern itself is never moved. Wireframe and stitches follow from
    // the moved object and must be rebuilt in this order before drawing, which happens for each
    // object on each redraw of a drag.
    std::unique_ptr<COutlines> placed = object.Clone();
    placed->Transform(placement, 0);
    placed->CalcWireframeAt(CPoint2D(), kRecalculate);
    placed->GenerateStitches(1);
    placed->Draw(params);
}

} // namespace corvantia
