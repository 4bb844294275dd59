#pragma once

namespace corvantia::image_texts {

/// The message of a picture that could not be had, from a file or a scanner, with its name.
inline constexpr const char* kUnableToLoad = "Unable to load image--%s";
/// The message of a picture that could not be written, with the file's name.
inline constexpr const char* kUnableToSave = "Unable to save image--%s";
/// The title of a picture that has no file of its own yet.
inline constexpr const char* kUntitled = "Untitled";

} // namespace corvantia::image_texts
