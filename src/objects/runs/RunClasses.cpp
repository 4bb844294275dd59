/*
 * Start-up wiring for the run, manual-stitch, connector and sequin classes. It installs the curve
 * builder and the texts, conversions and property exchanges, then makes the four classes known by
 * class record and by kind name. RunThrough lends the run's path calculation to the effects code
 * through a temporary CWalk, so no design object is touched.
 */
#include "objects/runs/RunClasses.h"

#include "objects/core/KindRegistry.h"
#include "objects/runs/Connector.h"
#include "objects/runs/Manual.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/runs/RunProperties.h"
#include "objects/runs/RunTexts.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "platform/serial/RuntimeClass.h"
#include "styles/SpecialEffects.h"

namespace corvantia {

namespace {

template <class T> std::unique_ptr<COutlines> MakeWith(const CPrjDefaults* defaults)
{
    return std::make_unique<T>(defaults);
}

/// A custom density curve is smoothed as a run through its control points smooths its path.
std::vector<DigitizePt> RunThrough(const std::vector<DigitizePt>& planePoints)
{
    constexpr int kEndMark = 4;
    CWalk walk;
    for (const DigitizePt& point : planePoints)
        walk.m_mainPoints.Append(point.GetPoint(), point.GetType());
    // The wireframe must be computed before the return, since m_outlinePts0 holds its result; the
    // control points alone stay in m_mainPoints.
    walk.CalcWireframeAt({}, kEndMark);
    return walk.m_outlinePts0;
}

} // namespace

void RegisterRunClasses()
{
    SetEffectCurveBuilder(&RunThrough);
    RegisterRunTexts();
    RegisterRunConversions();
    RegisterRunPropertyExchanges();
    for (const CRuntimeClass* record :
        {&CWalk::classRecord, &CManual::classRecord, &CConnector::classRecord, &CSequinObject::classRecord})
        RegisterRuntimeClass(*record);
    RegisterObjectKind("Walk", &MakeWith<CWalk>);
    RegisterObjectKind("Manual", &MakeWith<CManual>);
    // Sequins and connectors are default-constructed, so their makers ignore the defaults that
    // MakeWith hands to runs and manual stitches.
    RegisterObjectKind("SequinDrop",
        [](const CPrjDefaults*) -> std::unique_ptr<COutlines> { return std::make_unique<CSequinObject>(); });
    RegisterObjectKind(
        "Connector", [](const CPrjDefaults*) -> std::unique_ptr<COutlines> { return std::make_unique<CConnector>(); });
}

} // namespace corvantia
