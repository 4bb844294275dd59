/*
 * Keeps one disk object of the current diskette kind and passes directory, import, export, delete
 * and format requests to it for the selected drive. Bind empties the listing before it replaces
 * that object, so entries do not outlast the disk that filled them. Work on an entry by index
 * first confirms the kind by detection, which may rebind and so call for a new listing. The kind
 * and the drive images persist in the settings profile.
 */
#include "formats/disks/DiskImport.h"

#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/solvane/SolvaneDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/disks/varno/VarnoDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

// Part of the stored settings: with another spelling, values saved earlier would not be found.
constexpr std::string_view kSection = "Ixport";
constexpr std::string_view kKindKey = "LastDiskType";
constexpr std::array<std::string_view, CDiskImport::kDrives> kDriveKeys = {"DriveA", "DriveB"};

bool IsDrive(int drive)
{
    return drive >= 0 && drive < CDiskImport::kDrives;
}

} // namespace

// The order in which the kinds are tried on a diskette of no known kind; an empty FDR diskette is taken for one,
// so the Tajima layout, which would otherwise be missed, comes first.
const std::array<int, 5> CDiskImport::kProbeOrder
    = {DiskKind::Tajima, DiskKind::Fdr, DiskKind::Fmc, DiskKind::Zsk, DiskKind::Varno};

std::unique_ptr<CFDisk> CreateDiskKind(int kind, const SettingsProfile* profile)
{
    switch (kind) {
    case DiskKind::Varno:
        return std::make_unique<CVarnoFD>();
    case DiskKind::Fdr:
        return std::make_unique<CBarFDR>();
    case DiskKind::Fmc:
        return std::make_unique<CBarFMC>();
    case DiskKind::Tajima:
        return std::make_unique<CTajimaFD>();
    case DiskKind::Zsk:
        return std::make_unique<CZSK>();
    case DiskKind::Solvane:
        return std::make_unique<CSolvane>(profile);
    default:
        return nullptr;
    }
}

// Names match without regard to case or one closing colon: "rose1:" and "Rose1" both give "ROSE1",
// while "a::" keeps a colon and gives "A:".
std::string DiskDesignKey(const std::string& name)
{
    std::string key = name;
    std::transform(
        key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!key.empty() && key.back() == ':')
        key.pop_back();
    return key;
}

CDiskImport::CDiskImport(SettingsProfile& profile, TargetBinder binder)
    : m_profile(profile), m_binder(std::move(binder))
{
    // The images must be loaded before Bind, which inserts them into the new disk.
    for (int drive = 0; drive < kDrives; ++drive)
        m_images[drive] = m_profile.GetString(kSection, kDriveKeys[drive], "");
    Bind(m_profile.GetInt(kSection, kKindKey, DiskKind::Unknown));
}

// Leaves the stored setting alone, so that detection can try one kind after another and only the
// outcome is written by StoreKind.
void CDiskImport::Bind(int kind)
{
    m_entries.clear();
    m_directoryShown = false;
    m_disk = CreateDiskKind(kind, &m_profile);
    // A stored number that names no kind opens on "Unknown".
    m_kind = m_disk ? kind : DiskKind::Unknown;
    if (!m_disk)
        return;
    for (int drive = 0; drive < kDrives; ++drive)
        if (!m_images[drive].empty())
            m_disk->InsertImage(drive, m_images[drive]);
}

void CDiskImport::Forget()
{
    Bind(DiskKind::Unknown);
    StoreKind();
}

void CDiskImport::StoreKind()
{
    m_profile.WriteInt(kSection, kKindKey, m_kind);
}

void CDiskImport::ChooseKind(int kind)
{
    Bind(kind);
    StoreKind();
}

void CDiskImport::SetDrive(int drive)
{
    if (IsDrive(drive))
        m_drive = drive;
}

const std::filesystem::path& CDiskImport::DriveImage(int drive) const
{
    // The result is a reference, so the empty path for an invalid drive has to outlive the call.
    static const std::filesystem::path none;
    return IsDrive(drive) ? m_images[drive] : none;
}

void CDiskImport::SetDriveImage(int drive, const std::filesystem::path& image)
{
    if (!IsDrive(drive))
        return;
    m_images[drive] = image;
    m_profile.WriteString(kSection, kDriveKeys[drive], image.string());
    // Another diskette in the drive: what was listed is gone, and the kind is the one chosen again.
    Bind(m_kind);
}

int CDiskImport::EnsureDiskKind()
{
    m_lastDetection = DetectDiskKind();
    return m_lastDetection;
}

// The bound kind gets the first try, which keeps its listing when it matches. Otherwise each probe
// binds a fresh disk, dropping the listing, and the first match is stored. A missing diskette ends
// the search at once, since no other kind could do better. Solvane is not probed, so it is
// recognised here only when already bound.
int CDiskImport::DetectDiskKind()
{
    if (m_disk) {
        const int status = m_disk->DetectFormat(m_drive);
        if (status == DiskStatus::Detected)
            return status;
        if (status == DiskStatus::NoDiskette) {
            Forget();
            return status;
        }
    }
    for (const int kind : kProbeOrder) {
        Bind(kind);
        const int status = m_disk->DetectFormat(m_drive);
        if (status == DiskStatus::Detected) {
            StoreKind();
            return status;
        }
        if (status == DiskStatus::NoDiskette) {
            Forget();
            return status;
        }
    }
    Forget();
    return 0;
}

int CDiskImport::ShowDirectory()
{
    m_entries.clear();
    if (!m_disk)
        return DiskStatus::BadParameter;
    const int status = m_disk->ReadDirectory(m_drive, m_entries);
    // Set even when the read fails, so that later lookups do not read the directory again until
    // the next Bind.
    m_directoryShown = true;
    return status;
}

bool CDiskImport::ImportByName(
    const std::string& name, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed)
{
    if (!m_disk)
        return false;
    if (!m_directoryShown)
        ShowDirectory();
    const std::string key = DiskDesignKey(name);
    bool found = false;
    for (const CIXDirEntry* entry : m_entries) {
        if (DiskDesignKey(entry->GetName()) != key)
            continue;
        // The loop goes on after a match: entries with equal keys are all read, in listing order,
        // with the same two buffers.
        m_disk->ReadDesign(m_drive, expanded, condensed, *entry, false);
        found = true;
    }
    return found;
}

// Detection may empty m_entries, so the name and position are copied beforehand and the old
// pointer is not used again. If the bound kind still matches, the existing listing is searched;
// after a rebind it is read anew. Null means a bad index, no detected kind or no such entry.
const CIXDirEntry* CDiskImport::EnsureEntry(std::size_t index)
{
    if (index >= m_entries.size())
        return nullptr;
    // The entry is found again by its name and place: a kind found anew lists designs of its own.
    const std::string name = m_entries[index]->GetName();
    const int position = m_entries[index]->GetPosition();
    if (EnsureDiskKind() != DiskStatus::Detected)
        return nullptr;
    if (!m_directoryShown)
        ShowDirectory();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const CIXDirEntry* entry) { return entry->GetName() == name && entry->GetPosition() == position; });
    return found != m_entries.end() ? *found : nullptr;
}

bool CDiskImport::ImportEntry(
    std::size_t index, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed)
{
    const CIXDirEntry* entry = EnsureEntry(index);
    if (!entry)
        return false;
    m_disk->ReadDesign(m_drive, expanded, condensed, *entry, false);
    return true;
}

int CDiskImport::Export(const std::string& name, int reserved)
{
    if (!m_disk)
        return DiskStatus::BadParameter;
    // Runs before each write, because Bind may have replaced the disk since the last one.
    if (m_binder)
        m_binder(*m_disk);
    std::string upper = name;
    std::transform(
        upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const int status = m_disk->WriteDesign(m_drive, reserved, upper, false);
    ShowDirectory();
    return status;
}

bool CDiskImport::Delete(std::size_t index)
{
    const CIXDirEntry* entry = EnsureEntry(index);
    if (!entry)
        return false;
    // The status is kept before the listing is renewed; from then on the entry pointer and earlier
    // indexes no longer hold.
    const int status = m_disk->DeleteDesign(m_drive, *entry);
    ShowDirectory();
    return status == DiskStatus::Ok;
}

// No detection comes first: the diskette is formatted as the kind bound now.
int CDiskImport::Format()
{
    if (!m_disk)
        return DiskStatus::BadParameter;
    const int status = m_disk->Format(m_drive);
    ShowDirectory();
    return status;
}

} // namespace corvantia
