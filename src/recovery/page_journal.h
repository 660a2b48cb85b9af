#pragma once
// recovery/: pages that survive a crash. Each running program keeps, in a folder of its own
// under the user's recovery folder, every page with unsaved changes as a base (the page's
// bytes at some moment) and a journal of the insertions and deletions made since; a start
// after a crash offers the pages of the folders whose program is gone.
//
// This file: the names and contents of a page's files, and building the page back from them.
#include "platform/system/recovery_files.h"
#include "platform/text/page_text.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace recovery {

// What a journal's first record says about its page.
struct PageHeader {
    // How the base is read: as opening reads the page's file (a copy of that file), or as the
    // page's bytes in its encoding.
    enum class Base { File = 1, Bytes = 2 } base = Base::Bytes;
    platform::Encoding encoding = platform::Encoding::CodePage;
    QString path;             // the page's file; empty for a page without one
    QString label;            // the page's name on its tab
    std::uint64_t length = 0; // the document's length (its own form) when the base was taken
    // The version of the file copied as base. Until the copy is on disk the journal goes
    // without it, and the file itself serves while it still is that version.
    platform::recovery_files::FileIdentity identity;
};

// After the header, in the order they were made: insertions, deletions, and the page's
// encoding from there on (with its UTF-16 byte-order mark or not).
inline constexpr char kHeaderRecord = 'H', kInsertRecord = 'I', kDeleteRecord = 'D', kEncodingRecord = 'E';

std::string headerPayload(const PageHeader& header);
std::optional<PageHeader> readHeader(std::string_view payload);
std::string insertPayload(std::size_t at, std::string_view bytes);
std::string deletePayload(std::size_t at, std::size_t length);
std::string encodingPayload(platform::Encoding encoding, bool utf16Mark);

// Page `id`, generation `gen`: "<id>-<gen>.base" and "<id>-<gen>.journal".
QString baseName(int id, int gen);
QString journalName(int id, int gen);

// A page found in a program's folder: its newest generation that has a journal whose header
// can be read, and a base (or a file as its base, see PageHeader::identity).
struct FoundPage {
    int id = 0;
    int gen = 0;
    PageHeader header;
    QString basePath, journalPath;
    QDateTime lastEdit; // when the journal was last written
};
std::vector<FoundPage> findPages(const QString& folder);

// The page's text: the base read as its header says, with the journal's whole records
// played over it. Nothing when the base cannot be read or does not fit the header.
std::optional<platform::PageText> rebuild(const FoundPage& page);

} // namespace recovery
