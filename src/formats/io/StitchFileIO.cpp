/*
 * Moves whole files between disk and memory, reporting failure through the return value and an
 * optional text. Reading gathers the file in one vector and discards it on a read error. Writing
 * goes through a replacement file, and only a successful commit counts as success.
 */
#include "formats/io/StitchFileIO.h"

#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace corvantia {

namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

std::string SystemText(int code)
{
    return std::generic_category().message(code);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::string* error)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        SetError(error, SystemText(errno));
        return {};
    }
    std::vector<std::uint8_t> bytes;
    std::error_code code;
    // A failed size query is not an error: the size then counts as 0 and the chunk loop reads
    // everything.
    const std::uintmax_t expected = std::filesystem::file_size(path, code);
    // The expected size is read straight into the result; what a growing file adds after it comes in chunks.
    bytes.resize(code ? 0 : static_cast<std::size_t>(expected));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    std::uint8_t chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread gives 0 both at the end of the file and on failure, so ferror has to tell them apart.
    if (std::ferror(file.get())) {
        SetError(error, SystemText(EIO));
        return {};
    }
    return bytes;
}

bool WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error)
{
    CReplacementFile file(path);
    bool written = file.Open();
    try {
        if (written)
            file.Write(bytes.data(), bytes.size());
    } catch (const CArchiveException&) {
        // Clearing the flag skips Commit, and the failure is reported below like a failed Open.
        written = false;
    }
    if (written && file.Commit())
        return true;
    SetError(error, file.Error().message());
    return false;
}

} // namespace corvantia
