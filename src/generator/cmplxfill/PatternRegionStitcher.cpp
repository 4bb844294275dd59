/*
 * Fills rows with copies of a motif, clipped to the outline. The constructor loads the motif and
 * its reverse and brings them to a common origin; the repeat places the copies on a grid along the
 * row. StitchSegment walks through the points of all copies, sews those inside, and joins each
 * stretch to the one before by travel along the outline, from where the pattern left it to where
 * it comes back. m_lastRowPoint carries the needle's place from one row to the next, so each way
 * out of the code has to keep it current.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/FillRegion.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Motif copies are laid this many repeats beyond both ends of a row.
constexpr double kCopyReach = 4.5;
/// The boundary between a point inside and one outside is found to within this.
constexpr double kBoundaryPrecision = 2.0;
/// Travel along the outline keeps a point every this far.
constexpr double kOutlineStep = 20.0;
/// A row ends with travel to its end when the needle stopped this far from it or more.
constexpr double kRowEndReach = 5.0;
// Start value for the search of the motif's lowest and highest point, far beyond real heights.
constexpr double kMotifBand = 1e100;

std::vector<CPoint2D> PointsOf(const CStitchPath& path)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i < path.PointCount(); ++i)
        points.push_back(path.Point(i));
    return points;
}

} // namespace

CPatternRegionStitcher::CPatternRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set)
    : CRegionStitcher(context, set), m_set(set)
{
    SetSplitter(std::make_unique<CColumnSplitter>(context));
    m_spacingValue = 40.0;
    CStitchPath motif;
    CStitchPath reverse;
    context.LoadMotif(motif, &reverse);
    m_motif = PointsOf(motif);
    m_reverseMotif = PointsOf(reverse);
    NormalisePattern();
}

CPatternRegionStitcher::~CPatternRegionStitcher() = default;

// The repeat is set before the empty test, as rows need it even without a motif. Both point lists
// get the same shifts, taken over the two together, so that a row sewn backwards stays level with
// one sewn forwards.
void CPatternRegionStitcher::NormalisePattern()
{
    const CFillOutlineParams* area = Context().Override();
    m_repeat = area ? area->m_dStitchLength : Record().m_dStitchLength;
    if (m_motif.empty())
        return;
    const CPoint2D first = m_motif.front();
    double low = first.y;
    for (std::vector<CPoint2D>* points : {&m_motif, &m_reverseMotif})
        for (CPoint2D& p : *points) {
            p = p - first;
            low = std::min(low, p.y);
        }
    for (std::vector<CPoint2D>* points : {&m_motif, &m_reverseMotif})
        for (CPoint2D& p : *points)
            p.y -= low;
}

int CPatternRegionStitcher::Prepare()
{
    PrepareGrid(10.0, 170.0, m_repeat, m_set ? m_set->RowAngle() : m_rowAngle);
    return 1;
}

double CPatternRegionStitcher::NextPenetration(double x, double y)
{
    return GridPositionAfter(x, y, m_repeat);
}

// Steps back from the next grid position until x is no longer passed: with a repeat of 30, x = 100
// and a next position of 120 give 90. A repeat that is not positive would never get there, so x is
// returned.
double CPatternRegionStitcher::PrevPenetration(double x, double y)
{
    double r = NextPenetration(x, y);
    if (!(m_repeat > 0.0))
        return x;
    for (int steps = 0; r > x && steps < 1000; ++steps)
        r -= m_repeat;
    return r;
}

bool CPatternRegionStitcher::Inside(const CPoint2D& p, double left, double right) const
{
    return left <= p.x && p.x <= right && (!m_set || m_set->Contains(p));
}

void CPatternRegionStitcher::MoveKeepingInside(const CPoint2D& p, int runMode)
{
    // Motif points and outline vertices are inside, but a step between two of them can cut a corner of the
    // outline or a hole: it goes round it.
    if (m_region && Started() && !m_region->graph->RunsInside(CurrentRowPoint(), p)) {
        // The last point of the way is left out, because the move to p below makes that step with
        // the caller's run mode.
        const std::vector<CPoint2D> way = m_region->graph->InsidePath(CurrentRowPoint(), p);
        for (std::size_t i = 0; i + 1 < way.size(); ++i)
            MoveTo(way[i], StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
    }
    MoveTo(p, StitchCode::kPlainEnd, runMode);
}

// Halves the distance until it is below kBoundaryPrecision and returns the end that tested inside:
// points 16 apart take four halvings. Only the outline is tested, not the limits of the row;
// without an outline set the result closes in on the outside point.
CPoint2D CPatternRegionStitcher::FindBoundaryPoint(CPoint2D outside, CPoint2D inside) const
{
    while (outside.Distance(inside) >= kBoundaryPrecision) {
        const CPoint2D middle = (outside + inside) * 0.5;
        if (!m_set || m_set->Contains(middle))
            inside = middle;
        else
            outside = middle;
    }
    return inside;
}

void CPatternRegionStitcher::TravelAlongOutline(
    const CPoint2D& s, const CPoint2D& t, const std::vector<CPoint2D>& fallback)
{
    const auto move = [this](const CPoint2D& p) { MoveKeepingInside(p, CStitchSplitter::kPlainMoves); };
    int contour = -1;
    int segT = 0;
    double posT = 0.0;
    int segS = 0;
    double posS = 0.0;
    if (!m_set || m_set->Contours().empty()) {
        // No outline to follow: the scan-row ends met along the row lead from one height to the other.
        move(s);
        // Only points strictly between the two heights are used: from height 0 to 10, a point at 4
        // gives 4 * 6 > 0 and is taken, one at 12 gives 12 * -2 and is not.
        for (const CPoint2D& p : fallback)
            if ((p.y - s.y) * (t.y - p.y) > 0.0)
                move(p);
        move(t);
        m_lastRowPoint = t;
        return;
    }
    m_set->NearestPoint(t, contour, segT, posT, false, nullptr);
    int own = -1;
    m_set->NearestPoint(s, own, segS, posS, false, nullptr);
    if (own != contour) {
        // The two points lie on different outlines (a hole's and the outer one): following one of them would
        // cross the fill to reach it; the way goes straight, round the outline where it must.
        move(s);
        if (m_region)
            for (const CPoint2D& p : m_region->graph->InsidePath(s, t))
                move(p);
        move(t);
        m_lastRowPoint = t;
        return;
    }
    const CPoint2D projection = m_set->NearestPoint(s, contour, segS, posS, false, nullptr);
    const std::vector<CPoint2D>& v = m_set->Contours()[static_cast<std::size_t>(contour)].points;
    const int n = static_cast<int>(v.size());
    // Takes the shorter way round. From position 0.1 to 0.9 the direct way covers 0.8 of the
    // contour, more than half, so the direction is turned and the way leads back over the start.
    int dir = posS <= posT ? 1 : -1;
    if (std::fabs(posS - posT) > 0.5)
        dir = -dir;
    // Steps go round from n - 1 to 1 and from 1 to n - 1, leaving out index 0, which fits a
    // contour whose last point repeats its first.
    const auto wrap = [n](int i) { return i <= 0 ? n - 1 : (i >= n ? 1 : i); };
    move(s);
    m_lastRowPoint = projection;
    CPoint2D previous = projection;
    double sum = 0.0;
    if (segS != segT && n > 1) {
        // A segment has the index of its end vertex. Forwards from segment 2 to 5 the vertices
        // between are 2, 3, 4; backwards from 5 to 2 they are 4, 3, 2. Hence one end moves by one,
        // depending on the direction.
        int a = segS;
        int b = segT;
        if (dir > 0)
            b = wrap(b - 1);
        else
            a = wrap(a - 1);
        int passed = 0;
        for (int j = a, guard = 0; guard <= 2 * n + 2; ++guard) {
            const CPoint2D& vertex = v[static_cast<std::size_t>(j)];
            sum += previous.Distance(vertex);
            // Vertices are passed over until the way exceeds kOutlineStep; then the last one
            // passed is sewn and the current one measured again from there. With vertices 8, 16
            // and 30 along the way, 16 is sewn and 30 is then only 14 away. A vertex takes at most
            // two turns, which the guard allows for.
            if (sum > kOutlineStep) {
                int target = j;
                if (passed > 0)
                    target = wrap(j - dir);
                move(v[static_cast<std::size_t>(target)]);
                m_lastRowPoint = v[static_cast<std::size_t>(target)];
                previous = m_lastRowPoint;
                sum = 0.0;
                passed = 0;
                if (target != j)
                    continue;
            } else {
                ++passed;
                previous = vertex;
            }
            if (j == b)
                break;
            j = wrap(j + dir);
        }
    }
    // Vertices passed over since the last stitch would be cut off by a long final step, so the
    // last of them is sewn first.
    if (sum > 0.0 && previous.Distance(t) > kOutlineStep)
        move(previous);
    move(t);
    m_lastRowPoint = t;
}

GenStatus CPatternRegionStitcher::StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>*, int,
    const CFillRegion* region, int rowIndex, int, int, int)
{
    m_region = region;
    const double l = m_repeat;
    if (!(l > 0.0) || m_motif.empty()) {
        MoveTo({x1, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        MoveTo({x2, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        m_lastRowPoint = {x2, y};
        return kGenOk;
    }
    const double reach = kCopyReach * l;
    // Copies start and end on the grid well outside the row, as motif points may reach far from
    // their copy's base. For a repeat of 20, a row from 100 to 200 and grid positions at multiples
    // of 20, o is 0, u is 300 and count is 15.
    const double o = x2 >= x1 ? PrevPenetration(x1 - reach, y) : NextPenetration(x1 + reach, y);
    const double u = x2 >= o ? NextPenetration(x2 + reach, y) : PrevPenetration(x2 - reach, y);
    const int count = std::max(1, static_cast<int>(std::fabs(u - o) / l + 0.5));
    const bool reversed = u < o;
    double low = kMotifBand;
    double high = -kMotifBand;
    for (const CPoint2D& p : m_motif) {
        low = std::min(low, y + p.y);
        high = std::max(high, y + p.y);
    }
    std::vector<CPoint2D> leftList;
    std::vector<CPoint2D> rightList;
    double left = std::min(x1, x2);
    double right = std::max(x1, x2);
    if (region) {
        const int sub = std::max(1, region->subdivision);
        // Turns the fill row into an index among the region's scan rows: with subdivision 4, first
        // fill row 3 and first scan row 10, row 2 gives 5 * 4 - 10 = 10.
        const int e = (rowIndex + region->firstFillRow) * sub - region->firstScanRow;
        left = WalkEdgeTowardStart(left, low, region, e, -1, leftList);
        left = WalkEdgeTowardEnd(left, high, region, e, -1, leftList);
        right = WalkEdgeTowardStart(right, low, region, e, 1, rightList);
        right = WalkEdgeTowardEnd(right, high, region, e, 1, rightList);
    }
    const std::vector<CPoint2D>& copyMotif = reversed && !m_reverseMotif.empty() ? m_reverseMotif : m_motif;
    const double lastX = m_motif.back().x;
    CPoint2D start = m_lastRowPoint;
    bool anyInside = false;
    bool previousInside = false;
    CPoint2D previous;
    for (int k = 0; k <= count; ++k) {
        const double base = reversed ? o - k * l : o + k * l;
        for (std::size_t i = 0; i < copyMotif.size(); ++i) {
            // Going backwards, offsets must run to the left of the base. With lastX = 30, a
            // reverse point at 10 moves to -20; without a reverse motif the forward point at 10 is
            // mirrored to -10.
            double mx = copyMotif[i].x;
            if (reversed)
                mx = m_reverseMotif.empty() ? -mx : mx - lastX;
            const CPoint2D p(base + mx, y + copyMotif[i].y);
            const bool inside = Inside(p, left, right);
            if (inside) {
                if (!anyInside)
                    start = m_lastRowPoint;
                if (!previousInside || !anyInside) {
                    const bool veryFirst = k == 0 && i == 0;
                    // The very first point has no predecessor to search the boundary from, so it
                    // is its own entry.
                    const CPoint2D entry = veryFirst ? p : FindBoundaryPoint(previous, p);
                    TravelAlongOutline(start, entry, leftList);
                }
                MoveKeepingInside(p, 0);
                m_lastRowPoint = p;
                start = p;
                anyInside = true;
            } else if (previousInside) {
                // The exit is only remembered here; it is sewn when the pattern comes back inside
                // or the row's end is travelled to.
                start = FindBoundaryPoint(p, previous);
            }
            previousInside = inside;
            previous = p;
        }
    }
    const CPoint2D end(x2, y);
    if (m_lastRowPoint.Distance(end) >= kRowEndReach)
        TravelAlongOutline(start, end, o < u ? rightList : leftList);
    return kGenOk;
}

} // namespace corvantia
