/*
 * Lets one instance run per user, by a lock file and a local socket built on the same path, and
 * passes a later start's file to the running one. IsFirstInstance takes the lock and then listens;
 * HandOver derives the same path, sends one length-prefixed record and waits for a reply. In the
 * running instance OnRecord emits its signals before it writes the reply, so directly connected
 * slots finish while the sender still waits.
 */
#include "app/shell/InstanceGuard.h"

#include "app/shell/ShellTexts.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace corvantia {

namespace {

constexpr int kConnectTimeoutMs = 2000;
// The running instance may show a message box while it opens the file, so the sender waits long for the answer.
constexpr int kAnswerTimeoutMs = 10 * 60 * 1000;
constexpr int kRecordPadding = 12;
constexpr char kAnswerFalse = 0;
// Room for 32768 UTF-16 units and the padding, 65548 bytes in all; OnRecord refuses a longer
// record.
constexpr quint32 kMaxRecordBytes = 2 * 32768 + kRecordPadding;

QString LockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

// For "/a" the quoted text has 4 units, so the record is 2 * 4 + 12 = 20 bytes. The zero padding
// also supplies the NUL at which DecodeHandOver stops.
QByteArray EncodeHandOver(const std::string& fileName)
{
    const QString quoted = '"' + QString::fromStdString(fileName) + '"';
    const qsizetype size = 2 * quoted.size() + kRecordPadding;
    QByteArray record(size, '\0');
    const QByteArray text(reinterpret_cast<const char*>(quoted.utf16()), 2 * quoted.size());
    record.replace(0, text.size(), text);
    return record;
}

std::string DecodeHandOver(const QByteArray& record)
{
    QString text;
    for (qsizetype i = 0; i + 1 < record.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(
            static_cast<unsigned char>(record[i]) | (static_cast<unsigned char>(record[i + 1]) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    // Taking the outermost quotes keeps quotes inside the name. A single quote makes both
    // positions equal and gives an empty path.
    const qsizetype first = text.indexOf('"');
    const qsizetype last = text.lastIndexOf('"');
    if (first < 0 || last <= first)
        return {};
    return text.mid(first + 1, last - first - 1).toStdString();
}

CInstanceGuard::CInstanceGuard() = default;

// The lock is declared before the server and so is released after it: no later start can take the
// lock while this socket still listens.
CInstanceGuard::~CInstanceGuard()
{
    if (m_server)
        m_server->close();
}

QString CInstanceGuard::ServerName(const QString& className)
{
    QString name = className;
    name.replace(' ', '-');
    return LockFolder() + '/' + name + '-' + QString::number(::getuid());
}

bool CInstanceGuard::IsFirstInstance(int titleId)
{
    const QString title = QString::fromStdString(LookupText(titleId));
    m_strClassName = title.section('\n', 0, 0) + " Class";
    const QString name = ServerName(m_strClassName);

    m_lock = std::make_unique<QLockFile>(name + ".lock");
    // The lock is held for the whole run, so its age must not make it count as stale, as it would
    // after Qt's default of 30 seconds.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A crashed instance can leave its socket file behind, which would make listen fail. Removing
    // it is right only while the lock is held, since otherwise it could belong to a running
    // instance.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        CurrentPrompts().Tell(LookupText(IDS_REGISTER_CLASS_FAILED), PromptIcon::Error);
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &CInstanceGuard::OnConnection);
    return true;
}

bool CInstanceGuard::HandOver(const std::string& fileName)
{
    // Without an earlier IsFirstInstance the name is built here from the application title. Both
    // sides must arrive at the same name, or the socket is not found.
    if (m_strClassName.isEmpty())
        m_strClassName = QString::fromStdString(LookupText(IDS_APP_TITLE)).section('\n', 0, 0) + " Class";
    QLocalSocket socket;
    socket.connectToServer(ServerName(m_strClassName));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    QByteArray record;
    if (!fileName.empty()) {
        // The running instance has its own working folder, so a relative name travels as an absolute one.
        const QString absolute = QFileInfo(QString::fromStdString(fileName)).absoluteFilePath();
        record = EncodeHandOver(absolute.toStdString());
    }
    QDataStream stream(&socket);
    stream << record;
    socket.flush();
    socket.waitForReadyRead(kAnswerTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void CInstanceGuard::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnRecord(socket); });
    }
}

void CInstanceGuard::OnRecord(QLocalSocket* socket)
{
    // A record longer than any path is no hand-over: the connection is dropped before anything is read.
    QByteArray prefix = socket->peek(sizeof(quint32));
    if (prefix.size() == sizeof(quint32)) {
        quint32 length = 0;
        QDataStream(prefix) >> length;
        // A null QByteArray, which HandOver sends when there is no file, is streamed as the length
        // 0xFFFFFFFF without data, so that value must pass the size check.
        if (length != 0xFFFFFFFF && length > kMaxRecordBytes) {
            socket->abort();
            return;
        }
    }
    QDataStream stream(socket);
    stream.startTransaction();
    QByteArray record;
    stream >> record;
    // A record may arrive in pieces. A failed commit puts the bytes read back, and the next
    // readyRead tries again from the start.
    if (!stream.commitTransaction())
        return;
    emit raiseRequested();
    if (!record.isEmpty())
        emit fileHandedOver(QString::fromStdString(DecodeHandOver(record)));
    socket->write(&kAnswerFalse, 1);
    socket->flush();
}

} // namespace corvantia
