// The program killed at random moments while a script edits its pages (typing, a 10 MB
// paste, undo, save, close, new pages): started again and answered 恢复, every page it had
// unsaved comes back as it was at most a second before the kill, and no file is written.
//
// The script runs in a child process made of this test program (the real window, wiring and
// recording, on the offscreen platform). It logs each step's start, and after it the time and
// every page's bytes (by hash); the test stops the child at a random moment, lets it finish a
// step it was in the middle of, and kills it with SIGKILL.
#include "document/closing.h"
#include "platform/text/clipboard.h"
#include "recovery/recovery_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::Answer;
using testing_support::EarlierProgram;

namespace {

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

void put(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::size_t hashOf(const std::string& bytes) {
    return std::hash<std::string>{}(bytes);
}

// One page in one logged step.
struct PageState {
    int key = 0;
    std::size_t hash = 0, length = 0;
    bool unsaved = false;
};
struct Step {
    std::int64_t time = 0;
    std::vector<PageState> pages;
};

const std::string kGbkFile = std::string("\xD6\xD0\xCE\xC4\xFF\x80 first\r\nsecond\nthird\r\n", 28);
const std::string kUtf8File = "\xE4\xB8\xAD\xE6\x96\x87 utf-8\r\n";

} // namespace

TEST(RecoveryCrashChild, RunsItsScriptUntilKilled) {
    const QString work = QString::fromLocal8Bit(qgetenv("TINGYEBEN_CRASH_DIR"));
    if (work.isEmpty()) GTEST_SKIP() << "the script of RecoveryCrash, run in its child process";
    std::mt19937 rng(qgetenv("TINGYEBEN_CRASH_SEED").toUInt());
    qputenv("XDG_STATE_HOME", (work + "/state").toLocal8Bit());
    const int log = ::open(QFile::encodeName(work + "/log").constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(log, 0);
    EarlierProgram prog(work, {work + "/gbk.txt", work + "/utf8.txt"});
    app::Program& p = prog.program;
    platform::TabStrip& tabs = *prog.window->高级选择夹_标签;
    std::vector<int> keys = {0, 1};
    int nextKey = 2, pastes = 0;
    const auto current = [&] { return tabs.current(); };
    for (int step = 0;; ++step) {
        const std::string begin = "B " + std::to_string(step) + "\n";
        ASSERT_EQ(::write(log, begin.data(), begin.size()), static_cast<ssize_t>(begin.size()));
        const unsigned what = rng() % 100;
        if (what < 60) { // one character: a letter, a line end or a Chinese character
            const unsigned c = rng() % 10;
            prog.editBox().setFocus();
            if (c == 0) {
                QTest::keyClick(&prog.editBox(), Qt::Key_Return);
            } else if (c == 1) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, "中");
                QApplication::sendEvent(&prog.editBox(), &press);
            } else {
                QTest::keyClick(&prog.editBox(), static_cast<char>('a' + rng() % 26));
            }
        } else if (what < 70) {
            prog.window->action("撤消(&Z)")->trigger();
        } else if (what < 76) {
            if (!p.store.pathOf(current()).isEmpty()) prog.window->action("保存文件(&S)")->trigger();
        } else if (what < 80) {
            const int k = current();
            if (document::isPageModified(p.store.textOf(k), p.store.pathOf(k)))
                prog.ui.answers.push_back(Answer::No);
            prog.window->button("图形按钮_关闭当前")->click();
            if (k == 0)
                keys[0] = nextKey++;
            else
                keys.erase(keys.begin() + k);
        } else if (what < 86) {
            prog.window->action("新建文件(&N)")->trigger();
            keys.push_back(nextKey++);
        } else if (what < 97) {
            tabs.setCurrent(static_cast<int>(rng() % static_cast<unsigned>(tabs.count())));
        } else if (pastes < 2) {
            ++pastes;
            std::string big;
            while (big.size() < (10u << 20))
                big += "pasted line " + std::to_string(big.size()) + "\r\n";
            platform::clipboard::putText(big);
            prog.window->action("粘贴(&V)")->trigger();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(static_cast<int>(keys.size()), tabs.count());
        std::ostringstream end;
        end << "E " << nowNs();
        for (int k = 0; k < tabs.count(); ++k) {
            const std::string bytes = p.store.textOf(k).bytes();
            const QString path = p.store.pathOf(k);
            const bool unsaved = path.isEmpty() ? !bytes.empty() : bytes != fileBytes(path);
            end << ' ' << keys[k] << ':' << hashOf(bytes) << ':' << bytes.size() << ':' << unsaved;
        }
        end << '\n';
        const std::string line = end.str();
        ASSERT_EQ(::write(log, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        QThread::msleep(rng() % 15);
    }
}

namespace {

std::vector<std::string> logLines(const QString& path) {
    std::ifstream in(QFile::encodeName(path).toStdString());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

Step parseStep(const std::string& line) {
    std::istringstream in(line.substr(2));
    Step s;
    in >> s.time;
    for (std::string page; in >> page;) {
        PageState st;
        char sep = 0;
        std::istringstream p(page);
        p >> st.key >> sep >> st.hash >> sep >> st.length >> sep >> st.unsaved;
        s.pages.push_back(st);
    }
    return s;
}

// The child: this test program, running only the script, in the work folder.
pid_t startScript(const QString& work, unsigned seed) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("TINGYEBEN_CRASH_DIR", QFile::encodeName(work).constData(), 1);
    ::setenv("TINGYEBEN_CRASH_SEED", std::to_string(seed).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    ::execl(self.c_str(), self.c_str(), "--gtest_filter=RecoveryCrashChild.*", static_cast<char*>(nullptr));
    ::_exit(127);
}

// The files of the work folder other than the program's state and the log.
std::map<QString, std::string> workFiles(const QString& work) {
    std::map<QString, std::string> files;
    for (const QString& name : QDir(work).entryList(QDir::Files))
        if (name != "log") files[name] = fileBytes(work + "/" + name);
    return files;
}

} // namespace

TEST(RecoveryCrash, PagesComeBackAsTheyWereAtMostASecondBeforeTheKill) {
    for (const unsigned seed : {101u, 202u, 303u, 404u, 505u, 606u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QTemporaryDir work;
        put(work.path() + "/gbk.txt", kGbkFile);
        put(work.path() + "/utf8.txt", kUtf8File);
        const pid_t child = startScript(work.path(), seed);
        ASSERT_GT(child, 0);
        // The script runs for a random while once its first step is logged.
        for (int i = 0; i < 300 && logLines(work.path() + "/log").size() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GE(logLines(work.path() + "/log").size(), 2u) << "the script did not start";
        std::mt19937 rng(seed);
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 2200));
        // Stopped where a step is done, so that what each page held is in the log.
        std::vector<std::string> lines;
        for (;;) {
            ::kill(child, SIGSTOP);
            lines = logLines(work.path() + "/log");
            if (!lines.empty() && lines.back()[0] == 'E') break;
            ::kill(child, SIGCONT);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::int64_t killed = nowNs();
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto filesBefore = workFiles(work.path());

        // The steps whose state a page may come back in: the one in force a second before
        // the kill, and every one after it.
        std::vector<Step> window;
        for (const std::string& line : lines) {
            if (line[0] != 'E') continue;
            Step s = parseStep(line);
            if (s.time <= killed - 1000000000LL) window.clear();
            window.push_back(std::move(s));
        }
        ASSERT_FALSE(window.empty());

        qputenv("XDG_STATE_HOME", (work.path() + "/state").toLocal8Bit());
        EarlierProgram next(work.path(), {}, {Answer::Yes});
        const bool asked = next.ui.answers.empty();
        next.ui.answers.clear();
        const int pages = static_cast<int>(next.program.store.extraPages());
        EXPECT_EQ(asked, pages > 0);
        std::set<int> matched;
        for (int k = 1; k <= pages; ++k) {
            const std::string bytes = next.program.store.textOf(k).bytes();
            int found = -1;
            for (const Step& s : window)
                for (const PageState& st : s.pages)
                    if (!matched.count(st.key) && st.hash == hashOf(bytes) && st.length == bytes.size())
                        found = st.key;
            EXPECT_GE(found, 0) << "page " << k << " (" << bytes.size() << " bytes, "
                                << next.program.store.pathOf(k).toStdString() << " "
                                << ") was never held in the last second";
            matched.insert(found);
        }
        // A page unsaved all through the last second is never lost.
        std::map<int, int> unsavedIn;
        for (const Step& s : window)
            for (const PageState& st : s.pages)
                unsavedIn[st.key] += st.unsaved ? 1 : 0;
        for (const PageState& st : window.back().pages)
            if (unsavedIn[st.key] == static_cast<int>(window.size()))
                EXPECT_TRUE(matched.count(st.key)) << "page " << st.key << " was lost";
        EXPECT_EQ(workFiles(work.path()), filesBefore);
        next.crash();
    }
}
