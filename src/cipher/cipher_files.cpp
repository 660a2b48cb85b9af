#include "cipher/cipher_files.h"

#include "app/main_window.h"
#include "app/opening.h"
#include "app/page_switching.h"
#include "platform/media/cipher.h"
#include "platform/system/files.h"
#include "platform/text/encoding.h"

namespace cipher {

namespace {

// Shows the shared file dialog with always-on-top taken away; the chosen path, empty when
// cancelled.
QString chooseFile(app::Program& p) {
    app::suspendTopmost(p, 1);
    const QStringList chosen = p.通用对话框_打开文件.show(p);
    app::suspendTopmost(p, 0);
    return chosen.isEmpty() ? QString() : chosen.front();
}

void tell(app::Program& p, const platform::MessageRequest& request) {
    app::suspendTopmost(p, 1);
    p.ui->message(p.window, request);
    app::suspendTopmost(p, 0);
}

constexpr std::size_t kLargestDecrypted = std::size_t(1) << 30;

} // namespace

QString encryptCurrentPage(app::Program& p) {
    app::CommonDialog& dialog = p.通用对话框_打开文件;
    dialog.kind = platform::FileDialogKind::Save;
    dialog.title = "保存加密后的" + app::tipOf(p, app::currentPage(p)) + "文件";
    const QString path = chooseFile(p);
    if (path.isEmpty()) return {};
    const std::string text = p.store.textOf(app::currentPage(p)).bytes();
    const std::string encrypted = platform::cipher::encryptData(text, p.cipherPassword, p.cipherAlgorithm);
    // Even zero bytes encrypt to a salt and a tag, so no bytes means the cipher could not
    // run; the file is then left as it was rather than emptied.
    const auto written =
        encrypted.empty()
            ? platform::files::WriteResult{false, platform::cipher::unavailableReason(p.cipherAlgorithm)}
            : platform::files::writeFile(path, encrypted);
    if (written.ok) return path;
    tell(p, {QString("文件没有保存：%1\r\n原因：%2").arg(path, written.reason), "保存失败",
             platform::Buttons::Ok, platform::Icon::Error});
    return {};
}

void decryptFileToNewPage(app::Program& p) {
    app::CommonDialog& dialog = p.通用对话框_打开文件;
    dialog.kind = platform::FileDialogKind::Open;
    dialog.title = "打开加密后的文件解密！";
    const QString path = chooseFile(p);
    if (path.isEmpty()) return;
    if (platform::files::kindOf(path) == platform::files::Kind::NotRegular) {
        tell(p, {platform::files::notRegularMessage(path), "解密失败", platform::Buttons::Ok,
                 platform::Icon::Warning});
        return;
    }
    // The file and the page it becomes are all the memory decrypting takes; past this size
    // that is more than a desktop can be expected to give.
    if (platform::files::sizeOf(path) > kLargestDecrypted) {
        tell(p, {"文件太大，无法解密：" + path + "\r\n只能解密 1 GB 以内的文件。", "解密失败",
                 platform::Buttons::Ok, platform::Icon::Warning});
        return;
    }
    const platform::files::Identity before = platform::files::identityOf(path);
    std::string bytes = platform::files::readAll(path);
    if (!platform::cipher::decryptInPlace(bytes, p.cipherPassword, p.cipherAlgorithm)) {
        // A page made of a refused file would be empty yet carry the file's path: saving it
        // would wipe the encrypted file. Say so and add nothing.
        tell(p, {"无法解密文件：" + path + "\r\n密码或加密算法不对，或者文件已经损坏。", "解密失败",
                 platform::Buttons::Ok, platform::Icon::Warning});
        return;
    }
    // The whole text, zero bytes and all, in the encoding its bytes show: the page is written
    // back encrypted as a whole, so nothing of it may be left out.
    app::PageText text = app::PageText::fromBytes(bytes, platform::detectEncoding(bytes));
    text.seal({p.cipherAlgorithm, p.cipherPassword, platform::cipher::digest(bytes)});
    text.rememberOrigin(before);
    std::string().swap(bytes);

    // The store holds the new page before the tab strip shows it.
    const QString name = app::fileNameOf(path);
    p.store.append(text, path, app::colourPairText(app::kBlack, app::kDarkGreen));
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    tabs.appendTab(app::openedLabel(name));
    tabs.setCurrent(tabs.count() - 1);
    tabs.setTip(tabs.current(), name);
    app::refreshStatusBar(p);
}

} // namespace cipher
