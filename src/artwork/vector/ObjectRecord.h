#pragma once

#include <string_view>

namespace corvantia {

/// The object type code of an object record's kind; -1 for a kind no record uses.
int IllustratorTypeFromKind(int kind);

/// Reads the object type from the object record that exported artwork carries on a path (-1 when the record is
/// too short to name a kind or its kind is unknown). Answers byte 3 of the record (for a column, the number of
/// paths that carry it), 0 for a record too short to hold it.
int DecodeObjectRecord(std::string_view record, int& type);

} // namespace corvantia
