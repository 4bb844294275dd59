#include "objects/fills/FillClasses.h"

#include "objects/core/KindRegistry.h"
#include "objects/fills/Applique.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillProperties.h"
#include "objects/fills/FillTexts.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/ShadowFill.h"
#include "objects/runs/RunClasses.h"
#include "objects/vectors/VectorLine.h"

namespace corvantia {

namespace {

std::unique_ptr<COutlines> MakeOutlineGroup(const CPrjDefaults* defaults)
{
    return std::make_unique<COutlineGroup>(defaults);
}

std::unique_ptr<COutlines> MakeShadowFill(const CPrjDefaults* defaults)
{
    return std::make_unique<CShadowFill2>(defaults);
}

std::unique_ptr<COutlines> MakeApplique(const CPrjDefaults* defaults)
{
    return std::make_unique<CApplique>(defaults);
}

/// The digitising state of Bezier input.
constexpr int kBezierInput = 1;

std::unique_ptr<COutlines> MakeVectorLine(const CPrjDefaults*)
{
    // Vector lines are digitised in Bezier input; read back, the line is in the input it was drawn in.
    auto line = std::make_unique<CVectorLine>();
    line->m_nDigitizingState = kBezierInput;
    return line;
}

} // namespace

void RegisterFillClasses()
{
    // The direction guides of complex fills are runs.
    RegisterRunClasses();
    RegisterFillTexts();
    for (const CRuntimeClass* record : {&CVectorLine::classRecord, &CCmplxFillOutline::classRecord,
             &COutlineGroup::classRecord, &CDirectionPoints::classRecord, &CCmplxFill::classRecord,
             &CApplique::classRecord, &CShadowFill2::classRecord})
        RegisterRuntimeClass(*record);
    RegisterObjectKind("CmplxFill", &MakeOutlineGroup);
    RegisterObjectKind("VectorLine", &MakeVectorLine);
    RegisterObjectKind("Applique", &MakeApplique);
    RegisterObjectKind("ShadowFill", &MakeShadowFill);
    RegisterFillPropertyExchanges();
}

} // namespace corvantia
