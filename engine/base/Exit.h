#pragma once
// Ending the process once its work is done.

namespace eng {

// Ends the process with STATUS at once: the standard streams are flushed, then no static destructor
// and no library's finaliser runs, so the end waits for no thread still busy (a library still loading
// for a transfer the run no longer needs, idle pool threads). Only for when every file the run writes
// is closed. Built with the sanitizers, their leak check runs first, as it would at exit.
[[noreturn]] void exitNow(int status);

}  // namespace eng
