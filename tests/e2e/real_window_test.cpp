// The built program in a real window on an X server (run under xvfb-run): real key events,
// a save through the keyboard shortcut, and a close request from the window system.
#include "platform/media/cipher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib defines macros (None, Bool, ...) that clash with the test framework.
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file's bytes once they are the expected ones, or after five seconds whatever they are:
// a busy machine may take a while over the keys that save.
std::string bytesOnceSaved(const fs::path& path, const std::string& expected) {
    std::string bytes = bytesOf(path);
    for (int i = 0; i < 50 && bytes != expected; ++i) {
        std::this_thread::sleep_for(100ms);
        bytes = bytesOf(path);
    }
    return bytes;
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the file anew as other editors do: a new file renamed over the old one.
void replaceOnDisk(const fs::path& path, const std::string& bytes) {
    const fs::path fresh = path.string() + ".new";
    put(fresh, bytes);
    fs::rename(fresh, path);
}

// The first window whose name starts with name, waiting up to ten seconds.
std::string waitForWindow(const std::string& name) {
    for (int i = 0; i < 100; ++i) {
        const std::string id =
            run("xdotool search --onlyvisible --name '^" + name + "' 2>/dev/null | head -n1");
        if (!id.empty()) return id;
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

void key(const std::string& window, const std::string& keys) {
    run("xdotool windowfocus --sync " + window + " 2>/dev/null; xdotool key --delay 30 " + keys);
    std::this_thread::sleep_for(200ms);
}

void typeText(const std::string& window, const std::string& text) {
    run("xdotool windowfocus --sync " + window + " 2>/dev/null; xdotool type --delay 40 '" + text + "'");
    std::this_thread::sleep_for(300ms);
}

// Asks the window to close, as a window manager's close button does.
void requestClose(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

// Asks the window to close and waits for the review of modified pages; its id, or empty.
std::string closeAndAwaitReview(const std::string& window) {
    requestClose(window);
    return waitForWindow("文件已经被修改！");
}

// Xvfb resets itself when its last client leaves, and refuses connections while it does; one
// connection held for the whole run keeps a program started right after another from meeting
// a server that is not there.
class HeldConnection : public ::testing::Environment {
  public:
    void SetUp() override {
        if (getenv("DISPLAY")) display = XOpenDisplay(nullptr);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }

  private:
    Display* display = nullptr;
};
const auto* const heldConnection = ::testing::AddGlobalTestEnvironment(new HeldConnection);

class RealWindow : public ::testing::Test {
  protected:
    fs::path dir;
    pid_t pid = -1;

    void SetUp() override {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: run under xvfb-run";
        char pattern[] = "/tmp/tingyeben-e2e-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        fs::remove_all(dir);
    }
    void launch(const std::vector<std::string>& files) {
        pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("temp", dir.c_str(), 1);
            // Pages are recorded for recovery in the test's folder, never in the user's.
            setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
            // A runtime folder of the test's own: the program of an earlier test, killed,
            // left its socket behind, and a program the user runs is not this test's.
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(TINGYEBEN_EXE)};
            for (const auto& f : files)
                argv.push_back(const_cast<char*>(f.c_str()));
            argv.push_back(nullptr);
            execv(TINGYEBEN_EXE, argv.data());
            _exit(127);
        }
    }
    // Starts the program on files and waits for its window to appear and settle; the window's
    // id, or empty when it never appeared.
    std::string start(const std::vector<std::string>& files) {
        launch(files);
        const std::string window = waitForWindow("汀页本");
        if (!window.empty()) std::this_thread::sleep_for(500ms);
        return window;
    }
    // Waits for the program to end; its exit status, or -1 if it is still running.
    int exitStatus(std::chrono::seconds within) {
        const auto end = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }
};

} // namespace

TEST_F(RealWindow, TypesIntoTheFirstPageAndSavesWithCtrlS) {
    const std::string first =
        "\xd6\xd0\xce\xc4 line\r\nsecond\nthird\r\x80\xff"; // GBK, mixed line ends, no GBK
    put(dir / "a.txt", first);
    put(dir / "b.txt", "other file");
    const std::string window = start({(dir / "a.txt").string(), (dir / "b.txt").string()});
    ASSERT_FALSE(window.empty()) << "the main window did not appear";

    key(window,
        "ctrl+n"); // a third page, then back to the first with the first-page button below the menu bar
    run("xdotool mousemove --window " + window + " 408 40 click 1");
    std::this_thread::sleep_for(300ms);
    typeText(window, "Hi there ");
    key(window, "Return ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "a.txt", "Hi there \r\n" + first), "Hi there \r\n" + first);
    EXPECT_EQ(bytesOf(dir / "b.txt"), "other file");
}

TEST_F(RealWindow, AMiddleClickPastesThePrimarySelectionByteForByte) {
    const std::string text = "ab\x80\xff\rcd\nef \xd6\xd0"; // no GBK, a lone CR and LF, GBK
    put(dir / "a.txt", text);
    const std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    key(window, "ctrl+a ctrl+End"); // selected, then the caret to the end; the selection stays primary
    // Far right, below the text: the nearest place is the end of the text.
    run("xdotool mousemove --window " + window + " 700 400 click 2");
    std::this_thread::sleep_for(300ms);
    key(window, "ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "a.txt", text + text), text + text);
}

TEST_F(RealWindow, ClosingThroughTheWindowSystemRunsTheReview) {
    put(dir / "a.txt", "content");
    const std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    typeText(window, "new ");
    const std::string review = closeAndAwaitReview(window);
    ASSERT_FALSE(review.empty()) << "no review question";
    key(review, "Return"); // Yes: save everything and end
    EXPECT_EQ(exitStatus(10s), 0);
    EXPECT_EQ(bytesOf(dir / "a.txt"), "new content");
    EXPECT_TRUE(fs::exists(dir / "修改文件.TXT"));
}

// A UTF-16 file holds zero bytes. Yes in the review saves the edited page and leaves the
// unedited UTF-16 file exactly as it was.
TEST_F(RealWindow, TheReviewSavesTheEditedPageAndLeavesAFileWithZeroBytesAlone) {
    const std::string utf16("\xff\xfe"
                            "h\0i\0\r\0\n\0",
                            10);
    put(dir / "utf16.txt", utf16);
    put(dir / "gbk.txt", "\xd6\xd0\xce\xc4");
    const std::string window = start({(dir / "gbk.txt").string(), (dir / "utf16.txt").string()});
    ASSERT_FALSE(window.empty());
    run("xdotool mousemove --window " + window + " 408 40 click 1"); // the first page: gbk.txt
    std::this_thread::sleep_for(300ms);
    typeText(window, "new ");
    const std::string review = closeAndAwaitReview(window);
    ASSERT_FALSE(review.empty()) << "no review question";
    key(review, "Return"); // Yes
    EXPECT_EQ(exitStatus(10s), 0) << "no further question: nothing else needed saving";
    EXPECT_EQ(bytesOf(dir / "gbk.txt"), "new \xd6\xd0\xce\xc4");
    EXPECT_EQ(bytesOf(dir / "utf16.txt"), utf16);
}

// Escape on the review is no answer: the program goes back to editing, nothing is lost.
TEST_F(RealWindow, EscapeOnTheReviewGoesBackToEditing) {
    put(dir / "a.txt", "content");
    const std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    typeText(window, "new ");
    const std::string review = closeAndAwaitReview(window);
    ASSERT_FALSE(review.empty()) << "no review question";
    key(review, "Escape");
    EXPECT_EQ(exitStatus(2s), -1) << "the program must keep running";
    EXPECT_EQ(run("xdotool search --onlyvisible --name '^文件已经被修改！' 2>/dev/null"), "")
        << "the question is gone";
    EXPECT_EQ(bytesOf(dir / "a.txt"), "content");
    // The edited page is still there to be saved.
    run("xdotool mousemove --window " + window + " 408 40 click 1");
    std::this_thread::sleep_for(300ms);
    key(window, "ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "a.txt", "new content"), "new content");
}

// A UTF-8 file stays UTF-8: what is typed is written in UTF-8 beside its own characters.
TEST_F(RealWindow, AUtf8FileIsEditedAndSavedInUtf8) {
    const std::string text = "\xe4\xb8\xad\xe6\x96\x87\r\nsecond line\n"; // 中文
    put(dir / "u.txt", text);
    const std::string window = start({(dir / "u.txt").string()});
    ASSERT_FALSE(window.empty());
    typeText(window, "Hi ");
    key(window, "ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "u.txt", "Hi " + text), "Hi " + text);
}

// A UTF-16 LE file with its byte-order mark, as the editors of another system save "Unicode":
// typed into at its start and its end, it is written in UTF-16 LE with its mark first.
TEST_F(RealWindow, AUtf16LeFileIsEditedAndSavedInUtf16Le) {
    const std::string text("\xff\xfe\x2d\x4e\x87\x65\r\0\n\0", 10); // 中文
    put(dir / "w.txt", text);
    const std::string window = start({(dir / "w.txt").string()});
    ASSERT_FALSE(window.empty());
    typeText(window, "Hi");
    key(window, "ctrl+End");
    typeText(window, "z");
    key(window, "ctrl+s");
    const std::string expected = std::string("\xff\xfeH\0i\0", 6) + text.substr(2) + std::string("z\0", 2);
    EXPECT_EQ(bytesOnceSaved(dir / "w.txt", expected), expected);
}

TEST_F(RealWindow, ALongLineIsEditedAtBothEndsAndSavedByteForByte) {
    // One line of 60,000 characters, shown in short runs of styles: typing at its start and
    // at its end changes those bytes and no other.
    std::string line;
    for (int i = 0; i < 10000; ++i)
        line += "\xd6\xd0\xce\xc4 ab\xa3\xac"; // 中文 ab，
    put(dir / "long.txt", line);
    const std::string window = start({(dir / "long.txt").string()});
    ASSERT_FALSE(window.empty());
    typeText(window, "Hi ");
    key(window, "ctrl+End");
    typeText(window, " end");
    key(window, "ctrl+s");
    const std::string expected = "Hi " + line + " end";
    EXPECT_TRUE(bytesOnceSaved(dir / "long.txt", expected) == expected);
}

// Replace all from the keyboard alone: the window's keys (Tab between the fields, Alt+A) and
// the saved bytes, every one outside the matches as it was.
TEST_F(RealWindow, ReplacesAllFromTheKeyboardAndSavesByteForByte) {
    const std::string text = "\xd6\xd0\xce\xc4 cat\x80\r\nCat\xff\rcat dog\ncat \x81\r\n\xc3 \x80";
    put(dir / "a.txt", text);
    const std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    key(window, "ctrl+h");
    const std::string replace = waitForWindow("替换");
    ASSERT_FALSE(replace.empty()) << "no replace window";
    typeText(replace, "cat");
    key(replace, "Tab");
    typeText(replace, "dog");
    key(replace, "alt+a");
    std::this_thread::sleep_for(500ms);
    key(replace, "Escape");
    key(window, "ctrl+s");
    const std::string expected = "\xd6\xd0\xce\xc4 dog\x80\r\ndog\xff\rdog dog\ndog \x81\r\n\xc3 \x80";
    EXPECT_TRUE(bytesOnceSaved(dir / "a.txt", expected) == expected) << bytesOf(dir / "a.txt");
}

TEST_F(RealWindow, GoesToALineAndTypesThere) {
    std::string text;
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + ends[i % 3];
    put(dir / "lines.txt", text);
    const std::string window = start({(dir / "lines.txt").string()});
    ASSERT_FALSE(window.empty());
    key(window, "ctrl+g");
    const std::string goTo = waitForWindow("转到行");
    ASSERT_FALSE(goTo.empty()) << "no go-to-line window";
    typeText(goTo, "42");
    key(goTo, "Return");
    typeText(window, "X");
    key(window, "ctrl+s");
    std::string expected = text;
    expected.insert(expected.find("line 42"), "X");
    EXPECT_TRUE(bytesOnceSaved(dir / "lines.txt", expected) == expected) << bytesOf(dir / "lines.txt");
}

namespace {

// The client windows from the bottom of the stack to the top, as the window manager keeps them.
std::vector<unsigned long> stackingOrder() {
    std::vector<unsigned long> ids;
    std::istringstream in(run("xprop -root _NET_CLIENT_LIST_STACKING"));
    std::string word;
    while (in >> word)
        if (word.rfind("0x", 0) == 0) ids.push_back(std::stoul(word, nullptr, 16));
    return ids;
}

bool above(unsigned long upper, unsigned long lower) {
    const std::vector<unsigned long> ids = stackingOrder();
    const auto u = std::find(ids.begin(), ids.end(), upper);
    const auto l = std::find(ids.begin(), ids.end(), lower);
    return u != ids.end() && l != ids.end() && u > l;
}

} // namespace

TEST_F(RealWindow, SecondaryWindowsStayAboveTheAlwaysOnTopMainWindow) {
    if (run("command -v openbox").empty() || run("command -v xprop").empty())
        GTEST_SKIP() << "needs openbox and xprop";
    const pid_t wm = fork();
    if (wm == 0) {
        execlp("openbox", "openbox", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(1s);
    launch({});
    const std::string main = waitForWindow("汀页本");
    ASSERT_FALSE(main.empty());
    const struct {
        const char* keys; // the menu item's keys
        const char* title;
    } cases[] = {
        {"alt+s x", "程序设置"},
        {"alt+h h", "程序帮助"},
        {"ctrl+j", "对当前页面文本进行加密！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        key(main, c.keys);
        const std::string secondary = waitForWindow(c.title);
        ASSERT_FALSE(secondary.empty());
        std::this_thread::sleep_for(300ms);
        key(main, "ctrl+n"); // MainWindow takes the focus again
        EXPECT_TRUE(above(std::stoul(secondary), std::stoul(main)));
    }
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
}

// Decrypted in the cipher window, edited and saved with Ctrl+S: the file stays ciphertext and
// decrypts to the edited text.
TEST_F(RealWindow, ADecryptedPageIsSavedEncrypted) {
    const std::string plain = "secret diary \xc3\xd8\xc3\xdc\r\n";
    const std::string encrypted = platform::cipher::encryptData(plain, "pw", platform::cipher::kDes);
    ASSERT_FALSE(encrypted.empty());
    put(dir / "secret.dat", encrypted);
    const std::string main = start({});
    ASSERT_FALSE(main.empty());
    key(main, "ctrl+j");
    const std::string cipher = waitForWindow("对当前页面文本进行加密！");
    ASSERT_FALSE(cipher.empty());
    typeText(cipher, "pw");
    run("xdotool mousemove --window " + cipher + " 12 69 click 1"); // 解密文件
    std::this_thread::sleep_for(300ms);
    run("xdotool mousemove --window " + cipher + " 100 34 click 1"); // back into the password box
    key(cipher, "Return");
    const std::string dialog = waitForWindow("打开加密后的文件解密！");
    ASSERT_FALSE(dialog.empty()) << "Enter in the password box opens the file dialog";
    std::this_thread::sleep_for(500ms);
    typeText(dialog, (dir / "secret.dat").string());
    key(dialog, "Return");
    std::this_thread::sleep_for(800ms);
    key(main, "ctrl+Home");
    typeText(main, "edited ");
    key(main, "ctrl+s");
    std::string onDisk = bytesOf(dir / "secret.dat");
    for (int i = 0; i < 50 && onDisk == encrypted; ++i) {
        std::this_thread::sleep_for(100ms);
        onDisk = bytesOf(dir / "secret.dat");
    }
    EXPECT_NE(onDisk, encrypted) << "saved";
    EXPECT_EQ(onDisk.find("secret diary"), std::string::npos) << "no plain text on disk";
    EXPECT_EQ(platform::cipher::decryptData(onDisk, "pw", platform::cipher::kDes).value_or("(refused)"),
              "edited " + plain);
}

// Killed while a file's page holds typed text: the next start asks, Enter brings the page
// back, and Ctrl+S writes it to its file.
TEST_F(RealWindow, APageKilledWithUnsavedTypingComesBackAndIsSaved) {
    const std::string original = "\xd6\xd0\xce\xc4 a\r\nb\n\x80\xff"; // GBK, line ends, no GBK
    put(dir / "a.txt", original);
    std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    typeText(window, "typed ");
    std::this_thread::sleep_for(1500ms); // on disk within a second
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    ASSERT_EQ(bytesOf(dir / "a.txt"), original);

    launch({});
    const std::string question = waitForWindow("恢复未保存的页面");
    ASSERT_FALSE(question.empty()) << "no recovery question";
    std::this_thread::sleep_for(500ms);
    key(question, "Return"); // 恢复, the default
    window = waitForWindow("汀页本");
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(bytesOf(dir / "a.txt"), original); // nothing written by bringing it back
    key(window, "ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "a.txt", "typed " + original), "typed " + original);
}

// Ended by SIGTERM (a logout) right after typing: within a second it is gone, and what was
// typed is offered at the next start.
TEST_F(RealWindow, ATerminatedProgramEndsWithinASecondAndKeepsItsPages) {
    put(dir / "a.txt", "abc");
    std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    typeText(window, "xyz");
    kill(pid, SIGTERM);
    EXPECT_NE(exitStatus(std::chrono::seconds(1)), -1) << "still running a second after SIGTERM";
    ASSERT_EQ(bytesOf(dir / "a.txt"), "abc");
    launch({});
    const std::string question = waitForWindow("恢复未保存的页面");
    ASSERT_FALSE(question.empty()) << "no recovery question";
    std::this_thread::sleep_for(500ms);
    key(question, "Return");
    window = waitForWindow("汀页本");
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(500ms);
    key(window, "ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "a.txt", "xyzabc"), "xyzabc");
}

// Opened again from outside (as a file manager does), the program hands the file to the
// running one and ends: one window, and the page the file became is the shown one.
TEST_F(RealWindow, ASecondStartHandsItsFileToTheRunningWindow) {
    put(dir / "a.txt", "first");
    put(dir / "b.txt", "second");
    const std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    const pid_t second = fork();
    if (second == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(TINGYEBEN_EXE, TINGYEBEN_EXE, "b.txt", static_cast<char*>(nullptr)); // relative
        _exit(127);
    }
    int status = -1;
    for (int i = 0; i < 100 && waitpid(second, &status, WNOHANG) != second; ++i)
        std::this_thread::sleep_for(100ms);
    if (!WIFEXITED(status)) kill(second, SIGKILL), waitpid(second, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the second start ended by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(run("xdotool search --onlyvisible --name '^汀页本' 2>/dev/null | wc -l"), "1") << "one window";
    typeText(window, "Hi ");
    key(window, "ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "b.txt", "Hi second"), "Hi second");
    EXPECT_EQ(bytesOf(dir / "a.txt"), "first");
}

// Another program changes the shown page's file: the unedited page takes the new text at once;
// an edited page asks, Enter keeps the page; Ctrl+S then asks before overwriting, and Enter
// leaves the other program's file alone.
TEST_F(RealWindow, AFileChangedByAnotherProgramIsReadAgainOrAskedAbout) {
    put(dir / "a.txt", "first\r\n");
    const std::string window = start({(dir / "a.txt").string()});
    ASSERT_FALSE(window.empty());
    replaceOnDisk(dir / "a.txt", "from the shell\r\n");
    std::this_thread::sleep_for(1s);
    typeText(window, "x ");
    key(window, "ctrl+s");
    EXPECT_EQ(bytesOnceSaved(dir / "a.txt", "x from the shell\r\n"), "x from the shell\r\n")
        << "the page was read again before the typing";

    typeText(window, "y ");
    replaceOnDisk(dir / "a.txt", "again\r\n");
    const std::string question = waitForWindow("文件已被其他程序修改");
    ASSERT_FALSE(question.empty()) << "no question for the edited page";
    key(question, "Return"); // 保留本页
    std::this_thread::sleep_for(500ms);
    key(window, "ctrl+s");
    const std::string overwrite = waitForWindow("文件已被其他程序修改");
    ASSERT_FALSE(overwrite.empty()) << "no question before overwriting";
    key(overwrite, "Return"); // No
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(bytesOf(dir / "a.txt"), "again\r\n");
    EXPECT_EQ(exitStatus(1s), -1) << "still running";
}
