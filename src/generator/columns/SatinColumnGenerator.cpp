/*
 * Sews each rung of a column as a stitch across, optionally followed by one back. StitchRung opens
 * the run, StitchRungWithCorner continues it and may shorten the rung, and StitchRungPlain lays
 * bare stitches. Where a choice exists, an area tree takes precedence over splitting, and
 * splitting over a single straight stitch. Split lines share the state in m_split, so the order in
 * which they are sewn decides their offsets. The E-stitch variant reuses all of this with the
 * return stitch turned off.
 */
#include "generator/columns/SatinColumnGenerator.h"

#include "generator/columns/ShortStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/StitchParam.h"
#include "generator/path/RailGeometry.h"

namespace corvantia {

namespace {

/// Entry points whose foot on the first rung lies this far from side A travel there along the rung.
constexpr double kEntryTravelReach = 5.0;
// Full rungs of this record kind are not led through the area tree when they are sewn across.
constexpr int kEdgedGridKind = 213;

} // namespace

CSatinColumnGenerator::CSatinColumnGenerator(CGeneratorContext& context) : CColumnGenerator(context)
{
    SetSplitter(std::make_unique<CPlainSplitter>(context));
}

bool CSatinColumnGenerator::SplitsStitch(const CPoint2D& p, const CPoint2D& q) const
{
    // A stitch exactly as long as the threshold stays whole.
    return m_edgeFlag && p.Distance(q) > m_splitThreshold;
}

double CSatinColumnGenerator::PieceLength() const
{
    return m_edgeFlag ? m_split.splitLength : 0.0;
}

void CSatinColumnGenerator::StitchSplit(const CPoint2D& p, const CPoint2D& q)
{
    StitchSplitLine(p, q, q, m_split.splitLength, m_split.rowOrder.data(), m_split.rowCounter, m_split.rowsInCycle,
        m_split.alternate != 0, nullptr);
    // Comes after the line is sewn, so that this line uses the current row offset and the
    // following one the next.
    AdvanceSplitState();
}

void CSatinColumnGenerator::StitchAcross(const CPoint2D& p, const CPoint2D& q, int endCode)
{
    if (SplitsStitch(p, q))
        StitchSplit(p, q);
    else
        AppendRun(q, endCode);
}

GenStatus CSatinColumnGenerator::StitchRung(const CPoint2D& a, const CPoint2D& b)
{
    const int mode = Splitter().Mode();
    const int kind = Record().m_nStitchKind;
    // Applies only before the run has started. If the entry point's nearest place on the rung is
    // at least 5 from a, the run starts there and sews to a first, so the rung itself still begins
    // at a.
    if (!Started() && Context().HasEntryPoint() && Record().m_bAllowInteriorEntryExit) {
        const CPoint2D t = NearestPointOnSegment(a, b, Context().GetEntryPoint());
        if (t.Distance(a) >= kEntryTravelReach) {
            StartRun(t);
            if (HasAreaTree())
                StitchThroughAreas(t, a, false);
            else
                StitchAcross(t, a);
        } else {
            StartRun(a);
        }
    } else {
        StartRungRun(a);
    }
    // Starting the run may leave another splitter mode behind; the one read on entry applies to
    // the rung.
    Splitter().SetMode(mode);

    const int acrossCode = kind == kEdgedGridKind ? StitchCode::kForcedEndAlt : StitchCode::kPlainEnd;
    if (kind == kEdgedGridKind)
        AppendRun(b, acrossCode);
    else if (HasAreaTree())
        StitchThroughAreas(a, b, false);
    else
        StitchAcross(a, b);
    // The way back leaves the needle at a instead of b. The next rung allows for this by starting
    // from CurrentPoint().
    if (m_doubledRungs) {
        if (kind != kEdgedGridKind && HasAreaTree())
            StitchThroughAreas(b, a, false);
        else
            AppendRun(a, acrossCode);
    }
    if (m_shortStitchesOn && m_shortStitcher)
        m_shortStitcher->SetLastRung(a, b);
    return kGenOk;
}

GenStatus CSatinColumnGenerator::StitchRungWithCorner(
    const CPoint2D& a, const CPoint2D& b, const CPoint2D& previousA, const CPoint2D& previousB, int side)
{
    // Advance moves the short-stitch rhythm on, so it must be called once per rung and only while
    // shortening is active.
    if (m_shortStitchesOn && m_shortStitcher && m_shortStitcher->IsActive() && m_shortStitcher->Advance()) {
        if (m_shortStitcher->SecondSideLonger()) {
            // The rung is passed reversed, because ShortenRung measures from its first point: s
            // then lies near a, the shorter side, and the stitch runs from s to the full end b.
            const CPoint2D s = m_shortStitcher->ShortenRung(b, a, previousB, previousA, side == 0);
            m_shortStitcher->SetLastPoint(a);
            if (HasAreaTree()) {
                StitchThroughAreas(CurrentPoint(), s, false);
                StitchThroughAreas(s, b, false);
            } else if (SplitsStitch(s, b)) {
                StitchSplit(CurrentPoint(), s);
                StitchSplit(s, b);
            } else {
                AppendRun(s, StitchCode::kPlainEnd);
                AppendRun(b, StitchCode::kPlainEnd);
            }
        } else {
            // Here side a is not the shorter one, so the stitch starts at the full a and stops at
            // s, before reaching b.
            const CPoint2D s = m_shortStitcher->ShortenRung(a, b, previousA, previousB, side != 0);
            m_shortStitcher->SetLastPoint(b);
            if (HasAreaTree()) {
                StitchThroughAreas(CurrentPoint(), a, false);
                StitchThroughAreas(a, s, false);
            } else if (SplitsStitch(a, s)) {
                StitchSplit(CurrentPoint(), a);
                StitchSplit(a, s);
            } else {
                AppendRun(a, StitchCode::kPlainEnd);
                AppendRun(s, StitchCode::kPlainEnd);
            }
        }
        // A shortened rung gets no stitch back, even when rungs are doubled.
        return kGenOk;
    }

    const bool edged = Record().m_nStitchKind == kEdgedGridKind;
    if (HasAreaTree() && !edged) {
        StitchThroughAreas(CurrentPoint(), a, false);
        StitchThroughAreas(a, b, false);
        if (m_doubledRungs)
            StitchThroughAreas(b, a, false);
        return kGenOk;
    }
    if (SplitsStitch(a, b)) {
        StitchSplit(CurrentPoint(), a);
        StitchSplit(a, b);
    } else {
        AppendRun(a, StitchCode::kPlainEnd);
        AppendRun(b, m_doubledRungs && edged ? StitchCode::kForcedEndAlt : StitchCode::kPlainEnd);
    }
    if (m_doubledRungs)
        AppendRun(a, edged ? StitchCode::kForcedEndAlt : StitchCode::kStitch);
    return kGenOk;
}

GenStatus CSatinColumnGenerator::StitchRungPlain(const CPoint2D& a, const CPoint2D& b)
{
    // Neither splits nor shortens. The first status other than kGenOk ends the rung and is
    // returned.
    GenStatus status = AppendRun(a, StitchCode::kPlainEnd);
    if (status == kGenOk)
        status = AppendRun(b, StitchCode::kPlainEnd);
    if (status == kGenOk && m_doubledRungs)
        status = AppendRun(a, StitchCode::kPlainEnd);
    return status;
}

CEStitchColumnGenerator::CEStitchColumnGenerator(CGeneratorContext& context) : CSatinColumnGenerator(context)
{
    // Set after the base constructor has run, so it holds whatever that one chose.
    m_doubledRungs = false;
}

GenStatus CEStitchColumnGenerator::Generate(int matchedSides)
{
    return RunPasses(matchedSides, true);
}

} // namespace corvantia
