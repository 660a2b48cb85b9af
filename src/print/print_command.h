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
// sheetDone runs after every full sheet, before the next one starts, with how much of the text
// is printed (0 to 1); false stops the job there. True when the whole text was printed.
bool writeText(platform::PrintJob& job, std::string_view text,
               const std::function<bool(double done)>& sheetDone);

void connectPrintCommands(app::Program& p);

} // namespace print
