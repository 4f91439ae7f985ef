#include "definitions/modIniUtil.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"

namespace {

// What a single-key read can hand back: its buffer holds 255 characters and the NUL.
constexpr std::size_t kMaxValueLength = 255;

bool pritfBlankFile(const std::string& file) {
  return platform::trimBlanks(file).empty();
}

// A name list ends at its first empty name, as the profile service's NUL-separated
// buffer does.
void priFillNameList(LineList& list, const std::vector<std::string>& names) {
  LineList result;
  for (const auto& name : names) {
    if (name.empty()) break;
    result.append(name);
  }
  list = std::move(result);
}

void priCutTrailingEmptyLines(LineList& list) {
  int nLast = list.ubound();
  while (nLast > 0 && list[nLast].empty()) --nLast;
  list.resize(nLast);
}

bool pritfIsAnyHeader(std::string_view trimmed) {
  return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

void priReadSection(const std::string& section, LineList& list,
                    const std::vector<std::string>& fileLines) {
  const std::string sHeader = "[" + platform::sUpper(section) + "]";
  bool tfInSection = false;
  for (const auto& line : fileLines) {
    const std::string_view trimmed = platform::trimBlanks(line);
    if (platform::sUpper(trimmed) == sHeader) {
      tfInSection = true;
    } else if (tfInSection) {
      if (pritfIsAnyHeader(trimmed)) break;
      list.append(std::string(trimmed));
    }
  }
}

// A list longer than a Line list can hold is the caller's failure, never an empty list: the
// caller's handler reports 6 "Overflow". Call only inside a catch block.
void priRethrowOverflow() {
  try {
    throw;
  } catch (const vb::VbError& err) {
    if (err.number() == vb::kErrOverflow) throw;
  } catch (...) {
  }
}

}  // namespace

std::string ini_sReadString(const std::string& section, const std::string& key,
                            const std::string& defaultValue, const std::string& file) {
  if (pritfBlankFile(file)) return {};
  std::string value = defaultValue;
  try {
    if (auto found = platform::profileRead(file, section, key)) value = std::move(*found);
  } catch (...) {
  }
  if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
  return value;
}

void ini_WriteString(const std::string& section, const std::string& key, const std::string& value,
                     const std::string& file) {
  if (pritfBlankFile(file)) return;
  try {
    platform::profileWrite(file, section, key, value);
  } catch (...) {
  }
}

void ini_DeleteKey(const std::string& section, const std::string& key, const std::string& file) {
  if (pritfBlankFile(file)) return;
  try {
    platform::profileDeleteKey(file, section, key);
  } catch (...) {
  }
}

void ini_DeleteSection(const std::string& section, const std::string& file) {
  if (pritfBlankFile(file)) return;
  try {
    platform::profileDeleteSection(file, section);
  } catch (...) {
  }
}

void ini_GetSectionNames(LineList& list, const std::string& file) {
  list.clear();
  if (pritfBlankFile(file)) return;
  try {
    priFillNameList(list, platform::profileSectionNames(file));
  } catch (...) {
    list.clear();
    priRethrowOverflow();
  }
}

void ini_GetKeyNames(const std::string& section, LineList& list, const std::string& file) {
  list.clear();
  if (pritfBlankFile(file)) return;
  try {
    priFillNameList(list, platform::profileKeyNames(file, section));
  } catch (...) {
    list.clear();
  }
}

void ini_GetSectionLines(const std::string& section, LineList& list, const std::string& file) {
  list.clear();
  if (pritfBlankFile(file)) return;
  try {
    ini_GetSectionLinesOf(section, list, platform::readLines(file));
  } catch (...) {
    // A missing or unreadable file reads as an empty section.
    list.clear();
    priRethrowOverflow();
  }
}

void ini_GetSectionLinesOf(const std::string& section, LineList& list,
                           const std::vector<std::string>& fileLines) {
  LineList lines;
  priReadSection(section, lines, fileLines);
  priCutTrailingEmptyLines(lines);
  list = std::move(lines);
}

bool ini_tfHeaderLine(std::string_view line, std::string& sName) {
  const std::string_view trimmed = platform::trimBlanks(line);
  if (!pritfIsAnyHeader(trimmed)) return false;
  sName = std::string(trimmed.substr(1, trimmed.size() - 2));
  return true;
}

// There is no system or Windows directory here; no caller needs one.
std::string ini_sSystemDir() {
  return {};
}
std::string ini_sWindowsDir() {
  return {};
}

void ini_StripComments(LineList& list, const char* moduleName) {
  rigerr::guard(moduleName, "priStripComments", [&] {
    LineList kept;
    for (const auto& line : list) {
      // The section reader has removed leading blanks; a leading tab is not a comment.
      if (line.empty() || line.front() != ';') kept.append(line);
    }
    priCutTrailingEmptyLines(kept);
    list = std::move(kept);
  });
}

bool ini_tfSplitKeyLine(const std::string& line, std::string& key, std::string& value) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == line.size()) return false;
  const std::string_view keyPart = platform::trimBlanks(std::string_view(line).substr(0, eq));
  const std::string_view valuePart = platform::trimBlanks(std::string_view(line).substr(eq + 1));
  if (keyPart.empty() || valuePart.empty()) return false;
  std::string sKey(keyPart);  // line may be one of the out arguments
  std::string sValue(valuePart);
  key = std::move(sKey);
  value = std::move(sValue);
  return true;
}
