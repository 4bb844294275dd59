/*
 * Divides a column at its entry and exit into centre-line walks and smaller columns that together
 * replace its sewing path. CColumn::SplitAtEntryExit measures both outline rails, turns entry and
 * exit into a section and fraction, and cuts matching stretches from the two rails with Extract.
 * Each stretch that is long enough has a rail end straightened where needed, is passed through the
 * curve fitter and is appended to the caller's list as a walk or a column. Only after the last
 * piece exists are wireframes, stitches, connectors and tie stitches made, in that order, because
 * connectors read the finished stitches. The straightening helpers change the stretches they are
 * given, while the column itself stays as it was.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnSplit.h"
#include "objects/runs/Connector.h"
#include "objects/runs/Walk.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <vector>

namespace corvantia {

namespace {

/// Vertices closer than this to a chord stay on it.
constexpr double kChordTolerance = 1.5;
/// A piece shorter than this on both rails has nothing to stitch.
constexpr double kMinPieceLength = 2.0;
constexpr double kFitTolerance = 1.0;
constexpr int kRecalculate = 4;
constexpr int kStraightKind = PointKind::Corner;
// Given to vertices that a chord passes over. The straightening functions first put it on the run
// between rail end and corner, then set the chord ends back to kStraightKind.
constexpr int kChordKind = 6;

/// A place on the rails: a section of the measured rails and the fraction of it.
struct RailPosition {
    // The defaults stand for the very start of the rails, and SplitAtEntryExit relies on them for
    // an entry that is not set.
    int section = 0;
    double fraction = 0.0;
    /// The rail nearest to the placed point: 1 or 2.
    int rail = 1;

    // A strict order along the rails that ignores which rail was nearer. Equal positions are not
    // before each other, so an exit at the same place as the entry is treated as coming after it.
    bool Before(const RailPosition& other) const
    {
        return section < other.section || (section == other.section && fraction < other.fraction);
    }
};

CMeasuredPath PathOf(const DigitizePtArray& rail)
{
    std::vector<TypedPoint> typed;
    typed.reserve(rail.size());
    for (const DigitizePt& p : rail)
        typed.push_back({p.GetPoint(), p.GetType()});
    return CMeasuredPath(typed);
}

/// The position of a point on the nearer of the two rails; rail one on a tie.
RailPosition NearestPosition(const CMeasuredPath& r1, const CMeasuredPath& r2, const CPoint2D& point)
{
    RailPosition one;
    RailPosition two;
    double d1 = 0.0;
    double d2 = 0.0;
    r1.PointAt(point, one.section, one.fraction, true, &d1);
    r2.PointAt(point, two.section, two.fraction, true, &d2);
    two.rail = 2;
    // The section and fraction found on one rail are later applied to both by Extract; rail only
    // remembers which side the point was on.
    return d2 < d1 ? two : one;
}

bool IsRailCorner(const CMeasuredPath& path, int vertex)
{
    return path.GetType(vertex) == kStraightKind;
}

/// The vertex of the first corner that both rails share after (or, from the end, before) the end key; the far
/// end when there is none.
int SharedCornerKey(const CMeasuredPath& p, const CMeasuredPath& q, bool fromEnd)
{
    // The result is a key number, which callers turn into a vertex separately for each rail, since
    // the same key can sit at different vertex indices. Only keys present on both rails count:
    // with 5 and 4 keys the forward search tries 1 to 3 and falls back to 3.
    const int keys = std::min(p.GetKeyCount(), q.GetKeyCount());
    if (keys < 2)
        return fromEnd ? 0 : keys - 1;
    if (!fromEnd) {
        for (int k = 1; k < keys; ++k)
            if (IsRailCorner(p, p.GetKeyIndex(k)) && IsRailCorner(q, q.GetKeyIndex(k)))
                return k;
        return keys - 1;
    }
    for (int k = keys - 2; k >= 0; --k)
        if (IsRailCorner(p, p.GetKeyIndex(k)) && IsRailCorner(q, q.GetKeyIndex(k)))
            return k;
    return 0;
}

/// Position of a vertex along the walking direction: from the end, later vertices come first.
bool LiesEarlier(const CMeasuredPath& a, int va, const CMeasuredPath& b, int vb, bool fromEnd)
{
    // Vertex indices of two rails cannot be compared, so both are turned into section and fraction
    // first. Equal places give false, which makes StraightenTogether take the second rail's chord
    // on a tie.
    int sa = 0;
    int sb = 0;
    double fa = 0.0;
    double fb = 0.0;
    a.SectionOfVertex(va, sa, fa);
    b.SectionOfVertex(vb, sb, fb);
    if (fromEnd)
        return sa > sb || (sa == sb && fa > fb);
    return sa < sb || (sa == sb && fa < fb);
}

// Straightens both rails from one end to their shared corner, keeping them matched vertex by
// vertex. cornerA and cornerB are vertex indices and must be kept up to date while vertices are
// inserted.
void StraightenTogether(CMeasuredPath& p, CMeasuredPath& q, bool fromEnd)
{
    const int step = fromEnd ? -1 : 1;
    const int endKey = fromEnd ? std::min(p.GetKeyCount(), q.GetKeyCount()) - 1 : 0;
    const int cornerKey = SharedCornerKey(p, q, fromEnd);
    int a = p.GetKeyIndex(endKey);
    int b = q.GetKeyIndex(endKey);
    int cornerA = p.GetKeyIndex(cornerKey);
    int cornerB = q.GetKeyIndex(cornerKey);
    p.SetType(a, kStraightKind);
    q.SetType(b, kStraightKind);
    // Nothing lies between end and corner on either rail. This also covers a single shared key,
    // where end and corner coincide and the loops below would step past their stop value.
    if (std::abs(cornerA - a) <= 1 && std::abs(cornerB - b) <= 1)
        return;
    for (int v = a + step; v != cornerA; v += step)
        p.SetType(v, kChordKind);
    for (int v = b + step; v != cornerB; v += step)
        q.SetType(v, kChordKind);
    // Each round one chord is kept on the rail whose chord ends sooner, and the other rail gets a vertex at the
    // same place, so that the two rails keep matching vertices.
    const int rounds = p.GetPointCount() + q.GetPointCount();
    for (int round = 0; round < rounds && a != cornerA; ++round) {
        const int endA = FindChordEnd(p, a, cornerA, step);
        if (b == cornerB) {
            // The second rail is straight to its corner; the first one keeps its own chords up to its corner.
            p.SetType(endA, kStraightKind);
            a = endA;
            continue;
        }
        const int endB = FindChordEnd(q, b, cornerB, step);
        int section = 0;
        double fraction = 0.0;
        if (endA == cornerA || LiesEarlier(p, endA, q, endB, fromEnd)) {
            p.SetType(endA, kStraightKind);
            p.SectionOfVertex(endA, section, fraction);
            // The place is handed over as section and fraction, because endA is an index on the
            // first rail only.
            const int inserted = q.InsertPoint(section, fraction, false, kStraightKind);
            // Walking forward, the corner lies ahead, so a vertex inserted at or before it moves
            // it up by one: with the corner at 4 and an insertion at 3, the corner becomes 5.
            // Walking from the end, the corner has the lower index and does not move.
            if (!fromEnd && inserted <= cornerB)
                ++cornerB;
            a = endA;
            b = inserted;
        } else {
            q.SetType(endB, kStraightKind);
            q.SectionOfVertex(endB, section, fraction);
            const int inserted = p.InsertPoint(section, fraction, false, kStraightKind);
            if (!fromEnd && inserted <= cornerA)
                ++cornerA;
            a = inserted;
            b = endB;
        }
        // The next round asks for sections and fractions again, so both paths are recomputed after
        // an insertion.
        q.Recompute();
        p.Recompute();
    }
}

// Straightens one rail without regard to the other, up to the first key vertex that is a corner,
// or to the opposite end when there is none. With end 0, corner 6 and chords ending at 3 and 6,
// vertices 0, 3 and 6 become straight and 1, 2, 4 and 5 get the chord kind.
void StraightenAlone(CMeasuredPath& path, bool fromEnd)
{
    const int step = fromEnd ? -1 : 1;
    const int count = path.GetPointCount();
    if (count < 2)
        return;
    const int end = fromEnd ? count - 1 : 0;
    int corner = fromEnd ? 0 : count - 1;
    for (int v = end + step; v >= 0 && v < count; v += step) {
        if (path.IsKeyVertex(v) && IsRailCorner(path, v)) {
            corner = v;
            break;
        }
    }
    path.SetType(end, kStraightKind);
    for (int v = end + step; v != corner; v += step)
        path.SetType(v, kChordKind);
    for (int at = end; at != corner;) {
        const int next = FindChordEnd(path, at, corner, step);
        path.SetType(next, kStraightKind);
        if (next == at)
            break;
        at = next;
    }
}

/// The points of a path as the curve fitter takes them: only the newest point may keep a curve kind.
std::vector<TypedPoint> FitterPoints(const CMeasuredPath& path)
{
    std::vector<TypedPoint> points;
    for (int v = 0; v < path.GetPointCount(); ++v) {
        // A point is converted only once a successor arrives, so the last one keeps its kind.
        // Kinds Curve, 5, Curve come out as Corner, 6, Curve.
        if (!points.empty()) {
            int& last = points.back().type;
            if (last == PointKind::Curve)
                last = kStraightKind;
            else if (last == 5)
                last = kChordKind;
        }
        points.push_back({path.GetPoint(v), path.GetType(v)});
    }
    return points;
}

void AppendFitted(DigitizePointList& list, const std::vector<TypedPoint>& points)
{
    for (const TypedPoint& p : points)
        list.Append(p.point, static_cast<short>(p.type));
}

/// The part of both rails on one side of a position: toward the start (forward copy) or toward the end.
struct Stretch {
    CMeasuredPath a;
    CMeasuredPath b;

    // One long rail is enough, so a wedge with lengths 0.5 and 3.0 is kept, while 1.9 and 1.9 is
    // dropped.
    bool LongEnough() const { return a.GetTotalLength() >= kMinPieceLength || b.GetTotalLength() >= kMinPieceLength; }
};

// Cuts both rails at the same section and fraction, whichever rail the point was nearest to. Walks
// are requested with startAtCut true and straightened from their last point; columns are requested
// with false and straightened from their first, so the flag and the fromEnd argument must change
// together.
Stretch Extract(
    const CMeasuredPath& r1, const CMeasuredPath& r2, const RailPosition& at, bool towardStart, bool startAtCut)
{
    Stretch s;
    // A forward copy runs from the rails' start to the cut, a backward one from their end to it.
    CMeasuredPath::ExtractPart(s.a, r1, towardStart, at.section, at.fraction, true, startAtCut);
    CMeasuredPath::ExtractPart(s.b, r2, towardStart, at.section, at.fraction, true, startAtCut);
    return s;
}

} // namespace

// Extends a chord greedily from start and returns the last vertex it can reach. The target must
// lie ahead in the direction of step, which is 1 or -1.
int FindChordEnd(const CMeasuredPath& path, int start, int target, int step)
{
    if (start == target)
        return start;
    if (start + step == target)
        return target;
    // The neighbouring vertex is always acceptable, so callers advance by at least one vertex per
    // call.
    int best = start + step;
    for (int e = start + 2 * step; step > 0 ? e <= target : e >= target; e += step) {
        const CPoint2D from = path.GetPoint(start);
        const CPoint2D to = path.GetPoint(e);
        bool fits = true;
        // Moving the chord's end turns the whole chord, so the skipped vertices are tested again
        // each time. A vertex exactly 1.5 away fails. The first failure ends the search: if ends 2
        // and 3 fit but 4 does not, the result is 3 and 5 is not tried.
        for (int v = start + step; v != e && fits; v += step) {
            CPoint2D foot;
            fits = PointToSegmentDistance(from, to, path.GetPoint(v), foot) < kChordTolerance;
        }
        if (!fits)
            break;
        best = e;
    }
    return best;
}

void StraightenRailEnds(CMeasuredPath& p, CMeasuredPath& q, bool singleRail, bool fromEnd)
{
    if (p.GetPointCount() < 2 || q.GetPointCount() < 2)
        return;
    if (singleRail) {
        StraightenTogether(p, q, fromEnd);
    } else {
        StraightenAlone(p, fromEnd);
        StraightenAlone(q, fromEnd);
    }
    p.Recompute();
    q.Recompute();
}

void CColumn::SplitAtEntryExit(std::vector<std::unique_ptr<COutlines>>& out, bool walkOnly) const
{
    if (m_rail1Points.empty() || m_rail2Points.empty() || m_outlinePts1.size() < 2 || m_outlinePts2.size() < 2)
        return;
    const CMeasuredPath r1 = PathOf(m_outlinePts1);
    const CMeasuredPath r2 = PathOf(m_outlinePts2);
    if (r1.GetSectionCount() < 1 || r2.GetSectionCount() < 1)
        return;
    // True for every type except kColumnFree. Both cases have two rails here; the flag means that
    // they are straightened, blended and fitted as a matched pair.
    const bool singleRail = ObjectType() != ObjectTypeCode::kColumnFree;
    const int lastSection = std::min(r1.GetSectionCount(), r2.GetSectionCount()) - 1;

    RailPosition entry;
    // An entry equal to the first rail's first point skips the search and keeps exactly section 0,
    // fraction 0.0, which the exact comparisons in atStart depend on. The exit does the same with
    // the second rail's last point.
    if (IsSet(m_EntryPoint) && m_EntryPoint.GetPoint() != m_rail1Points.front()->GetPoint())
        entry = NearestPosition(r1, r2, m_EntryPoint.GetPoint());
    RailPosition exit{lastSection, 1.0, 2};
    if (IsSet(m_ExitPoint) && m_ExitPoint.GetPoint() != m_rail2Points.back()->GetPoint())
        exit = NearestPosition(r1, r2, m_ExitPoint.GetPoint());
    auto atStart = [](const RailPosition& p) { return p.section == 0 && p.fraction == 0.0; };
    // The nearest point may lie on the rail with more sections, so a section beyond the shared
    // last one also counts as the end.
    auto atEnd = [lastSection](const RailPosition& p) { return p.section >= lastSection && p.fraction == 1.0; };
    const bool exitAtEnd = singleRail ? atStart(exit) || atEnd(exit) : exit.fraction == 0.0 || exit.fraction == 1.0;
    const bool oppositeEnds = singleRail ? (atStart(entry) && atEnd(exit)) || (atStart(exit) && atEnd(entry))
                                         : std::abs(entry.fraction - exit.fraction) == 1.0;
    // Toward the rails' start lies the entry's far end when the exit comes after the entry.
    const bool exitAfterEntry = !exit.Before(entry);
    const bool eStitch = m_stitchParam.m_nStitchKind == ColumnKind::kEStitch;
    const CPrjDefaults defaults;

    // Makes a walk along the middle of a stretch, straightening the stretch in place first.
    // Returns null when the blended centre line has fewer than two points.
    auto finishWalk = [&](Stretch& s) -> std::unique_ptr<COutlines> {
        StraightenRailEnds(s.a, s.b, singleRail, true);
        CMeasuredPath centre;
        centre.BuildBlend(s.a, s.b, singleRail);
        if (centre.GetPointCount() < 2)
            return nullptr;
        auto walk = std::make_unique<CWalk>(&defaults);
        walk->CopyParamsFrom(*this);
        // Set after the parameters are copied from the column, so that the piece ends up with the
        // walk's type.
        walk->StitchParam().m_nObjectType = ObjectTypeCode::kWalk;
        std::vector<TypedPoint> line = FitterPoints(centre);
        std::vector<TypedPoint> fitted;
        CBezierApprox().FitSegment(line, fitted, kFitTolerance, nullptr);
        AppendFitted(walk->MainPoints(), fitted);
        walk->StitchParam().m_nStitchKind = WalkKind::kNormal;
        walk->ValidateStitchType();
        return walk;
    };
    // Makes a column from a stretch; firstFromRailOne decides which rail becomes the piece's
    // first. Returns null when either fitted rail has fewer than two points.
    auto finishPiece = [&](Stretch& s, bool firstFromRailOne, bool copyParams) -> std::unique_ptr<COutlines> {
        if (!exitAtEnd)
            StraightenRailEnds(s.a, s.b, singleRail, false);
        const CMeasuredPath& first = firstFromRailOne ? s.a : s.b;
        const CMeasuredPath& second = firstFromRailOne ? s.b : s.a;
        std::unique_ptr<CColumn> piece;
        if (singleRail)
            piece = std::make_unique<CColumn1>(&defaults);
        else
            piece = std::make_unique<CColumn2>(&defaults);
        piece->CopySettingsFrom(*this);
        if (copyParams)
            piece->StitchParam().CopyParams(m_stitchParam);
        piece->StitchParam().m_nObjectType = singleRail ? ObjectTypeCode::kColumnMatched : ObjectTypeCode::kColumnFree;
        std::vector<TypedPoint> railA = FitterPoints(first);
        std::vector<TypedPoint> railB = FitterPoints(second);
        if (singleRail) {
            std::vector<TypedPoint> fitted;
            const std::size_t firstCount = railA.size();
            CBezierApprox().FitSegment(railA, fitted, kFitTolerance, &railB);
            // The joint fit yields one list, split here into first and second rail. With 5 points
            // going in and 8 coming out, half is min(5, 4) = 4, so each rail receives 4.
            const std::size_t half = std::min(firstCount, fitted.size() / 2);
            AppendFitted(piece->Rail1Points(), {fitted.begin(), fitted.begin() + static_cast<std::ptrdiff_t>(half)});
            AppendFitted(piece->Rail2Points(), {fitted.begin() + static_cast<std::ptrdiff_t>(half), fitted.end()});
        } else {
            std::vector<TypedPoint> fittedA;
            std::vector<TypedPoint> fittedB;
            CBezierApprox().FitSegment(railA, fittedA, kFitTolerance, nullptr);
            CBezierApprox().FitSegment(railB, fittedB, kFitTolerance, nullptr);
            AppendFitted(piece->Rail1Points(), fittedA);
            AppendFitted(piece->Rail2Points(), fittedB);
        }
        if (piece->Rail1Points().size() < 2 || piece->Rail2Points().size() < 2)
            return nullptr;
        piece->ResetEntryExitPoints();
        return piece;
    };
    // Drops null results, so the loops below can dereference each piece added here.
    auto keep = [&out](std::unique_ptr<COutlines> piece) {
        if (piece)
            out.push_back(std::move(piece));
    };

    // The list may already hold pieces, so later steps start from this index. For an exit after
    // the entry, the order is a walk from entry to the start, a column from start to exit, a walk
    // from exit to the end and a column from the end back to the exit. For an exit before the
    // entry the two ends swap roles.
    const std::size_t firstNew = out.size();
    if (Stretch s = Extract(r1, r2, entry, exitAfterEntry, true); s.LongEnough())
        keep(finishWalk(s));
    if (!walkOnly) {
        const bool firstFromOne = eStitch || (!oppositeEnds && exitAtEnd && exit.rail == 2);
        if (Stretch s = Extract(r1, r2, exit, exitAfterEntry, false); s.LongEnough())
            keep(finishPiece(s, firstFromOne, false));
        if (Stretch s = Extract(r1, r2, exit, !exitAfterEntry, true); s.LongEnough())
            keep(finishWalk(s));
        // Unless the stitch kind is kEStitch, which keeps rail one first, the rail nearest the
        // exit becomes the second rail of this closing piece. Only this piece also takes over the
        // column's stitch parameters through CopyParams.
        if (Stretch s = Extract(r1, r2, exit, !exitAfterEntry, false); s.LongEnough())
            keep(finishPiece(s, exit.rail == 2 || eStitch, true));
    }
    // Without this return, out[firstNew] below would be out of range.
    if (out.size() == firstNew)
        return;
    for (std::size_t i = firstNew; i < out.size(); ++i) {
        COutlines& piece = *out[i];
        piece.CalcWireframeAt(CPoint2D(), kRecalculate);
        piece.GenerateStitches(1);
    }
    const COutlines* connector = m_pConnector.get();
    if (connector && connector->GetStitchCount() > 0) {
        // Each piece with stitches gets its own connector, all starting from the first stitch of
        // the column's connector and ending at that piece's first stitch.
        const IntPoint from = connector->GetFirstStitchPoint();
        for (std::size_t i = firstNew; i < out.size(); ++i) {
            COutlines& piece = *out[i];
            if (piece.GetStitchCount() == 0)
                continue;
            const IntPoint to = piece.GetFirstStitchPoint();
            piece.SetConnector(std::make_unique<CConnector>(from.x, from.y, to.x, to.y, defaults.ConnectorStLength, 0));
        }
    }
    COutlines& first = *out[firstNew];
    first.TieInStitches() = m_tieInStitches;
    // Must come before the tie-off assignment below: with a single piece, first and last are the
    // same object, and clearing later would erase the column's tie-off.
    first.TieOffStitches().clear();
    COutlines& last = *out.back();
    // With a single piece, clearing here would remove the tie-in stitches just assigned.
    if (&last != &first)
        last.TieInStitches().clear();
    last.TieOffStitches() = m_tieOffStitches;
}

} // namespace corvantia
