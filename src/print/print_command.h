#pragma once
// Printing the current page as plain lines on the printer the user picks.
#include "app/program.h"

#include <functional>
#include <string_view>

namespace platform {
class PrintJob;
}

namespace print {

// "打印文件(&P)", "打印本页(&P)" and the toolbar's print button.
void printPage(app::Program& p);

// Prints the edit box's form of a text (UTF-8, in which the bytes of no character are kept
// raw) line by line: lines end at CR LF, a lone CR or a lone LF, and an empty line leaves an
// empty printed line. Bytes of no character print as U+FFFD.
// sheetDone runs after every finished sheet.
void writeText(platform::PrintJob& job, std::string_view text, const std::function<void()>& sheetDone);

// How many lines the text has (line ends + 1).
std::size_t countLines(std::string_view text);

void connectPrintCommands(app::Program& p);

} // namespace print
