#pragma once

#include "platform/graphics/Picture.h"
#include "platform/scanning/Scanner.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// What a background picture needs of the desktop: the file dialogs of its commands, the desktop's picture editor,
/// the clipboard and the dialogs of scanning. The program installs its own; without a window no file or scanner is
/// chosen, no editor starts, the clipboard is empty and a scan runs as the scanner is set.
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
    /// The scanner the user picks from the sources, starting at the current one (-1 for none); nothing when
    /// cancelled.
    virtual std::optional<int> ChooseScanner(const std::vector<ScannerSource>& sources, int current)
    {
        (void)sources, (void)current;
        return std::nullopt;
    }
    /// The scanner's own dialog before a scan, through which the user sets its settings; false when cancelled.
    virtual bool ConfirmScan(const ScannerSource& source, ScannerDevice& device)
    {
        (void)source, (void)device;
        return true;
    }
};

/// The desktop in force: the program's, or the windowless default.
ImageDesktop& CurrentImageDesktop();
/// Installs a desktop that the caller keeps alive; null brings back the windowless default.
void SetCurrentImageDesktop(ImageDesktop* desktop);

} // namespace corvantia
