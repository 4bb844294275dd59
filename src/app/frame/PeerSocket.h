#pragma once

#include <filesystem>
#include <memory>

class QLocalSocket;

namespace corvantia {

/// Connects to the program listening at the socket; null when none listens there or it runs as another user,
/// who could otherwise be handed the user's files.
std::unique_ptr<QLocalSocket> ConnectToOwnProgram(const std::filesystem::path& socket, int waitMs);

/// The user's runtime folder, where programs of the session listen.
std::filesystem::path RuntimeFolder();

} // namespace corvantia
