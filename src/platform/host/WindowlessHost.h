#pragma once

#include "platform/host/Host.h"

#include <memory>

namespace corvantia {

/// A real host without a window: the settings profile in a file of a given folder, units loaded from it, texts
/// from the built-in string table, and data folders under given roots.
class WindowlessHost final : public Host {
public:
    /// configFolder holds the settings file, shippedData the program's read-only data, userData the user's own.
    WindowlessHost(
        const std::filesystem::path& configFolder, std::filesystem::path shippedData, std::filesystem::path userData);
    ~WindowlessHost() override;

    /// On the user's XDG folders and the program's shipped data folder.
    static std::unique_ptr<WindowlessHost> ForCurrentUser();

    SettingsProfile& Profile() override;
    CMeasurements& Units() override;
    std::string Text(int id) const override;
    std::filesystem::path ShippedFolder(DataKind kind) const override;
    std::filesystem::path UserFolder(DataKind kind, bool create) const override;

private:
    std::unique_ptr<SettingsProfile> m_profile;
    std::unique_ptr<CMeasurements> m_units;
    std::filesystem::path m_shippedData;
    std::filesystem::path m_userData;
};

/// The folder of the program's shipped data: $CORVANTIA_DATA when set, else share/corvantia beside the
/// installed program, else the source tree's data folder of the build.
std::filesystem::path ShippedDataRoot();

} // namespace corvantia
