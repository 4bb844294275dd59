/*
 * Extracts version texts, thumbnails, stitch counts and sizes from files without building a design
 * document. A native file is read whole into memory, and its trailer decides whether it is parsed
 * as chunks or as a compound file; both ways fill the same record and share the decoding of the
 * status block. Companion pictures are whole files with a header to strip, while the creator and
 * Corel texts are read from a stream only as far as needed. Nothing is kept between calls.
 */
#include "app/dialogs/preview/FilePreviews.h"

#include "document/DesignCounters.h"
#include "nativefile/CompoundFile.h"
#include "nativefile/NativeTrailer.h"
#include "platform/io/ByteReader.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

constexpr std::size_t kVersionBytes = 8;
constexpr std::size_t kStatusBytes = 128;
constexpr std::size_t kStatusRectOffset = 16;
constexpr std::size_t kCreatorLineLimit = 299;
constexpr std::size_t kCorelVersionByte = 11;
constexpr std::size_t kStatusRecordBytes = 126;
constexpr std::size_t kObjectTextOffset = 12;
constexpr std::uint8_t kStreamMark = 4;
constexpr std::uint8_t kWideTextMark = 255;
constexpr std::uint16_t kWideTextTag = 0xFFFE;

// A file that cannot be opened gives an empty vector, so callers test sizes instead of an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Little-endian: the bytes 2C 01 00 00 give 300. A value that would run past the end reads as 0.
// The bytes are widened to unsigned before shifting, so the top one does not shift into a sign
// bit.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[offset])
        | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) | (static_cast<std::uint32_t>(bytes[offset + 2]) << 16)
        | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24));
}

// The count is at offset 0 and a rectangle of four values starts at 16. The width is the value at
// 24 less the one at 16, the height the value at 28 less the one at 20: -500 and 700 give 1200.
// Fields missing from a short record count as 0, and the record is still marked as shown.
void SetStatus(NativePreview& preview, const std::vector<std::uint8_t>& status)
{
    preview.hasStatus = true;
    preview.stitchCount = Int32At(status, 0);
    preview.width = Int32At(status, kStatusRectOffset + 8) - Int32At(status, kStatusRectOffset);
    preview.height = Int32At(status, kStatusRectOffset + 12) - Int32At(status, kStatusRectOffset + 4);
    preview.shown = true;
}

std::string Lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty searched text would match everywhere and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Trimmed(const std::string& text)
{
    // Only spaces are trimmed, not tabs. Text without any other character has to be caught here,
    // before the substring is computed.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

namespace {

/// The facts of a native file in its chunked form, read from the form's start.
NativePreview ReadFormPreview(const std::vector<std::uint8_t>& bytes, std::size_t formStart)
{
    NativePreview preview;
    ByteReader reader(bytes);
    reader.Seek(formStart);
    // A form too short for its 12-byte header gives a record with nothing set, not a failure.
    if (reader.Remaining() < 12)
        return preview;
    reader.Skip(12);
    // Chunks follow back to back; a chunk that claims more than the file holds ends the reading.
    while (reader.Remaining() >= 8) {
        // A chunk is a four-byte name, a four-byte size and that many bytes of data, with no
        // padding in between: a size of 8 takes 16 bytes in all. The data is consumed before the
        // name is compared, so unknown chunks are skipped.
        const std::string name = reader.ReadString(4);
        const std::uint32_t size = reader.ReadU32LE();
        if (size > reader.Remaining())
            break;
        const std::span<const std::uint8_t> data = reader.ReadSpan(size);
        if (name == "vrsn") {
            // At most eight bytes count, and zeros among them are dropped: '4', '.', '0', 0 gives
            // "4.0".
            preview.version.clear();
            for (std::size_t i = 0; i < std::min(kVersionBytes, data.size()); ++i)
                if (data[i] != 0)
                    preview.version += static_cast<char>(data[i]);
        } else if (name == "thmb") {
            preview.thumbnail.assign(data.begin(), data.end());
            preview.shown = true;
        } else if (name == "st32") {
            const std::vector<std::uint8_t> status(data.begin(), data.begin() + std::min(kStatusBytes, data.size()));
            SetStatus(preview, status);
            // The status ends the reading, so a version or thumbnail behind it is not seen.
            break;
        }
    }
    return preview;
}

bool HasStreamMark(const std::vector<std::uint8_t>& stream)
{
    return stream.size() >= 2 && stream[0] == kStreamMark && stream[1] == 0;
}

/// The version text of the older layout's object stream: "X.XX" for the first versions, otherwise the text that
/// the stream keeps at offset 12 (single-byte, or UTF-16 after the marker 255, 0xFFFE).
std::string ObjectStreamVersion(const std::vector<std::uint8_t>& stream)
{
    if (stream.size() < 4)
        return {};
    const std::int32_t version = Int32At(stream, 0);
    if (version >= 1 && version <= 3)
        return "X.XX";
    // Numbers from 10 to 15, and those outside 1 to 25, give no text.
    if (!((version >= 4 && version <= 9) || (version >= 16 && version <= 25)))
        return {};
    try {
        ByteReader reader(stream);
        reader.Seek(kObjectTextOffset);
        // A length byte of up to 254 announces single-byte text. 255 announces the wide form: a
        // 16-bit tag, a byte with the number of UTF-16 units, then the units.
        const std::uint8_t length = reader.ReadU8();
        if (length != kWideTextMark)
            return Cp1252ToUtf8(reader.ReadString(length));
        if (reader.ReadU16LE() != kWideTextTag)
            return {};
        const std::uint8_t characters = reader.ReadU8();
        std::u16string text;
        for (int i = 0; i < characters; ++i)
            text.push_back(static_cast<char16_t>(reader.ReadU16LE()));
        return Utf16ToUtf8(text);
    } catch (const ReadError&) {
        // A stream that ends inside its text makes the reader throw; the version then stays empty
        // and the other facts are kept.
        return {};
    }
}

/// The facts of an older native file kept as a compound file.
std::optional<NativePreview> ReadCompoundPreview(const std::vector<std::uint8_t>& bytes)
{
    const std::optional<CompoundStreams> streams = ReadCompoundFile(bytes);
    if (!streams)
        return std::nullopt;
    NativePreview preview;
    // The picture starts behind four bytes, but the mark proves only two. The minimum keeps a
    // stream of three bytes from being read past its end; it gives an empty thumbnail, which does
    // not count as shown.
    if (const auto icon = streams->find("Design Icon"); icon != streams->end() && HasStreamMark(icon->second)) {
        preview.thumbnail.assign(
            icon->second.begin() + std::min<std::size_t>(4, icon->second.size()), icon->second.end());
        preview.scaleThumbnail = true;
        preview.shown = !preview.thumbnail.empty();
    }
    // Without the two mark bytes the record has the same offsets as the chunked form's status, so
    // SetStatus serves both.
    if (const auto status = streams->find("Design Status"); status != streams->end() && HasStreamMark(status->second)) {
        const std::vector<std::uint8_t> record(status->second.begin() + 2,
            status->second.begin() + std::min(status->second.size(), 2 + kStatusRecordBytes));
        SetStatus(preview, record);
    }
    if (const auto object = streams->find("OruIV Object"); object != streams->end())
        preview.version = ObjectStreamVersion(object->second);
    return preview;
}

} // namespace

std::optional<NativePreview> ReadNativePreview(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    CMemFile file(bytes);
    try {
        // After a successful check the file's position is taken as the start of the form.
        if (CheckNativeTrailer(file))
            return ReadFormPreview(bytes, static_cast<std::size_t>(file.GetPosition()));
    } catch (const std::exception&) {
        // A damaged trailer: the file is tried as the older layout.
    }
    return ReadCompoundPreview(bytes);
}

namespace {

/// Whether the bytes from `at` on begin as a PNG, JPEG, GIF or BMP picture does.
bool LooksLikePicture(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    static const std::vector<std::vector<std::uint8_t>> signatures
        = {{0x89, 'P', 'N', 'G'}, {0xFF, 0xD8, 0xFF}, {'G', 'I', 'F', '8'}, {'B', 'M'}};
    return std::any_of(signatures.begin(), signatures.end(), [&](const std::vector<std::uint8_t>& signature) {
        // The size is compared first, so an offset beyond the end is never turned into an
        // iterator.
        return bytes.size() >= at + signature.size()
            && std::equal(signature.begin(), signature.end(), bytes.begin() + at);
    });
}

} // namespace

std::filesystem::path CompanionPictureName(const std::filesystem::path& path)
{
    return ShadowFilePath(path);
}

std::optional<std::vector<std::uint8_t>> ReadCompanionPicture(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes = ReadAll(CompanionPictureName(path));
    // A missing file arrives here as no bytes and is refused in the same way.
    if (bytes.size() < 4 || bytes[0] != 1 || bytes[1] != 1)
        return std::nullopt;
    // The program's own shadow files keep the design's statistics between the marker and the picture.
    constexpr std::size_t kMarkerBytes = 4;
    constexpr std::size_t kShadowPictureAt = 232;
    // A picture directly behind the marker wins. Offset 232 is used only when a known signature
    // stands there and none at 4; with neither, the bytes from 4 on are returned and the decoder
    // has to judge them.
    const bool statisticsFirst = bytes.size() > kShadowPictureAt && !LooksLikePicture(bytes, kMarkerBytes)
        && LooksLikePicture(bytes, kShadowPictureAt);
    bytes.erase(bytes.begin(), bytes.begin() + (statisticsFirst ? kShadowPictureAt : kMarkerBytes));
    return bytes;
}

std::optional<std::string> ReadCreatorText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string line;
    char c = 0;
    // The line "%%Creator: Tool 8.0 " gives "Tool 8.0".
    auto creatorOf = [](std::string text) -> std::optional<std::string> {
        if (text.find("%%Creator") == std::string::npos)
            return std::nullopt;
        ReplaceAll(text, "%%Creator:", "");
        ReplaceAll(text, "Adobe Illustrator(R)", "Illustrator");
        ReplaceAll(text, "Adobe Illustrator(TM)", "Illustrator");
        return Trimmed(text);
    };
    while (file.get(c)) {
        // Either character ends a line; the pair CR LF just adds an empty line, which holds no
        // creator.
        if (c == '\n' || c == '\r') {
            if (auto creator = creatorOf(line))
                return creator;
            line.clear();
        } else if (line.size() < kCreatorLineLimit) {
            line += c;
        } else {
            // Beyond 299 characters only the last one is overwritten, so long binary stretches do
            // not make the line grow.
            line.back() = c;
        }
    }
    // The last line may end with the file instead of a line break.
    return creatorOf(line);
}

std::optional<std::string> ReadCorelVersion(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[kCorelVersionByte + 1] = {};
    // Fewer than twelve bytes, or a file that did not open, make the read fail.
    if (!file.read(head, sizeof head))
        return std::nullopt;
    const char version = head[kCorelVersionByte];
    std::string text;
    if (version >= 'A' && version <= 'Z')
        text = std::to_string(version - 55);
    else if (version >= '0' && version <= '8')
        text = std::string(1, version);
    else
        text = std::string(1, version);
    return "Corel Draw " + text;
}

} // namespace corvantia
