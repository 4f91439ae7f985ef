#pragma once
// Process-wide facts: the application title, the program's directory, the command line.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

void setAppTitle(std::string_view title);
[[nodiscard]] const std::string& appTitle();

// Directory holding the program file (symbolic links resolved), ending in "/".
[[nodiscard]] std::string applicationDirectory();
// Tests point the program's directory elsewhere; empty restores the real one.
void setApplicationDirectoryForTesting(std::string_view dir);

// The process command line: the arguments after the program name, each one token as the
// shell passed it, blanks and all.
void setCommandLine(int argc, const char* const* argv);
void setCommandLine(std::vector<std::string> args);
// One line split at runs of blanks, for callers (and tests) that hold a single string.
void setCommandLine(std::string_view line);
[[nodiscard]] const std::vector<std::string>& commandLineArgs();

// True when a window system is named (DISPLAY or WAYLAND_DISPLAY set) and was not found
// unreachable by probeDisplay.
[[nodiscard]] bool hasDisplay();
// Tries to open the named display once and remembers the answer for hasDisplay: a dead X
// server or a missing socket must not reach the window toolkit, which aborts on it. Returns
// an empty text when the display opens, otherwise why it does not.
[[nodiscard]] std::string probeDisplay();
// What probeDisplay found wrong; empty when it was not asked or the display opened.
[[nodiscard]] const std::string& displayProblem();

// Keeps freed memory for the next allocation instead of handing it back to the system:
// a run allocates and frees module-sized buffers thousands of times.
void keepFreedMemory() noexcept;

}  // namespace platform
