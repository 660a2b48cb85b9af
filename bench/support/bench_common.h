#pragma once
// Shared pieces of the timing programs: test texts, an interaction that answers Yes, timing.
#include "platform/widgets/interaction.h"

#include <QString>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

// A GBK Chinese text of about `bytes` bytes: common characters with ASCII punctuation and
// CR LF line ends every 40 to 80 characters.
std::string chineseText(std::size_t bytes, unsigned seed = 1);
QString writeTempFile(const QString& name, const std::string& bytes);

double secondsSince(std::chrono::steady_clock::time_point start);
double median(std::vector<double> values);
long peakMemoryMiB();
// Starts the peak over from what the process holds now (preparing fixtures is not measured).
void resetPeakMemory();

// Answers Yes to every question and cancels every dialog.
class YesInteraction : public platform::Interaction {
  protected:
    platform::Answer showMessage(QWidget*, const platform::MessageRequest&) override {
        return platform::Answer::Yes;
    }
    QStringList showFileDialog(QWidget*, const platform::FileDialogRequest&) override { return {}; }
    std::optional<QFont> showFontDialog(QWidget*, const QFont&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> showFolderDialog(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool showPrintDialog(QWidget*, QPrinter&) override { return false; }
    std::optional<QColor> showColourDialog(QWidget*, const QColor&, const QString&) override { return {}; }
};

} // namespace bench
