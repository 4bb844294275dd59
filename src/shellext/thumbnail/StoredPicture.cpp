// The picture that a native file keeps of its design: a "thmb" chunk of its RIFF form, or the "Design Icon"
// stream of the older compound layout.
#include "shellext/thumbnail/ShlExtn.h"

#include "nativefile/CompoundFile.h"
#include "nativefile/NativeTrailer.h"
#include "platform/io/ByteReader.h"
#include "platform/serial/File.h"

namespace corvantia::shellext {

namespace {

constexpr std::size_t kFormHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
// The bytes of the icon stream that come before its picture and are skipped.
constexpr std::size_t kIconMarkBytes = 4;
constexpr const char* kPictureChunk = "thmb";
constexpr const char* kIconStream = "Design Icon";
// Both backgrounds have zero alpha, so TakePicture keeps the transparency of a stored picture.
constexpr QRgb kTransparentWhite = 0x00FFFFFF;
constexpr QRgb kTransparentBlack = 0x00000000;

QImage Decoded(const std::uint8_t* bytes, std::size_t count)
{
    QImage picture;
    // loadFromData takes an int length; larger or empty input gives a null picture, as does
    // undecodable data.
    if (count == 0 || count > static_cast<std::size_t>(INT32_MAX))
        return {};
    picture.loadFromData(bytes, static_cast<int>(count));
    return picture;
}

} // namespace

// Tries the chunked form first and the compound layout second. Only the form yields true: after a
// compound picture the result is still false, although m_thumbnail is set and GetThumbnail can
// hand it out.
bool CShlExtn::PrepareStoredPicture(const std::vector<std::uint8_t>& bytes)
{
    if (PrepareFormPicture(bytes))
        return true;
    PrepareCompoundPicture(bytes);
    return false;
}

bool CShlExtn::PrepareFormPicture(const std::vector<std::uint8_t>& bytes)
{
    CMemFile file(bytes);
    std::size_t formStart = 0;
    try {
        if (!CheckNativeTrailer(file))
            return false;
        // After a successful trailer check the file position is taken as the start of the form.
        formStart = static_cast<std::size_t>(file.GetPosition());
    } catch (const std::exception&) {
        // A read error in the trailer means no form picture here, so the compound layout still
        // gets its turn.
        return false;
    }
    // The first comparison keeps the unsigned subtraction in the second from wrapping.
    if (formStart > bytes.size() || bytes.size() - formStart < kFormHeaderBytes)
        return false;
    ByteReader reader(bytes);
    reader.Seek(formStart + kFormHeaderBytes);
    // Chunks follow one another unpadded; one that claims more than the file holds ends the walk.
    while (reader.Remaining() >= kChunkHeaderBytes) {
        const std::string id = reader.ReadString(4);
        const std::uint32_t size = reader.ReadU32LE();
        if (size > reader.Remaining())
            return false;
        const std::span<const std::uint8_t> data = reader.ReadSpan(size);
        if (id != kPictureChunk)
            continue;
        QImage picture = Decoded(data.data(), data.size());
        // The first "thmb" chunk decides; if it cannot be decoded, no later chunk is tried.
        if (picture.isNull())
            return false;
        TakePicture(std::move(picture), kTransparentWhite);
        return true;
    }
    return false;
}

bool CShlExtn::PrepareCompoundPicture(const std::vector<std::uint8_t>& bytes)
{
    const std::optional<CompoundStreams> streams = ReadCompoundFile(bytes);
    if (!streams)
        return false;
    const auto icon = streams->find(kIconStream);
    // More than four bytes are needed, so that something remains after the mark.
    if (icon == streams->end() || icon->second.size() <= kIconMarkBytes)
        return false;
    QImage picture = Decoded(icon->second.data() + kIconMarkBytes, icon->second.size() - kIconMarkBytes);
    if (picture.isNull())
        return false;
    TakePicture(std::move(picture), kTransparentBlack);
    return true;
}

} // namespace corvantia::shellext
