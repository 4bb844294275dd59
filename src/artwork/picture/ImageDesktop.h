#pragma once

#include "platform/graphics/Picture.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvantia {

/// What a background picture needs of the desktop: the file dialogs of its commands, the desktop's picture editor
/// and the clipboard. The program installs its own; without a window no file is chosen, no editor starts and the
/// clipboard is empty.
class ImageDesktop {
public:
    virtual ~ImageDesktop() = default;

    /// The picture file the user picks, the dialog starting at the path; nothing when cancelled.
    virtual std::optional<std::filesystem::path> ChoosePictureToOpen(const std::filesystem::path& initial) = 0;
    /// The picture "Save As" dialog over a filter of "name|pattern|" pairs, proposing a name and a type (an
    /// extension without dot); nothing when cancelled.
    virtual std::optional<std::filesystem::path> ChoosePictureToSave(
        const std::string& filter, const std::string& proposedName, const std::string& proposedType)
        = 0;
    /// Opens the file in the editor that the desktop associates with its type; false when none started.
    virtual bool OpenInEditor(const std::filesystem::path& file) = 0;
    /// The bitmap that the clipboard offers, if any.
    virtual std::optional<Picture> ClipboardBitmap() = 0;
};

/// The desktop in force: the program's, or the windowless default.
ImageDesktop& CurrentImageDesktop();
/// Installs a desktop that the caller keeps alive; null brings back the windowless default.
void SetCurrentImageDesktop(ImageDesktop* desktop);

} // namespace corvantia
