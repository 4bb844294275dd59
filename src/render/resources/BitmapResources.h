#pragma once

#include "platform/graphics/Picture.h"

#include <optional>

namespace corvantia {

/// The pictures the program carries with it, looked up by number: the fibre patterns of the thread textures, the
/// sparkle of sequin faces, and whatever a program adds, such as the icons it draws in the 3-D view.
namespace BitmapResource {
inline constexpr int SequinSparkle = 1002;
inline constexpr int LightFibre = 1701;
inline constexpr int DarkFibre = 1702;
} // namespace BitmapResource

/// A resource's pixels and the colour depth they were made in; grey resources are 8 bits deep.
struct BitmapResourceData {
    Picture picture;
    int bitsPerPixel = 32;
};

/// The resource of that number; none when there is no such resource.
std::optional<BitmapResourceData> FindBitmapResource(int id);

/// Adds a resource, or replaces the one of that number.
void RegisterBitmapResource(int id, Picture picture, int bitsPerPixel = 32);

} // namespace corvantia
