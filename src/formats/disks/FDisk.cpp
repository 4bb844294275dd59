/*
 * Maps sector requests onto offsets in a flat disk image file, and gives the machine-disk kinds
 * their shared way of selecting a layout, collecting stitches and writing a design. A kind first
 * calls SetFormat, which stores the geometry that later sector and track calls hand to the
 * FloppyImage of the drive. Locate checks the image against that geometry before a sector is read
 * or written. The image is opened anew for each transfer, so no file stays open between calls.
 * WriteDesign tests the design's reach before it hands over to the kind's own writer.
 */
#include "formats/disks/FDisk.h"

#include "formats/io/StitchFileIO.h"
#include "formats/save/ExpandedFileSave.h"
#include "formats/save/StitchFileReach.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace corvantia {

namespace {

struct FormatRow {
    int code;
    FloppyImage::Geometry geometry;
};

// The three Dd256 rows share one geometry, 655360 bytes in all, so the size of an image cannot
// tell them apart; that takes a look at the contents. Sector IDs start at 1 except in Fm256, where
// they start at 32.
constexpr FormatRow kFormats[] = {
    {DiskFormat::Dd256A, {16, 256, 1, 0xE5}},
    {DiskFormat::Dd256B, {16, 256, 1, 0xE5}},
    {DiskFormat::Dd256C, {16, 256, 1, 0xE5}},
    {DiskFormat::Dd720K, {9, 512, 1, 0xF6}},
    {DiskFormat::Fm256, {10, 256, 32, 0xE5}},
    {DiskFormat::Hd144M, {18, 512, 1, 0xF6}},
};

// The size of a whole image, which also serves as the test of its layout: Dd720K gives 80 * 2 * 9
// * 512 = 737280 bytes.
std::uintmax_t ImageSize(const FloppyImage::Geometry& g)
{
    return std::uintmax_t{FloppyImage::kCylinders} * FloppyImage::kHeads * g.sectorsPerTrack * g.sectorSize;
}

} // namespace

std::string DiskStatusText(int status)
{
    switch (status) {
    case 1:
        return "Invalad parameter or function";
    case 2:
        return "Address mark not found";
    case 3:
        return "Write protected";
    case 4:
        return "Sector not found";
    case 5:
        return "Control mark / deleted data";
    case 6:
        return "Diskette changed";
    case 8:
        return "DMA overrun";
    case 9:
        return "DMA crosses 64K boundary";
    case 12:
        return "Unknown media";
    case 16:
        return "Data CRC error";
    case 32:
        return "General failure";
    case 64:
        return "Seek error";
    // DiskStatus::NoDiskette has this value, so an empty drive is reported as a timeout.
    case 128:
        return "Controller timeout";
    case 255:
        return "Disk busy";
    case 256:
        return "Directory is full";
    case 257:
        return "Not enough space on diskette";
    case 258:
        return "Filename is invalid for this disk type.";
    // Declined, BeyondReach and NoDevice have no text and end here too, so a caller that means to
    // stay silent must test for them first.
    default:
        return "Unknown error";
    }
}

int FloppyImage::Locate(const Geometry& g, int cylinder, int head, int sector, std::uintmax_t& offset) const
{
    // A sector size of 0 means that no layout has been selected yet.
    if (g.sectorSize == 0)
        return DiskStatus::BadParameter;
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(m_path, code);
    if (code)
        return DiskStatus::NoDiskette;
    if (size != ImageSize(g))
        return DiskStatus::UnknownMedia;
    // IDs count from the layout's first one: in Fm256, ID 32 is index 0 and ID 41 the last.
    const int index = sector - g.firstSector;
    if (cylinder < 0 || cylinder >= kCylinders || head < 0 || head >= kHeads || index < 0 || index >= g.sectorsPerTrack)
        return DiskStatus::SectorNotFound;
    // Tracks lie cylinder by cylinder, head 0 before head 1. With 16 sectors of 256 bytes,
    // cylinder 40, head 0, ID 1 lies at (40 * 2 + 0) * 16 * 256 = 327680.
    offset = ((std::uintmax_t(cylinder) * kHeads + head) * g.sectorsPerTrack + index) * g.sectorSize;
    return DiskStatus::Ok;
}

int FloppyImage::Read(const Geometry& g, int cylinder, int head, int sector, std::uint8_t* out) const
{
    std::uintmax_t offset = 0;
    if (const int status = Locate(g, cylinder, head, sector, offset))
        return status;
    std::ifstream file(m_path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(out), g.sectorSize);
    return file ? DiskStatus::Ok : DiskStatus::SectorNotFound;
}

int FloppyImage::Write(const Geometry& g, int cylinder, int head, int sector, const std::uint8_t* bytes)
{
    std::uintmax_t offset = 0;
    if (const int status = Locate(g, cylinder, head, sector, offset))
        return status;
    // Opening for input and output keeps the rest of the image and does not create a missing file;
    // output alone would truncate it.
    std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes), g.sectorSize);
    file.flush();
    return file ? DiskStatus::Ok : DiskStatus::NoDiskette;
}

int FloppyImage::FormatTrack(const Geometry& g, int cylinder, int head)
{
    if (g.sectorSize == 0 || cylinder < 0 || cylinder >= kCylinders || head < 0 || head >= kHeads)
        return DiskStatus::BadParameter;
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(m_path, code);
    // When a whole diskette is formatted, only the first track comes through here; after that the
    // size matches, and the other tracks are filled sector by sector.
    if (code || size != ImageSize(g)) {
        // A medium laid out in another way, or a blank one, is laid out anew for this layout.
        // The new layout replaces the old one whole, so that a medium that cannot take it keeps what it held.
        const std::vector<std::uint8_t> blank(static_cast<std::size_t>(ImageSize(g)), g.filler);
        return WriteFileBytes(m_path, blank) ? DiskStatus::Ok : DiskStatus::NoDiskette;
    }
    const std::vector<std::uint8_t> sector(static_cast<std::size_t>(g.sectorSize), g.filler);
    for (int s = 0; s < g.sectorsPerTrack; ++s)
        if (const int status = Write(g, cylinder, head, g.firstSector + s, sector.data()))
            return status;
    return DiskStatus::Ok;
}

void CFDisk::InsertImage(int drive, const std::filesystem::path& path)
{
    m_drives[drive] = std::make_unique<FloppyImage>(path);
}

FloppyImage* CFDisk::Drive(int drive)
{
    const auto found = m_drives.find(drive);
    return found == m_drives.end() ? nullptr : found->second.get();
}

std::vector<CExpandedPoint> CollectDiskStitches(const std::vector<CDesign*>& designs, const CSaveParams& settings)
{
    // Only two of the document's settings are taken over; the others keep the defaults of
    // CSaveParams, apart from the single output.
    CSaveParams params;
    params.returnToOrigin = settings.returnToOrigin;
    params.connectorStitchLength = settings.connectorStitchLength;
    params.singleOutput = true;
    std::vector<CExpandedPoint> points;
    CExpandedFileSave saver;
    saver.CollectDesign(points, designs, &params, StitchFilter::On);
    return points;
}

std::vector<CExpandedPoint> CFDisk::CollectTargetStitches() const
{
    return CollectDiskStitches(m_designs, m_settings);
}

int CFDisk::WriteDesign(int drive, int reserved, const std::string& name, bool toFile)
{
    // The test comes before the kind's writer, so a refused design leaves the diskette or file as
    // it was.
    if (!StitchFileCanHold(CollectTargetStitches(), name))
        return DiskStatus::BeyondReach;
    return WriteTargetDesign(drive, reserved, name, toFile);
}

int CFDisk::SetFormat(int formatCode, int drive)
{
    for (const FormatRow& row : kFormats) {
        if (row.code == formatCode) {
            m_formatCode = formatCode;
            m_geometry = row.geometry;
            // The layout is selected even when the drive is empty; the answer NoDiskette lets a
            // kind stop before its first sector.
            return Drive(drive) ? DiskStatus::Ok : DiskStatus::NoDiskette;
        }
    }
    m_formatCode = DiskFormat::Unknown;
    return DiskStatus::BadParameter;
}

int CFDisk::ReadSector(std::uint8_t* buffer, int drive, int cylinder, int sector, int head)
{
    FloppyImage* image = Drive(drive);
    // The image takes head before sector, this method sector before head. Both are plain ints, so
    // a swap would compile unnoticed.
    return image ? image->Read(m_geometry, cylinder, head, sector, buffer) : DiskStatus::NoDiskette;
}

int CFDisk::WriteSector(const std::uint8_t* buffer, int drive, int cylinder, int sector, int head)
{
    FloppyImage* image = Drive(drive);
    return image ? image->Write(m_geometry, cylinder, head, sector, buffer) : DiskStatus::NoDiskette;
}

int CFDisk::FormatTrack(int drive, int cylinder, int head)
{
    FloppyImage* image = Drive(drive);
    return image ? image->FormatTrack(m_geometry, cylinder, head) : DiskStatus::NoDiskette;
}

// Holds nothing: it only tells whether the drive has an image.
int CFDisk::LockDrive(int drive)
{
    return Drive(drive) ? DiskStatus::Ok : DiskStatus::NoDiskette;
}

int CFDisk::UnlockDrive(int drive)
{
    return DiskStatus::Ok;
}

bool HoldsExpandedStitchObjects(const std::vector<CDesign*>& designs)
{
    // Objects in the user's groups count as well.
    for (CDesign* design : designs) {
        OutlineList objects;
        design->CollectObjects(objects);
        if (std::any_of(objects.begin(), objects.end(),
                [](const COutlines* object) { return object->ObjectType() == ObjectTypeCode::kExpandedStitches; }))
            return true;
    }
    return false;
}

bool ConfirmReplace()
{
    PromptMessage message;
    message.text = "File already exists.  Replace it?";
    message.buttons = PromptButtons::YesNo;
    message.icon = PromptIcon::Question;
    return CurrentPrompts().Ask(message) == PromptAnswer::Yes;
}

} // namespace corvantia
