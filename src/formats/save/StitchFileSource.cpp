/*
 * Hands out replacement files for stitch output and takes them back, to be committed or abandoned.
 * Ownership moves with the file at each step, so a file is released once.
 */
#include "formats/save/StitchFileSource.h"

#include "formats/save/ExpandedFileSave.h"
#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"

namespace corvantia {

std::unique_ptr<CReplacementFile> CMirrorFileSource::GetFile(const std::filesystem::path& path)
{
    auto file = std::make_unique<CReplacementFile>(path);
    if (!file->Open())
        return nullptr;
    return file;
}

bool CMirrorFileSource::ReleaseFile(std::unique_ptr<CReplacementFile> file, bool abort)
{
    if (!file)
        return false;
    if (abort) {
        file->Abandon();
        return true;
    }
    return file->Commit();
}

std::unique_ptr<CReplacementFile> OpenOutputFile(
    IStitchFileSource& source, std::filesystem::path& path, const std::string& extension)
{
    // The path is updated before the file is requested, so the caller has the full name even when
    // the result is null.
    path = WithStitchExtension(path, extension);
    return source.GetFile(path);
}

bool WriteAndRelease(
    IStitchFileSource& source, std::unique_ptr<CReplacementFile> file, std::span<const std::uint8_t> bytes, bool abort)
{
    if (!file)
        return false;
    if (!abort) {
        try {
            file->Write(bytes.data(), bytes.size());
        } catch (const CArchiveException&) {
            // A failed write still goes back to the source, which is told to abandon the file.
            source.ReleaseFile(std::move(file), true);
            return false;
        }
    }
    // An aborted file answers false even when it was dropped as asked.
    return source.ReleaseFile(std::move(file), abort) && !abort;
}

} // namespace corvantia
