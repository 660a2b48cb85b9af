#include "recovery/recorder.h"

#include "app/page_switching.h"
#include "platform/text/page_changes.h"
#include "recovery/page_journal.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <set>
#include <unistd.h>

namespace recovery {

namespace files = platform::recovery_files;

namespace {

// A journal may grow to the size of its page before a fresh base is taken; a small page's
// journal grows to this much, so that typing into it does not copy it again and again.
constexpr std::uint64_t kLeastJournalBeforeRebase = std::uint64_t(1) << 20;
constexpr std::uint64_t kRecordFrame = 9;
// What a fresh base copies between two events: a millisecond or so.
constexpr std::size_t kRebaseSlice = std::size_t(2) << 20;

} // namespace

Recorder::Recorder(app::Program& p, const QString& root, QObject* parent)
    : QObject(parent), p_(p), root_(root) {
    if (!files::makePrivateFolder(root_)) return;
    // Made under a name no start looks at, locked, then given its name: a start never takes
    // the folder of a program that is still making it for one whose program is gone.
    const QString name = QString("%1-%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    const QString making = root_ + "/making-" + name;
    if (!files::makePrivateFolder(making)) return;
    auto lock = std::make_unique<files::FolderLock>(making);
    if (!lock->isHeld() || !QDir(root_).rename("making-" + name, name)) {
        QDir(making).removeRecursively();
        return;
    }
    folder_ = root_ + "/" + name;
    lock_ = std::move(lock);
    writer_ = std::make_unique<JournalWriter>(folder_, [this](int id, int gen) {
        QMetaObject::invokeMethod(
            this,
            [this, id, gen] {
                settleAll();
                for (auto& [doc, page] : pages_)
                    if (page->id == id && page->recording && page->gen == gen) begin(*page, true);
            },
            Qt::QueuedConnection);
    });
    // Pages are followed as the store changes; this catches any change of it made otherwise.
    followTimer_.setInterval(1000);
    connect(&followTimer_, &QTimer::timeout, this, [this] { followPages(); });
    followTimer_.start();
    // A slice per pass of the event loop at most, input and painting going between them.
    rebaseTimer_.setSingleShot(true);
    rebaseTimer_.setInterval(1);
    connect(&rebaseTimer_, &QTimer::timeout, this, [this] { copySlices(); });
    hearing_ =
        platform::page_changes::listen({[this](const app::PageText& text) {
                                            if (Page* page = pageOf(text)) watch(*page);
                                        },
                                        [this](const app::PageText& text, platform::Encoding to,
                                               bool utf16Mark) { encodingChanging(text, to, utf16Mark); }});
    followPages();
}

void Recorder::hearEditBox(platform::EditBox& box) {
    if (!writer_) return;
    box_ = &box;
    box.changeListener = [this](const app::PageText& text) -> const platform::DocumentListener* {
        Page* page = pageOf(text);
        return page && !page->watch ? &page->listener : nullptr;
    };
}

Recorder::Page* Recorder::pageOf(const app::PageText& text) {
    const auto it = pages_.find(text.document());
    return it == pages_.end() ? nullptr : it->second.get();
}

void Recorder::settleAll() {
    if (box_) box_->settleChanges();
    for (auto& [doc, page] : pages_)
        if (page->watch) page->watch->settle();
}

void Recorder::watch(Page& page) {
    if (page.watch) return;
    // What the box heard of the page so far is told before the watch takes over.
    if (box_) box_->settleChanges();
    page.watch = std::make_unique<platform::DocumentWatch>(page.text, page.listener);
}

Recorder::~Recorder() {
    const bool clean = isCleanEnd && isCleanEnd();
    followTimer_.stop();
    if (hearing_) platform::page_changes::forget(hearing_);
    settleAll();
    if (box_) box_->changeListener = nullptr;
    pages_.clear();
    writer_.reset(); // writes what is left
    if (clean && !folder_.isEmpty()) QDir(folder_).removeRecursively();
}

void Recorder::followPages() {
    if (!writer_) return;
    const std::set<void*> present = addNewPages();
    if (pages_.size() > present.size()) settleAll(); // nothing is told to a page that is gone
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second->recording) writer_->remove(it->second->id);
        it = pages_.erase(it);
    }
}

std::set<void*> Recorder::addNewPages() {
    std::set<void*> present;
    const int n = static_cast<int>(p_.store.extraPages());
    for (int k = 0; k <= n; ++k) {
        const app::PageText& text = p_.store.textOf(k);
        // A decrypted page is never put on disk as plain text.
        if (text.sealing()) continue;
        void* doc = text.document();
        present.insert(doc);
        if (pages_.count(doc)) continue;
        auto page = std::make_unique<Page>();
        page->id = nextId_++;
        page->text = text;
        page->identityPath = p_.store.pathOf(k);
        page->identity = files::identityOf(page->identityPath);
        Page* raw = page.get();
        page->listener = {[this, raw](const platform::ChangeTeller& via) { beforeRecord(*raw, &via); },
                          [this, raw](std::size_t at, std::string_view bytes) { inserted(*raw, at, bytes); },
                          [this, raw](std::size_t at, std::size_t length) { deleted(*raw, at, length); }};
        pages_.emplace(doc, std::move(page));
    }
    return present;
}

void Recorder::begin(Page& page, bool ownBytes, const platform::ChangeTeller* via, std::string* copied) {
    QString path, label;
    const int n = static_cast<int>(p_.store.extraPages());
    for (int k = 0; k <= n; ++k) {
        if (!p_.store.textOf(k).sameDocument(page.text)) continue;
        path = p_.store.pathOf(k);
        label = app::tipOf(p_, k);
        break;
    }
    PageHeader header;
    header.encoding = page.text.encoding();
    header.path = path;
    header.label = label;
    // Read through the view telling the change, else the page's watch: no other view may be
    // attached to the document while a change of it is told. Only the length is asked for
    // a file's base: reading the whole text moves the library's gap to its end.
    const auto text = [&] {
        return via ? via->text() : page.watch ? page.watch->text() : page.text.documentView();
    };
    header.length = copied       ? copied->size()
                    : via        ? via->length()
                    : page.watch ? page.watch->length()
                                 : page.text.documentLength();
    JournalWriter::Base base;
    // The file is copied only while it still is what the page was read from (a stat).
    if (!ownBytes && !path.isEmpty() && path == page.identityPath && page.identity.size >= 0 &&
        files::identityOf(path) == page.identity) {
        header.base = PageHeader::Base::File;
        header.identity = page.identity;
        base.file = path;
        base.identity = page.identity;
    } else {
        header.base = PageHeader::Base::Bytes;
        base.documentForm = copied ? std::make_shared<const std::string>(std::move(*copied))
                                   : std::make_shared<const std::string>(text());
        base.encoding = header.encoding;
        base.utf16Mark = page.text.utf16Mark();
    }
    page.recording = true;
    page.rebase = {};
    ++page.gen;
    page.journalBytes = 0;
    page.length = header.length;
    writer_->start(page.id, page.gen, std::move(base), headerPayload(header));
}

void Recorder::beforeRecord(Page& page, const platform::ChangeTeller* via) {
    if (!page.recording)
        begin(page, false, via);
    else if (!page.rebase.active &&
             page.journalBytes > std::max<std::uint64_t>(page.length, kLeastJournalBeforeRebase)) {
        // The fresh base is copied a slice at a time between events (see Page::Rebase); the
        // generation it replaces records meanwhile.
        page.rebase.active = true;
        page.rebase.copy.reserve(page.length + page.length / 16 + (std::size_t(1) << 20));
        if (!rebaseTimer_.isActive()) rebaseTimer_.start();
    }
}

void Recorder::copySlices() {
    settleAll();
    bool more = false;
    for (auto& [doc, page] : pages_) {
        Page::Rebase& r = page->rebase;
        if (!r.active) continue;
        if (!page->recording) {
            r = {};
            continue;
        }
        // Read through a view of the page's own: attaching a large document to another view
        // for each slice costs more than the slice.
        watch(*page);
        const platform::DocumentWatch& w = *page->watch;
        const std::size_t length = w.length();
        if (r.copy.size() > length) r.copy.resize(length);
        if (length > r.copy.capacity()) {
            // The page grew past the room made: begun again in more room, as growing the copy
            // would copy it whole at once.
            std::string room;
            room.reserve(length + length / 16 + (std::size_t(1) << 20));
            r.copy.swap(room);
        }
        r.copy.append(w.range(r.copy.size(), std::min(kRebaseSlice, length - r.copy.size())));
        if (r.copy.size() == length)
            begin(*page, true, nullptr, &r.copy);
        else
            more = true;
    }
    if (more) rebaseTimer_.start();
}

void Recorder::encodingChanging(const app::PageText& text, platform::Encoding to, bool utf16Mark) {
    if (!writer_) return;
    if (!pageOf(text)) followPages();
    Page* page = pageOf(text);
    if (!page) return;
    settleAll();
    // Begun with the encoding the page has until now: its base is read in that one.
    beforeRecord(*page);
    std::string payload = encodingPayload(to, utf16Mark);
    page->journalBytes += payload.size() + kRecordFrame;
    writer_->append(page->id, page->gen, kEncodingRecord, std::move(payload));
}

void Recorder::inserted(Page& page, std::size_t at, std::string_view bytes) {
    if (!page.recording) return;
    if (at < page.rebase.copy.size()) page.rebase.copy.resize(at);
    std::string payload = insertPayload(at, bytes);
    page.journalBytes += payload.size() + kRecordFrame;
    page.length += bytes.size();
    writer_->append(page.id, page.gen, kInsertRecord, std::move(payload));
}

void Recorder::deleted(Page& page, std::size_t at, std::size_t length) {
    if (at < page.rebase.copy.size()) page.rebase.copy.resize(at);
    std::string payload = deletePayload(at, length);
    page.journalBytes += payload.size() + kRecordFrame;
    page.length -= std::min(length, page.length);
    writer_->append(page.id, page.gen, kDeleteRecord, std::move(payload));
}

void Recorder::pageWritten(const app::PageText& text, const QString& path) {
    const auto it = pages_.find(text.document());
    if (it == pages_.end()) return;
    Page& page = *it->second;
    settleAll();
    if (page.recording) writer_->remove(page.id);
    page.recording = false;
    page.identityPath = path;
    page.identity = files::identityOf(path);
}

void Recorder::recordNow(const app::PageText& text) {
    followPages();
    const auto it = pages_.find(text.document());
    if (it != pages_.end()) begin(*it->second, true);
}

void Recorder::removeFolderAfterWrites(const QString& path) {
    if (writer_) writer_->removeFolder(path);
}

bool Recorder::flush(int waitMs) {
    settleAll();
    return !writer_ || writer_->flush(waitMs);
}

} // namespace recovery
