#include "platform/text/clipboard.h"

#include "platform/text/codepage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::clipboard {

namespace {

const char* typeOf(Encoding encoding) {
    return encoding == Encoding::Utf8 ? kUtf8BytesType : kCodePageBytesType;
}

class PageMimeData : public QMimeData {
  public:
    PageMimeData(std::string bytes, Encoding encoding) : bytes_(std::move(bytes)), encoding_(encoding) {}

    QStringList formats() const override { return {typeOf(encoding_), "text/plain"}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == typeOf(encoding_))
            return QByteArray(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
        if (type == "text/plain")
            return encoding_ == Encoding::Utf8
                       ? QString::fromUtf8(bytes_.data(), static_cast<qsizetype>(bytes_.size()))
                       : codepage::toQString(bytes_);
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
    if (!board || (mode == QClipboard::Selection && !board->supportsSelection())) return std::nullopt;
    const QMimeData* data = board->mimeData(mode);
    if (!data) return std::nullopt;
    const Encoding other = wanted == Encoding::Utf8 ? Encoding::CodePage : Encoding::Utf8;
    if (data->hasFormat(typeOf(wanted))) return data->data(typeOf(wanted)).toStdString();
    if (data->hasFormat(typeOf(other))) {
        // From a page of the other encoding only the characters cross.
        const std::string bytes = data->data(typeOf(other)).toStdString();
        return fromDocumentForm(charactersOnly(toDocumentForm(bytes, other)), wanted);
    }
    if (data->hasText())
        return wanted == Encoding::Utf8 ? data->text().toUtf8().toStdString()
                                        : codepage::fromQString(data->text());
    return std::nullopt;
}

} // namespace platform::clipboard
