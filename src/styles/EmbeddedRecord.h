#pragma once

#include "platform/serial/Archive.h"

#include <cstdint>

namespace corvantia {

/// Writes or reads one field in the archive's direction; an `int` travels as 32 bits.
template <class T> void ExchangeField(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

template <class... T> void ExchangeFields(CArchive& ar, T&... values)
{
    (ExchangeField(ar, values), ...);
}

/// Archives a record that another record holds by value: its schema word, then its own fields. While it
/// reads itself the stored word is the archive's schema, and the outer schema is back in force afterwards.
template <class Record> void SerializeEmbedded(CArchive& ar, Record& record, std::uint32_t storeSchema)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(storeSchema);
        record.Serialize(ar);
        return;
    }
    const std::uint32_t outer = ar.GetObjectSchema();
    ar.SetObjectSchema(ar.ReadValue<std::uint32_t>());
    record.Serialize(ar);
    ar.SetObjectSchema(outer);
}

/// The same for a record of a persistent class, which stores the schema its class chooses for the archive.
template <class Record> void SerializeEmbedded(CArchive& ar, Record& record)
{
    SerializeEmbedded(ar, record, ar.StoreSchemaOf(Record::classRecord));
}

} // namespace corvantia
