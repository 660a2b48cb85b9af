#pragma once
// A print job of plain lines on a printer chosen beforehand: lines go down the sheet from its
// top, a full sheet continues on a new one, and a line wider than the sheet wraps.
#include <QFont>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace platform {

class PrintJob {
  public:
    explicit PrintJob(QPrinter& printer);
    ~PrintJob();

    // Opens the job and its first sheet; false when the printer cannot start it.
    bool start();
    // Prints one line of text (no line ends in it); wraps when it is wider than the sheet.
    void writeLine(const QString& line);
    // Goes on at the top of a new sheet.
    void newSheet();
    // Finishes the last sheet and hands the job to the printer.
    bool end();

    int linesPerSheet() const { return linesPerSheet_; }
    int sheetsStarted() const { return sheets_; }

    // Runs when a sheet is full, before the next one starts; false stops the job there, and
    // nothing more is printed.
    std::function<bool()> beforeNewSheet;
    bool stopped() const { return stopped_; }
    // How much of the line being written is on the sheets, 0 to 1.
    double lineDone() const { return lineLength_ > 0 ? double(lineAt_) / double(lineLength_) : 1.0; }

  private:
    // False when the job stopped before the row.
    bool printRow(const QString& row);
    // How many characters of rest (at least one) fit on a row.
    qsizetype fittingLength(QStringView rest) const;

    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    double lineHeight_ = 0;
    double ascent_ = 0;
    double width_ = 0;
    int linesPerSheet_ = 1;
    int row_ = 0;
    int sheets_ = 0;
    qsizetype lastRowLength_ = 0; // where the next measuring starts
    qsizetype lineAt_ = 0, lineLength_ = 0;
    bool stopped_ = false;
};

} // namespace platform
