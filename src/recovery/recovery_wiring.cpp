#include "recovery/recovery_wiring.h"

#include "app/main_window.h"
#include "platform/system/recovery_files.h"
#include "recovery/recorder.h"
#include "recovery/recovery_offer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <csignal>

namespace recovery {

namespace {

// The user ended the program: its window accepted a close and went away. Any other end (the
// application told to quit by the session, say) keeps the pages for the next start.
class EndWatch : public QObject {
  public:
    EndWatch(QWidget& window, Recorder& recorder) : QObject(&recorder), window_(window) {
        window.installEventFilter(this);
        recorder.isCleanEnd = [this] { return closed_; };
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        closed_ = true;
        // A close the window refused (the user went back to editing) leaves it shown.
        QTimer::singleShot(0, this, [this] { closed_ = !window_.isVisible(); });
        return false;
    }

  private:
    QWidget& window_;
    bool closed_ = false;
};

// Within a second of the signal, whatever was recorded is on disk and the program is gone.
constexpr int kFlushOnSignalMs = 800;

} // namespace

void connectRecovery(app::Program& p) {
    auto* recorder = new Recorder(p, platform::recovery_files::recoveryRoot(), p.window);
    new EndWatch(*p.window, *recorder);
    recorder->hearEditBox(*p.window->编辑框_文本显示);
    p.store.onChange = [recorder] { recorder->followPages(); };
    p.pageWritten = [recorder](const app::PageText& text, const QString& path) {
        recorder->pageWritten(text, path);
    };
    p.offerRecovery = [recorder](app::Program& program) { offerRecovery(program, *recorder); };
    auto* ending = new platform::recovery_files::EndingSignals([recorder](int number) {
        recorder->flush(kFlushOnSignalMs);
        // Ends as the signal would have ended it, leaving the folder for the next start.
        std::signal(number, SIG_DFL);
        std::raise(number);
    });
    QObject::connect(recorder, &QObject::destroyed, [ending, &p] {
        delete ending;
        p.store.onChange = nullptr;
        p.pageWritten = nullptr;
        p.offerRecovery = nullptr;
    });
    // The session manager asks running programs to save their work before a logout.
    const auto flush = [recorder] { recorder->flush(kFlushOnSignalMs); };
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, recorder, flush);
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, recorder, flush);
}

} // namespace recovery
