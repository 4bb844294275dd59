#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class Prompts;

/// The two libraries of the home sewing machine, loaded by name only while a command uses them: the transfer
/// dialogs and the removable-media writer with its EXP-to-JEF conversion. Each frees what it loaded when it goes.
class SewingMachineLibraries {
public:
    using SendFilesDialogFn = int (*)(const char*, void*);
    using ReceiveFilesDialogFn = int (*)(const char*, void*);
    using DirectDownloadFn = int (*)(const std::uint8_t*, std::int32_t, const char*, std::uint8_t*, void*);
    using DirectFilesDownloadFn = int (*)(const std::uint8_t*, const std::int32_t*, const char*, std::uint8_t*, void*);
    using ConnectMediaDialogFn = int (*)(const char*, void*);
    using DirectWriteFn = int (*)(const std::uint8_t*, std::int32_t, const char*, std::uint8_t*, void*);
    using DirectFilesWriteFn = int (*)(const std::uint8_t*, const std::int32_t*, const char*, std::uint8_t*, void*);
    using GetJefSizeFromExpFn = std::int32_t (*)(const std::uint8_t*, std::int32_t);
    using ExpToJefConvertFn = std::uint8_t (*)(const std::uint8_t*, std::int32_t, std::uint8_t*, std::int32_t*);

    /// The folder the libraries are looked for in: the one that holds the program's own libraries.
    explicit SewingMachineLibraries(std::filesystem::path folder = ProgramLibraryFolder());
    ~SewingMachineLibraries();
    SewingMachineLibraries(const SewingMachineLibraries&) = delete;
    SewingMachineLibraries& operator=(const SewingMachineLibraries&) = delete;

    /// Each says so when its library cannot be loaded; a missing export leaves its function null.
    bool LoadTransfer(Prompts& prompts);
    bool LoadMedia(Prompts& prompts);
    void FreeMedia();
    void FreeTransfer();

    SendFilesDialogFn sendFilesDialog = nullptr;
    ReceiveFilesDialogFn receiveFilesDialog = nullptr;
    DirectDownloadFn directDownload = nullptr;
    DirectFilesDownloadFn directFilesDownload = nullptr;
    ConnectMediaDialogFn connectMediaDialog = nullptr;
    DirectWriteFn directWrite = nullptr;
    DirectFilesWriteFn directFilesWrite = nullptr;
    GetJefSizeFromExpFn getJefSizeFromExp = nullptr;
    ExpToJefConvertFn expToJefConvert = nullptr;

    static std::filesystem::path ProgramLibraryFolder();
    static constexpr char kTransferLibrary[] = "libKavoDlgA.so";
    static constexpr char kMediaLibrary[] = "libKavoMediaA.so";

private:
    std::filesystem::path m_folder;
    void* m_transfer = nullptr;
    void* m_media = nullptr;
};

/// The JEF image of expanded stitch bytes in a buffer ten bytes longer than the size the library announces, and
/// the length it wrote; empty when the conversion fails.
struct JefBuffer {
    std::vector<std::uint8_t> bytes;
    std::int32_t length = 0;
};
JefBuffer ConvertForSewingMachine(const SewingMachineLibraries& libraries, const std::vector<std::uint8_t>& exp);

/// The name the sewing machine shows for a design: "Untitled" without a path, else the file name before its last
/// dot.
std::string SewingMachineDesignName(const std::filesystem::path& path);

/// File/LK-2 Machine Manager: writes the document's stitches to a temporary expanded stitch file in the folder,
/// converts them to JEF and runs the send dialog; the file and both libraries are gone afterwards.
void SendToSewingMachine(COru4Doc* document, const std::filesystem::path& tempFolder, Prompts& prompts,
    const std::filesystem::path& libraryFolder = SewingMachineLibraries::ProgramLibraryFolder());

} // namespace corvantia
