#pragma once
// One program per user and display: the first program listens on a local socket in a folder
// only its user can enter; a later start connects, hands over its files and ends.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder of the user's own
// that no one else may enter (mode 0700), else a folder of that kind made in the temporary
// folder; empty when neither can be had.
QString privateRuntimeFolder();

// Where the program of this user on this display listens (the display as the window system
// names it, so that each display has a program of its own); empty without a private folder.
QString programSocketPath();

class ProgramChannel : public QObject {
  public:
    enum class Outcome {
        HandedOver, // a running program took the files: this start ends
        Listening,  // this start is the program; later starts hand their files to it
        Alone,      // neither could be done (no private folder): this start runs on its own
    };

    // Hands paths (absolute) to the program listening at socketPath, or listens there when
    // no program does; a socket left by a program that ended without removing it is replaced.
    static std::unique_ptr<ProgramChannel> open(const QString& socketPath, const QStringList& paths,
                                                Outcome& outcome);
    ~ProgramChannel() override;

    // Runs for each list of paths a later start hands over (empty: it named no file).
    std::function<void(const QStringList&)> onReceived;

  private:
    ProgramChannel() = default;
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

} // namespace platform
