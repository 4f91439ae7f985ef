#pragma once
// Shared by the end-to-end tests of the shipped files: where the sources and the checked
// output lie, the comparison with the checked output, and the normalisation that makes
// logs of a run in a scratch directory comparable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace shipped {

namespace fs = std::filesystem;

inline const fs::path kSource = fs::path(ZINTH_SOURCE_DIR);
inline const fs::path kGolden = kSource / "tests" / "golden-shipped";

// The modules of samples/tally, in project order.
inline const char* const kModules[] = {"modTally.bas", "frmTally.frm", "clsLedger.cls",
                                       "ctlGauge.ctl"};

// What the scratch directory and the program directory read as in the checked output:
// the sample copied to ~/tally and Zinth installed in ~/.local/lib/zinth, as the user
// guide has it.
inline const std::string kHomeShown = "/home/me";
inline const std::string kProgramDirShown = "/home/me/.local/lib/zinth";
inline const std::string kDateShown = "Monday, 15 December 2025 10:30:00";

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string replaceNoCase(const std::string& text, const std::string& find,
                                 const std::string& by) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string low = lower(text);
  const std::string lowFind = lower(find);
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = low.find(lowFind, pos)) != std::string::npos;
       pos = hit + find.size()) {
    out += text.substr(pos, hit - pos) + by;
  }
  return out + text.substr(pos);
}

// Lines split at CR LF, each kept with its line end.
inline std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find("\r\n", pos);
    const std::size_t next = end == std::string::npos ? text.size() : end + 2;
    lines.push_back(text.substr(pos, next - pos));
    pos = next;
  }
  return lines;
}

// The frame rules are as long as the Begin line of their frame, which holds the date:
// with the date made constant they are drawn again to that line's length.
inline void redrawRules(std::vector<std::string>& lines) {
  static const std::regex rule("^( *)(=+|-+)(\r\n)?$");
  static const std::regex begin("^ *(Begin Job( Step)? \\[.*)$");
  std::size_t width[2] = {60, 60};  // "=" rules, "-" rules
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    const std::string line = lines[i].substr(0, lines[i].find('\r'));
    if (!std::regex_match(line, m, rule) || m[2].length() < 60) continue;
    const int kind = m[2].str()[0] == '=' ? 0 : 1;
    std::smatch b;
    const std::string next =
        i + 1 < lines.size() ? lines[i + 1].substr(0, lines[i + 1].find('\r')) : "";
    if (std::regex_match(next, b, begin)) width[kind] = std::max<std::size_t>(60, b[1].length());
    lines[i] = m[1].str() + std::string(width[kind], m[2].str()[0]) + lines[i].substr(line.size());
  }
}

// Logs and console output of a run in the scratch directory, as the checked output has
// them; the project file too (its auxiliary module lines name the program directory).
inline std::string normalized(const std::string& text, const std::string& scratchDir) {
  std::string out = text;
  const std::string source = kSource.string();
  if (scratchDir.size() >= source.size()) {
    out = replaceNoCase(replaceNoCase(out, scratchDir, kHomeShown), source, kProgramDirShown);
  } else {
    out = replaceNoCase(replaceNoCase(out, source, kProgramDirShown), scratchDir, kHomeShown);
  }
  static const std::regex date("(Begin Job Step|End Job Step|Begin Job|End Job) \\[[^\\]\r\n]*\\]");
  out = std::regex_replace(out, date, "$1 [" + kDateShown + "]");
  static const std::regex seconds("(Seconds: +)[0-9]+\\.[0-9]+");
  out = std::regex_replace(out, seconds, "$1S");
  std::vector<std::string> lines = crlfLines(out);
  redrawRules(lines);
  out.clear();
  for (const std::string& line : lines) out += line;
  return out;
}

inline bool tfUpdating() {
  const char* update = std::getenv("ZINTH_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// Where two texts part, line ends shown.
inline std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  const std::size_t lineStart = expected.rfind('\n', i == 0 ? 0 : i - 1);
  const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  const int line = static_cast<int>(std::count(expected.begin(),
                                               expected.begin() + static_cast<long>(from), '\n')) +
                   1;
  auto show = [&](const std::string& s) {
    std::string part = s.substr(from, 160);
    std::string shown;
    for (char c : part)
      shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
  };
  return "line " + std::to_string(line) + "\n  expected: " + show(expected) +
         "\n  actual:   " + show(actual);
}

// Compares with the checked output (or writes it, when updating).
inline void check(const std::string& goldenName, const std::string& actual) {
  const fs::path path = kGolden / goldenName;
  if (tfUpdating()) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << path << " is missing; ZINTH_UPDATE_GOLDEN=1 writes it";
  const std::string expected = readBytes(path);
  EXPECT_TRUE(expected == actual) << path << ": " << firstDifference(expected, actual);
}

}  // namespace shipped
