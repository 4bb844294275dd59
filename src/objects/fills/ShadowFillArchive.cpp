/*
 * Reads and writes a shadow fill in two forms, the binary archive and the keyed one. In both, the
 * base group goes first, followed by the top outlines, the fills and the object outline, so
 * loading depends on that same order. The wireframe is calculated once all lists are in; only the
 * keyed form then generates stitches as well.
 */
#include "objects/fills/ShadowFill.h"

#include "archive/XArchive.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/FillArchive.h"

namespace corvantia {

namespace {

using FillArchive::Exchange;
using FillArchive::ExchangeObjects;

constexpr int kWireframeFinished = 4;
/// The layouts a shadow fill is read and written in.
constexpr std::uint32_t kOldestSchema = 1;
constexpr std::uint32_t kNewestSchema = 2;

bool KnownSchema(std::uint32_t schema)
{
    return schema >= kOldestSchema && schema <= kNewestSchema;
}

} // namespace

void CShadowFill2::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    // Checked before the first exchange, so a refused layout leaves neither a partial record nor
    // partly loaded lists.
    if (ar.IsStoring() && !KnownSchema(schema))
        throw CArchiveException(CArchiveException::badIndex, "shadow fill: layout cannot be written");
    if (ar.IsLoading() && !KnownSchema(schema))
        throw CArchiveException(CArchiveException::badSchema, "shadow fill: unknown layout");

    // The base class reads its schema from the archive, so its own number travels ahead of its
    // data and the shadow's is put back afterwards.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlineGroup::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlineGroup::Serialize(ar);
    ar.SetObjectSchema(schema);
    ExchangeObjects(ar, m_topOutlines);
    ExchangeObjects(ar, m_fills);
    ExchangeObjects(ar, m_objectOutline);
    if (ar.IsLoading()) {
        ValidateStitchType();
        CalcWireframeAt({}, kWireframeFinished);
        InitColorCount();
    }
}

bool CShadowFill2::Serialize(CXArchive& ar)
{
    if (!COutlineGroup::Serialize(ar))
        return false;
    SerializeNamedObjectList(ar, "TopOutlines", m_topOutlines);
    SerializeNamedObjectList(ar, "Fills", m_fills);
    SerializeNamedObjectList(ar, "ObjectOutline", m_objectOutline);
    if (ar.IsLoading()) {
        CalcWireframeAt({}, kWireframeFinished);
        GenerateStitches(1);
    }
    return true;
}

} // namespace corvantia
