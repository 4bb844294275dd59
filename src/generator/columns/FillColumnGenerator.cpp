/*
 * Sews each rung of a column as rows of split stitches. StitchRung opens the run and lays one row,
 * and the two later variants lay two rows per rung, one back to side a and one across. All rows go
 * through StitchFillRow, which owns the row counter and the alternate flag, so the order of calls
 * decides which offset a row gets. m_lastPoint and the pending start carry the needle position
 * from one rung to the next.
 */
#include "generator/columns/FillColumnGenerator.h"

#include "generator/columns/ShortStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/VectorMath.h"

namespace corvantia {

namespace {

/// Entry points whose foot on the first row lies this far from its start run there first.
constexpr double kEntryMoveReach = 5.0;

/// The foot of the perpendicular from e onto the line a-b, held within the segment.
CPoint2D FootOnRung(const CPoint2D& a, const CPoint2D& b, const CPoint2D& e)
{
    const CPoint2D ab = b - a;
    const double length = VectorLength(ab);
    if (length == 0.0)
        return a;
    // This is a distance along the rung, not a fraction: for a (0,0), b (10,0) and e (4,3) it is
    // 40 / 10 = 4, giving (4,0).
    const double along = DotProduct(e - a, ab) / length;
    if (along < 0.0)
        return a;
    if (along > length)
        return b;
    return a + (along / length) * ab;
}

} // namespace

CFillColumnGenerator::CFillColumnGenerator(CGeneratorContext& context)
    : CColumnGenerator(context), m_rowOrder(context.GetRowOrder()), m_stitchLength(context.StitchLength()),
      m_rowsInCycle(context.Override() ? context.Override()->m_nNumPartLines : context.Record().m_nNumPartLines)
{
    SetSplitter(std::make_unique<CColumnSplitter>(context));
    m_split.rowCounter = 0;
    m_split.alternate = 0;
}

GenStatus CFillColumnGenerator::StitchFillRow(CPoint2D start, CPoint2D end, CPoint2D third)
{
    // A pending start overrides the caller's start once, for the next row only.
    if (m_pendingStart) {
        m_pendingStart = false;
        start = m_pendingStartPoint;
    }
    // With an area tree the row runs from start to third, end is not used, and the offset cycle
    // does not advance.
    if (HasAreaTree()) {
        StitchThroughAreas(start, third, false);
        return kGenOk;
    }
    StitchSplitLine(start, end, third, m_stitchLength, m_rowOrder.data(), m_split.rowCounter, m_rowsInCycle,
        m_split.alternate != 0, nullptr);
    ++m_split.rowCounter;
    // With three rows in the cycle the counter runs 0, 1, 2, 0.
    if (m_split.rowCounter >= m_rowsInCycle)
        m_split.rowCounter = 0;
    m_split.alternate = !m_split.alternate;
    return kGenOk;
}

GenStatus CFillColumnGenerator::StitchRung(const CPoint2D& a, const CPoint2D& b)
{
    const int mode = Splitter().Mode();
    const int kind = Record().m_nStitchKind;
    const bool patternKind = kind == WalkKind::kDecorative || kind == WalkKind::kPattern;
    if (!Started() && Context().HasEntryPoint() && Record().m_bFillInteriorEntryExit && !patternKind) {
        const CPoint2D foot = FootOnRung(a, b, Context().GetEntryPoint());
        if (foot.Distance(a) >= kEntryMoveReach) {
            StartRun(foot);
            AppendRun(a, StitchCode::kPlainEnd);
        } else {
            StartRun(a);
        }
    } else {
        StartRungRun(a);
    }
    // Puts back the mode read on entry, so nothing set while the run was started carries into the
    // row.
    Splitter().SetMode(mode);
    StitchFillRow(a, b, b);
    m_lastPoint = b;
    if (m_shortStitchesOn && m_shortStitcher)
        m_shortStitcher->SetLastRung(a, b);
    return kGenOk;
}

GenStatus CFillColumnGenerator::StitchRungWithCorner(
    const CPoint2D& a, const CPoint2D& b, const CPoint2D& previousA, const CPoint2D& previousB, int side)
{
    // Advance changes the stitcher's accumulator, so it stands last and runs only while shortening
    // is active.
    if (m_shortStitchesOn && m_shortStitcher && m_shortStitcher->IsActive() && m_shortStitcher->Advance()) {
        if (m_shortStitcher->SecondSideLonger()) {
            const CPoint2D s = m_shortStitcher->ShortenRung(b, a, previousB, previousA, side == 0);
            StitchFillRow(b, s, s);
            StitchFillRow(s, b, b);
            m_pendingStartPoint = s;
        } else {
            const CPoint2D s = m_shortStitcher->ShortenRung(a, b, previousA, previousB, side != 0);
            StitchFillRow(b, a, a);
            StitchFillRow(a, s, s);
            m_pendingStartPoint = s;
            // The short row ended at s, not at b, so the next row has to begin there although it
            // is called with b or m_lastPoint.
            m_pendingStart = true;
        }
    } else {
        StitchFillRow(b, a, a);
        StitchFillRow(a, b, b);
    }
    m_lastPoint = b;
    return kGenOk;
}

GenStatus CFillColumnGenerator::StitchRungPlain(const CPoint2D& a, const CPoint2D& b)
{
    // Joins on from m_lastPoint, so another rung must have been stitched before.
    StitchFillRow(m_lastPoint, a, a);
    StitchFillRow(a, b, b);
    m_lastPoint = b;
    return kGenOk;
}

} // namespace corvantia
