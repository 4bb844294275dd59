#pragma once

#include <array>
#include <string>

namespace corvantia {

struct SolvaneHeights;

/// What the Tajima options dialog shows and gives back.
struct TajimaOptions {
    std::string internalName;
    int jumpsPerTrim = 0;
    /// Whether the boot sector is to be rewritten in the 720 KB form.
    bool updateBootRecord = false;
};

/// The option dialogs of the machine disks, which the program's window shows. Each edits the values it is given
/// and answers whether the user closed it with OK. Without a window nothing is shown and nothing changes; the needle
/// dialog then answers OK, so that a needle file written without a window is written with the table it has.
class DiskOptionsDialogs {
public:
    virtual ~DiskOptionsDialogs() = default;

    /// The needle of each colour change, for FDR, FMC and ZSK designs: "Barudan Options", or the title given.
    /// With hideCancel set the dialog has only OK.
    virtual bool ShowFdrOptions(std::array<int, 100>& needles, bool hideCancel, const std::string& title);
    /// "Tajima File Options"; the write form has no Cancel and keeps the boot record as it is.
    virtual bool ShowTajimaOptions(TajimaOptions& options, bool writeForm);
    /// "Solvane Sizes": the four design heights.
    virtual bool ShowSolvaneOptions(SolvaneHeights& heights);
};

/// The dialogs in force: the windowless ones unless the program installed its own.
DiskOptionsDialogs& CurrentDiskOptions();
/// Installs dialogs that the caller keeps alive; null brings back the windowless ones.
void SetCurrentDiskOptions(DiskOptionsDialogs* dialogs);

} // namespace corvantia
