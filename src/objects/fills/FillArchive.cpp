/*
 * Stores or loads a point under its own schema number, then restores the owner's schema so that
 * the owner's remaining fields use the right one.
 */
#include "objects/fills/FillArchive.h"

namespace corvantia::FillArchive {

void ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema)
{
    std::uint32_t pointSchema = ar.IsStoring() ? ar.StoreSchemaOf(DigitizePoint::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, pointSchema);
    ar.SetObjectSchema(pointSchema);
    point.Serialize(ar);
    ar.SetObjectSchema(schema);
}

} // namespace corvantia::FillArchive
