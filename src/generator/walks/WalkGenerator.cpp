/*
 * Generates walks by planning target points along a line and handing each to the virtual
 * EmitSegment, which decides what is sewn on the way there. The base class places targets section
 * by section, evenly or adapted to curves; the bean variant repeats each stitch, and the pattern
 * variant lays a motif and plans its own spacing. The needle's current point links the calls, so
 * StartRun has to come before the first EmitSegment. Before sewing, the planned stitch count is
 * checked against a limit.
 */
#include "generator/walks/WalkGenerator.h"

#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchLimit.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The shortest step of adaptive placement (0.75 mm) and how far its chords may leave the line (0.3 mm).
constexpr double kAdaptiveMinStep = 7.5;
constexpr double kAdaptiveTolerance = 3.0;

bool IsPatternKind(int kind)
{
    return kind == WalkKind::kDecorative || kind == WalkKind::kPattern;
}

std::unique_ptr<CStitchSplitter> MakeWalkSplitter(const CGeneratorContext& context)
{
    const int kind = context.Record().m_nStitchKind;
    if (kind == WalkKind::kBean || IsPatternKind(kind))
        return std::make_unique<CPatternSplitter>(context);
    auto splitter = std::make_unique<CPlainSplitter>(context);
    splitter->SetMode(CStitchSplitter::kPlainMoves);
    return splitter;
}

// Rounds up so that the even steps don't exceed the stitch length: 25 at 10 gives 3 stitches of
// 8.33. A stitch length of 0 gives a non-finite quotient and so 1 stitch; the cap keeps the cast
// within range.
int StitchCount(double length, double stitchLength)
{
    const double n = std::ceil(length / stitchLength);
    return std::isfinite(n) && n > 1.0 ? static_cast<int>(std::min(n, kMostObjectStitches)) : 1;
}

/// How many stitches the line asks for at `stitchLength`, each section giving at least one.
double PlannedStitches(const CStitchPath& path, double stitchLength)
{
    // Adding one per section covers the rounding up in each: two sections of 25 at 10 need 3 + 3
    // stitches, and the plan says 5 + 2.
    const double sections = std::max(path.KeyPointCount() - 1, 1);
    return std::ceil(path.GetTotalLength() / stitchLength) + sections;
}

/// Each bean stitch is sewn forward, then back and forward again this often.
int BeanRepeats(double beanCount)
{
    constexpr double kMostBeanPasses = 99.0;
    const double beans = std::trunc(beanCount);
    // A count of 5 gives 2 repeats and so 5 passes; 4 gives 1 repeat and 3 passes, since the
    // needle has to end at the target. Counts below 3 or not finite give a single pass.
    return std::isfinite(beans) && beans >= 3.0 ? (static_cast<int>(std::min(beans, kMostBeanPasses)) - 1) / 2 : 0;
}

} // namespace

CPoint2D RotateByDirection(const CPoint2D& vector, const CPoint2D& direction)
{
    // The normalised direction serves as cosine and sine, so its length doesn't scale the result:
    // (3, 0) turned by (0, 5) becomes (0, 3). A zero direction has neither and collapses the
    // vector to (0, 0).
    const double length = VectorLength(direction);
    const double c = length == 0.0 ? direction.x : direction.x / length;
    const double s = length == 0.0 ? direction.y : direction.y / length;
    return {vector.x * c - vector.y * s, vector.y * c + vector.x * s};
}

CWalkGenerator::CWalkGenerator(CGeneratorContext& context) : CObjectGenerator(context)
{
    SetSplitter(MakeWalkSplitter(context));
}

CStitchPath CWalkGenerator::BuildLine() const
{
    CStitchPath path;
    if (Record().m_pOutlinePts1)
        path.BuildFromDigitizePts(*Record().m_pOutlinePts1, true);
    return path;
}

bool CWalkGenerator::UsesAdaptivePlacement() const
{
    const CStitchParam& r = Record();
    return (r.m_nFlags & StitchFlag::kCurveCompensation) && r.m_nObjectType == ObjectTypeCode::kWalk
        && (r.m_nStitchKind == WalkKind::kNormal || r.m_nStitchKind == WalkKind::kBean);
}

GenStatus CWalkGenerator::Generate()
{
    CStitchPath path = BuildLine();
    if (path.Empty() || !WithinStitchLimit(PlannedStitches(path, Splitter().ScaledStitchLength()) * PassesPerStitch()))
        return kGenOk;

    // A closed walk begins and ends where it passes the exit point.
    if (path.PointCount() > 1 && path.FirstPoint() == path.LastPoint() && Context().HasExitPoint()) {
        int section = 0;
        double fraction = 0.0;
        double total = 0.0;
        // Section and fraction together name the place nearest the exit point, and the cut makes
        // it the new start. One-point paths are kept out above because their ends are trivially
        // equal.
        path.FindNearestRung(Context().GetExitPoint(), section, fraction, true, total, nullptr, nullptr, nullptr);
        path.CutAtDistance(section, fraction, true);
    }

    StartRun(path.GetPointAtDistance(0.0));
    double distance = 0.0;
    CStitchSplitter& splitter = Splitter();
    for (int section = 0; section + 1 < path.KeyPointCount(); ++section) {
        // Read before the override below and put back after the section; otherwise the next
        // section would take the maximum length as its stitch length.
        const double stitchLength = splitter.ScaledStitchLength();
        // Within a section the stitches are already planned: the splitter only cuts what exceeds the maximum.
        splitter.SetScaledStitchLength(splitter.GetMaxLength());
        if (UsesAdaptivePlacement())
            StitchSectionAdaptive(path, section, stitchLength);
        else
            StitchSectionPlain(path, section, distance, stitchLength);
        splitter.SetScaledStitchLength(stitchLength);
    }
    return kGenOk;
}

// `distance` runs on across sections, so each call has to continue where the last one stopped. A
// section of length 0 still gives one stitch.
void CWalkGenerator::StitchSectionPlain(const CStitchPath& path, int section, double& distance, double stitchLength)
{
    const double length = path.GetSectionLength(section);
    const int count = StitchCount(length, stitchLength);
    const double step = length / count;
    for (int i = 0; i < count; ++i) {
        distance += step;
        EmitSegment(path.GetPointAtDistance(distance));
    }
}

// Works from the key distances instead of a running total. Each stitch is chosen between a minimum
// and the current step, and the loop ends once the remainder is at most a third of the minimum,
// 2.5 for a minimum of 7.5.
void CWalkGenerator::StitchSectionAdaptive(CStitchPath& path, int section, double stitchLength)
{
    const double end = path.GetKeyDistance(section + 1);
    double start = path.GetKeyDistance(section);
    const int count = StitchCount(end - start, stitchLength);
    double step = (end - start) / count;
    CPoint2D current = CurrentPoint();
    while (true) {
        const double minStep = std::min(step, kAdaptiveMinStep);
        double next = 0.0;
        CPoint2D q = path.FindNextPoint(current, start, minStep, step, kAdaptiveTolerance, end, next);
        const bool last = end - next <= minStep / 3.0;
        // The needle is put exactly on a corner key, while at other key types the stitch stays
        // where the search placed it.
        if (last && IsCornerKeyType(path.KeyType(section + 1))) {
            q = path.Point(path.KeyIndex(section + 1));
            next = end;
        }
        EmitSegment(q);
        current = q;
        start = next;
        if (last)
            break;
        // Spreads what is left evenly again: a section of 100 at 30 starts with steps of 25, and
        // if a curve allows only 10, the remaining 90 continue in steps of 30.
        step = (end - next) / StitchCount(end - next, stitchLength);
    }
}

GenStatus CWalkGenerator::EmitSegment(CPoint2D target)
{
    return AppendRun(target, StitchCode::kPlainEnd);
}

int CBeanWalkGenerator::PassesPerStitch() const
{
    // Has to agree with the passes sewn by EmitSegment, as the limit check multiplies by it; both
    // use BeanRepeats.
    return 1 + 2 * BeanRepeats(Record().m_dDensity);
}

GenStatus CBeanWalkGenerator::EmitSegment(CPoint2D target)
{
    // Taken before the first AppendRun, which moves the current point to the target.
    const CPoint2D start = CurrentPoint();
    const int repeats = BeanRepeats(Record().m_dDensity);
    AppendRun(target, StitchCode::kPlainEnd);
    for (int i = 0; i < repeats; ++i) {
        AppendRun(start, StitchCode::kPlainEnd);
        AppendRun(target, StitchCode::kPlainEnd);
    }
    return kGenOk;
}

CPatternWalkGenerator::CPatternWalkGenerator(CGeneratorContext& context) : CWalkGenerator(context)
{
    PrepareMotif();
}

// Moves the motif so that its first corner is the origin and measures the span from the first to
// the last corner. Other points take the position of the corner before them, or the origin if
// there is none. Without any corner the span stays 0, which makes Generate use the stitch length
// instead.
void CPatternWalkGenerator::PrepareMotif()
{
    Context().LoadMotif(m_motif, nullptr);
    const int count = m_motif.PointCount();
    // Point types travel as key types: every motif point is a key point of its own type when loaded from the
    // record; the built-in motif has no types at all and is taken as plain stitch points.
    std::vector<int> types(static_cast<std::size_t>(count), PointKind::Corner);
    if (m_motif.KeyPointCount() == count)
        for (int i = 0; i < count; ++i)
            types[static_cast<std::size_t>(i)] = m_motif.KeyType(i);
    m_motifTypes = types;

    int first = -1;
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (types[static_cast<std::size_t>(i)] == PointKind::Corner) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return;
    const CPoint2D origin = m_motif.Point(first);
    m_motifSpan = origin.Distance(m_motif.Point(last));
    CPoint2D remembered;
    for (int i = 0; i < count; ++i) {
        CPoint2D& point = m_motif.Point(i);
        point = point - origin;
        const int type = types[static_cast<std::size_t>(i)];
        // A single sequin fixes the size of the whole motif.
        if (type >= StitchCode::kSequin && type <= StitchCode::kLastSequinRequest)
            m_scaleToStitch = false;
        if (type == PointKind::Corner)
            remembered = point;
        else
            point = remembered;
    }
}

GenStatus CPatternWalkGenerator::Generate()
{
    const CStitchPath path = BuildLine();
    if (path.Empty())
        return kGenOk;
    const bool scaled = m_scaleToStitch || m_motifSpan <= 0.0;
    const double stitchLength = scaled ? Splitter().ScaledStitchLength() : m_motifSpan;
    // Each copy sews all motif points but the first, which coincides with the current point.
    const double motifPoints = std::max(m_motif.PointCount() - 1, 1);
    if (!WithinStitchLimit(PlannedStitches(path, stitchLength) * motifPoints))
        return kGenOk;
    StartRun(path.GetPointAtDistance(0.0));
    double distance = 0.0;
    if (scaled) {
        for (int section = 0; section + 1 < path.KeyPointCount(); ++section) {
            const double length = path.GetSectionLength(section);
            // Rounds to the nearest count, unlike StitchCount: 100 at 30 gives 3 copies of 33.3
            // rather than 4 of 25, which keeps the motif closer to its wanted size.
            const double nearest = std::floor(length / stitchLength + 0.5);
            const int count = std::isfinite(nearest) && nearest > 1.0
                ? static_cast<int>(std::min(nearest, kMostObjectStitches))
                : 1;
            const double step = length / count;
            for (int i = 0; i < count; ++i) {
                distance += step;
                EmitSegment(path.GetPointAtDistance(distance));
            }
        }
        return kGenOk;
    }
    // Copies of fixed size ignore the key points and fill the whole line: a length of 100 with a
    // span of 30 takes 3 copies and ends at 90.
    const double copies = std::floor(path.GetTotalLength() / m_motifSpan);
    const int count
        = std::isfinite(copies) && copies > 1.0 ? static_cast<int>(std::min(copies, kMostObjectStitches)) : 1;
    for (int i = 0; i < count; ++i) {
        distance += m_motifSpan;
        EmitSegment(path.GetPointAtDistance(distance));
    }
    return kGenOk;
}

GenStatus CPatternWalkGenerator::EmitSegment(CPoint2D target)
{
    if (m_motif.PointCount() < 2)
        return AppendRun(target, StitchCode::kPlainEnd);
    const CPoint2D start = CurrentPoint();
    // A span of 30 on a stitch of 45 gives a scale of 1.5, so a last corner on the motif's
    // positive x axis lands on the target. At fixed size the target gives just the direction.
    const double scale = m_scaleToStitch && m_motifSpan > 0.0 ? start.Distance(target) / m_motifSpan : 1.0;
    const CPoint2D direction = target - start;
    const CPoint2D origin = m_motif.Point(0);
    for (int i = 1; i < m_motif.PointCount(); ++i) {
        const CPoint2D position = start + RotateByDirection((m_motif.Point(i) - origin) * scale, direction);
        // Corners go through AppendRun like ordinary stitches; other types are emitted with the
        // type itself as the stitch code.
        const int type = m_motifTypes[static_cast<std::size_t>(i)];
        if (type == PointKind::Corner)
            AppendRun(position, StitchCode::kPlainEnd);
        else
            EmitStitch(position, type);
    }
    return kGenOk;
}

} // namespace corvantia
