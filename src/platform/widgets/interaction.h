#pragma once
// platform/widgets: the small widgets and window rules the program builds on — the tab strip,
// picture buttons, animated pictures, small and owned windows, paint pacing, and the Qt side
// of Interaction. It may use platform/text and platform/system.
//
// Every modal interaction of the program (message boxes and dialogs) goes through one
// interface, so that tests can answer from a script and check what was asked.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

namespace platform {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Exclamation, Error };
enum class Answer { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // A Yes/No question whose No throws work away: Escape and the box's close button then
    // answer Cancel (neither Yes nor No) instead of No.
    bool dismissible = false;
    // Captions of the buttons in place of 是, 否 and 取消, in that order (none: those).
    QStringList captions = {};
    // The button Enter presses (none: Yes, or Ok).
    std::optional<Answer> defaultAnswer = std::nullopt;
};

enum class FileDialogKind { OpenMany, Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;      // pairs of description and pattern separated by "|"
    int filterIndex = 1; // 1-based
    QString directory;
    QString fileName;
};

// What the font dialog offers: the font and the text colour.
struct FontChoice {
    QFont font;
    QColor colour;
};

// Knows whether a question is up, so that timers can keep still while the user decides.
class Interaction {
  public:
    virtual ~Interaction() = default;
    Answer message(QWidget* parent, const MessageRequest& request) {
        Asking a(asking_);
        return showMessage(parent, request);
    }
    // The chosen full paths; empty when cancelled.
    QStringList fileDialog(QWidget* parent, const FileDialogRequest& request) {
        Asking a(asking_);
        return showFileDialog(parent, request);
    }
    std::optional<QFont> fontDialog(QWidget* parent, const QFont& initial, const QString& title) {
        Asking a(asking_);
        return showFontDialog(parent, initial, title);
    }
    // The font dialog with a text colour; nothing when cancelled.
    std::optional<FontChoice> fontAndColourDialog(QWidget* parent, const FontChoice& initial,
                                                  const QString& title) {
        Asking a(asking_);
        return showFontAndColourDialog(parent, initial, title);
    }
    std::optional<QString> folderDialog(QWidget* parent, const QString& title, const QString& start) {
        Asking a(asking_);
        return showFolderDialog(parent, title, start);
    }
    bool printDialog(QWidget* parent, QPrinter& printer) {
        Asking a(asking_);
        return showPrintDialog(parent, printer);
    }
    // The chosen colour; nothing when cancelled.
    std::optional<QColor> colourDialog(QWidget* parent, const QColor& initial, const QString& title) {
        Asking a(asking_);
        return showColourDialog(parent, initial, title);
    }
    // True while a message box, a dialog or a job's progress window is up.
    bool isAsking() const { return asking_ > 0; }
    // A window of the program's own that counts as asking while it is up.
    class Busy {
      public:
        explicit Busy(Interaction& ui) : depth_(ui.asking_) { ++depth_; }
        ~Busy() { --depth_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        int& depth_;
    };

  protected:
    virtual Answer showMessage(QWidget* parent, const MessageRequest& request) = 0;
    virtual QStringList showFileDialog(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QFont> showFontDialog(QWidget* parent, const QFont& initial,
                                                const QString& title) = 0;
    virtual std::optional<QString> showFolderDialog(QWidget* parent, const QString& title,
                                                    const QString& start) = 0;
    // By default the plain font dialog, the colour kept as it was.
    virtual std::optional<FontChoice> showFontAndColourDialog(QWidget* parent, const FontChoice& initial,
                                                              const QString& title) {
        const std::optional<QFont> font = showFontDialog(parent, initial.font, title);
        if (!font) return std::nullopt;
        return FontChoice{*font, initial.colour};
    }
    virtual bool showPrintDialog(QWidget* parent, QPrinter& printer) = 0;
    virtual std::optional<QColor> showColourDialog(QWidget* parent, const QColor& initial,
                                                   const QString& title) = 0;

  private:
    struct Asking {
        explicit Asking(int& depth) : depth(depth) { ++depth; }
        ~Asking() { --depth; }
        int& depth;
    };
    int asking_ = 0;
};

// Qt's own message boxes and dialogs.
class QtInteraction : public Interaction {
  protected:
    Answer showMessage(QWidget* parent, const MessageRequest& request) override;
    QStringList showFileDialog(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QFont> showFontDialog(QWidget* parent, const QFont& initial, const QString& title) override;
    std::optional<QString> showFolderDialog(QWidget* parent, const QString& title,
                                            const QString& start) override;
    bool showPrintDialog(QWidget* parent, QPrinter& printer) override;
    std::optional<QColor> showColourDialog(QWidget* parent, const QColor& initial,
                                           const QString& title) override;
    std::optional<FontChoice> showFontAndColourDialog(QWidget* parent, const FontChoice& initial,
                                                      const QString& title) override;
};

// "文本文件(*.txt)|*.txt;*.TXT|..." as a Qt name filter list: "文本文件(*.txt *.TXT)", ...
QStringList qtNameFilters(const QString& filter);
// The extension a save dialog adds to a name typed without one under this Qt name filter:
// its first pattern's ("txt" for "文本文件(*.txt *.TXT)"), none for every file ("(*)").
QString filterSuffix(const QString& qtNameFilter);

} // namespace platform
