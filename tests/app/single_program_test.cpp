// One program per user and display: the real program started a second time hands its files
// to the first (here the test's own program) and ends.
#include "app/single_program.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::ProgramChannel;
using testing_support::AppFixture;

namespace {

// Sets an environment variable for the test's length.
class ScopedEnv {
  public:
    // Records whether the variable was set, and its old value, before overwriting it, so the
    // destructor can put back exactly what was there: a variable that was unset is unset again
    // rather than left set to an empty value.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

class SingleProgram : public AppFixture {
  protected:
    QString runtime;
    std::unique_ptr<ScopedEnv> runtimeEnv;

    // Each test gets its own runtime folder, made with mode 0700 so that it counts as private.
    // XDG_RUNTIME_DIR points at it until the fixture ends. mkdir fails if the folder already
    // exists, so the assertion also demands a fresh folder.
    void SetUp() override {
        runtime = folder.path() + "/run";
        ASSERT_EQ(mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
        runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }

    // This program becomes the running one: it listens for later starts.
    std::unique_ptr<ProgramChannel> listen() {
        // With no files and nothing else listening, the claim must not hand over and must give
        // back a listening channel. openHandedFiles then lets files from later starts reach this
        // program; the caller holds the returned channel for the rest of the test.
        app::ProgramClaim claim = app::claimProgram({});
        EXPECT_FALSE(claim.handedOver);
        EXPECT_NE(claim.channel, nullptr) << "listening";
        if (claim.channel) app::openHandedFiles(program, *claim.channel);
        return std::move(claim.channel);
    }

    struct Ended {
        // Stays -1 when the second start had to be killed.
        int status = -1;
        QString errors;
    };
    // Starts the real program in folder with arguments and serves this program's events until
    // it ends.
    Ended secondStart(const QStringList& arguments) {
        QProcess second;
        second.setWorkingDirectory(folder.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(TINGYEBEN_EXE, arguments);
        QElapsedTimer waited;
        waited.start();
        // The second start waits for this program's answer, and this program only answers while
        // its events are processed. So the loop alternates 20 ms of event processing with 10 ms
        // waits for the process, for at most 30 seconds. A plain blocking wait would stall both
        // programs until the time ran out.
        while (second.state() != QProcess::NotRunning && waited.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            second.waitForFinished(10);
        }
        // Still running after 30 seconds means it never handed over but kept running as a program
        // of its own; it is killed so it does not outlive the test.
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished();
            ADD_FAILURE() << "the second start did not end: it made a program of its own";
            return {};
        }
        Ended ended;
        // A crash gives 128 instead of an exit code, so it can never pass as status 0.
        ended.status = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : 128;
        ended.errors = QString::fromUtf8(second.readAllStandardError());
        return ended;
    }

    std::vector<QString> pagePaths() {
        std::vector<QString> paths;
        for (int k = 0; k < tabs().count(); ++k)
            paths.push_back(k == 0 ? program.store.firstPagePath : program.store.pathOf(k));
        return paths;
    }
};

// A socket file no program listens on, as a program that crashed leaves it.
void leaveStaleSocket(const QString& path) {
    // Binding creates the socket file. Closing without listening or unlinking leaves the file at
    // the path with nothing answering on it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // sun_path must also hold the terminating zero. The address was zeroed, so a shorter path
    // stays terminated after the copy.
    ASSERT_LT(native.size(), static_cast<qsizetype>(sizeof address.sun_path));
    std::copy(native.begin(), native.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

} // namespace

TEST_F(SingleProgram, ASecondStartHandsItsFilesOverAndEnds) {
    const struct {
        const char* name;
        bool staleSocket; // the first program's socket was left by a program that crashed
        bool firstPageTaken;
    } cases[] = {
        {"into a free first page", false, false},
        {"after the program's own pages", false, true},
        {"a stale socket is replaced", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case drops the window and the program and removes the socket file, so no listener
        // from the previous case is left answering.
        window.reset();
        program = app::Program();
        QFile::remove(platform::programSocketPath());
        // The stale file lies at the very path the first program will claim, so the claim has to
        // replace it.
        if (c.staleSocket) leaveStaleSocket(platform::programSocketPath());
        const QString own = file("own.txt", "own");
        start(c.firstPageTaken ? QStringList{own} : QStringList{});
        auto channel = listen();
        ASSERT_NE(channel, nullptr);
        file("a.txt", "\xd6\xd0 a");
        // A name with a space checks that each argument arrives whole.
        file("b c.txt", "b");

        // Relative to the second start's working folder.
        const Ended ended = secondStart({"a.txt", "b c.txt"});
        EXPECT_EQ(ended.status, 0) << ended.errors.toStdString();
        EXPECT_FALSE(ended.errors.contains("busy")) << "the first program answered";
        const QString a = folder.path() + "/a.txt", b = folder.path() + "/b c.txt";
        // With an own page open, the handed files follow it; otherwise a.txt takes the free first
        // page.
        const std::vector<QString> expected =
            c.firstPageTaken ? std::vector<QString>{own, a, b} : std::vector<QString>{a, b};
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return tabs().count() == static_cast<int>(expected.size()); }, 5000));
        EXPECT_EQ(pagePaths(), expected);
        // Index size-2 is a.txt's page in both orders: 0 in {a, b} and 1 in {own, a, b}.
        EXPECT_EQ(uni(pageBytes(static_cast<int>(expected.size()) - 2)), "中 a");
        EXPECT_EQ(tabs().current(), static_cast<int>(expected.size()) - 1) << "the last opened page shows";
    }
}

TEST_F(SingleProgram, ASecondStartWithoutFilesOnlyBringsTheWindowUp) {
    start();
    auto channel = listen();
    ASSERT_NE(channel, nullptr);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    const Ended ended = secondStart({});
    EXPECT_EQ(ended.status, 0) << ended.errors.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }, 5000)) << "brought back";
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(program.store.firstPagePath, "");
}

// Handed over while the first program asks something: the files open once it is answered.
TEST_F(SingleProgram, FilesHandedOverDuringAQuestionOpenOnceItIsAnswered) {
    start();
    auto channel = listen();
    ASSERT_NE(channel, nullptr);
    const QString a = file("a.txt", "a");
    Ended ended;
    int pagesWhileAsked = -1;
    // Runs while the open dialog is up. The guard lets the second start happen only once, and the
    // 600 ms wait gives any handed file time to open under the dialog if it were going to.
    ui.whileAsking = [&] {
        if (pagesWhileAsked >= 0) return;
        ended = secondStart({"a.txt"});
        QTest::qWait(600);
        pagesWhileAsked = tabs().count();
    };
    choose({}); // the open dialog, cancelled
    window->action("打开文件(&O)")->trigger();
    EXPECT_EQ(ended.status, 0) << ended.errors.toStdString();
    EXPECT_FALSE(ended.errors.contains("busy")) << "answered from within the dialog";
    EXPECT_EQ(pagesWhileAsked, 1) << "nothing opened under the dialog";
    // Once the cancelled dialog is gone, a.txt fills the still free first page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.store.firstPagePath == a; }, 5000));
}

// The socket's folder is the user's own, closed to everyone else; anything else is passed
// over for a folder of that kind in the temporary folder.
TEST_F(SingleProgram, TheSocketLivesInAFolderOnlyTheUserCanEnter) {
    const QString temp = folder.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temp));
    // TMPDIR is pointed into the test folder, so the fallback is predictable:
    // temp/tingyeben-<uid>.
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp));
    const QString fallback = temp + "/tingyeben-" + QString::number(getuid());
    const QString open = folder.path() + "/open";
    ASSERT_EQ(mkdir(QFile::encodeName(open).constData(), 0755), 0);
    const QString plainFile = file("not-a-folder", "x");
    const struct {
        const char* name;
        std::optional<QString> runtimeDir;
        QString expected;
    } cases[] = {
        {"own and private", runtime, runtime},
        {"others may enter", open, fallback},
        {"not a folder", plainFile, fallback},
        {"not set", std::nullopt, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides the value SetUp set; the fixture's ScopedEnv restores the original when the
        // test ends.
        if (c.runtimeDir)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*c.runtimeDir));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(platform::privateRuntimeFolder(), c.expected);
        EXPECT_TRUE(platform::programSocketPath().startsWith(c.expected + "/tingyeben-"));
    }
    // Checked after all four cases: the fallback made by the earlier cases carries exactly mode
    // 0700.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fallback).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A fallback folder others may enter is not used either.
    chmod(QFile::encodeName(fallback).constData(), 0755);
    // XDG_RUNTIME_DIR is still unset from the last case, so with the fallback opened to others no
    // folder remains. Opening the channel then yields no channel and the Alone outcome.
    EXPECT_EQ(platform::privateRuntimeFolder(), "");
    ProgramChannel::Outcome outcome;
    EXPECT_EQ(ProgramChannel::open(platform::programSocketPath(), {}, outcome), nullptr);
    EXPECT_EQ(outcome, ProgramChannel::Outcome::Alone) << "the program then runs on its own";
}
