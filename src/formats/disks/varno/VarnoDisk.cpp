#include "formats/disks/varno/VarnoDisk.h"

#include "formats/dav/CondensedFile.h"
#include "formats/exp/ExpFile.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace corvantia {

namespace {

constexpr int kSectorsPerTrack = 10;
constexpr int kFirstId = 32;
constexpr int kLabelSector = 0;
constexpr int kDirectorySector = 10;
constexpr int kMapSector = 20;
constexpr int kDirIndexSector = 21;
constexpr int kMapIndexSector = 22;
constexpr int kBadIndexSector = 23;
constexpr int kIndexEntries = 126;
constexpr int kBytesPerIndex = kIndexEntries * CVarnoFDDir::kSectorSize;
constexpr int kMapBytes = 100;
constexpr std::uint8_t kInUse = 0xAC;
constexpr std::uint8_t kSystemMark = 0x9B;
constexpr int kNameLength = 6;
constexpr int kLastSector = 799;
constexpr int kSingleSidedLastSector = 399;
constexpr int kFirstUserEntry = 3;

using Sector = std::array<std::uint8_t, CVarnoFDDir::kSectorSize>;

std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

/// The expanded bytes of a design as the machine keeps them in a file.
std::vector<std::uint8_t> EncodeExpanded(const std::vector<CExpandedPoint>& points)
{
    ExpWriter writer(true);
    writer.Add(points);
    return writer.TakeBytes();
}

void ShowMessage(const std::string& text)
{
    PromptMessage message;
    message.text = text;
    message.icon = PromptIcon::Warning;
    CurrentPrompts().Ask(message);
}

void PutSystemEntry(std::uint8_t* entry, const char* name, int lengthHigh, int lengthLow, int index)
{
    entry[0] = kInUse;
    std::memcpy(entry + 1, name, kNameLength);
    entry[7] = 0;
    entry[8] = kSystemMark;
    PutWord(entry + 9, lengthHigh);
    entry[11] = static_cast<std::uint8_t>(lengthLow);
    PutWord(entry + 12, index);
}

} // namespace

void CVarnoFDDir::SetUsed(int sector, bool used)
{
    if (used)
        map[sector / 8] |= static_cast<std::uint8_t>(1 << (sector % 8));
    else
        map[sector / 8] &= static_cast<std::uint8_t>(~(1 << (sector % 8)));
    mapChanged = true;
}

int CVarnoFD::Read(int drive, int sector, std::uint8_t* out)
{
    return ReadSector(out, drive, (sector / kSectorsPerTrack) * m_step, kFirstId + sector % kSectorsPerTrack, 0);
}

int CVarnoFD::Write(int drive, int sector, const std::uint8_t* bytes)
{
    return WriteSector(bytes, drive, sector / kSectorsPerTrack, kFirstId + sector % kSectorsPerTrack, 0);
}

int CVarnoFD::DetectFormat(int drive)
{
    m_step = 1;
    if (SetFormat(DiskFormat::Fm256, drive) || LockDrive(drive))
        return 0;
    Sector label{};
    const int status = Read(drive, kLabelSector, label.data());
    UnlockDrive(drive);
    const int last = Word(label.data() + 6);
    if (status || label[0] != 10 || label[2] != 20 || label[4] != 24
        || (last != kLastSector && last != kSingleSidedLastSector))
        return 0;
    m_step = label[12] ? 2 : 1;
    return DiskStatus::Detected;
}

int CVarnoFD::Format(int drive)
{
    if (const int status = SetFormat(DiskFormat::Fm256, drive))
        return status;
    LockDrive(drive);
    m_step = 1;
    int status = DiskStatus::Ok;
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders && !status; ++cylinder)
        status = FormatTrack(drive, cylinder, 0);
    Sector label{};
    label[0] = 10;
    label[2] = 20;
    label[4] = 24;
    PutWord(label.data() + 6, kLastSector);
    label[16] = 32;
    label[17] = 6;
    Sector directory;
    directory.fill(0xE5);
    PutSystemEntry(directory.data(), "M$DIR ", 9, 255, kDirIndexSector);
    PutSystemEntry(directory.data() + 16, "M$MAP ", 0, 255, kMapIndexSector);
    PutSystemEntry(directory.data() + 32, "M$BAD ", 0, 0, kBadIndexSector);
    Sector map{};
    std::fill(map.begin(), map.begin() + 3, 0xFF);
    std::fill(map.begin() + kMapBytes, map.end(), 0xE5);
    const Sector zero{};
    Sector dirIndex{};
    for (int i = 0; i < CVarnoFDDir::kDirectorySectors; ++i)
        PutWord(dirIndex.data() + 4 + 2 * i, kDirectorySector + i);
    const std::pair<int, const Sector*> writes[] = {{kLabelSector, &label}, {kDirectorySector, &directory},
        {kMapSector, &map}, {kMapIndexSector, &zero}, {kBadIndexSector, &zero}, {kDirIndexSector, &dirIndex}};
    for (const auto& [sector, bytes] : writes)
        if (!status)
            status = Write(drive, sector, bytes->data());
    UnlockDrive(drive);
    return status;
}

int CVarnoFD::LoadDirectory(int drive)
{
    if (const int status = SetFormat(DiskFormat::Fm256, drive))
        return status;
    int status = Read(drive, kLabelSector, m_dir.label.data());
    for (int i = 0; i < CVarnoFDDir::kDirectorySectors && !status; ++i)
        status = Read(drive, kDirectorySector + i, m_dir.directory.data() + CVarnoFDDir::kSectorSize * i);
    if (!status)
        status = Read(drive, kMapSector, m_dir.map.data());
    if (!status)
        status = Read(drive, kBadIndexSector, m_dir.badSectors.data());
    m_dir.mapChanged = false;
    m_dir.directoryChanged.fill(false);
    if (status)
        return status;
    m_entries.clear();
    for (int n = kFirstUserEntry; n < CVarnoFDDir::kEntries; ++n) {
        const std::uint8_t* entry = m_dir.Entry(n);
        if (entry[0] != kInUse)
            continue;
        std::string name(reinterpret_cast<const char*>(entry + 1), kNameLength);
        name.erase(name.find_last_not_of(' ') + 1);
        const int type = entry[7];
        if (type == kTypeExpanded)
            name += ".EXP";
        else if (type == kTypeCondensed)
            name += ".DAV";
        auto dirEntry = std::make_unique<CIXDirEntry>(name, Word(entry + 9) * 256 + entry[11], 0, n);
        dirEntry->SetType(type);
        m_entries.push_back(std::move(dirEntry));
    }
    return DiskStatus::Ok;
}

int CVarnoFD::ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries)
{
    LockDrive(drive);
    const int status = LoadDirectory(drive);
    UnlockDrive(drive);
    entries.clear();
    if (status)
        return status;
    for (const auto& entry : m_entries)
        entries.push_back(entry.get());
    return DiskStatus::Ok;
}

int CVarnoFD::DataSectors(int drive, int firstIndex, int size, std::vector<int>& sectors)
{
    const int wanted = (size + CVarnoFDDir::kSectorSize - 1) / CVarnoFDDir::kSectorSize;
    Sector index{};
    int current = firstIndex;
    // Every chain ends within the disk, however its index sectors are linked.
    for (int visited = 0; current != 0 && visited < kSectors; ++visited) {
        if (current >= kSectors)
            return DiskStatus::SectorNotFound;
        if (const int status = Read(drive, current, index.data()))
            return status;
        for (int i = 0; i < kIndexEntries; ++i) {
            const int sector = Word(index.data() + 4 + 2 * i);
            if (sector == 0 || static_cast<int>(sectors.size()) >= wanted)
                return DiskStatus::Ok;
            sectors.push_back(sector);
        }
        current = Word(index.data() + 2);
    }
    return DiskStatus::Ok;
}

int CVarnoFD::ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
    const CIXDirEntry& entry, bool fromFile)
{
    std::vector<std::uint8_t>& out = entry.GetType() == kTypeCondensed ? condensed : expanded;
    if (entry.GetPosition() < 0 || entry.GetPosition() >= CVarnoFDDir::kEntries)
        return DiskStatus::BadParameter;
    LockDrive(drive);
    std::vector<int> sectors;
    int status = DataSectors(drive, Word(m_dir.Entry(entry.GetPosition()) + 12), entry.GetSize(), sectors);
    Sector data{};
    std::size_t left = static_cast<std::size_t>(std::max(entry.GetSize(), 0));
    for (std::size_t i = 0; i < sectors.size() && !status && left > 0; ++i) {
        if (sectors[i] >= kSectors) {
            status = DiskStatus::SectorNotFound;
            break;
        }
        status = Read(drive, sectors[i], data.data());
        const std::size_t take = std::min(left, data.size());
        if (!status)
            out.insert(out.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(take));
        left -= take;
    }
    UnlockDrive(drive);
    return status;
}

int CVarnoFD::Flush(int drive)
{
    int status = DiskStatus::Ok;
    if (m_dir.mapChanged)
        status = Write(drive, kMapSector, m_dir.map.data());
    for (int i = 0; i < CVarnoFDDir::kDirectorySectors && !status; ++i)
        if (m_dir.directoryChanged[i])
            status = Write(drive, kDirectorySector + i, m_dir.directory.data() + CVarnoFDDir::kSectorSize * i);
    m_dir.mapChanged = false;
    m_dir.directoryChanged.fill(false);
    return status;
}

int CVarnoFD::DeleteEntry(int drive, int position)
{
    std::uint8_t* entry = m_dir.Entry(position);
    std::vector<int> sectors;
    if (const int status = DataSectors(drive, Word(entry + 12), Word(entry + 9) * 256 + entry[11], sectors))
        return status;
    for (int sector : sectors)
        if (sector < kSectors)
            m_dir.SetUsed(sector, false);
    entry[0] = 0;
    m_dir.mapChanged = true;
    m_dir.directoryChanged[position / 16] = true;
    return Flush(drive);
}

int CVarnoFD::DeleteDesign(int drive, const CIXDirEntry& entry)
{
    if (entry.GetPosition() < kFirstUserEntry || entry.GetPosition() >= CVarnoFDDir::kEntries)
        return DiskStatus::BadParameter;
    LockDrive(drive);
    const int status = DeleteEntry(drive, entry.GetPosition());
    UnlockDrive(drive);
    return status;
}

int CVarnoFD::CountFree() const
{
    int free = 0;
    for (int sector = 0; sector < kSectors; ++sector)
        free += !m_dir.IsUsed(sector);
    return free;
}

int CVarnoFD::AllocateSector()
{
    for (int sector = 0; sector < kSectors; ++sector) {
        if (!m_dir.IsUsed(sector)) {
            m_dir.SetUsed(sector, true);
            return sector;
        }
    }
    return 0;
}

bool CVarnoFD::IsValidName(const std::string& name)
{
    const std::string upper = Upper(name);
    const std::size_t dot = upper.find('.');
    const std::string stem = upper.substr(0, dot);
    if (stem.empty())
        return false;
    for (unsigned char c : stem)
        if (!std::isalnum(c) && c != '$')
            return false;
    if (dot == std::string::npos)
        return true;
    const std::string extension = upper.substr(dot + 1);
    return extension == "EXP" || extension == "DAV";
}

int CVarnoFD::CreateFile(int drive, const std::string& name, int length, std::vector<int>& sectors)
{
    const int dataSectors = (length + CVarnoFDDir::kSectorSize - 1) / CVarnoFDDir::kSectorSize;
    const int indexSectors = std::max(1, (length + kBytesPerIndex - 1) / kBytesPerIndex);
    if (CountFree() < dataSectors + indexSectors)
        return DiskStatus::DiskFull;
    int position = -1;
    for (int n = 1; n < CVarnoFDDir::kEntries && position < 0; ++n)
        if (m_dir.Entry(n)[0] != kInUse)
            position = n;
    if (position < 0)
        return DiskStatus::DirectoryFull;
    const std::filesystem::path path(name);
    const std::string extension = Upper(path.extension().string());
    std::string stem = path.stem().string().substr(0, kNameLength);
    stem.resize(kNameLength, ' ');
    std::uint8_t* entry = m_dir.Entry(position);
    std::memset(entry, 0, CVarnoFDDir::kEntrySize);
    entry[0] = kInUse;
    std::memcpy(entry + 1, stem.data(), kNameLength);
    entry[7] = extension == ".EXP" ? kTypeExpanded : extension == ".DAV" ? kTypeCondensed : 0;
    PutWord(entry + 9, length / 256);
    entry[11] = static_cast<std::uint8_t>(length % 256);
    m_dir.directoryChanged[position / 16] = true;

    int current = AllocateSector();
    PutWord(entry + 12, current);
    int previous = 0;
    int remaining = dataSectors;
    do {
        Sector index{};
        PutWord(index.data(), previous);
        for (int i = 0; i < kIndexEntries && remaining > 0; ++i, --remaining) {
            const int sector = AllocateSector();
            PutWord(index.data() + 4 + 2 * i, sector);
            sectors.push_back(sector);
        }
        const int next = remaining > 0 ? AllocateSector() : 0;
        PutWord(index.data() + 2, next);
        if (const int status = Write(drive, current, index.data()))
            return status;
        previous = current;
        current = next;
    } while (current != 0);
    return DiskStatus::Ok;
}

int CVarnoFD::WriteData(int drive, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::vector<int> sectors;
    if (const int status = CreateFile(drive, name, static_cast<int>(bytes.size()), sectors))
        return status;
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        Sector data{};
        const std::size_t from = i * data.size();
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), std::min(data.size(), bytes.size() - from),
            data.begin());
        if (const int status = Write(drive, sectors[i], data.data()))
            return status;
    }
    return Flush(drive);
}

int CVarnoFD::WriteTargetDesign(int drive, int reserved, const std::string& requested, bool toFile)
{
    if (m_step != 1) {
        ShowMessage("Cannot write to Varno double-stepped diskette.");
        return 0;
    }
    std::string name = requested;
    const std::string extension = Upper(std::filesystem::path(name).extension().string());
    const bool expandedOnly = HoldsExpandedStitchObjects(TargetDesigns());
    if (extension == ".DAV" && expandedOnly) {
        ShowMessage("There is no condensed data in this design.");
        return 0;
    }
    if (extension != ".EXP" && extension != ".DAV") {
        if (expandedOnly) {
            name += ".EXP";
        } else {
            const int choice = CurrentPrompts().Choose("Select Data Type", {"Condensed", "Expanded"}, 0);
            if (choice < 0)
                return 0;
            name += choice == 0 ? ".DAV" : ".EXP";
        }
    }
    const WaitCursor wait;
    if (!IsValidName(name))
        return DiskStatus::InvalidName;
    // The design is encoded before anything on the disk is replaced, so that one the disk cannot take leaves
    // the older design there.
    std::vector<std::uint8_t> bytes;
    if (Upper(std::filesystem::path(name).extension().string()) == ".DAV") {
        CCondensedSave saver;
        if (!saver.CollectBytes(bytes, TargetDesigns(), nullptr) && saver.BeyondReach() > 0.0) {
            saver.TellBeyondReach(name);
            return DiskStatus::BeyondReach;
        }
    } else {
        bytes = EncodeExpanded(CollectTargetStitches());
    }
    LockDrive(drive);
    int status = LoadDirectory(drive);
    for (std::size_t i = 0; i < m_entries.size() && !status; ++i) {
        if (Upper(m_entries[i]->GetName()) != Upper(name))
            continue;
        if (!ConfirmReplace()) {
            UnlockDrive(drive);
            return DiskStatus::Declined;
        }
        status = DeleteEntry(drive, m_entries[i]->GetPosition());
        if (!status)
            status = LoadDirectory(drive);
        break;
    }
    if (!status)
        status = WriteData(drive, name, bytes);
    UnlockDrive(drive);
    return status;
}

} // namespace corvantia
