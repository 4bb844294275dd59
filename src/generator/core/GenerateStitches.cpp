#include "generator/GenerateStitches.h"

#include "generator/cmplxfill/ComplexFillGenerator.h"
#include "generator/columns/FillColumnGenerator.h"
#include "generator/columns/SatinColumnGenerator.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchLimit.h"
#include "generator/core/WalkOrdering.h"
#include "generator/cross/CrossGridGenerator.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "generator/special/SimpleGenerators.h"
#include "generator/walks/WalkGenerator.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <cmath>

namespace corvantia {

namespace {

/// Room reserved in the output array ahead of appending, as the array's growth step.
constexpr std::size_t kOutputReserve = 5000;
/// No hoop is a kilometre wide: coordinates beyond this are damage, and such an object gets no stitches.
constexpr double kLargestCoordinate = 1e7;

bool Usable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestCoordinate;
}

bool IsColumn(int type)
{
    return type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree
        || type == ObjectTypeCode::kSingleLineColumn;
}

bool FinitePoints(const std::vector<DigitizePt>* points)
{
    if (!points)
        return true;
    for (const DigitizePt& point : *points)
        if (!Usable(point.GetPoint().x) || !Usable(point.GetPoint().y))
            return false;
    return true;
}

/// Coordinates that are not numbers, or lie far beyond any hoop, cannot be stitched: such an object gets none.
bool Stitchable(const CStitchParam& record)
{
    const auto finite = [](const CPoint2D* p) { return !p || (Usable(p->x) && Usable(p->y)); };
    return FinitePoints(record.m_pOutlinePts1) && FinitePoints(record.m_pOutlinePts2) && finite(record.m_pEntryPoint)
        && finite(record.m_pExitPoint);
}

/// The outer outline and the holes of a complex fill, and its direction line, must be finite too.
bool FiniteAreas(const CStitchParam& record)
{
    const auto finite = [](const CPoint2D* p) { return !p || (Usable(p->x) && Usable(p->y)); };
    if (!finite(record.m_pDirectionStart) || !finite(record.m_pDirectionEnd))
        return false;
    const CFillOutlineParams* root = record.m_pAreaParams;
    if (!root)
        return true;
    if (!FinitePoints(root->m_pOutlinePoints))
        return false;
    for (const CFillOutlineParams* child : root->m_children)
        if (child && !FinitePoints(child->m_pOutlinePoints))
            return false;
    return true;
}

void GenerateWalk(CGeneratorContext& context)
{
    const CStitchParam& record = context.Record();
    const int kind = record.m_nStitchKind;
    if (kind == WalkKind::kBean) {
        CBeanWalkGenerator generator(context);
        generator.Generate();
    } else if (kind == WalkKind::kDecorative || kind == WalkKind::kPattern) {
        CPatternWalkGenerator generator(context);
        generator.Generate();
    } else {
        CWalkGenerator generator(context);
        generator.Generate();
    }
    OrderWalkToEntryAndExit(*record.m_pStitches, context);
    if (record.m_nRetrace)
        AppendReturnRun(*record.m_pStitches, record.m_dRetraceOffset);
}

void GenerateColumn(CGeneratorContext& context)
{
    const CStitchParam& record = context.Record();
    const int matchedSides = record.m_nObjectType == ObjectTypeCode::kColumnFree ? 0 : 1;
    switch (record.m_nStitchKind) {
    case ColumnKind::kFill: {
        CFillColumnGenerator generator(context);
        generator.Generate(matchedSides);
        break;
    }
    case ColumnKind::kZigzag: {
        // This generator slants every rung by half a step, which is the zigzag; E-stitch columns sew their
        // rungs out and back through the satin generator.
        CEStitchColumnGenerator generator(context);
        generator.Generate(matchedSides);
        break;
    }
    case ColumnKind::kTackle: {
        CTackleColumnGenerator generator(context);
        generator.Generate(matchedSides);
        break;
    }
    default: {
        CSatinColumnGenerator generator(context);
        generator.Generate(matchedSides);
        break;
    }
    }
}

/// Gridded cross stitch is sewn colour by colour over planned walks, a chain of cell centres cell after cell.
GenStatus GenerateCrossStitch(CGeneratorContext& context)
{
    const CCrossStitchParams* params = context.Record().m_pCrossStitchParams;
    if (params && params->Cells) {
        CCrossGridGenerator generator(context);
        return generator.Generate();
    }
    CCrossWalkGenerator generator(context);
    return generator.Generate();
}

} // namespace

std::uint16_t GenerateStitches(CStitchParam* record)
{
    if (!record || !record->m_pStitches)
        return 0;
    std::vector<CExpandedPoint>& output = *record->m_pStitches;
    output.clear();
    output.shrink_to_fit();
    if (!Stitchable(*record) || !FiniteAreas(*record))
        return 0;
    if (record->m_nObjectType == ObjectTypeCode::kComplexFill)
        return GenerateComplexFill(*record);
    output.reserve(kOutputReserve);

    CGeneratorContext context(*record);
    const int type = record->m_nObjectType;
    if (type == ObjectTypeCode::kWalk) {
        GenerateWalk(context);
    } else if (IsColumn(type)) {
        GenerateColumn(context);
    } else if (type == ObjectTypeCode::kManual) {
        CManualGenerator generator(context);
        generator.Generate();
    } else if (type == ObjectTypeCode::kConnector) {
        CWalkGenerator generator(context);
        generator.Generate();
    } else if (type == ObjectTypeCode::kNoStitches) {
        CEmptyGenerator generator(context);
        generator.Generate();
    } else if (type == ObjectTypeCode::kBorer) {
        CBorerGenerator generator(context);
        generator.Generate();
    } else if (type == ObjectTypeCode::kCrossStitchWalk) {
        return GenerateCrossStitch(context);
    }
    if (PastEmittedLimit(output.size())) {
        output.clear();
        output.shrink_to_fit();
    }
    return 0;
}

} // namespace corvantia
