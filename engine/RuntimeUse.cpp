#include "engine/RuntimeUse.h"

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

// The words of a line's code, as written: string literals and the comment left out.
std::vector<std::string> priCodeWords(std::string_view sLine) {
  std::vector<std::string> words;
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
    words.emplace_back(sLine.substr(i, end - i));
    if (words.size() == 1 && platform::equalsNoCase(words.front(), "rem")) return {};
    i = end;
  }
  return words;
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
  for (const std::string& sLine : platform::splitLines(sModuleText)) {
    for (const std::string& sWord : priCodeWords(sLine)) {
      if (names.count(platform::sLower(sWord)) != 0) return sWord;
    }
  }
  return {};
}

}  // namespace runtimeuse
