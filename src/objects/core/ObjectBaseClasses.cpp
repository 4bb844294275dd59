/*
 * Registers the class records that design objects rely on in the class archive, group by group
 * through other registration functions and then five records directly.
 */
#include "objects/core/ObjectBaseClasses.h"

#include "colors/ColorInfo.h"
#include "generator/params/ParamClasses.h"
#include "objects/core/Outlines.h"
#include "stitches/StitchRecordClasses.h"
#include "stitches/points/PointClasses.h"
#include "styles/DesignNotes.h"
#include "styles/TieParams.h"

namespace corvantia {

void RegisterObjectBaseClasses()
{
    RegisterStitchRecordClasses();
    RegisterDigitizedPointClasses();
    RegisterStyleClasses();
    // The parameter records that objects embed, the shadow settings among them.
    RegisterStitchParamClasses();
    // The list holds addresses, so the static records themselves are registered and not copies of
    // them.
    for (const CRuntimeClass* record : {&COutlines::classRecord, &BezierStruct::classRecord, &CColorInfo::classRecord,
             &CTieParams::classRecord, &CCustomID::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
