#pragma once

#include "formats/save/BaseSave.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class CExpandedPoint;

/// The stitches of designs as every disk kind writes them: through the stitch filter, as one output, with the
/// return to the origin and its step length as the settings ask.
std::vector<CExpandedPoint> CollectDiskStitches(const std::vector<CDesign*>& designs, const CSaveParams& settings);

/// Status codes of disk operations: 0 is success; the low values are the diskette controller's, the last three
/// the program's own.
namespace DiskStatus {
inline constexpr int Ok = 0;
inline constexpr int BadParameter = 1;
inline constexpr int SectorNotFound = 4;
inline constexpr int UnknownMedia = 12;
/// The user declined to replace a design; not reported.
inline constexpr int Declined = 13;
/// The design reaches farther than a machine file can hold; the user has been told, so it is not reported again.
inline constexpr int BeyondReach = 14;
inline constexpr int NoDiskette = 128;
inline constexpr int DirectoryFull = 256;
inline constexpr int DiskFull = 257;
inline constexpr int InvalidName = 258;
/// DetectFormat's answer for a disk of the asking kind.
inline constexpr int Detected = 512;
/// The device could not be reached at all.
inline constexpr int NoDevice = -1;
} // namespace DiskStatus

/// The text the disk dialog shows for a status.
std::string DiskStatusText(int status);

/// The low-level layouts that machine disks are written in.
namespace DiskFormat {
inline constexpr int Dd256A = 256;
inline constexpr int Dd256B = 512;
inline constexpr int Dd256C = 768;
inline constexpr int Dd720K = 1024;
inline constexpr int Fm256 = 1536;
inline constexpr int Hd144M = 2304;
inline constexpr int None = 0xFFFF;
inline constexpr int Unknown = 99;
} // namespace DiskFormat

/// One design on a machine disk as the disk dialog lists it.
class CIXDirEntry {
public:
    CIXDirEntry(std::string name, int size, int secondValue, int position)
        : m_name(std::move(name)), m_size(size), m_secondValue(secondValue), m_position(position)
    {
    }

    const std::string& GetName() const { return m_name; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    int GetSize() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    int GetSecondValue() const { return m_secondValue; }
    bool HasWideCoordinates() const { return m_wideCoordinates; }
    void SetWideCoordinates(bool wide) { m_wideCoordinates = wide; }
    /// Puts bytes in front of the entry's data.
    void SetData(std::span<const std::uint8_t> bytes) { m_data.insert(m_data.begin(), bytes.begin(), bytes.end()); }
    void GetData(std::vector<std::uint8_t>& out) const { out = m_data; }

private:
    std::string m_name;
    int m_size;
    int m_secondValue;
    int m_position;
    int m_type = 0;
    bool m_wideCoordinates = false;
    std::vector<std::uint8_t> m_data;
};

/// A diskette in a drive, reached sector by sector. There is no floppy driver here: each drive is a disk image
/// file that holds every track of the selected layout, addressed by cylinder, head and sector ID. A drive without
/// an image answers as an empty drive.
class FloppyImage {
public:
    struct Geometry {
        int sectorsPerTrack = 0;
        int sectorSize = 0;
        int firstSector = 0;
        std::uint8_t filler = 0;
    };
    static constexpr int kCylinders = 80;
    static constexpr int kHeads = 2;

    explicit FloppyImage(std::filesystem::path path) : m_path(std::move(path)) { }

    int Read(const Geometry& g, int cylinder, int head, int sector, std::uint8_t* out) const;
    int Write(const Geometry& g, int cylinder, int head, int sector, const std::uint8_t* bytes);
    /// Lays down one track of the layout with the filler; a medium of another layout is laid out anew.
    int FormatTrack(const Geometry& g, int cylinder, int head);

private:
    /// Where the sector lies in the image, or a status when it cannot be there.
    int Locate(const Geometry& g, int cylinder, int head, int sector, std::uintmax_t& offset) const;

    std::filesystem::path m_path;
};

/// The common base of every machine-disk kind: it selects a low-level layout and reads, writes and formats
/// sectors, and declares the operations that each kind implements for the disk dialog. Results are 0 or a
/// status of DiskStatus.
class CFDisk {
public:
    CFDisk() = default;
    CFDisk(const CFDisk&) = delete;
    CFDisk& operator=(const CFDisk&) = delete;
    virtual ~CFDisk() = default;

    virtual int Format(int drive) = 0;
    /// Lists the designs; the entries stay owned by the disk object and valid until the next listing or write.
    virtual int ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries) = 0;
    /// Appends the design's bytes: expanded records to expanded, condensed records to condensed. With fromFile
    /// set, the entry's name is the path of a stitch file of this kind.
    virtual int ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
        const CIXDirEntry& entry, bool fromFile)
        = 0;
    virtual int DeleteDesign(int drive, const CIXDirEntry& entry) = 0;
    /// Shows the kind's options dialog; with hideCancel set it can only be closed with OK. Answers a status.
    virtual int ShowOptions(int drive, bool hideCancel) = 0;
    virtual bool HasOptions() const = 0;
    /// Writes the target designs under the name; with toFile set the name is a file path. A design that reaches
    /// farther from its origin than a machine file can hold is refused before anything is written or replaced:
    /// the user is told, and the answer is DiskStatus::BeyondReach.
    int WriteDesign(int drive, int reserved, const std::string& name, bool toFile);
    /// DiskStatus::Detected when the diskette carries this kind's layout.
    virtual int DetectFormat(int drive) = 0;

    /// The designs that the next write takes; the caller keeps them.
    void SetTargetDesigns(std::vector<CDesign*> designs) { m_designs = std::move(designs); }
    const std::vector<CDesign*>& TargetDesigns() const { return m_designs; }
    /// The document's output settings the next write follows (return to origin, connector stitch length); the
    /// program's defaults until a document gives its own.
    void SetTargetSettings(const CSaveParams& settings) { m_settings = settings; }
    const CSaveParams& TargetSettings() const { return m_settings; }
    /// The target designs' stitches, collected as CollectDiskStitches does.
    std::vector<CExpandedPoint> CollectTargetStitches() const;

    /// Puts a disk image into a drive.
    void InsertImage(int drive, const std::filesystem::path& path);

    int SetFormat(int formatCode, int drive);
    int GetFormat() const { return m_formatCode; }
    int SectorSize() const { return m_geometry.sectorSize; }
    int SectorsPerTrack() const { return m_geometry.sectorsPerTrack; }
    int ReadSector(std::uint8_t* buffer, int drive, int cylinder, int sector, int head);
    int WriteSector(const std::uint8_t* buffer, int drive, int cylinder, int sector, int head);
    int FormatTrack(int drive, int cylinder, int head);
    int LockDrive(int drive);
    int UnlockDrive(int drive);

protected:
    /// The kind's own writing of the target designs, once they are known to fit a machine file.
    virtual int WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile) = 0;

private:
    FloppyImage* Drive(int drive);

    std::vector<CDesign*> m_designs;
    CSaveParams m_settings;
    std::map<int, std::unique_ptr<FloppyImage>> m_drives;
    FloppyImage::Geometry m_geometry;
    int m_formatCode = DiskFormat::None;
};

/// Whether any of the designs holds a stitch object kept as plain expanded stitches.
bool HoldsExpandedStitchObjects(const std::vector<CDesign*>& designs);

/// Asks "File already exists.  Replace it?" and answers whether the user said yes.
bool ConfirmReplace();

} // namespace corvantia
