/*
 * Opens local connections to programs run by the same user: the socket is handed out only after
 * the user id the kernel reports for the peer equals this process's own.
 */
#include "app/frame/PeerSocket.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace corvantia {

std::unique_ptr<QLocalSocket> ConnectToOwnProgram(const std::filesystem::path& socket, int waitMs)
{
    auto peer = std::make_unique<QLocalSocket>();
    peer->connectToServer(QString::fromStdString(socket.string()));
    if (!peer->waitForConnected(waitMs))
        return nullptr;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(peer->socketDescriptor());
    // Closing needs no step of its own here: the early return destroys the socket with its
    // unique_ptr.
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != getuid())
        return nullptr;
    return peer;
}

std::filesystem::path RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset; user id 1000 then gets "corvantia-1000" under the
    // temporary folder.
    return runtime && *runtime ? std::filesystem::path(runtime)
                               : std::filesystem::temp_directory_path() / ("corvantia-" + std::to_string(getuid()));
}

} // namespace corvantia
