#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace corvantia {

/// A colour position of a JEF image and the thread code to give it.
using JefColorCode = std::pair<int, int>;

/// The number of colour blocks of an expanded stitch stream: one plus its colour changes before the end record.
int CountExpColors(const std::uint8_t* exp, int length);

/// The exact size in bytes of the image that ConvertExpToJef writes for the same stream; stores the colour count
/// when asked. Walks the stream once and allocates nothing.
int ComputeJefSizeFromExp(const std::uint8_t* exp, int length, int* colors = nullptr);

/// Turns an expanded stitch stream into a JEF image in a buffer of at least ComputeJefSizeFromExp bytes, and
/// stores the bytes written. Colour codes are written as 0 for the caller to number. The stream is left as it is.
bool ConvertExpToJef(const std::uint8_t* exp, int length, std::uint8_t* jef, int* size);

/// The same two passes for a Tajima DST image. The size pass answers 0 for an image that cannot be converted.
int ComputeJefSizeFromDst(const std::uint8_t* dst, int length);
bool ConvertDstToJef(const std::uint8_t* dst, int length, std::uint8_t* jef, int* size);

/// Gives each colour i of the image the code of the first pair whose position is i; colours without a pair keep
/// their code.
void AssignColorCodes(std::uint8_t* jef, const JefColorCode* pairs, int count);

/// Reads a whole ".exp" or ".dst" file and converts it, numbering the colours 1, 2, 3 ... in sewing order. An
/// empty vector means the file could not be read or converted.
std::vector<std::uint8_t> ConvertExpFileToJef(const std::filesystem::path& path);
std::vector<std::uint8_t> ConvertDstFileToJef(const std::filesystem::path& path);

} // namespace corvantia
