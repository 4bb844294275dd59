/*
 * Converts designs to and from a stream of block markers and positions, and keeps such files as
 * runs of consecutive sectors on a floppy. Writing encodes the stitches behind a 60-byte header,
 * finds a free run, writes the data and then the directory entry. Reading looks up the first
 * sector, loads the run and decodes it into condensed records. The disk class owns the directory
 * object, which calls back into it for sector access. Reading and deleting a design rely on the
 * directory image in memory, so the inserted floppy's directory has to be read first; the write
 * path reads it itself.
 */
#include "formats/disks/solvane/SolvaneDisk.h"

#include "formats/dav/CondensedFile.h"
#include "formats/disks/DiskOptions.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace corvantia {

namespace {

constexpr std::string_view kSection = "Ixport";
constexpr int kSectorsPerTrack = 16;
// Has to agree with kFirstDirectorySector: at 32 sectors a cylinder, logical sector 1248 is 1248 /
// 32 = 39.
constexpr int kDirectoryCylinder = 39;
constexpr int kLabelId = 16;
constexpr int kFirstNumber = 1001;
constexpr int kLastNumber = 1999;
// Separates a file's name from its entry number: "1001" is entry 1 and "1999" is entry 999, the
// last of the 1000 entries.
constexpr int kNumberBase = 1000;
constexpr int kMaxLength = 255;
// Within the last directory sector this is the first byte after entry 999: 15 * 256 + 160 = 4000 =
// 1000 * 4. The label therefore shares the sector with entries 960 to 999 without overlapping
// them.
constexpr int kLabelOffset = 160;
// Has to stay 18 bytes past kLabelOffset, because LabelSector puts the text there and DetectFormat
// looks for it here.
constexpr int kFamilyMarkOffset = 178;
constexpr char kFamilyMark[] = "VARNO IND";
constexpr int kFamilyMarkLength = 9;
constexpr int kHeaderHeightValue = 1143;
constexpr int kFirstItemOffset = 56;

// Block markers of the stitch stream: a code byte followed by 0xFF.
constexpr std::uint8_t kMarkerByte = 0xFF;
// The encoder's state before its first marker. It equals no block code that is written, so the
// first Open always puts out a marker.
constexpr int kNoBlock = 0;
constexpr int kJumpBlock = 1;
constexpr int kColorBlock = 16;
constexpr int kStitchBlock = 80;
constexpr int kColumnBlock = 33;
constexpr int kWideColumnBlock = 49;
constexpr int kTieBlock = 96;
constexpr int kEndCode = 0xFF;

// Function records of the condensed form made on reading.
constexpr int kNeedleUp = 9;
constexpr int kNormalStitch = 10;
constexpr int kEndOfData = 15;
constexpr int kColorChange = 45;
constexpr std::uint8_t kFunctionLead = 0x87;
constexpr int kRunStitch = 1;
constexpr int kColumnStitch = 2;
constexpr int kNearColumnStart = 3;

constexpr std::uint8_t kHeaderPattern[32]
    = {0x00, 0x80, 0x40, 0x20, 0x10, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x00, 0x01, 0x02,
        0x04, 0x08, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00};

using Sector = std::array<std::uint8_t, CSolvaneDir::kSectorSize>;

// Stores the low 16 bits, low byte first; higher bits are dropped, so 0x12345 is kept as 0x2345.
void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

int Word(const std::uint8_t* at)
{
    return at[0] | (at[1] << 8);
}

/// An empty directory sector as formatting lays it: every entry free.
Sector EmptyDirectorySector()
{
    Sector sector{};
    // Only the kind byte of each four-byte entry is set. First sector and length stay 0, so the
    // entry claims nothing in the sector map.
    for (std::size_t i = 0; i < sector.size(); i += CSolvaneDir::kEntrySize)
        sector[i] = CSolvaneDir::kFreeKind;
    return sector;
}

/// The formatting date as "yy/mm/dd".
std::string LabelDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%4d/%2d/%2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // Skips the century and keeps eight characters: "2031/ 4/ 9" becomes "31/ 4/ 9". The loop then
    // fills the blanks at 3 and 6, giving "31/04/09".
    std::string date(text + 2, 8);
    for (std::size_t at : {3u, 6u})
        if (date[at] == ' ')
            date[at] = '0';
    return date;
}

// Gives the byte that brings the sum of the range to 0 modulo 256: a sum of 0x123 gives 0xDD, and
// 0x23 + 0xDD = 0x100.
std::uint8_t NegatedSum(const std::uint8_t* from, const std::uint8_t* to)
{
    unsigned sum = 0;
    for (const std::uint8_t* p = from; p != to; ++p)
        sum += *p;
    return static_cast<std::uint8_t>(-sum);
}

// Builds the last directory sector: free entries up to the label offset, then the label with its
// date, two check bytes and the family mark, and 0xFF to the end.
Sector LabelSector()
{
    Sector label = EmptyDirectorySector();
    std::uint8_t* at = label.data() + kLabelOffset;
    std::memcpy(at, "VAR5", 4);
    at[4] = 1;
    at[5] = 1;
    at[6] = 0xE8;
    at[7] = 3;
    const std::string date = LabelDate();
    std::memcpy(at + 8, date.data(), 8);
    at[16] = NegatedSum(at, at + 4);
    // Covers the check byte just stored at 16 as well, so the two sums have to be made in this
    // order and after the date is in place.
    at[17] = NegatedSum(at, at + 17);
    std::memcpy(at + 18, "VARNO IND       ", 16);
    std::fill(at + 34, label.data() + label.size(), 0xFF);
    return label;
}

// Rounds up: 256 bytes take one sector, 257 take two, and 0 take none.
int SectorsFor(std::size_t bytes)
{
    return static_cast<int>((bytes + CSolvaneDir::kSectorSize - 1) / CSolvaneDir::kSectorSize);
}

bool InDirectoryTrack(int sector)
{
    return sector >= CSolvaneDir::kFirstDirectorySector
        && sector < CSolvaneDir::kFirstDirectorySector + CSolvaneDir::kDirectorySectors;
}

// Scales and truncates to a whole number: 100 gives 5000 / 256 = 19.
std::uint8_t HeightByte(int value)
{
    return static_cast<std::uint8_t>(value * 50 / 256);
}

/// Writes the expanded points as block markers and positions relative to the design's corner.
class SolvaneEncoder {
public:
    SolvaneEncoder(std::vector<std::uint8_t>& out, int x0, int y0) : m_out(out), m_x0(x0), m_y0(y0) { }

    // Coordinates are rounded with lround, just as when the corner was worked out. Rounding them
    // differently here could put a point below the corner and make its offset negative.
    void Encode(const CExpandedPoint& point)
    {
        const int x = static_cast<int>(std::lround(point.GetX()));
        const int y = static_cast<int>(std::lround(point.GetY()));
        switch (point.GetFunction()) {
        case 0:
            Open(kStitchBlock);
            Position(x, y);
            break;
        case 1:
        case 3:
        case 5:
            if (x != 0 && y != 0) {
                Open(kStitchBlock);
                Position(x, y);
            }
            Open(kColorBlock);
            break;
        case 2:
        case 4:
        case 6:
            // Of consecutive jumps only the last position is kept.
            if (m_block == kJumpBlock)
                m_out.resize(m_out.size() - 4);
            else
                Open(kJumpBlock);
            Position(x, y);
            break;
        default:
            // These machines have no sequin device: a sequin point writes nothing, as trims do. Written as the
            // end of the data, it would cut off everything that follows it.
            break;
        }
    }
    void End()
    {
        m_out.push_back(kMarkerByte);
        m_out.push_back(kMarkerByte);
    }

private:
    // Writes a marker only when the block changes, so consecutive stitches share one marker: two
    // stitches give 50 FF followed by eight position bytes.
    void Open(int block)
    {
        if (m_block == block)
            return;
        m_out.push_back(static_cast<std::uint8_t>(block));
        m_out.push_back(kMarkerByte);
        m_block = block;
    }
    // The replacement shifts a coordinate slightly: an offset of 255 is written as FE 00 and reads
    // back as 254.
    void Byte(int value)
    {
        // 0xFF is kept for markers; a position byte never takes it.
        const auto byte = static_cast<std::uint8_t>(value);
        m_out.push_back(byte == kMarkerByte ? 0xFE : byte);
    }
    // Writes x before y, each low byte first, the order in which the decoder's wide form reads
    // them.
    void Position(int x, int y)
    {
        const int dx = x - m_x0;
        const int dy = y - m_y0;
        Byte(dx);
        Byte(dx >> 8);
        Byte(dy);
        Byte(dy >> 8);
    }

    std::vector<std::uint8_t>& m_out;
    int m_x0;
    int m_y0;
    int m_block = kNoBlock;
};

/// Reads the stitch stream of a design file into condensed records.
class SolvaneDecoder {
public:
    SolvaneDecoder(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, bool wide)
        : m_bytes(bytes), m_out(out), m_wide(wide)
    {
    }

    // Returns false for bad data, but the closing records are appended either way, so the output
    // ends the same in both cases.
    bool Decode()
    {
        // In a wide file the first Next takes the four header bytes at 56 to 59, which hold the
        // corner, and the second takes the first item of the stream at 60. The corner is dropped,
        // so decoded positions stay relative to it.
        m_at = kFirstItemOffset;
        Next();
        Next();
        const bool good = Loop();
        Function(kEndOfData);
        Function(kEndOfData);
        return good;
    }

private:
    // One unit of the stream: either a marker with its code or a position. The position has
    // meaning only when marker is false.
    struct Item {
        bool marker = true;
        int code = kEndCode;
        IntPoint position{0, 0};
    };

    int ByteAt(std::size_t at) const { return at < m_bytes.size() ? m_bytes[at] : kMarkerByte; }

    // Reads one item. A second byte of 0xFF makes it a marker: 50 FF is code 80. Otherwise the
    // narrow form takes the two bytes as x and y, while the wide form reads two more: 2C 01 0A 00
    // is x = 44 + 256 = 300, y = 10.
    void Next()
    {
        const int first = ByteAt(m_at);
        const int second = ByteAt(m_at + 1);
        m_at += 2;
        if (second == kMarkerByte) {
            m_item = {true, first, {}};
            return;
        }
        if (!m_wide) {
            m_item = {false, 0, {first, second}};
            return;
        }
        const int third = ByteAt(m_at);
        const int fourth = ByteAt(m_at + 1);
        m_at += 2;
        m_item = {false, 0, {first + 256 * second, third + 256 * fourth}};
    }

    // Appends a five-byte function record that carries no position.
    void Function(int function)
    {
        m_out.insert(m_out.end(), {kFunctionLead, static_cast<std::uint8_t>(function), 0, 0, 0});
    }

    void Stitch(int function, const IntPoint& p)
    {
        const DavRecordBytes bytes = EncodeRecord(CCondensedPoint(function, p));
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }

    // Steps past the current item before writing, so the caller must be on the block's marker or
    // on a position it has already written. It stops on the next marker, where Loop expects to be.
    void Run(int function)
    {
        for (Next(); !m_item.marker; Next()) {
            m_previous = m_item.position;
            Stitch(function, m_previous);
        }
    }

    // Ends a series of jumps before sewing resumes: sewing is switched back on and the last jump
    // position is repeated as a stitch. The state is left as it is; the caller sets the new one.
    void CloseJumps()
    {
        if (m_state != kJumpState)
            return;
        Function(kNormalStitch);
        Stitch(kRunStitch, m_previous);
    }

    // Writes a column block, choosing how its first position is treated from the state before it.
    // At the start of the data it is written twice, as a run stitch and then as a column stitch.
    // After a tie, or after a run that ended far away, it becomes a run stitch only. Otherwise it
    // is simply the first column stitch.
    void Column(int stateBefore)
    {
        Next();
        if (!m_item.marker) {
            const IntPoint p = m_item.position;
            // Far means more than 3 units on either axis: from (10, 10), the point (12, 13) is
            // near and (14, 10) is far.
            const bool far
                = std::abs(p.x - m_previous.x) > kNearColumnStart || std::abs(p.y - m_previous.y) > kNearColumnStart;
            if (stateBefore == kStartState) {
                // There is no Next here, so the loop below writes the same position again as a
                // column stitch.
                Stitch(kRunStitch, p);
            } else if ((stateBefore == kRunState && far) || stateBefore == kTieBlock) {
                Stitch(kRunStitch, p);
                m_previous = p;
                Next();
            }
        }
        for (; !m_item.marker; Next()) {
            m_previous = m_item.position;
            Stitch(kColumnStitch, m_previous);
        }
    }

    // Handles one block per pass and expects to stand on a marker each time. It returns true only
    // at the end marker.
    bool Loop()
    {
        // Every pass consumes at least one item, and reads past the end give the end marker.
        for (;;) {
            // A position here belongs to no block, for instance one directly after a colour or tie
            // marker, and makes the data bad.
            if (!m_item.marker)
                return false;
            switch (m_item.code) {
            case kEndCode:
                return true;
            case kJumpBlock:
                Function(kNeedleUp);
                Next();
                if (!m_item.marker) {
                    m_previous = m_item.position;
                    Stitch(kRunStitch, m_previous);
                    m_state = kJumpState;
                    Run(kRunStitch);
                } else {
                    // A jump marker without positions still counts as a jump, so the next sewing
                    // block repeats the last known position.
                    m_state = kJumpState;
                }
                break;
            case kColorBlock:
                // The state is left alone, so after jump, colour, stitch the jump is closed by the
                // stitch block and the return to sewing comes after the colour change.
                Function(kColorChange);
                Next();
                break;
            case 32:
            case 48:
            case kStitchBlock:
                CloseJumps();
                m_state = kRunState;
                Run(kRunStitch);
                break;
            case kColumnBlock:
            case kWideColumnBlock: {
                CloseJumps();
                // Taken after CloseJumps, which does not alter the state, so a column that follows
                // a jump still sees the jump state and starts directly with column stitches.
                const int before = m_state;
                // The code has to be read before Column runs, because its first Next replaces the
                // current item.
                m_state = m_item.code == kColumnBlock ? kColumnState : kWideColumnState;
                Column(before);
                break;
            }
            case kTieBlock:
                CloseJumps();
                // The marker code 96 itself serves as the state; it cannot collide with the state
                // constants, which run from 0 to 4.
                m_state = kTieBlock;
                Next();
                break;
            case 97:
            case 112:
            case 113:
            case 128:
            case 129:
                Next();
                break;
            default:
                return false;
            }
        }
    }

    static constexpr int kStartState = 0;
    static constexpr int kRunState = 1;
    static constexpr int kColumnState = 2;
    static constexpr int kWideColumnState = 3;
    static constexpr int kJumpState = 4;

    std::span<const std::uint8_t> m_bytes;
    std::vector<std::uint8_t>& m_out;
    bool m_wide;
    std::size_t m_at = 0;
    Item m_item;
    IntPoint m_previous{0, 0};
    int m_state = kStartState;
};

} // namespace

SolvaneHeights SolvaneHeights::Load(const SettingsProfile& profile)
{
    // The values are matched to the fields by position, so their order must follow the declaration
    // in SolvaneHeights.
    return {profile.GetInt(kSection, "Smallest", 0), profile.GetInt(kSection, "Smaller", 0),
        profile.GetInt(kSection, "Larger", 0), profile.GetInt(kSection, "Largest", 0)};
}

void SolvaneHeights::Save(SettingsProfile& profile) const
{
    // The object needs its name: it then lives until the function returns and spans all four
    // writes, whereas an unnamed one would be destroyed before the first.
    const SettingsProfile::DeferredWrites together(profile);
    profile.WriteInt(kSection, "Smallest", smallest);
    profile.WriteInt(kSection, "Smaller", smaller);
    profile.WriteInt(kSection, "Larger", larger);
    profile.WriteInt(kSection, "Largest", largest);
}

// Works in two passes: the first gathers statistics for the header, the second collects the
// stitches, lowers the corner to cover them and encodes them.
std::vector<std::uint8_t> EncodeSolvaneDesign(
    const std::vector<CDesign*>& designs, const SolvaneHeights& heights, const CSaveParams& settings)
{
    CStatusInfo statistics;
    for (CDesign* design : designs)
        design->AddToColorSequence(statistics);
    const CStatusInfo::Extent& e = statistics.m_extents;
    // Extents whose left exceeds right, or top exceeds bottom, hold no measurement; zeros are used
    // instead so that the header gets no meaningless sizes.
    const bool measured = e.left <= e.right && e.top <= e.bottom;
    const int left = measured ? e.left : 0;
    const int right = measured ? e.right : 0;
    const int top = measured ? e.top : 0;
    const int bottom = measured ? e.bottom : 0;
    const int lastX = statistics.m_lastNeedle.x == CStatusInfo::NoPosition ? 0 : statistics.m_lastNeedle.x;
    const std::vector<CExpandedPoint> points = CollectDiskStitches(designs, settings);
    // Positions are stored without sign from the corner: it lies at or below every point written, also where the
    // statistics saw no extent (a design of one needle point), since a position below it would wrap round.
    int x0 = std::min(left, 0);
    int y0 = std::min(top, 0);
    for (const CExpandedPoint& point : points) {
        x0 = std::min(x0, static_cast<int>(std::lround(point.GetX())));
        y0 = std::min(y0, static_cast<int>(std::lround(point.GetY())));
    }

    std::vector<std::uint8_t> bytes(CSolvane::kHeaderSize, 0);
    // Valid only until the encoder starts appending, since growth can move the buffer. Header
    // fields must all be set before that.
    std::uint8_t* h = bytes.data();
    std::memcpy(h, kHeaderPattern, sizeof kHeaderPattern);
    PutWord(h + 34, std::abs(lastX));
    PutWord(h + 36, std::abs(lastX - left));
    PutWord(h + 38, std::abs(right));
    PutWord(h + 40, std::abs(bottom));
    PutWord(h + 42, kHeaderHeightValue);
    PutWord(h + 44, std::abs(top));
    h[46] = HeightByte(heights.largest);
    h[47] = HeightByte(heights.smallest);
    PutWord(h + 48, bottom - top);
    PutWord(h + 50, bottom - top);
    h[52] = HeightByte(heights.larger);
    h[53] = HeightByte(heights.smaller);
    PutWord(h + 56, std::abs(x0));
    PutWord(h + 58, std::abs(y0));

    SolvaneEncoder encoder(bytes, x0, y0);
    for (const CExpandedPoint& point : points)
        encoder.Encode(point);
    encoder.End();
    return bytes;
}

bool DecodeSolvaneDesign(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& condensed, bool wide)
{
    return SolvaneDecoder(bytes, condensed, wide).Decode();
}

int CSolvaneDir::FirstSector(int number) const
{
    return Word(Entry(number) + 1);
}

// Derives the map from the image alone, so it has to run after each change to the image. Entry 0,
// which Format fills with special values, is not a file and is skipped.
void CSolvaneDir::RebuildMap()
{
    m_map.fill(0);
    for (int s = kFirstDirectorySector; s < kFirstDirectorySector + kDirectorySectors; ++s)
        m_map[s] = 1;
    for (int n = 1; n < kEntries; ++n) {
        const std::uint8_t* e = Entry(n);
        // An entry of length 0 marks nothing. The bound on s keeps a damaged entry from writing
        // past the end of the map.
        for (int s = FirstSector(n); s < FirstSector(n) + e[3] && s < kSectors; ++s)
            m_map[s] = 1;
    }
}

int CSolvaneDir::Read(int drive)
{
    for (int i = 0; i < kDirectorySectors; ++i)
        if (const int status = m_disk.ReadLogical(drive, kFirstDirectorySector + i, m_image.data() + kSectorSize * i))
            return status;
    RebuildMap();
    // Destroys the entries of the previous read, so pointers handed out by FindEntry or
    // ReadDirectory become invalid here.
    m_entries.clear();
    for (int n = 1; n < kEntries; ++n) {
        const std::uint8_t* e = Entry(n);
        // The length, not the kind, decides whether an entry is in use.
        if (e[3] == 0)
            continue;
        // The size is known only in whole sectors: a length of 5 gives 1280 bytes. The entry
        // number is kept as the position, which later calls use to find the entry again.
        auto entry = std::make_unique<CIXDirEntry>(std::to_string(n + kNumberBase), e[3] * kSectorSize, 0, n);
        entry->SetType(e[0]);
        // Files written here have kind 17 and so read back with 16-bit coordinates.
        entry->SetWideCoordinates(e[0] >= kWideKind);
        m_entries.push_back(std::move(entry));
    }
    return DiskStatus::Ok;
}

// Takes the first run that is long enough: with 5 and 6 free, 7 used and 8 to 10 free, a count of
// 3 gives 8. A used sector or the directory track restarts the count, so a file never spans them.
std::optional<int> CSolvaneDir::FindFreeRun(int count) const
{
    int start = 0;
    int length = 0;
    for (int s = 0; s < kSectors; ++s) {
        if (InDirectoryTrack(s) || m_map[s]) {
            length = 0;
            continue;
        }
        if (length == 0)
            start = s;
        if (++length == count)
            return start;
    }
    return std::nullopt;
}

// Directory sectors count as used once the map has been built; before that the map is all zero and
// the result is 2560.
int CSolvaneDir::CountFree() const
{
    return static_cast<int>(std::count(m_map.begin(), m_map.end(), 0));
}

// Writes only the sector that holds the entry: entry 100 lies at byte 400, so in sector 400 / 256
// = 1 of the track.
int CSolvaneDir::WriteEntrySector(int drive, int number)
{
    const int index = number * kEntrySize / kSectorSize;
    const int status = m_disk.WriteLogical(drive, kFirstDirectorySector + index, m_image.data() + kSectorSize * index);
    // Done even when the write fails, because the image has already changed and the map must match
    // it.
    RebuildMap();
    return status;
}

// The length must fit in one byte. The list of entries is not updated; it shows the change only
// after the next Read.
int CSolvaneDir::SetEntry(int drive, int number, std::uint8_t kind, int firstSector, int length)
{
    std::uint8_t* e = Entry(number);
    e[0] = kind;
    PutWord(e + 1, firstSector);
    e[3] = static_cast<std::uint8_t>(length);
    return WriteEntrySector(drive, number);
}

int CSolvaneDir::ClearEntry(int drive, const CIXDirEntry& entry)
{
    return SetEntry(drive, entry.GetPosition(), kFreeKind, 0, 0);
}

// The pointer belongs to the directory and lasts until the next Read.
CIXDirEntry* CSolvaneDir::FindEntry(const std::string& name) const
{
    for (const auto& entry : m_entries)
        if (entry->GetName() == name)
            return entry.get();
    return nullptr;
}

CSolvane::CSolvane(const SettingsProfile* profile)
{
    if (profile)
        m_heights = SolvaneHeights::Load(*profile);
}

// Counts 16 sectors on side 0, then 16 on side 1, then moves to the next cylinder; sector ids
// start at 1. Sector 1270 is cylinder 39, head 1, id 7.
int CSolvane::ReadLogical(int drive, int sector, std::uint8_t* out)
{
    return ReadSector(
        out, drive, sector / (2 * kSectorsPerTrack), sector % kSectorsPerTrack + 1, (sector / kSectorsPerTrack) % 2);
}

int CSolvane::WriteLogical(int drive, int sector, const std::uint8_t* bytes)
{
    return WriteSector(
        bytes, drive, sector / (2 * kSectorsPerTrack), sector % kSectorsPerTrack + 1, (sector / kSectorsPerTrack) % 2);
}

int CSolvane::Format(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    LockDrive(drive);
    int status = DiskStatus::Ok;
    // A failure ends the loops rather than returning, so the drive is unlocked on that path too.
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders && !status; ++cylinder)
        for (int head = 0; head < FloppyImage::kHeads && !status; ++head)
            status = FormatTrack(drive, cylinder, head);
    Sector first = EmptyDirectorySector();
    first[0] = 1;
    first[1] = 1;
    first[2] = 0xFF;
    first[3] = 0xFF;
    const Sector empty = EmptyDirectorySector();
    for (int id = 1; id < kLabelId && !status; ++id)
        status = WriteSector(id == 1 ? first.data() : empty.data(), drive, kDirectoryCylinder, id, 0);
    if (!status)
        status = WriteSector(LabelSector().data(), drive, kDirectoryCylinder, kLabelId, 0);
    UnlockDrive(drive);
    // Replaces the directory in memory, which still describes the floppy's former contents.
    if (!status)
        m_dir.Read(drive);
    return status;
}

int CSolvane::DetectFormat(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    LockDrive(drive);
    Sector label{};
    const int status = ReadSector(label.data(), drive, kDirectoryCylinder, kLabelId, 0);
    UnlockDrive(drive);
    if (status)
        return status;
    return std::memcmp(label.data() + kFamilyMarkOffset, kFamilyMark, kFamilyMarkLength) == 0 ? DiskStatus::Detected
                                                                                              : 0;
}

// Returns the number of entries on success and the status on failure. The pointers stay owned by
// the directory and last until it is read again.
int CSolvane::ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries)
{
    entries.clear();
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    LockDrive(drive);
    const int status = m_dir.Read(drive);
    UnlockDrive(drive);
    if (status)
        return status;
    for (const auto& entry : m_dir.Entries())
        entries.push_back(entry.get());
    return static_cast<int>(entries.size());
}

int CSolvane::ReadDesign(int drive, std::vector<std::uint8_t>& /*expanded*/, std::vector<std::uint8_t>& condensed,
    const CIXDirEntry& entry, bool /*fromFile*/)
{
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    // Positions outside 1 to 999 are turned away before the lookup, since the entry address is
    // computed without a bounds check.
    const int first = entry.GetPosition() > 0 && entry.GetPosition() < CSolvaneDir::kEntries
        ? m_dir.FirstSector(entry.GetPosition())
        : -1;
    const int count = SectorsFor(static_cast<std::size_t>(std::max(entry.GetSize(), 0)));
    if (first < 0 || first + count > CSolvaneDir::kSectors)
        return DiskStatus::SectorNotFound;
    LockDrive(drive);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * CSolvaneDir::kSectorSize);
    for (int i = 0; i < count; ++i) {
        if (const int status = ReadLogical(drive, first + i, bytes.data() + i * CSolvaneDir::kSectorSize)) {
            UnlockDrive(drive);
            return status;
        }
    }
    UnlockDrive(drive);
    // Whole sectors are passed on; the padding after the end marker does no harm because decoding
    // stops at the marker.
    DecodeSolvaneDesign(bytes, condensed, entry.HasWideCoordinates());
    return DiskStatus::Ok;
}

// Frees the entry only; the design's data sectors are not touched. The position check keeps entry
// 0 and the label from being overwritten.
int CSolvane::DeleteDesign(int drive, const CIXDirEntry& entry)
{
    if (entry.GetPosition() <= 0 || entry.GetPosition() >= CSolvaneDir::kEntries)
        return DiskStatus::BadParameter;
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    LockDrive(drive);
    const int status = m_dir.ClearEntry(drive, entry);
    UnlockDrive(drive);
    return status;
}

bool CSolvane::IsValidName(const std::string& name)
{
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, error] = std::from_chars(name.data(), end, number);
    // Comparing ptr with end rejects trailing characters such as in "1001a", and the range
    // guarantees an entry number from 1 to 999.
    return error == std::errc{} && ptr == end && number >= kFirstNumber && number <= kLastNumber;
}

int CSolvane::ShowOptions(int /*drive*/, bool /*hideCancel*/)
{
    // The dialog gives back the values it shows when it closes, after Cancel too: those it started with or last
    // loaded from the defaults.
    CurrentDiskOptions().ShowSolvaneOptions(m_heights);
    return DiskStatus::Ok;
}

int CSolvane::WriteTargetDesign(int drive, int /*reserved*/, const std::string& name, bool /*toFile*/)
{
    if (!IsValidName(name))
        return DiskStatus::InvalidName;
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    if (const int status = m_dir.Read(drive))
        return status;
    if (const CIXDirEntry* existing = m_dir.FindEntry(name)) {
        if (!ConfirmReplace())
            return DiskStatus::Declined;
        // Clearing the old entry first frees its sectors, so the new version may reuse them.
        if (const int status = m_dir.ClearEntry(drive, *existing))
            return status;
        // Refreshes the list of entries, which still holds the cleared one; existing is invalid
        // from here on.
        if (const int status = m_dir.Read(drive))
            return status;
    }
    bool empty = true;
    for (const CDesign* design : TargetDesigns())
        empty = empty && design->Children().empty();
    if (empty)
        return 1;
    const std::vector<std::uint8_t> bytes = EncodeSolvaneDesign(TargetDesigns(), m_heights, TargetSettings());
    return WriteSectors(drive, std::stoi(name) - kNumberBase, bytes);
}

// Accepts at most 255 * 256 = 65280 bytes, the longest file an entry can describe.
int CSolvane::WriteSectors(int drive, int number, const std::vector<std::uint8_t>& bytes)
{
    const int count = SectorsFor(bytes.size());
    // The directory keeps a file's length in one byte.
    const std::optional<int> first = count <= kMaxLength ? m_dir.FindFreeRun(count) : std::nullopt;
    if (!first)
        return DiskStatus::DiskFull;
    LockDrive(drive);
    for (int i = 0; i < count; ++i) {
        // Starts as zeros, so the part of the last sector beyond the data is padded with 0.
        Sector data{};
        const std::size_t from = static_cast<std::size_t>(i) * data.size();
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), std::min(data.size(), bytes.size() - from),
            data.begin());
        if (const int status = WriteLogical(drive, *first + i, data.data())) {
            UnlockDrive(drive);
            return status;
        }
    }
    // The entry is written last, so a failed data write leaves no entry that points to incomplete
    // sectors.
    const int status = m_dir.SetEntry(drive, number, CSolvaneDir::kWrittenKind, *first, count);
    UnlockDrive(drive);
    return status;
}

} // namespace corvantia
