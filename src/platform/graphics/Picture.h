#pragma once

#include "platform/graphics/ColorRef.h"

#include <cstdint>
#include <vector>

namespace corvantia {

/// A raster picture of 32-bit pixels, row by row from the top, each 0xAARRGGBB.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, std::uint32_t fill = 0xffffffff);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    /// The pixel at (x, y), which must lie inside.
    std::uint32_t Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
    void SetPixel(int x, int y, std::uint32_t argb)
    {
        m_revision = 0;
        m_pixels[Index(x, y)] = argb;
    }

    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }
    std::vector<std::uint32_t>& Pixels()
    {
        m_revision = 0;
        return m_pixels;
    }

    /// A number that stands for what the picture holds: no other content has had it in this run, a copy shares it
    /// until either is changed, and any write to the pixels gives the picture a new one. Caches of pictures, such
    /// as uploaded textures, are kept under it, so that they never outlive the pixels they were made from.
    std::uint64_t Revision() const;

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
    /// 0 until asked for, and again after a write.
    mutable std::uint64_t m_revision = 0;
};

/// An opaque pixel of a colour.
constexpr std::uint32_t ArgbOf(ColorRef color)
{
    return 0xff000000u | (static_cast<std::uint32_t>(RedOf(color)) << 16)
        | (static_cast<std::uint32_t>(GreenOf(color)) << 8) | BlueOf(color);
}

/// The colour of a pixel, its alpha dropped.
constexpr ColorRef ColorOfArgb(std::uint32_t argb)
{
    return MakeColorRef(
        static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb));
}

} // namespace corvantia
