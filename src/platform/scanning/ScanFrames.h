#pragma once

#include "platform/graphics/Picture.h"

#include <cstdint>
#include <span>

namespace corvantia::scanning {

/// What a frame of scanned samples holds: all three colours, one of them, or grey.
enum class FrameKind { Gray, Rgb, Red, Green, Blue };

/// The layout of a frame's lines as the scanner sends them.
struct FrameLayout {
    FrameKind kind = FrameKind::Gray;
    /// Bits per sample: 1, 8 or 16 (16-bit samples in the machine's byte order).
    int depth = 8;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
};

/// The largest picture a scan may give, in pixels.
inline constexpr long long kLargestScanPixels = 1LL << 28;

/// Whether the lines of a layout hold the samples of their pixels.
bool IsUsableLayout(const FrameLayout& layout);

/// Paints the whole lines of a frame into the picture, which has the frame's width: grey and full-colour frames
/// set whole pixels, a frame of one colour only that colour's part of each pixel.
void PaintFrame(Picture& picture, const FrameLayout& layout, std::span<const std::uint8_t> bytes);

} // namespace corvantia::scanning
