#include "cipher/cipher_files.h"

#include "app/main_window.h"
#include "app/opening.h"
#include "app/page_switching.h"
#include "platform/media/cipher.h"
#include "platform/system/files.h"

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

} // namespace

void encryptCurrentPage(app::Program& p) {
    app::CommonDialog& dialog = p.通用对话框_打开文件;
    dialog.kind = platform::FileDialogKind::Save;
    dialog.title = "保存加密后的" + app::tipOf(p, app::currentPage(p)) + "文件";
    const QString path = chooseFile(p);
    if (path.isEmpty()) return;
    const std::string text = p.store.textOf(app::currentPage(p)).bytes();
    const std::string encrypted = platform::cipher::encryptData(text, p.cipherPassword, p.cipherAlgorithm);
    // Even zero bytes encrypt to a salt and a tag, so no bytes means the cipher could not
    // run; the file is then left as it was rather than emptied.
    if (encrypted.empty()) return;
    platform::files::writeFile(path, encrypted);
}

void decryptFileToNewPage(app::Program& p) {
    app::CommonDialog& dialog = p.通用对话框_打开文件;
    dialog.kind = platform::FileDialogKind::Open;
    dialog.title = "打开加密后的文件解密！";
    const QString path = chooseFile(p);
    if (path.isEmpty()) return;
    const QString name = app::fileNameOf(path);
    std::optional<std::string> decrypted =
        platform::cipher::decryptData(platform::files::readAll(path), p.cipherPassword, p.cipherAlgorithm);
    if (!decrypted) {
        // A page made of a refused file would be empty yet carry the file's path: saving it
        // would wipe the encrypted file. Say so and add nothing.
        app::suspendTopmost(p, 1);
        p.ui->message(p.window, {"无法解密文件：" + path + "\r\n密码或加密算法不对，或者文件已经损坏。",
                                 "解密失败", platform::Buttons::Ok, platform::Icon::Warning});
        app::suspendTopmost(p, 0);
        return;
    }
    std::string plain = std::move(*decrypted);
    if (const std::size_t zero = plain.find('\0'); zero != std::string::npos) plain.resize(zero);

    // The store holds the new page before the tab strip shows it.
    p.store.append(app::PageText::fromBytes(plain), path, app::colourPairText(app::kBlack, app::kDarkGreen));
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    tabs.appendTab(app::openedLabel(name));
    tabs.setCurrent(tabs.count() - 1);
    tabs.setTip(tabs.current(), name);
    app::refreshStatusBar(p);
}

} // namespace cipher
