#include "document/saving.h"

#include "app/main_window.h"
#include "app/opening.h"
#include "app/page_switching.h"
#include "document/closing.h"
#include "document/encoding_commands.h"
#include "document/external_changes.h"
#include "platform/media/cipher.h"
#include "platform/system/files.h"
#include "platform/text/codepage.h"

namespace document {

using namespace app;
using platform::Answer;
using platform::Buttons;
using platform::FileDialogKind;
using platform::Icon;

namespace {

// Big5 has no code for many characters (simplified ones among them): a page holding any is not
// written, rather than written with those characters lost. Says so; true when it may be written.
bool big5CanHold(Program& p, const QString& path, const PageText& text) {
    if (text.encoding() != platform::Encoding::Big5) return true;
    const platform::Obstacles found = platform::obstaclesTo(text.documentView(), platform::Encoding::Big5);
    if (found.characterCount == 0) return true;
    p.ui->message(p.window, {QString("文件没有保存：%1\r\n下列 %2 个字符 Big5 不能表示：\r\n%3\r\n"
                                     "可在“编码”菜单中把本页转换为 UTF-8 或 GBK 后再保存。")
                                 .arg(path)
                                 .arg(found.characterCount)
                                 .arg(characterList(found)),
                             "保存失败", Buttons::Ok, Icon::Warning});
    return false;
}

} // namespace

bool writePage(Program& p, const QString& path, const PageText& text) {
    if (!big5CanHold(p, path, text)) return false;
    // The review file lives in a folder of the user's own and is never written through a link.
    const auto mode =
        path == reviewPath() ? platform::files::WriteMode::Private : platform::files::WriteMode::Document;
    // The fingerprint the written page is remembered by is made alongside the writing.
    PageText::Fingerprinting fingerprint(text);
    std::string bytes = text.bytes();
    platform::files::WriteResult result;
    if (PageText::Sealing* sealing = text.sealing()) {
        // A decrypted page is only ever written encrypted, with a fresh salt each time.
        std::string plainDigest = platform::cipher::digest(bytes);
        bytes = platform::cipher::encryptData(bytes, sealing->password, sealing->algorithm);
        result =
            bytes.empty()
                ? platform::files::WriteResult{false, platform::cipher::unavailableReason(sealing->algorithm)}
                : platform::files::writeFile(path, bytes, mode);
        if (result.ok) sealing->plainDigest = std::move(plainDigest);
    } else {
        result = platform::files::writeFile(path, bytes, mode);
    }
    // Its thread reads the text in place: it ends before any event can change the text (a
    // message box takes events, a replace job among them).
    const std::uint64_t writtenFingerprint = fingerprint.value();
    if (result.ok) {
        if (p.pageWritten) p.pageWritten(text, path);
        // The file as written is what the page now stands for: a change to it from here on
        // is another program's.
        text.rememberOrigin(result.written, writtenFingerprint);
        return true;
    }
    p.ui->message(p.window, {QString("文件没有保存：%1\r\n原因：%2").arg(path, result.reason), "保存失败",
                             Buttons::Ok, Icon::Error});
    return false;
}

namespace {

// Writes page k to its own file.
bool writeToOwnFile(Program& p, int k) {
    return mayOverwrite(p, k) && writePage(p, p.store.pathOf(k), p.store.textOf(k));
}

// Page k now belongs to path: its tab, its tip and the status bar say so.
void nameAfterFile(Program& p, int k, const QString& path) {
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    const QString name = fileNameOf(path);
    const std::string bytes = platform::codepage::fromQString(name);
    tabs.setLabel(k, k == 0 ? bytes : platform::codepage::firstBytes(bytes, 8));
    tabs.setTip(k, name);
    p.store.pathOf(k) = path;
    refreshStatusBar(p);
}

} // namespace

bool savePage(Program& p) {
    return savePageAt(p, currentPage(p));
}

bool savePageAt(Program& p, int k) {
    CommonDialog& dialog = p.通用对话框_打开文件;
    dialog.title = "保存编辑后的文件！";
    dialog.kind = FileDialogKind::Save;
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    suspendTopmost(p, 1);
    if (!p.store.pathOf(k).isEmpty()) {
        const bool written = writeToOwnFile(p, k);
        suspendTopmost(p, 0);
        return written;
    }
    dialog.fileName = platform::codepage::toQString(tabs.label(k));
    const QStringList chosen = dialog.show(p);
    const bool written = !chosen.isEmpty() && writePage(p, chosen.front(), p.store.textOf(k));
    // A file that could not be written is not adopted: the page keeps its name and no path.
    if (written) {
        nameAfterFile(p, k, chosen.front());
        if (k == currentPage(p)) p.window->setWindowTitle("汀页本  " + chosen.front());
    }
    suspendTopmost(p, 0);
    return written;
}

void savePageAs(Program& p) {
    CommonDialog& dialog = p.通用对话框_打开文件;
    const int k = currentPage(p);
    dialog.kind = FileDialogKind::Save;
    dialog.title = "将 " + tipOf(p, k) + " 另存为...";
    dialog.fileName = tipOf(p, k);
    suspendTopmost(p, 1);
    const QStringList chosen = dialog.show(p);
    if (!chosen.isEmpty() && writePage(p, chosen.front(), p.store.textOf(k))) {
        nameAfterFile(p, k, chosen.front());
        p.window->setWindowTitle("汀页本 " + chosen.front());
    }
    suspendTopmost(p, 0);
}

namespace {

// A page without a file gets a dialog of its own; what is chosen there is written, not adopted.
bool savePageOfSaveAll(Program& p, int k) {
    if (!isPageModified(p.store.textOf(k), p.store.pathOf(k))) return true;
    if (!p.store.pathOf(k).isEmpty()) return writeToOwnFile(p, k);
    CommonDialog& dialog = p.通用对话框_打开文件;
    dialog.kind = FileDialogKind::Save;
    dialog.title = "保存 " + tipOf(p, k);
    dialog.fileName = tipOf(p, k);
    const QStringList chosen = dialog.show(p);
    return !chosen.isEmpty() && writePage(p, chosen.front(), p.store.textOf(k));
}

} // namespace

SaveAllResult saveAllPages(Program& p) {
    suspendTopmost(p, 1);
    if (p.skipSaveAllConfirm == 0) {
        const Answer a = p.ui->message(p.window, {"你确定保存全部文件吗？", "信息", Buttons::YesNo,
                                                  Icon::Information, /*dismissible=*/true});
        if (a != Answer::Yes) {
            suspendTopmost(p, 0);
            return a == Answer::No ? SaveAllResult::Declined : SaveAllResult::Dismissed;
        }
    }
    const int n = static_cast<int>(p.store.extraPages());
    const int step = n > 0 ? 1000 / n : 0;
    showProgressBar(p, 1);
    bool allSaved = savePageOfSaveAll(p, 0);
    for (int i = 1; i <= n; ++i) {
        advanceProgress(p, step);
        allSaved = savePageOfSaveAll(p, i) && allSaved;
    }
    setProgress(p, 1000);
    suspendTopmost(p, 0);
    p.skipSaveAllConfirm = 0;
    showProgressBar(p, 0);
    return allSaved ? SaveAllResult::Saved : SaveAllResult::Incomplete;
}

} // namespace document
