// A decrypted page stays an encrypted page: every way of writing it writes the encrypted form
// again, it counts as modified only when its text changed, and failures are reported.
#include "cipher_fixture.h"
#include "document/closing.h"
#include "platform/media/cipher.h"
#include "support/non_regular_files.h"

#include <cstdlib>
#include <functional>

using cipher::CipherWindow;
using platform::Answer;

namespace {

class EncryptedPages : public testing_support::CipherFixture {
  protected:
    void SetUp() override {
        qputenv("temp", folder.path().toLocal8Bit()); // the review file goes into the test's folder
        CipherFixture::SetUp();
    }
    // Decrypts a file holding text encrypted under "口令" into a new page; returns its index.
    int decryptedPage(const QString& path, int algorithm = platform::cipher::kDes) {
        CipherWindow& c = open();
        enterPassword(c, "口令");
        if (algorithm == platform::cipher::kRc4) click(c.单选框2);
        switchMode(c);
        decryptFrom(c, path);
        c.close();
        forgetClosedWindows();
        return tabs().count() - 1;
    }
    int decryptedPage(const QString& name, const std::string& text, int algorithm = platform::cipher::kDes) {
        return decryptedPage(file(name, platform::cipher::encryptData(text, "口令", algorithm)), algorithm);
    }
    bool modified(int k) {
        return document::isPageModified(program.store.textOf(k), program.store.pathOf(k));
    }
    static std::string decrypted(const QString& path, int algorithm) {
        return platform::cipher::decryptData(bytesOf(path), "口令", algorithm).value_or("(refused)");
    }
};

} // namespace

// Save, save all, save as and the review's Yes all write ciphertext that decrypts to the edited
// text, with a fresh salt each time, and leave the page unmodified.
TEST_F(EncryptedPages, EveryWriteOfADecryptedPageIsEncrypted) {
    const std::string text = "\xc3\xdc\xc3\xdc\xc8\xd5\xbc\xc7\r\nline two \x81\x20\xff\n"; // GBK 秘密日记
    const struct {
        const char* way;
        std::function<QString(int k)> write; // writes page k; the path written
    } ways[] = {
        {"保存文件",
         [&](int k) {
             window->action("保存文件(&S)")->trigger();
             return program.store.pathOf(k);
         }},
        {"全部保存",
         [&](int k) {
             answer({Answer::Yes});
             window->action("全部保存(&A)", window->标签选项)->trigger();
             return program.store.pathOf(k);
         }},
        {"另存文件 to a new file",
         [&](int) {
             const QString other = folder.path() + "/副本.dat";
             choose({other});
             window->action("另存文件(&K)")->trigger();
             return other;
         }},
        {"the review's Yes at the close box",
         [&](int k) {
             const QString path = program.store.pathOf(k);
             answer({Answer::Yes});
             EXPECT_TRUE(window->close());
             return path;
         }},
    };
    int n = 0;
    for (const auto& w : ways) {
        for (const int algorithm : {platform::cipher::kDes, platform::cipher::kRc4}) {
            SCOPED_TRACE(std::string(w.way) + (algorithm == 1 ? " DES" : " RC4"));
            if (!window->isVisible()) break; // the review's Yes ended the program (it comes last)
            const QString source =
                file(QString("密文%1.dat").arg(n++), platform::cipher::encryptData(text, "口令", algorithm));
            const int k = decryptedPage(source, algorithm);
            ASSERT_EQ(pageBytes(k), text);
            type("改"); // at the start, where the caret of a new page is
            EXPECT_TRUE(modified(k));
            const QString written = w.write(k);
            const std::string onDisk = bytesOf(written);
            EXPECT_EQ(onDisk.find("line two"), std::string::npos) << "no plain text on disk";
            EXPECT_EQ(decrypted(written, algorithm), gbk("改") + text);
            EXPECT_FALSE(platform::cipher::decryptData(onDisk, "口令", 3 - algorithm)) << "same algorithm";
            if (!window->isVisible()) continue;
            EXPECT_FALSE(modified(k)) << "written: the page matches its file again";
            // Written again unchanged: a fresh salt, the same text.
            window->action("保存文件(&S)")->trigger();
            if (written == program.store.pathOf(k)) {
                EXPECT_NE(bytesOf(written), onDisk);
                EXPECT_EQ(decrypted(written, algorithm), gbk("改") + text);
            }
        }
    }
}

// Opening a decrypted page and closing it again asks nothing and writes nothing; an edit
// taken back leaves the page unmodified.
TEST_F(EncryptedPages, AnUneditedDecryptedPageIsNeverRewritten) {
    const QString path = file("日记.dat", platform::cipher::encryptData("text", "口令", 1));
    const std::string encrypted = bytesOf(path);
    const int k = decryptedPage(path);
    EXPECT_FALSE(modified(k));
    type("x");
    EXPECT_TRUE(modified(k));
    QTest::keyClick(&editBox(), Qt::Key_Backspace);
    EXPECT_FALSE(modified(k)) << "the text is what was decrypted";
    answer({Answer::Yes});
    window->action("全部保存(&A)", window->标签选项)->trigger();
    window->action("关闭本页(&W)", window->标签选项)->trigger();
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(ui.messages().size(), 1u) << "only save all's own question";
    EXPECT_EQ(bytesOf(path), encrypted);
}

// The decrypted bytes are read as an opened file's are: a UTF-8 text comes back as UTF-8.
TEST_F(EncryptedPages, DecryptedTextIsReadInItsOwnEncoding) {
    const struct {
        const char* what;
        std::string bytes;
        const char* encoding;
    } cases[] = {
        {"UTF-8", "秘密日记 UTF-8", "UTF-8"},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf秘密", "UTF-8"},
        {"GBK", "\xc3\xd8\xc3\xdc", "GBK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openChosen({file(QString("plain-%1.txt").arg(c.what), c.bytes)});
        CipherWindow& w = open();
        enterPassword(w, "口令");
        const QString path = folder.path() + "/" + c.what + ".dat";
        encryptTo(w, path);
        w.close();
        forgetClosedWindows();
        const int k = decryptedPage(path);
        EXPECT_EQ(pageBytes(k), c.bytes);
        EXPECT_EQ(platform::encodingName(program.store.textOf(k).encoding()), c.encoding);
        EXPECT_EQ(window->encodingPane->text(), "DES 加密");
        if (std::string(c.encoding) == "UTF-8") {
            EXPECT_TRUE(QString::fromStdString(editBox().utf8()).contains("秘密"));
        }
    }
}

TEST_F(EncryptedPages, FailedWritesAreReportedWithTheirReason) {
    const QString missing = folder.path() + "/没有的文件夹/x.dat";
    type("page");
    CipherWindow& c = open();
    enterPassword(c, "口令");
    answer({Answer::Ok});
    encryptTo(c, missing);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages().back().title, "保存失败");
    EXPECT_TRUE(ui.messages().back().text.contains(missing));
    EXPECT_TRUE(ui.messages().back().text.contains("原因："));
    EXPECT_FALSE(c.标签2->text().contains("已加密保存到"));

    // Enter in the password box encrypts, and the window says where the file went.
    const QString good = folder.path() + "/好.dat";
    choose({good});
    c.编辑框_密码->setFocus();
    QTest::keyClick(c.编辑框_密码, Qt::Key_Return);
    EXPECT_EQ(decrypted(good, 1), "page");
    EXPECT_EQ(c.标签2->text(), "已加密保存到：" + good);
}

// A file over 1 GB is refused before a byte of it is read (a sparse file costs no disk).
TEST_F(EncryptedPages, AFileOverOneGigabyteIsRefusedBeforeReading) {
    const QString path = folder.path() + "/huge.dat";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((qint64(1) << 30) + 1));
    }
    CipherWindow& c = open();
    enterPassword(c, "口令");
    switchMode(c);
    answer({Answer::Ok});
    decryptFrom(c, path);
    EXPECT_EQ(tabs().count(), 1);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_TRUE(ui.messages().back().text.startsWith("文件太大")) << ui.messages().back().text.toStdString();
}

// Without OpenSSL's legacy module neither algorithm can run: the window says so and offers
// nothing to press. Run in a process of its own, since the library is loaded once a process.
TEST_F(EncryptedPages, WithoutTheLegacyModuleTheWindowSaysSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("OPENSSL_MODULES", "/nonexistent-modules", 1);
            CipherWindow& c = open();
            enterPassword(c, "口令");
            const bool ok = !platform::cipher::available(1) && !platform::cipher::available(2) &&
                            !c.单选框1->isEnabled() && !c.单选框2->isEnabled() && !c.按钮_加密->isEnabled() &&
                            c.标签2->text().contains("DES") && c.标签2->text().contains("RC4") &&
                            platform::cipher::encryptData("x", "口令", 1).empty();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EncryptedPages, WhatIsNoRegularFileIsNotDecrypted) {
    testing_support::NonRegularFiles nonRegular;
    const QString paths[] = {nonRegular.pipe(folder.path() + "/pipe.dat"),
                             nonRegular.folder(folder.path() + "/x.dat"), "/dev/zero"};
    CipherWindow& c = open();
    enterPassword(c, "口令");
    switchMode(c);
    for (const QString& path : paths) {
        answer({Answer::Ok});
        decryptFrom(c, path);
        EXPECT_EQ(tabs().count(), 1);
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().text, "不是普通文件：" + path);
    }
    EXPECT_FALSE(nonRegular.pipeWasOpened());
}

// Reopening a decrypted page in another encoding reads the file again: what was last decrypted
// or written, the page's edits gone.
TEST_F(EncryptedPages, ReopeningDropsTheEditsAndReadsWhatWasLastWritten) {
    const std::string big5 = "\xA4\xA4\xA4\xE5"; // 中文
    const int k = decryptedPage("big5.dat", big5);
    const QString path = program.store.pathOf(k);
    const auto reopen = [&](const char* caption) {
        window->action(caption, window->menu("编码(&E)"))->trigger();
    };
    const auto typeAtEnd = [&](const QString& text) {
        editBox().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        type(text);
    };

    typeAtEnd("x");
    answer({Answer::Yes});
    reopen("以 Big5 重新打开");
    EXPECT_EQ(ui.messages().back().text, "重新打开将丢弃本页的修改");
    EXPECT_EQ(editBox().utf8(), "中文");
    EXPECT_EQ(program.store.textOf(k).encoding(), platform::Encoding::Big5);
    EXPECT_EQ(window->encodingPane->text(), "DES 加密");
    EXPECT_FALSE(modified(k));

    typeAtEnd("漢");
    window->action("保存文件(&S)")->trigger();
    EXPECT_EQ(decrypted(path, platform::cipher::kDes), big5 + "\xBA\x7E");
    typeAtEnd("y");
    answer({Answer::Yes});
    reopen("以 GBK 重新打开");
    EXPECT_EQ(pageBytes(k), big5 + "\xBA\x7E") << "what was last written, without the edit";
    EXPECT_EQ(program.store.textOf(k).encoding(), platform::Encoding::CodePage);
    EXPECT_FALSE(modified(k));
    window->action("保存文件(&S)")->trigger();
    EXPECT_EQ(decrypted(path, platform::cipher::kDes), big5 + "\xBA\x7E") << "still encrypted";

    // A file that no longer decrypts leaves the page as it is.
    typeAtEnd("z");
    ASSERT_EQ(file("big5.dat", "not encrypted"), path);
    answer({Answer::Yes, Answer::Ok});
    reopen("以 Big5 重新打开");
    EXPECT_EQ(ui.messages().back().text,
              "无法解密文件：" + path + "\r\n密码或加密算法不对，或者文件已经损坏。");
    EXPECT_EQ(pageBytes(k), big5 + "\xBA\x7Ez");
    EXPECT_EQ(program.store.textOf(k).encoding(), platform::Encoding::CodePage);
}
