/*
 * Puts a page's text on the system clipboard in its own encoding and reads it back for a page of
 * any encoding. PageMimeData offers two formats: the page's bytes under a type chosen by the
 * encoding, and text/plain built from them when asked for. text() first takes bytes of the wanted
 * type as they are, then bytes of another of the program's types reduced to characters, then the
 * board's plain text. payloadOf and documentOf convert between the edit box form and clipboard
 * bytes; for Big5 the two are the same.
 */
#include "platform/text/clipboard.h"

#include "platform/text/codepage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::clipboard {

namespace {

// CodePage, and any value not listed, falls through to the code page type.
const char* typeOf(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return kUtf8BytesType;
    case Encoding::Utf16Le:
        return kUtf16LeBytesType;
    case Encoding::Utf16Be:
        return kUtf16BeBytesType;
    case Encoding::Big5:
        return kBig5FormType;
    case Encoding::CodePage:
        break;
    }
    return kCodePageBytesType;
}

// The order in which text() tries other types; the first one present wins.
constexpr Encoding kEncodings[] = {Encoding::CodePage, Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be,
                                   Encoding::Big5};

class PageMimeData : public QMimeData {
  public:
    PageMimeData(std::string bytes, Encoding encoding) : bytes_(std::move(bytes)), encoding_(encoding) {}

    QStringList formats() const override { return {typeOf(encoding_), "text/plain"}; }
    // Answers from formats(), so only the two offered types are reported.
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == typeOf(encoding_))
            return QByteArray(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
        if (type == "text/plain") {
            // Code page bytes go straight to a QString; the others pass through the edit box form
            // as UTF-8.
            if (encoding_ == Encoding::CodePage) return codepage::toQString(bytes_);
            const std::string text = documentOf(bytes_, encoding_);
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        return {};
    }

  private:
    std::string bytes_;
    Encoding encoding_;
};

QClipboard::Mode modeOf(Board board) {
    return board == Board::Selection ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

// A Big5 page's clipboard bytes are its edit box form with its escapes, so pasting between Big5
// pages keeps raw bytes.
std::string payloadOf(std::string_view document, Encoding encoding) {
    return encoding == Encoding::Big5 ? std::string(document) : fromDocumentForm(document, encoding);
}

std::string documentOf(std::string_view payload, Encoding encoding) {
    return encoding == Encoding::Big5 ? std::string(payload) : toDocumentForm(payload, encoding);
}

// The caller owns the returned object until it hands it to a clipboard.
QMimeData* mimeDataFor(std::string bytes, Encoding encoding) {
    return new PageMimeData(std::move(bytes), encoding);
}

void putText(std::string_view bytes, Encoding encoding) {
    QClipboard* board = QGuiApplication::clipboard();
    if (!board) return;
    board->setMimeData(mimeDataFor(std::string(bytes), encoding)); // the clipboard owns it now
}

std::optional<std::string> text(Board which, Encoding wanted) {
    const QClipboard* board = QGuiApplication::clipboard();
    const QClipboard::Mode mode = modeOf(which);
    // The selection board is used only where the platform supports one; otherwise nothing is
    // returned.
    if (!board || (mode == QClipboard::Selection && !board->supportsSelection())) return std::nullopt;
    const QMimeData* data = board->mimeData(mode);
    if (!data) return std::nullopt;
    if (data->hasFormat(typeOf(wanted))) return data->data(typeOf(wanted)).toStdString();
    for (const Encoding other : kEncodings) {
        if (!data->hasFormat(typeOf(other))) continue;
        // From a page of another encoding only the characters cross.
        const std::string bytes = data->data(typeOf(other)).toStdString();
        return payloadOf(charactersOnly(documentOf(bytes, other)), wanted);
    }
    if (data->hasText()) {
        // A code page payload is built from the QString directly, without going through UTF-8.
        if (wanted == Encoding::CodePage) return codepage::fromQString(data->text());
        const QByteArray utf8 = data->text().toUtf8();
        return payloadOf(std::string_view(utf8.constData(), std::size_t(utf8.size())), wanted);
    }
    return std::nullopt;
}

} // namespace platform::clipboard
