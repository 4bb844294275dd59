#pragma once

#include <cstdint>
#include <vector>

namespace corvantia {

struct MetafilePicture;

/// The enhanced metafile that draws what a Windows metafile draws: its records translated one by one (shapes,
/// pens, brushes, mapping, clipping, stretched bitmaps), a placeable file's size becoming the frame. An enhanced
/// metafile is handed back as it is; empty when the records cannot be read.
std::vector<std::uint8_t> EnhancedFromWindowsMetafile(const MetafilePicture& picture);

} // namespace corvantia
