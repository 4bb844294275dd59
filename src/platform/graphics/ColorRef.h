#pragma once

#include <cstdint>

namespace corvantia {

/// A colour as design files store it: red in the lowest byte, then green, then blue; the top byte is 0.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeColorRef(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) | (static_cast<ColorRef>(blue) << 16);
}

constexpr std::uint8_t RedOf(ColorRef color)
{
    return static_cast<std::uint8_t>(color & 0xff);
}

constexpr std::uint8_t GreenOf(ColorRef color)
{
    return static_cast<std::uint8_t>((color >> 8) & 0xff);
}

constexpr std::uint8_t BlueOf(ColorRef color)
{
    return static_cast<std::uint8_t>((color >> 16) & 0xff);
}

inline constexpr ColorRef kBlack = MakeColorRef(0, 0, 0);
inline constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);

} // namespace corvantia
