#pragma once
// Where a user's own files go when the program's directory is not theirs to write (a
// system-wide install): the base directories of the desktop's conventions.

#include <string>
#include <string_view>

namespace platform {

// The directory can take new files: access allows it and its owner-write bit is set
// (root bypasses access checks, so the bit is what tells a read-only directory there).
[[nodiscard]] bool isDirectoryWritable(std::string_view dir) noexcept;

// $XDG_CONFIG_HOME/zinth/, default ~/.config/zinth/; ends in "/". Not created here.
[[nodiscard]] std::string userConfigDirectory();
// $XDG_STATE_HOME/zinth/, default ~/.local/state/zinth/; ends in "/". Not created here.
[[nodiscard]] std::string userStateDirectory();

// Creates the directory and its missing parents (mode 0700 for the new ones, as the
// conventions ask of these directories). Throws VbError.
void makeDirectories(std::string_view dir);

}  // namespace platform
