/*
 * Builds statistics records and native design files in memory for the tests and moves bytes to and
 * from disk. StatusRecord fills in the same figures for both record layouts, whose offsets come
 * from its two callers, and Marked puts four bytes in front of a record. A native file is a
 * compound part, a form and a trailer in that order; the trailer is given the form's offset, so
 * the compound part has to be written before that is known.
 */
#pragma once

#include "nativefile/CompoundFile.h"
#include "nativefile/CompoundPart.h"
#include "nativefile/NativeTrailer.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvantia::testing {

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives an empty vector for a file that cannot be opened, just as for an empty one.
inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Overwrites four bytes in place, lowest first, so the buffer must already reach at + 4. For
// example, -50 is stored as CE FF FF FF.
inline void Put32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

inline void Put16At(std::vector<std::uint8_t>& bytes, std::size_t at, std::int16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8);
}

/// A statistics record of either layout: 1234 stitches from 3 to 120 points long over (-50, 10) to (1155, 600),
/// ending at (7, 8), with 1000 and 234 stitches in two colours.
inline std::vector<std::uint8_t> StatusRecord(std::size_t size, std::size_t colorCountAt, std::size_t colorsAt)
{
    std::vector<std::uint8_t> record(size, 0);
    Put32At(record, 0, 1234);
    Put16At(record, 12, 3);
    Put16At(record, 14, 120);
    const std::int32_t coordinates[] = {-50, 10, 1155, 600, 7, 8};
    // Six values of four bytes from offset 16 end at 40, right where the native layout keeps its
    // colour count.
    for (std::size_t i = 0; i < 6; ++i)
        Put32At(record, 16 + 4 * i, coordinates[i]);
    Put16At(record, colorCountAt, 2);
    Put32At(record, colorsAt, 1000);
    Put32At(record, colorsAt + 4, 234);
    return record;
}
inline std::vector<std::uint8_t> NativeStatusRecord()
{
    return StatusRecord(126, 40, 46);
}
inline std::vector<std::uint8_t> SideStatusRecord()
{
    return StatusRecord(228, 48, 148);
}

inline std::vector<std::uint8_t> Marked(std::vector<std::uint8_t> content, std::uint8_t first, std::uint8_t second)
{
    content.insert(content.begin(), {first, second, 0, 0});
    return content;
}

/// A native file whose compound part holds the streams, followed by a small form and the trailer.
inline std::vector<std::uint8_t> NativeFileWithStreams(const CompoundStreams& streams)
{
    CMemFile file;
    const std::vector<std::uint8_t> compound = WriteCompoundFile(streams);
    file.Write(compound.data(), compound.size());
    const auto formOffset = static_cast<std::uint32_t>(file.GetLength());
    // The 12 counts what follows the size field: the ZIV8 type, the note id and its length of
    // zero, four bytes each.
    const std::uint8_t form[] = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'Z', 'I', 'V', '8', 'n', 'o', 't', 'e', 0, 0, 0, 0};
    file.Write(form, sizeof form);
    WriteDesignTrailer(file, formOffset);
    return file.Detach();
}

/// The same file with a stream added to its compound part.
inline std::vector<std::uint8_t> WithStream(
    const std::vector<std::uint8_t>& native, const std::string& name, const std::vector<std::uint8_t>& content)
{
    // A stream that already has the name is replaced.
    const auto part = FindCompoundPart(native);
    EXPECT_TRUE(part);
    auto streams = ReadCompoundFile(std::vector<std::uint8_t>(native.begin(), native.begin() + part->compoundBytes));
    EXPECT_TRUE(streams);
    (*streams)[name] = content;
    CMemFile file;
    const std::vector<std::uint8_t> compound = WriteCompoundFile(*streams);
    file.Write(compound.data(), compound.size());
    // The compound part has changed its length, so the form begins elsewhere. Its bytes are copied
    // unchanged, and a new trailer with the new offset takes the place of the old one.
    const auto formOffset = static_cast<std::uint32_t>(file.GetLength());
    file.Write(native.data() + part->formOffset, part->formEnd - part->formOffset);
    WriteDesignTrailer(file, formOffset);
    return file.Detach();
}

} // namespace corvantia::testing
