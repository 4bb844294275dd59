#pragma once

#include <filesystem>

namespace corvantia::interpreter {

class CImageOptions;

/// What tracing a picture needs of the desktop: the picture options dialog and the desktop's bitmap editor. The
/// program installs its own; without a window the options are taken as they stand and no editor starts.
class PictureDesktop {
public:
    virtual ~PictureDesktop() = default;
    /// Shows the options modally over their live preview; true when the user confirmed them.
    virtual bool ShowImageOptions(CImageOptions& options) = 0;
    /// Opens the file in the program the desktop opens bitmaps with; false when none started.
    virtual bool OpenInEditor(const std::filesystem::path& file) = 0;
};

/// The desktop in force: the program's, or the windowless default.
PictureDesktop& CurrentPictureDesktop();
/// Installs a desktop that the caller keeps alive; null brings back the windowless default.
void SetCurrentPictureDesktop(PictureDesktop* desktop);

} // namespace corvantia::interpreter
