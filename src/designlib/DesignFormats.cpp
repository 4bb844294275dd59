/*
 * Moves designs between a COru4Doc and files or byte buffers, choosing the reader or writer by
 * lower-cased extension for files and by format code for buffers. DST, FDR, FMC and ZSK buffers
 * are first decoded to the record bytes of EXP, so they share ImportExpBytes and its fault check.
 * A ztr stream wraps the same bytes in tagged blocks, and WriteZtrStream and ReadZtrStream must
 * agree on how block lengths are counted. Pattern files go through CBelrodSHCFile instead.
 */
#include "designlib/DesignFormats.h"

#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/shc/ShcPatternFile.h"
#include "document/Oru4Doc.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "formats/io/StitchFileIO.h"
#include "formats/zsk/ZskStitchData.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "platform/graphics/ColorRef.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace corvantia {

namespace {

constexpr std::size_t kDstHeaderBytes = 512;
constexpr char kColorTag[] = "PLIT";
constexpr char kStitchTag[] = "MBYT";
// The tag arrays also hold a terminating zero, so copies and comparisons go by this count, not by
// sizeof, which would be 5.
constexpr std::size_t kTagBytes = 4;

/// The extensions of the files the document reads itself, and of those it writes as machine files.
constexpr std::array<std::string_view, 7> kDocumentReads = {"ziv", "dav", "exp", "dst", "fdr", "fmc", "zsk"};
constexpr std::array<std::string_view, 6> kDocumentExports = {"dav", "exp", "dst", "fdr", "fmc", "zsk"};

template <std::size_t N> bool IsOneOf(std::string_view extension, const std::array<std::string_view, N>& extensions)
{
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Gives "dst" for "Rose.DST" and an empty string for a name without an extension, which then
// matches no format.
std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

/// The bytes of the ".exp" file that the document writes: a colour change between objects sewn in other colours,
/// and moves longer than a record split into jumps.
std::vector<std::uint8_t> DesignExpBytes(COru4Doc& document)
{
    return WriteExpBytes(document.CollectStitches());
}

bool ImportExpBytes(COru4Doc& document, std::span<const std::uint8_t> bytes)
{
    std::vector<CExpandedPoint> stitches;
    // The whole buffer is parsed before any stitch is handed to the document, so a fault adds
    // nothing from it.
    if (ReadExpStitches(bytes, stitches) != ExpReadFault::None)
        return false;
    return document.ImportStitchList(std::move(stitches), false);
}

// Least significant byte first, whatever the machine's own order: 18 goes out as 18, 0, 0, 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

/// Each colour of a pattern file takes the palette entry of its needle pattern, pattern 1 the first; bore colours
/// leave their borers as they are.
void GivePatternColours(
    const std::vector<std::unique_ptr<CDesign>>& groups, const std::vector<int>& colours, const COru4Palette& palette)
{
    const int entries = palette.GetArraySize();
    // An empty palette would make the modulo below divide by zero, and an empty colour list would
    // make size() - 1 wrap.
    if (entries == 0 || colours.empty())
        return;
    // Counts on across the groups, so a group starts in the colour the one before it ended with.
    // With colours {3, 5}, children before the first change take pattern 3 and those after it
    // pattern 5, even after further changes.
    std::size_t block = 0;
    for (const auto& group : groups) {
        for (const auto& child : group->Children()) {
            if (child->ObjectType() == ObjectTypeCode::kColorChange) {
                block = std::min(block + 1, colours.size() - 1);
                continue;
            }
            const int pattern = colours[block];
            // Either test is enough: a bore block is passed over whole, and a borer inside a
            // thread block keeps its own colour.
            if (pattern == designlib::CBelrodSHCFile::kBoreColour || dynamic_cast<const CBorer*>(child.get()))
                continue;
            // Pattern numbers wrap round the palette: with 10 entries, pattern 3 takes entry 2 and
            // pattern 12 takes entry 1. Zero falls to entry 0.
            const CPaletteColor& entry = palette.Entry(std::max(pattern - 1, 0) % entries);
            CColorInfo colour;
            colour.m_nColor = entry.m_nColor;
            colour.m_strName = entry.m_strName;
            colour.m_strType = entry.m_strChart;
            colour.m_nCode = entry.m_nCode;
            // This is the block's place in the colour list, not the palette entry, so two blocks
            // with the same pattern get different indices.
            colour.m_nColorIndex = static_cast<int>(block);
            child->SetColorInfo(&colour, 0);
        }
    }
}

/// A schiffli pattern file, its program carried out into design groups.
bool ImportPatternFile(COru4Doc& document, const std::filesystem::path& path)
{
    designlib::CBelrodSHCFile file(&document);
    std::vector<std::unique_ptr<CDesign>> groups;
    std::vector<int> colours;
    if (!file.Load(path) || !file.Read(groups, colours))
        return false;
    GivePatternColours(groups, colours, document.Project().palette);
    for (auto& group : groups)
        document.InsertDesign(false, std::move(group));
    return true;
}

} // namespace

bool IsOrdinaryFile(const std::filesystem::path& path)
{
    // The error_code overload answers false for a missing path instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool ImportDesignFile(COru4Doc& document, const std::filesystem::path& path)
{
    // Has to come before the file test, which would refuse an empty path.
    if (path.empty()) {
        document.InsertDesign(false, std::make_unique<CDesign>(0));
        return true;
    }
    if (!IsOrdinaryFile(path))
        return false;
    const std::string extension = LowerExtension(path);
    if (IsOneOf(extension, kDocumentReads))
        return document.ImportFile(path);
    if (extension == "pat")
        return ImportPatternFile(document, path);
    if (extension == "ztr") {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        return !bytes.empty() && ReadZtrStream(document, bytes);
    }
    return false;
}

bool ReadDesignBuffer(COru4Doc& document, std::span<const std::uint8_t> data, int format)
{
    switch (format) {
    case CORV_FORMAT_EXP:
        return ImportExpBytes(document, data);
    case CORV_FORMAT_DAV:
        return document.ImportCondensedBytes(data, false);
    case CORV_FORMAT_DST:
        // The size test refuses a buffer that is nothing but header, and runs first because
        // subspan must not start past the end.
        return data.size() > kDstHeaderBytes && ImportExpBytes(document, DecodeDst(data.subspan(kDstHeaderBytes)));
    case CORV_FORMAT_FDR:
        return ImportExpBytes(document, DecodeFdrDesign(data));
    case CORV_FORMAT_FMC:
        return ImportExpBytes(document, DecodeFmcDesign(data));
    case CORV_FORMAT_ZSK:
        return ImportExpBytes(document, DecodeZskDesign(data, nullptr));
    case CORV_FORMAT_ZTR:
        return ReadZtrStream(document, data);
    case CORV_FORMAT_NATIVE: {
        // Read into a local project, so that a failed read does not replace the one the document
        // holds.
        NativeProject project;
        if (!ReadNativeDesignFile(
                std::vector<std::uint8_t>(data.begin(), data.end()), project, nullptr, &document.GetPrjDefaults()))
            return false;
        document.ReplaceProject(std::move(project));
        return true;
    }
    default:
        return false;
    }
}

std::vector<std::uint8_t> WriteZtrStream(COru4Doc& document)
{
    CStatusInfo status;
    CollectDesignStatus(document, status);
    const int count = static_cast<int>(status.m_colors.size());
    const COru4Palette& palette = document.Project().palette;
    std::vector<std::uint8_t> out(kColorTag, kColorTag + kTagBytes);
    // The length covers itself (4), the count (2) and four bytes per colour: three colours give
    // 18, with 14 bytes after the length field.
    PutU32(out, static_cast<std::uint32_t>(4 * count + 6));
    out.push_back(static_cast<std::uint8_t>(count));
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    for (int i = 0; i < count; ++i) {
        // Positions past the palette's end are written as white, so the number of entries still
        // matches the count.
        const auto colour = static_cast<ColorRef>(i < palette.GetArraySize() ? palette.GetColor(i) : kWhite);
        out.insert(out.end(), {static_cast<std::uint8_t>(i), RedOf(colour), GreenOf(colour), BlueOf(colour)});
    }
    const std::vector<std::uint8_t> stitches = DesignExpBytes(document);
    out.insert(out.end(), kStitchTag, kStitchTag + kTagBytes);
    PutU32(out, static_cast<std::uint32_t>(stitches.size() + 4));
    out.insert(out.end(), stitches.begin(), stitches.end());
    return out;
}

bool ReadZtrStream(COru4Doc& document, std::span<const std::uint8_t> data)
{
    bool read = false;
    std::size_t at = 0;
    // Each block is checked against the bytes left before it is passed, so this subtraction cannot
    // wrap. Fewer than eight trailing bytes end the walk without an error.
    while (data.size() - at >= kTagBytes + 4) {
        const std::uint8_t* tag = data.data() + at;
        const std::uint32_t length = GetU32(tag + kTagBytes);
        at += kTagBytes + 4;
        if (std::memcmp(tag, kStitchTag, kTagBytes) == 0) {
            // The length counts its own four bytes as well.
            if (length < 4 || length - 4 > data.size() - at)
                break;
            // The import stands left of the || so that it runs for each stitch block reached; the
            // other way round, the first success would skip the later ones.
            read = ImportExpBytes(document, data.subspan(at, length - 4)) || read;
            at += length - 4;
        } else if (std::memcmp(tag, kColorTag, kTagBytes) == 0) {
            // The block's length counts two bytes more than the entries that follow it.
            if (length < 6 || length - 6 + 2 > data.size() - at)
                break;
            // Colours are skipped, not applied: a length of 18 passes over 14 bytes, the count and
            // three entries.
            at += length - 6 + 2;
        } else {
            break;
        }
    }
    return read;
}

std::vector<std::uint8_t> DesignData(COru4Doc& document, int format)
{
    // DAV, DST, FDR, FMC and ZSK can be read from a buffer but give an empty result here;
    // SaveDesignByExtension writes them to files.
    switch (format) {
    case CORV_FORMAT_EXP:
        return DesignExpBytes(document);
    case CORV_FORMAT_ZTR:
        return WriteZtrStream(document);
    case CORV_FORMAT_NATIVE:
        return WriteNativeDesignFile(document.Project(), document.GetDownRevIndex(), &document.GetPrjDefaults());
    default:
        return {};
    }
}

bool SaveDesignByExtension(COru4Doc& document, const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    if (extension == "ziv")
        return document.SaveToPath(path, true);
    if (IsOneOf(extension, kDocumentExports))
        return document.ExportDesignFile(path);
    if (extension == "ztr")
        return WriteFileBytes(path, WriteZtrStream(document));
    if (extension == "pat") {
        // The writer gets plain pointers, and the document keeps ownership of the designs.
        std::vector<CDesign*> groups;
        for (const auto& design : document.Designs())
            groups.push_back(design.get());
        return designlib::CBelrodSHCFile().Write(groups, path);
    }
    return false;
}

} // namespace corvantia
