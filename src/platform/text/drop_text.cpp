/*
 * Turns a drop's MIME data into one text: links come first, then plain text, then HTML reduced to
 * plain text, and local files become their paths.
 */
#include "platform/text/drop_text.h"

#include <QTextDocumentFragment>
#include <QUrl>

namespace platform {

std::optional<QString> dropText(const QMimeData& data) {
    if (data.hasUrls()) {
        const QList<QUrl> urls = data.urls();
        QStringList items;
        for (const QUrl& url : urls)
            items << (url.isLocalFile() ? url.toLocalFile() : url.toString());
        // A single item comes back bare; with several, each ends in CR LF, so two files give
        // "a\r\nb\r\n".
        if (items.size() == 1) return items.front();
        QString text;
        for (const QString& item : items)
            text += item + "\r\n";
        return text;
    }
    if (data.hasText()) return data.text();
    if (data.hasHtml()) return QTextDocumentFragment::fromHtml(data.html()).toPlainText();
    // Nothing readable: no text.
    return std::nullopt;
}

} // namespace platform
