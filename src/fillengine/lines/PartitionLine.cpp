#include "fillengine/lines/PartitionLine.h"

#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/partition/PartitionGraph.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "platform/numbers/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kRandomMax = 32767.0;
/// Partition lines never run closer to the rows than this many degrees.
constexpr double kFlattestPartitionAngle = 15.0;
/// A full row's first stitch is a jump when it lies farther than this many stitch lengths from the last.
constexpr double kRowStartJump = 1.3;
/// The satin end alternation stops once a row is longer than this many current stitch lengths.
constexpr double kSatinStitchStretch = 1.2;
/// A closed strip's row may be entered at either end when the strip is longer than this and the row's ends lie
/// within this of the strip's ends together.
constexpr double kStripEndMatch = 4.0;

} // namespace

CPartitionLine::CPartitionLine(const CSGFillInformation& request, CStitchFill* out)
    : CPartitionLine(request, out, *request.GetFillParams())
{
}

CPartitionLine::CPartitionLine(const CSGFillInformation& request, CStitchFill* out, const CSGStitchLineParams& line)
    : output(out)
{
    const CSGFillParams& fill = *request.GetFillParams();
    Density = fill.GetDensity();
    trapuntoOrDecorative = fill.IsTrapunto() || fill.IsDecorative();
    satin = fill.StitchType == CSGFillParams::kSatin;
    zigZag = fill.StitchType == CSGFillParams::kTackle || fill.StitchType == CSGFillParams::kZigZag;
    sequin = fill.StitchType == CSGFillParams::kSequin;
    rowMode = line.LineOptionB;

    const CSGPullCompParams& pull = *request.GetPullCompParams();
    XPullComp = pull.XPullComp;
    YPullComp = pull.LockXYPullComp ? pull.XPullComp : pull.YPullComp;
    XPullOffset = pull.XPullOffset;
    YPullOffset = pull.LockXYPullComp ? pull.XPullOffset : pull.YPullOffset;
    MaxPullComp = pull.MaxPullComp;
    MinColWidth = pull.MinColWidth;
    MaxColWidth = pull.MaxColWidth;
    SmallColumnPullComp = pull.SmallColumnPullComp;
    SmallColumnWidth = pull.SmallColumnWidth;
    SmallColumnPullScale = pull.SmallColumnPullScale;

    MinLineStitchLength = line.MinLineStitchLength;
    StLength = line.StLength;
    // The cycle has at most as many rows as the sequence has places; a larger count from a damaged file would
    // read beyond it.
    const int places = static_cast<int>(line.PartitionSequence.size());
    NumPartLine = std::clamp(line.NumPartLine, 1, places);
    PartLineAngle = line.PartLineAngle;
    PartitionSequence = line.PartitionSequence;
    for (int i = 0; i < NumPartLine; ++i) {
        if (PartitionSequence[i] >= NumPartLine) {
            PartitionSequence = {0, 1, 2, 3, 4, 5, 6, 7};
            break;
        }
    }
    RandomFill = line.RandomFill;
    RandomFillType = line.RandomFillType;
    RandomFillFactor = line.RandomFillFactor;
    SatinValue = trapuntoOrDecorative || sequin ? 0.0 : line.SatinValue;
    TravelLength = fill.GetTravelLength();

    // Only the top layer gets a random edge, and goes out to the side tips that its rows leave bare.
    visitsSideTips = trapuntoOrDecorative && request.GetGenUnderlay() == -1;
    if (request.GetGenUnderlay() == -1) {
        RandomEdge = line.RandomEdge;
        RandomEdgeType = line.RandomEdgeType;
        randomEdgeFraction = line.RandomEdgeWidth / 100.0;
    }
}

void CPartitionLine::BeginRows(int first, int last, double value, int reverseRows)
{
    prevRowY = 0.0;
    reverse = reverseRows;
    continueRow = 1;
    lastRowShort = 0;
    rowIndex = first;
    rowStep = last < first ? -1 : 1;
    rowCount = 0;
    shortState = 0;
    rowParam = value;
}

void CPartitionLine::EndRows()
{
    rowCount = -1;
    reverse = 0;
    rowStep = 0;
    // A gap passed over within the chain is the chain's: the point after it, where the route goes on beyond
    // the chain, is reached by travel.
    SetLongGapMark(false);
}

int CPartitionLine::RowParity(int row) const
{
    const bool odd = row % 2 != 0;
    return reverse ? (odd ? -1 : 1) : (odd ? 1 : -1);
}

int CPartitionLine::AdvanceSatinRow()
{
    if (!satin || rowStep == 0 || rowIndex % 2 == 0)
        return 0;
    rowIndex += rowStep;
    return 1;
}

bool CPartitionLine::TakeLongGapMark()
{
    const bool marked = continueRow != 0;
    continueRow = 0;
    return marked;
}

void CPartitionLine::SetSlantedRange(double low, double high)
{
    rowMode = 1;
    rangeLo = low;
    rangeHi = high;
}

bool CPartitionLine::EntersAtEitherEnd(double x0, double x1) const
{
    if (rowMode == 0)
        return false;
    if (rowMode != 1)
        return true;
    return std::fabs(rangeHi - rangeLo) > kStripEndMatch
        && std::fabs(std::min(x0, x1) - rangeLo) + std::fabs(std::max(x0, x1) - rangeHi) < kStripEndMatch;
}

int CPartitionLine::IsShortRow(double length) const
{
    if (zigZag)
        return 0;
    if (satin)
        return SatinValue == 0.0 || length < SatinValue;
    return SatinValue > 0.0 && length < SatinValue;
}

double CPartitionLine::RandomPhase()
{
    const double r = NextRandom15();
    const double l = StLength;
    if (RandomFillType != CSGStitchLineParams::kPatternLess)
        return r / kRandomMax * l;
    // Pattern-less fill: a fresh shift every four rows, and quarter steps 0, 2, 1, 3 in between.
    static constexpr int kQuarters[4] = {0, 2, 1, 3};
    if (rowIndex % 4 == 0)
        randomShift = r / kRandomMax * 0.8 - 0.4;
    double p = kQuarters[std::abs(rowIndex % 4)] * l * 0.25 + l * randomShift;
    if (p > l)
        p -= l;
    return p < 0.0 ? l + p : p;
}

double CPartitionLine::PartitionOffset(double y) const
{
    double degrees = PartLineAngle;
    if (degrees >= 0.0 && degrees < kFlattestPartitionAngle)
        degrees = kFlattestPartitionAngle;
    else if (degrees > -kFlattestPartitionAngle && degrees <= 0.0)
        degrees = -kFlattestPartitionAngle;
    const double a = degrees * std::numbers::pi / 180.0;
    const int n = std::max(NumPartLine, 1);
    const int t = static_cast<int>(std::floor(y / Density * 2.0));
    int j = t % n;
    if (j < 0)
        j += n;
    const int u = PartitionSequence[j % n] % n;
    int v = PartitionSequence[(j + 1) % n] % n;
    // Step between neighbouring phases the shorter way round the cycle.
    if (u < v && v - u > n / 2)
        v -= n;
    else if (u > v && u - v > n / 2)
        v += n;
    const double w = (y - t * Density * 0.5) / Density * 2.0;
    const double blend = std::abs(u - v) < 2 ? w : (w < 0.5 ? 0.0 : 1.0);
    return (u + blend * (v - u)) * StLength / n + y * std::cos(a) / std::sin(a);
}

double CPartitionLine::FirstPositionFrom(double x, double y)
{
    const double l = StLength;
    if (RandomFill) {
        const double f = RandomPhase();
        double m = std::ceil(x / l) * l + f;
        if (x > m)
            m += l;
        if (m > x + l)
            m -= l;
        return m;
    }
    const double offset = PartitionOffset(y);
    return offset - std::floor((offset - x) / l) * l;
}

double CPartitionLine::LastPositionBefore(double x, double y)
{
    const double p = FirstPositionFrom(x, y);
    return p == x ? p : p - StLength;
}

bool CPartitionLine::IsFullRowCode(int rowCode)
{
    // Bit 0 only says that the row's start point is not sewn.
    return (rowCode | 1) == (kFullRowCode | 1);
}

void CPartitionLine::ApplyRandomEdge(double& x0, double& x1)
{
    if (!RandomEdge)
        return;
    const double d = (2.0 * NextRandom15() / kRandomMax - 1.0) * randomEdgeFraction * (x1 - x0);
    double& low = x0 < x1 ? x0 : x1;
    double& high = x0 < x1 ? x1 : x0;
    if (RandomEdgeType & CSGStitchLineParams::kEdgeLeft)
        low += d;
    if (RandomEdgeType & CSGStitchLineParams::kEdgeRight)
        high += d;
}

void CPartitionLine::SetInRow(bool inRow)
{
    m_graph->directStitch = inRow ? 1 : 0;
}

bool CPartitionLine::LiesBeyondTurn(double x, double y, double reach)
{
    double qx = 0.0;
    double qy = 0.0;
    if (!output || !output->GetLastStitch(qx, qy))
        return false;
    const CPoint2D p = m_graph->MapPoint(CPoint2D(x, y), m_edgeA, m_edgeB, m_xMin, m_xMax, nullptr);
    return p.Distance(CPoint2D(qx, qy)) > reach;
}

bool CPartitionLine::Emit(double x, double y, int code, int kind, double jump)
{
    return m_graph->EmitPoint(CPoint2D(x, y), m_edgeA, m_edgeB, m_xMin, m_xMax, nullptr, code, kind, jump) != 0;
}

bool CPartitionLine::RegionRunsRight(double y) const
{
    return m_region->RightPointAt(y).x >= m_region->LeftPointAt(y).x;
}

void CPartitionLine::VisitTips(const std::vector<SideTip>& tips, const CPoint2D& rowEnd, bool reachBack)
{
    for (const SideTip& tip : tips)
        VisitSideTip(*m_graph, tip, rowEnd, tip.side == kLeftSide ? m_edgeA : m_edgeB, reachBack);
}

void CPartitionLine::ResetShortState(double x0, double x1)
{
    if (shortState != 0 && std::min(kSatinStitchStretch * StLength, SatinValue) < std::fabs(x0 - x1))
        shortState = 0;
}

int CPartitionLine::StitchSatinAlternation(double x0, double x1, double y, int rowCode, int kind)
{
    if (SatinValue == 0.0 || SatinValue > std::fabs(x0 - x1)) {
        if (lastRowShort) {
            if (shortState == 2 && Emit(std::min(x0, x1), y, 0, kind))
                shortState = 1;
            else if (shortState == 1 && Emit(std::max(x0, x1), y, 0, kind))
                shortState = 2;
        } else if (rowCode % 2 == 0) {
            Emit(x0, y, 0, kind);
        }
        ResetShortState(x0, x1);
    }
    continueRow = 1;
    return 0;
}

int CPartitionLine::StitchRow(CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA,
    int edgeB, int counted, int rowCode, const double* yOverride)
{
    m_graph = graph;
    m_region = region;
    m_edgeA = edgeA;
    m_edgeB = edgeB;
    m_xMin = std::min(x0, x1);
    m_xMax = std::max(x0, x1);
    if (counted && rowCount != -1) {
        rowLengths.push_back(std::fabs(x1 - x0));
        ++rowCount;
    }
    const int kind = rowCount == 1 ? 1 : 0;

    double s = y;
    bool slanted = false;
    // A row given a second level is a short-row block's row whose two ends lie at two levels: it starts at the
    // first and runs straight to the second, as its ends were placed.
    double startLevel = y;
    double endLevel = y;
    if (rowMode != 0 && counted) {
        const bool outsideRange = rowMode == 1 && std::fabs(rangeHi - rangeLo) > 10.0
            && std::fabs(std::max(x0, x1) - rangeHi) + std::fabs(std::min(x0, x1) - rangeLo) > 2.0;
        if (!outsideRange) {
            if (rowCount > 1) {
                slanted = true;
                s = (prevRowY + y) / 2.0;
            }
            if (x0 > x1)
                std::swap(x0, x1);
        }
    } else if (yOverride) {
        s = y;
        y = *yOverride;
        endLevel = y;
    }
    prevRowY = y;
    lastPoint = CPoint2D(x1, y);

    const auto finish = [this](int result) {
        SetInRow(false);
        rowIndex += rowStep;
        return result;
    };
    const bool alternationRow = reverse ? rowIndex % 2 == 0 : rowIndex % 2 != 0;
    if (satin && rowStep != 0 && continueRow == 0 && alternationRow)
        return finish(StitchSatinAlternation(x0, x1, y, rowCode, kind));

    const bool wasContinued = continueRow != 0;
    continueRow = 0;
    lastRowShort = 0;

    ApplyRandomEdge(x0, x1);
    const double length = std::fabs(x0 - x1);

    if (shortState != 0 && SatinValue > 0.0 && length < SatinValue) {
        if (shortState == 2) {
            if (Emit(std::min(x0, x1), y, 0, kind))
                shortState = 1;
        } else {
            lastRowShort = 1;
            if (Emit(std::max(x0, x1), y, 0, kind))
                shortState = 2;
        }
        ResetShortState(x0, x1);
        return finish(1);
    }
    if (satin && !IsFullRowCode(rowCode) && (SatinValue == 0.0 || length < SatinValue)) {
        lastRowShort = 1;
        if ((x0 > x1) != (reverse != 0))
            std::swap(x0, x1);
        SetInRow(rowCount > 0);
        Emit(x0, y, 0, wasContinued ? kind + 2 : kind);
        SetInRow(true);
        if (!Emit(x1, y, 0, 0))
            shortState = 1;
        return finish(1);
    }
    if (zigZag && !IsFullRowCode(rowCode)) {
        if ((x0 < x1) != (reverse != 0))
            std::swap(x0, x1);
        SetInRow(true);
        Emit(rowIndex % 2 == 0 ? x1 : x0, y, 0, kind);
        return finish(1);
    }
    if (SatinValue > 0.0 && length < SatinValue) {
        lastRowShort = 1;
        if (rowCode % 2 != 0)
            return finish(1);
        SetInRow(true);
        Emit(x0, y, 0, kind);
        return finish(1);
    }
    StitchFullRow({x0, x1, y, s, slanted, startLevel, endLevel}, rowCode, kind, counted != 0, wasContinued);
    return finish(1);
}

double CPartitionLine::FullRow::HeightAt(double p) const
{
    if (std::fabs(x1 - x0) < 1.0)
        return slanted ? y : endLevel;
    if (slanted)
        return s + (p - x0) / (x1 - x0) * 2.0 * (y - s);
    return startLevel + (p - x0) / (x1 - x0) * (endLevel - startLevel);
}

void CPartitionLine::StitchFullRow(const FullRow& row, int rowCode, int kind, bool counted, bool wasContinued)
{
    const double x0 = row.x0;
    const double x1 = row.x1;
    const double y = row.y;
    const bool slanted = row.slanted;
    const double l = StLength;
    const double direction = x0 < x1 ? 1.0 : -1.0;
    const double margin = slanted ? 0.0 : MinLineStitchLength;
    double p;
    double limit;
    if (direction > 0) {
        p = FirstPositionFrom(x0, y);
        limit = x1 - margin;
        if (p < x0 + margin)
            p += l;
    } else {
        p = LastPositionBefore(x0, y);
        limit = x1 + margin;
        if (p > x0 - margin)
            p -= l;
    }
    const bool countedSequin = sequin && counted;
    // A trapunto's rows lie on its regions' grid. Where a side of the region runs out between them to a tip that
    // no row reaches, the row beside it goes out to the tip along the side and comes back.
    SideTipVisits tips;
    if (visitsSideTips && m_region && counted && !slanted && row.startLevel == row.endLevel)
        tips = FindGridRowTips(*m_region, y, (x1 > x0) == RegionRunsRight(y) ? 1 : 0, Density);
    // A row's start follows the turn from the row before it. The first row of a block has none: the needle may
    // stand far from it, along the outline, and reaches it as it reaches any other point, by travel. So does a
    // row whose start lies farther from the needle than a row's first stitch may: where a side of the shape runs
    // along the rows, the row before can end far back along it, and one straight turn would lie loose along the
    // side.
    if (!slanted && (rowCode % 2 == 0 || sequin)) {
        VisitTips(tips.beforeStart, {x0, y}, false);
        SetInRow(rowCount > 1 && !LiesBeyondTurn(x0, row.startLevel, kRowStartJump * l));
        Emit(x0, row.startLevel, countedSequin ? kSequinEnd : 0, 1, kRowStartJump * l);
    }
    SetInRow(rowCount > 0);
    // The places of a sequin row lie a sequin apart, which may be longer than a stitch: a stitch put between them
    // would end the row's run of sequins. This holds also for the rows sewn outside a block of rows, such as the
    // first and last rows of a ladder.
    const int inRowBefore = m_graph->directStitch;
    // The points that take a sequin row round a bend of the shape between its places are places of its run too.
    const int wayCodeBefore = m_graph->wayPointCode;
    if (countedSequin) {
        SetInRow(true);
        m_graph->wayPointCode = kSequinStep;
    }
    double height = slanted ? y : row.endLevel;
    while (direction * p < direction * limit) {
        height = row.HeightAt(p);
        Emit(p, height, countedSequin ? kSequinStep : 0, 0);
        double step = l;
        if (RandomFill && RandomFillType == CSGStitchLineParams::kRandomStitchLength)
            step = std::max(
                l + (NextRandom15() - 16383) / kRandomMax * (l * RandomFillFactor / 100.0), kShortestRandomStep);
        p += direction * step;
    }
    lastPoint = CPoint2D(x1, slanted ? height : row.endLevel);
    if (trapuntoOrDecorative || sequin || rowCode == 2 || wasContinued) {
        Emit(x1, slanted ? y : row.endLevel, countedSequin ? kSequinEnd : 0, kind);
        m_graph->wayPointCode = wayCodeBefore;
        if (!tips.afterEnd.empty()) {
            SetInRow(false);
            VisitTips(tips.afterEnd, {x1, y}, true);
        }
    }
    m_graph->directStitch = inRowBefore;
    m_graph->wayPointCode = wayCodeBefore;
}

} // namespace corvantia
