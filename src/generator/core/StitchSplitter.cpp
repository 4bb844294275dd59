/*
 * Holds the lengths by which moves are cut. SetStitchLength derives the scaled length from the
 * requested one, then the factored length from the scaled one, both in whole units and not below
 * the minimum.
 */
#include "generator/core/StitchSplitter.h"

#include "generator/core/GeneratorContext.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>

namespace corvantia {

namespace {

/// Truncation towards zero that survives values beyond the int range.
double TruncatedUnits(double value)
{
    return std::isfinite(value) ? std::trunc(value) : 0.0;
}

} // namespace

CStitchSplitter::CStitchSplitter(const CGeneratorContext& context)
    : m_output(context.Record().m_pStitches), m_stitchLength(context.StitchLength()),
      m_connectorFlag(context.Record().m_nObjectType == ObjectTypeCode::kConnector
          || (context.Record().m_nObjectType == ObjectTypeCode::kWalk
              && context.Record().m_nStitchKind == WalkKind::kJump)),
      m_jumpFlag(context.Record().m_nObjectType == ObjectTypeCode::kManual), m_maxLength(context.Record().m_nValue7)
{
    SetStitchLength(m_stitchLength);
}

// Shrinking may reallocate the output array, so the array must outlive the splitter, and pointers
// into it must not be kept past this point.
CStitchSplitter::~CStitchSplitter()
{
    if (m_output)
        m_output->shrink_to_fit();
}

// 12.9 with factor 0.5 becomes 12, then 6; 9.8 with factor 0.3 becomes 9, then 2, and is raised to
// 4.
double CStitchSplitter::ScaledLength(double value, double factor) const
{
    const double b = TruncatedUnits(TruncatedUnits(value) * factor);
    return b < m_minLength ? m_minLength : b;
}

double CStitchSplitter::SetStitchLength(double length)
{
    const double previous = m_factoredLength;
    m_scaledStitchLength = ScaledLength(length, 1.0);
    // A new factor B takes effect only here, at the next call.
    m_factoredLength = ScaledLength(m_scaledStitchLength, m_lengthFactorB);
    return previous;
}

int CStitchSplitter::SetMode(int mode)
{
    const int previous = m_mode;
    m_mode = mode;
    return previous;
}

CPatternSplitter::CPatternSplitter(const CGeneratorContext& context) : CPlainSplitter(context)
{
    const int kind = context.Record().m_nStitchKind;
    if (kind == WalkKind::kDecorative || kind == WalkKind::kPattern)
        SetScaledStitchLength(StitchLength());
}

} // namespace corvantia
