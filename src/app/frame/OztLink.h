#pragma once

#include <filesystem>
#include <memory>
#include <string>

class QLocalSocket;

namespace corvantia {

class COru4Doc;

/// The link to the order program, which manages embroidery orders: it starts the program, finds it by its
/// socket and hands it the active design as an expanded stitch file, whose path goes one byte of its UTF-8 form
/// per message, then the message to open it. The messages travel as lines "name lParam".
class COztLink {
public:
    static constexpr char kCharacterMessage[] = "OZT_CHARACTER";
    static constexpr char kOpenMessage[] = "OZT_OPEN";

    /// The order program's folder (the setting "LoadPath"), or empty to look it up on PATH, and its socket.
    COztLink(std::filesystem::path loadPath, std::filesystem::path socket = DefaultSocket());
    ~COztLink();

    /// Starts a new order program, waits up to 5 seconds for it to listen, and connects.
    void Start();
    /// Writes the document's design into the folder and hands its path over; nothing for an empty design.
    void SendDesign(COru4Doc& document, const std::filesystem::path& folder);
    void PostOpen();
    bool HasOrderProgram() const;

    static std::filesystem::path DefaultSocket();

private:
    void Post(const char* name, std::uint32_t lParam);

    std::filesystem::path m_loadPath;
    std::filesystem::path m_socket;
    std::unique_ptr<QLocalSocket> m_ozt;
};

} // namespace corvantia
