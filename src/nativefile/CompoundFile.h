#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// The streams of the root storage of a compound file, by name.
using CompoundStreams = std::map<std::string, std::vector<std::uint8_t>>;

/// A compound file whose root storage holds the given streams, as bytes.
std::vector<std::uint8_t> WriteCompoundFile(const CompoundStreams& streams);

/// The streams of the root storage of a compound file at the start of the bytes (bytes after the compound file's
/// own sectors are ignored); nothing when the bytes are no compound file. A stream that claims more bytes than the
/// file holds is refused, so a damaged directory cannot ask for more memory than the file could give.
std::optional<CompoundStreams> ReadCompoundFile(const std::vector<std::uint8_t>& bytes);

/// Whether the root storage of the compound file at the start of the bytes holds streams only, so that writing
/// its streams again keeps everything it held; false also when the bytes are no compound file.
bool HoldsOnlyStreams(const std::vector<std::uint8_t>& bytes);

} // namespace corvantia
