#pragma once
// Text files as lines of bytes. Reading: CR LF, a lone CR and a lone LF each end a line.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of a byte text; a last line without a line end still counts, an empty text
// gives no lines.
[[nodiscard]] std::vector<std::string> splitLines(std::string_view bytes);
// The first line end found in bytes ("\r\n", "\r" or "\n"); "\r\n" when there is none.
[[nodiscard]] std::string_view firstLineEnd(std::string_view bytes) noexcept;

// Reads the file's lines; throws VbError.
[[nodiscard]] std::vector<std::string> readLines(std::string_view spec);
// Appends one line ended by CR LF (created when missing); the line is complete on disk
// when it returns. Throws VbError.
void appendLine(std::string_view spec, std::string_view line);

}  // namespace platform
