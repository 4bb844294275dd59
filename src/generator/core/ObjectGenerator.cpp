/*
 * Turns needle moves into stitches in the record's output array. AppendRun starts the run if none
 * has begun, cuts each later move into equal pieces by the splitter's lengths and hands every
 * piece to EmitStitch, which filters and stores it. The needle position kept here is the start of
 * the next move. A splitter must be set before the first run, since runs and SetStitchLength
 * dereference it.
 */
#include "generator/core/ObjectGenerator.h"

#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchLimit.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/VectorMath.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>

namespace corvantia {

namespace {

/// A move never places more stitches than this, whatever lengths a damaged record holds.
constexpr double kMostStitchesPerMove = 1e6;

} // namespace

CObjectGenerator::CObjectGenerator(CGeneratorContext& context) : m_context(&context)
{
}

CObjectGenerator::~CObjectGenerator() = default;

const CStitchParam& CObjectGenerator::Record() const
{
    return m_context->Record();
}

void CObjectGenerator::SetSplitter(std::unique_ptr<CStitchSplitter> splitter)
{
    m_splitter = std::move(splitter);
}

GenStatus CObjectGenerator::StartRun(const CPoint2D& point)
{
    m_started = true;
    m_current = point;
    return EmitStitch(point, m_splitter->ConnectorFlag() ? StitchCode::kJump : StitchCode::kStitch);
}

GenStatus CObjectGenerator::AppendRun(const CPoint2D& target, int endCode)
{
    if (!m_started)
        return StartRun(target);
    // Past the limit the needle still follows the target, but nothing more is placed.
    if (PastEmittedLimit(Record().m_pStitches->size())) {
        m_current = target;
        return kGenOk;
    }

    const double distance = m_current.Distance(target);
    const CStitchSplitter& splitter = *m_splitter;
    const bool manual = Record().m_nObjectType == ObjectTypeCode::kManual;
    const double scaled = splitter.ScaledStitchLength();
    const double maxLength = splitter.GetMaxLength();
    const bool plainWalk = splitter.IsPlain() && !manual;

    double divisor = scaled;
    bool longMove = false;
    // Plain moves are cut at the scaled stitch length if it is within the maximum. Otherwise the
    // record's own value is the divisor and the inner pieces become jumps, except on a plain walk
    // at least two divisors long: with a divisor of 100, a move of 250 gives three stitches, while
    // one of 150 gives a jump and a stitch.
    if (!(scaled <= maxLength && plainWalk)) {
        divisor = Record().m_nValue7;
        longMove = true;
        if (plainWalk && std::floor(distance / divisor) > 1.0)
            longMove = false;
    }

    // A broken length (NaN, or a divisor of 0) places nothing rather than looping without end.
    const double steps = std::ceil(distance / divisor);
    // Rounding up keeps each piece within the divisor: a move of 100 at length 30 gives 4 pieces
    // of 25. The cap is applied before the conversion because a double beyond the int range cannot
    // be converted.
    int n = std::isfinite(steps) && steps > 0.0 ? static_cast<int>(std::min(steps, kMostStitchesPerMove)) : 0;
    if (n == 0 && (std::abs(endCode) == StitchCode::kForcedEnd || std::abs(endCode) == StitchCode::kForcedEndAlt))
        n = 1;

    const CPoint2D start = m_current;
    const CPoint2D delta = target - start;
    for (int i = 1; i <= n; ++i) {
        int code = StitchCode::kStitch;
        if ((splitter.JumpFlag() || longMove) && i < n)
            code = StitchCode::kJump;
        else if (splitter.ConnectorFlag())
            code = StitchCode::kJump;
        else if (endCode >= -10 && endCode <= 0)
            code = StitchCode::kStitch;
        else
            code = i == n ? endCode : StitchCode::kStitch;
        // Each point is measured from the start of the move, so rounding errors do not add up from
        // piece to piece.
        EmitStitch(start + (static_cast<double>(i) / n) * delta, code);
    }
    if (n > 0)
        m_current = target;
    return kGenOk;
}

// The status is kGenOk even when the stitch is dropped, so callers cannot tell from it. AppendRun
// moves the needle to the target in that case too.
GenStatus CObjectGenerator::EmitStitch(CPoint2D point, int code)
{
    // A second plain stitch on top of the first would only make a knot: it is dropped.
    constexpr double kDuplicateFirstStitch = 3.0;
    std::vector<CExpandedPoint>& output = *Record().m_pStitches;
    if (output.size() == 1 && code == StitchCode::kStitch && output.front().GetFunction() == StitchCode::kStitch
        && output.front().GetPoint2D().Distance(point) < kDuplicateFirstStitch)
        return kGenOk;
    if (PastEmittedLimit(output.size()))
        return kGenOk;
    // Other codes keep just their low byte, so -1 would be stored as 255; AppendRun turns end
    // codes from -10 to 0 into plain stitches beforehand.
    if (code >= StitchCode::kFirstSequinRequest && code <= StitchCode::kLastSequinRequest)
        output.emplace_back(StitchCode::kSequin, point, code - StitchCode::kSequin);
    else
        output.emplace_back(static_cast<int>(static_cast<std::uint8_t>(code)), point, 0);
    return kGenOk;
}

double CObjectGenerator::SetStitchLength(double length)
{
    return m_splitter->SetStitchLength(length);
}

double CObjectGenerator::ClampedProduct(double a, double b) const
{
    const double product = a * b;
    return product < m_minimumFactor ? m_minimumFactor : product;
}

} // namespace corvantia
