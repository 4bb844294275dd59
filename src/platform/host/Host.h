#pragma once

#include <filesystem>
#include <string>

namespace corvantia {

class CMeasurements;
class SettingsProfile;

/// The folders of data that the program ships (read-only) and that the user keeps (writable), by kind.
enum class DataKind {
    Program,
    Alphabets,
    Symbols,
    FabricStyles,
    Styles,
    ColorData,
    Help,
};

/// What the engine needs of the program around it: the settings profile, the measurement units, the built-in
/// texts and the data folders. The program window implements it; WindowlessHost is the working default for
/// tools and tests that have no window.
class Host {
public:
    virtual ~Host() = default;

    virtual SettingsProfile& Profile() = 0;

    /// The user's measurement units, loaded from the profile.
    virtual CMeasurements& Units() = 0;

    /// A built-in text by number; empty when there is none.
    virtual std::string Text(int id) const = 0;

    /// The shipped, read-only folder of a kind of data.
    virtual std::filesystem::path ShippedFolder(DataKind kind) const = 0;

    /// The user's own folder of a kind of data; created first when create is set (failures are ignored: the
    /// caller finds out when it writes).
    virtual std::filesystem::path UserFolder(DataKind kind, bool create) const = 0;
};

/// The host in force. Until a program installs its own, a windowless host on the user's XDG folders.
Host& CurrentHost();

/// Installs a host that the caller keeps alive; null brings back the windowless default.
void SetCurrentHost(Host* host);

/// The name of a kind's sub-folder, as it appears under both the shipped and the user's data folder
/// (empty for DataKind::Program).
const char* DataKindFolderName(DataKind kind);

} // namespace corvantia
