/*
 * Stands in for the platform's dialogs. Each show* override records the question in asked, then
 * takes the next answer from its own queue, which the test fills beforehand. Message boxes and
 * file dialogs report an unexpected question as a test failure and answer Cancel or an empty list.
 * Colour dialogs also report it and cancel, while font, folder and print dialogs simply cancel
 * when their queue is empty. messages() then lets a test check, in order, which message boxes were
 * shown.
 */
#pragma once
// Answers the program's message boxes and dialogs from a script and records what was asked.
#include "platform/widgets/interaction.h"

#include <QPrinter>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <variant>

namespace testing_support {

// One recorded question: message is filled only for Message and file only for File, and the other
// kinds leave both default.
struct Asked {
    enum Kind { Message, File, Font, Folder, Print, Colour } kind;
    platform::MessageRequest message;
    platform::FileDialogRequest file;
};

class ScriptedInteraction : public platform::Interaction {
  public:
    std::vector<Asked> asked;
    std::deque<platform::Answer> answers; // for message boxes
    std::deque<QStringList> files;        // for file dialogs (empty list: cancel)
    std::deque<std::optional<QFont>> fonts;
    std::deque<QColor> fontColours; // the colour chosen with each font (none left: unchanged)
    std::deque<std::optional<QString>> folders;
    std::deque<bool> prints;
    // Where a confirmed print dialog sends the job: a PDF file (none: the printer as it is).
    QString printToFile;
    std::deque<std::optional<QColor>> colours; // colour dialogs (nothing: cancel)

    // Runs while each question is up (a timer firing under a message box, say).
    std::function<void()> whileAsking;

  protected:
    platform::Answer showMessage(QWidget*, const platform::MessageRequest& r) override {
        asked.push_back({Asked::Message, r, {}});
        // whileAsking runs before the answer is taken, so its work happens while the question is
        // still open.
        if (whileAsking) whileAsking();
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message box: " << r.title.toStdString() << " / "
                          << r.text.toStdString();
            return platform::Answer::Cancel;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList showFileDialog(QWidget*, const platform::FileDialogRequest& r) override {
        asked.push_back({Asked::File, {}, r});
        if (whileAsking) whileAsking();
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
            return {};
        }
        auto f = files.front();
        files.pop_front();
        return f;
    }
    std::optional<QFont> showFontDialog(QWidget*, const QFont&, const QString&) override {
        asked.push_back({Asked::Font, {}, {}});
        return next(fonts);
    }
    std::optional<platform::FontChoice> showFontAndColourDialog(QWidget*, const platform::FontChoice& initial,
                                                                const QString&) override {
        asked.push_back({Asked::Font, {}, {}});
        const std::optional<QFont> font = next(fonts);
        if (!font) return std::nullopt;
        // Without a scripted colour the initial colour comes back, as from a dialog left
        // unchanged; a cancelled font returns before it, so it uses up no colour.
        QColor colour = initial.colour;
        if (!fontColours.empty()) {
            colour = fontColours.front();
            fontColours.pop_front();
        }
        return platform::FontChoice{*font, colour};
    }
    std::optional<QString> showFolderDialog(QWidget*, const QString&, const QString&) override {
        asked.push_back({Asked::Folder, {}, {}});
        return next(folders);
    }
    bool showPrintDialog(QWidget*, QPrinter& printer) override {
        asked.push_back({Asked::Print, {}, {}});
        if (prints.empty()) return false;
        bool b = prints.front();
        prints.pop_front();
        // Only a confirmed dialog with printToFile set sends the printer's output to a PDF;
        // otherwise the printer passed in is left as it was.
        if (b && !printToFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToFile);
        }
        return b;
    }

    std::optional<QColor> showColourDialog(QWidget*, const QColor&, const QString&) override {
        asked.push_back({Asked::Colour, {}, {}});
        if (colours.empty()) ADD_FAILURE() << "unexpected colour dialog";
        return next(colours);
    }

  public:
    // Takes the front by swapping rather than copying, so an empty queue and a queued nullopt both
    // yield nullopt; the result alone cannot tell a scripted cancel from a queue that ran dry.
    template <typename T> static std::optional<T> next(std::deque<std::optional<T>>& queue) {
        std::optional<T> out;
        if (!queue.empty()) {
            out.swap(queue.front());
            queue.pop_front();
        }
        return out;
    }

    std::vector<platform::MessageRequest> messages() const {
        std::vector<platform::MessageRequest> out;
        for (const auto& a : asked)
            if (a.kind == Asked::Message) out.push_back(a.message);
        return out;
    }
};

} // namespace testing_support
