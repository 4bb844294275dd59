/*
 * Locates the compound file in front of a native file's RIFF form and can swap the content of one
 * of its streams. FindCompoundPart yields byte offsets; ReplaceCompoundStream uses them to cut out
 * the front, rewrites it through the map of streams, then appends the old form and a new trailer.
 * The trailer has to be made anew because the rewritten front may differ in length, which moves
 * the form. The input bytes are not modified.
 */
#include "nativefile/CompoundPart.h"

#include "nativefile/CompoundFile.h"
#include "nativefile/NativeTrailer.h"
#include "platform/serial/File.h"

#include <cstring>

namespace corvantia {

namespace {

// A 4-byte signature and a 4-byte length stand before the data, so the chunk takes 8 + 12 = 20
// bytes.
constexpr std::size_t kTrailerChunkBytes = 8 + NativeTrailer::DataBytes;

// Requires both the signature at the chunk's start and the little-endian magic 8 bytes in, whereas
// CheckNativeTrailer looks at the magic alone.
bool EndsWithTrailer(const std::vector<std::uint8_t>& file)
{
    if (file.size() < kTrailerChunkBytes)
        return false;
    const std::uint8_t* chunk = file.data() + file.size() - kTrailerChunkBytes;
    std::uint32_t magic = 0;
    for (int i = 0; i < 4; ++i)
        magic |= static_cast<std::uint32_t>(chunk[8 + i]) << (8 * i);
    return std::memcmp(chunk, NativeTrailer::Signature.data(), 4) == 0 && magic == NativeTrailer::Magic;
}

} // namespace

std::optional<CompoundPart> FindCompoundPart(const std::vector<std::uint8_t>& file)
{
    CMemFile reader(file.data(), file.size());
    // Without a form the whole file counts as compound, and equal offset and end mark the form as
    // empty.
    if (!CheckNativeTrailer(reader))
        return CompoundPart{file.size(), file.size(), file.size()};
    const auto formOffset = static_cast<std::size_t>(reader.GetPosition());
    // The order counts: EndsWithTrailer proves the file has at least 20 bytes, so the subtraction
    // after it cannot wrap below zero.
    if (formOffset == 0 || !EndsWithTrailer(file) || formOffset > file.size() - kTrailerChunkBytes)
        return std::nullopt;
    // In a 1000-byte file whose form starts at 600, the result is 600, 600 and 980.
    return CompoundPart{formOffset, formOffset, file.size() - kTrailerChunkBytes};
}

std::optional<std::vector<std::uint8_t>> ReplaceCompoundStream(
    const std::vector<std::uint8_t>& file, const std::string& name, const std::vector<std::uint8_t>& content)
{
    const std::optional<CompoundPart> part = FindCompoundPart(file);
    if (!part)
        return std::nullopt;
    const std::vector<std::uint8_t> compound(
        file.begin(), file.begin() + static_cast<std::ptrdiff_t>(part->compoundBytes));
    if (!HoldsOnlyStreams(compound))
        return std::nullopt;
    std::optional<CompoundStreams> streams = ReadCompoundFile(compound);
    if (!streams)
        return std::nullopt;
    // Only an existing stream is replaced; an unknown name ends the call instead of adding a
    // stream.
    const auto stream = streams->find(name);
    if (stream == streams->end())
        return std::nullopt;
    stream->second = content;
    const std::vector<std::uint8_t> rewritten = WriteCompoundFile(*streams);
    if (rewritten.empty())
        return std::nullopt;
    CMemFile out;
    out.Write(rewritten.data(), rewritten.size());
    if (part->formEnd > part->formOffset) {
        // Taken before the form is written, so it is the rewritten front's length. If a front of
        // 600 bytes becomes 700, a 380-byte form now starts at 700 and the file ends at 700 + 380
        // + 20 = 1100.
        const auto newOffset = static_cast<std::uint32_t>(out.GetLength());
        out.Write(file.data() + part->formOffset, part->formEnd - part->formOffset);
        WriteDesignTrailer(out, newOffset);
    }
    return out.Detach();
}

} // namespace corvantia
