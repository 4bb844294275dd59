/*
 * Writes the chunk that closes a native file and reads it back to find the RIFF form. The writer
 * emits 20 bytes, while the reader looks at just the last 12 and then confirms the offset found
 * there by the tag at that place. Numbers are packed and unpacked byte by byte, low byte first, so
 * the layout does not depend on the host's byte order.
 */
#include "nativefile/NativeTrailer.h"

#include "platform/serial/File.h"

#include <array>
#include <cstring>

namespace corvantia {

namespace {

// Advances the caller's pointer by the size of T, so the declared types of the constants fix the
// chunk's layout. The 16-bit value 9 becomes the bytes 09 00.
template <class T> void Put(std::uint8_t*& out, T value)
{
    for (std::size_t i = 0; i < sizeof value; ++i)
        *out++ = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
}

template <class T> T Get(const std::uint8_t* in)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return static_cast<T>(value);
}

// Moves the file position when it reads, so callers have to seek afterwards. An offset with fewer
// than 4 bytes behind it is refused before any seek.
bool StartsWithRiff(CFile& file, std::uint64_t offset)
{
    if (offset + 4 > file.GetLength())
        return false;
    file.Seek(offset);
    char tag[4] = {};
    if (file.Read(tag, sizeof tag) != sizeof tag)
        return false;
    return std::memcmp(tag, "RIFF", 4) == 0;
}

} // namespace

void WriteDesignTrailer(CFile& file, std::uint32_t formOffset)
{
    // Layout: signature at 0, data length at 4, magic at 8, the versions at 12 and 14, the form's
    // offset at 16. The last four fields make up the 12 data bytes.
    std::array<std::uint8_t, 8 + NativeTrailer::DataBytes> bytes{};
    std::memcpy(bytes.data(), NativeTrailer::Signature.data(), 4);
    std::uint8_t* out = bytes.data() + 4;
    Put(out, NativeTrailer::DataBytes);
    Put(out, NativeTrailer::Magic);
    Put(out, NativeTrailer::MajorVersion);
    Put(out, NativeTrailer::MinorVersion);
    Put(out, formOffset);
    file.Write(bytes.data(), bytes.size());
}

bool CheckNativeTrailer(CFile& file, int* major, int* minor)
{
    // These defaults and offset 0 stand when the file is too short, the read falls short or the
    // magic differs, so a plain RIFF file is still found at its start.
    int foundMajor = NativeTrailer::MajorWithoutTrailer;
    int foundMinor = NativeTrailer::MinorWithoutTrailer;
    std::uint64_t formOffset = 0;
    const std::uint64_t length = file.GetLength();
    if (length >= NativeTrailer::DataBytes) {
        std::array<std::uint8_t, NativeTrailer::DataBytes> tail{};
        file.Seek(length - tail.size());
        if (file.Read(tail.data(), tail.size()) == tail.size()
            && Get<std::uint32_t>(tail.data()) == NativeTrailer::Magic) {
            foundMajor = Get<std::uint16_t>(tail.data() + 4);
            foundMinor = Get<std::uint16_t>(tail.data() + 6);
            formOffset = Get<std::uint32_t>(tail.data() + 8);
        }
    }
    if (major)
        *major = foundMajor;
    if (minor)
        *minor = foundMinor;
    if (StartsWithRiff(file, formOffset)) {
        // The tag check has moved the position past the tag; callers take the position as the
        // form's offset.
        file.Seek(formOffset);
        return true;
    }
    file.Seek(0);
    return false;
}

} // namespace corvantia
