/*
 * Ties the parameter records to the class archive. Each classRecord holds a class's name, schema,
 * factory, base and, where it has one, its table of older schemas. The archive forms of Serialize
 * wrap the archive in a CArchiveParamStream, obtain the schema from ExchangeSchema and hand over
 * to the field-by-field forms, in both directions. RegisterStitchParamClasses then makes the class
 * records known to the archive.
 */
#include "generator/params/ParamClasses.h"

#include "generator/params/AdvColWidthParams.h"
#include "generator/params/ArchiveParamStream.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/LetterParams.h"
#include "generator/params/StitchParam.h"
#include "platform/serial/Archive.h"

#include <array>

namespace corvantia {

namespace {

/// Schemas written for the seven older program versions a design can be saved for.
constexpr std::array<std::uint16_t, 7> kStitchParamDownRev{5, 5, 8, 8, 12, 13, 15};
// The first five target versions have no schema for this record; the last two take 1 and 2.
constexpr std::array<std::uint16_t, 7> kFillOutlineDownRev{
    UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, 1, 2};
// Every entry must lie between 2 and 4, because the stream form of CLetterParam::Serialize fails a
// store below 2 or above kSchema.
constexpr std::array<std::uint16_t, 7> kLetterDownRev{2, 3, 4, 4, 4, 4, 4};
constexpr std::array<std::uint16_t, 7> kShadowDownRev{
    UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, 3, 4};
constexpr std::array<std::uint16_t, 7> kAdvColWidthDownRev{
    UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, 2};

/// The schema a record exchanges: the stored one when loading, the class's own for the target version when storing.
int ExchangeSchema(const CArchive& ar, const CRuntimeClass& cls)
{
    // The archive is asked for the object's schema only while loading, and for the class's target
    // schema only while storing.
    return static_cast<int>(ar.IsLoading() ? ar.GetObjectSchema() : ar.StoreSchemaOf(cls));
}

} // namespace

// The empty last argument means there is no table of older schemas; this record has schema 1
// alone.
const CRuntimeClass CFilterParams::classRecord{"CFilterParams", VersionableSchema | CFilterParams::kSchema,
    &CreateInstance<CFilterParams>, &CObject::classRecord, {}};
// Each entry of kStitchParamDownRev has to pass SchemaStorable, which takes 5 and 8 to 17. A 6 or
// 7 in the table would make the store fail.
const CRuntimeClass CStitchParam::classRecord{"CStitchParam", VersionableSchema | CStitchParam::kSchema,
    &CreateInstance<CStitchParam>, &CObject::classRecord, kStitchParamDownRev};
const CRuntimeClass CFillOutlineParams::classRecord{"CFillOutlineParams",
    VersionableSchema | CFillOutlineParams::kSchema, &CreateInstance<CFillOutlineParams>, &CObject::classRecord,
    kFillOutlineDownRev};
const CRuntimeClass CAdvColWidthParams::classRecord{"CAdvColWidthParams",
    VersionableSchema | CAdvColWidthParams::kSchema, &CreateInstance<CAdvColWidthParams>, &CObject::classRecord,
    kAdvColWidthDownRev};

const CRuntimeClass CLetterParam::classRecord{"CLetterParam", VersionableSchema | CLetterParam::kSchema,
    &CreateInstance<CLetterParam>, &CObject::classRecord, kLetterDownRev};
const CRuntimeClass CShadowParams::classRecord{"CShadowParams", VersionableSchema | CShadowParams::kSchema,
    &CreateInstance<CShadowParams>, &CObject::classRecord, kShadowDownRev};

void CLetterParam::Serialize(CArchive& ar)
{
    CArchiveParamStream stream(ar, "CLetterParam");
    // The stream argument selects the overload that exchanges the fields, so this call does not
    // recurse.
    Serialize(stream, ExchangeSchema(ar, classRecord));
}

void CShadowParams::Serialize(CArchive& ar)
{
    CArchiveParamStream stream(ar, "CShadowParams");
    Serialize(stream, ExchangeSchema(ar, classRecord));
}

void CFilterParams::Serialize(CArchive& ar)
{
    CArchiveParamStream stream(ar, "CFilterParams");
    // The stream form of this class takes no schema, so the check has to happen here, before a
    // value is exchanged. Fail picks its cause by direction and does not return.
    if (ExchangeSchema(ar, classRecord) != kSchema)
        stream.Fail(
            ar.IsLoading() ? CParamStream::Fault::UnknownSchemaOnLoad : CParamStream::Fault::UnsupportedSchemaOnStore);
    Serialize(stream);
}

void CStitchParam::Serialize(CArchive& ar)
{
    CArchiveParamStream stream(ar, "CStitchParam");
    Serialize(stream, ExchangeSchema(ar, classRecord));
}

void CFillOutlineParams::Serialize(CArchive& ar)
{
    CArchiveParamStream stream(ar, "CFillOutlineParams");
    Serialize(stream, ExchangeSchema(ar, classRecord));
}

void CAdvColWidthParams::Serialize(CArchive& ar)
{
    CArchiveParamStream stream(ar, "CAdvColWidthParams");
    Serialize(stream, ExchangeSchema(ar, classRecord));
}

void RegisterStitchParamClasses()
{
    // A new record class needs a line here besides its classRecord, or it is not registered by
    // name.
    RegisterRuntimeClass(CFilterParams::classRecord);
    RegisterRuntimeClass(CStitchParam::classRecord);
    RegisterRuntimeClass(CFillOutlineParams::classRecord);
    RegisterRuntimeClass(CAdvColWidthParams::classRecord);
    RegisterRuntimeClass(CLetterParam::classRecord);
    RegisterRuntimeClass(CShadowParams::classRecord);
}

} // namespace corvantia
