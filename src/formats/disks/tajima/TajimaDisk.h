#pragma once

#include "formats/disks/FDisk.h"
#include "formats/dst/DstFile.h"

namespace corvantia {

/// Tajima machine floppies: FAT12 diskettes labelled "TAJIMA" whose root directory holds DST files, and DST files
/// at any path. Trims become as many jumps as the options keep under "Ixport"/"TajCnt"; file writes show the
/// options first unless the disk was made quiet.
class CTajimaFD final : public CFDisk {
public:
    /// With quiet set, file writes ask nothing.
    explicit CTajimaFD(bool quiet = false) : m_quiet(quiet) { }

    int Format(int drive) override;
    int ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries) override;
    int ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
        const CIXDirEntry& entry, bool fromFile) override;
    int DeleteDesign(int drive, const CIXDirEntry& entry) override;
    /// "Tajima File Options"; in the write form the boot record stays as it is.
    int ShowOptions(int drive, bool writeForm) override;
    bool HasOptions() const override { return true; }
    int DetectFormat(int drive) override;

    int JumpsPerTrim() const { return m_jumpsPerTrim; }
    const std::string& InternalName() const { return m_internalName; }
    void SetInternalName(const std::string& name) { m_internalName = name; }

    /// The file name that a design name takes on the disk, or an empty text for a name the disk cannot hold.
    /// The label after a ":" goes to label.
    static std::string DiskFileName(const std::string& name, std::string* label);

    /// The jumps per trim kept in the profile, which DST files written anywhere use for a trim.
    static int JumpsPerTrimSetting();

protected:
    int WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile) override;

private:
    void SetJumpsPerTrim(int jumps);
    int Format144(int drive);
    int Format720(int drive);
    std::vector<std::uint8_t> EncodeTarget(const std::string& label);

    bool m_quiet;
    int m_jumpsPerTrim = kDefaultJumpsPerTrim;
    std::string m_internalName = " ";
    std::vector<std::unique_ptr<CIXDirEntry>> m_entries;
};

} // namespace corvantia
