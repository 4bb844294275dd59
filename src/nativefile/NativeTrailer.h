#pragma once

#include <cstdint>
#include <string_view>

namespace corvantia {

class CFile;

/// The chunk that ends a native file. Its last 12 bytes, which are the file's last 12 bytes, say where the
/// RIFF form begins, so that an older compound file can stand in front of the form.
namespace NativeTrailer {
inline constexpr std::string_view Signature = "trlr";
inline constexpr std::uint32_t Magic = 0x6ad73c9e;
inline constexpr std::uint16_t MajorVersion = 9;
inline constexpr std::uint16_t MinorVersion = 1;
/// Magic, two versions and the form's offset.
inline constexpr std::uint32_t DataBytes = 12;
/// Version assumed for a file without a trailer.
inline constexpr std::uint16_t MajorWithoutTrailer = 9;
inline constexpr std::uint16_t MinorWithoutTrailer = 0;
} // namespace NativeTrailer

/// Appends the trailer chunk at the file's position, pointing at a form that begins at formOffset.
void WriteDesignTrailer(CFile& file, std::uint32_t formOffset);

/// Finds the RIFF form of a native file: through the trailer, or at offset 0 when the file has none. True when a
/// "RIFF" form starts there, with the file positioned at its start; otherwise the file is rewound to 0. The
/// versions are the trailer's, or 9 and 0 without one.
bool CheckNativeTrailer(CFile& file, int* major = nullptr, int* minor = nullptr);

} // namespace corvantia
