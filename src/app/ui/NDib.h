#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;

namespace corvantia {

/// One entry of a logical palette.
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

/// A logical palette as the screen takes it.
struct LogicalPalette {
    static constexpr std::uint16_t kVersion = 0x300;
    std::uint16_t version = kVersion;
    std::vector<PaletteEntry> entries;
};

/// A packed device-independent bitmap as the design database keeps pictures: a 40-byte information header, the
/// colour table and the pixels. The object only looks at the bytes; their owner keeps them alive.
class CNDib {
public:
    static constexpr std::size_t kHeaderSize = 40;

    CNDib() = default;
    /// The bytes of the bitmap; fewer than a header's give an object without a bitmap.
    CNDib(const std::uint8_t* bitmap, std::size_t size);

    bool HasBitmap() const { return m_bitmap != nullptr; }
    /// 2 to the power of the header's bit count; 0 without a bitmap.
    std::uint32_t GetColorCount() const;
    /// The entries of the colour table: the colour count up to 256 colours, none above.
    std::uint32_t GetPaletteSize() const;
    /// The first pixel byte, behind the header and the colour table; null without a bitmap or when the bytes end
    /// before it.
    const std::uint8_t* GetBits() const;
    /// Fills a logical palette with one entry per colour-table entry; false when the bitmap has no palette.
    bool CreatePalette(LogicalPalette& palette) const;
    /// A picture of the bitmap for the screen; a null picture for a layout it cannot read (compressed pixels, bit
    /// counts other than 1, 4, 8, 24 and 32, or bytes that end early).
    QImage CreateBitmap() const;

    int Width() const;
    int Height() const;
    int BitCount() const;

private:
    std::uint32_t HeaderValue(std::size_t offset, std::size_t bytes) const;

    const std::uint8_t* m_bitmap = nullptr;
    std::size_t m_size = 0;
};

} // namespace corvantia
