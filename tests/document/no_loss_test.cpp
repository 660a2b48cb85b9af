// Long random sessions on the real main window: whatever the user does and answers, and
// whichever writes fail, no typed text is lost unless the user said No to keeping it, and no
// file is ever left cut or mixed.
#include "app/main_window.h"
#include "platform/system/files.h"
#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

using platform::Answer;
using platform::Buttons;

namespace {

// Drives a real main window through seeded random sequences of commands, typing, tab switches and
// answers, with renames failing now and then, and after each step checks that every typed token
// still sits in some page or file, that no file holds bytes no page ever held, and that no
// temporary file is left. RandomUser plays the user: it answers each message and dialog at random
// and removes from liveTokens what its No answers give up. rememberPages runs before and after
// each step and inside every question, so heldByPages also covers review pages that come and go
// within one command. This helper returns an empty string for a file that cannot be opened.
std::string bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

class NoLoss : public ::testing::Test {
  protected:
    // Answers every question and dialog at random, and remembers what the answers allow.
    class RandomUser : public platform::Interaction {
      public:
        explicit RandomUser(NoLoss& t) : t(t) {}
        NoLoss& t;

      protected:
        // Ok-only messages get Ok; the rest get Yes or No, and Cancel too when the buttons include
        // it or the message can be dismissed. A No to a page's save question gives up the current
        // page's tokens; a No to "信息" while closing all, or to the quit review, gives up the
        // tokens of every page.
        Answer showMessage(QWidget*, const platform::MessageRequest& r) override {
            t.rememberPages(); // a review page may come and go within one command
            if (r.buttons == Buttons::Ok) return Answer::Ok;
            std::vector<Answer> choices{Answer::Yes, Answer::No};
            if (r.buttons == Buttons::YesNoCancel || r.dismissible) choices.push_back(Answer::Cancel);
            const Answer a = choices[t.pick(choices.size())];
            if (a == Answer::No && r.title == "文件已经被修改,是否保存！") t.discard(t.currentBytes());
            if (a == Answer::No && r.title == "信息" && t.closingAll) t.discardAllPages();
            if (a == Answer::No && r.title == "文件已经被修改！") t.discardAllPages();
            return a;
        }
        // Open dialogs get a file no page holds, or nothing; save dialogs are cancelled one time
        // in three, otherwise they get a name savedN.txt with a number not used before in this
        // fixture.
        QStringList showFileDialog(QWidget*, const platform::FileDialogRequest& r) override {
            t.rememberPages();
            if (r.kind != platform::FileDialogKind::Save) return t.filesToOpen();
            if (t.pick(3) == 0) return {};
            return {t.folder->path() + QString("/saved%1.txt").arg(t.nextName++)};
        }
        // Font, folder, print and colour dialogs are always cancelled.
        std::optional<QFont> showFontDialog(QWidget*, const QFont&, const QString&) override { return {}; }
        std::optional<QString> showFolderDialog(QWidget*, const QString&, const QString&) override {
            return {};
        }
        bool showPrintDialog(QWidget*, QPrinter&) override { return false; }
        std::optional<QColor> showColourDialog(QWidget*, const QColor&, const QString&) override {
            return {};
        }
    };

    std::unique_ptr<QTemporaryDir> folder;
    RandomUser user{*this};
    std::unique_ptr<app::Program> program;
    std::unique_ptr<app::MainWindow> window;
    std::mt19937 random;
    std::set<std::string> liveTokens;          // typed and not given up by the user
    std::set<std::string> heldByPages;         // every text a page has held
    std::map<QString, std::string> firstBytes; // the files as they were made
    bool closingAll = false;
    int nextName = 0;
    int nextToken = 0;
    // The length constructor keeps the zero bytes; built from the literal alone the string would
    // end at the first one.
    const std::string zeros{"a\0b\0", 4}; // read whole, zero bytes and all

    // Uniform over 0 to n - 1.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

    void startProgram() {
        // The old window goes before the new Program replaces the one it was built on.
        window.reset();
        program = std::make_unique<app::Program>();
        program->ui = &user;
        program->programDirectory = folder->path();
        // Each session records in its own folder: the one before it ended without a close.
        qputenv("XDG_STATE_HOME", (folder->path() + "/state").toLocal8Bit());
        window = std::make_unique<app::MainWindow>(*program);
        window->show();
    }
    platform::TabStrip& tabs() { return *window->高级选择夹_标签; }
    std::string pageBytes(int k) { return program->store.textOf(k).bytes(); }
    std::string currentBytes() { return pageBytes(tabs().current()); }

    void discard(const std::string& text) {
        // A token is given up wherever it appears in the text; the brackets keep "<1>" from
        // matching inside "<12>".
        std::erase_if(liveTokens,
                      [&](const std::string& token) { return text.find(token) != std::string::npos; });
    }
    void discardAllPages() {
        for (int k = 0; k < tabs().count(); ++k)
            discard(pageBytes(k));
    }

    // Files that no page holds, so that two pages never share one file.
    QStringList filesToOpen() {
        std::set<QString> open;
        for (int k = 0; k < tabs().count(); ++k)
            open.insert(program->store.pathOf(k));
        QStringList free;
        for (const QString& name : QDir(folder->path()).entryList({"*.txt"}, QDir::Files))
            if (!open.count(folder->path() + "/" + name)) free << folder->path() + "/" + name;
        // Empty, like a cancelled open, when every file is taken and also one time in four.
        if (free.isEmpty() || pick(4) == 0) return {};
        return {free[static_cast<int>(pick(free.size()))]};
    }

    void rememberPages() {
        for (int k = 0; k < tabs().count(); ++k)
            heldByPages.insert(pageBytes(k));
    }

    void typeToken() {
        // The review pages all name one file: what is typed there could not be kept apart.
        if (tabs().tip(tabs().current()) == "以下文件被修改") return;
        // Numbers only grow, so every token is unique and can be found by plain substring search.
        const std::string token = "<" + std::to_string(nextToken++) + ">";
        window->编辑框_文本显示->setFocus();
        QTest::keyClicks(window->编辑框_文本显示, QString::fromStdString(token));
        liveTokens.insert(token);
    }

    void step() {
        auto action = [&](const char* caption, QMenu* in = nullptr) {
            window->action(caption, in)->trigger();
        };
        // Twelve outcomes with typing on two of them, so typing comes about twice as often as any
        // one command.
        switch (pick(12)) {
        case 0:
            action("新建文件(&N)");
            break;
        case 1:
            action("打开文件(&O)");
            break;
        case 2:
        case 3:
            typeToken();
            break;
        case 4:
            tabs().setCurrent(static_cast<int>(pick(tabs().count())));
            break;
        case 5:
            window->button("图形按钮_关闭当前")->click();
            break;
        case 6:
            // Set only around close all, so showMessage can tell that a No to "信息" belongs to it.
            closingAll = true;
            action("全部关闭(&Q)", window->标签选项);
            closingAll = false;
            break;
        case 7:
            action("保存文件(&S)");
            break;
        case 8:
            action("另存文件(&K)");
            break;
        case 9:
            action("全部保存(&A)", window->标签选项);
            break;
        case 10:
            // A close box that really closes, or an exit that destroys the window, is followed by
            // a new session with the same folder.
            if (window->close()) startProgram();
            break;
        case 11:
            action("退      出(&E)");
            if (window->isDestroyed()) startProgram();
            break;
        }
    }

    void check(const std::string& where) {
        SCOPED_TRACE(where);
        // The store's pages and the tab strip must stay one to one, and the current page must
        // match what the edit box shows.
        ASSERT_EQ(program->store.extraPages() + 1, static_cast<std::size_t>(tabs().count()));
        ASSERT_TRUE(program->store.textOf(tabs().current()).sameDocument(window->编辑框_文本显示->text()));
        std::vector<std::string> everything;
        for (int k = 0; k < tabs().count(); ++k)
            everything.push_back(pageBytes(k));
        QDir dir(folder->path());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            const QString path = folder->path() + "/" + name;
            const std::string bytes = bytesOf(path);
            everything.push_back(bytes);
            ASSERT_FALSE(name.startsWith(".tingyeben")) << "a temporary file was left behind";
            const auto first = firstBytes.find(path);
            // A file still as it was made needs no page to have held its bytes.
            if (first != firstBytes.end() && bytes == first->second) continue;
            ASSERT_TRUE(heldByPages.count(bytes)) << name.toStdString() << " holds bytes no page held";
        }
        for (const std::string& token : liveTokens) {
            const bool kept = std::any_of(everything.begin(), everything.end(), [&](const std::string& text) {
                return text.find(token) != std::string::npos;
            });
            ASSERT_TRUE(kept) << "typed " << token << " is gone";
        }
    }

    void run(unsigned seed, int steps) {
        random.seed(seed);
        window.reset();
        // A fresh folder for each seed, with three starting files recorded in firstBytes.
        folder = std::make_unique<QTemporaryDir>();
        liveTokens.clear();
        heldByPages.clear();
        firstBytes.clear();
        for (const auto& [name, bytes] : std::vector<std::pair<QString, std::string>>{
                 {"gbk.txt", "\xd6\xd0\xce\xc4\r\n"}, {"zeros.txt", zeros}, {"plain.txt", "plain"}}) {
            const QString path = folder->path() + "/" + name;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes.data(), static_cast<qint64>(bytes.size()));
            firstBytes[path] = bytes;
        }
        // Pointed at the folder so temporaries made under it are in the folder check() lists.
        qputenv("temp", folder->path().toLocal8Bit());
        startProgram();
        for (int i = 0; i < steps; ++i) {
            // Now and then a write fails, as on a full disk.
            const bool failing = pick(6) == 0;
            platform::files::systemCalls().rename = [failing](const char* from, const char* to) {
                if (!failing) return ::rename(from, to);
                errno = ENOSPC;
                return -1;
            };
            rememberPages();
            step();
            rememberPages();
            check("seed " + std::to_string(seed) + ", step " + std::to_string(i));
            // A failed ASSERT inside check() only leaves check(), so the loop stops here itself.
            if (HasFatalFailure()) return;
        }
    }

    void TearDown() override {
        // The window goes before the real system calls are put back and the variable is removed.
        window.reset();
        platform::files::restoreSystemCalls();
        qunsetenv("temp");
    }
};

TEST_F(NoLoss, RandomSessionsLoseNoText) {
    // Four seeds of 600 steps each; the first fatal failure ends the test.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        run(seed, 600);
        if (HasFatalFailure()) return;
    }
}

} // namespace
