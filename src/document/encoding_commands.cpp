#include "document/encoding_commands.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "document/closing.h"
#include "platform/media/cipher.h"
#include "platform/system/files.h"
#include "platform/text/page_edits.h"
#include "platform/widgets/job_progress.h"

namespace document {

using platform::Answer;
using platform::Buttons;
using platform::Encoding;
using platform::Icon;

namespace {

platform::EditBox& box(app::Program& p) {
    return *p.window->编辑框_文本显示;
}

// A job (replacing all) is making its edits in the shown page: nothing else may change it
// until it ends.
bool pageIsBusy(app::Program& p) {
    if (!box(p).text().isReadOnly()) return false;
    p.window->状态条->showMessage("本页正忙，请稍后再试", 5000);
    return true;
}

// Makes the edits on the shown page as one step of its undo record, changing its encoding
// with them when one is given. A few edits at a time, so that on a large page the progress
// window shows and 取消 puts the page back as it was.
void applyAsOneStep(app::Program& p, const QString& title, platform::text_replace::Edits edits,
                    std::optional<Encoding> encoding = std::nullopt) {
    // A line-end edit is a span of some kilobytes: a slice is some tens of milliseconds, and
    // few enough that starting each (the library's view taking the document) costs little.
    constexpr std::size_t kEditsPerSlice = 512;
    const app::PageText text = box(p).text();
    const platform::EditBox::LinePlace place = box(p).linePlace();
    platform::PageEdits making(text, std::move(edits));
    {
        platform::JobProgress progress(p.window, *p.ui, title, "正在转换……", "conversionProgress", &box(p));
        while (!making.makeMore(kEditsPerSlice)) {
            if (!progress.advance(double(making.made()) / double(making.total()))) {
                making.stop();
                box(p).restoreLinePlace(place);
                p.window->状态条->showMessage("已取消转换，文本没有改动", 5000);
                return;
            }
        }
    }
    making.finish(encoding);
    box(p).restoreLinePlace(place);
    app::refreshStatusBar(p);
}

} // namespace

void reopenAs(app::Program& p, Encoding encoding) {
    if (pageIsBusy(p)) return;
    const int k = app::currentPage(p);
    const QString path = p.store.pathOf(k);
    const app::PageText old = p.store.textOf(k);
    const QString title = "以 " + platform::encodingName(encoding) + " 重新打开";
    if (path.isEmpty()) {
        p.ui->message(p.window, {"本页没有文件，无法重新打开。", title, Buttons::Ok, Icon::Information});
        return;
    }
    if (isPageModified(old, path) && p.ui->message(p.window, {"重新打开将丢弃本页的修改", title,
                                                              Buttons::YesNo, Icon::Question}) != Answer::Yes)
        return;
    if (platform::files::kindOf(path) != platform::files::Kind::Regular) {
        p.ui->message(p.window,
                      {platform::files::notRegularMessage(path), title, Buttons::Ok, Icon::Warning});
        return;
    }
    const platform::files::Identity before = platform::files::identityOf(path);
    std::string bytes = platform::files::readAll(path);
    const app::PageText::Sealing* sealing = old.sealing();
    // A decrypted page's file holds what was last decrypted or written, encrypted: decrypted
    // again, so that the page's edits go as they do on any other page.
    if (sealing && !platform::cipher::decryptInPlace(bytes, sealing->password, sealing->algorithm)) {
        p.ui->message(p.window, {"无法解密文件：" + path + "\r\n密码或加密算法不对，或者文件已经损坏。",
                                 title, Buttons::Ok, Icon::Warning});
        return;
    }
    app::PageText text = app::PageText::fromBytes(bytes, encoding);
    if (sealing) text.seal({sealing->algorithm, sealing->password, platform::cipher::digest(bytes)});
    std::string().swap(bytes);
    text.rememberOrigin(before);
    text.lastView() = old.lastView();
    p.store.textOf(k) = text;
    p.store.noteChange(); // a new text: what follows the pages (recording them) looks again
    box(p).showText(text);
    app::refreshStatusBar(p);
}

void convertTo(app::Program& p, Encoding target, bool byteOrderMark) {
    if (pageIsBusy(p)) return;
    const app::PageText text = box(p).text();
    const std::string_view document = text.documentView();
    const platform::Obstacles found = platform::obstaclesTo(document, target);
    const QString name =
        platform::encodingName(target) + (byteOrderMark && target == Encoding::Utf8 ? " (带 BOM)" : "");
    if (found.characterCount > 0 || !found.byteRuns.empty()) {
        QString list;
        if (found.characterCount > 0)
            list += QString("下列 %1 个字符 GBK 不能表示，将按 GB18030 的四字节码保存：\r\n%2\r\n")
                        .arg(found.characterCount)
                        .arg(characterList(found));
        if (!found.byteRuns.empty()) {
            std::size_t count = 0;
            for (const auto& [from, to] : found.byteRuns)
                count += to - from;
            const auto lines = text.linesOf({found.byteRuns.front().first});
            list += QString("本页有 %1 个字节不是字符（第一个在第 %2 行），将变为 U+FFFD：")
                        .arg(count)
                        .arg(lines.front() + 1);
            QStringList bytes;
            for (std::size_t i = found.byteRuns.front().first;
                 i < found.byteRuns.front().second && bytes.size() < 8; ++i)
                bytes << QString("%1")
                             .arg(uint(static_cast<unsigned char>(document[i])), 2, 16, QChar('0'))
                             .toUpper();
            list += bytes.join(" ") + "\r\n";
        }
        if (p.ui->message(p.window, {list + "是否仍然转换为 " + name + "？", "转换为 " + name, Buttons::YesNo,
                                     Icon::Warning}) != Answer::Yes)
            return;
    }
    // A UTF-8 page keeps its byte-order mark as its first character; a UTF-16 page's mark
    // is no character of it (the page is written with one).
    constexpr std::string_view kMark = "\xEF\xBB\xBF", kReplacement = "\xEF\xBF\xBD";
    const bool wantsMark = byteOrderMark && target == Encoding::Utf8;
    const bool hasMark = document.substr(0, 3) == kMark;
    platform::text_replace::Edits edits;
    std::size_t from = 0;
    if (wantsMark && !hasMark) {
        edits.texts += kMark;
        edits.list.push_back({0, 0, 0, kMark.size()});
    } else if (!wantsMark && hasMark) {
        edits.list.push_back({0, 3, 0, 0});
        from = 3;
    }
    for (const auto& [start, end] : found.byteRuns) {
        const std::size_t at = edits.texts.size();
        for (std::size_t i = start; i < end; ++i)
            edits.texts += kReplacement;
        // Joined with an edit that ends where this one starts.
        if (!edits.list.empty() && edits.list.back().end == std::max(start, from)) {
            edits.list.back().end = end;
            edits.list.back().to = edits.texts.size();
        } else {
            edits.list.push_back({std::max(start, from), end, at, edits.texts.size()});
        }
    }
    applyAsOneStep(p, "转换为 " + name, std::move(edits), target);
}

void convertLineEnds(app::Program& p, platform::line_ends::Kind kind) {
    if (pageIsBusy(p)) return;
    const QString name = kind == platform::line_ends::Kind::Crlf ? "Windows (CRLF)" : "Unix (LF)";
    applyAsOneStep(p, "转换为 " + name, platform::line_ends::toKind(box(p).text().documentView(), kind));
}

QString characterList(const platform::Obstacles& found) {
    QStringList shown;
    for (const char32_t c : found.characters)
        shown << QString("%1 (U+%2)").arg(QString::fromUcs4(&c, 1)).arg(uint(c), 4, 16, QChar('0')).toUpper();
    return shown.join("、") + (found.characterCount > found.characters.size() ? " 等" : "");
}

void connectEncodingCommands(app::Program& p) {
    app::MainWindow& w = *p.window;
    const QMenu* menu = w.menu("编码(&E)");
    for (const Encoding e :
         {Encoding::CodePage, Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be, Encoding::Big5})
        app::onAction(p, w.action("以 " + platform::encodingName(e) + " 重新打开", menu),
                      [e](app::Program& p) { reopenAs(p, e); });
    const QMenu* to = w.menu("转换为");
    const struct {
        const char* caption;
        Encoding encoding;
        bool mark;
    } targets[] = {{"GBK", Encoding::CodePage, false},
                   {"UTF-8", Encoding::Utf8, false},
                   {"UTF-8 (带 BOM)", Encoding::Utf8, true},
                   {"UTF-16 LE", Encoding::Utf16Le, true},
                   {"UTF-16 BE", Encoding::Utf16Be, true}};
    for (const auto& t : targets)
        app::onAction(p, w.action(t.caption, to),
                      [e = t.encoding, mark = t.mark](app::Program& p) { convertTo(p, e, mark); });
    app::onAction(p, w.action("Windows (CRLF)", to),
                  [](app::Program& p) { convertLineEnds(p, platform::line_ends::Kind::Crlf); });
    app::onAction(p, w.action("Unix (LF)", to),
                  [](app::Program& p) { convertLineEnds(p, platform::line_ends::Kind::Lf); });
}

} // namespace document
