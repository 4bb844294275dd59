/*
 * Sews fill rows with penetrations on a grid shared by all rows, so that stitches line up from row
 * to row however long each segment is. The constructor picks the mode from the override or the
 * record, Prepare sets up the grid for it, and StitchSegment then sews one segment at a time. The
 * segment's first penetration comes from a grid line and the rest follow one stitch length apart.
 * Marked sequin rows can go to StitchEdgeRow, which spaces its stitches evenly instead. The last
 * row point and the splitter's mode and length carry over between calls.
 */
#include "generator/cmplxfill/FillRegion.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {

namespace {

constexpr double kPi = 3.141592654;
constexpr int kPlainSubtype = 207;
constexpr int kSatinSubtype = 210;
constexpr int kSequinSubtype = 213;
/// Rows-per-cycle code, angle and order of the split-length mode.
constexpr int kSplitRowsCode = 6;
constexpr double kSplitReferenceScale = 0.5;
/// The grid and pattern stitchers keep this spacing value.
constexpr double kGridSpacingValue = 40.0;
/// Single-row mode: one straight move per row; split-length mode: single rows cut at the split length.
constexpr int kSingleRowMode = 1;
constexpr int kSplitLengthMode = 2;

// When an override is present it alone decides, and the record's kind and flag are not looked at.
bool SplitLengthMode(const CGeneratorContext& context)
{
    if (const CFillOutlineParams* area = context.Override())
        return area->m_bUseSatinValue != 0 && area->m_nFillKind == kSatinSubtype;
    const CStitchParam& record = context.Record();
    const int subtype = record.m_nStitchKind;
    return (subtype == 0 || subtype == 3 || subtype == kSatinSubtype) && record.m_bUseSatinValue2 != 0;
}

/// Edge style with which sequin rows are sewn on the grid like other rows.
constexpr int kPlainEdgeStyle = 2;
/// Function codes of a marked row: its ends, and the stitches between them.
constexpr int kRowEdgeCode = 50;
constexpr int kRowInnerCode = 51;
/// The outermost edge is looked for this share of the edge width beyond the row.
constexpr double kEdgeBand = 0.25;

} // namespace

// Sews a marked row between ends found by walking the outline's edge outwards from both sides of
// the segment. The splitter's mode is changed for the row and put back at the end.
GenStatus CGridRegionStitcher::StitchEdgeRow(double y, double x1, double x2, const CFillRegion& region, int rowIndex)
{
    CStitchSplitter& splitter = Splitter();
    const int saved = splitter.SetMode(CStitchSplitter::kPlainMoves);
    const double limit = y + kEdgeBand * Record().m_dValue8;
    const int sub = std::max(1, region.subdivision);
    // The same mapping from fill row to scan row as CFillRegion::FineRowOfRow, and like it not
    // held inside the scan lists.
    const int index = (rowIndex + region.firstFillRow) * sub - region.firstScanRow;
    std::vector<CPoint2D> points;
    const double left = WalkEdgeTowardStart(std::min(x1, x2), limit, &region, index, -1, points);
    const double right = WalkEdgeTowardStart(std::max(x1, x2), limit, &region, index, 1, points);
    // The walk works from left to right, so its results are swapped back to keep the sewing
    // direction from x1 to x2.
    const double s = x1 <= x2 ? left : right;
    const double r = x1 <= x2 ? right : left;
    const double dir = r >= s ? 1.0 : -1.0;
    const int endCode = static_cast<int>(dir) * kRowEdgeCode;
    MoveTo({s, y}, endCode, CStitchSplitter::kPlainMoves);
    const double h = StepLength();
    // The row is cut into the whole number of parts nearest to the stitch length, with a stitch in
    // the middle of each. A row of 10 with length 3 gives 3 parts and stitches at about 1.67, 5
    // and 8.33; a row under half a stitch gets only its two ends.
    const int count = h > 0.0 ? static_cast<int>(std::floor(std::fabs(r - s) / h + 0.5)) : 0;
    if (count > 0) {
        const double step = std::fabs(r - s) / count;
        for (int i = 0; i < count; ++i)
            EmitStitch(RowToDesign({s + (i + 0.5) * step * dir, y}), kRowInnerCode);
    }
    EmitStitch(RowToDesign({r, y}), endCode);
    SetCurrentRowPoint({r, y});
    splitter.SetMode(saved);
    return kGenOk;
}

CGridRegionStitcher::CGridRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set)
    : CRegionStitcher(context, set)
{
    const CFillOutlineParams* area = context.Override();
    const int subtype = area ? area->m_nFillKind : context.Record().m_nStitchKind;
    if (subtype == kSatinSubtype || (subtype == kPlainSubtype && m_rowsPerCycleCode == 1))
        m_mode = kSingleRowMode;
    SetSplitter(std::make_unique<CColumnSplitter>(context));
    m_spacingValue = kGridSpacingValue;
    // Split-length mode is reached only from single-row mode. Its length comes from the same
    // source, override or record, that switched it on.
    if (m_mode == kSingleRowMode && SplitLengthMode(context)) {
        m_mode = kSplitLengthMode;
        m_splitLength = area ? area->m_dSatinValue : context.Record().m_dSatinValue2;
        SetStitchLength(m_splitLength);
        m_referenceScale = kSplitReferenceScale;
        m_rowsPerCycleCode = kSplitRowsCode;
        m_patternAngle = kPi * 0.5;
        m_rowOrder = {0, 1, 2, 3, 4, 5, 6, 7};
    }
}

int CGridRegionStitcher::Prepare()
{
    if (m_mode == kSingleRowMode)
        m_rowsPerCycleCode = 1;
    PrepareGrid(5.0, 175.0, Splitter().ScaledStitchLength(), m_rowAngle);
    // Preparing normalises the fill's own stitch length; split-length rows keep being cut at theirs.
    if (m_mode == kSplitLengthMode)
        NormaliseStitchLength(m_splitLength);
    return 1;
}

double CGridRegionStitcher::StepLength() const
{
    return Splitter().ScaledStitchLength();
}

double CGridRegionStitcher::NextPenetration(double x, double y)
{
    return GridPositionAfter(x, y, StepLength());
}

// Steps back from the next grid position until it is no longer beyond x, so an x on the grid
// answers itself. With x = 10, length 4 and next position 13 the result is 9. A length that is not
// positive answers x, as the loop could not end.
double CGridRegionStitcher::PrevPenetration(double x, double y)
{
    double r = NextPenetration(x, y);
    const double h = StepLength();
    if (!(h > 0.0))
        return x;
    while (r > x)
        r -= h;
    return r;
}

GenStatus CGridRegionStitcher::StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>* path,
    int keepEnd, const CFillRegion* region, int rowIndex, int, int, int edgeMode)
{
    CStitchSplitter& splitter = Splitter();
    const CStitchParam& record = Record();
    // Sequin fills mark their rows: the first move and the end carry ±50, the penetrations between 51.
    const bool edge = record.m_nStitchKind == kSequinSubtype && edgeMode != 0;
    if (edge && record.m_nEdgeStyle != kPlainEdgeStyle && region)
        return StitchEdgeRow(y, x1, x2, *region, rowIndex);
    const double length = std::fabs(x2 - x1);
    // A row that fits the longest stitch gets that length and becomes one move; a longer one sets
    // the jump flag instead.
    if (m_mode == kSingleRowMode) {
        if (splitter.GetMaxLength() >= length)
            splitter.SetScaledStitchLength(splitter.GetMaxLength());
        else
            splitter.SetJumpFlag(true);
    }
    const double h = m_mode == kSingleRowMode ? splitter.GetMaxLength() : StepLength();
    // Read after the single-row branch, so the value put back at the end already includes the
    // length set there.
    const double remembered = splitter.ScaledStitchLength();

    // A segment shorter than the shortest stitch is stretched to it, evenly at both ends.
    double o = Context().MinStitchLength();
    if (length < o) {
        // With a shortest stitch of 2, a segment from 10 to 11 becomes 9.5 to 11.5, and one from
        // 11 to 10 becomes 11.5 to 9.5.
        const double grow = (o - length) / 2.0;
        if (x2 >= x1) {
            x1 -= grow;
            x2 += grow;
        } else {
            x1 += grow;
            x2 -= grow;
        }
    }

    // Indented rows continue from where the needle stands: each row's grid runs on to its end.
    const bool indented = record.m_dPullComp7 > 0.0 && Started();
    // With no margin, penetrations may come right up to the segment's ends.
    if (indented)
        o = 0.0;

    // A given path is sewn in place of the move to x1, but the grid below is still measured from
    // x1.
    if (path && !path->empty()) {
        StitchPath(*path);
        m_lastRowPoint = path->back();
    } else if (!indented || edge) {
        const int startCode = !edge ? StitchCode::kPlainEnd : (x2 >= x1 ? kRowEdgeCode : -kRowEdgeCode);
        MoveTo({x1, y}, startCode, CStitchSplitter::kPlainMoves);
        m_lastRowPoint = {x1, y};
    }

    GenStatus status = kGenOk;
    if (m_rowsPerCycle == 1 && record.m_nStitchKind != kSequinSubtype) {
        status = MoveTo({x2, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        m_lastRowPoint = {x2, y};
    } else if (h > 0.0) {
        const double v = x2 - x1;
        const double w = std::fabs(v);
        const double dir = v > 0.0 ? 1.0 : -1.0;
        // The count divides the grid offset and the row number below, so 0 cannot stay; 1 gets
        // this far only for sequin fills.
        if (m_rowsPerCycle == 0 || m_rowsPerCycle == 1)
            m_rowsPerCycle = 4;
        const double row = std::floor(y / m_rowSpacing);
        int position = static_cast<int>(std::fmod(row, m_rowsPerCycle));
        // fmod keeps the sign of the row number: row -1 in a cycle of 4 gives -1, which becomes
        // position 3.
        if (position < 0)
            position += m_rowsPerCycle;
        m_cyclePosition = position;
        double g = XOnLineAtY(m_rowOrder[static_cast<std::size_t>(position)], y);
        if (m_referenceScale > 0.0 && m_referenceScale < 1.0)
            g *= m_referenceScale;
        const double f = y - row * m_rowSpacing;
        // A y between two grid rows shifts the anchor by its share of one row's offset. With h =
        // 4, four rows per cycle, spacing 2 and f = 1, the shift is 0.5.
        const double anchor = f != 0.0 ? g + f * h / m_rowsPerCycle / m_rowSpacing : g;
        const double d = anchor - x1;
        // Distance from x1 to the first grid position in the sewing direction. With x1 = 0, h = 4
        // and sewing to the right, an anchor at 9 gives 1; an anchor at -9 lies behind, so the
        // remainder 1 is turned into 3.
        double r = std::fabs(d) - h * std::trunc(std::fabs(d) / h);
        if ((d < 0.0) != (v < 0.0) && d != 0.0 && v != 0.0)
            r = h - r;
        if (r < o)
            r += h;
        // Skips the inner penetrations when the first would lie closer than o to the end, unless
        // keepEnd is set and the segment is at least o long.
        if (!(w < r + o) || (keepEnd && w >= o)) {
            const int savedMode = splitter.SetMode(0);
            const double shortest = splitter.GetMinLength();
            const bool intervals = m_bandLow != m_bandHigh && record.m_pUpperIntervals && record.m_pLowerIntervals;
            bool stitched = false;
            double p = x1 + dir * r;
            const auto penetrate = [&](double at) {
                status = MoveTo({at, y}, edge ? kRowInnerCode : StitchCode::kPlainEnd, 0);
                m_lastRowPoint = {at, y};
                stitched = true;
            };
            if (edge || (std::fabs(r) > shortest && (x2 - p) * dir >= shortest))
                penetrate(p);
            // From 0 to 10 with h = 4, r = 3 and o = 1, the penetrations are 3 and 7; were the
            // segment to end at 7.5, the 7 would be dropped as too close.
            for (p += dir * h; status == kGenOk && (x2 - p) * dir >= o; p += dir * h) {
                if (intervals && stitched) {
                    const std::vector<double>& list
                        = y <= (m_bandLow + m_bandHigh) / 2.0 ? *record.m_pLowerIntervals : *record.m_pUpperIntervals;
                    // The lists hold flat pairs of low and high limits. When the middle between
                    // the last penetration and the next lies strictly inside a pair, an extra
                    // stitch is put there. This waits for a first penetration, as the middle is
                    // taken from it.
                    const double q = (p + m_lastRowPoint.x) / 2.0;
                    for (std::size_t k = 0; k + 1 < list.size(); k += 2)
                        if (list[k] < q && q < list[k + 1]) {
                            MoveTo({q, y}, StitchCode::kPlainEnd, 0);
                            m_lastRowPoint = {q, y};
                        }
                }
                penetrate(p);
            }
            splitter.SetMode(savedMode);
        }
        // The row counts as ended at x2 even if the needle stays at the last penetration; the move
        // to x2 itself follows only with m_finish or on a marked row.
        m_lastRowPoint = {x2, y};
    }
    if (status != kGenOk)
        return status;
    if (m_finish || edge) {
        status = MoveTo({x2, y}, edge ? kRowEdgeCode : StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        m_lastRowPoint = {x2, y};
    }
    splitter.SetScaledStitchLength(remembered);
    return status;
}

} // namespace corvantia
