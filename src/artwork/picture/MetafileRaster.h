#pragma once

#include "platform/graphics/Picture.h"

#include <cstdint>
#include <span>

namespace corvantia {

/// The pixels that an enhanced metafile draws, with the resolution at which they measure its frame.
struct MetafileRaster {
    Picture picture;
    double dpiX = 254.0;
    double dpiY = 254.0;
};

/// The longest side of the pixels drawn for a metafile picture.
inline constexpr int kLargestMetafileRaster = 2048;

/// Draws the metafile onto white: its bitmaps, then its shapes in their pens and brushes. An empty picture when
/// the bytes hold no metafile or its frame is empty.
MetafileRaster RenderMetafile(std::span<const std::uint8_t> metafile);

} // namespace corvantia
