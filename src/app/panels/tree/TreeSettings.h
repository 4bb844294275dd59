#pragma once

namespace corvantia::TreeSettings {

/// The object tree's settings section and its keys.
inline constexpr const char* kSection = "Tree";
inline constexpr const char* kBackgroundColor = "Background Color";
inline constexpr const char* kImageSize = "Image Size";
inline constexpr const char* kShowPointList = "ShowPointList";
inline constexpr const char* kAutoMerge = "AutoMerge";

} // namespace corvantia::TreeSettings
