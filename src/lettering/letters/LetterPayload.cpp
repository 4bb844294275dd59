/*
 * Packs a letter into a tagged, compressed block of bytes and unpacks it again. Writing serializes
 * the letter to XML in memory, deflates it and puts a 16-byte head before it. Reading checks the
 * tag, limits the stated lengths, inflates the text against its CRC and hands it to the letter's
 * own keyed Serialize. Both ways must open the same two elements in the same order.
 */
#include "lettering/letters/LetterPayload.h"

#include "archive/XArchive.h"
#include "archive/compression/CompressData.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "lettering/letters/LetterSave.h"
#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <algorithm>
#include <cstring>

namespace corvantia {

namespace {

constexpr char PayloadTag[4] = {'L', 'T', 'R', '1'};
// The tag, then three little-endian words at offsets 4, 8 and 12: text length, CRC and compressed
// length.
constexpr std::size_t PayloadHeadBytes = 16;
constexpr const char* ProjectElement = "Project";
constexpr const char* LetterElement = "Letter";
/// Deflate cannot shrink text by more than about a thousand to one; a stated length beyond that is damage, and
/// the letter is not given the memory it asks for.
constexpr std::uint64_t MostInflation = 1032;
constexpr std::uint64_t InflationSlack = 1024;

// The caller must make sure that four bytes follow the offset. The top byte is widened to unsigned
// first, since shifting it as an int could reach the sign bit.
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16)
        | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

bool IsLetterPayload(std::span<const std::uint8_t> bytes)
{
    // The tag alone is no payload; at least one byte must follow it.
    return bytes.size() > sizeof PayloadTag && std::memcmp(bytes.data(), PayloadTag, sizeof PayloadTag) == 0;
}

std::vector<std::uint8_t> WriteLetterPayload(CLetterSave& letter, const CPrjDefaults* defaults)
{
    CMemFile memory;
    {
        // The archives live only in this block and are finished and flushed in it, so that the
        // text is complete when its bytes are taken below.
        CArchive target(&memory, CArchive::store);
        CXmlStoreArchive xml(&target, false);
        xml.SetProjectDefaults(defaults);
        xml.ObjectBegin(ProjectElement);
        xml.ObjectBegin(LetterElement);
        letter.Serialize(xml);
        xml.ObjectEnd();
        xml.ObjectEnd();
        xml.Finalize();
        target.Flush();
    }
    const std::vector<std::uint8_t>& text = memory.Bytes();
    CCompressData compressed;
    std::uint32_t crc = 0;
    if (text.empty() || !compressed.Compress(text.data(), text.size(), &crc))
        return {};
    std::vector<std::uint8_t> payload(PayloadTag, PayloadTag + sizeof PayloadTag);
    payload.reserve(PayloadHeadBytes + compressed.GetCompressedLength());
    PutU32(payload, static_cast<std::uint32_t>(text.size()));
    PutU32(payload, crc);
    PutU32(payload, static_cast<std::uint32_t>(compressed.GetCompressedLength()));
    payload.insert(payload.end(), compressed.GetCompressedBuffer(),
        compressed.GetCompressedBuffer() + compressed.GetCompressedLength());
    return payload;
}

bool ReadLetterPayload(std::span<const std::uint8_t> bytes, CLetterSave& letter, const CPrjDefaults* defaults)
{
    if (!IsLetterPayload(bytes))
        return false;
    // Cleared only once the tag has matched: foreign bytes leave the letter untouched, while the
    // early returns below leave it empty.
    letter.GetObjects().clear();
    if (bytes.size() < PayloadHeadBytes)
        return true;
    const std::uint32_t textLength = U32At(bytes, 4);
    const std::uint32_t crc = U32At(bytes, 8);
    const std::size_t available = bytes.size() - PayloadHeadBytes;
    // A stated length that runs past the bytes at hand is cut to what is there.
    const std::size_t compressedLength = std::min<std::size_t>(U32At(bytes, 12), available);
    // Ten compressed bytes admit at most 10 * 1032 + 1024 = 11344 bytes of text. The product is
    // taken in 64 bits, so it cannot overflow.
    if (textLength == 0 || textLength > compressedLength * MostInflation + InflationSlack)
        return true;
    std::vector<std::uint8_t> text(textLength);
    if (CDecompressData::Decompress(
            bytes.data() + PayloadHeadBytes, compressedLength, text.data(), text.size(), crc, false)
        != CDecompressData::ok)
        return true;
    CXmlReadArchive xml(text.data(), text.size(), XmlEncodingHint::Utf8);
    xml.SetProjectDefaults(defaults);
    if (xml.ObjectBegin(ProjectElement) && xml.ObjectBegin(LetterElement))
        letter.Serialize(xml);
    return true;
}

} // namespace corvantia
