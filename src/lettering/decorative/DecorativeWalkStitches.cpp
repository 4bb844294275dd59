/*
 * Sews the motifs in path order or backwards, depending on where the exit lies. GenerateStitches
 * projects entry and exit onto the path, picks the direction, and adds a lead-in when the entry
 * isn't already at the end where sewing starts. StitchMotifs then mirrors motifs if the direction
 * changed, generates their stitches, lets JoinSequins adjust neighbouring sequins and only then
 * collects the result. m_stitchedReverse remembers the direction between runs, and LayoutMotifs
 * resets it.
 */
#include "geometry/transform/AffineTransformation.h"
#include "lettering/decorative/DecorativeWalk.h"
#include "lettering/object/Letter.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>

namespace corvantia {

namespace {

/// A joining stitch this close to a sequin's drop belongs to that sequin.
constexpr double kNearDrop = 15.0;
/// The motifs are sewn from the end back to the start when the exit lies before this share of the path.
constexpr double kReverseBelow = 0.5;

/// Where a point meets the path: its distance along it and the path point there.
struct PathProjection {
    double distance = 0.0;
    CPoint2D point;
};

PathProjection Project(const std::vector<CPoint2D>& points, const CPoint2D& p)
{
    PathProjection best;
    // A negative gap means that no segment has been tried yet. With fewer than two points the
    // result keeps distance 0.
    double bestGap = -1.0;
    double along = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CPoint2D a = points[i - 1];
        const CPoint2D d = points[i] - a;
        const double length = std::hypot(d.x, d.y);
        double t = 0.0;
        // Clamping keeps the foot on the segment. On the path (0,0), (100,0), (100,100), the point
        // (110,40) gets t = 0.4 on the second segment, so its distance is 140 and its foot
        // (100,40).
        if (length > 0.0)
            t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (length * length), 0.0, 1.0);
        const CPoint2D foot = a + d * t;
        const double gap = foot.Distance(p);
        // On a tie the earlier segment wins, so the shared point of a closed path counts as its
        // start.
        if (bestGap < 0.0 || gap < bestGap) {
            bestGap = gap;
            best = {along + t * length, foot};
        }
        along += length;
    }
    return best;
}

CSequinObject* FirstSequin(const CLetter& motif)
{
    return motif.GetObjects().empty() ? nullptr : dynamic_cast<CSequinObject*>(motif.GetObjects().front().get());
}

} // namespace

void CDecorativeWalk::GenerateStitches(int mode)
{
    if (m_reading)
        return;
    m_stitches.clear();
    DeleteRuns();
    const std::vector<CPoint2D>& points = Path().Points();
    const double length = Path().Length();
    double entryAt = 0.0;
    double exitShare = 1.0;
    CPoint2D entry;
    if (points.size() >= 2 && length > 0.0) {
        const PathProjection in = Project(points, m_entryPoint.GetPoint());
        entryAt = in.distance;
        entry = in.point;
        exitShare = Project(points, m_exitPoint.GetPoint()).distance / length;
    }
    // An exit at 120 on a path of 400 has share 0.3 and reverses the sewing. Without a usable path
    // the share stays 1, which means forward.
    const bool reverse = exitShare < kReverseBelow;
    Params().HorizontalStitchOrder = reverse ? LetterOrder::RightToLeft : LetterOrder::LeftToRight;

    // Entry and exit both at the origin count as not set, and no lead-in is made.
    const bool endsSet = !(m_entryPoint.GetPoint() == CPoint2D() && m_exitPoint.GetPoint() == CPoint2D());
    const bool awayFromStart = reverse ? entryAt < length : entryAt > 0.0;
    if (length > 0.0 && endsSet && awayFromStart) {
        BuildLeadIn(entryAt, reverse);
        // The entry stitch goes in first, then the lead-in, then the motifs, since the order in
        // m_stitches is the sewing order.
        m_stitches.emplace_back(ExpandedFunction::Stitch, entry);
        m_leadIn->CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
        m_leadIn->GenerateStitches(mode);
        m_leadIn->AppendStitches(m_stitches);
    }
    StitchMotifs(reverse);
    // Set only after StitchMotifs, which needs the previous direction to tell whether motifs must
    // turn.
    m_stitchedReverse = reverse ? 1 : 0;
    UpdateSequinOutput();
    SetBoundsValid(0);
}

void CDecorativeWalk::BuildLeadIn(double entryAt, bool reverse)
{
    const double length = Path().Length();
    const double end = reverse ? length : 0.0;
    const double span = std::fabs(end - entryAt);
    // Adding one keeps every piece shorter than kLeadInStep, and gives at least one piece: a span
    // of 2.5 steps is cut into 3. The last point, k = count, lands on the path's end.
    const int count = static_cast<int>(std::floor(span / kLeadInStep)) + 1;
    m_leadIn = std::make_unique<CManual>();
    m_leadIn->m_colorInfo = m_colorInfo;
    m_leadIn->m_mainPoints.Append(Path().PointAt(entryAt, nullptr), static_cast<short>(PointKind::Corner));
    for (int k = 1; k <= count; ++k) {
        const double at = entryAt + (end - entryAt) * k / count;
        m_leadIn->m_mainPoints.Append(Path().PointAt(at, nullptr), static_cast<short>(PointKind::Corner));
    }
}

void CDecorativeWalk::StitchMotifs(bool reverse)
{
    std::vector<CLetter*> motifs;
    GetLetters(motifs);
    if (reverse)
        std::reverse(motifs.begin(), motifs.end());
    // Motifs keep their mirrored placement between runs, so they are mirrored only on a change of
    // direction. Doing it on each reversed run would flip them back.
    const bool turned = reverse != (m_stitchedReverse != 0);
    for (CLetter* motif : motifs) {
        if (turned) {
            // The motif is mirrored about its own middle, so that it is sewn the other way along the path.
            CAffineTransformation mirror;
            mirror.MirrorX(motif->GetLetterBox().Centre().x);
            motif->SetPlacement(motif->GetPlacement().Multiply(mirror));
            motif->CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
        }
        motif->GenerateStitches(1);
    }
    // Joining edits the sequins' own stitches, so it has to come after they are generated and
    // before they are appended.
    JoinSequins(motifs);
    for (CLetter* motif : motifs)
        motif->AppendStitches(m_stitches);
}

void CDecorativeWalk::JoinSequins(const std::vector<CLetter*>& motifs)
{
    for (std::size_t i = 1; i < motifs.size(); ++i) {
        CSequinObject* previous = FirstSequin(*motifs[i - 1]);
        CSequinObject* current = FirstSequin(*motifs[i]);
        // Also covers a sequin left without stitches by the previous round, so before.back() has
        // an element to return.
        if (!previous || !current || previous->Stitches().empty() || current->Stitches().empty())
            continue;
        StitchArray& before = previous->Stitches();
        // What follows the current sequin: the motif's next object, or the next motif's first.
        const COutlines* following = nullptr;
        if (motifs[i]->GetObjects().size() > 1)
            following = motifs[i]->GetObjects()[1].get();
        else if (i + 1 < motifs.size() && !motifs[i + 1]->GetObjects().empty())
            following = motifs[i + 1]->GetObjects().front().get();
        const CExpandedPoint* next
            = following && !following->Stitches().empty() ? &following->Stitches().front() : nullptr;
        const CPoint2D drop = previous->m_dropPosition;
        // Looks at the last stitch but one: 12 units from the drop passes the drop on, 20 passes
        // null.
        const bool nearDrop = before.size() >= 2 && before[before.size() - 2].GetPoint2D().Distance(drop) <= kNearDrop;
        if (current->JoinStitches(&before.back(), next, nearDrop ? &drop : nullptr) == 1)
            before.pop_back();
        StitchArray& own = current->Stitches();
        // The emptiness test is repeated because JoinStitches ran in between.
        if (!own.empty() && current->HitTestStitch(own.front(), true, &drop))
            own.erase(own.begin());
    }
}

} // namespace corvantia
