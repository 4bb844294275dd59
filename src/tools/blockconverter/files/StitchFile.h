#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_STITCHFILE_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_STITCHFILE_H

#include <cstdint>
#include <string>

namespace corvantia::kestrol {

class CRefDesign;

/// What the head of a design file tells: width, height, stitch count and size in KB.
struct RefInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stitchCount = 0;
    std::int32_t sizeKB = 0;
};

// A ".xxx" stitch file: the design summary, the stitches as relative moves in a compact byte code, an end marker
// and the design's colour table.

/// Writes the design's stitches, measuring its summary first; 1 when the file was written whole.
int WriteStitchFile(CRefDesign& design, const std::string& path);
/// Reads the stitches into the design's raw stitches, with its summary and colour table; 1 on success, 0 for a
/// missing or empty file or a record it does not know (the stitches before it stay).
int ReadStitchFile(CRefDesign& design, const std::string& path);
/// Replaces the design's blocks by one function block per stitch of the file; 1 on success.
int LoadStitchFile(CRefDesign& design, const std::string& path);
/// Reads width, height and stitch count from the head of a stitch file; 1 on success.
int ReadStitchFileInfo(const std::string& path, RefInfo& info);

} // namespace corvantia::kestrol

#endif
