#pragma once

#include "formats/disks/FDisk.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class SettingsProfile;

/// The machine-disk kinds of the import and export dialog, by the numbers the profile keeps them under.
namespace DiskKind {
inline constexpr int Varno = 0;
inline constexpr int Fdr = 1;
inline constexpr int Fmc = 2;
inline constexpr int Tajima = 3;
inline constexpr int Zsk = 4;
inline constexpr int Solvane = 5;
inline constexpr int Unknown = 6;
} // namespace DiskKind

/// A new disk object of a kind; null for DiskKind::Unknown and any number that names no kind. The profile gives
/// the kinds that keep options there their values.
std::unique_ptr<CFDisk> CreateDiskKind(int kind, const SettingsProfile* profile);

/// The windowless rules of the import and export disk dialog: the chosen disk kind, kept in the profile, the
/// drives, the directory of the diskette, and the operations the dialog's buttons run. There is no diskette
/// drive here: each of the two drives, "A:" and "B:", is a disk image file that the user names, kept in the
/// profile beside the kind. Every answer is 0 or a status of DiskStatus; the dialog shows the messages.
class CDiskImport {
public:
    static constexpr int kDrives = 2;

    /// Readies the designs and settings of the document that a write takes from, on the disk given.
    using TargetBinder = std::function<void(CFDisk&)>;

    /// Opens on the kind that "Ixport"/"LastDiskType" names, with the drives' images from the profile.
    explicit CDiskImport(SettingsProfile& profile, TargetBinder binder = {});

    /// The chosen kind, DiskKind::Unknown while none is.
    int Kind() const { return m_kind; }
    CFDisk* Disk() { return m_disk.get(); }
    /// Replaces the disk object by one of the kind and keeps the choice in the profile.
    void ChooseKind(int kind);

    int Drive() const { return m_drive; }
    void SetDrive(int drive);
    /// The disk image in a drive; empty while the drive holds none.
    const std::filesystem::path& DriveImage(int drive) const;
    /// Puts a disk image into a drive, or takes it out with an empty path, and keeps it in the profile.
    void SetDriveImage(int drive, const std::filesystem::path& image);

    /// Makes sure the kind chosen is that of the diskette in the drive, trying every kind in turn when it is not:
    /// DiskStatus::Detected when one is, DiskStatus::NoDiskette (no kind chosen afterwards) when the drive holds
    /// no diskette, 0 when no kind knows the diskette.
    int EnsureDiskKind();
    /// What the last EnsureDiskKind answered, also when ImportEntry or Delete ran it.
    int LastDetection() const { return m_lastDetection; }

    /// Lists the designs of the diskette; the entries stay valid until the next listing, write or kind change.
    int ShowDirectory();
    bool DirectoryShown() const { return m_directoryShown; }
    const std::vector<CIXDirEntry*>& Entries() const { return m_entries; }

    /// Reads every listed design, listing the diskette first when it is not, whose name, in capitals and without
    /// a last ":", is the name given, read the same way. False when no design bears the name.
    bool ImportByName(
        const std::string& name, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed);
    /// Makes sure of the kind, then reads the listed design at the index; false when the index names none or the
    /// kind is not found.
    bool ImportEntry(std::size_t index, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed);
    /// Writes the document's design under the name in capitals and lists the diskette again.
    int Export(const std::string& name, int reserved);
    /// Makes sure of the kind, then deletes the listed design at the index and lists the diskette again; false
    /// when nothing was deleted.
    bool Delete(std::size_t index);
    /// Lays the chosen kind's layout down on the whole diskette and lists it; BadParameter with no kind chosen.
    int Format();

private:
    static const std::array<int, 5> kProbeOrder;

    /// Creates the disk object of a kind with the drives' images and the document's designs.
    void Bind(int kind);
    void Forget();
    int DetectDiskKind();
    /// The listed entry at the index once the kind is made sure of; null when it is gone.
    const CIXDirEntry* EnsureEntry(std::size_t index);
    void StoreKind();

    SettingsProfile& m_profile;
    TargetBinder m_binder;
    std::unique_ptr<CFDisk> m_disk;
    int m_kind = DiskKind::Unknown;
    int m_drive = 0;
    std::array<std::filesystem::path, kDrives> m_images;
    std::vector<CIXDirEntry*> m_entries;
    bool m_directoryShown = false;
    int m_lastDetection = 0;
};

/// A name as the disk dialog compares it: in capitals, without a last ":".
std::string DiskDesignKey(const std::string& name);

} // namespace corvantia
