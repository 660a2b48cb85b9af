#pragma once
// The real main window with CipherWindow opened from its menu, and the user's steps in it.
#include "cipher/cipher_window.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace testing_support {

using cipher::CipherWindow;

class CipherFixture : public testing_support::AppFixture {
  protected:
    void SetUp() override { start(); }

    CipherWindow& open() {
        window->action("加密解密(&J)")->trigger();
        auto* w = qobject_cast<CipherWindow*>(program.cipherWindow.data());
        EXPECT_NE(w, nullptr);
        return *w;
    }
    static void forgetClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Replaces the password box's text with typed keys; an empty text is a Backspace.
    static void enterPassword(CipherWindow& c, const QString& text) {
        QLineEdit* box = c.编辑框_密码;
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        for (const QChar ch : text) {
            if (ch.unicode() < 0x7F) {
                QTest::keyClicks(box, QString(ch));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &release);
        }
    }
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void switchMode(CipherWindow& c) { click(c.选择框_加密解密); }

    // Encrypts the current page into path with the window's button.
    void encryptTo(CipherWindow& c, const QString& path) {
        choose({path});
        click(c.按钮_加密);
    }
    // Decrypts path into a new page with the window's button (in decrypt mode).
    void decryptFrom(CipherWindow& c, const QString& path) {
        choose({path});
        click(c.按钮_加密);
    }
    const Asked& lastAsked() { return ui.asked.back(); }
    void expectStoreConsistent() {
        const std::size_t extra = static_cast<std::size_t>(tabs().count() - 1);
        EXPECT_EQ(program.store.pageTexts.size(), extra);
        EXPECT_EQ(program.store.pagePaths.size(), extra);
        EXPECT_EQ(program.store.pageColors.size(), extra);
    }
};

} // namespace testing_support
