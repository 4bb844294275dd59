#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace corvantia {

class COru4Doc;

/// Whether the path names an ordinary file. Design files are read only from one: a pipe or a device that a caller
/// or a layout names would keep the read waiting, or never end.
bool IsOrdinaryFile(const std::filesystem::path& path);

/// Adds a design file to the document by its extension, schiffli pattern files (".pat") among them; an empty path
/// adds one empty design. True when the format's reader succeeded; false for anything but an ordinary file.
bool ImportDesignFile(COru4Doc& document, const std::filesystem::path& path);

/// Reads a buffer in the design format of the code into the (empty) document; false when the code is not one
/// the library reads or the buffer holds no design of it.
bool ReadDesignBuffer(COru4Doc& document, std::span<const std::uint8_t> data, int format);

/// The design in the format of the code: expanded stitches as the document's ".exp" file holds them, the ztr
/// stream or a native file; empty for every other code.
std::vector<std::uint8_t> DesignData(COru4Doc& document, int format);

/// The ztr stream: the colours of the design's colour entries, then the design as expanded stitches.
std::vector<std::uint8_t> WriteZtrStream(COru4Doc& document);
/// Walks the tagged blocks of a ztr stream and adds the expanded stitches it holds; false when it holds none.
bool ReadZtrStream(COru4Doc& document, std::span<const std::uint8_t> data);

/// Writes the document by the path's extension: native, condensed, expanded, Tajima, FDR, FMC, ZSK, ztr and
/// schiffli pattern files.
/// False, writing nothing, for any other extension, and false when a write failed.
bool SaveDesignByExtension(COru4Doc& document, const std::filesystem::path& path);

} // namespace corvantia
