/*
 * Selects the desktop in force through one process-wide pointer; while that is null, a built-in
 * one declines file, editor and clipboard requests.
 */
#include "artwork/picture/ImageDesktop.h"

#include <atomic>

namespace corvantia {

namespace {

class WindowlessImageDesktop : public ImageDesktop {
public:
    std::optional<std::filesystem::path> ChoosePictureToOpen(const std::filesystem::path&) override { return {}; }
    std::optional<std::filesystem::path> ChoosePictureToSave(
        const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }
    bool OpenInEditor(const std::filesystem::path&) override { return false; }
    std::optional<Picture> ClipboardBitmap() override { return {}; }
};

std::atomic<ImageDesktop*> g_desktop{nullptr};

} // namespace

ImageDesktop& CurrentImageDesktop()
{
    static WindowlessImageDesktop windowless;
    // Read once, so that the null test and the dereference see the same pointer.
    ImageDesktop* desktop = g_desktop.load();
    return desktop ? *desktop : windowless;
}

void SetCurrentImageDesktop(ImageDesktop* desktop)
{
    // References handed out earlier still name the former desktop, which must outlive their use.
    g_desktop.store(desktop);
}

} // namespace corvantia
