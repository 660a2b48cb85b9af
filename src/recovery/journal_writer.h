#pragma once
// The thread that writes a program's recovery folder: bases, journal headers and records, in
// the order they were handed over, each batch synced as soon as it is written. The window's
// thread only hands work over; it never waits on the disk, except when asked to (flush).
// Copies of files made as bases are made on a thread of their own, so that a large file or a
// slow disk never holds back the records of any page: a journal whose copy is not yet made
// has the file itself as base (see PageHeader::identity).
#include "platform/system/recovery_files.h"
#include "platform/text/encoding.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace recovery {

class JournalWriter {
  public:
    // baseFailed runs on the writer's thread when a page's file changed before its copy was
    // made: that generation records nothing, and the page needs a base of its own bytes.
    JournalWriter(QString folder, std::function<void(int id, int gen)> baseFailed);
    ~JournalWriter(); // writes what was handed over, then stops

    // A new generation of page id: its base, then its journal starting with the header.
    // The base is a copy of a file's version, or the document's own form (encoded here).
    struct Base {
        QString file;
        platform::recovery_files::FileIdentity identity;
        std::shared_ptr<const std::string> documentForm; // when no file
        platform::Encoding encoding = platform::Encoding::CodePage;
        // A UTF-16 page's bytes start with the byte-order mark, which the document does not hold.
        bool utf16Mark = false;
    };
    void start(int id, int gen, Base base, std::string header);
    void append(int id, int gen, char kind, std::string payload);
    void remove(int id);             // every file of the page
    void removeFolder(QString path); // another program's folder, once all before it is done
    // Waits until everything handed over is on disk, or the time is up; true when it is.
    bool flush(int waitMs);

    std::uint64_t bytesWritten() const { return written_; }

  private:
    struct Task;
    void run();
    void perform(Task& task);
    struct Copy {
        int id = 0, gen = 0;
        QString file, target;
        platform::recovery_files::FileIdentity identity;
    };
    void copyFiles();

    QString folder_;
    std::function<void(int, int)> baseFailed_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Task> tasks_;
    std::uint64_t handed_ = 0, finished_ = 0;
    bool stopping_ = false;
    // Touched by the writer's thread only.
    struct Journal {
        int gen = 0;
        int fd = -1;
        bool dirty = false;
    };
    std::map<int, Journal> journals_;
    std::atomic<std::uint64_t> written_{0};
    std::deque<Copy> copies_; // guarded by mutex_
    std::condition_variable copyWake_;
    std::uint64_t copiesPending_ = 0; // handed to the copying thread, not yet made
    bool writerEnded_ = false;        // nothing more is handed to the copying thread
    std::thread thread_, copier_;
};

} // namespace recovery
