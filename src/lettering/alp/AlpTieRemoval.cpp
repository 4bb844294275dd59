/*
 * Takes the tie stitches out of letter files of the oldest form, in place, after a backup. A
 * file's bytes are read into letters; each letter's relative 4-byte points become condensed
 * records with absolute positions, tie stitches are marked and deleted in a working copy, and the
 * points are built again from what is left. The header must be marked as processed before the
 * bytes are written, because writing uses one fixed layout whatever the header says. The free
 * functions at the end list the candidate files, run this sequence on one file and copy backups
 * back.
 */
#include "lettering/alp/AlpTieRemoval.h"

#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace corvantia {

namespace {

constexpr std::uint8_t kStitchByte = 0x80;
constexpr std::uint8_t kOrdinaryStitch = 0x81;
// Keeps bit 7 and the low three bits of a record's first byte and drops the flags between them:
// 0xE1, an ordinary stitch with both coordinates negative, gives 0x81.
constexpr std::uint8_t kKindMask = 0x87;
constexpr std::uint8_t kNegativeX = 0x40;
constexpr std::uint8_t kNegativeY = 0x20;
constexpr std::uint8_t kHighX = 0x10;
constexpr std::uint8_t kHighY = 0x08;
// Set in a record's second byte, unlike kStitchByte, which has the same value in the first.
constexpr std::uint8_t kMarked = 0x80;
constexpr int kOffsetOpcode = 5;
constexpr int kFunctionOpcode = 7;
constexpr int kNeedleUp = 9;
constexpr int kNormalStitch = 10;
constexpr double kDistanceDivisor = 6.0;
constexpr int kFileScale = 3048;
constexpr std::size_t kIndexOffset = 100;
constexpr std::size_t kWideEntry = 6;
constexpr std::size_t kNarrowEntry = 4;
constexpr std::size_t kExtraBlock = 8;
constexpr std::size_t kNameEnd = 38;
constexpr std::size_t kBlankBytes = 36;
constexpr int kTextUnhandledFunction = 36377;
constexpr int kTextUnhandledOpcode = 36378;

/// Function codes by how their parameters travel.
bool IsPlainFunction(int code)
{
    // The three groups steer both ConvertPoint and Rebuild, so a code moved between them changes
    // what is read and what is written back. These carry no parameter; a code in no group is
    // reported and dropped.
    return code == 6 || code == 8 || code == 9 || code == 10 || code == 11 || code == 12 || code == 15 || code == 30
        || code == 45;
}
bool IsDataFunction(int code)
{
    // These keep the 5-bit value and both data bytes.
    return code == 7 || code == 13 || code == 19 || code == 20 || code == 24 || code == 46 || code == 63 || code == 73;
}
bool IsValueFunction(int code)
{
    // These keep the 5-bit value alone.
    return code == 21 || code == 22;
}
// Its 5-bit value is stored less 96 as a byte: 3 becomes 163, and Rebuild gets the 3 back as 163 &
// 0x1F.
constexpr int kShiftedValueFunction = 53;

/// A 14-bit two's-complement value.
int Signed14(int value)
{
    // 0x1FFF stays 8191, 0x2000 becomes -8192 and 0x3FFF becomes -1.
    value &= 0x3FFF;
    return value >= 0x2000 ? value - 0x4000 : value;
}

int Opcode(const CAlpLetter::PointRecord& p)
{
    // The top two bits of each of the first two bytes form a number from 0 to 15: 0x40 and 0xC9
    // give (1 << 2) | 3 = 7, a function.
    return ((p[0] >> 6) << 2) | (p[1] >> 6);
}

/// The text with each "%d" replaced by the next of the numbers.
void Report(int textId, std::initializer_list<int> numbers)
{
    std::string text = LookupText(textId);
    // Each number fills the first "%d" still left, so the order of the list matters; numbers
    // without a placeholder are dropped.
    for (int number : numbers)
        if (const std::size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(number));
    CurrentPrompts().Tell(text, PromptIcon::Warning);
}

/// The absolute position of a condensed stitch record, sign and magnitude.
std::pair<int, int> PositionOf(const DavRecord& r)
{
    // A coordinate has seven bits in each of two bytes, with bit 14 and the sign held in the first
    // byte of the record. Bytes 2 and 44 give 2 * 128 + 44 = 300, or -300 with the sign flag. The
    // 0x7F mask also hides a tie mark.
    int x = ((r[1] & 0x7F) << 7) | (r[2] & 0x7F);
    int y = ((r[3] & 0x7F) << 7) | (r[4] & 0x7F);
    if (r[0] & kHighX)
        x |= 1 << 14;
    if (r[0] & kHighY)
        y |= 1 << 14;
    return {r[0] & kNegativeX ? -x : x, r[0] & kNegativeY ? -y : y};
}

bool IsStitchLike(const DavRecord& r)
{
    const int kind = r[0] & kKindMask;
    return kind >= kOrdinaryStitch && kind <= kOrdinaryStitch + 3;
}

bool IsOrdinary(const DavRecord& r)
{
    return (r[0] & kKindMask) == kOrdinaryStitch;
}

std::uint16_t Big16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Reading past the end gives zero, here and for the missing bytes in Little.
    return at + 1 < bytes.size() ? static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]) : 0;
}
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(at + i < bytes.size() ? bytes[at + i] : 0) << (8 * i);
    return value;
}
void PutBig16(std::vector<std::uint8_t>& out, int value)
{
    // A negative value goes out in two's complement: -2 becomes FF FE, which Read turns back
    // through its cast to 16 bits.
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
void PutLittle(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

bool IsOldestLetterFile(const std::filesystem::path& path)
{
    std::string name = path.filename().string();
    if (name.size() < 3)
        return false;
    std::string last = name.substr(name.size() - 3);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::toupper(c); });
    return last == "ALP" || last == "TOP" || last == "CEN";
}

bool CAlpLetter::ConvertPoint(const PointRecord& p, DavRecord& out)
{
    const int opcode = Opcode(p);
    if (opcode >= 1 && opcode <= 4) {
        int dx = Signed14(((p[0] & 0x3F) << 8) | p[2]);
        int dy = Signed14(((p[1] & 0x3F) << 8) | p[3]);
        // A waiting offset moves only the next stitch and is then used up; functions in between
        // leave it waiting.
        if (m_pending) {
            dx += m_pendingX;
            dy += m_pendingY;
            m_pending = false;
        }
        m_x = static_cast<std::int16_t>(m_x + dx);
        m_y = static_cast<std::int16_t>(m_y + dy);
        const int ax = std::abs(m_x) & 0x3FFF;
        const int ay = std::abs(m_y) & 0x3FFF;
        out = {
            static_cast<std::uint8_t>(kStitchByte + opcode + (m_x < 0 ? kNegativeX : 0) + (m_y < 0 ? kNegativeY : 0)),
            static_cast<std::uint8_t>(ax >> 7), static_cast<std::uint8_t>(ax & 0x7F),
            static_cast<std::uint8_t>(ay >> 7), static_cast<std::uint8_t>(ay & 0x7F)};
        return true;
    }
    if (opcode == kOffsetOpcode) {
        const int dx = Signed14(((p[0] & 0x3F) << 8) | p[2]);
        const int dy = Signed14(((p[1] & 0x3F) << 8) | p[3]);
        // Offsets in a row add up. None gets a record of its own, so its movement survives only in
        // the absolute position of the stitch after it.
        m_pendingX = m_pending ? m_pendingX + dx : dx;
        m_pendingY = m_pending ? m_pendingY + dy : dy;
        m_pending = true;
        return false;
    }
    // Opcodes 0, 6 and 8 to 15 end here; position and waiting offset stay as they were.
    if (opcode != kFunctionOpcode) {
        Report(kTextUnhandledOpcode, {opcode});
        return false;
    }
    // Bit 6 of the function code sits in bit 5 of the first byte: 0x60 and 0xC9 give 9 + 64 = 73.
    const int code = (p[1] & 0x3F) + ((p[0] >> 5) & 1) * 64;
    const int value = p[0] & 0x1F;
    // The low data byte comes first in a point record but last in a condensed one: bytes 5 and 2
    // make 261, stored as 2 and then 5.
    const int data = p[2] + 128 * p[3];
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
    if (IsPlainFunction(code))
        out = {alp::FunctionByte, byte(code), 0, 0, 0};
    else if (IsDataFunction(code))
        out = {alp::FunctionByte, byte(code), byte(value), byte((data / 128) & 0x7F), byte(p[2] & 0x7F)};
    else if (IsValueFunction(code))
        out = {alp::FunctionByte, byte(code), byte(value), 0, 0};
    else if (code == kShiftedValueFunction)
        out = {alp::FunctionByte, byte(code), byte(value - 96), byte(data & 0xFF), 0};
    else {
        Report(kTextUnhandledFunction, {code, value, data});
        return false;
    }
    return true;
}

void CAlpLetter::BuildCondensed()
{
    // The first point is relative to (0, 0); a position or offset left from an earlier run would
    // shift the whole letter.
    m_x = m_y = m_pendingX = m_pendingY = 0;
    m_pending = false;
    condensed.clear();
    for (const PointRecord& point : points) {
        DavRecord record{};
        if (ConvertPoint(point, record))
            condensed.push_back(record);
    }
    work = condensed;
}

double CAlpLetter::Distance(std::size_t a, std::size_t b) const
{
    const auto [ax, ay] = PositionOf(work[a]);
    const auto [bx, by] = PositionOf(work[b]);
    // With the default threshold of 35, two stitches count as close when they are less than 210
    // file units apart.
    return std::hypot(static_cast<double>(ax - bx), static_cast<double>(ay - by)) / kDistanceDivisor;
}

void CAlpLetter::MarkTieIn(std::size_t a)
{
    // The window slides one stitch at a time, and the size test must come first. With x at 0, 30,
    // 0, 30, 600, 1200 and y at 0, the first step marks records 0 to 2 and the second marks 3;
    // then 0 and 600 are 100 apart and it stops. The fourth stitch is required but not marked, so
    // the last stitch of an ordinary run outlives this loop.
    while (a + 3 < work.size() && IsOrdinary(work[a]) && IsOrdinary(work[a + 1]) && IsOrdinary(work[a + 2])
        && IsOrdinary(work[a + 3]) && Distance(a, a + 2) < m_threshold) {
        for (std::size_t i = a; i <= a + 2; ++i)
            work[i][1] |= kMarked;
        ++a;
    }
}

void CAlpLetter::MarkTieOff(std::size_t a)
{
    // The same window moving backwards. Stopping below 3 keeps the unsigned a - 2 from wrapping
    // and means that record 0 is never marked here.
    while (a >= 3 && a < work.size() && IsOrdinary(work[a]) && IsOrdinary(work[a - 1]) && IsOrdinary(work[a - 2])
        && Distance(a, a - 2) < m_threshold) {
        for (std::size_t i = a - 2; i <= a; ++i)
            work[i][1] |= kMarked;
        --a;
    }
}

void CAlpLetter::RemoveTies(double threshold)
{
    m_threshold = threshold;
    // Marking sets bit 7 of a record's second byte, which neither a position nor a function code uses; the
    // distances are read without it.
    const std::size_t count = work.size();
    // Ties are only marked during the scan; erasing at once would shift the indexes that the scan
    // and both marking loops rely on.
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0 && (work[i][0] & kKindMask) == kOrdinaryStitch)
            MarkTieIn(0);
        if (work[i][0] == alp::FunctionByte) {
            const int code = work[i][1] & 0x7F;
            // A needle-up among the first seven records starts no tie-off search.
            if (code == kNeedleUp && i > 6)
                MarkTieOff(i - 1);
            else if (code == kNormalStitch)
                MarkTieIn(i + 1);
        }
    }
    // Starts at the last record but one, so the final record is never a candidate.
    if (count >= 2)
        MarkTieOff(count - 2);
    std::erase_if(work, [](const DavRecord& r) { return (r[1] & kMarked) != 0; });
}

void CAlpLetter::Rebuild(int height)
{
    // From here the letter's points no longer match its condensed list, which stays as read.
    points.clear();
    bool first = true;
    int lastX = 0, lastY = 0;
    for (const DavRecord& r : work) {
        if (IsStitchLike(r)) {
            auto [x, y] = PositionOf(r);
            // Scaling is done on absolute positions, so the rounding of one stitch does not add up
            // over the following ones. At height 3048 nothing changes, at 1524 positions double;
            // height must not be zero.
            x = static_cast<std::int16_t>(x * kFileScale / height);
            y = static_cast<std::int16_t>(y * kFileScale / height);
            const int dx = first ? x : x - lastX;
            const int dy = first ? y : y - lastY;
            first = false;
            lastX = x;
            lastY = y;
            const int opcode = r[0] & 0x07;
            // The differences are stored as the low 14 bits in two's complement: -300 is 0x3ED4,
            // split into 0x3E and 0xD4, and Signed14 makes it -300 again.
            points.push_back({static_cast<std::uint8_t>(((dx >> 8) & 0x3F) + 0x40 * ((opcode >> 2) & 1)),
                static_cast<std::uint8_t>(((dy >> 8) & 0x3F) + 64 * (opcode & 3)), static_cast<std::uint8_t>(dx & 0xFF),
                static_cast<std::uint8_t>(dy & 0xFF)});
        } else if (r[0] == alp::FunctionByte) {
            // Reverses the packing in ConvertPoint: halving the code moves its bit 6 to bit 5, so
            // 73 gives 0x20 in the first byte and 0xC9 in the second.
            const int g = r[1] & 0x7F;
            const bool data = IsDataFunction(g);
            const bool value = data || IsValueFunction(g) || g == kShiftedValueFunction;
            points.push_back({static_cast<std::uint8_t>(0x40 + ((g / 2) & 0x20) + (value ? (r[2] & 0x1F) : 0)),
                static_cast<std::uint8_t>(0xC0 + (g & 0x3F)), data ? r[4] : std::uint8_t{0},
                data ? r[3] : std::uint8_t{0}});
        }
    }
    // Stays at zero when the working copy holds no stitch.
    endX = static_cast<std::int16_t>(lastX);
    endY = static_cast<std::int16_t>(lastY);
}

bool CAlphabetFile::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Read(bytes);
}

bool CAlphabetFile::Read(std::span<const std::uint8_t> bytes)
{
    m_letters.clear();
    if (bytes.size() < kHeaderBytes)
        return false;
    std::copy_n(bytes.begin(), kHeaderBytes, m_header.begin());
    const int count = Big16(bytes, 84);
    const int first = Big16(bytes, 86);
    const std::size_t entry = (m_header[89] & 0x04) ? kWideEntry : kNarrowEntry;
    // Each of the two flags puts eight more bytes between a letter's end point and its first point
    // record.
    const std::size_t skip = ((m_header[88] & 0x20) ? kExtraBlock : 0) + ((m_header[88] & 0x40) ? kExtraBlock : 0);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = kIndexOffset + static_cast<std::size_t>(i) * entry;
        // A cut-off index ends the loop, but the letters found so far are kept and the read still
        // succeeds.
        if (at + entry > bytes.size())
            break;
        const std::size_t offsetBytes = entry == kWideEntry ? 4 : 2;
        const std::size_t offset = Little(bytes, at, offsetBytes);
        // Index entries are little-endian, while the header numbers and the end point are
        // big-endian.
        const std::size_t pointCount = Little(bytes, at + offsetBytes, 2);
        if (pointCount == 0)
            continue;
        // A letter whose records lie past the end of the file is damaged and left out.
        if (offset + 4 + skip + pointCount * 4 > bytes.size())
            continue;
        CAlpLetter letter;
        // The code comes from the place in the index, so skipped entries leave gaps in the codes.
        letter.code = first + i;
        letter.endX = static_cast<std::int16_t>(Big16(bytes, offset));
        letter.endY = static_cast<std::int16_t>(Big16(bytes, offset + 2));
        const std::size_t records = offset + 4 + skip;
        for (std::size_t p = 0; p < pointCount; ++p)
            letter.points.push_back({bytes[records + 4 * p], bytes[records + 4 * p + 1], bytes[records + 4 * p + 2],
                bytes[records + 4 * p + 3]});
        letter.BuildCondensed();
        m_letters.push_back(std::move(letter));
    }
    return true;
}

bool CAlphabetFile::IsProcessed() const
{
    return (m_header[90] & 0x01) != 0;
}

void CAlphabetFile::MarkProcessed()
{
    // Clears the two extra-block flags, among others, and the next line selects 6-byte entries.
    // Bytes writes just that layout, so without this call Read would misplace the letters of the
    // new file.
    m_header[88] &= 0x83;
    m_header[89] |= 0x04;
    m_header[90] |= 0x01;
}

void CAlphabetFile::ProcessLetters()
{
    for (CAlpLetter& letter : m_letters) {
        // Starting from the condensed list again makes a repeated call give the same points
        // instead of thinning them further.
        letter.work = letter.condensed;
        letter.RemoveTies();
        letter.Rebuild(kReferenceHeight);
    }
}

std::vector<std::uint8_t> CAlphabetFile::Bytes() const
{
    // The pieces up to the index add up to 100 bytes, which is kIndexOffset, where Read expects
    // the index; a change in one length must be balanced in another.
    std::vector<std::uint8_t> out(m_header.begin(), m_header.begin() + 20);
    out.push_back(0);
    out.push_back(2);
    out.insert(out.end(), m_header.begin() + 22, m_header.begin() + kNameEnd);
    out.insert(out.end(), kBlankBytes, ' ');
    out.push_back(m_header[74]);
    out.push_back(m_header[75]);
    out.insert(out.end(), m_header.begin() + 76, m_header.begin() + 84);
    const int first = m_letters.empty() ? 0 : m_letters.front().code;
    // Relies on letters in ascending code order, as Read leaves them. Codes 65, 66 and 68 give 4
    // entries; the one for 67 stays zero, and Read skips it for having no points.
    const int count = m_letters.empty() ? 0 : m_letters.back().code - first + 1;
    PutBig16(out, count);
    PutBig16(out, first);
    out.insert(out.end(), m_header.begin() + 88, m_header.begin() + 92);
    out.insert(out.end(), 8, 0);
    const std::size_t index = out.size();
    out.resize(index + static_cast<std::size_t>(count) * kWideEntry, 0);
    for (const CAlpLetter& letter : m_letters) {
        const std::size_t entry = index + static_cast<std::size_t>(letter.code - first) * kWideEntry;
        // The offset is the current end of the output, so it must be taken before the letter's own
        // bytes are appended.
        PutLittle(out, entry, static_cast<std::uint32_t>(out.size()), 4);
        PutLittle(out, entry + 4, static_cast<std::uint32_t>(letter.points.size()), 2);
        PutBig16(out, letter.endX);
        PutBig16(out, letter.endY);
        for (const auto& point : letter.points)
            out.insert(out.end(), point.begin(), point.end());
    }
    return out;
}

std::filesystem::path AlphabetBackupFolder(const std::filesystem::path& alphabetFolder)
{
    return alphabetFolder / "BAK";
}

namespace {

std::vector<std::filesystem::path> LetterFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Looks at the folder itself and not below it, so the backups are not listed with the
    // alphabet's files. A folder that does not exist gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && IsOldestLetterFile(entry.path()))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the list stable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<std::filesystem::path> FilesWithTies(const std::filesystem::path& alphabetFolder)
{
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& path : LetterFilesIn(alphabetFolder)) {
        std::ifstream in(path, std::ios::binary);
        std::array<char, CAlphabetFile::kHeaderBytes> header{};
        // Tests the same bit as IsProcessed from the header alone; a file shorter than the header
        // is left out.
        if (in.read(header.data(), header.size()) && (header[90] & 0x01) == 0)
            files.push_back(path);
    }
    return files;
}

bool RemoveTiesFromFile(const std::filesystem::path& file)
{
    std::error_code error;
    // The backup is made before anything is read, so it stays behind even when the file turns out
    // to hold no letters.
    const std::filesystem::path backups = AlphabetBackupFolder(file.parent_path());
    std::filesystem::create_directories(backups, error);
    const std::filesystem::path backup = backups / file.filename();
    // The first backup holds the file as it came; a later run never replaces it.
    if (!std::filesystem::exists(backup, error) && !std::filesystem::copy_file(file, backup, error))
        return false;
    CAlphabetFile letters;
    if (!letters.Read(file) || letters.Letters().empty())
        return false;
    // Both steps must come before Write, one for the header and one for the points.
    letters.MarkProcessed();
    letters.ProcessLetters();
    return letters.Write(file);
}

std::vector<std::filesystem::path> BackedUpFiles(const std::filesystem::path& alphabetFolder)
{
    return LetterFilesIn(AlphabetBackupFolder(alphabetFolder));
}

bool RestoreBackedUpFile(const std::filesystem::path& backup, const std::filesystem::path& alphabetFolder)
{
    std::error_code error;
    // Brings back the header too, so a file backed up before processing is listed by FilesWithTies
    // again.
    return std::filesystem::copy_file(
        backup, alphabetFolder / backup.filename(), std::filesystem::copy_options::overwrite_existing, error);
}

bool CAlphabetFile::Write(const std::filesystem::path& path) const
{
    const std::vector<std::uint8_t> bytes = Bytes();
    // An empty result from the atomic write counts as success.
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

} // namespace corvantia
