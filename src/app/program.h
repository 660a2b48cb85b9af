#pragma once
// The one program state: the page store, the counters and flags of the commands, and the
// services every handler uses. Every handler takes it as its first argument.
#include "app/common_dialog.h"
#include "app/page_store.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/text/page_reading.h"
#include "platform/widgets/interaction.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace app {

class MainWindow;

struct Program {
    PageStore store;
    int newFileCounter = 1;
    std::vector<QString> filesToOpen;
    int filesToOpenGiven = 0;
    int firstFileTaken = 0;
    int wasTopmost = 0;
    int scrollForward = 0;        // 1: the scroll timer walks toward the last page, 0: the first
    int jumpPrefixLength = 0;     // bytes compared by the last jump by name
    QPointer<QWidget> jumpWindow; // the open JumpWindow, if any
    int skipSaveAllConfirm = 0;
    int closeCancelled = 0;
    // The review page's text as it was last made: a review page still holding it exactly is
    // refreshed by the next review instead of a new one being added.
    std::string reviewText;
    QString cipherPassword;         // the last password typed into CipherWindow
    int cipherAlgorithm = 1;        // 1: DES, 2: RC4
    QPointer<QWidget> cipherWindow; // the open CipherWindow, if any
    // The settings file could not be read and the user was told so; told again only after a
    // write has succeeded (a slider drag must not bring up a message at every step).
    bool settingsUnreadableReported = false;

    CommonDialog 通用对话框_打开文件;

    // Starts the background music once; set by the player.
    std::function<bool(const QString& mp3)> startBackgroundMusic; // true when it plays
    // Creates the secondary windows that live hidden from the start (settings, about); set by
    // the wiring, run by the creation handler.
    std::function<void(Program&)> loadHiddenWindows;
    // Shows the edit box's colours in SettingsWindow's pickers while that window is shown; set
    // by the settings, run each time a page is loaded into the edit box.
    std::function<void(Program&)> showColoursInSettings;
    // Told of every page written to a file (its text and the path); set by the recovery.
    std::function<void(const PageText& text, const QString& path)> pageWritten;
    // Offers the pages a crashed program left behind; set by the recovery, run once at start
    // after the command line's files are open.
    std::function<void(Program&)> offerRecovery;
    // Looks whether another program changed the shown page's file since the page last read or
    // wrote it; set by the document subsystem, run when MainWindow becomes active and when a
    // page is shown.
    std::function<void(Program&)> checkShownFile;

    MainWindow* window = nullptr;
    platform::Interaction* ui = nullptr;
    platform::Clock clock;

    QString programDirectory; // where the settings file lives and the file dialogs start
    QStringList arguments;    // the command line after the program's own path
    // The first file of the command line, read from the start while the window is made.
    std::shared_ptr<platform::PageReading> firstFileReading;
    platform::files::Identity firstFileIdentity; // that file as it was before the reading began

    // Every reader and writer of the settings file asks here.
    QString settingsPath() const { return platform::files::settingsFilePath(programDirectory); }
};

} // namespace app
