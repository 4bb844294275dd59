/*
 * Turns stitches into three-byte FDR records and back, and keeps such designs in clusters on a
 * diskette with a directory of its own. Writing encodes the target stitches behind a 256-byte
 * header, takes free clusters from the map that ReadDirectory builds, and stores the directory
 * entries last. Reading follows a design's entries part by part, gathers their clusters and
 * decodes the records behind the header. ReadDirectory must run before WriteToDisk, since the free
 * clusters are known only from its scan.
 */
#include "formats/disks/fdr/FdrDisk.h"

#include "formats/disks/DiskOptions.h"
#include "formats/io/StitchFileIO.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace corvantia {

namespace {

constexpr int kHeaderSize = 256;
constexpr int kRecordSize = 3;
constexpr int kDirectoryCylinder = 40;
constexpr int kDirectorySectors = 16;
// Bytes of an entry: 0 is the part number, or 0xFF when free; 1 to 8 the name; 9 the mark; 10 and
// 11 the number as two digits; 12 to 27 eight cluster words; 28 and 29 the count of bytes this
// part holds.
constexpr int kEntrySize = 32;
constexpr int kEntriesPerSector = 8;
constexpr int kSectorSize = 256;
constexpr int kSectorsPerCluster = 8;
constexpr int kClustersPerEntry = 8;
/// A design's name in its directory entry, blank-padded.
constexpr std::size_t kNameBytes = 8;
constexpr std::uint8_t kFree = 0xFF;
constexpr std::uint16_t kNoCluster = 0xFFFF;
constexpr int kNeedles = 7;
// Sector IDs in logical order: logical sector 0 is ID 1, logical sector 1 is ID 6. Reads and
// writes must use the same table, or the sectors of a cluster come back shuffled.
constexpr int kPhysicalOrder[16] = {1, 6, 11, 16, 5, 10, 15, 4, 9, 14, 3, 8, 13, 2, 7, 12};

// The signs share the code byte with the function, which has the low five bits. A colour change
// adds its needle to 0x88, so needle 3 gives 0x8B.
constexpr std::uint8_t kNegativeX = 0x20;
constexpr std::uint8_t kNegativeY = 0x40;
constexpr std::uint8_t kColorChangeCode = 0x88;
constexpr std::uint8_t kJumpCode = 0x81;
constexpr std::uint8_t kSequinCode = 0x82;
constexpr std::uint8_t kTrimCode = 0x86;
constexpr std::uint8_t kStitchCode = 0x80;
/// Move sizes take seven bits.
constexpr int kSizeMask = 0x7F;
constexpr int kMaxStep = 127;

std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// Stores the low 16 bits, low byte first; negative values are in two's complement, so -2 becomes
// FE FF.
void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

bool AcceptedMark(std::uint8_t mark)
{
    return mark == 'U' || mark == 'E' || mark == 'F';
}

} // namespace

// Each point gives one record, led by jumps when its move is too long. Moves are differences
// between points, so the sums end at the last point that carried a move, while the extents are
// taken over the moves of single records, not over positions.
FdrRecords EncodeFdrRecords(std::span<const CExpandedPoint> points, const std::array<int, 100>& needles, bool exactTrim)
{
    FdrRecords out;
    auto IsTrim
        = [exactTrim](int f) { return exactTrim ? f == ExpandedFunction::Trim : (f & ExpandedFunction::Trim) != 0; };
    std::vector<std::uint8_t>& data = out.bytes;
    data.reserve(kRecordSize * points.size());
    IntPoint last{0, 0};
    std::size_t colorChange = 0;
    auto put = [&](std::uint8_t code, int dx, int dy) {
        if (dx < 0)
            code |= kNegativeX;
        if (dy < 0)
            code |= kNegativeY;
        data.push_back(code);
        data.push_back(static_cast<std::uint8_t>(std::abs(dy) & kSizeMask));
        data.push_back(static_cast<std::uint8_t>(std::abs(dx) & kSizeMask));
        out.minX = std::min(out.minX, dx), out.maxX = std::max(out.maxX, dx), out.sumX += dx;
        out.minY = std::min(out.minY, dy), out.maxY = std::max(out.maxY, dy), out.sumY += dy;
        ++out.records;
    };
    for (const CExpandedPoint& point : points) {
        const int f = point.GetFunctionCode();
        std::uint8_t code = kStitchCode;
        int dx = 0, dy = 0;
        // Colour change, jump, sequin and trim are tested in this order.
        if (f & 1) {
            // Colour changes and trims write a zero move and leave last alone, so the next moving
            // point covers the whole distance. After 100 changes the needle table starts again.
            code = static_cast<std::uint8_t>(kColorChangeCode + needles[colorChange++ % needles.size()]);
        } else if (!(f & 0x06) && !(f & ExpandedFunction::Sequin) && IsTrim(f)) {
            code = kTrimCode;
        } else {
            code = (f & 0x06) ? kJumpCode : (f & ExpandedFunction::Sequin) ? kSequinCode : kStitchCode;
            const IntPoint at = point.GetPoint();
            dx = at.x - last.x;
            dy = at.y - last.y;
            last = at;
            // A record holds seven bits a direction: a longer move is led by equal jumps so that none overflows.
            while (std::abs(dx) > kMaxStep || std::abs(dy) > kMaxStep) {
                // A move of 300 gives 426 / 127 = 3 pieces and a jump of 100; the remaining 200
                // gives 2 pieces and another 100; the last 100 goes out under the point's own
                // code. Dividing what is left each time loses nothing to rounding.
                const int pieces = (std::max(std::abs(dx), std::abs(dy)) + kMaxStep - 1) / kMaxStep;
                put(kJumpCode, dx / pieces, dy / pieces);
                dx -= dx / pieces;
                dy -= dy / pieces;
            }
        }
        put(code, dx, dy);
    }
    out.colorChanges = static_cast<int>(colorChange);
    return out;
}

std::vector<std::uint8_t> EncodeFdrDesign(std::span<const CExpandedPoint> points, const std::array<int, 100>& needles)
{
    const FdrRecords r = EncodeFdrRecords(points, needles, false);
    std::vector<std::uint8_t> data(kHeaderSize, 0);
    std::fill(data.begin(), data.begin() + 128, '0');
    PutWord(&data[128], r.minX);
    PutWord(&data[130], r.minY);
    PutWord(&data[132], r.maxX);
    PutWord(&data[134], r.maxY);
    // The record count takes two words, the low one first: 70000 records are stored as 4464 and 1.
    PutWord(&data[140], static_cast<int>(r.records & 0xFFFF));
    PutWord(&data[142], static_cast<int>(r.records >> 16));
    PutWord(&data[144], r.sumX);
    PutWord(&data[146], r.sumY);
    data.insert(data.end(), r.bytes.begin(), r.bytes.end());
    return data;
}

// Turns records into expanded bytes, swapping y and x into x first. Sizes are cut to seven bits,
// so a move byte runs from -127 to 127 and can never be 0x80, the byte that leads the special
// records. An incomplete record at the end is ignored.
std::vector<std::uint8_t> DecodeFdrRecords(std::span<const std::uint8_t> data, std::size_t from, bool stopAtEnd)
{
    std::vector<std::uint8_t> exp;
    for (std::size_t at = from; at + kRecordSize <= data.size(); at += kRecordSize) {
        const std::uint8_t code = data[at];
        if (stopAtEnd && code == kFdrEndCode)
            break;
        const auto y = static_cast<std::uint8_t>((code & kNegativeY) ? -(data[at + 1] & 0x7F) : (data[at + 1] & 0x7F));
        const auto x = static_cast<std::uint8_t>((code & kNegativeX) ? -(data[at + 2] & 0x7F) : (data[at + 2] & 0x7F));
        // The mask drops the signs and the top bit: a jump with negative x, 0xA1, still gives 1.
        // Colour changes to needles 1 to 7 give 9 to 15 and reach the default branch, which does
        // not pass the needle on.
        switch (code & 0x1F) {
        case 0:
            exp.insert(exp.end(), {x, y});
            break;
        case 1:
            exp.insert(exp.end(), {0x80, 0x04, x, y});
            break;
        case 2:
            // A sequin drop carries the move to its point; it is sewn there as a stitch, so that the records
            // after it keep their places.
            exp.insert(exp.end(), {x, y});
            break;
        case 4:
            break;
        case 6:
        case 7:
            // The trim record of the expanded form, so that readers keep the trim.
            exp.insert(exp.end(), {0x80, 0x80, 0x07, 0x00});
            break;
        case 18:
            exp.insert(exp.end(), {0x80, 0x10});
            break;
        default:
            exp.insert(exp.end(), {0x80, 0x01, x, y});
            break;
        }
    }
    return exp;
}

std::vector<std::uint8_t> DecodeFdrDesign(std::span<const std::uint8_t> data)
{
    // Decoding runs to the end of the data, so cluster padding must be cut off beforehand: three
    // zero bytes would decode as a stitch without a move.
    return DecodeFdrRecords(data, kHeaderSize, false);
}

CBarFDR::CBarFDR()
{
    // Needles repeat from 1 to 7: change 0 takes needle 1, change 6 needle 7, and change 7 needle
    // 1 again.
    for (std::size_t i = 0; i < m_needles.size(); ++i)
        m_needles[i] = static_cast<int>(i % kNeedles) + 1;
}

// Reads the eight sectors of a cluster, 2048 bytes, into the buffer. Four clusters fill a
// cylinder: 0 to 3 lie on cylinder 40, 4 to 163 on cylinders 0 to 39, and the rest from cylinder
// 41 on. Cluster 5 is cylinder 0, head 0, second half of the sector order; cluster 166 is cylinder
// 41, head 1, first half.
int CBarFDR::ReadCluster(int drive, std::uint8_t* buffer, int cluster)
{
    const int head = (cluster / 2) % 2;
    const int cylinder = cluster <= 3 ? kDirectoryCylinder : cluster <= 163 ? cluster / 4 - 1 : cluster / 4;
    const int first = cluster % 2 ? kSectorsPerCluster : 0;
    for (int k = 0; k < kSectorsPerCluster; ++k)
        if (const int status = ReadSector(buffer + kSectorSize * k, drive, cylinder, kPhysicalOrder[first + k], head))
            return status;
    return DiskStatus::Ok;
}

// Must place clusters exactly as ReadCluster does; a failure leaves the sectors before it written.
int CBarFDR::WriteCluster(int drive, const std::uint8_t* buffer, int cluster)
{
    const int head = (cluster / 2) % 2;
    const int cylinder = cluster <= 3 ? kDirectoryCylinder : cluster <= 163 ? cluster / 4 - 1 : cluster / 4;
    const int first = cluster % 2 ? kSectorsPerCluster : 0;
    for (int k = 0; k < kSectorsPerCluster; ++k)
        if (const int status = WriteSector(buffer + kSectorSize * k, drive, cylinder, kPhysicalOrder[first + k], head))
            return status;
    return DiskStatus::Ok;
}

// The 16 directory sectors are those of clusters 0 and 1, on cylinder 40, head 0, which is why
// ReadDirectory marks these two as used.
int CBarFDR::ReadDirectorySector(int drive, int index, Sector& out)
{
    return ReadSector(out.data(), drive, kDirectoryCylinder, kPhysicalOrder[index], 0);
}

int CBarFDR::WriteDirectorySector(int drive, int index, const Sector& bytes)
{
    return WriteSector(bytes.data(), drive, kDirectoryCylinder, kPhysicalOrder[index], 0);
}

// Answers Detected when there are first-part entries and all bear an accepted mark, or when the
// directory is wholly 0xFF, as Format leaves it. A failed read is answered with its own status.
int CBarFDR::DetectFormat(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256C, drive))
        return status;
    LockDrive(drive);
    bool seen = false, blank = true;
    for (int s = 0; s < kDirectorySectors; ++s) {
        Sector sector{};
        if (const int status = ReadDirectorySector(drive, s, sector)) {
            UnlockDrive(drive);
            return status;
        }
        blank = blank && std::all_of(sector.begin(), sector.end(), [](std::uint8_t b) { return b == kFree; });
        for (int e = 0; e < kEntriesPerSector; ++e) {
            const std::uint8_t* entry = sector.data() + kEntrySize * e;
            // Free entries and later parts are not judged. A directory full of the filler 0xE5
            // therefore shows no design, is not blank either, and is answered with 0.
            if (entry[0] != 0)
                continue;
            if (!AcceptedMark(entry[9])) {
                UnlockDrive(drive);
                return 0;
            }
            seen = true;
        }
    }
    UnlockDrive(drive);
    return seen || blank ? DiskStatus::Detected : 0;
}

int CBarFDR::Format(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256C, drive))
        return status;
    LockDrive(drive);
    int status = DiskStatus::Ok;
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders && !status; ++cylinder)
        for (int head = 0; head < 2 && !status; ++head)
            status = FormatTrack(drive, cylinder, head);
    // The track filler 0xE5 would read as entries in use, so the two directory clusters are
    // overwritten with the free mark.
    std::vector<std::uint8_t> empty(kClusterSize, kFree);
    for (int cluster : {0, 1})
        if (!status)
            status = WriteCluster(drive, empty.data(), cluster);
    m_directoryValid = false;
    UnlockDrive(drive);
    return status;
}

int CBarFDR::ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries)
{
    if (const int status = SetFormat(DiskFormat::Dd256C, drive))
        return status;
    LockDrive(drive);
    // Destroys the entries handed out before: pointers from an earlier listing are dead from here
    // on.
    m_entries.clear();
    m_used.fill(false);
    m_used[0] = m_used[1] = true;
    int status = DiskStatus::Ok;
    for (int s = 0; s < kDirectorySectors; ++s) {
        Sector sector{};
        status = ReadDirectorySector(drive, s, sector);
        if (status)
            continue;
        for (int e = 0; e < kEntriesPerSector; ++e) {
            const std::uint8_t* entry = sector.data() + kEntrySize * e;
            if (entry[0] == kFree)
                continue;
            // Later parts claim their clusters as well. The range check keeps the 0xFFFF of unused
            // places out of the map.
            for (int c = 0; c < kClustersPerEntry; ++c)
                if (const int cluster = Word(entry + 12 + 2 * c); cluster < kClusters)
                    m_used[cluster] = true;
            // Name, mark and number stand alike in each part of a design; ReadDesign and
            // DeleteDesign find the parts by these eleven bytes.
            const std::span<const std::uint8_t> raw(entry + 1, 11);
            if (entry[0] == 0) {
                std::string name;
                // The leading zero is dropped: digits "05" with the name ROSE are listed as
                // "5:ROSE" and the padding blanks.
                if (entry[10] != '0')
                    name += static_cast<char>(entry[10]);
                name += static_cast<char>(entry[11]);
                name += ':';
                name += Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(entry + 1), kNameBytes));
                auto dirEntry = std::make_unique<CIXDirEntry>(name, Word(entry + 28), 0, s * kEntriesPerSector + e);
                dirEntry->SetData(raw);
                m_entries.push_back(std::move(dirEntry));
                continue;
            }
            // A later part only adds its bytes to a design already listed. WriteToDisk stores
            // parts in rising order, so the first one has been met by then.
            for (const auto& held : m_entries) {
                std::vector<std::uint8_t> bytes;
                held->GetData(bytes);
                if (std::equal(bytes.begin(), bytes.end(), raw.begin(), raw.end()))
                    held->SetSize(held->GetSize() + Word(entry + 28));
            }
        }
    }
    m_directoryValid = status == DiskStatus::Ok;
    UnlockDrive(drive);
    entries.clear();
    for (const auto& entry : m_entries)
        entries.push_back(entry.get());
    return static_cast<int>(entries.size());
}

int CBarFDR::ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
    const CIXDirEntry& entry, bool fromFile)
{
    std::vector<std::uint8_t> data;
    if (fromFile) {
        data = ReadFileBytes(entry.GetName());
    } else {
        if (const int status = SetFormat(DiskFormat::Dd256C, drive))
            return status;
        std::vector<std::uint8_t> raw;
        entry.GetData(raw);
        LockDrive(drive);
        int sectorIndex = entry.GetPosition() / kEntriesPerSector;
        int entryIndex = entry.GetPosition() % kEntriesPerSector;
        int part = 0;
        std::vector<std::uint8_t> cluster(kClusterSize);
        int status = DiskStatus::Ok;
        while (sectorIndex >= 0 && sectorIndex < kDirectorySectors && !status) {
            Sector sector{};
            if ((status = ReadDirectorySector(drive, sectorIndex, sector)))
                break;
            const std::uint8_t* e = sector.data() + kEntrySize * entryIndex;
            int left = Word(e + 28);
            const int held = left;
            // The part's byte count cuts the padding off its last cluster: with clusters of 2048
            // bytes, 2500 bytes take 2048 from the first and 452 from the second.
            for (int c = 0; c < kClustersPerEntry && left > 0 && !status; ++c) {
                const int number = Word(e + 12 + 2 * c);
                if (number >= kClusters)
                    break;
                status = ReadCluster(drive, cluster.data(), number);
                const int take = std::min(left, kClusterSize);
                data.insert(data.end(), cluster.begin(), cluster.begin() + take);
                left -= take;
            }
            // Only a full part can have a successor. When a design ends exactly with a full part,
            // the search finds nothing, sectorIndex becomes -1 and the loop ends without an error.
            if (held < kPartSize)
                break;
            // The next part has the same name bytes and the next part number, further on in the directory.
            ++part;
            int found = -1;
            for (int s = sectorIndex; s < kDirectorySectors && found < 0 && !status; ++s) {
                Sector next{};
                if ((status = ReadDirectorySector(drive, s, next)))
                    break;
                for (int i = s == sectorIndex ? entryIndex + 1 : 0; i < kEntriesPerSector && found < 0; ++i) {
                    const std::uint8_t* candidate = next.data() + kEntrySize * i;
                    if (candidate[0] == part && raw.size() == 11 && std::equal(raw.begin(), raw.end(), candidate + 1))
                        found = s * kEntriesPerSector + i;
                }
            }
            sectorIndex = found < 0 ? -1 : found / kEntriesPerSector;
            entryIndex = found < 0 ? 0 : found % kEntriesPerSector;
        }
        UnlockDrive(drive);
        if (status)
            return status;
    }
    // Decoding waits until all parts are joined, because a three-byte record can straddle two
    // clusters. A failed read thus leaves expanded untouched; condensed is never filled.
    const std::vector<std::uint8_t> exp = DecodeFdrDesign(data);
    expanded.insert(expanded.end(), exp.begin(), exp.end());
    return DiskStatus::Ok;
}

// Frees every entry that bears the design's eleven bytes, whatever its part. The cluster contents
// stay on the diskette; the clusters count as free once ReadDirectory finds no entry claiming
// them.
int CBarFDR::DeleteDesign(int drive, const CIXDirEntry& entry)
{
    if (const int status = SetFormat(DiskFormat::Dd256C, drive))
        return status;
    std::vector<std::uint8_t> raw;
    entry.GetData(raw);
    LockDrive(drive);
    int result = DiskStatus::Ok;
    for (int s = 0; s < kDirectorySectors; ++s) {
        Sector sector{};
        if (ReadDirectorySector(drive, s, sector))
            continue;
        bool changed = false;
        for (int e = 0; e < kEntriesPerSector; ++e) {
            std::uint8_t* candidate = sector.data() + kEntrySize * e;
            if (candidate[0] != kFree && raw.size() == 11 && std::equal(raw.begin(), raw.end(), candidate + 1)) {
                std::fill(candidate, candidate + kEntrySize, kFree);
                changed = true;
            }
        }
        if (changed && !result)
            result = WriteDirectorySector(drive, s, sector);
    }
    m_directoryValid = false;
    UnlockDrive(drive);
    return result;
}

// Takes a number from 1 to 99, alone or followed by ":" and a label: "7" and "12:ROSE" pass, while
// "0:ROSE", "100" and ":ROSE" do not. The outputs may be null and are set only for a valid name.
bool CBarFDR::IsValidDesignName(const std::string& name, int* number, std::string* label)
{
    const std::size_t colon = name.find(':');
    const std::string digits = name.substr(0, colon);
    if (digits.empty() || digits.size() > 2)
        return false;
    // The machine keeps the name in its own code page, one byte a letter.
    if (colon != std::string::npos && Utf8ToCp1252(name.substr(colon + 1)).size() > kNameBytes)
        return false;
    int value = 0;
    // Testing end refuses "1a", which would otherwise pass as 1.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 99)
        return false;
    if (number)
        *number = value;
    if (label)
        *label = colon == std::string::npos ? std::string() : name.substr(colon + 1);
    return true;
}

// Writes the data before the directory entries, so that running out of clusters leaves no entry
// for an incomplete design. The cluster map must come from a ReadDirectory of the same drive.
int CBarFDR::WriteToDisk(int drive, int number, const std::string& label, std::vector<std::uint8_t> data)
{
    // The entries record this length, which the padding to whole clusters would hide.
    const std::size_t length = data.size();
    data.resize((data.size() + kClusterSize - 1) / kClusterSize * kClusterSize, 0);
    std::vector<int> clusters;
    for (std::size_t piece = 0; piece * kClusterSize < data.size(); ++piece) {
        const auto free = std::find(m_used.begin(), m_used.end(), false);
        if (free == m_used.end())
            return DiskStatus::DiskFull;
        const int cluster = static_cast<int>(free - m_used.begin());
        *free = true;
        if (const int status = WriteCluster(drive, data.data() + piece * kClusterSize, cluster))
            return status;
        clusters.push_back(cluster);
    }
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", number);
    // Cut and padded after the conversion, so that the eight places count bytes of the machine's
    // code page and not of UTF-8.
    std::string name = Utf8ToCp1252(label).substr(0, kNameBytes);
    name.resize(kNameBytes, ' ');
    int searchFrom = 0;
    std::size_t left = length;
    // One entry for each eight clusters: ten clusters give part 0 with eight and part 1 with two,
    // its other six places holding 0xFFFF.
    for (std::size_t first = 0, part = 0; first < clusters.size(); first += kClustersPerEntry, ++part) {
        std::uint8_t entry[kEntrySize];
        entry[0] = static_cast<std::uint8_t>(part);
        std::memcpy(entry + 1, name.data(), kNameBytes);
        entry[9] = 'U';
        entry[10] = static_cast<std::uint8_t>(digits[0]);
        entry[11] = static_cast<std::uint8_t>(digits[1]);
        for (int c = 0; c < kClustersPerEntry; ++c)
            PutWord(entry + 12 + 2 * c, first + c < clusters.size() ? clusters[first + c] : kNoCluster);
        const std::size_t bytes = std::min<std::size_t>(left, kPartSize);
        PutWord(entry + 28, static_cast<int>(bytes));
        left -= bytes;
        entry[30] = 0;
        entry[31] = kFree;
        bool stored = false;
        // The search goes on behind the part stored before, because ReadDesign looks for the next
        // part only further on.
        for (int slot = searchFrom; slot < kDirectorySectors * kEntriesPerSector && !stored; ++slot) {
            Sector sector{};
            if (const int status = ReadDirectorySector(drive, slot / kEntriesPerSector, sector))
                return status;
            std::uint8_t* target = sector.data() + kEntrySize * (slot % kEntriesPerSector);
            if (target[0] != kFree)
                continue;
            std::memcpy(target, entry, kEntrySize);
            if (const int status = WriteDirectorySector(drive, slot / kEntriesPerSector, sector))
                return status;
            stored = true;
            searchFrom = slot + 1;
        }
        if (!stored)
            return DiskStatus::DirectoryFull;
    }
    return DiskStatus::Ok;
}

int CBarFDR::ShowOptions(int /*drive*/, bool hideCancel)
{
    // The dialog edits m_needles itself, so its answer is not needed here.
    CurrentDiskOptions().ShowFdrOptions(m_needles, hideCancel, {});
    return DiskStatus::Ok;
}

int CBarFDR::WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile)
{
    // Encoding waits for the call, so that needles changed in the dialog below are the ones
    // written.
    auto encode = [&] { return EncodeFdrDesign(CollectTargetStitches(), m_needles); };
    if (toFile) {
        ShowOptions(drive, true);
        std::string error;
        if (WriteFileBytes(name, encode(), &error))
            return 1;
        PromptMessage message;
        message.text = name + "\n" + error;
        message.icon = PromptIcon::Error;
        CurrentPrompts().Ask(message);
        return 0;
    }
    int number = 0;
    std::string label;
    if (!IsValidDesignName(name, &number, &label))
        return DiskStatus::InvalidName;
    std::vector<CIXDirEntry*> listed;
    ReadDirectory(drive, listed);
    char mark[4];
    // Designs are told apart by number, not by label: writing "5:ROSE" looks for "U05" and so asks
    // to replace "5:LILY". Entries marked 'E' or 'F' do not match.
    std::snprintf(mark, sizeof mark, "U%02d", number);
    for (const CIXDirEntry* entry : listed) {
        std::vector<std::uint8_t> raw;
        entry->GetData(raw);
        if (raw.size() == 11 && std::memcmp(raw.data() + 8, mark, 3) == 0) {
            if (!ConfirmReplace())
                return DiskStatus::Declined;
            if (const int status = DeleteDesign(drive, *entry))
                return status;
            // The new listing returns the deleted design's clusters to the map. It also refills
            // listed, the vector this loop runs over, so the loop must end at once.
            ReadDirectory(drive, listed);
            break;
        }
    }
    const std::vector<std::uint8_t> data = encode();
    LockDrive(drive);
    const int status = WriteToDisk(drive, number, label, data);
    m_directoryValid = false;
    UnlockDrive(drive);
    return status;
}

} // namespace corvantia
