#include "document/external_changes.h"

#include "app/main_window.h"
#include "app/opening.h"
#include "app/page_switching.h"
#include "platform/media/cipher.h"
#include "platform/system/files.h"
#include "platform/text/encoding.h"

#include <optional>

namespace document {

using namespace app;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::files::Identity;
using platform::files::identityOf;

namespace {

const char* const kChangedTitle = "文件已被其他程序修改";
constexpr int kStatusMs = 5000;
constexpr int kLookAgainMs = 250; // while another question is up

bool present(const Identity& file) {
    return file.state == Identity::State::Present;
}

void tell(Program& p, const QString& text) {
    p.window->状态条->showMessage(text, kStatusMs);
}

// The file read again into a text like old, remembering the file as it was before; nothing
// when an encrypted file no longer opens with the page's password and algorithm.
std::optional<PageText> readAgain(const QString& path, const PageText& old) {
    const PageText::Sealing* sealing = old.sealing();
    // Big5 is never guessed: a page the user reopened as Big5 stays Big5.
    const bool big5 = old.encoding() == platform::Encoding::Big5;
    if (!sealing && !big5) return readPageFile(path);
    const Identity before = identityOf(path);
    std::string bytes = platform::files::readAll(path);
    if (sealing && !platform::cipher::decryptInPlace(bytes, sealing->password, sealing->algorithm))
        return std::nullopt;
    PageText text =
        PageText::fromBytes(bytes, big5 ? platform::Encoding::Big5 : platform::detectEncoding(bytes));
    if (sealing) text.seal({sealing->algorithm, sealing->password, platform::cipher::digest(bytes)});
    text.rememberOrigin(before);
    return text;
}

// Shown page k takes its file's text again; the caret stays on its line (the line's start)
// and the view where it was.
void reloadShownPage(Program& p, int k, const QString& path, const Identity& seen) {
    platform::EditBox& box = *p.window->编辑框_文本显示;
    const std::optional<PageText> fresh = readAgain(path, p.store.textOf(k));
    if (!fresh) {
        if (PageText::Origin* origin = p.store.textOf(k).origin()) origin->settled = seen;
        tell(p, "文件无法解密，没有重新载入：" + fileNameOf(path));
        return;
    }
    box.rememberView();
    const PageText::View before = p.store.textOf(k).lastView();
    PageText::View& view = fresh->lastView();
    view.anchor = view.caret = static_cast<long>(fresh->startOfLine(box.caretPlace().line - 1));
    view.firstLine = before.firstLine;
    view.xOffset = before.xOffset;
    p.store.textOf(k) = *fresh;
    p.store.noteChange();
    box.showText(*fresh);
    refreshStatusBar(p);
    tell(p, "已重新载入：" + fileNameOf(path));
}

} // namespace

bool changedSinceOrigin(const PageText& text) {
    if (const PageText::Sealing* sealing = text.sealing())
        return platform::cipher::digest(text.bytes()) != sealing->plainDigest;
    const PageText::Origin* origin = text.origin();
    return !origin || text.fingerprint() != origin->fingerprint;
}

bool fileWentAway(const PageText& text, const QString& path) {
    const PageText::Origin* origin = text.origin();
    return origin && !path.isEmpty() && present(origin->file) &&
           identityOf(path).state == Identity::State::Absent;
}

void checkShownFile(Program& p) {
    const int k = currentPage(p);
    const QString path = p.store.pathOf(k);
    p.window->fileWatch->follow(path);
    // One question at a time: the file is looked at again once the one that is up is answered.
    if (p.ui->isAsking()) {
        p.window->fileWatch->remind(kLookAgainMs);
        return;
    }
    const PageText text = p.store.textOf(k);
    const PageText::Origin* origin = text.origin();
    if (path.isEmpty() || !origin) return;
    const Identity now = identityOf(path);
    if (now.state == Identity::State::Unknown || now == origin->file || now == origin->settled) return;
    if (!present(now)) {
        text.origin()->settled = now;
        tell(p, "文件已不存在：" + fileNameOf(path));
        return;
    }
    if (changedSinceOrigin(text)) {
        const QString question =
            QString("文件“%1”已被其他程序修改。\r\n重新载入将丢弃本页的修改。").arg(fileNameOf(path));
        suspendTopmost(p, 1);
        platform::MessageRequest request{question, kChangedTitle, Buttons::YesNo, Icon::Question};
        request.captions = {"重新载入", "保留本页"};
        request.defaultAnswer = Answer::No; // Enter keeps the user's work
        const Answer a = p.ui->message(p.window, request);
        suspendTopmost(p, 0);
        // The page asked about must still be the one shown.
        if (currentPage(p) != k || !p.store.textOf(k).sameDocument(text)) return;
        if (a != Answer::Yes) {
            if (text.origin()) text.origin()->settled = now;
            return;
        }
    }
    reloadShownPage(p, k, path, now);
}

bool mayOverwrite(Program& p, int k) {
    const QString& path = p.store.pathOf(k);
    const PageText::Origin* origin = p.store.textOf(k).origin();
    if (path.isEmpty() || !origin) return true;
    const Identity now = identityOf(path);
    if (!present(now) || now == origin->file) return true;
    const QString question = QString("文件“%1”已被其他程序修改，仍要覆盖吗？").arg(fileNameOf(path));
    platform::MessageRequest request{question, kChangedTitle, Buttons::YesNo, Icon::Warning};
    request.defaultAnswer = Answer::No; // Enter keeps the other program's work
    return p.ui->message(p.window, request) == Answer::Yes;
}

void connectExternalChanges(Program& p) {
    p.window->fileWatch->onChange = [&p] { checkShownFile(p); };
    // Activation and page switches come in the middle of other commands (a page closing, a
    // question going away): the file is looked at once the event at hand is over.
    p.checkShownFile = [](Program& program) { program.window->fileWatch->remind(); };
}

} // namespace document
