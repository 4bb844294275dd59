/*
 * Keeps one process-wide desktop pointer and falls back to a static windowless desktop while none
 * is installed, so callers get a usable reference at any time.
 */
#include "interpreter/picture/PictureDesktop.h"

namespace corvantia::interpreter {

namespace {

class WindowlessPictureDesktop final : public PictureDesktop {
public:
    bool ShowImageOptions(CImageOptions&) override { return true; }
    bool OpenInEditor(const std::filesystem::path&) override { return false; }
};

WindowlessPictureDesktop g_windowless;
// Borrowed and never deleted here; null selects the fallback.
PictureDesktop* g_installed = nullptr;

} // namespace

PictureDesktop& CurrentPictureDesktop()
{
    return g_installed ? *g_installed : g_windowless;
}

void SetCurrentPictureDesktop(PictureDesktop* desktop)
{
    g_installed = desktop;
}

} // namespace corvantia::interpreter
