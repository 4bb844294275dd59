/*
 * Sews the rows, spans and paths of fill regions, taking points in the row frame and turning them
 * into design coordinates on output. PrepareGrid fixes the pattern angle, the row order and the
 * reference lines, which GridPositionAfter then reads to place penetrations. StitchRows passes
 * each row to StitchSegment and marks the linked region it runs into, which CRegionJoiner later
 * uses to find the end rows. The needle's place is held both by the generator and in
 * m_lastRowPoint, so methods that move it must keep the two together.
 */
#include "generator/cmplxfill/RegionStitcher.h"

#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/FillRegion.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kPi = 3.141592654;
constexpr double kDegreesToRadians = kPi / 180.0;
/// The reference lines run this far along the row frame.
constexpr double kLineLength = 8000.0;
/// Grid penetrations keep the splitter this many units below its longest stitch.
constexpr double kBelowLongest = 6.0;
constexpr int kSequinSubtype = 213;
constexpr int kDecorativeSubtype = 209;
/// A grid position is found within this many steps of the row's base position.
constexpr int kMostGridSteps = 1000;

bool FinishesOnEnd(const CStitchParam& record)
{
    return record.m_nStitchKind == kSequinSubtype || record.m_nStitchKind == kDecorativeSubtype
        || (record.m_nFlags & StitchFlag::kTrapunto) != 0;
}

} // namespace

// An override area replaces the record's cycle code and pattern angle, but the spacing comes from
// the record in either case. Without an outline set the row angle is 0.
CRegionStitcher::CRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set) : CObjectGenerator(context)
{
    const CFillOutlineParams* area = context.Override();
    const CStitchParam& record = context.Record();
    m_rowsPerCycleCode = area ? area->m_nNumPartLines : record.m_nNumPartLines;
    m_spacingValue = record.m_dDensity;
    m_patternAngle = (area ? area->m_dPartLineAngle : record.m_dPartLineAngle) * kPi * (1.0 / 180.0);
    m_rowAngle = set ? set->RowAngle() : 0.0;
    m_finish = FinishesOnEnd(record) ? 1 : 0;
    m_rowOrder = context.GetRowOrder();
}

CRegionStitcher::~CRegionStitcher() = default;

double CRegionStitcher::PrevPenetration(double, double)
{
    return 0.0;
}

double CRegionStitcher::NextPenetration(double, double)
{
    return 0.0;
}

// Must run before grid positions are asked for. It changes m_patternAngle and m_spacingValue in
// place, so the spacing factor is applied again with each call.
void CRegionStitcher::PrepareGrid(double lowestDegrees, double highestDegrees, double repeat, double originAngle)
{
    const int code = std::clamp(m_rowsPerCycleCode, 0, static_cast<int>(kRowsPerCycle.size()) - 1);
    m_rowsPerCycle = kRowsPerCycle[static_cast<std::size_t>(code)];
    // An entry beyond the cycle would point to a line that is not set up below. With 4 rows per
    // cycle, an order containing 5 is replaced by the plain sequence.
    for (int k = 0; k < m_rowsPerCycle; ++k)
        if (m_rowOrder[static_cast<std::size_t>(k)] >= m_rowsPerCycle) {
            m_rowOrder = {0, 1, 2, 3, 4, 5, 6, 7};
            break;
        }

    NormaliseStitchLength(Splitter().StitchLength());

    const double low = lowestDegrees * kDegreesToRadians;
    // A negative angle is held in the mirrored range: with limits of 30 and 150 degrees, -20
    // becomes -30. The low limit must not exceed the high one.
    const double high = highestDegrees * kDegreesToRadians;
    if (m_patternAngle >= 0.0)
        m_patternAngle = std::clamp(m_patternAngle, low, high);
    else
        m_patternAngle = std::clamp(m_patternAngle, -high, -low);
    m_spacingValue = std::max(m_spacingValue * m_spacingFactor, 0.5);

    if (m_rowsPerCycle == 0)
        return;
    CPoint2D p0;
    // A given grid origin is turned into the row frame and kept in m_origin. Otherwise only the
    // start of the line is turned, and m_origin stays as it was.
    if (const CPoint2D* gridOrigin = Record().m_pGridOrigin) {
        m_origin = gridOrigin->Rotate(-originAngle);
        p0 = m_origin;
    } else {
        p0 = m_origin.Rotate(m_patternAngle);
    }
    // p1 is the point (kLineLength, 0) turned about p0 by the pattern angle. From p0 = (0, 0) and
    // 90 degrees it is (0, 8000).
    const double u = kLineLength - p0.x;
    const double a = m_patternAngle;
    const CPoint2D p1(p0.x + u * std::cos(a) + p0.y * std::sin(a), p0.y + u * std::sin(a) - p0.y * std::cos(a));
    m_lines[0] = {p0, p1};
    // The lines divide one repeat evenly: a repeat of 40 over 4 rows puts them 10 apart. An end
    // mark in the row order stops the setup early.
    const double shift = repeat / m_rowsPerCycle;
    for (int k = 1; k < m_rowsPerCycle && m_rowOrder[static_cast<std::size_t>(k)] != kOrderEnd; ++k) {
        const auto& previous = m_lines[static_cast<std::size_t>(k - 1)];
        m_lines[static_cast<std::size_t>(k)]
            = {CPoint2D(previous[0].x + shift, previous[0].y), CPoint2D(previous[1].x + shift, previous[1].y)};
    }
}

// The cap applies after scaling: with a maximum length of 70, a scaled length of 68 is stored as
// 64.
void CRegionStitcher::NormaliseStitchLength(double length)
{
    CStitchSplitter& splitter = Splitter();
    const double scaled = splitter.ScaledLength(length, splitter.LengthFactorA());
    splitter.SetScaledStitchLength(std::min(scaled, splitter.GetMaxLength() - kBelowLongest));
}

// Heights beyond the line's ends are extrapolated. A horizontal line has no single x for a height,
// so its first end is used, which also avoids dividing by zero.
double CRegionStitcher::XOnLineAtY(int line, double y) const
{
    const auto& ends = m_lines[static_cast<std::size_t>(std::clamp(line, 0, 7))];
    const double dy = ends[1].y - ends[0].y;
    if (dy == 0.0)
        return ends[0].x;
    return ends[0].x + (y - ends[0].y) * (ends[1].x - ends[0].x) / dy;
}

// Finds the row holding y, takes that row's reference line as grid origin and steps by h to the
// first position not left of x. It also records the row's place in the cycle in m_cyclePosition.
double CRegionStitcher::GridPositionAfter(double x, double y, double h)
{
    if (m_rowsPerCycle == 0)
        m_rowsPerCycle = 4;
    const double row = std::floor(y / m_rowSpacing);
    int position = static_cast<int>(std::fmod(row, m_rowsPerCycle));
    // fmod keeps the sign of the row: row -1 in a cycle of 4 gives -1, which becomes 3.
    if (position < 0)
        position += m_rowsPerCycle;
    m_cyclePosition = position;
    const double y0 = row * m_rowSpacing;
    const double g = XOnLineAtY(m_rowOrder[static_cast<std::size_t>(position)], y0);
    if (!(h > 0.0) || !std::isfinite(g))
        return x;
    // The last grid position at or before x on the row line. With g = 5, h = 40 and x = 100 it is
    // 5 + 40 * 2 = 85, and the loop below then answers 125.
    const double base = g + h * std::floor((x - g) / h);
    // m is the grid's shift over one full row, applied in proportion to y's distance above the row
    // line. At a right angle the slant adds nothing, so the tangent is skipped.
    double m = h / m_rowsPerCycle;
    if (std::fabs(m_patternAngle - kPi / 2.0) > 1e-6)
        m = m_rowSpacing / std::tan(m_patternAngle) + m;
    double r = base + (y - y0) * m / m_rowSpacing;
    // Far from the grid's origin a step no longer changes the position: the position itself is answered.
    for (int steps = 0; r < x && steps < kMostGridSteps; ++steps)
        r += h;
    return r < x ? x : r;
}

// The splitter's mode is restored even if the run fails. m_lastRowPoint is not set here;
// StitchPath and StitchRowSpan do that themselves.
GenStatus CRegionStitcher::MoveTo(const CPoint2D& p, int code, int runMode)
{
    const int saved = Splitter().SetMode(runMode);
    const GenStatus status = AppendRun(RowToDesign(p), code);
    Splitter().SetMode(saved);
    return status;
}

// The position goes over in design coordinates, and only once stitching has started. The area is
// set as override on this stitcher's own context.
void CRegionStitcher::CopyStateTo(CRegionStitcher& other, const CFillOutlineParams* area)
{
    other.m_rowSpacing = m_rowSpacing;
    other.m_origin = {0.0, 0.0};
    other.SetRowAngle(m_rowAngle);
    if (Started())
        other.ContinueFrom(CurrentPoint());
    Context().SetOverride(area);
    other.m_lastRowPoint = m_lastRowPoint;
}

void CRegionStitcher::SetCurrentRowPoint(const CPoint2D& p)
{
    ContinueFrom(RowToDesign(p));
    m_lastRowPoint = p;
}

// Shifts both records of the needle's place to the left, each only if it lies beyond half the
// indent. With an indent of 10, 30 becomes 20 and 4 stays.
void CRegionStitcher::IndentRow(double indent)
{
    if (!(indent > 0.0))
        return;
    if (m_lastRowPoint.x > indent / 2.0)
        m_lastRowPoint.x -= indent;
    CPoint2D current = CurrentRowPoint();
    if (current.x > indent / 2.0) {
        current.x -= indent;
        ContinueFrom(RowToDesign(current));
    }
}

// Row numbers are relative to the region and clamped to it; the direction follows from their
// order. Both covered flags of the region are cleared first, since its rows are sewn anew.
GenStatus CRegionStitcher::StitchRows(CFillRegion& region, int startRow, int endRow, int side, int join)
{
    const int count = std::min(region.RowCount(), static_cast<int>(region.fillRight.size()));
    if (count == 0)
        return kGenOk;
    startRow = std::clamp(startRow, 0, count - 1);
    endRow = std::clamp(endRow, 0, count - 1);
    const int step = endRow >= startRow ? 1 : -1;
    // Rows alternate by the parity of their absolute index: even rows run left to right. A side asked for
    // turns the first row, and the rows after it alternate from there.
    const int firstParity = (startRow + region.firstFillRow) & 1;
    bool flip = false;
    if (side == RowSide::kLeft)
        flip = firstParity != 0;
    else if (side == RowSide::kRight)
        flip = firstParity == 0;
    // The range reaches the overlap rows into the linked regions on both sides; the region it runs into
    // remembers that its end rows are sewn.
    region.topCovered = 0;
    region.bottomCovered = 0;
    const int overlap = std::max(0, Record().m_nNumOverlapLines);
    CFillRegion* before = step > 0 ? region.lowerLink : region.upperLink;
    CFillRegion* after = step > 0 ? region.upperLink : region.lowerLink;
    const int reachBefore = overlap > 0 && before ? std::min(overlap, before->RowCount()) : 0;
    const int reachAfter = overlap > 0 && after ? std::min(overlap, after->RowCount()) : 0;
    // With rows 0 to 9 and 3 overlap rows on both sides, r runs from -3 to 12, or from 12 to -3
    // when sewing downwards.
    const int first = startRow - step * reachBefore;
    const int last = endRow + step * reachAfter;
    // With a row indent every row runs left to right, and the needle goes on from the end of the last one.
    const double indent = Record().m_dPullComp7;
    for (int r = first;; r += step) {
        const bool even = ((r + region.firstFillRow) & 1) == 0;
        const bool leftToRight = indent > 0.0 ? !(flip && even) : even != flip;
        // Overlap rows lie outside the region's own lists, so their ends come from GetLeftEnd and
        // GetRightEnd.
        const bool inside = r >= 0 && r < count;
        const double left = inside ? region.fillLeft[static_cast<std::size_t>(r)] : region.GetLeftEnd(r);
        const double right = inside ? region.fillRight[static_cast<std::size_t>(r)] : region.GetRightEnd(r);
        const double y = region.RowY(r);
        const double x1 = leftToRight ? left : right;
        // The way to the row's start is bent where a straight line would leave the fill.
        IndentRow(indent);
        std::vector<CPoint2D> approach;
        if (!(indent > 0.0) && Started() && region.graph->OutlineSet().Contains(CurrentRowPoint()))
            approach = region.graph->InsidePath(CurrentRowPoint(), {x1, y});
        const GenStatus status = StitchSegment(y, x1, leftToRight ? right : left,
            approach.size() > 1 ? &approach : nullptr, 0, &region, r, startRow, endRow, join);
        // Leaving here skips the covered mark below, so the linked region is not counted as sewn
        // into.
        if (status != kGenOk)
            return status;
        if (r == last)
            break;
    }
    if (reachAfter > 0) {
        if (step > 0)
            after->bottomCovered = 1;
        else
            after->topCovered = 1;
    }
    return kGenOk;
}

// m_lastRowPoint advances point by point, so after a failure it holds the last one reached. An
// empty path succeeds without a move.
GenStatus CRegionStitcher::StitchPath(const std::vector<CPoint2D>& path)
{
    for (const CPoint2D& p : path) {
        const GenStatus status = MoveTo(p, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        if (status != kGenOk)
            return status;
        m_lastRowPoint = p;
    }
    return kGenOk;
}

GenStatus CRegionStitcher::StitchRowSpan(double y, double x0, double x1)
{
    GenStatus status = MoveTo({x0, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
    if (status == kGenOk)
        status = MoveTo({x1, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
    m_lastRowPoint = {x1, y};
    return status;
}

// Emits one stitch instead of a run through MoveTo, and updates the needle's place whatever the
// status.
GenStatus CRegionStitcher::AddPoint(const CPoint2D& p)
{
    const GenStatus status = EmitStitch(RowToDesign(p), StitchCode::kStitch);
    SetCurrentRowPoint(p);
    return status;
}

} // namespace corvantia
