// Printing the current page to a PDF file and reading the printed text back.
#include "platform/media/print_job.h"
#include "print/print_command.h"
#include "support/app_fixture.h"

#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

using platform::Answer;
using testing_support::Asked;

namespace {

// Fixture for printing tests. Each test starts the app and points ui.printToFile at one PDF in the
// fixture's folder. The results are then read back with the external pdfinfo and pdftotext tools.
class Printing : public testing_support::AppFixture {
  protected:
    // Every print in a test writes to this path, so a test that prints more than once removes the
    // file before each print it checks.
    QString pdf;

    // start() comes first. The path can then be built from the fixture's folder, and
    // ui.printToFile is set before any print is triggered.
    void SetUp() override {
        start();
        pdf = folder.path() + "/printed.pdf";
        ui.printToFile = pdf;
    }

    // The current page shows bytes (a file opened with them).
    void show(const std::string& bytes) { openChosen({file("page.txt", bytes)}); }
    // The dialog answer is queued before the action is triggered, so it is there when the print
    // dialog asks. True goes ahead; false cancels, which
    // CancelledDialogPrintsNothingAndSaysNothing relies on.
    void print(bool confirm = true) {
        ui.prints.push_back(confirm);
        window->action("打印文件(&P)")->trigger();
    }
    // Waits up to 60 seconds for the tool. If it does not finish in time, the test fails but still
    // gets whatever output was read.
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Gives -1 when pdfinfo prints no "Pages:" line, for example when no PDF was written. An
    // expected count of 1 or more then fails instead of passing by chance.
    int sheets() {
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The printed text, one list of lines per sheet, trailing blanks removed.
    std::vector<QStringList> printedSheets() {
        std::vector<QStringList> out;
        // -layout keeps each sheet's lines as placed, and "-" sends the text to standard output.
        // Sheets come back separated by form feeds.
        const QString text = run("pdftotext", {"-layout", pdf, "-"});
        QStringList sheets = text.split('\f');
        // If the output ends with a form feed, the piece after it is blank. Dropping it keeps the
        // list at one entry per real sheet.
        if (!sheets.isEmpty() && sheets.back().trimmed().isEmpty()) sheets.removeLast();
        for (const QString& sheet : sheets) {
            QStringList lines = sheet.split('\n');
            for (QString& line : lines)
                line.remove(QRegularExpression("\\s+$"));
            // Empty lines at the end of a sheet are removed, so a sheet's size is the number of
            // lines printed on it. Blank lines between printed lines stay.
            while (!lines.isEmpty() && lines.back().isEmpty())
                lines.removeLast();
            out.push_back(lines);
        }
        return out;
    }
    // Joins the sheets in order. A blank line that ends a sheet is lost here, because
    // printedSheets already stripped it.
    QStringList printedLines() {
        QStringList all;
        for (const QStringList& sheet : printedSheets())
            all += sheet;
        return all;
    }
};

} // namespace

// CRLF, LF and a lone CR each end exactly one line. "fourth\r\n\r\n" gives "fourth" and then one
// empty line. "\r\n\n\r" after "sixth" ends that line, then an empty line at the LF and another at
// the CR, before "last": nine lines, all on one sheet.
TEST_F(Printing, PrintsEveryLineInOrderWhateverItsLineEnd) {
    show("first\r\nsecond\nthird\rfourth\r\n\r\nsixth \xd6\xd0\xce\xc4\r\n\n\rlast");
    print();
    const QStringList lines = printedLines();
    const QStringList expected = {"first", "second", "third", "fourth", "", "sixth 中文", "", "", "last"};
    EXPECT_EQ(lines, expected) << lines.join('|').toStdString();
    EXPECT_EQ(sheets(), 1);
}

// The menu action, the tab menu's action and the toolbar button must all print what the editor
// shows, including text that was typed but never saved.
TEST_F(Printing, EveryWayInPrintsTheShownTextUnsavedEditsIncluded) {
    const struct {
        const char* way;
        std::function<void(app::MainWindow&)> trigger;
    } ways[] = {
        {"menu item", [](app::MainWindow& w) { w.action("打印文件(&P)")->trigger(); }},
        {"tab menu item", [](app::MainWindow& w) { w.action("打印本页(&P)", w.标签选项)->trigger(); }},
        {"toolbar button", [](app::MainWindow& w) { w.button("图形按钮_打印")->click(); }},
    };
    show("saved\r\n");
    // The expected "typed saved" shows the typing lands before "saved". The trailing CRLF adds no
    // line, because printedSheets strips trailing empty lines.
    type("typed ");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // Without this, a way that printed nothing would still pass by reading the file left by
        // the way before it.
        QFile::remove(pdf);
        // Each trigger here bypasses print(), so its dialog answer has to be queued by hand.
        ui.prints.push_back(true);
        way.trigger(*window);
        EXPECT_EQ(printedLines(), QStringList({"typed saved"}));
    }
}

TEST_F(Printing, BytesThatAreNotGbkPrintAsReplacementCharacters) {
    // The literal is split so that "\x20" and "\xff" are not followed by the hex digits 'b' and
    // 'c'. Otherwise the compiler would read those letters into the escapes.
    show("a\x81\x20"
         "b\xff"
         "c\r\n\x80z");
    print();
    const QStringList lines = printedLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    // Line one has two bad spots, "\x81\x20" and "\xff", and each must give one U+FFFD while 'a'
    // and 'c' survive at its ends. On line two, the lone "\x80" must still let 'z' print.
    EXPECT_EQ(lines[0].count(QChar(0xFFFD)), 2) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith("a") && lines[0].endsWith("c")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("z"));
}

// A UTF-8 page prints its characters, as a GBK page does.
TEST_F(Printing, AUtf8PagePrintsItsCharacters) {
    show("\xe4\xb8\xad\xe6\x96\x87 utf8\r\nsecond"); // 中文
    // Checks the detected encoding first, so a failure below is about printing and not about
    // detection.
    ASSERT_EQ(program.store.textOf(tabs().current()).encoding(), platform::Encoding::Utf8);
    print();
    EXPECT_EQ(printedLines(), (QStringList{"中文 utf8", "second"}));
}

// A page reopened as Big5 prints its characters.
TEST_F(Printing, ABig5PagePrintsItsCharacters) {
    show("\xA4\xA4\xA4\xE5 big5\r\nsecond"); // 中文
    // The page is first opened with the default detection, then reopened through the encoding
    // menu's Big5 action. The assert confirms the reopen took effect.
    window->action("以 Big5 重新打开", window->menu("编码(&E)"))->trigger();
    ASSERT_EQ(program.store.textOf(tabs().current()).encoding(), platform::Encoding::Big5);
    print();
    EXPECT_EQ(printedLines(), (QStringList{"中文 big5", "second"}));
}

// A long page fills whole sheets from the top and goes on at the top of the next one.
TEST_F(Printing, LongPageContinuesOnFollowingSheets) {
    constexpr int kLines = 250;
    std::string text;
    for (int i = 1; i <= kLines; ++i)
        text += "line " + std::to_string(i) + (i < kLines ? "\r\n" : "");
    show(text);
    print();
    const std::vector<QStringList> printed = printedSheets();
    ASSERT_GE(printed.size(), 2u);
    // Lines per sheet are measured from the first sheet rather than fixed, so the test holds for
    // any font that fits more than 30 lines.
    const int perSheet = static_cast<int>(printed.front().size());
    EXPECT_GT(perSheet, 30) << "a readable font on a full sheet";
    // Ceiling division. With 60 lines per sheet, (250 + 59) / 60 = 5 sheets, the last holding 10
    // lines.
    EXPECT_EQ(sheets(), (kLines + perSheet - 1) / perSheet);
    int expected = 1;
    for (std::size_t s = 0; s < printed.size(); ++s) {
        // Only the last sheet may hold fewer lines.
        if (s + 1 < printed.size()) {
            EXPECT_EQ(printed[s].size(), perSheet) << "sheet " << s + 1 << " is full";
        }
        // One counter runs across sheet breaks, so a line lost or repeated at a break shows up.
        // Lines are trimmed because layout may indent them.
        for (const QString& line : printed[s])
            EXPECT_EQ(line.trimmed(), QString("line %1").arg(expected++));
    }
    // The counter reaches 251 only if all 250 lines were seen.
    EXPECT_EQ(expected, kLines + 1);
}

// A line wider than the sheet wraps onto as many printed lines as it needs, every character
// kept in order, whatever the characters' widths.
TEST_F(Printing, LineWiderThanTheSheetWrapsWithoutLosingCharacters) {
    std::string mixed;
    // Every seventh i is a two-byte punctuation pair, any other i not divisible by 3 is a two-byte
    // character, and the rest are one ASCII letter. For example, i = 0 gives punctuation, i = 1 a
    // two-byte character, and i = 3 the letter 'd'.
    for (int i = 0; i < 3000; ++i)
        mixed += i % 7 == 0 ? std::string("\xa3\xac")
                 : i % 3    ? std::string("\xd6\xd0")
                            : std::string(1, char('a' + i % 26));
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"300 wide characters",
         [] {
             std::string s;
             for (int i = 0; i < 300; ++i)
                 s += "\xd6\xd0"; // 中
             return s;
         }()},
        {"wide, narrow and punctuation over several sheets", mixed},
        {"narrow characters only", std::string(20000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf);
        // "next" follows the long line, so the test can tell where the wrapped line ends.
        show(c.line + "\r\nnext");
        print();
        const QStringList lines = printedLines();
        ASSERT_GE(lines.size(), 3) << "wrapped onto several printed lines";
        EXPECT_EQ(lines.back(), "next");
        QStringList wrapped = lines;
        wrapped.removeLast();
        // Joining the wrapped pieces with nothing between them must give back the whole line. So
        // wrapping adds no hyphen or break character, drops nothing and keeps the order.
        EXPECT_EQ(wrapped.join(""), uni(c.line));
        tabs().setCurrent(0);
    }
}

// The progress runs over the sheets: reported once per full sheet, always growing, and a
// stop asked for at a sheet's end stops the job there.
TEST_F(Printing, ProgressIsReportedBetweenSheetsAndCanStopTheJob) {
    std::string lines;
    for (int i = 0; i < 400; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"many short lines", lines},
        {"one long line", std::string(60000, 'w')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With 0 the callback never asks to stop. With 2 it returns false on its second call, that
        // is, at the end of the second sheet.
        for (const int stopAfter : {0, 2}) {
            QFile::remove(pdf);
            // Calls print::writeText directly with its own PDF printer and PrintJob, bypassing the
            // window, so that every progress report can be recorded.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            platform::PrintJob job(printer);
            ASSERT_TRUE(job.start());
            std::vector<double> reported;
            const bool whole = print::writeText(job, c.text, [&](double done) {
                reported.push_back(done);
                return stopAfter == 0 || static_cast<int>(reported.size()) < stopAfter;
            });
            // end() is called whether or not the job was stopped, so pdfinfo can read the sheets
            // written so far.
            job.end();
            ASSERT_FALSE(reported.empty());
            // Progress never falls and stays strictly between 0 and 1. A report of 1 would only
            // come after the last sheet, which is not reported.
            EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
            EXPECT_GT(reported.front(), 0);
            EXPECT_LT(reported.back(), 1);
            if (stopAfter == 0) {
                EXPECT_TRUE(whole);
                // For example, a 7-sheet job reports 6 times. The last report then comes after
                // more than half the sheets.
                EXPECT_EQ(static_cast<int>(reported.size()), sheets() - 1) << "once per sheet but the last";
                EXPECT_GT(reported.back(), 0.5);
            } else {
                EXPECT_FALSE(whole);
                // The sheet whose end brought the stop is kept, so stopping at the second report
                // leaves 2 sheets.
                EXPECT_EQ(sheets(), stopAfter) << "the sheets before the stop are printed";
            }
        }
    }
}

// 取消 in the progress window stops the job between sheets; the window took events meanwhile.
TEST_F(Printing, CancelInTheProgressWindowStopsBetweenSheets) {
    // 60000 letters with no line end wrap onto more than one sheet.
    show(std::string(60000, 'w'));
    // A zero-delay timer fires once print() starts running events. By then the dialog named
    // "printProgress" is up, and its 取消 button is clicked.
    QTimer::singleShot(0, window.get(), [this] {
        auto* progress = window->findChild<QProgressDialog*>("printProgress");
        ASSERT_NE(progress, nullptr) << "a progress window while printing";
        for (QPushButton* b : progress->findChildren<QPushButton*>())
            if (b->text() == "取消") b->click();
    });
    print();
    // The cancel takes effect only at the end of a sheet, so one sheet is printed and the status
    // bar reports 1 page.
    EXPECT_EQ(sheets(), 1) << "stopped at the end of the first sheet";
    EXPECT_EQ(window->状态条->currentMessage(), "已取消打印，已打印 1 页");
    EXPECT_EQ(window->findChild<QProgressDialog*>("printProgress"), nullptr) << "gone with the job";
}

// Forty LF-only breaks count as something to print, so one sheet of blank lines is written instead
// of the empty-page message.
TEST_F(Printing, PageOfOnlyLineBreaksPrintsOneSheetOfBlankLines) {
    show(std::string(40, '\n'));
    print();
    ASSERT_TRUE(QFile::exists(pdf)) << "not empty: it is printed";
    EXPECT_EQ(sheets(), 1);
    EXPECT_TRUE(printedLines().join("").trimmed().isEmpty());
}

TEST_F(Printing, EmptyPageShowsTheMessageAndPrintsNothing) {
    // Queues the Ok answer for the message that an empty page brings up instead of the print
    // dialog.
    answer({Answer::Ok});
    print();
    // No dialog used the answer print() queued, so it is cleared here.
    ui.prints.clear();
    ASSERT_EQ(ui.asked.size(), 1u) << "no print dialog";
    const platform::MessageRequest& m = ui.asked.front().message;
    EXPECT_EQ(ui.asked.front().kind, Asked::Message);
    EXPECT_EQ(m.text, "未检测到要打印的项目！");
    EXPECT_EQ(m.title, "错误");
    EXPECT_EQ(m.icon, platform::Icon::Information);
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(Printing, CancelledDialogPrintsNothingAndSaysNothing) {
    show("text");
    print(false);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(ui.messages().empty());
    // The 进度条 progress bar must not be left visible after a cancelled dialog.
    EXPECT_FALSE(window->进度条->isVisible());
}

TEST_F(Printing, StatusBarComesBackAfterTheJob) {
    show("text");
    print();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(window->进度条->isVisible());
    // After a finished job, the bar is hidden and reset to 0.
    EXPECT_EQ(window->进度条->value(), 0);
}

TEST_F(Printing, PrinterThatCannotStartPrintsNothingAndSaysNothing) {
    show("text");
    // A folder that does not exist keeps the printer from starting. The job then ends with no file
    // and no message.
    ui.printToFile = folder.path() + "/no such folder/printed.pdf";
    print();
    EXPECT_FALSE(QFile::exists(ui.printToFile));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(window->进度条->isVisible());
}
