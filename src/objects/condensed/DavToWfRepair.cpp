#include "objects/condensed/DavGeometry.h"
#include "objects/condensed/DavOutput.h"
#include "objects/condensed/DavToWf.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Manual.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace corvantia {

namespace {

using namespace CondensedCode;
using namespace davgeometry;

constexpr double kMaxArcRadius = 30000.0;
constexpr double kMinArcBulge = 0.0001;
constexpr int kNeedleUpFunction = 9;
/// A kilometre in design units.
constexpr double kFarthestPlacement = 10'000'000.0;
constexpr int kRecalculate = 4;
constexpr int kCloseOutline = 35;

/// The crossing of the lines through a-b and c-d; false for parallel lines.
bool IntersectLines(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, const CPoint2D& d, CPoint2D& out)
{
    const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (den == 0.0)
        return false;
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
    out = CPoint2D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    if (a.y == b.y)
        out.y = a.y;
    else if (c.y == d.y)
        out.y = c.y;
    if (a.x == b.x)
        out.x = a.x;
    else if (c.x == d.x)
        out.x = c.x;
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool IsBetween(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c)
{
    return c.x >= std::min(a.x, b.x) && c.x <= std::max(a.x, b.x) && c.y >= std::min(a.y, b.y)
        && c.y <= std::max(a.y, b.y);
}

CPoint2D OffsetPoint(const CPoint2D& p, double d, double angle)
{
    const double step = std::max(d, 1.0);
    return CPoint2D(p.x + step * std::cos(angle), p.y + step * std::sin(angle));
}

int RoundAway(double v)
{
    return TruncateToInt(v < 0 ? v - 0.5 : v + 0.5);
}

CCondensedPoint RoundedRecord(const CPoint2D& p, bool halfAway)
{
    CCondensedPoint r;
    r.Function(kCurvePoint);
    r.Point(halfAway ? IntPoint{RoundAway(p.x), RoundAway(p.y)} : IntPoint{RoundToInt(p.x), RoundToInt(p.y)});
    return r;
}

CPoint2D PositionOf(const CCondensedPoint& record)
{
    return CPoint2D(record.GetX(), record.GetY());
}

} // namespace

namespace davgeometry {

bool ArcThroughPoints(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, Arc& arc)
{
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (d == 0.0)
        return false;
    const double a2 = a.x * a.x + a.y * a.y;
    const double b2 = b.x * b.x + b.y * b.y;
    const double c2 = c.x * c.x + c.y * c.y;
    arc.centre = CPoint2D((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
        (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
    arc.radius = DistanceOf(arc.centre, a);
    const double halfChord = DistanceOf(a, c) / 2.0;
    if (!std::isfinite(arc.radius) || arc.radius > kMaxArcRadius || halfChord <= 0.0)
        return false;
    if ((arc.radius - DistanceOf(arc.centre, MidPoint(a, c))) / halfChord < kMinArcBulge)
        return false;
    arc.start = AngleOf(arc.centre, a);
    const double toB = NormalizeAngle(AngleOf(arc.centre, b) - arc.start);
    const double toC = NormalizeAngle(AngleOf(arc.centre, c) - arc.start);
    // Counter-clockwise when b comes before c going that way round.
    const double ccwB = toB < 0 ? toB + kAngleStep : toB;
    const double ccwC = toC < 0 ? toC + kAngleStep : toC;
    arc.direction = ccwB < ccwC ? 1 : -1;
    arc.sweep = toC;
    if (arc.direction > 0 && arc.sweep < 0)
        arc.sweep += kAngleStep;
    else if (arc.direction < 0 && arc.sweep > 0)
        arc.sweep -= kAngleStep;
    return true;
}

} // namespace davgeometry

void CDavToWf::RepairColumnCurve(PendingRecords& pending)
{
    if (pending.size() < 6)
        return;
    const std::size_t base = pending.size() - 6;
    CCondensedPoint* a0 = pending[base];
    CCondensedPoint* b0 = pending[base + 1];
    CCondensedPoint* c = pending[base + 2];
    CCondensedPoint* a1 = pending[base + 3];
    CCondensedPoint* b1 = pending[base + 4];
    CCondensedPoint* spare = pending[base + 5];
    CCondensedPoint cA;
    CCondensedPoint cB;
    ComputeColumnCurve(*a0, *b0, *c, *a1, *b1, cA, cB);
    // The curve record and the spare take the two curve points; the pair follows them.
    *c = cA;
    *spare = cB;
    pending[base + 2] = c;
    pending[base + 3] = spare;
    pending[base + 4] = a1;
    pending[base + 5] = b1;
}

void CDavToWf::ComputeColumnCurve(const CCondensedPoint& ra0, const CCondensedPoint& rb0, const CCondensedPoint& rc,
    const CCondensedPoint& ra1, const CCondensedPoint& rb1, CCondensedPoint& cA, CCondensedPoint& cB)
{
    CPoint2D A0 = PositionOf(ra0), B0 = PositionOf(rb0), C = PositionOf(rc), A1 = PositionOf(ra1), B1 = PositionOf(rb1);
    if (A0 == B0)
        A0.x -= 1;
    if (A1 == B1)
        A1.x -= 1;
    const double LA0 = DistanceOf(A0, A1);
    const double LB0 = DistanceOf(B0, B1);
    const double WA = DistanceOf(A0, B0);
    const double WB = DistanceOf(A1, B1);
    CPoint2D X;
    if (IntersectLines(A0, B0, A1, B1, X) && TruncateToInt(std::min(WA, WB)) >= TruncateToInt(std::min(LA0, LB0))) {
        auto moveNearer = [&X](CPoint2D& p, CPoint2D& q) {
            CPoint2D& nearer = DistanceOf(p, X) < DistanceOf(q, X) ? p : q;
            const double moved = DistanceOf(nearer, X);
            nearer = X;
            return moved;
        };
        bool railCheck = false;
        CPoint2D railA = X;
        CPoint2D railB = X;
        const bool first = IsBetween(A0, B0, X);
        const bool second = IsBetween(A1, B1, X);
        if (first || second) {
            double r = 0.0;
            if (first) {
                const double d0 = moveNearer(A0, B0);
                if (second) {
                    r = (d0 + moveNearer(A1, B1)) / 2.0;
                    railCheck = true;
                } else {
                    r = d0;
                }
            } else {
                r = moveNearer(A1, B1);
                railCheck = true;
            }
            C = OffsetPoint(C, r / 2.0, AngleOf(X, C));
        } else {
            railCheck = true;
            railA = A0;
            railB = B0;
        }
        if (railCheck) {
            const int iA = TruncateToInt(LA0);
            const int iB = TruncateToInt(LB0);
            if (iA == 0 || (LA0 > 0 && iB / LA0 > 10)) {
                A0 = A1 = railA;
            } else if (iB == 0 || (LB0 > 0 && iA / LB0 > 10)) {
                B0 = B1 = railB;
            }
        }
    }
    const CPoint2D M0 = MidPoint(A0, B0);
    const CPoint2D M1 = MidPoint(A1, B1);
    Arc arc;
    if (!ArcThroughPoints(M0, C, M1, arc)) {
        cA = RoundedRecord(MidPoint(A0, A1), false);
        cB = RoundedRecord(MidPoint(B0, B1), false);
        return;
    }
    const double m = arc.start + arc.sweep / 2.0;
    const CPoint2D Q(arc.centre.x + arc.radius * std::cos(m), arc.centre.y + arc.radius * std::sin(m));
    const double startRung = NormalizeAngle(AngleOf(M0, A0) - arc.start);
    const double endRung = NormalizeAngle(AngleOf(M1, A1) - (arc.start + arc.sweep));
    const double rung = NormalizeAngle(startRung + NormalizeAngle(endRung - startRung) / 2.0 + m);
    const double h = (DistanceOf(A0, B0) + DistanceOf(A1, B1)) / 4.0;
    const CPoint2D H(h * std::cos(rung), h * std::sin(rung));
    const CPoint2D plus(Q.x + H.x, Q.y + H.y);
    const CPoint2D minus(Q.x - H.x, Q.y - H.y);
    if (std::fabs(H.x) == std::fabs(H.y)) {
        cA = RoundedRecord(plus, true);
        cB = RoundedRecord(minus, true);
        return;
    }
    const bool xMain = std::fabs(H.x) > std::fabs(H.y);
    auto main = [xMain](const CPoint2D& p) { return TruncateToInt(xMain ? p.x : p.y); };
    auto other = [xMain](const CPoint2D& p) { return xMain ? p.y : p.x; };
    auto lineValue = [&](const CPoint2D& p0, const CPoint2D& p1, const CPoint2D& at) {
        if (TruncateToInt(other(p0)) == TruncateToInt(other(p1)))
            return main(at);
        const double t = (other(at) - other(p0)) / (other(p1) - other(p0));
        return TruncateToInt((xMain ? p0.x : p0.y) + t * ((xMain ? p1.x : p1.y) - (xMain ? p0.x : p0.y)));
    };
    const double sigma = xMain ? H.x : H.y;
    const int a0 = main(A0), b0 = main(B0), a1 = main(A1), b1 = main(B1);
    const double LA = DistanceOf(A0, A1);
    const double LB = DistanceOf(B0, B1);
    const bool cross = (a0 < b0 && a1 >= b1) || (a0 > b0 && a1 <= b1) || a0 == b0;
    const bool exchange = (sigma > 0 && a0 < b0 && a1 < b1 && lineValue(A0, A1, plus) < main(minus))
        || (sigma != 0 && LA < 1 && DistanceOf(A0, minus) < 1)
        || (sigma < 0 && main(plus) < lineValue(A0, A1, plus) && LB * LB > LA * LA && cross)
        || (sigma > 0 && main(minus) < lineValue(B0, B1, minus) && LB * LB < LA * LA && cross);
    CPoint2D pointA = exchange ? minus : plus;
    CPoint2D pointB = exchange ? plus : minus;
    bool moved = false;
    if (DistanceOf(pointA, A0) < 1 || DistanceOf(pointA, A1) < 1) {
        pointA = A0;
        moved = true;
    }
    if (DistanceOf(pointB, B0) < 1 || DistanceOf(pointB, B1) < 1) {
        pointB = B0;
        moved = true;
    }
    Arc arcA;
    Arc arcB;
    if (!exchange && !moved && ArcThroughPoints(A0, pointA, A1, arcA) && ArcThroughPoints(B0, pointB, B1, arcB)
        && arcA.direction != arcB.direction) {
        cA = RoundedRecord(MidPoint(A0, A1), false);
        cB = RoundedRecord(MidPoint(B0, B1), false);
        return;
    }
    cA = RoundedRecord(pointA, true);
    cB = RoundedRecord(pointB, true);
}

void CDavToWf::DefineSymbol(CondensedRecords& records, RecordCursor& cursor, int slot)
{
    if (slot != 0 && slot != 1)
        return;
    m_nSymbolSelection = slot;
    CStoredSymbol& symbol = *m_symbols[slot];
    symbol.DeleteChildren();
    auto it = std::next(cursor);
    if (it == records.end())
        return;
    symbol.m_originReference = *it;
    cursor = it;
    if (++it == records.end())
        return;
    symbol.m_directionReference = *it;
    cursor = it;
    CondensedRecords collected;
    int previous = 0;
    for (++it; it != records.end(); ++it) {
        cursor = it;
        CCondensedPoint record = *it;
        const int code = record.GetFunction();
        const bool last = code == kRailPoint && previous != kColumnPoint && previous != kRailPoint;
        if (last)
            record.Function(kRunPoint);
        collected.push_back(record);
        previous = code;
        if (last)
            break;
    }
    const IntPoint origin = symbol.m_originReference.GetPoint();
    auto shift = [&origin](CCondensedPoint& r) { r.Point(IntPoint{r.GetX() - origin.x, r.GetY() - origin.y}); };
    shift(symbol.m_directionReference);
    for (CCondensedPoint& record : collected)
        if (record.GetFunction() != kFunction)
            shift(record);
    symbol.m_originReference.Point(IntPoint{0, 0});
    symbol.m_dBaseAngle = std::atan2(symbol.m_directionReference.GetY(), symbol.m_directionReference.GetX());
    CDavToWf inner;
    inner.SetPreserveConnector(m_bPreserveConnector);
    inner.SetGenerateStitches(m_bGenerateStitches);
    inner.m_bInsideSymbol = true;
    inner.ConvertList(collected, symbol, kWholeAndLink);
}

void CStoredSymbol::FitScale(ChildList& objects, const CCondensedPoint& anchor, const CCondensedPoint& size) const
{
    const double reference = DistanceOf(PositionOf(m_directionReference), PositionOf(m_originReference));
    if (reference <= 0.0)
        return;
    const double f = DistanceOf(PositionOf(size), PositionOf(anchor)) / reference;
    for (auto& object : objects) {
        CRect2D old;
        if (!object->GetBoundingRect(old, 0))
            continue;
        const double cx = (old.left + old.right) / 2.0;
        const double cy = (old.top + old.bottom) / 2.0;
        const double dx = RoundToInt(cx * f) - cx;
        const double dy = RoundToInt(cy * f) - cy;
        CRect2D scaled;
        scaled.left = RoundToInt(old.left * f) + dx;
        scaled.top = RoundToInt(old.top * f) + dy;
        scaled.right = RoundToInt(old.right * f) + dx;
        scaled.bottom = RoundToInt(old.bottom * f) + dy;
        object->FitToRect(scaled, old, 1);
    }
}

void CStoredSymbol::Place(CDesign& design, const CCondensedPoint& anchor, const CCondensedPoint& direction,
    const CCondensedPoint* size, bool generate) const
{
    ChildList copies;
    CopyObjectList(copies, Children(), false);
    if (size)
        FitScale(copies, anchor, *size);
    // A placement that would lie beyond a kilometre from the origin comes only from damaged records.
    const double anchorDistance = std::hypot(double(anchor.GetX()), double(anchor.GetY()));
    for (auto& copy : copies) {
        CRect2D bounds;
        if (!copy->GetBoundingRect(bounds, 0))
            continue;
        const double reach = std::max({std::fabs(bounds.left), std::fabs(bounds.right), std::fabs(bounds.top),
                                 std::fabs(bounds.bottom)})
            * std::sqrt(2.0);
        if (!std::isfinite(reach) || reach + anchorDistance > kFarthestPlacement)
            return;
    }
    const double turn = AngleOf(PositionOf(anchor), PositionOf(direction)) - m_dBaseAngle;
    for (auto& copy : copies) {
        const CPoint2D origin(0, 0);
        copy->Rotate(turn, &origin);
        copy->Move(anchor.GetX(), anchor.GetY());
        copy->CalcWireframeAt(CPoint2D(), kRecalculate);
        if (generate)
            copy->GenerateStitches(1);
        design.AddChild(std::move(copy));
    }
}

int CDavToWf::DefineCustomPattern(CondensedRecords& records, RecordCursor& cursor, int which)
{
    auto run = std::make_unique<CManual>(m_pDefaults.get());
    bool haveOrigin = false;
    IntPoint origin{};
    for (auto it = std::next(cursor); it != records.end(); ++it) {
        cursor = it;
        CCondensedPoint& record = *it;
        const int code = record.GetFunction();
        if (code == kFunction && record.Byte(1) == kNeedleUpFunction) {
            SetWalkType(WalkTypeCode::kNormal);
            m_bJump = 0;
            m_bNeedleUp = 1;
            continue;
        }
        if (code == kColumnPoint)
            continue;
        if (code != kRunPoint && code != kCurvePoint && code != kRailPoint)
            return kBlockError;
        if (!haveOrigin) {
            origin = record.GetPoint();
            haveOrigin = true;
        }
        record.Point(IntPoint{record.GetX() - origin.x, record.GetY() - origin.y});
        run->MainPoints().Append(PositionOf(record), PointKind::Corner);
        if (code != kRunPoint)
            break;
    }
    if (run->MainPoints().empty())
        return kBlockError;
    const CPoint2D end = run->MainPoints().back()->GetPoint();
    const double angle = AngleOf(CPoint2D(0, 0), end);
    for (DigitizePoint* point : run->MainPoints()) {
        CPoint2D p = point->GetPoint();
        p.Rotate(-angle);
        point->SetPoint(p);
    }
    run->CalcWireframeAt(CPoint2D(), kRecalculate);
    if (m_bGenerateStitches)
        run->GenerateStitches(1);
    const int slot = which == 0 ? 0 : 1;
    IPatternLibrary* library = GetPatternLibrary();
    m_libraryPatterns[slot] = library ? library->AddBuiltInSpecialStitch(*run, slot) : nullptr;
    if (m_libraryPatterns[slot])
        m_customPatterns[slot].reset();
    else
        m_customPatterns[slot] = std::move(run);
    return kCloseAndExecute;
}

void CDavToWf::BuildLegacyFill(PendingRecords& records, CDesign& design)
{
    // Four leading points, a pair point, side one, two pair points, side two, and the closing curve record.
    if (records.size() < 8)
        return;
    CPoint2D P[4];
    for (int i = 0; i < 4; ++i) {
        if (records[i]->GetFunction() != kRunPoint)
            return;
        P[i] = PositionOf(*records[i]);
    }
    std::size_t at = 4;
    auto expect = [&](int code) { return at < records.size() && records[at]->GetFunction() == code; };
    if (!expect(kColumnPoint))
        return;
    ++at;
    std::vector<CPoint2D> sides[2];
    while (expect(kRunPoint))
        sides[0].push_back(PositionOf(*records[at++]));
    for (int k = 0; k < 2; ++k) {
        if (!expect(kColumnPoint))
            return;
        ++at;
    }
    while (expect(kRunPoint))
        sides[1].push_back(PositionOf(*records[at++]));
    if (!expect(kCurvePoint))
        return;

    const double len1 = DistanceOf(P[0], P[1]);
    const double len2 = DistanceOf(P[2], P[3]);
    if (std::max(len1, len2) <= 0.0)
        return;
    const bool firstLonger = len1 >= len2;
    const CPoint2D from = firstLonger ? P[0] : P[2];
    const CPoint2D to = firstLonger ? P[1] : P[3];
    const double L = DistanceOf(from, to);
    const CPoint2D u((to.x - from.x) / L, (to.y - from.y) / L);
    const CPoint2D n(-u.y, u.x);
    auto across = [&n](const CPoint2D& p) { return n.x * p.x + n.y * p.y; };
    const double lo = std::min(across(P[0]), across(P[3]));
    const double hi = std::max(across(P[0]), across(P[3]));
    const bool sameWay = (P[1].x - P[0].x) * (P[3].x - P[2].x) + (P[1].y - P[0].y) * (P[3].y - P[2].y) > 0;
    if (firstLonger) {
        const double t = (P[2].x - P[3].x) * u.x + (P[2].y - P[3].y) * u.y;
        P[2] = CPoint2D(P[3].x + t * u.x, P[3].y + t * u.y);
    } else {
        const double t = (P[1].x - P[0].x) * u.x + (P[1].y - P[0].y) * u.y;
        P[1] = CPoint2D(P[0].x + t * u.x, P[0].y + t * u.y);
    }

    struct Cut {
        std::vector<CPoint2D> kept;
        bool hasEntry = false;
        bool hasExit = false;
        CPoint2D entry;
        CPoint2D exit;
    };
    auto cutToBand = [&](const std::vector<CPoint2D>& side) {
        Cut cut;
        if (side.empty())
            return cut;
        if (side.size() == 1) {
            const double p = across(side[0]);
            if (lo < p && p < hi)
                cut.kept = side;
            return cut;
        }
        const bool rising = across(side.back()) > across(side.front());
        const double entryEdge = rising ? lo : hi;
        const double exitEdge = rising ? hi : lo;
        auto crossing = [&](std::size_t k, double edge) {
            const double pk = across(side[k]);
            const double pp = across(side[k - 1]);
            const double t = pp == pk ? 0.0 : (edge - pk) / (pp - pk);
            return CPoint2D(side[k].x + (side[k - 1].x - side[k].x) * t, side[k].y + (side[k - 1].y - side[k].y) * t);
        };
        auto beyondExit = [&](double p) { return rising ? p > hi : p < lo; };
        auto beforeEntry = [&](double p) { return rising ? p < lo : p > hi; };
        auto pastEntry = [&](double p) { return rising ? p > lo : p < hi; };
        std::size_t start = 0;
        std::size_t end = side.size() - 1;
        for (std::size_t k = 0; k < side.size(); ++k) {
            const double p = across(side[k]);
            if (beyondExit(p)) {
                if (k != 0) {
                    cut.hasExit = true;
                    cut.exit = crossing(k, exitEdge);
                    end = k - 1;
                }
                break;
            }
            if (beforeEntry(p)) {
                std::size_t j = k + 1;
                while (j < side.size() && !pastEntry(across(side[j])))
                    ++j;
                if (j == side.size())
                    break;
                cut.hasEntry = true;
                cut.entry = crossing(j, entryEdge);
                start = j;
                k = j;
            }
        }
        for (std::size_t k = start; k <= end && k < side.size(); ++k)
            cut.kept.push_back(side[k]);
        return cut;
    };
    const Cut one = cutToBand(sides[0]);
    const Cut two = cutToBand(sides[1]);

    auto fill = std::make_unique<CCmplxFill>(m_pDefaults.get());
    auto add = [&fill](const CPoint2D& p, short type) {
        fill->AddManualPoint(
            std::make_unique<DigitizePoint>(CPoint2D(std::floor(p.x + 0.5), std::floor(p.y + 0.5)), type));
    };
    add(one.hasEntry ? one.entry : P[1], PointKind::OutlineStart);
    for (const CPoint2D& p : one.kept)
        add(p, PointKind::Corner);
    add(one.hasExit ? one.exit : (sameWay ? P[3] : P[2]), PointKind::Corner);
    add(two.hasEntry ? two.entry : (sameWay ? P[2] : P[3]), PointKind::Corner);
    for (const CPoint2D& p : two.kept)
        add(p, PointKind::Corner);
    add(two.hasExit ? two.exit : P[0], PointKind::Corner);
    fill->SetSpecialPoint(from, CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint(to, CCmplxFill::kStageDirectionEnd);
    fill->SetEntryPoint(P[0]);
    fill->SetExitPoint(P[3]);
    ApplyFillValues(*fill);
    fill->CalcWireframeAt(CPoint2D(), kCloseOutline);
    fill->UpdateOutlineParams();
    fill->StitchParam().m_nObjectType = kComplexFill;
    design.AddChild(std::move(fill));
}

} // namespace corvantia
