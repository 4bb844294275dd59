/*
 * Sews a manual object by running from key point to key point of its outline, leaving the cutting
 * of long moves to the splitter that the constructor installs; a missing or empty outline yields
 * no stitches and still counts as success.
 */
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"
#include "generator/special/SimpleGenerators.h"

namespace corvantia {

CManualGenerator::CManualGenerator(CGeneratorContext& context) : CObjectGenerator(context)
{
    auto splitter = std::make_unique<CPlainSplitter>(context);
    splitter->SetMode(CStitchSplitter::kPlainMoves);
    SetSplitter(std::move(splitter));
}

GenStatus CManualGenerator::Generate()
{
    CStitchPath path;
    if (Record().m_pOutlinePts1)
        path.BuildFromDigitizePts(*Record().m_pOutlinePts1, false);
    if (path.Empty())
        return kGenOk;
    StartRun(path.GetPointAtDistance(0.0));
    double distance = 0.0;
    GenStatus status = kGenOk;
    for (int section = 0; section + 1 < path.KeyPointCount(); ++section) {
        // Section lengths add up to the distance of the next key point from the start of the path.
        distance += path.GetSectionLength(section);
        status = AppendRun(path.GetPointAtDistance(distance), StitchCode::kPlainEnd);
    }
    return status;
}

} // namespace corvantia
