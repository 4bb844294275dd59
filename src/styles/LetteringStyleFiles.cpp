/*
 * Lists, loads and saves lettering styles in one folder and converts the older binary records.
 * Names pass through WithoutMark and IsPlainStyleName before StylePath turns them into a file path
 * that ignores case. Loading tries the ".ST2" archive first and falls back to the ".ST1" record,
 * which RecordReader decodes at fixed offsets. Conversion fills the stitch and letter parameters
 * first and derives the lettering parameters from them last. Saving builds the archive in memory
 * before it touches the file.
 */
#include "styles/LetteringStyleFiles.h"

#include "generator/params/ObjectTypeCodes.h"
#include "platform/files/FindIgnoringCase.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/LetteringParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleNames.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace corvantia {

namespace {

// Both extensions must stay in capitals, because ListStyles compares them with the upper-cased
// extension of each file.
constexpr const char* kCurrentExtension = ".ST2";
constexpr const char* kLegacyExtension = ".ST1";
constexpr const char* kNewerMark = " (ORU4)";
// Part A takes 90 bytes and part B 42, since its last float starts at 38: 90 + 42 = 132. ReadBytes
// uses this as an upper limit, so longer files are cut and shorter ones accepted.
constexpr std::size_t kLegacyRecordBytes = 132;
constexpr std::uint8_t kPartA = 7;
constexpr std::uint8_t kPartB = 6;
constexpr std::size_t kPartABytes = 90;
constexpr double kDegreesToRadians = 0.017453292;
constexpr double kHundred = 100.0;
constexpr double kTen = 10.0;
/// The alphabet name inside an ALP file.
constexpr std::size_t kAlpNameOffset = 22;
constexpr std::size_t kAlpNameBytes = 16;
/// Tie in and tie off; trim after a long connector.
constexpr std::uint32_t kTieFlags = 0x21;
constexpr std::uint32_t kTrimFlag = 0x10;
constexpr int kClosestPointCode = 301;
constexpr std::uint8_t kMonogramBit = 0x80;
constexpr int kMonogramLayout = 2;
constexpr int kOldArcBaseline = 3;
constexpr int kOldStraightBaseline = 2;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
double Rounded(double value)
{
    return std::floor(value + 0.5);
}

/// Little-endian values of the record; bytes past its end read as zeros.
class RecordReader {
public:
    RecordReader(std::span<const std::uint8_t> bytes, std::size_t base) : m_bytes(bytes), m_base(base) { }
    // The bounds check here covers the other readers, since they all fetch their bytes through
    // this method. A truncated record therefore yields zeros in its missing fields.
    std::uint8_t Byte(std::size_t at) const { return at + m_base < m_bytes.size() ? m_bytes[at + m_base] : 0; }
    std::int16_t Int16(std::size_t at) const
    {
        // The step through the unsigned type keeps the sign bit: the bytes FF FF give -1.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(Byte(at) | (Byte(at + 1) << 8)));
    }
    double Float(std::size_t at) const
    {
        const std::uint32_t bits
            = Byte(at) | (Byte(at + 1) << 8) | (Byte(at + 2) << 16) | (static_cast<std::uint32_t>(Byte(at + 3)) << 24);
        const float value = std::bit_cast<float>(bits);
        // Infinity and NaN become 0, so damaged bytes do not spread through the later scaling and
        // rounding.
        return std::isfinite(value) ? value : 0.0;
    }
    std::string Text(std::size_t at, std::size_t count) const
    {
        // Stops at the first zero byte or after count characters. As bytes past the end read as
        // zero, it also stops at the end of the record.
        std::string text;
        for (std::size_t i = 0; i < count && Byte(at + i) != 0; ++i)
            text.push_back(static_cast<char>(Byte(at + i)));
        return text;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_base;
};

// Returns at most the given number of bytes and fewer for a short file. A file that cannot be
// opened gives an empty vector, which LoadStyleFile takes as no style.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path, std::size_t most)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::vector<std::uint8_t> bytes(most);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(most));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Removes one mark at the very end, with case respected: "Rose (ORU3)" becomes "Rose". A mark
// elsewhere in the name stays.
std::string WithoutMark(std::string name, const char* mark)
{
    if (EndsWith(name, mark))
        name.resize(name.size() - std::string(mark).size());
    return name;
}

std::string Upper(std::string text)
{
    // The lambda takes unsigned char because toupper is undefined for negative values, which plain
    // char can hold for non-ASCII letters.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

/// The name in the ALP file of a legacy alphabet, found in the "alphabets" folder beside the styles folder; empty
/// when it cannot be read, and nothing when the styles folder is not named "styles".
std::optional<std::string> LegacyAlphabetName(const std::filesystem::path& styleFolder, const std::string& file)
{
    // A path that ends in a separator has an empty last part, so "x/styles/" is first reduced to
    // "x/styles".
    const std::filesystem::path folder = styleFolder.has_filename() ? styleFolder : styleFolder.parent_path();
    // An empty file name also gives nothing, and ConvertPartA then keeps the alphabet name it has.
    // An empty string, by contrast, overwrites that name.
    if (Upper(folder.filename().string()) != "STYLES" || file.empty())
        return std::nullopt;
    const auto found = FindIgnoringCase(folder.parent_path(), std::filesystem::path("alphabets") / (file + ".alp"));
    if (!found)
        return std::string();
    const std::vector<std::uint8_t> bytes = ReadBytes(*found, kAlpNameOffset + kAlpNameBytes);
    return RecordReader(bytes, 0).Text(kAlpNameOffset, kAlpNameBytes);
}

// Codes above 3 give -1 and so stay distinct from code 0, which means no underlay.
int UnderlayKindOf(std::uint8_t code)
{
    switch (code) {
    case 0:
        return UnderlayType::kNone;
    case 1:
        return UnderlayType::kZigzag;
    case 2:
        return UnderlayType::kEdgeWalk;
    case 3:
        return UnderlayType::kCentreWalk;
    default:
        return -1;
    }
}

void SetFlags(std::uint32_t& word, std::uint32_t bits, bool on)
{
    word = on ? word | bits : word & ~bits;
}

// Reads part A, whose offsets count from the start of the record. Values go straight into the
// defaults, so fields without a counterpart in the record keep what the caller passed in.
void ConvertPartA(const RecordReader& r, const std::filesystem::path& styleFolder, CPrjDefaults& defaults)
{
    CStitchParam& s = defaults.StitchParams;
    CLetterParam& l = defaults.LetterParam;
    s.m_nUnderlay1Type = UnderlayKindOf(r.Byte(5));
    s.m_nUnderlay2Type = UnderlayType::kNone;
    s.m_underlay1[CStitchParam::kUnderlayWidthPercent] = Rounded(r.Int16(6));
    // Rounds to tenths, which also removes float noise: a stored 4.2 reads as about 4.1999998 and
    // becomes 42 / 10 = 4.2.
    s.m_underlay1[CStitchParam::kUnderlaySpacing] = Rounded(r.Float(8) * kTen) / kTen;
    s.m_underlay1[CStitchParam::kUnderlayStitchLength] = Rounded(r.Int16(12));
    if (const std::optional<std::string> alphabet = LegacyAlphabetName(styleFolder, r.Text(14, 24)))
        l.m_strText = *alphabet;
    // Lengths in this record are a hundredth of the unit kept here: 2.5 becomes 250. The two
    // spacings below are scaled alike.
    l.m_dHeight = r.Float(38) * kHundred;
    l.m_dSlantAngle = r.Int16(42);
    s.m_dDensity = r.Float(44);
    s.m_dStitchLength = r.Int16(48);
    l.m_dHorizontalSpacing = r.Float(50) * kHundred;
    l.m_dVerticalSpacing = r.Float(54) * kHundred;
    // Stored as a difference from 100 percent: -10 becomes 90 and 5 becomes 105. The width below
    // works the same way.
    s.m_dLegacyPullComp = r.Int16(58) + kHundred;
    l.m_dWidthPercent = r.Int16(60) + kHundred;
    s.m_bShortStitch = r.Int16(62);
    // SetFlags changes just the given bits, so the tie and trim settings do not disturb each other
    // or the rest of LockFlags.
    SetFlags(defaults.LockFlags, kTieFlags, r.Int16(64) != 0);
    SetFlags(defaults.LockFlags, kTrimFlag, r.Int16(66) != 0);
    s.m_nStitchKind = r.Int16(68) != 0 ? ColumnKind::kFill : ColumnKind::kSatin;
    defaults.ColumnStitchLength = r.Int16(70);
    // The sequence starts at byte 72 and the next field read is at 84, so there is room for 12
    // entries.
    for (std::size_t i = 0; i < s.m_partitionSequence.size(); ++i)
        s.m_partitionSequence[i] = r.Byte(72 + i);
    l.SetConnectFlag(r.Int16(84) == kClosestPointCode ? 1 : 0);
}

// Reads part B, whose offsets count from its own start. The caller passes a reader with a matching
// base, so the same numbers work at 0 and at 90.
void ConvertPartB(const RecordReader& r, CLetterParam& l)
{
    int layout = r.Byte(5);
    // The monogram bit overrides the layout number beside it: 0x83 turns monogram mode on and
    // continues with layout 2, hence a straight baseline, although 3 alone would give an arc.
    if (layout & kMonogramBit) {
        l.m_bMonogramMode = 1;
        layout = kMonogramLayout;
    }
    l.m_nBaselineKind = layout == 3 || layout == 4 ? kOldArcBaseline : kOldStraightBaseline;
    // The stored sense is inverted: 0 means clockwise.
    l.m_bClockwise = r.Byte(6) == 0 ? 1 : 0;
    l.m_dBaselineAngle = CompassToRadians(r.Int16(8));
    l.m_dBaselineRadius = Rounded(r.Float(10) * kHundred);
    l.m_dLinePitch = Rounded(r.Float(14) * kHundred);
    // Three heights lie at 18, 22 and 26 and three densities at 30, 34 and 38. Heights are scaled
    // and rounded to whole units, densities rounded to tenths.
    for (std::size_t i = 0; i < 3; ++i) {
        l.m_monogramHeight[i] = Rounded(r.Float(18 + 4 * i) * kHundred);
        l.m_monogramDensity[i] = Rounded(r.Float(30 + 4 * i) * kTen) / kTen;
    }
}

} // namespace

double CompassToRadians(int degrees)
{
    // One turn is added to a negative angle, so input should lie within -360 to 360: -90 becomes
    // 270.
    const int a = degrees < 0 ? degrees + 360 : degrees;
    // Turns the angle to count anticlockwise from the right: 0 gives 90 degrees, 90 gives 0 and
    // 270 gives -180. Above 270 the other branch adds a turn, so 300 gives 150 and not -210.
    return (a > 270 ? 450 - a : 90 - a) * kDegreesToRadians;
}

// Part B is looked for behind part A when there is one and at the start otherwise. The defaults
// stay untouched when neither is recognized.
bool ConvertLegacyStyle(
    std::span<const std::uint8_t> record, const std::filesystem::path& styleFolder, CPrjDefaults& defaults)
{
    const RecordReader whole(record, 0);
    const bool partA = whole.Byte(0) == kPartA;
    const std::size_t partBAt = partA ? kPartABytes : 0;
    // In a record too short to reach byte 90 this reads zero, which is not the mark of part B, so
    // part A is converted alone.
    const bool partB = whole.Byte(partBAt) == kPartB;
    if (!partA && !partB)
        return false;
    if (partA)
        ConvertPartA(whole, styleFolder, defaults);
    if (partB)
        ConvertPartB(RecordReader(record, partBAt), defaults.LetterParam);
    // Must come last, because it reads the letter parameters that both parts have just filled.
    ConvertLetterParam(defaults.LetterParam, defaults.LetteringParams);
    return true;
}

CLetteringStyleFolder::CLetteringStyleFolder(std::filesystem::path folder) : m_folder(std::move(folder))
{
    if (m_folder.empty())
        m_folder = CurrentHost().UserFolder(DataKind::Styles, false);
}

// Prefers an existing file whose name differs only in case. Saving "Rose" thus replaces "rose.st2"
// where the file system would otherwise keep two files. Without a match it gives the path for a
// new file.
std::filesystem::path CLetteringStyleFolder::StylePath(const std::string& name, const char* extension) const
{
    const std::string file = name + extension;
    if (const auto found = FindIgnoringCase(m_folder, file))
        return *found;
    return m_folder / file;
}

bool CLetteringStyleFolder::ListStyles()
{
    m_names.clear();
    std::error_code error;
    // With the error code, a folder that is missing or cannot be opened gives an empty loop
    // instead of an exception, and the method returns false.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        const std::filesystem::path& path = entry.path();
        const std::string extension = Upper(path.extension().string());
        if (extension == kCurrentExtension)
            m_names.push_back(path.stem().string());
        else if (extension == kLegacyExtension)
            m_names.push_back(path.stem().string() + kLegacyMark);
    }
    // Plain string order puts capitals before small letters. Where both files exist, "Rose" comes
    // before "Rose (ORU3)".
    std::sort(m_names.begin(), m_names.end());
    return !m_names.empty();
}

// The ".ST2" lookup still includes a trailing " (ORU3)", which is dropped only for the ".ST1"
// lookup. A name without a mark can therefore also reach a ".ST1" file when no ".ST2" file opens.
int CLetteringStyleFolder::LoadStyleFile(const std::string& given, CPrjDefaults& defaults) const
{
    const std::string name = WithoutMark(given, kNewerMark);
    if (IsPlainStyleName(name)) {
        CDiskFile file;
        if (file.Open(StylePath(name, kCurrentExtension), CDiskFile::Mode::read)) {
            CArchive ar(&file, CArchive::load);
            std::unique_ptr<CPrjDefaults> read(ar.ReadOwnedObjectOf<CPrjDefaults>());
            if (!read)
                throw CArchiveException(CArchiveException::badClass, "lettering style: no defaults in the file");
            // The style is read into an object of its own first, so an exception during reading
            // leaves the caller's defaults unchanged.
            defaults = *read;
            return StyleLoad::kCurrent;
        }
    }
    const std::string legacy = WithoutMark(name, kLegacyMark);
    if (!IsPlainStyleName(legacy))
        return StyleLoad::kNotFound;
    const std::vector<std::uint8_t> record = ReadBytes(StylePath(legacy, kLegacyExtension), kLegacyRecordBytes);
    if (record.empty())
        return StyleLoad::kNotFound;
    ConvertLegacyStyle(record, m_folder, defaults);
    return StyleLoad::kLegacy;
}

bool CLetteringStyleFolder::SaveStyleFile(const std::string& given, const CPrjDefaults& defaults) const
{
    const std::string name = WithoutMark(given, kLegacyMark);
    if (!IsPlainStyleName(name))
        return false;
    // Archiving to memory first means that an error while storing leaves an existing style file as
    // it was.
    CMemFile file;
    {
        // The inner block ends the archive's life before the bytes are taken, and Close comes
        // first so that they are complete.
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&defaults);
        ar.Close();
    }
    const auto& bytes = file.Bytes();
    return WriteFileAtomically(
        StylePath(name, kCurrentExtension), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

std::filesystem::path CLetteringStyleFolder::SavedStylePath(const std::string& given) const
{
    const std::string name = WithoutMark(given, kLegacyMark);
    // A name that is not plain is joined without a search of the folder. The path then serves for
    // display, since SaveStyleFile refuses such a name.
    if (!IsPlainStyleName(name))
        return m_folder / (name + kCurrentExtension);
    return StylePath(name, kCurrentExtension);
}

bool CLetteringStyleFolder::StyleExists(const std::string& given) const
{
    // WithoutMark looks only at the end of the name, so the order counts: "Rose (ORU3) (ORU4)"
    // loses both marks this way round.
    const std::string name = WithoutMark(WithoutMark(given, kNewerMark), kLegacyMark);
    if (!IsPlainStyleName(name))
        return false;
    std::error_code error;
    for (const char* extension : {kCurrentExtension, kLegacyExtension})
        if (std::filesystem::is_regular_file(StylePath(name, extension), error))
            return true;
    return false;
}

} // namespace corvantia
