#include "engine/RuntimeUse.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <string_view>

#include "platform/Text.h"
#include "platform/TextFile.h"

namespace runtimeuse {
namespace {

bool pritfIdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool pritfIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Calls f with each word of a line's code, as written: string literals and the comment
// left out; f returns true to stop. A line whose first word is Rem is a comment.
template <class F>
bool pritfForEachCodeWord(std::string_view sLine, F&& f) {
  bool tfFirst = true;
  for (std::size_t i = 0; i < sLine.size();) {
    const char c = sLine[i];
    if (c == '\'') break;
    if (c == '"') {
      const std::size_t close = sLine.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close + 1;  // a doubled quote inside a literal just opens the next one
      continue;
    }
    if (!pritfIdentStart(c)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < sLine.size() && pritfIdentChar(sLine[end])) ++end;
    const std::string_view sWord = sLine.substr(i, end - i);
    if (tfFirst && platform::equalsNoCase(sWord, "rem")) return false;
    tfFirst = false;
    if (f(sWord)) return true;
    i = end;
  }
  return false;
}

// The words of a line's code (see pritfForEachCodeWord).
std::vector<std::string> priCodeWords(std::string_view sLine) {
  std::vector<std::string> words;
  (void)pritfForEachCodeWord(sLine, [&words](std::string_view sWord) {
    words.emplace_back(sWord);
    return false;
  });
  return words;
}

// Calls f with each line of the text (between CR, LF or CR LF); f returns true to stop.
// An empty line between a CR and its LF holds no word, so it changes no answer here.
template <class F>
bool pritfForEachLine(std::string_view sText, F&& f) {
  std::size_t nStart = 0;
  while (nStart < sText.size()) {
    std::size_t nEnd = sText.find_first_of("\r\n", nStart);
    if (nEnd == std::string_view::npos) nEnd = sText.size();
    if (f(sText.substr(nStart, nEnd - nStart))) return true;
    nStart = nEnd + 1;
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
  for (const std::string& sLine : platform::splitLines(sModuleText)) {
    std::vector<std::string> words = priCodeWords(sLine);
    for (std::string& sWord : words) sWord = platform::sLower(sWord);
    const std::string sName = prisDeclaredName(words);
    if (!sName.empty()) names.insert(sName);
  }
  return names;
}

std::string sFirstUse(const std::string& sModuleText, const Names& names) {
  if (names.empty()) return {};
  // Every word of every module comes this way: most are told apart from all the names by
  // their first letter or their length, and the rest are looked up through one buffer.
  std::bitset<256> firsts;
  std::size_t nLongest = 0;
  for (const std::string& sName : names) {
    if (sName.empty()) continue;
    firsts.set(static_cast<unsigned char>(platform::toLower(sName.front())));
    nLongest = std::max(nLongest, sName.size());
  }
  std::string sLower;
  std::string sFound;
  (void)pritfForEachLine(sModuleText, [&](std::string_view sLine) {
    return pritfForEachCodeWord(sLine, [&](std::string_view sWord) {
      if (sWord.size() > nLongest ||
          !firsts.test(static_cast<unsigned char>(platform::toLower(sWord.front())))) {
        return false;
      }
      sLower.assign(sWord);
      for (char& c : sLower) c = platform::toLower(c);
      if (names.count(sLower) == 0) return false;
      sFound.assign(sWord);
      return true;
    });
  });
  return sFound;
}

}  // namespace runtimeuse
