#pragma once

#include <cstdint>
#include <vector>

namespace corvantia {

class Picture;

/// A picture as a packed device-independent bitmap: the 40-byte information header, no colour table, then
/// 24-bit rows from the bottom up, each padded to four bytes.
std::vector<std::uint8_t> PackedDibFromPicture(const Picture& picture);

/// The width and height that a packed bitmap's header states; false when the bytes hold no valid header.
bool PackedDibSize(const std::vector<std::uint8_t>& dib, int& width, int& height);

} // namespace corvantia
