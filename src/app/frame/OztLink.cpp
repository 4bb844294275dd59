/*
 * Starts a separate program, connects to it over a local socket and hands it designs as exported
 * files. Start has to succeed before anything is sent, since Post drops messages while there is no
 * connection. SendDesign saves the file, spells out its path one message per byte and ends with
 * the open message.
 */
#include "app/frame/OztLink.h"

#include "app/frame/PeerSocket.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "platform/numbers/Random.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace corvantia {

namespace {

constexpr char kSocketName[] = "ozt";
constexpr char kProgramName[] = "ozt";
constexpr int kStartWaitMs = 5000;
constexpr int kStartPollMs = 100;
constexpr int kConnectWaitMs = 100;

// One child in any of the designs is enough.
bool HoldsObjects(const COru4Doc& document)
{
    for (const auto& design : document.Designs())
        if (!design->Children().empty())
            return true;
    return false;
}

} // namespace

COztLink::COztLink(std::filesystem::path loadPath, std::filesystem::path socket)
    : m_loadPath(std::move(loadPath)), m_socket(std::move(socket))
{
}

COztLink::~COztLink() = default;

std::filesystem::path COztLink::DefaultSocket()
{
    return RuntimeFolder() / kSocketName;
}

// False also after the other side has closed the connection.
bool COztLink::HasOrderProgram() const
{
    return m_ozt && m_ozt->state() == QLocalSocket::ConnectedState;
}

// Blocks the calling thread until a connection is made or about five seconds have passed, and
// tries at least once.
void COztLink::Start()
{
    const std::filesystem::path program = m_loadPath.empty()
        ? std::filesystem::path(QStandardPaths::findExecutable(kProgramName).toStdString())
        : m_loadPath / kProgramName;
    if (!program.empty())
        QProcess::startDetached(QString::fromStdString(program.string()), {});
    QElapsedTimer waited;
    waited.start();
    do {
        m_ozt = ConnectToOwnProgram(m_socket, kConnectWaitMs);
        if (m_ozt)
            return;
        QThread::msleep(kStartPollMs);
    } while (waited.elapsed() < kStartWaitMs);
}

void COztLink::Post(const char* name, std::uint32_t lParam)
{
    if (!HasOrderProgram())
        return;
    // One message is one text line: name, space, decimal number, newline.
    const std::string line = std::string(name) + " " + std::to_string(lParam) + "\n";
    m_ozt->write(line.data(), static_cast<qint64>(line.size()));
    m_ozt->flush();
}

void COztLink::PostOpen()
{
    Post(kOpenMessage, 0);
}

void COztLink::SendDesign(COru4Doc& document, const std::filesystem::path& folder)
{
    if (!HoldsObjects(document))
        return;
    std::string base = document.GetPathName().stem().string();
    // A document without a file name gets a random one.
    if (base.empty())
        base = "D" + std::to_string(NextRandom15());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / (base + ".exp");
    if (!document.SaveExpFile(path))
        return;
    // Each byte of the path goes sign-extended in the low half, its index in the high half.
    const std::string text = path.string();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Narrowing to 16 bits keeps the sign bits out of the index: 'A' at index 2 gives
        // 0x00020041, byte 0xE9 there 0x0002FFE9.
        const auto byte = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(text[i])));
        Post(kCharacterMessage, (static_cast<std::uint32_t>(i & 0xFFFF) << 16) | byte);
    }
    // A zero byte at the index after the last character ends the path.
    Post(kCharacterMessage, static_cast<std::uint32_t>(text.size() & 0xFFFF) << 16);
    PostOpen();
}

} // namespace corvantia
