/*
 * Keeps one running program per user and display. open first tries to hand its paths to a program
 * listening at the socket path, and listens there itself when none answers. A message is an 8-byte
 * head, kMagic and the body length written by QDataStream, followed by the path list serialised by
 * QDataStream. The receiver answers with kAnswer once the list parses. The socket lies in a folder
 * that must belong to the user and shut out everyone else, and its name joins the user and the
 * display.
 */
#include "platform/system/program_channel.h"

#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr quint32 kMagic = 0x54594231; // "TYB1"
// The largest body a reader accepts: 16 × 2^20 bytes, 16 MiB; a head naming more ends the
// connection.
constexpr quint32 kLargestMessage = 16u << 20;
constexpr int kConnectMs = 2000;
// A program busy with something long answers once it is free; its files open then anyway.
constexpr int kAnswerMs = 10000;
const QByteArray kAnswer = "ok\n";

// lstat refuses a symbolic link; (mode & 077) == 0 means no group or other bits, so 0700 passes
// and 0750 fails. An empty path, such as an unset XDG_RUNTIME_DIR, fails first.
bool isPrivateFolder(const QString& path) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    return !path.isEmpty() && lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// Without a passwd entry or with an empty name, the numeric uid stands in, e.g. "1000".
QString userName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

// The display the program shows on, as the window system names it.
QString displayName() {
    // Other platforms leave display empty, so the result is the platform name alone. Example: xcb
    // with DISPLAY ":0.0" loses ".0" and gives "xcb:0".
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform == "xcb")
        display = qEnvironmentVariable("DISPLAY");
    else if (platform.startsWith("wayland"))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0");
    // ":0" and ":0.0" are one display.
    display.remove(QRegularExpression("\\.\\d+$"));
    return platform + display;
}

// Every character outside letters, digits, "_", "." and "-" becomes "_", e.g. "xcb:0" gives
// "xcb_0", so no "/" from a user or display name reaches the path.
QString safeForFileName(QString text) {
    return text.replace(QRegularExpression("[^A-Za-z0-9_.-]"), "_");
}

// The body is serialised first so that the head can carry its length.
QByteArray message(const QStringList& paths) {
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream << paths;
    QByteArray out;
    QDataStream head(&out, QIODevice::WriteOnly);
    head << kMagic << static_cast<quint32>(body.size());
    return out + body;
}

// Returns true once the message is written, whether or not the answer came in time; false, with
// error set, only when connecting or writing fails.
bool handOver(const QString& socketPath, const QStringList& paths, QLocalSocket::LocalSocketError& error) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectMs)) {
        error = socket.error();
        return false;
    }
    socket.write(message(paths));
    // waitForBytesWritten can return false when everything was already written, so a failure
    // counts only while bytes are still waiting.
    if (!socket.waitForBytesWritten(kConnectMs) && socket.bytesToWrite() > 0) {
        error = socket.error();
        return false;
    }
    // The answer says the files were taken; without it in time they still wait in the socket
    // for the running program, which is busy.
    while (socket.bytesAvailable() < kAnswer.size() && socket.waitForReadyRead(kAnswerMs)) {
    }
    if (socket.bytesAvailable() < kAnswer.size())
        qWarning("汀页本: the running program is busy; the files open once it is free");
    socket.disconnectFromServer();
    return true;
}

} // namespace

QString privateRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime)) return runtime;
    const QString own = QDir::tempPath() + "/tingyeben-" + QString::number(getuid());
    // The mkdir result is ignored; isPrivateFolder then decides, so a folder of that name owned by
    // someone else, or open to others, yields an empty result.
    mkdir(QFile::encodeName(own).constData(), 0700); // already there is fine, if it is ours
    return isPrivateFolder(own) ? own : QString();
}

QString programSocketPath() {
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty()) return {};
    // Example: uid 1000 with no passwd name on xcb display ":0" gives a name ending "1000-xcb_0".
    return folder + "/tingyeben-" + safeForFileName(userName() + "-" + displayName());
}

std::unique_ptr<ProgramChannel> ProgramChannel::open(const QString& socketPath, const QStringList& paths,
                                                     Outcome& outcome) {
    outcome = Outcome::Alone;
    if (socketPath.isEmpty()) return nullptr;
    // The server is made once, before the loop, so every attempt listens on the same object;
    // UserAccessOption restricts the socket to the user.
    std::unique_ptr<ProgramChannel> channel(new ProgramChannel);
    channel->server_ = new QLocalServer(channel.get());
    channel->server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Two starts at once: the one that loses the race to listen hands over to the other.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QLocalSocket::LocalSocketError error = QLocalSocket::UnknownSocketError;
        if (handOver(socketPath, paths, error)) {
            outcome = Outcome::HandedOver;
            return nullptr;
        }
        // Refused: a socket file that no program listens on any more.
        if (error == QLocalSocket::ConnectionRefusedError) QLocalServer::removeServer(socketPath);
        if (channel->server_->listen(socketPath)) {
            connect(channel->server_, &QLocalServer::newConnection, channel.get(), &ProgramChannel::accept);
            outcome = Outcome::Listening;
            return channel;
        }
        if (channel->server_->serverError() != QAbstractSocket::AddressInUseError) break;
    }
    return nullptr;
}

ProgramChannel::~ProgramChannel() {
    if (server_) server_->close(); // removes the socket file
}

// A socket deletes itself on disconnect; read runs once at once because bytes may already be
// buffered before readyRead is connected.
void ProgramChannel::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

// Waits until the whole head and then the whole body are buffered. peek leaves the head in place,
// so a body still arriving is retried on the next readyRead. Example: a size of 100 needs 108
// bytes before anything is taken.
void ProgramChannel::read(QLocalSocket* socket) {
    constexpr qint64 kHead = 8;
    if (socket->bytesAvailable() < kHead) return;
    quint32 magic = 0, size = 0;
    QDataStream head(socket->peek(kHead));
    head >> magic >> size;
    if (magic != kMagic || size > kLargestMessage) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHead + size) return;
    socket->skip(kHead);
    QStringList paths;
    QDataStream body(socket->read(size));
    body >> paths;
    // A body that does not parse as a string list ends the connection without an answer.
    if (body.status() != QDataStream::Ok) {
        socket->abort();
        return;
    }
    // The answer goes out before onReceived runs, so the sender is not held while the list is
    // handled.
    socket->write(kAnswer);
    socket->flush();
    if (onReceived) onReceived(paths);
}

} // namespace platform
