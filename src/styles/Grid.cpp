/*
 * Stores and restores the grid settings in an archive, in the layout that the schema selects. One
 * method handles both directions, so each write sequence has a read sequence that must match it in
 * order and width.
 */
#include "styles/Grid.h"

#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

/// Older program versions know the layouts with whole-point spacings, the newest of them double spacings.
constexpr std::uint16_t kDownLevelSchemas[] = {2, 2, 2, 2, 2, 2, 3};
constexpr std::uint32_t kWholePointSchema = 2;

CObject* CreateGrid()
{
    return new COru4Grid();
}

} // namespace

const CRuntimeClass COru4Grid::classRecord{
    "COru4Grid", VersionableSchema | COru4Grid::CurrentSchema, &CreateGrid, &CObject::classRecord, kDownLevelSchemas};

void COru4Grid::Serialize(CArchive& ar)
{
    // NoSchema is tested before the range check, so a target that has no place for a grid gets
    // nothing rather than an exception.
    const std::uint32_t schema = ar.IsLoading() ? ar.GetObjectSchema() : ar.StoreSchemaOf(classRecord);
    if (schema == NoSchema)
        return;
    if (schema < kWholePointSchema || schema > CurrentSchema)
        throw CArchiveException(
            ar.IsLoading() ? CArchiveException::badSchema : CArchiveException::badIndex, "grid: unknown layout");
    ar.SetObjectSchema(schema);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(schema) << m_bShowOrigin << m_nOriginLineType << m_crOriginColor << m_bShowGrid
           << m_nGridLineType << m_crGridColor << m_nDrawDirection;
        // The cast cuts off the fraction: a spacing of 62.5 is stored as 62 in schema 2, while the
        // later schemas keep it.
        if (schema == kWholePointSchema)
            ar << static_cast<std::int32_t>(m_dSpaceX) << static_cast<std::int32_t>(m_dSpaceY);
        else
            ar << m_dSpaceX << m_dSpaceY;
        ar << m_bGridAboveObjects;
        if (schema == CurrentSchema)
            ar << m_nSubdivisions << m_bSnapToGrid << m_nPlaceOriginAt << m_ptGridOriginX << m_ptGridOriginY;
        return;
    }
    ar.ReadValue<std::int32_t>(); // the stored schema word; the archive's schema decides
    ar >> m_bShowOrigin >> m_nOriginLineType >> m_crOriginColor >> m_bShowGrid >> m_nGridLineType >> m_crGridColor
        >> m_nDrawDirection;
    if (schema == kWholePointSchema) {
        m_dSpaceX = ar.ReadValue<std::int32_t>();
        m_dSpaceY = ar.ReadValue<std::int32_t>();
    } else {
        ar >> m_dSpaceX >> m_dSpaceY;
    }
    ar >> m_bGridAboveObjects;
    // For schemas 2 and 3 these five members are not in the data and keep the values they had
    // before loading.
    if (schema == CurrentSchema)
        ar >> m_nSubdivisions >> m_bSnapToGrid >> m_nPlaceOriginAt >> m_ptGridOriginX >> m_ptGridOriginY;
}

} // namespace corvantia
