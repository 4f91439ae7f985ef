/*
 * Turns bytes into lines and a line into bytes: readLines passes a whole file through splitLines,
 * while appendLine joins the text and its line end first, so both go out in one append.
 */
#include "platform/TextFile.h"

#include "platform/FileSystem.h"

namespace platform {

std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    // CR LF is skipped as one end: "a\r\nb" gives "a" and "b", with no empty line between.
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string_view firstLineEnd(std::string_view bytes) noexcept {
  const auto end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos || bytes.compare(end, 2, "\r\n") == 0) return "\r\n";
  return bytes[end] == '\r' ? "\r" : "\n";
}

std::vector<std::string> readLines(std::string_view spec) {
  return splitLines(readFile(spec));
}

void appendLine(std::string_view spec, std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  appendFile(spec, bytes);
}

}  // namespace platform
