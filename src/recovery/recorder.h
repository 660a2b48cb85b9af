#pragma once
// Records the pages of the program as they are edited, into the program's own folder under the
// recovery folder (see page_journal.h). A page is recorded from its first change after it was
// read, saved or made; its files go when it is saved or closed, and the folder when the
// program ends as the user asked it to.
//
// A page costs nothing until it changes: the edit box tells the changes of the page it shows,
// and a page changed past the box (by the program, or by undoing a step it made) gets a watch
// of its own just before, which tells them from then on.
#include "app/program.h"
#include "platform/system/recovery_files.h"
#include "platform/text/document_watch.h"
#include "platform/text/edit_box.h"
#include "recovery/journal_writer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace recovery {

class Recorder : public QObject {
  public:
    // Takes a folder of its own under root; records nothing when root is not the user's own.
    Recorder(app::Program& p, const QString& root, QObject* parent = nullptr);
    ~Recorder() override;

    bool isRecording() const { return writer_ != nullptr; }
    const QString& root() const { return root_; }
    const QString& folder() const { return folder_; }

    // Hears the changes of the page shown in box, for as long as both live.
    void hearEditBox(platform::EditBox& box);
    // Follows the pages of the store: new ones are watched, gone ones lose their files.
    void followPages();
    // The page holding text was written to path: what was recorded of it is no longer needed.
    void pageWritten(const app::PageText& text, const QString& path);
    // Records the page from now on, with its present text as base (a page brought back).
    void recordNow(const app::PageText& text);
    // Removes another program's folder once everything handed over before is written.
    void removeFolderAfterWrites(const QString& path);
    // Waits until what was recorded is on disk, at most waitMs.
    bool flush(int waitMs);
    // Whether the end of the program leaves nothing behind: asked as the recorder goes, true
    // when the user ended the program.
    std::function<bool()> isCleanEnd;
    std::uint64_t bytesWritten() const { return writer_ ? writer_->bytesWritten() : 0; }

  private:
    struct Page {
        int id = 0;
        app::PageText text;
        platform::DocumentListener listener;
        std::unique_ptr<platform::DocumentWatch> watch; // once changed past the edit box
        QString identityPath; // the file the page was last read from or written to
        platform::recovery_files::FileIdentity identity;
        bool recording = false;
        int gen = 0;
        std::uint64_t journalBytes = 0;
        std::size_t length = 0; // of the document, as the journal has it
        // A fresh base being copied: always the start of the document as it is now. An edit
        // inside what is copied cuts the copy back to where the edit is; once the copy is the
        // whole document it becomes the base of a new generation.
        struct Rebase {
            bool active = false;
            std::string copy;
        } rebase;
    };
    void inserted(Page& page, std::size_t at, std::string_view bytes);
    void deleted(Page& page, std::size_t at, std::size_t length);
    // A new generation: the page's file as base when the page still is that file's text,
    // else the document as it is now.
    // via: the teller of the change about to be made, through which the text is read then.
    // copied: the document's own form, made already.
    void begin(Page& page, bool ownBytes, const platform::ChangeTeller* via = nullptr,
               std::string* copied = nullptr);
    // Copies a slice of each fresh base being made.
    void copySlices();
    // Before each change: the recording begins, or begins afresh when its journal outgrew
    // the page, with the text as it is before the change.
    void beforeRecord(Page& page, const platform::ChangeTeller* via = nullptr);
    // The page's own watch tells its changes from now on.
    void watch(Page& page);
    void encodingChanging(const app::PageText& text, platform::Encoding to, bool utf16Mark);
    Page* pageOf(const app::PageText& text);
    // Takes in the pages of the store not followed yet; returns the documents of all of them.
    std::set<void*> addNewPages();
    // Tells every insertion not yet told.
    void settleAll();

    app::Program& p_;
    QString root_, folder_;
    std::unique_ptr<platform::recovery_files::FolderLock> lock_;
    std::unique_ptr<JournalWriter> writer_;
    std::map<void*, std::unique_ptr<Page>> pages_;
    int nextId_ = 1;
    QTimer followTimer_, rebaseTimer_;
    QPointer<platform::EditBox> box_;
    int hearing_ = 0; // of page_changes
};

} // namespace recovery
