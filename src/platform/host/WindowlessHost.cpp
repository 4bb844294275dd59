/*
 * Builds a host from a settings folder and two data roots, and hands out the host in use. The
 * constructor creates the profile and the units before it lets the units load through the host
 * itself. CurrentHost answers with the installed host, or with a default one for the current user
 * that is built on first need.
 */
#include "platform/host/WindowlessHost.h"

#include "platform/files/UserFolders.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace corvantia {

namespace {

constexpr const char* kSettingsFileName = "settings.ini";

std::filesystem::path ProgramFile()
{
    // The error_code overload returns an empty path on failure instead of throwing;
    // ShippedDataRoot tests for that.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

// Not owned: an installed host must outlive its use here, or be replaced first.
std::atomic<Host*> g_host{nullptr};

Host& DefaultHost()
{
    static const std::unique_ptr<WindowlessHost> host = WindowlessHost::ForCurrentUser();
    return *host;
}

} // namespace

const char* DataKindFolderName(DataKind kind)
{
    switch (kind) {
    case DataKind::Program:
        return "";
    case DataKind::Alphabets:
        return "alphabets";
    case DataKind::Symbols:
        return "symbols";
    case DataKind::FabricStyles:
        return "fabric-styles";
    case DataKind::Styles:
        return "styles";
    case DataKind::ColorData:
        return "color-data";
    case DataKind::Help:
        return "help";
    }
    return "";
}

std::filesystem::path ShippedDataRoot()
{
    // A variable that is set but empty counts as unset.
    if (const char* variable = std::getenv("CORVANTIA_DATA"); variable && *variable)
        return variable;
    const std::filesystem::path program = ProgramFile();
    if (!program.empty()) {
        // Two steps up from the program file: /usr/bin/app leads to /usr/share/corvantia.
        const std::filesystem::path installed = program.parent_path().parent_path() / "share" / "corvantia";
        std::error_code error;
        if (std::filesystem::is_directory(installed, error))
            return installed;
    }
    return CORVANTIA_SOURCE_DATA;
}

WindowlessHost::WindowlessHost(
    const std::filesystem::path& configFolder, std::filesystem::path shippedData, std::filesystem::path userData)
    : m_profile(std::make_unique<SettingsProfile>(configFolder / kSettingsFileName)),
      m_units(std::make_unique<CMeasurements>()), m_shippedData(std::move(shippedData)), m_userData(std::move(userData))
{
    // All members are initialised by now, so calls back into this host find them ready.
    m_units->Load(*this);
}

WindowlessHost::~WindowlessHost() = default;

std::unique_ptr<WindowlessHost> WindowlessHost::ForCurrentUser()
{
    return std::make_unique<WindowlessHost>(UserConfigFolder(), ShippedDataRoot(), UserDataFolder());
}

SettingsProfile& WindowlessHost::Profile()
{
    return *m_profile;
}

CMeasurements& WindowlessHost::Units()
{
    return *m_units;
}

std::string WindowlessHost::Text(int id) const
{
    return LookupText(id);
}

std::filesystem::path WindowlessHost::ShippedFolder(DataKind kind) const
{
    return m_shippedData / DataKindFolderName(kind);
}

std::filesystem::path WindowlessHost::UserFolder(DataKind kind, bool create) const
{
    const std::filesystem::path folder = m_userData / DataKindFolderName(kind);
    if (create) {
        // A failed creation is not reported; the path is returned even if no folder exists there.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    return folder;
}

Host& CurrentHost()
{
    // Acquire pairs with the release in SetCurrentHost, so a thread that sees the pointer also
    // sees the host's construction.
    Host* host = g_host.load(std::memory_order_acquire);
    return host ? *host : DefaultHost();
}

void SetCurrentHost(Host* host)
{
    g_host.store(host, std::memory_order_release);
}

} // namespace corvantia
