#pragma once
// The profile (INI) service: section and key names compared without regard to case,
// values returned without surrounding blanks, names listed in file order, a set key
// written as "key=value", file, section and key created when missing, everything else
// in the file kept. Writes replace the file atomically.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The key's value, or nothing when the file, section or key is missing.
[[nodiscard]] std::optional<std::string> profileRead(std::string_view file,
                                                     std::string_view section,
                                                     std::string_view key);
// Throws VbError when the file cannot be written.
void profileWrite(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value);
void profileDeleteKey(std::string_view file, std::string_view section, std::string_view key);
void profileDeleteSection(std::string_view file, std::string_view section);
// Empty when the file is missing.
[[nodiscard]] std::vector<std::string> profileSectionNames(std::string_view file);
[[nodiscard]] std::vector<std::string> profileKeyNames(std::string_view file,
                                                       std::string_view section);

}  // namespace platform
