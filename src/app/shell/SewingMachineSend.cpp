/*
 * Sends a design to a home sewing machine through two vendor libraries loaded at run time.
 * SendToSewingMachine loads both, saves the design as a temporary EXP file, reads the bytes back,
 * has the media library convert them to JEF and passes the result to the transfer library. Each
 * step needs the one before it, and a failed step ends the send. Destructors remove the file and
 * unload the libraries on every way out.
 */
#include "app/shell/SewingMachineSend.h"

#include "document/Oru4Doc.h"
#include "formats/io/StitchFileIO.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"

#include <dlfcn.h>

#include <system_error>

namespace corvantia {

namespace {

constexpr int kSpareBytes = 10;
/// The group mark the machine's numbering starts from.
constexpr std::uint8_t kFirstGroupMark = '1';

// The cast takes its type from the member passed in, so that member's declared signature must
// match the export exactly; nothing checks it. A missing export gives null.
template <typename Fn> void Take(void* library, const char* name, Fn& function)
{
    function = reinterpret_cast<Fn>(dlsym(library, name));
}

void* Load(const std::filesystem::path& folder, const char* name, const char* failure, Prompts& prompts)
{
    // RTLD_NOW makes unresolved symbols fail here, where the user can be told, and not at a later
    // call.
    void* library = dlopen((folder / name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        prompts.Ask({failure, PromptButtons::Ok, PromptIcon::Error, 0, {}});
    return library;
}

/// The expanded stitch file is a scratch copy: it goes whatever happens to the send.
struct ScratchFile {
    std::filesystem::path path;
    ~ScratchFile()
    {
        // The overload with an error code is used because a destructor must not throw; a file that
        // was never written is no problem either.
        std::error_code error;
        std::filesystem::remove(path, error);
    }
};

} // namespace

SewingMachineLibraries::SewingMachineLibraries(std::filesystem::path folder) : m_folder(std::move(folder))
{
}

SewingMachineLibraries::~SewingMachineLibraries()
{
    FreeMedia();
    FreeTransfer();
}

// Asks the dynamic loader which module contains one of this program's own functions and takes that
// module's folder. Empty when the loader cannot tell.
std::filesystem::path SewingMachineLibraries::ProgramLibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SewingMachineDesignName), &info) == 0 || !info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

bool SewingMachineLibraries::LoadTransfer(Prompts& prompts)
{
    // Cleared first, so that a failed load leaves no pointers from an earlier one.
    sendFilesDialog = nullptr;
    receiveFilesDialog = nullptr;
    directDownload = nullptr;
    directFilesDownload = nullptr;
    m_transfer = Load(m_folder, kTransferLibrary, "Error loading KavoDlgA.DLL or KavoUsbA.DLL", prompts);
    if (!m_transfer)
        return false;
    Take(m_transfer, "SendFilesDialog", sendFilesDialog);
    Take(m_transfer, "ReceiveFilesDialog", receiveFilesDialog);
    Take(m_transfer, "DirectDownload", directDownload);
    Take(m_transfer, "DirectFilesDownload", directFilesDownload);
    return true;
}

bool SewingMachineLibraries::LoadMedia(Prompts& prompts)
{
    connectMediaDialog = nullptr;
    directWrite = nullptr;
    directFilesWrite = nullptr;
    getJefSizeFromExp = nullptr;
    expToJefConvert = nullptr;
    m_media = Load(m_folder, kMediaLibrary, "Error loading KavoMediaA.DLL", prompts);
    if (!m_media)
        return false;
    Take(m_media, "ConnectMediaDialog", connectMediaDialog);
    Take(m_media, "DirectWrite", directWrite);
    Take(m_media, "DirectFilesWrite", directFilesWrite);
    Take(m_media, "GetJefSizeFromExp", getJefSizeFromExp);
    Take(m_media, "ExpToJefConvert", expToJefConvert);
    return true;
}

void SewingMachineLibraries::FreeMedia()
{
    if (m_media)
        dlclose(m_media);
    // With the handle cleared, a second call does nothing, such as the destructor's after an
    // explicit free.
    m_media = nullptr;
}

void SewingMachineLibraries::FreeTransfer()
{
    if (m_transfer)
        dlclose(m_transfer);
    m_transfer = nullptr;
}

JefBuffer ConvertForSewingMachine(const SewingMachineLibraries& libraries, const std::vector<std::uint8_t>& exp)
{
    JefBuffer jef;
    if (!libraries.getJefSizeFromExp || !libraries.expToJefConvert)
        return jef;
    const std::int32_t expLength = static_cast<std::int32_t>(exp.size());
    const std::int32_t size = libraries.getJefSizeFromExp(exp.data(), expLength);
    if (size <= 0)
        return jef;
    // If the library announces 500 bytes, the buffer gets 510 zeroed ones. It is not trimmed
    // afterwards, so the data ends at jef.length, not at bytes.size().
    jef.bytes.assign(static_cast<std::size_t>(size) + kSpareBytes, 0);
    // Returns a fresh object because jef already holds the zeroed buffer, and callers recognise
    // failure by empty bytes.
    if (!libraries.expToJefConvert(exp.data(), expLength, jef.bytes.data(), &jef.length))
        return {};
    return jef;
}

std::string SewingMachineDesignName(const std::filesystem::path& path)
{
    if (path.empty())
        return "Untitled";
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    // Only the last dot counts: "rose.v2.exp" becomes "rose.v2".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void SendToSewingMachine(COru4Doc* document, const std::filesystem::path& tempFolder, Prompts& prompts,
    const std::filesystem::path& libraryFolder)
{
    SewingMachineLibraries libraries(libraryFolder);
    const bool transfer = libraries.LoadTransfer(prompts);
    // The second library is tried only after the first has loaded, so the user sees at most one
    // error message.
    const bool media = transfer && libraries.LoadMedia(prompts);
    if (!transfer || !media || !libraries.getJefSizeFromExp || !libraries.expToJefConvert || !libraries.directDownload
        || !document)
        return;
    const std::string name = SewingMachineDesignName(document->GetPathName());
    std::error_code error;
    std::filesystem::create_directories(tempFolder, error);
    // Declared before the save, so a partly written file is removed too.
    const ScratchFile exp{tempFolder / (name + ".exp")};
    if (!document->SaveExpFile(exp.path))
        return;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(exp.path);
    if (bytes.empty())
        return;
    JefBuffer jef = ConvertForSewingMachine(libraries, bytes);
    if (jef.bytes.empty())
        return;
    // Machine names are Latin-1; the characters beyond it become question marks.
    std::string latin1;
    for (const char16_t c : Utf8ToUtf16Replacing(name))
        latin1 += static_cast<char>(c <= 0xFF ? c : u'?');
    // The mark is passed by address, so each send starts from a fresh local copy.
    std::uint8_t groupMark = kFirstGroupMark;
    libraries.directDownload(jef.bytes.data(), jef.length, latin1.c_str(), &groupMark, nullptr);
}

} // namespace corvantia
