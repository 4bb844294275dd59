#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace corvantia {

/// The record in which a second start hands its file to the running program: the file name in double quotes,
/// UTF-16, a NUL character, and padding up to 2 * n + 12 bytes for a quoted name of n characters.
QByteArray EncodeHandOver(const std::string& fileName);

/// The path in a received record: the text strictly between its first and its last double quote, up to its
/// first NUL character; empty without two quotes.
std::string DecodeHandOver(const QByteArray& record);

/// Keeps the program a single instance for the user. The first instance holds a lock file and listens on a
/// local socket of the same name; a later start finds the lock taken, asks the first to come forward and hands
/// its file over through the socket.
class CInstanceGuard final : public QObject {
    Q_OBJECT
public:
    CInstanceGuard();
    ~CInstanceGuard() override;

    /// True when this is the first instance and its socket listens; false when another instance runs or the
    /// socket cannot be set up (then "Failed to register window class!" has been shown).
    bool IsFirstInstance(int titleId);

    /// In a later instance: asks the running one to come forward and, with a file name, to open it. Waits until
    /// the running instance has dealt with it. False when no running instance answered.
    bool HandOver(const std::string& fileName);

    /// The name of the lock and the socket ("Varno Corvantia Class" with the program's texts).
    const QString& ClassName() const { return m_strClassName; }

    /// The local socket's path in the user's runtime folder: the class name made safe for a file name, with the
    /// user's number.
    static QString ServerName(const QString& className);

signals:
    /// A later instance asked the running one to come forward.
    void raiseRequested();
    /// A later instance handed over a file; the slot opens it before the sender is answered.
    void fileHandedOver(const QString& path);

private:
    void OnConnection();
    void OnRecord(QLocalSocket* socket);

    QString m_strClassName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace corvantia
