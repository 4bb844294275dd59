#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvantia {

class COutlines;

/// The record kind that names an object type in exported artwork; 0xff for a type no record names.
int IllustratorKindFromType(int type);

/// The record kinds of the entry and exit marker paths.
inline constexpr int kEntryMarkerKind = 17;
inline constexpr int kExitMarkerKind = 18;

/// The object record that exported artwork carries after the object's paths: the identifier, the kind and the
/// main stitch values packed as fixed-width hexadecimal fields. `subpaths` is the number of paths written for it.
std::string EncodeObjectRecord(COutlines& object, std::uint32_t identifier, int subpaths);

/// The record of a lettering: its identifier, kind and the number of letters written.
std::string EncodeLetteringRecord(int type, std::uint32_t identifier, int letters);

/// The record of an entry or exit marker.
std::string EncodeMarkerRecord(std::uint32_t identifier, int kind);

/// The object type code of an object record's kind; -1 for a kind no record uses.
int IllustratorTypeFromKind(int kind);

/// Reads the object type from the object record that exported artwork carries on a path (-1 when the record is
/// too short to name a kind or its kind is unknown). Answers byte 3 of the record (for a column, the number of
/// paths that carry it), 0 for a record too short to hold it.
int DecodeObjectRecord(std::string_view record, int& type);

/// As above, and writes the record's values into the target object: the main value and the packed bytes go back
/// to the parameters the exporter took them from. Markers write nothing.
int DecodeObjectRecord(std::string_view record, int& type, COutlines* target);

} // namespace corvantia
