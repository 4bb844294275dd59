#include "generator/params/CrossStitchParams.h"

#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

/// The five oldest program versions had no cross stitch; the two newest store the layout without the lock.
constexpr std::uint16_t kDownLevelSchemas[] = {NoSchema, NoSchema, NoSchema, NoSchema, NoSchema, 3, 3};
constexpr std::uint32_t kFurtherSettingSchema = 2;
constexpr std::uint32_t kStitchingModeSchema = 3;

CObject* CreateCrossStitchParams()
{
    return new CCrossStitchParams();
}

} // namespace

const CRuntimeClass CCrossStitchParams::classRecord{"CCrossStitchParams",
    VersionableSchema | CCrossStitchParams::CurrentSchema, &CreateCrossStitchParams, &CObject::classRecord,
    kDownLevelSchemas};

CCrossStitchParams::CCrossStitchParams(const CCrossStitchParams& other) : CObject()
{
    *this = other;
}

CCrossStitchParams& CCrossStitchParams::operator=(const CCrossStitchParams& other)
{
    Overlap = other.Overlap;
    XGridDimensions = other.XGridDimensions;
    YGridDimensions = other.YGridDimensions;
    SpareValue = other.SpareValue;
    Lock = other.Lock;
    ShapeType = other.ShapeType;
    Thickness = other.Thickness;
    ColorTotal = other.ColorTotal;
    FurtherSetting = other.FurtherSetting;
    return *this;
}

void CCrossStitchParams::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsLoading() ? ar.GetObjectSchema() : ar.StoreSchemaOf(classRecord);
    if (schema == 0 || schema > CurrentSchema)
        throw CArchiveException(ar.IsLoading() ? CArchiveException::badSchema : CArchiveException::badIndex,
            "cross-stitch parameters: unknown layout");
    if (ar.IsStoring()) {
        ar << Overlap << XGridDimensions << YGridDimensions << SpareValue << Thickness << ShapeType;
        if (schema >= kFurtherSettingSchema)
            ar << FurtherSetting;
        if (schema >= kStitchingModeSchema)
            ar << StitchingMode;
        if (schema == CurrentSchema)
            ar << Lock;
        return;
    }
    ar >> Overlap >> XGridDimensions >> YGridDimensions >> SpareValue >> Thickness >> ShapeType;
    if (schema >= kFurtherSettingSchema)
        ar >> FurtherSetting;
    if (schema >= kStitchingModeSchema)
        ar >> StitchingMode;
    if (schema == CurrentSchema)
        ar >> Lock;
    else
        Lock = XGridDimensions == YGridDimensions ? 1 : 0;
}

} // namespace corvantia
