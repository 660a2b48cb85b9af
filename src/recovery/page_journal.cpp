/*
 * Turns page headers and edit records into journal payloads and back, names each generation's base
 * and journal files, and rebuilds a page from them. For every page in a recovery folder, findPages
 * picks the newest generation whose journal has a readable header. rebuild then reads that
 * generation's base and checks its length against the header. After that, it replays the insert,
 * delete and encoding records in journal order.
 */
#include "recovery/page_journal.h"

#include "platform/system/files.h"
#include "platform/text/document_watch.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace recovery {

namespace files = platform::recovery_files;

std::string headerPayload(const PageHeader& h) {
    std::string out;
    // Version 2 adds the four identity numbers after the length; readHeader still takes version 1,
    // whose identity stays at its default.
    files::putNumber(out, 2); // the layout's version
    files::putNumber(out, static_cast<std::uint64_t>(h.base));
    files::putNumber(out, static_cast<std::uint64_t>(h.encoding));
    files::putString(out, h.path.toUtf8().toStdString());
    files::putString(out, h.label.toUtf8().toStdString());
    files::putNumber(out, h.length);
    files::putNumber(out, static_cast<std::uint64_t>(h.identity.device));
    files::putNumber(out, static_cast<std::uint64_t>(h.identity.inode));
    files::putNumber(out, static_cast<std::uint64_t>(h.identity.size));
    files::putNumber(out, static_cast<std::uint64_t>(h.identity.modifiedNs));
    return out;
}

namespace {

// Only a number that names one of kEncodings passes, so a damaged header or record never casts to
// an unknown Encoding.
bool isEncoding(std::uint64_t n) {
    for (const platform::Encoding e : platform::kEncodings)
        if (n == static_cast<std::uint64_t>(e)) return true;
    return false;
}

} // namespace

std::optional<PageHeader> readHeader(std::string_view payload) {
    files::PayloadReader r(payload);
    std::uint64_t version = 0, base = 0, encoding = 0;
    std::string path, label;
    PageHeader h;
    // Fields are read in the order headerPayload writes them; a short payload or an unknown
    // version gives nullopt.
    if (!r.number(version) || (version != 1 && version != 2) || !r.number(base) || !r.number(encoding) ||
        !r.string(path) || !r.string(label) || !r.number(h.length))
        return std::nullopt;
    if (version == 2) {
        std::uint64_t device = 0, inode = 0, size = 0, modified = 0;
        if (!r.number(device) || !r.number(inode) || !r.number(size) || !r.number(modified))
            return std::nullopt;
        h.identity = {static_cast<dev_t>(device), static_cast<ino_t>(inode), static_cast<std::int64_t>(size),
                      static_cast<std::int64_t>(modified)};
    }
    // Base is 1 or 2 only; anything else marks the header as unreadable.
    if ((base != 1 && base != 2) || !isEncoding(encoding)) return std::nullopt;
    h.base = static_cast<PageHeader::Base>(base);
    h.encoding = static_cast<platform::Encoding>(encoding);
    h.path = QString::fromUtf8(path);
    h.label = QString::fromUtf8(label);
    return h;
}

std::string insertPayload(std::size_t at, std::string_view bytes) {
    std::string out;
    out.reserve(8 + bytes.size());
    // The position comes first; the inserted bytes run to the payload's end, which rebuild takes
    // with rest().
    files::putNumber(out, at);
    out.append(bytes);
    return out;
}

std::string deletePayload(std::size_t at, std::size_t length) {
    std::string out;
    files::putNumber(out, at);
    files::putNumber(out, length);
    return out;
}

std::string encodingPayload(platform::Encoding encoding, bool utf16Mark) {
    std::string out;
    files::putNumber(out, static_cast<std::uint64_t>(encoding));
    // Written as 0 or 1; rebuild treats any nonzero value as a mark.
    files::putNumber(out, utf16Mark ? 1 : 0);
    return out;
}

// Page 12, generation 3 gives "12-3.base". findPages splits such names on '.' and '-' to recover
// id and generation.
QString baseName(int id, int gen) {
    return QString("%1-%2.base").arg(id).arg(gen);
}

QString journalName(int id, int gen) {
    return QString("%1-%2.journal").arg(id).arg(gen);
}

namespace {

std::optional<PageHeader> headerOf(const QString& journalPath) {
    // The header is the first record; reading a little is enough to find it.
    QFile f(journalPath);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Only the first 65536 bytes are read, since the header is the journal's first record.
    const QByteArray start = f.read(1 << 16);
    const auto records = files::readRecords(std::string_view(start.constData(), start.size()));
    if (records.empty() || records.front().kind != kHeaderRecord) return std::nullopt;
    return readHeader(records.front().payload);
}

} // namespace

std::vector<FoundPage> findPages(const QString& folder) {
    // id -> generation -> which of the two files are there
    std::map<int, std::map<int, int>> seen;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const bool base = name.endsWith(".base"), journal = name.endsWith(".journal");
        if (!base && !journal) continue;
        // "12-3.journal" gives "12-3" and then parts "12" and "3". A name with another '-' or a
        // non-number is skipped.
        const QStringList parts = name.section('.', 0, 0).split('-');
        bool idOk = false, genOk = false;
        if (parts.size() != 2) continue;
        const int id = parts[0].toInt(&idOk), gen = parts[1].toInt(&genOk);
        if (idOk && genOk) seen[id][gen] |= base ? 1 : 2;
    }
    std::vector<FoundPage> found;
    for (const auto& [id, gens] : seen) {
        // Generations are walked newest first. The first one with a journal and a readable header
        // is taken and the walk stops, so an older generation serves only when every newer one
        // fails.
        for (auto it = gens.rbegin(); it != gens.rend(); ++it) {
            if (!(it->second & 2)) continue;
            FoundPage page;
            page.id = id;
            page.gen = it->first;
            page.basePath = folder + "/" + baseName(id, page.gen);
            page.journalPath = folder + "/" + journalName(id, page.gen);
            const auto header = headerOf(page.journalPath);
            if (!header) continue;
            // A journal without its base: the recorded file stands in only while its identity
            // still matches the header's.
            if (!(it->second & 1)) {
                // The copy of the file was not made: the file serves while it is still the same.
                if (header->base != PageHeader::Base::File || header->identity.size < 0 ||
                    files::identityOf(header->path) != header->identity)
                    continue;
                page.basePath = header->path;
            }
            page.header = *header;
            page.lastEdit = QFileInfo(page.journalPath).lastModified();
            found.push_back(page);
            break;
        }
    }
    return found;
}

std::optional<platform::PageText> rebuild(const FoundPage& page) {
    using platform::PageText;
    // The base may be the user's own file here, so anything but a regular file is refused.
    if (platform::files::kindOf(page.basePath) != platform::files::Kind::Regular) return std::nullopt;
    std::optional<PageText> text;
    if (page.header.base == PageHeader::Base::File) {
        // When the file's own reading gives the recorded encoding and length, that reading is
        // kept.
        text = PageText::fromFile(page.basePath);
        // A page read in another encoding than the file's own reading gives: its bytes again.
        if (text->encoding() != page.header.encoding || text->documentLength() != page.header.length)
            text = PageText::fromBytes(platform::files::readAll(page.basePath), page.header.encoding);
    } else if (page.header.encoding == platform::Encoding::Big5) {
        // Recorded in the page's own form, which a UTF-8 page holds as it is.
        text = PageText::fromBytes(platform::files::readAll(page.basePath), platform::Encoding::Utf8);
        text->setEncoding(platform::Encoding::Big5);
    } else {
        text = PageText::fromBytes(platform::files::readAll(page.basePath), page.header.encoding);
    }
    // A length mismatch means the records were made on other text, so nothing is rebuilt.
    if (text->documentLength() != page.header.length) return std::nullopt;
    const std::string journal = platform::files::readAll(page.journalPath);
    const auto records = files::readRecords(journal);
    platform::EditPlayer player(*text);
    // Starts at 1: record 0 is the header.
    for (std::size_t i = 1; i < records.size(); ++i) {
        files::PayloadReader r(records[i].payload);
        std::uint64_t at = 0, length = 0, encoding = 0, mark = 0;
        bool played = false;
        if (records[i].kind == kInsertRecord && r.number(at))
            played = player.insert(at, r.rest());
        else if (records[i].kind == kDeleteRecord && r.number(at) && r.number(length))
            played = player.erase(at, length);
        else if (records[i].kind == kEncodingRecord && r.number(encoding) && r.number(mark) &&
                 isEncoding(encoding)) {
            // Changes only the encoding; the text's content stays as it is.
            text->setEncoding(static_cast<platform::Encoding>(encoding), mark != 0);
            played = true;
        }
        if (!played) break; // what follows was made on a text this one is not
    }
    return text;
}

} // namespace recovery
