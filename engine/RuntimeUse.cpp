#include "engine/RuntimeUse.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Text.h"

namespace runtimeuse {
namespace {

// Identifier bytes: ASCII letters start one; letters, digits and underscores go on.
constexpr std::array<bool, 256> prisIdentTable(bool tfStart) {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool tfLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    table[static_cast<std::size_t>(c)] =
        tfLetter || (!tfStart && ((c >= '0' && c <= '9') || c == '_'));
  }
  return table;
}
constexpr std::array<bool, 256> kIdentStart = prisIdentTable(true);
constexpr std::array<bool, 256> kIdentChar = prisIdentTable(false);

bool pritfIdentStart(char c) {
  return kIdentStart[static_cast<unsigned char>(c)];
}

bool pritfIdentChar(char c) {
  return kIdentChar[static_cast<unsigned char>(c)];
}

bool pritfLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Hands onWord the words of the text's code, as written, in order (string literals and
// comments left out; none on a Rem line) until it returns true; true then. One pass over
// the whole text: Remove scans every module of the project.
template <class F>
bool pritfEachCodeWordOfText(std::string_view sText, F&& onWord) {
  const char* p = sText.data();
  const char* const end = p + sText.size();
  const auto skipLine = [&] {
    while (p < end && !pritfLineEnd(*p)) ++p;
  };
  bool tfFirst = true;
  while (p < end) {
    const char c = *p;
    if (pritfLineEnd(c)) {
      tfFirst = true;
      ++p;
    } else if (c == '\'') {
      skipLine();
    } else if (c == '"') {
      // To the closing quote; an unclosed literal hides the rest of its line.
      ++p;
      while (p < end && *p != '"' && !pritfLineEnd(*p)) ++p;
      if (p < end && *p == '"') ++p;
    } else if (!pritfIdentStart(c)) {
      ++p;
    } else {
      const char* const start = p;
      while (p < end && pritfIdentChar(*p)) ++p;
      const std::string_view sWord(start, static_cast<std::size_t>(p - start));
      if (tfFirst && platform::equalsNoCase(sWord, "rem")) {
        skipLine();
        continue;
      }
      tfFirst = false;
      if (onWord(sWord)) return true;
    }
  }
  return false;
}

// Hands onLine each line of the text (no line ends) until it returns true; true then.
template <class F>
bool pritfEachLine(std::string_view sText, F&& onLine) {
  std::size_t start = 0;
  while (start < sText.size()) {
    const std::size_t end = sText.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return onLine(sText.substr(start));
    if (onLine(sText.substr(start, end - start))) return true;
    start = end + (sText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return false;
}

bool pritfOneOf(const std::string& sWord, std::initializer_list<std::string_view> list) {
  for (std::string_view item : list) {
    if (sWord == item) return true;
  }
  return false;
}

// The member a declaration line names, or empty; words are lower-cased.
std::string prisDeclaredName(const std::vector<std::string>& words) {
  std::size_t i = 0;
  bool tfScoped = false;
  if (i < words.size() && pritfOneOf(words[i], {"public", "global", "friend"})) {
    tfScoped = true;
    ++i;
  }
  if (i < words.size() && words[i] == "static") ++i;
  if (i >= words.size()) return {};
  const std::string& sKind = words[i];
  if (pritfOneOf(sKind, {"sub", "function", "event"}))
    return i + 1 < words.size() ? words[i + 1] : "";
  if (sKind == "property") return i + 2 < words.size() ? words[i + 2] : "";
  if (!tfScoped) return {};  // unscoped module-level statements other than procedures are private
  if (pritfOneOf(sKind, {"const", "enum", "type", "withevents"})) {
    return i + 1 < words.size() ? words[i + 1] : "";
  }
  if (sKind == "declare") return i + 2 < words.size() ? words[i + 2] : "";
  return sKind;  // a variable
}

}  // namespace

Names publicNames(const std::string& sModuleText) {
  Names names;
  std::vector<std::string> words;
  pritfEachLine(sModuleText, [&](std::string_view sLine) {
    words.clear();
    pritfEachCodeWordOfText(sLine, [&](std::string_view sWord) {
      words.push_back(platform::sLower(sWord));
      return false;
    });
    const std::string sName = prisDeclaredName(words);
    if (!sName.empty()) names.insert(sName);
    return false;
  });
  return names;
}

// Every module of a project may be scanned, and after Remove none uses the runtime: each
// name is looked for as plain text first, and only the lines where one stands are read
// word by word. The first use is the first such word of the earliest line holding one,
// as a walk over every word would find it.
std::string sFirstUse(const std::string& sModuleText, const Names& names) {
  const std::string_view sText = sModuleText;
  std::string sLowered;
  const auto tfName = [&](std::string_view sWord) {
    sLowered.assign(sWord);
    for (char& c : sLowered) c = platform::toLower(c);
    return names.count(sLowered) != 0;
  };
  std::size_t nBestLine = std::string_view::npos;
  std::string_view sFound;
  for (const std::string& sName : names) {
    if (sName.empty()) continue;
    const platform::CaselessFinder finder(sName);
    for (std::size_t nAt = finder.find(sText); nAt != std::string_view::npos;
         nAt = finder.find(sText, nAt)) {
      const std::size_t nLineEnd = std::min(sText.find_first_of("\r\n", nAt), sText.size());
      const std::size_t nBreak = sText.find_last_of("\r\n", nAt);
      const std::size_t nLine = nBreak == std::string_view::npos ? 0 : nBreak + 1;
      if (nLine >= nBestLine) break;  // no earlier line of this name can win now
      std::string_view sUse;
      pritfEachCodeWordOfText(sText.substr(nLine, nLineEnd - nLine), [&](std::string_view sWord) {
        if (!tfName(sWord)) return false;
        sUse = sWord;
        return true;
      });
      if (!sUse.empty()) {
        nBestLine = nLine;
        sFound = sUse;
        break;
      }
      nAt = nLineEnd;  // that line uses no name: on to the next one
    }
  }
  return std::string(sFound);
}

}  // namespace runtimeuse
