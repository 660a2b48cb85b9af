// CipherWindow on the real main window: its layout and modes, encrypting the current page into
// a file and decrypting a file into a new page.
#include "app/frame.h"
#include "app/page_store.h"
#include "cipher/cipher_window.h"
#include "cipher_fixture.h"
#include "document/closing.h"
#include "platform/media/cipher.h"

using cipher::CipherWindow;
using platform::Answer;
using platform::FileDialogKind;
using testing_support::Asked;

namespace {

using testing_support::CipherFixture;

// Three empty subclasses of CipherFixture group the tests by what they check; each test starts its
// own application through CipherFixture::SetUp, so no state carries over between tests.
class CipherWindowLayout : public CipherFixture {};
class CipherEncrypt : public CipherFixture {};
class CipherDecrypt : public CipherFixture {};

} // namespace

TEST_F(CipherWindowLayout, OpensWithItsControlsInPlace) {
    // Set to 2 before opening so that the check further down proves the opening itself resets the
    // algorithm to 1 (DES).
    program.cipherAlgorithm = 2;
    CipherWindow& c = open();
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.parentWidget(), window.get()) << "owned by MainWindow";
    EXPECT_EQ(c.windowType(), Qt::Window) << "a window of its own, with its own task-bar button";
    EXPECT_EQ(c.windowModality(), Qt::NonModal);
    EXPECT_TRUE(c.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(c.windowTitle(), "对当前页面文本进行加密！");
    // frameGeometry includes the window frame, so 386 by 162 is the outer size, not the client
    // area.
    EXPECT_EQ(c.frameGeometry().size(), QSize(386, 162));
    EXPECT_EQ(c.minimumSize(), c.maximumSize()) << "not resizable";
    EXPECT_FALSE(c.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(c.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(c.palette().color(QPalette::Window), QColor(204, 232, 207));
    EXPECT_EQ(program.cipherAlgorithm, 1) << "set afresh by every opening";

    // Expected geometry of every control. widenedToFit marks the two radio buttons, whose width
    // may exceed the listed one when their caption needs more room.
    const struct {
        QWidget* control;
        const char* name;
        QRect geometry;
        bool widenedToFit;
    } controls[] = {
        {c.标签1, "标签1", {3, 0, 69, 20}, false},
        {c.编辑框_密码, "编辑框_密码", {3, 21, 293, 26}, false},
        {c.按钮_加密, "按钮_加密", {308, 22, 66, 26}, false},
        {c.选择框_加密解密, "选择框_加密解密", {3, 60, 74, 18}, false},
        {c.单选框1, "单选框1", {138, 64, 62, 14}, true},
        {c.单选框2, "单选框2", {231, 64, 62, 14}, true},
        {c.标签2, "标签2", {9, 86, 368, 48}, false},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        EXPECT_EQ(control.control->objectName(), control.name);
        // Controls that are not widened must sit exactly at their listed rectangle.
        if (!control.widenedToFit) {
            EXPECT_EQ(control.control->geometry(), control.geometry);
            continue;
        }
        // The radio buttons grow where their caption would be cut.
        EXPECT_EQ(control.control->pos(), control.geometry.topLeft());
        EXPECT_EQ(control.control->height(), control.geometry.height());
        // The width is the larger of the listed width and sizeHint. For example, a listed 62 with
        // a sizeHint of 70 expects 70, while a sizeHint of 50 keeps 62.
        EXPECT_EQ(control.control->width(),
                  std::max(control.geometry.width(), control.control->sizeHint().width()));
    }
    // 374 lies one pixel past the right edge of 按钮_加密 (308 + 66 − 1 = 373), so a widened radio
    // button may not reach beyond the button column.
    for (const QWidget* radio : {static_cast<QWidget*>(c.单选框1), static_cast<QWidget*>(c.单选框2)})
        EXPECT_LE(radio->geometry().right(), 374) << "inside the window";
    // At the listed sizes 单选框1 ends at 199 and 单选框2 starts at 231, which leaves 32 pixels for 单选框1
    // to grow before the two would overlap.
    EXPECT_LE(c.单选框1->geometry().right(), c.单选框2->x()) << "side by side";
    // heightForWidth of the word-wrapped note at the label's width must fit the 48-pixel height,
    // or its last line would be cut off.
    EXPECT_LE(c.标签2->heightForWidth(368), 48) << "the whole note shows";
}

TEST_F(CipherWindowLayout, ControlsKeepTheirNamesAndTexts) {
    CipherWindow& c = open();
    EXPECT_EQ(c.标签1->text(), "加密密码：");
    EXPECT_EQ(c.编辑框_密码->text(), "");
    EXPECT_EQ(c.编辑框_密码->echoMode(), QLineEdit::Normal) << "the password shows as typed";
    EXPECT_EQ(c.按钮_加密->text(), "加密文件");
    EXPECT_FALSE(c.按钮_加密->isEnabled());
    EXPECT_EQ(c.选择框_加密解密->text(), "解密文件");
    EXPECT_FALSE(c.选择框_加密解密->isChecked());
    EXPECT_EQ(c.单选框1->text(), "DES算法");
    EXPECT_TRUE(c.单选框1->isChecked());
    EXPECT_EQ(c.单选框2->text(), "RC4算法");
    EXPECT_FALSE(c.单选框2->isChecked());
    EXPECT_EQ(c.标签2->text(), "  加密文件只对当前页面文本文件操作，解密文件对加密后的文本文件进行操作！\n"
                               "注意：加密时请记清楚加密的算法，解密时必须需要相同的算法和密码！");
    // Position is compared with app::centredPosition rather than fixed numbers, so the check holds
    // wherever MainWindow happens to be placed.
    EXPECT_EQ(c.frameGeometry().topLeft(), app::centredPosition(c.frameGeometry(), window->frameGeometry()))
        << "centred over MainWindow";
}

TEST_F(CipherWindowLayout, OneWindowAtATimeAndEachOpeningStartsAfresh) {
    CipherWindow& c = open();
    // A second open() triggers the menu action again; the same object coming back shows that no
    // second window is created.
    EXPECT_EQ(&open(), &c) << "opening again brings the open window forward";
    enterPassword(c, "pw");
    switchMode(c);
    click(c.单选框2);
    QTest::keyClick(&c, Qt::Key_Escape);
    // WA_DeleteOnClose deletes through a posted DeferredDelete event, so program.cipherWindow only
    // turns null once those posted events are processed.
    forgetClosedWindows();
    EXPECT_EQ(program.cipherWindow, nullptr) << "Escape closes it, and closing destroys it";

    // The password, mode and algorithm were all changed before closing, so each default checked
    // below proves that a new window starts fresh.
    CipherWindow& again = open();
    EXPECT_EQ(again.编辑框_密码->text(), "");
    EXPECT_FALSE(again.按钮_加密->isEnabled());
    EXPECT_EQ(again.按钮_加密->text(), "加密文件");
    EXPECT_FALSE(again.选择框_加密解密->isChecked());
    EXPECT_TRUE(again.单选框1->isChecked());
    EXPECT_EQ(program.cipherAlgorithm, 1);
    EXPECT_EQ(program.cipherPassword, "pw") << "the password outlives the window";
}

TEST_F(CipherWindowLayout, PasswordBoxEnablesTheButtonAndKeepsTheLastPassword) {
    CipherWindow& c = open();
    enterPassword(c, "密码1");
    EXPECT_TRUE(c.按钮_加密->isEnabled());
    EXPECT_EQ(program.cipherPassword, "密码1");
    // enterPassword with an empty text selects all and presses Backspace, emptying the box through
    // a real key event.
    enterPassword(c, "");
    EXPECT_FALSE(c.按钮_加密->isEnabled()) << "disabled at once";
    EXPECT_EQ(program.cipherPassword, "密码1") << "an empty box leaves the password as it was";
    enterPassword(c, "x");
    EXPECT_TRUE(c.按钮_加密->isEnabled());
    EXPECT_EQ(program.cipherPassword, "x");
}

TEST_F(CipherWindowLayout, ModeSwapsThreeTextsAndTheButtonFollowsItsCaption) {
    CipherWindow& c = open();
    enterPassword(c, "pw");
    // Two rounds check that switching mode toggles cleanly in both directions and can be repeated.
    for (int round = 0; round < 2; ++round) {
        switchMode(c);
        EXPECT_EQ(c.按钮_加密->text(), "解密文件");
        EXPECT_EQ(c.windowTitle(), "对加密后的文本进行解密！");
        EXPECT_EQ(c.标签1->text(), "解密密码：");
        // An empty choice makes the file dialog cancel; lastAsked still records which dialog kind
        // and title the button asked for.
        choose({});
        click(c.按钮_加密);
        EXPECT_EQ(lastAsked().file.kind, FileDialogKind::Open);
        EXPECT_EQ(lastAsked().file.title, "打开加密后的文件解密！");

        switchMode(c);
        EXPECT_EQ(c.按钮_加密->text(), "加密文件");
        EXPECT_EQ(c.windowTitle(), "对当前页面文本进行加密！");
        EXPECT_EQ(c.标签1->text(), "加密密码：");
        choose({});
        click(c.按钮_加密);
        EXPECT_EQ(lastAsked().file.kind, FileDialogKind::Save);
    }
    EXPECT_EQ(tabs().count(), 1) << "cancelled dialogs change nothing";
}

TEST_F(CipherWindowLayout, RadioButtonsChooseTheAlgorithm) {
    CipherWindow& c = open();
    click(c.单选框2);
    EXPECT_TRUE(c.单选框2->isChecked());
    EXPECT_FALSE(c.单选框1->isChecked());
    EXPECT_EQ(program.cipherAlgorithm, 2);
    click(c.单选框1);
    EXPECT_FALSE(c.单选框2->isChecked());
    EXPECT_EQ(program.cipherAlgorithm, 1);
}

// The encrypted file decrypts to the page's stored bytes; the page itself is untouched.
TEST_F(CipherEncrypt, EncryptsTheCurrentPagesStoredText) {
    // Typed into the initial page, which stays unsaved and so has no file of its own.
    type("first page");
    // The second page holds CRLF and bytes such as \x81\x20\xff that are not valid text, to show
    // that encryption takes the stored bytes unchanged.
    openChosen({file("second.txt", "page two \x81\x20\xff\r\n")});
    window->action("新建文件(&N)")->trigger();
    type("new page");
    ASSERT_EQ(tabs().count(), 3);
    const struct {
        int tab;
        QString tip;
    } pages[] = {{0, tabs().tip(0)}, {1, "second.txt"}, {2, "新建文件[2]"}};

    CipherWindow& c = open();
    enterPassword(c, "pw");
    // RC4 is chosen, which is why each file below is decrypted with algorithm 2.
    click(c.单选框2);
    for (const auto& page : pages) {
        SCOPED_TRACE(page.tab);
        tabs().setCurrent(page.tab);
        const std::string before = pageBytes(page.tab);
        const QString path = folder.path() + QString("/encrypted%1.bin").arg(page.tab);
        encryptTo(c, path);
        EXPECT_EQ(lastAsked().file.kind, FileDialogKind::Save);
        EXPECT_EQ(lastAsked().file.title, "保存加密后的" + page.tip + "文件");
        EXPECT_EQ(platform::cipher::decryptData(bytesOf(path), "pw", 2), before);
        EXPECT_EQ(pageBytes(page.tab), before);
        // Encrypting writes a separate file; the page's own path stays unchanged.
        EXPECT_NE(program.store.pathOf(page.tab), path) << "the page keeps its own file";
    }
    EXPECT_EQ(pageBytes(0), "first page");
    EXPECT_EQ(tabs().count(), 3);
    expectStoreConsistent();
}

TEST_F(CipherEncrypt, EmptyPageEncryptsZeroBytesAndCancelWritesNothing) {
    CipherWindow& c = open();
    enterPassword(c, "pw");
    const QString path = folder.path() + "/empty.bin";
    // A cancelled save dialog must not create the target file.
    choose({});
    click(c.按钮_加密);
    EXPECT_FALSE(QFile::exists(path));
    encryptTo(c, path);
    const std::string written = bytesOf(path);
    // Even zero bytes of text produce a non-empty encrypted file, which decrypts to an empty
    // string rather than failing.
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(platform::cipher::decryptData(written, "pw", 1), std::string());
}

// Encrypted in the window, decrypted in the window: a new page with the identical bytes, not
// modified, since its text is the text its file holds.
TEST_F(CipherDecrypt, RoundTripOpensTheBytesAsANewPage) {
    // The mix of GBK bytes, CRLF, a bare LF, a lone CR and invalid bytes checks that the round
    // trip keeps the bytes exact, not merely the readable text.
    const std::string text = "\xd6\xd0\xce\xc4\r\nline\nbad \x81\x20\xff\x80 bytes\r";
    for (const int algorithm : {1, 2}) {
        SCOPED_TRACE(algorithm);
        // Opening plain.txt makes it the current page, so encryptTo encrypts it and not a page
        // left over from the previous round.
        openChosen({file("plain.txt", text)});
        CipherWindow& c = open();
        enterPassword(c, "口令");
        if (algorithm == 2) click(c.单选框2);
        const QString path = folder.path() + "/加密的文件.dat";
        encryptTo(c, path);
        switchMode(c);
        decryptFrom(c, path);
        // The decrypted page is appended as the last tab and becomes the current one.
        const int k = tabs().count() - 1;
        EXPECT_EQ(tabs().current(), k);
        EXPECT_EQ(pageBytes(k), text);
        EXPECT_EQ(editBox().bytes(), text);
        EXPECT_EQ(program.store.pathOf(k), path) << "the new page's file is the encrypted file";
        EXPECT_EQ(program.store.pageColors.back(), app::colourPairText(0, 32768));
        EXPECT_EQ(editBox().background(), 0);
        EXPECT_EQ(editBox().foreground(), 32768);
        EXPECT_EQ(tabs().tip(k), "加密的文件.dat");
        // "加密的文" is 8 bytes in GBK, so the label is those 8 bytes followed by "...".
        EXPECT_EQ(tabs().label(k), gbk("加密的文") + "...");
        EXPECT_EQ(window->windowTitle(), "汀页本  " + path);
        EXPECT_EQ(pane(1), "标题:加密的文件.dat");
        EXPECT_FALSE(document::isPageModified(program.store.textOf(k), path));
        EXPECT_EQ(window->encodingPane->text(), algorithm == 1 ? "DES 加密" : "RC4 加密");
        expectStoreConsistent();
        // Closing and destroying the window lets the next round's open() build a fresh window,
        // with DES selected again.
        c.close();
        forgetClosedWindows();
    }
}

// A refused file makes no page: an empty page carrying the encrypted file's path would wipe
// that file the moment it was saved. The user is told instead.
TEST_F(CipherDecrypt, WrongPasswordOrAlgorithmIsReportedAndAddsNoPage) {
    // Encrypted with DES and the password "Right"; each case below differs in exactly one thing.
    const QString path = file("secret.bin", platform::cipher::encryptData("secret", "Right", 1));
    const struct {
        const char* what;
        QString password;
        bool rc4;
    } wrong[] = {
        {"one character off", "Righs", false}, {"case", "right", false}, {"other algorithm", "Right", true}};
    CipherWindow& c = open();
    switchMode(c);
    const std::string encrypted = bytesOf(path);
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.what);
        enterPassword(c, w.password);
        click(w.rc4 ? c.单选框2 : c.单选框1);
        // Queues the Ok answer for the failure message box that the decrypt attempt is expected to
        // show.
        answer({Answer::Ok});
        decryptFrom(c, path);
        EXPECT_EQ(tabs().count(), 1);
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().title, "解密失败");
        EXPECT_TRUE(ui.messages().back().text.contains(path));
    }
    // A failed decrypt must leave the encrypted file exactly as it was.
    EXPECT_EQ(bytesOf(path), encrypted);
    expectStoreConsistent();
}

// The page is written back encrypted as a whole, so it holds all of the text, zero bytes too.
TEST_F(CipherDecrypt, TheWholeTextComesInZeroBytesAndAll) {
    // The explicit length of 12 keeps the embedded zero byte, which a plain C-string constructor
    // would stop at.
    const std::string text("before\0after", 12);
    const QString path = file("zero.bin", platform::cipher::encryptData(text, "pw", 1));
    CipherWindow& c = open();
    enterPassword(c, "pw");
    switchMode(c);
    decryptFrom(c, path);
    EXPECT_EQ(pageBytes(tabs().current()), text);
}

// The label counts bytes in the code page: 8 of them, then "...", even inside a character.
TEST_F(CipherDecrypt, LabelIsTheFirstEightBytesOfTheName) {
    // Labels are cut at 8 bytes and always end in "...". For example, "abcde.txt" is 9 bytes and
    // becomes "abcde.tx...". In "a中文名字.txt", a + 中文名 makes 7 bytes, so the eighth byte is the lead
    // byte of 字.
    const struct {
        QString name;
        std::string label;
    } names[] = {
        {"a.txt", "a.txt..."},
        {"abcd.txt", "abcd.txt..."},
        {"abcde.txt", "abcde.tx..."},
        {"中文名字.txt", gbk("中文名字") + "..."},
        {"a中文名字.txt", gbk("a中文名") + std::string("\xd7") + "..."},
    };
    CipherWindow& c = open();
    enterPassword(c, "pw");
    switchMode(c);
    for (const auto& n : names) {
        SCOPED_TRACE(n.name.toStdString());
        // Each name gets its own encrypted file, decrypted into a new page that becomes current.
        decryptFrom(c, file(n.name, platform::cipher::encryptData("x", "pw", 1)));
        EXPECT_EQ(tabs().label(tabs().current()), n.label);
        EXPECT_EQ(tabs().tip(tabs().current()), n.name);
        EXPECT_EQ(pageBytes(tabs().current()), "x");
    }
}

TEST_F(CipherDecrypt, UnreadableOrDamagedFileIsReportedAndAddsNoPage) {
    std::string damaged = platform::cipher::encryptData("text", "pw", 1);
    // Flipping one bit inside the ciphertext has to make decryption fail rather than yield altered
    // text.
    damaged[20] = static_cast<char>(damaged[20] ^ 0x40);
    const QString paths[] = {file("empty.bin", ""), file("damaged.bin", damaged),
                             folder.path() + "/missing.bin"};
    CipherWindow& c = open();
    enterPassword(c, "pw");
    switchMode(c);
    for (const QString& path : paths) {
        answer({Answer::Ok});
        decryptFrom(c, path);
        EXPECT_EQ(tabs().count(), 1) << path.toStdString();
        EXPECT_EQ(ui.messages().back().title, "解密失败");
    }
    // Refusing the damaged file must not rewrite or truncate it.
    EXPECT_EQ(bytesOf(folder.path() + "/damaged.bin"), damaged);
    expectStoreConsistent();
}
