#pragma once
// Process-wide facts: the application title, the program's directory, the command line.

#include <string>
#include <string_view>

namespace platform {

void setAppTitle(std::string_view title);
[[nodiscard]] const std::string& appTitle();

// Directory holding the program file (symbolic links resolved), ending in "/".
[[nodiscard]] std::string applicationDirectory();
// Tests point the program's directory elsewhere; empty restores the real one.
void setApplicationDirectoryForTesting(std::string_view dir);

// The process command line: the arguments after the program name joined by single
// blanks.
void setCommandLine(int argc, const char* const* argv);
void setCommandLine(std::string_view line);
[[nodiscard]] const std::string& commandLine();

// True when a window system is reachable (DISPLAY or WAYLAND_DISPLAY set).
[[nodiscard]] bool hasDisplay();

// Keeps freed memory for the next allocation instead of handing it back to the system:
// a run allocates and frees module-sized buffers thousands of times.
void keepFreedMemory() noexcept;

}  // namespace platform
