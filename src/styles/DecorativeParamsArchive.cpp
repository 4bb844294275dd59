#include "styles/DecorativeParams.h"
#include "styles/EmbeddedRecord.h"
#include "styles/TieParams.h"

namespace corvantia {

namespace {

CObject* CreateDecorativeParams()
{
    return new CDecorativeParams();
}

void SerializeId(CArchive& ar, std::unique_ptr<CCustomID>& id)
{
    if (ar.IsStoring())
        ar.WriteObject(id.get());
    else
        id.reset(ar.ReadOwnedObjectOf<CCustomID>());
}

} // namespace

const CRuntimeClass CDecorativeParams::classRecord{"CDecorativeParams",
    VersionableSchema | CDecorativeParams::CurrentSchema, &CreateDecorativeParams, &CObject::classRecord, {}};

void CDecorativeParams::Serialize(CArchive& ar)
{
    if (ar.IsLoading() && ar.GetObjectSchema() != CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "decorative parameters: unknown stored layout");
    SerializeId(ar, PatternId);
    SerializeId(ar, SequinPatternId);
    SerializeId(ar, SequinId);
    for (int* value : {&AutoAdjust, &SequinColor, &StitchMode, &FeedDirection, &SequinCompensation, &Mode,
             &SequinSwitch, &EffectsOn, &Spacing})
        ExchangeField(ar, *value);
    for (std::string* text : {&DecorativePattern, &SequinPattern, &SequinShape})
        ExchangeField(ar, *text);
    for (double* value : {&DecHeight, &DecWidth, &VerticalSpacing, &PatternBaseWidth})
        ExchangeField(ar, *value);
}

} // namespace corvantia
