#include "recovery/journal_writer.h"

#include "recovery/page_journal.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace recovery {

namespace files = platform::recovery_files;

struct JournalWriter::Task {
    enum Kind { Start, Append, Remove, RemoveFolder } kind;
    int id = 0, gen = 0;
    Base base;
    char recordKind = 0;
    std::string bytes; // the header's payload, or the record's
    QString path;
};

JournalWriter::JournalWriter(QString folder, std::function<void(int, int)> baseFailed)
    : folder_(std::move(folder)), baseFailed_(std::move(baseFailed)), thread_([this] { run(); }),
      copier_([this] { copyFiles(); }) {}

JournalWriter::~JournalWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    {
        std::lock_guard lock(mutex_);
        writerEnded_ = true;
    }
    copyWake_.notify_one();
    copier_.join();
    for (auto& [id, journal] : journals_)
        if (journal.fd >= 0) ::close(journal.fd);
}

void JournalWriter::start(int id, int gen, Base base, std::string header) {
    Task t{Task::Start, id, gen, std::move(base), 0, std::move(header), {}};
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(t));
    ++handed_;
    wake_.notify_one();
}

void JournalWriter::append(int id, int gen, char kind, std::string payload) {
    Task t{Task::Append, id, gen, {}, kind, std::move(payload), {}};
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(t));
    ++handed_;
    wake_.notify_one();
}

void JournalWriter::remove(int id) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({Task::Remove, id, 0, {}, 0, {}, {}});
    ++handed_;
    wake_.notify_one();
}

void JournalWriter::removeFolder(QString path) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({Task::RemoveFolder, 0, 0, {}, 0, {}, std::move(path)});
    ++handed_;
    wake_.notify_one();
}

bool JournalWriter::flush(int waitMs) {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = handed_;
    return done_.wait_for(lock, std::chrono::milliseconds(waitMs),
                          [&] { return finished_ >= target && copiesPending_ == 0; });
}

void JournalWriter::copyFiles() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Ends once the writer has stopped and every copy handed over is made.
        copyWake_.wait(lock, [&] { return !copies_.empty() || writerEnded_; });
        if (copies_.empty()) return;
        const Copy copy = std::move(copies_.front());
        copies_.pop_front();
        lock.unlock();
        const bool made = files::copyFileVersion(copy.file, copy.identity, copy.target);
        if (!made && baseFailed_) baseFailed_(copy.id, copy.gen);
        lock.lock();
        --copiesPending_;
        done_.notify_all();
    }
}

void JournalWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty() && stopping_) return;
        std::deque<Task> batch;
        batch.swap(tasks_);
        lock.unlock();
        for (Task& task : batch)
            perform(task);
        // One sync per journal per batch: the records typed meanwhile wait at most that long.
        for (auto& [id, journal] : journals_) {
            if (!journal.dirty) continue;
            ::fdatasync(journal.fd);
            journal.dirty = false;
        }
        lock.lock();
        finished_ += batch.size();
        done_.notify_all();
    }
}

namespace {

// The page's bytes as a file of them would hold them: reading the base back as opening reads a
// file finds a UTF-16 page's byte-order mark again. A Big5 page is kept in its own form: Big5
// has no code for many characters such a page may hold.
std::string bytesOf(const JournalWriter::Base& base) {
    if (base.encoding == platform::Encoding::Big5) return *base.documentForm;
    std::string mark;
    if (base.utf16Mark && base.encoding == platform::Encoding::Utf16Le) mark = "\xFF\xFE";
    if (base.utf16Mark && base.encoding == platform::Encoding::Utf16Be) mark = "\xFE\xFF";
    return mark + platform::fromDocumentForm(*base.documentForm, base.encoding);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void removePageFiles(const QString& folder, int id) {
    QDir dir(folder);
    const QString prefix = QString("%1-").arg(id);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(prefix)) dir.remove(name);
}

} // namespace

void JournalWriter::perform(Task& task) {
    if (task.kind == Task::RemoveFolder) {
        QDir(task.path).removeRecursively();
        return;
    }
    Journal& journal = journals_[task.id];
    switch (task.kind) {
    case Task::Start: {
        if (journal.fd >= 0) ::close(journal.fd);
        journal = {task.gen, -1, false};
        const QString base = folder_ + "/" + baseName(task.id, task.gen);
        // A page's own bytes are written here; a file is copied on the copying thread, the
        // journal going on meanwhile.
        if (task.base.documentForm) {
            const bool based = files::writeWholeFile(base, bytesOf(task.base));
            task.base.documentForm.reset(); // a large page's copy goes as soon as it is written
            if (!based) {
                QFile::remove(base);
                if (baseFailed_) baseFailed_(task.id, task.gen);
                return;
            }
        }
        const QByteArray name = QFile::encodeName(folder_ + "/" + journalName(task.id, task.gen));
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        std::string header;
        files::appendRecord(header, kHeaderRecord, task.bytes);
        writeAll(fd, header);
        written_ += header.size();
        journal.fd = fd;
        journal.dirty = true;
        if (!task.base.documentForm && !task.base.file.isEmpty()) {
            std::lock_guard lock(mutex_);
            copies_.push_back({task.id, task.gen, task.base.file, base, task.base.identity});
            ++copiesPending_;
            copyWake_.notify_one();
        }
        // The generation before is of no use once this one is complete (or has its file).
        QDir dir(folder_);
        const QString prefix = QString("%1-").arg(task.id),
                      own = QString("%1-%2.").arg(task.id).arg(task.gen);
        for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(prefix) && !n.startsWith(own)) dir.remove(n);
        return;
    }
    case Task::Append: {
        if (journal.fd < 0 || journal.gen != task.gen) return; // its base failed, or a newer one began
        std::string record;
        files::appendRecord(record, task.recordKind, task.bytes);
        writeAll(journal.fd, record);
        written_ += record.size();
        journal.dirty = true;
        return;
    }
    case Task::Remove:
        if (journal.fd >= 0) ::close(journal.fd);
        journals_.erase(task.id);
        removePageFiles(folder_, task.id);
        return;
    case Task::RemoveFolder:
        return;
    }
}

} // namespace recovery
