/*
 * Keeps the set of option dialogs that callers reach through CurrentDiskOptions, falling back to a
 * built-in set that shows nothing while none is installed; the installed pointer is only borrowed.
 */
#include "formats/disks/DiskOptions.h"

namespace corvantia {

namespace {

DiskOptionsDialogs g_windowless;
DiskOptionsDialogs* g_current = nullptr;

} // namespace

bool DiskOptionsDialogs::ShowFdrOptions(std::array<int, 100>&, bool, const std::string&)
{
    return true;
}

bool DiskOptionsDialogs::ShowTajimaOptions(TajimaOptions&, bool)
{
    return false;
}

bool DiskOptionsDialogs::ShowSolvaneOptions(SolvaneHeights&)
{
    return false;
}

DiskOptionsDialogs& CurrentDiskOptions()
{
    return g_current ? *g_current : g_windowless;
}

void SetCurrentDiskOptions(DiskOptionsDialogs* dialogs)
{
    g_current = dialogs;
}

} // namespace corvantia
