#include "formats/disks/tajima/TajimaDisk.h"

#include "formats/disks/DiskOptions.h"
#include "formats/disks/tajima/FatRootDirectory.h"
#include "formats/dst/DstRecord.h"
#include "formats/io/StitchFileIO.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace corvantia {

namespace {

constexpr int kSectorSize = 512;
constexpr char kVolumeLabel[] = "TAJIMA     ";
constexpr int kLabelLength = 11;
constexpr int kBaseNameLength = 8;
constexpr int kHeaderPeek = 20;
constexpr int kLargestNumberedName = 1000;
constexpr char kOptionsSection[] = "Ixport";
constexpr char kJumpsPerTrimKey[] = "TajCnt";

using Sector = std::array<std::uint8_t, kSectorSize>;

// The boot sector of a 1.44 MB Tajima disk: the parameter block, then a short program that prints the text at
// offset 128 and halts.
constexpr std::uint8_t kBoot144[88] = {0xEB, 0x3E, 0x90, 'O', 'r', 'u', '4', '-', '2', '.', 'x', 0x00, 0x02, 0x01, 0x01,
    0x00, 0x02, 0xE0, 0x00, 0x40, 0x0B, 0xF0, 0x09, 0x00, 0x12, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x29, 0x46, 0x3D, 0xF3, 0x10, 'T', 'A', 'J', 'I', 'M', 'A', ' ', ' ', ' ', ' ', ' ', 'F',
    'A', 'T', '1', '2', ' ', ' ', ' ', 0x00, 0x00, 0x31, 0xC0, 0x8E, 0xD8, 0xBE, 0x80, 0x7C, 0xAC, 0x08, 0xC0, 0x74,
    0x09, 0xB4, 0x0E, 0xBB, 0x07, 0x00, 0xCD, 0x10, 0xEB, 0xF2, 0xF4, 0xEB, 0xFD};
constexpr char kBootText[] = "Please remove Tajima floppy and reboot.\r\n";
constexpr std::uint8_t kBoot720[36]
    = {0xEB, 0x3C, 0x90, 'V', 'A', 'R', 'N', 'O', ' ', ' ', ' ', 0x00, 0x02, 0x02, 0x01, 0x00, 0x02, 0x70, 0x00, 0xA0,
        0x05, 0xF9, 0x03, 0x00, 0x09, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr std::uint8_t kLabelEntryTail[]
    = {0x28, 0x00, 0x8C, 0x2D, 0x43, 0xC8, 0x2A, 0xC8, 0x2A, 0x00, 0x00, 0x2E, 0x43, 0xC8, 0x2A};

int WriteAt(CFDisk& disk, int drive, int spt, int logical, const std::uint8_t* bytes)
{
    return disk.WriteSector(bytes, drive, logical / (2 * spt), logical % spt + 1, (logical / spt) % 2);
}

bool IsFatNameCharacter(unsigned char c)
{
    return c > ' ' && c < 0x7F && !std::strchr("\"*+,./:;<=>?[\\]|", c);
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

void CTajimaFD::SetJumpsPerTrim(int jumps)
{
    m_jumpsPerTrim = std::clamp(jumps, kMinJumpsPerTrim, kMaxJumpsPerTrim);
}

int CTajimaFD::JumpsPerTrimSetting()
{
    return CurrentHost().Profile().GetInt(kOptionsSection, kJumpsPerTrimKey, kDefaultJumpsPerTrim);
}

int CTajimaFD::ShowOptions(int drive, bool writeForm)
{
    TajimaOptions options{m_internalName, JumpsPerTrimSetting(), false};
    if (!CurrentDiskOptions().ShowTajimaOptions(options, writeForm))
        return DiskStatus::Ok;
    SetJumpsPerTrim(options.jumpsPerTrim);
    CurrentHost().Profile().WriteInt(kOptionsSection, kJumpsPerTrimKey, m_jumpsPerTrim);
    m_internalName = options.internalName;
    if (writeForm || !options.updateBootRecord)
        return DiskStatus::Ok;
    // The boot sector is read first so that a drive without a readable diskette is left alone.
    int status = SetFormat(DiskFormat::Dd720K, drive);
    LockDrive(drive);
    Sector boot{};
    if (!status)
        status = ReadSector(boot.data(), drive, 0, 1, 0);
    if (!status) {
        boot.fill(0xE5);
        std::memcpy(boot.data(), kBoot720, sizeof kBoot720);
        status = WriteSector(boot.data(), drive, 0, 1, 0);
    }
    UnlockDrive(drive);
    return status;
}

int CTajimaFD::DetectFormat(int drive)
{
    Sector root{};
    int status = SetFormat(DiskFormat::Hd144M, drive);
    if (!status)
        status = ReadSector(root.data(), drive, 0, 2, 1);
    if (status) {
        status = SetFormat(DiskFormat::Dd720K, drive);
        if (!status)
            status = ReadSector(root.data(), drive, 0, 8, 0);
    }
    if (status)
        return 0;
    const bool labelled = std::memcmp(root.data(), kVolumeLabel, kLabelLength) == 0;
    const bool holdsDst = std::memcmp(root.data() + 8, "DST", 3) == 0;
    return labelled || holdsDst ? DiskStatus::Detected : 0;
}

int CTajimaFD::Format144(int drive)
{
    constexpr int spt = 18;
    int status = DiskStatus::Ok;
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders && !status; ++cylinder)
        for (int head = 0; head < 2 && !status; ++head)
            status = FormatTrack(drive, cylinder, head);
    Sector boot{};
    std::memcpy(boot.data(), kBoot144, sizeof kBoot144);
    std::memcpy(boot.data() + 128, kBootText, sizeof kBootText);
    boot[510] = 0x55;
    boot[511] = 0xAA;
    Sector root{};
    std::memcpy(root.data(), kVolumeLabel, kLabelLength);
    std::memcpy(root.data() + kLabelLength, kLabelEntryTail, sizeof kLabelEntryTail);
    const Sector zero{};
    Sector fat{};
    fat[0] = 0xF0, fat[1] = 0xFF, fat[2] = 0xFF;
    if (!status)
        status = WriteAt(*this, drive, spt, 0, boot.data());
    if (!status)
        status = WriteAt(*this, drive, spt, 19, root.data());
    for (int s = 2; s <= 32 && !status; ++s)
        if (s != 10 && s != 19)
            status = WriteAt(*this, drive, spt, s, zero.data());
    for (int s : {1, 10})
        if (!status)
            status = WriteAt(*this, drive, spt, s, fat.data());
    return status;
}

int CTajimaFD::Format720(int drive)
{
    constexpr int spt = 9;
    if (const int status = SetFormat(DiskFormat::Dd720K, drive))
        return status;
    int status = DiskStatus::Ok;
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders && !status; ++cylinder)
        for (int head = 0; head < 2 && !status; ++head)
            status = FormatTrack(drive, cylinder, head);
    Sector boot;
    boot.fill(0xE5);
    std::memcpy(boot.data(), kBoot720, sizeof kBoot720);
    Sector empty;
    empty.fill(0xE5);
    for (int entry = 0; entry < kSectorSize / 32; ++entry)
        empty[32 * entry] = 0x00;
    Sector root = empty;
    std::memset(root.data(), 0, 32);
    std::memcpy(root.data(), kVolumeLabel, kLabelLength);
    root[kLabelLength] = 0x08;
    const Sector zero{};
    Sector fat{};
    fat[0] = 0xF9, fat[1] = 0xFF, fat[2] = 0xFF;
    if (!status)
        status = WriteAt(*this, drive, spt, 0, boot.data());
    if (!status)
        status = WriteAt(*this, drive, spt, 7, root.data());
    for (int s = 8; s <= 13 && !status; ++s)
        status = WriteAt(*this, drive, spt, s, empty.data());
    for (int s : {2, 3, 5, 6})
        if (!status)
            status = WriteAt(*this, drive, spt, s, zero.data());
    for (int s : {1, 4})
        if (!status)
            status = WriteAt(*this, drive, spt, s, fat.data());
    return status;
}

int CTajimaFD::Format(int drive)
{
    if (const int status = SetFormat(DiskFormat::Hd144M, drive))
        return status;
    LockDrive(drive);
    // A medium that takes the high-density layout on its last track becomes a 1.44 MB disk, any other a 720 KB one.
    bool highDensity = FormatTrack(drive, 79, 0) == DiskStatus::Ok;
    Sector check{};
    for (int id = 1; id <= 18 && highDensity; ++id)
        highDensity = ReadSector(check.data(), drive, 79, id, 0) == DiskStatus::Ok;
    const int status = highDensity ? Format144(drive) : Format720(drive);
    UnlockDrive(drive);
    return status;
}

int CTajimaFD::ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries)
{
    entries.clear();
    if (DetectFormat(drive) != DiskStatus::Detected)
        return DiskStatus::UnknownMedia;
    FatRootDirectory root(*this, drive);
    if (const int status = root.Load())
        return status;
    m_entries.clear();
    int position = 0;
    for (const FatRootDirectory::File& file : root.Files()) {
        if (file.name.size() < 4 || Upper(file.name.substr(file.name.size() - 4)) != ".DST")
            continue;
        std::vector<std::uint8_t> head;
        root.ReadFile(file, head, kHeaderPeek);
        std::string name = file.name;
        if (head.size() == kHeaderPeek) {
            std::string label(head.begin() + 3, head.end());
            label = label.substr(0, label.find_first_of(".\r"));
            label = label.substr(0, label.find('\0'));
            name = file.name.substr(0, file.name.size() - 4) + ":" + Cp1252ToUtf8(label);
        }
        m_entries.push_back(std::make_unique<CIXDirEntry>(name, static_cast<int>(file.size), 0, position++));
    }
    for (const auto& entry : m_entries)
        entries.push_back(entry.get());
    return static_cast<int>(entries.size());
}

int CTajimaFD::ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
    const CIXDirEntry& entry, bool fromFile)
{
    std::vector<std::uint8_t> file;
    if (fromFile) {
        file = ReadFileBytes(entry.GetName());
    } else {
        const std::string name = entry.GetName().substr(0, entry.GetName().find(':')) + ".DST";
        if (DetectFormat(drive) != DiskStatus::Detected)
            return DiskStatus::UnknownMedia;
        FatRootDirectory root(*this, drive);
        if (root.Load() == DiskStatus::Ok)
            if (const FatRootDirectory::File* found = root.Find(name))
                root.ReadFile(*found, file, found->size);
    }
    if (file.size() > static_cast<std::size_t>(kDstHeaderSize)) {
        const std::vector<std::uint8_t> exp = DecodeDst(std::span(file).subspan(kDstHeaderSize));
        expanded.insert(expanded.end(), exp.begin(), exp.end());
    }
    return DiskStatus::Ok;
}

int CTajimaFD::DeleteDesign(int drive, const CIXDirEntry& entry)
{
    const std::string name = entry.GetName().substr(0, entry.GetName().find(':')) + ".DST";
    if (DetectFormat(drive) != DiskStatus::Detected)
        return DiskStatus::UnknownMedia;
    FatRootDirectory root(*this, drive);
    if (const int status = root.Load())
        return status;
    const FatRootDirectory::File* found = root.Find(name);
    return found ? root.Delete(*found) : DiskStatus::Ok;
}

std::string CTajimaFD::DiskFileName(const std::string& name, std::string* label)
{
    const std::size_t colon = name.find(':');
    if (label)
        *label = colon == std::string::npos ? std::string() : name.substr(colon + 1);
    std::string base = name.substr(0, std::min({name.find('.'), colon, std::size_t{kBaseNameLength}}));
    int number = 0;
    const auto [end, error] = std::from_chars(base.data(), base.data() + base.size(), number);
    if (!base.empty() && error == std::errc() && end == base.data() + base.size() && number >= 0
        && number < kLargestNumberedName) {
        char numbered[8];
        std::snprintf(numbered, sizeof numbered, "G%03d", number);
        base = numbered;
    }
    base = Upper(base);
    if (base.empty() || !std::all_of(base.begin(), base.end(), [](unsigned char c) { return IsFatNameCharacter(c); }))
        return {};
    return base + ".DST";
}

std::vector<std::uint8_t> CTajimaFD::EncodeTarget(const std::string& label)
{
    return WriteDst(CollectTargetStitches(), label, m_jumpsPerTrim);
}

int CTajimaFD::WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile)
{
    m_jumpsPerTrim = std::clamp(JumpsPerTrimSetting(), kMinJumpsPerTrim, kMaxJumpsPerTrim);
    if (toFile) {
        const std::string path = name.substr(0, name.find('='));
        if (!m_quiet)
            ShowOptions(drive, true);
        // Sixteen letters of the machine's code page, blank-padded, however many bytes they take in UTF-8.
        std::string letters = Utf8ToCp1252(m_internalName).substr(0, kDstLabelLength);
        letters.resize(kDstLabelLength, ' ');
        const std::string label = Cp1252ToUtf8(letters);
        std::string error;
        if (WriteFileBytes(path, EncodeTarget(label), &error))
            return 0;
        PromptMessage message;
        message.text = path + "\n" + error;
        message.icon = PromptIcon::Error;
        CurrentPrompts().Ask(message);
        return DiskStatus::Declined;
    }
    std::string label;
    const std::string file = DiskFileName(name, &label);
    if (file.empty())
        return DiskStatus::InvalidName;
    if (DetectFormat(drive) != DiskStatus::Detected)
        return DiskStatus::UnknownMedia;
    LockDrive(drive);
    FatRootDirectory root(*this, drive);
    int status = root.Load();
    if (!status) {
        if (const FatRootDirectory::File* existing = root.Find(file)) {
            if (!ConfirmReplace()) {
                UnlockDrive(drive);
                return DiskStatus::Declined;
            }
            status = root.Delete(*existing);
        }
    }
    if (!status)
        status = root.Write(file, EncodeTarget(label));
    UnlockDrive(drive);
    return status;
}

} // namespace corvantia
