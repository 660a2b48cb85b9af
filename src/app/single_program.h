#pragma once
// One program per user and display: a later start (a file opened from the file manager, say)
// hands its command line's files to the running program, which opens them as pages after its
// own and comes to the front; the later start then ends.
#include "app/program.h"
#include "platform/system/program_channel.h"

#include <memory>

namespace app {

struct ProgramClaim {
    bool handedOver = false; // a running program took the files: this start ends at once
    std::unique_ptr<platform::ProgramChannel> channel;
};

// Runs first at start, before any window: the command line's paths are made absolute against
// this start's working folder before they go to the running program.
ProgramClaim claimProgram(const QStringList& arguments);

// From now on the files later starts hand over open in p's window. While a question or a
// dialog is up they wait for it to be answered.
void openHandedFiles(Program& p, platform::ProgramChannel& channel);

} // namespace app
