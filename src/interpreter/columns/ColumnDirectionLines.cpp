/*
 * Turns pairs of positions along a column's two rails into direction lines, and applies the edits
 * that add, move or delete such lines. The edits share m_aPosA and m_aPosB: entry k of each is one
 * line's distance along its rail, so a line enters or leaves both lists together.
 * BuildDirectionLines samples the spans between neighbouring lines into m_aDirectionLines, and has
 * to run again before changed positions show there. Edits at the ends of the piece move the rails'
 * ring indices instead, then rejoin and interpret the piece afresh.
 */
#include "geometry/points/Point2D.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/columns/RailLookup.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia::interpreter {

namespace {

// Points reserved up front, not a limit; longer columns let the vector grow.
constexpr std::size_t kFirstCapacity = 500;
/// A rail that moves less than this across a span stands still in it.
constexpr double kStillRail = 0.25;
/// A span whose rail stands still and whose lines point the same way to within this gets a single line.
constexpr double kSameDirection = 0.0872664625997164739;
// Caps how far along a rail a new line clears away its neighbours, however wide the column is
// there.
constexpr double kLongestClearing = 10.0;
/// The join limit the editor hands the processor when a piece's ends moved.
constexpr double kEditJoinLimit = 3.0;

/// The angle between two vectors, 0 to pi; a zero vector gives pi.
double LineAngle(double ux, double uy, double vx, double vy)
{
    double c = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    // The negated test also catches the NaN that a zero vector's 0/0 gives; rounding just past 1
    // is cut below, since acos takes nothing outside [-1, 1].
    if (!(c >= -1.0))
        c = -1.0;
    else if (c > 1.0)
        c = 1.0;
    return std::acos(c);
}

CDPoint At(const CPoint2D& p)
{
    return CDPoint(p.x, p.y);
}

/// The crossing of a-b with c-d: its parameters on both, false when they are parallel.
bool Crossing(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& at, double& t, double& s)
{
    int collinear = 0;
    IntersectLinkWithEdge(a, b, c, d, at.x, at.y, t, s, collinear, 0.0);
    return !collinear;
}

} // namespace

// Rail 0 is A and every other number is B; the search starts afresh on each call, so calls may
// come in any order.
CDPoint CColumnInterpreter::RailPointAt(int rail, double position) const
{
    const std::vector<CDPoint>& list = rail == 0 ? m_aRailA : m_aRailB;
    int search = 0;
    return PointAtArc(position, search, list, 0, static_cast<int>(list.size()) - 1, -1.0);
}

// Samples each span between neighbouring lines at equal steps on both rails and returns the number
// of points, which is twice the number of sampled lines.
int CColumnInterpreter::BuildDirectionLines()
{
    if (m_aPosA.empty())
        return 0;
    // Positions that would take more pairs than any column can have come from a damaged piece: it gets none.
    double pairs = 0.0;
    // An upper bound on the samples below: a span of 3.3 counts as 8.6 here and yields 8 pairs.
    for (std::size_t k = 0; k + 1 < std::min(m_aPosA.size(), m_aPosB.size()); ++k)
        pairs += 2.0 + 2.0 * std::abs(std::max(m_aPosA[k + 1] - m_aPosA[k], m_aPosB[k + 1] - m_aPosB[k]));
    // Written as a negation so that a sum that is not a number is turned away as well.
    if (!(pairs <= static_cast<double>(kMostSamples))) {
        m_aDirectionLines.clear();
        return 0;
    }
    std::vector<CDPoint> lines;
    lines.reserve(kFirstCapacity + 1);
    // One last index serves both rails, so it has to come from the shorter one.
    const int last = static_cast<int>(std::min(m_aRailA.size(), m_aRailB.size())) - 1;
    int searchA = 0, searchB = 0;
    const RailLookup onRailA(m_aRailA), onRailB(m_aRailB);
    const std::size_t count = std::min(m_aPosA.size(), m_aPosB.size());
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const double d1 = m_aPosA[k + 1] - m_aPosA[k];
        const double d2 = m_aPosB[k + 1] - m_aPosB[k];
        // Keeps samples less than half a unit apart on the longer side: a span of 3.3 gives 1 + 6
        // = 7 steps of about 0.47.
        int steps = 1 - static_cast<int>(std::trunc(-2.0 * std::max(d1, d2)));
        // True when exactly one rail moves on by more than kStillRail. The lines at both ends of
        // the span are then compared, and nearly parallel ones need no samples between them; a
        // real fan keeps its steps.
        if (!(d1 >= kStillRail && d2 >= kStillRail) && (d1 > kStillRail || d2 > kStillRail)) {
            const CDPoint a0 = onRailA.At(m_aPosA[k]), b0 = onRailB.At(m_aPosB[k]);
            const CDPoint a1 = onRailA.At(m_aPosA[k + 1]), b1 = onRailB.At(m_aPosB[k + 1]);
            if (LineAngle(b0.x - a0.x, b0.y - a0.y, b1.x - a1.x, b1.y - a1.y) < kSameDirection)
                steps = 0;
        }
        // A span that runs backwards on both rails gets its first line alone.
        const double u1 = steps > 0 ? d1 / steps : 0.0;
        const double u2 = steps > 0 ? d2 / steps : 0.0;
        for (int j = 0; j <= std::max(steps, 0); ++j) {
            CDPoint a = PointAtArc(m_aPosA[k] + j * u1, searchA, m_aRailA, 0, last, -1.0);
            CDPoint b = PointAtArc(m_aPosB[k] + j * u2, searchB, m_aRailB, 0, last, -1.0);
            // Marks where a span begins. The line between two sampled spans is stored twice, first
            // as the unmarked end of one and then as the marked start of the next.
            if (j == 0)
                a.m_nState = b.m_nState = kLineStartState;
            lines.push_back(a);
            lines.push_back(b);
        }
    }
    if (lines.size() >= 2)
        lines[lines.size() - 1].m_nState = lines[lines.size() - 2].m_nState = kLineStartState;
    // Points alternate, rail A at even indices and rail B at odd ones; InsertAtPoint walks the
    // list by that order.
    m_aDirectionLines = std::move(lines);
    return static_cast<int>(m_aDirectionLines.size());
}

void CColumnInterpreter::InsertDirectionLine(double a, double b, double clearing)
{
    const auto after = [](const std::vector<double>& positions, double v) {
        int e = -1;
        for (int i = 0; i < static_cast<int>(positions.size()); ++i)
            if (positions[static_cast<std::size_t>(i)] < v)
                e = i;
        return e + 1;
    };
    const int e = after(m_aPosA, a);
    const int g = after(m_aPosB, b);
    int i = std::min(e, g);
    // The first line stays first: a position at or before it on either rail inserts nothing.
    if (i < 1 || i >= static_cast<int>(m_aPosA.size()))
        return;
    const auto removeLine = [&](int k) {
        m_aPosA.erase(m_aPosA.begin() + k);
        m_aPosB.erase(m_aPosB.begin() + k);
    };
    for (int r = 0; r < std::max(e, g) - i; ++r)
        if (i < static_cast<int>(m_aPosA.size()) - 1)
            removeLine(i);
    m_aPosA.insert(m_aPosA.begin() + std::min<int>(i, static_cast<int>(m_aPosA.size())), a);
    m_aPosB.insert(m_aPosB.begin() + std::min<int>(i, static_cast<int>(m_aPosB.size())), b);
    const auto close = [&](int k) {
        return std::abs(m_aPosA[static_cast<std::size_t>(k)] - a) < clearing
            || std::abs(m_aPosB[static_cast<std::size_t>(k)] - b) < clearing;
    };
    for (int k = i - 1; k >= 1 && close(k); --k) {
        removeLine(k);
        --i;
    }
    // No increment, because each removal brings the next line to k; the last line is spared.
    for (int k = i + 1; k < static_cast<int>(m_aPosA.size()) - 1 && close(k);)
        removeLine(k);
}

// Finds the ring edges e and f that the user's line from p1 to p2 marks. Mode 1 takes crossings
// within the drawn stretch and adds lines where both rails are crossed; the other modes, and mode
// 1 when a rail is missed, hand e and f to MoveEndsAcross.
int CColumnInterpreter::AddDirectionLine(
    const CPoint2D& p1, const CPoint2D& p2, int piece, int mode, ColumnProcessor* processor)
{
    if (!m_bInterpreted)
        EnsureInterpreted();
    const int n = RingSize();
    if (n < 3)
        return 0;
    const CDPoint from = At(p1), to = At(p2);
    constexpr double kNone = std::numeric_limits<double>::max();
    int e = -1, f = -1, crossings = 0;
    double bestE = kNone, bestF = kNone;
    // Keeps the two nearest edges, e before f; a new nearest one pushes the old e down to f.
    const auto offer = [&](int edge, double d) {
        if (d < bestE) {
            f = e;
            bestF = bestE;
            e = edge;
            bestE = d;
        } else if (d < bestF) {
            f = edge;
            bestF = d;
        }
    };
    // Here e is the ring point nearest to p1, while f becomes the edge crossed beyond p2 and
    // nearest to it.
    if (mode == 3) {
        double nearest = kNone;
        for (int i = 0; i < n; ++i)
            if (PointDistance(Ring(i), from) < nearest) {
                nearest = PointDistance(Ring(i), from);
                e = i;
            }
    }
    // Edge i runs from point i - 1 to point i, and edge 0 closes the ring from the last point.
    for (int i = 0; i < n; ++i) {
        CDPoint at;
        double t = 0.0, s = 0.0;
        if (!Crossing(Ring(i == 0 ? n - 1 : i - 1), Ring(i), from, to, at, t, s) || t < 0.0 || t > 1.0)
            continue;
        if (mode == 3 && s > 1.0) {
            if (PointDistance(to, at) < bestF) {
                bestF = PointDistance(to, at);
                f = i;
            }
        } else if (mode == 2) {
            offer(i, PointDistance(to, at));
        } else if (mode == 1 && s >= 0.0 && s <= 1.0) {
            ++crossings;
            offer(i, PointDistance(from, at));
        }
    }
    int result = 0;
    if (mode == 1) {
        if (crossings < 2)
            return 0;
        // A line across the column enters and leaves it, so each two ring crossings make one
        // direction line.
        for (int k = 0; k < crossings / 2; ++k) {
            CDPoint onA, onB;
            double posA = 0.0, posB = 0.0;
            // Finds crossing number k, counted along the rail, and its distance from the rail's
            // start, the measure m_aPosA and m_aPosB use.
            const auto crossingOnRail = [&](const std::vector<CDPoint>& rail, double& position, CDPoint& point) {
                int number = 0;
                double walked = 0.0;
                for (std::size_t j = 1; j < rail.size(); ++j) {
                    CDPoint at;
                    double t = 0.0, s = 0.0;
                    if (Crossing(rail[j - 1], rail[j], from, to, at, t, s) && t >= 0.0 && t <= 1.0 && s >= 0.0
                        && s <= 1.0) {
                        if (number++ == k) {
                            position = walked + PointDistance(rail[j - 1], at);
                            point = at;
                            return true;
                        }
                    }
                    walked += PointDistance(rail[j - 1], rail[j]);
                }
                return false;
            };
            // A line that misses a rail here runs through an end of the piece, so it is tried as a
            // move of that end; result is already 1 if an earlier pass inserted a line.
            if (!crossingOnRail(m_aRailA, posA, onA) || !crossingOnRail(m_aRailB, posB, onB)) {
                k = crossings;
                result = MoveEndsAcross(e, f, piece, processor, result);
                return result;
            }
            result = 1;
            InsertDirectionLine(posA, posB, std::min(PointDistance(onA, onB), kLongestClearing));
            BuildDirectionLines();
        }
        return 1;
    }
    return MoveEndsAcross(e, f, piece, processor, result);
}

/// A user's line across an end of the piece moves that end (or both) to the ring range the line marks.
int CColumnInterpreter::MoveEndsAcross(int e, int f, int piece, ColumnProcessor* processor, int result)
{
    const int n = RingSize();
    // The range tests below expect rail A to run down the ring, so the rails trade places when it
    // runs up. Only the exit that changes nothing trades them back.
    const bool exchanged = m_nRailAStep > 0;
    if (exchanged) {
        std::swap(m_nRailAStart, m_nRailBStart);
        std::swap(m_nRailAEnd, m_nRailBEnd);
        std::swap(m_nRailAStep, m_nRailBStep);
    }
    // Takes ranges that run through the ring's index 0: from 95 to 3, both 98 and 2 are inside and
    // 50 is not.
    const auto inWrapped = [](int k, int low, int high) {
        if (k < 0)
            return false;
        return low <= high ? (k >= low && k <= high) : (k >= low || k <= high);
    };
    const int h = e, g = f;
    // The start of the piece is the ring stretch between the two rails' first points, the end the
    // stretch between their last points.
    const bool startHit = inWrapped(h, m_nRailAStart, m_nRailBStart) || inWrapped(g, m_nRailAStart, m_nRailBStart);
    const bool endHit = inWrapped(h, m_nRailBEnd, m_nRailAEnd) || inWrapped(g, m_nRailBEnd, m_nRailAEnd);
    if ((!startHit && !endHit) || h < 0 || g < 0) {
        if (exchanged) {
            std::swap(m_nRailAStart, m_nRailBStart);
            std::swap(m_nRailAEnd, m_nRailBEnd);
            std::swap(m_nRailAStep, m_nRailBStep);
        }
        return result;
    }
    const int m = h > g ? g + n : g;
    // k stands at the opposite end. If it lies between h and g, the range would run over the rest
    // of the piece, so it is taken the other way round: in a ring of 100 with h = 10, g = 90 and k
    // = 50, it goes from 90 to 10.
    const int k = startHit ? m_nRailAEnd : m_nRailAStart;
    int first = h, last = g;
    if (static_cast<long long>(m - k) * (h - k) < 0) {
        first = g;
        last = h;
    }
    // With one end hit, the range stops at the point before the last edge's own; 90 to 10 thus
    // becomes 90 to 9.
    if (startHit != endHit) {
        last -= 1;
        if (last < 0)
            last += n;
    }
    // Keeps the range ascending, so `last` may exceed the ring size: 90 to 9 is passed as 90 to
    // 109.
    if (first > last)
        last += n;
    FindSides(0, 1.0, nullptr, startHit && endHit ? 3 : (startHit ? 1 : 2), first, last);
    RejoinAndInterpret(processor, kEditJoinLimit, piece);
    // The selection holds line numbers, which mean nothing once the piece is interpreted anew.
    m_aSelected.clear();
    return 1;
}

// Puts each junction copy back on its first twin; a copy without twins stays where it is.
void CColumnInterpreter::RestoreJunctionCopies()
{
    for (CDPoint* copy : m_aJunctionCopies)
        if (!copy->m_Twins.empty()) {
            copy->x = copy->m_Twins.front()->x;
            copy->y = copy->m_Twins.front()->y;
        }
}

// Without a processor the join is skipped and the piece is only interpreted again.
void CColumnInterpreter::RejoinAndInterpret(ColumnProcessor* processor, double tolerance, int piece)
{
    if (processor) {
        OITrueTypeParams params;
        params.dJoinLimit = tolerance;
        params.bSingleOutline = 0;
        processor->JoinColumns(&params, piece);
    }
    Interpret(1);
}

// Inserts a line at the positions of the sampled line nearest to the clicked point.
int CColumnInterpreter::InsertAtPoint(const OIDrawParams& params, int x, int y, int testOnly, int command)
{
    if (m_aDirectionLines.size() < 2)
        return 0;
    const double zoom = params.nPercentage * 0.01;
    const CDPoint q(x * zoom, y * zoom);
    if (command == 2 && !IsInsideRails(q.x, q.y, params))
        return 0;
    m_aSelected.clear();
    double sumA = 0.0, sumB = 0.0, takenA = 0.0, takenB = 0.0;
    double best = std::numeric_limits<double>::max();
    // The sums are the lengths walked on each rail up to line k, in the piece's own units, while
    // the nearness is measured in mapped ones.
    for (std::size_t k = 0; k + 1 < m_aDirectionLines.size(); k += 2) {
        if (k >= 2) {
            sumA += PointDistance(m_aDirectionLines[k - 2], m_aDirectionLines[k]);
            sumB += PointDistance(m_aDirectionLines[k - 1], m_aDirectionLines[k + 1]);
        }
        CDPoint foot;
        double distance = 0.0;
        ProjectOnLine(
            MapPoint(m_aDirectionLines[k], params), MapPoint(m_aDirectionLines[k + 1], params), q, foot, distance, 0);
        if (distance < best) {
            best = distance;
            takenA = sumA;
            takenB = sumB;
        }
    }
    // Starts at 1, so nothing goes before the first line; a position beyond the last one gives -1.
    const auto place = [](const std::vector<double>& positions, double v) {
        for (std::size_t i = 1; i < positions.size(); ++i)
            if (!(positions[i] < v))
                return static_cast<std::ptrdiff_t>(i);
        return std::ptrdiff_t{-1};
    };
    // The two positions go in together or not at all, so that every line keeps both its ends.
    const std::ptrdiff_t atA = place(m_aPosA, takenA);
    const std::ptrdiff_t atB = place(m_aPosB, takenB);
    if (atA >= 0 && atB >= 0) {
        m_aPosA.insert(m_aPosA.begin() + atA, takenA);
        m_aPosB.insert(m_aPosB.begin() + atB, takenB);
    }
    // The positions have changed by now whatever testOnly says; it decides only whether the lines
    // are rebuilt here.
    if (testOnly)
        BuildDirectionLines();
    return 3;
}

// Deletes interior lines whole, whichever end is selected. At the first and last line, the
// selected rail's end moves to the other rail's ring point, so that the two rails meet there.
int CColumnInterpreter::DeleteSelectedEnds(
    const OIDrawParams& params, ColumnProcessor* processor, double tolerance, int piece)
{
    if (m_aDirectionLines.size() < 2 || m_aSelected.empty())
        return 0;
    bool endChanged = false;
    std::vector<int> pending = m_aSelected;
    for (std::size_t idx = 0; idx < pending.size(); ++idx) {
        const int count = static_cast<int>(m_aPosA.size());
        if (count == 0)
            break;
        // A selection names a line end: with 5 lines, 0 to 4 are the ends on rail A and 5 to 9
        // those on rail B.
        const int v = pending[idx];
        const int line = v % count;
        const bool railA = v < count;
        if (line == 0 || line == count - 1 || params.nDrawMode == 3) {
            if (line == count - 1) {
                if (m_nRailAEnd != m_nRailBEnd) {
                    endChanged = true;
                    if (railA)
                        m_nRailAEnd = m_nRailBEnd;
                    else
                        m_nRailBEnd = m_nRailAEnd;
                }
            } else if (line == 0) {
                if (m_nRailAStart != m_nRailBStart) {
                    endChanged = true;
                    if (railA)
                        m_nRailAStart = m_nRailBStart;
                    else
                        m_nRailBStart = m_nRailAStart;
                }
            }
            continue;
        }
        m_aPosA.erase(m_aPosA.begin() + line);
        m_aPosB.erase(m_aPosB.begin() + line);
        // Later entries name lines of the shorter list; the other end of the removed line goes with it.
        std::vector<int> renumbered(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(idx) + 1);
        for (std::size_t later = idx + 1; later < pending.size(); ++later) {
            const int w = pending[later];
            const int l = w % count;
            if (l == line)
                continue;
            renumbered.push_back((w < count ? 0 : count - 1) + (l > line ? l - 1 : l));
        }
        pending = std::move(renumbered);
    }
    // The junction copies go back to their twins before the pieces are joined again.
    if (endChanged) {
        RestoreJunctionCopies();
        RejoinAndInterpret(processor, tolerance, piece);
    }
    m_aSelected.clear();
    BuildDirectionLines();
    return 3;
}

// Runs from the back, so that an erasure does not shift the lines still to visit; the first and
// last lines stay.
int CColumnInterpreter::DeleteInteriorLines()
{
    for (int k = static_cast<int>(m_aPosA.size()) - 2; k >= 1; --k) {
        m_aPosA.erase(m_aPosA.begin() + k);
        m_aPosB.erase(m_aPosB.begin() + k);
    }
    m_aSelected.clear();
    BuildDirectionLines();
    return 3;
}

void CColumnInterpreter::EnsureInterpreted()
{
    // Existing rails need only their lines sampled again. Without rails the piece is interpreted,
    // with 0 when positions are there, as after ClearGenerated, and 1 when there are none.
    if (!m_aRailA.empty())
        BuildDirectionLines();
    else
        Interpret(m_aPosA.empty() ? 1 : 0);
    m_bInterpreted = 1;
}

void CColumnInterpreter::Generate()
{
    if (!m_bInterpreted)
        EnsureInterpreted();
    m_bKeepRails = 1;
}

// Leaves the positions alone and resets the flag, so the next Generate or AddDirectionLine
// interprets again.
void CColumnInterpreter::ClearGenerated()
{
    m_aRailA.clear();
    m_aRailB.clear();
    m_aDirectionLines.clear();
    // clear() alone keeps the capacity, which is at least the points reserved by
    // BuildDirectionLines once it has stored lines.
    m_aDirectionLines.shrink_to_fit();
    m_bInterpreted = 0;
}

} // namespace corvantia::interpreter
