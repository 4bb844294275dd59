#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace corvantia {

class CReplacementFile;

/// Where a stitch-file saver gets its output files when its document hands them out: a file for a path, given
/// back once it is complete or abandoned. A saver without a source writes its files itself.
class IStitchFileSource {
public:
    virtual ~IStitchFileSource() = default;
    /// A file that becomes the path's file when it is released; null when it cannot be created.
    virtual std::unique_ptr<CReplacementFile> GetFile(const std::filesystem::path& path) = 0;
    /// Puts the file in the place of the path's file; with `abort` drops what was written instead and leaves an
    /// older file of that path as it was. False when the file could not be put in place.
    virtual bool ReleaseFile(std::unique_ptr<CReplacementFile> file, bool abort) = 0;
};

/// Files written through a temporary file beside the target, which takes the target's place when released and
/// is dropped when abandoned.
class CMirrorFileSource final : public IStitchFileSource {
public:
    std::unique_ptr<CReplacementFile> GetFile(const std::filesystem::path& path) override;
    bool ReleaseFile(std::unique_ptr<CReplacementFile> file, bool abort) override;
};

/// The saver's output file from the source: the extension is appended to the path unless the path already ends
/// in it, compared without regard to case (so "a.dst" becomes "a.dst.dav"); `path` takes the name used. Null
/// when the source gives no file.
std::unique_ptr<CReplacementFile> OpenOutputFile(
    IStitchFileSource& source, std::filesystem::path& path, const std::string& extension);

/// Writes the bytes to the file and gives it back to the source, which drops it with `abort`. False when the
/// bytes or the file could not be put in place.
bool WriteAndRelease(
    IStitchFileSource& source, std::unique_ptr<CReplacementFile> file, std::span<const std::uint8_t> bytes, bool abort);

} // namespace corvantia
