// Reads the statement structure of a raw line: string and date literals, the comment,
// line continuations and named arguments (":=") are told apart from the colons that
// separate statements and from the words If, Then and Else.

#include "procedure/InLineExit.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace rigproc {
namespace {

struct Token {
  enum Kind { kWord, kColon, kOther };
  Kind kind;
  std::size_t nBegin;
  std::size_t nEnd;
};

// What each byte can be in a line's code, looked up once per byte.
enum ByteClass : unsigned char { kBlank = 1, kIdent = 2, kTypeChar = 4 };

struct ByteClasses {
  std::array<unsigned char, 256> of{};
  constexpr ByteClasses() {
    for (int u = 0; u < 256; ++u) {
      const bool tfLetter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
      if (u <= ' ') of[u] = kBlank;
      if (u >= 0x80 || u == '_' || (u >= '0' && u <= '9') || tfLetter) of[u] = kIdent;
    }
    for (const char c : std::string_view("%&!#@$")) of[static_cast<unsigned char>(c)] = kTypeChar;
  }
};

constexpr ByteClasses kClasses;

bool pritfIdentChar(char c) {
  return kClasses.of[static_cast<unsigned char>(c)] == kIdent;
}

bool pritfTypeChar(char c) {
  return kClasses.of[static_cast<unsigned char>(c)] == kTypeChar;
}

// Behind the closing quote; a doubled quote stays inside. npos when it never closes.
std::size_t prinStringEnd(const std::string& s, std::size_t nOpen) {
  for (std::size_t i = nOpen + 1; i < s.size(); ++i) {
    if (s[i] != '"') continue;
    if (i + 1 < s.size() && s[i + 1] == '"') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return std::string::npos;
}

// A date literal as the editor writes it (#1/31/1999 10:30:00 AM#); 0 when the "#" at
// nOpen is a file number or an operator.
std::size_t prinDateEnd(const std::string& s, std::size_t nOpen) {
  if (nOpen > 0 && pritfIdentChar(s[nOpen - 1])) return 0;
  const std::size_t nClose = s.find('#', nOpen + 1);
  if (nClose == std::string::npos) return 0;
  const std::string_view body = std::string_view(s).substr(nOpen + 1, nClose - nOpen - 1);
  const bool tfDateChars = std::all_of(body.begin(), body.end(), [](char c) {
    return (c >= '0' && c <= '9') ||
           std::string_view("/:-. APMapm").find(c) != std::string_view::npos;
  });
  const bool tfDigit =
      std::any_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; });
  return tfDateChars && tfDigit ? nClose + 1 : 0;
}

std::size_t prinWordEnd(const std::string& s, std::size_t i) {
  while (i < s.size() && pritfIdentChar(s[i])) ++i;
  if (i < s.size() && pritfTypeChar(s[i])) ++i;
  return i;
}

// A Rem statement is a comment like an apostrophe: it starts a statement (the line, a
// line number or a colon stands before it).
bool pritfRemAt(const std::string& s, std::size_t nBegin, std::size_t nEnd,
                const std::vector<Token>& tokens) {
  if (nEnd - nBegin != 3 ||
      !platform::equalsNoCase(std::string_view(s).substr(nBegin, nEnd - nBegin), "Rem")) {
    return false;
  }
  if (tokens.empty() || tokens.back().kind == Token::kColon) return true;
  const std::string_view sFirst =
      std::string_view(s).substr(tokens[0].nBegin, tokens[0].nEnd - tokens[0].nBegin);
  return tokens.size() == 1 &&
         std::all_of(sFirst.begin(), sFirst.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Room for the tokens of most lines, made at once.
constexpr std::size_t kTokensAtOnce = 32;

// The tokens of the line's code, up to its comment. False for an unclosed literal.
bool pritfTokenize(const std::string& s, std::vector<Token>& tokens) {
  tokens.reserve(kTokensAtOnce);
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    const unsigned char nClass = kClasses.of[static_cast<unsigned char>(c)];
    if (nClass == kBlank) {
      ++i;
    } else if (nClass == kIdent) {
      const std::size_t nEnd = prinWordEnd(s, i);
      if (pritfRemAt(s, i, nEnd, tokens)) return true;
      // A lone "_" is the continuation mark.
      if (nEnd - i != 1 || c != '_') tokens.push_back({Token::kWord, i, nEnd});
      i = nEnd;
    } else if (c == '\'') {
      return true;
    } else if (c == '"') {
      const std::size_t nEnd = prinStringEnd(s, i);
      if (nEnd == std::string::npos) return false;
      tokens.push_back({Token::kOther, i, nEnd});
      i = nEnd;
    } else if (c == '[') {
      const std::size_t nClose = s.find(']', i);
      if (nClose == std::string::npos) return false;
      tokens.push_back({Token::kOther, i, nClose + 1});
      i = nClose + 1;
    } else if (c == '#' && prinDateEnd(s, i) > 0) {
      tokens.push_back({Token::kOther, i, prinDateEnd(s, i)});
      i = tokens.back().nEnd;
    } else if (c == ':' && (i + 1 >= s.size() || s[i + 1] != '=')) {
      tokens.push_back({Token::kColon, i, i + 1});
      ++i;
    } else {
      const std::size_t nLength = c == ':' ? 2 : 1;
      tokens.push_back({Token::kOther, i, i + nLength});
      i += nLength;
    }
  }
  return true;
}

// Words that start statements or are otherwise reserved: followed by a colon they are
// not a line label.
constexpr const char* kReserved[] = {
    "Abs",      "AddressOf",  "And",        "Any",        "Array",   "As",     "ByRef",
    "ByVal",    "Call",       "Case",       "CBool",      "CByte",   "CCur",   "CDate",
    "CDbl",     "CDec",       "CInt",       "Circle",     "CLng",    "Close",  "Const",
    "CSng",     "CStr",       "CVar",       "CVErr",      "Date",    "Debug",  "Declare",
    "DefBool",  "DefByte",    "DefCur",     "DefDate",    "DefDbl",  "DefDec", "DefInt",
    "DefLng",   "DefObj",     "DefSng",     "DefStr",     "DefVar",  "Dim",    "Do",
    "DoEvents", "Each",       "Else",       "ElseIf",     "Empty",   "End",    "EndIf",
    "Enum",     "Eqv",        "Erase",      "Error",      "Event",   "Exit",   "False",
    "Fix",      "For",        "Friend",     "Function",   "Get",     "Global", "GoSub",
    "GoTo",     "If",         "Imp",        "Implements", "In",      "Input",  "InputB",
    "Int",      "Is",         "LBound",     "Len",        "LenB",    "Let",    "Like",
    "Lock",     "Loop",       "LSet",       "Me",         "Mod",     "New",    "Next",
    "Not",      "Nothing",    "Null",       "On",         "Open",    "Option", "Optional",
    "Or",       "ParamArray", "Preserve",   "Print",      "Private", "PSet",   "Public",
    "Put",      "RaiseEvent", "ReDim",      "Rem",        "Resume",  "Return", "RSet",
    "Scale",    "Seek",       "Select",     "Set",        "Sgn",     "Shared", "Spc",
    "Static",   "Stop",       "String",     "Sub",        "Tab",     "Then",   "To",
    "True",     "Type",       "TypeOf",     "UBound",     "Unlock",  "Until",  "Wend",
    "While",    "With",       "WithEvents", "Write",      "Xor"};

constexpr std::size_t kLongestReserved = 16;

constexpr bool pritfReservedWordsFit() {
  for (const char* sWord : kReserved) {
    if (std::char_traits<char>::length(sWord) > kLongestReserved) return false;
  }
  return true;
}
static_assert(pritfReservedWordsFit(), "a reserved word is longer than the lookup takes");

// The reserved words in lower case, in a table looked up by a hash of the word: one
// probe or two instead of a comparison with each.
class ReservedWords {
 public:
  ReservedWords() {
    for (const char* sWord : kReserved) {
      const std::string sLower = platform::sLower(sWord);
      nLongest_ = std::max(nLongest_, sLower.size());
      std::size_t n = prinHash(sLower);
      while (!slots_[n].empty()) n = (n + 1) % kSlots;
      slots_[n] = sLower;
    }
  }

  [[nodiscard]] bool tfHolds(std::string_view sWord) const {
    if (sWord.size() > nLongest_) return false;
    char folded[kLongestReserved];
    for (std::size_t i = 0; i < sWord.size(); ++i) folded[i] = platform::toLower(sWord[i]);
    const std::string_view sKey(folded, sWord.size());
    for (std::size_t n = prinHash(sKey);; n = (n + 1) % kSlots) {
      if (slots_[n].empty()) return false;
      if (slots_[n] == sKey) return true;
    }
  }

 private:
  static constexpr std::size_t kSlots = 512;  // a few times the words: short probe runs
  static std::size_t prinHash(std::string_view sKey) {
    std::size_t nHash = 2166136261U;
    for (const char c : sKey) nHash = ((nHash ^ static_cast<unsigned char>(c)) * 16777619U);
    return nHash % kSlots;
  }

  std::array<std::string, kSlots> slots_;
  std::size_t nLongest_ = 0;
};

bool pritfReservedWord(std::string_view sWord) {
  static const ReservedWords kWords;
  return kWords.tfHolds(sWord);
}

class Parser {
 public:
  Parser(const std::string& s, const std::vector<Token>& tokens, InLineExit& out)
      : s_(s), tokens_(tokens), out_(out) {}

  bool parse() {
    std::size_t i = 0;
    if (i < tokens_.size() && tfAllDigits(i)) ++i;  // line number
    if (tfLabelAt(i)) {
      out_.tfLabel = true;
      out_.nLabelEnd = tokens_[i + 1].nEnd;
      i += 2;
    }
    return parseList(i);
  }

  void splitStatements(StatementLine& line) const {
    std::size_t i = 0;
    if (i < tokens_.size() && tfAllDigits(i)) line.nCodeBegin = tokens_[i++].nEnd;
    if (tfLabelAt(i)) {
      line.nCodeBegin = tokens_[i + 1].nEnd;
      i += 2;
    }
    for (;;) {
      while (i < tokens_.size() && tokens_[i].kind == Token::kColon) ++i;
      if (i >= tokens_.size()) return;
      std::size_t j = i;
      // A single-line If holds the rest of the line, its colons included.
      const bool tfIf = tfWord(i, "If");
      while (j < tokens_.size() && (tfIf || tokens_[j].kind != Token::kColon)) ++j;
      line.statements.push_back({tokens_[i].nBegin, tokens_[j - 1].nEnd});
      i = j;
    }
  }

 private:
  [[nodiscard]] std::string_view text(std::size_t i) const {
    // Tokens lie within the line.
    return {s_.data() + tokens_[i].nBegin, tokens_[i].nEnd - tokens_[i].nBegin};
  }
  [[nodiscard]] bool tfWord(std::size_t i, std::string_view sWord) const {
    return i < tokens_.size() && tokens_[i].kind == Token::kWord &&
           platform::equalsNoCase(text(i), sWord);
  }
  [[nodiscard]] bool tfAllDigits(std::size_t i) const {
    const std::string_view t = text(i);
    return tokens_[i].kind == Token::kWord &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  [[nodiscard]] bool tfLabelAt(std::size_t i) const {
    if (i + 1 >= tokens_.size() || tokens_[i].kind != Token::kWord) return false;
    if (tokens_[i + 1].kind != Token::kColon) return false;
    const std::string_view t = text(i);
    const bool tfLetterFirst =
        pritfIdentChar(t.front()) && t.front() != '_' && !(t.front() >= '0' && t.front() <= '9');
    return tfLetterFirst && !pritfTypeChar(t.back()) && !pritfReservedWord(t);
  }
  [[nodiscard]] bool tfExitAt(std::size_t i) const {
    return tfWord(i, "Exit") &&
           (tfWord(i + 1, "Sub") || tfWord(i + 1, "Function") || tfWord(i + 1, "Property"));
  }
  // An Else anywhere behind a single-line If's Then puts the exit into an Else part.
  [[nodiscard]] bool tfElseFrom(std::size_t i) const {
    for (; i < tokens_.size(); ++i) {
      if (tfWord(i, "Else") || tfWord(i, "ElseIf")) return true;
    }
    return false;
  }

 public:
  // Items from token i up to an Else or the end of the line. A single-line If holds the
  // rest of the line (its Else included); false for a block If or an ElseIf.
  bool itemsTo(std::size_t& i, std::vector<LineItem>& out, int& nExits) const {
    for (;;) {
      while (i < tokens_.size() && tokens_[i].kind == Token::kColon) ++i;
      if (i >= tokens_.size() || tfWord(i, "Else")) return true;
      if (tfWord(i, "ElseIf")) return false;
      if (tfWord(i, "If")) return ifItem(i, out, nExits);
      std::size_t j = i;
      while (j < tokens_.size() && tokens_[j].kind != Token::kColon && !tfWord(j, "Else")) ++j;
      LineItem item;
      item.range = {tokens_[i].nBegin, tokens_[j - 1].nEnd};
      item.tfExit = j - i == 2 && tfExitAt(i);
      if (item.tfExit) ++nExits;
      out.push_back(std::move(item));
      i = j;
    }
  }

  bool ifItem(std::size_t& i, std::vector<LineItem>& out, int& nExits) const {
    std::size_t t = i + 1;
    while (t < tokens_.size() && !tfWord(t, "Then")) ++t;
    if (t + 1 >= tokens_.size()) return false;
    LineItem item;
    item.tfIf = true;
    item.range = {tokens_[i].nBegin, tokens_[t].nEnd};
    i = t + 1;
    if (!itemsTo(i, item.thenPart, nExits) || item.thenPart.empty()) return false;
    if (i < tokens_.size()) {
      item.tfElse = true;
      ++i;
      if (!itemsTo(i, item.elsePart, nExits)) return false;
    }
    out.push_back(std::move(item));
    return true;
  }

  bool parseWithElse(ExitWithElse& p) const {
    if (tokens_.empty()) return false;
    std::size_t i = 0;
    if (tfAllDigits(i)) p.nCodeBegin = tokens_[i++].nEnd;
    if (tfLabelAt(i)) {
      p.tfLabelOnly = p.nCodeBegin == 0;
      p.nCodeBegin = tokens_[i + 1].nEnd;
      i += 2;
    }
    p.nCodeEnd = tokens_.back().nEnd;
    int nExits = 0;
    if (!itemsTo(i, p.items, nExits) || i < tokens_.size() || nExits == 0) return false;
    // A lone exit, or statements ending in one, are the simpler shape's.
    return !(p.items.back().tfExit && nExits == 1);
  }

 private:
  bool parseList(std::size_t i) {
    out_.levels.emplace_back();
    for (;;) {
      while (i < tokens_.size() && tokens_[i].kind == Token::kColon) ++i;
      if (i >= tokens_.size()) return false;
      if (tfWord(i, "If")) return parseIf(i);
      std::size_t j = i;
      while (j < tokens_.size() && tokens_[j].kind != Token::kColon) ++j;
      if (j == tokens_.size()) {
        out_.nExitBegin = tokens_[i].nBegin;
        return j - i == 2 && tfExitAt(i);
      }
      out_.levels.back().push_back({tokens_[i].nBegin, tokens_[j - 1].nEnd});
      i = j;
    }
  }

  bool parseIf(std::size_t i) {
    std::size_t t = i + 1;
    while (t < tokens_.size() && !tfWord(t, "Then")) ++t;
    if (t >= tokens_.size() || tfElseFrom(t + 1)) return false;
    out_.ifs.push_back({tokens_[i].nBegin, tokens_[t].nEnd});
    return parseList(t + 1);
  }

  const std::string& s_;
  const std::vector<Token>& tokens_;
  InLineExit& out_;
};

// The tokens of the line being read: one list, its room kept from line to line.
std::vector<Token>& priTokenList() {
  thread_local std::vector<Token> tokens;
  tokens.clear();
  return tokens;
}

}  // namespace

bool tfSplitStatements(const std::string& sRawLine, StatementLine& parsed) {
  parsed = StatementLine{};
  std::vector<Token>& tokens = priTokenList();
  if (!pritfTokenize(sRawLine, tokens)) return false;
  InLineExit unused;
  Parser(sRawLine, tokens, unused).splitStatements(parsed);
  return true;
}

bool tfParseExitWithElse(const std::string& sRawLine, ExitWithElse& parsed) {
  parsed = ExitWithElse{};
  std::vector<Token>& tokens = priTokenList();
  if (!pritfTokenize(sRawLine, tokens)) return false;
  InLineExit unused;
  return Parser(sRawLine, tokens, unused).parseWithElse(parsed);
}

bool tfParseInLineExit(const std::string& sRawLine, InLineExit& parsed) {
  // Anew, but with the room of its lists kept: a parse reused from line to line allocates
  // only for shapes longer than any before.
  parsed.tfLabel = false;
  parsed.nLabelEnd = 0;
  parsed.levels.clear();
  parsed.ifs.clear();
  parsed.nExitBegin = 0;
  std::vector<Token>& tokens = priTokenList();
  if (!pritfTokenize(sRawLine, tokens)) return false;
  return Parser(sRawLine, tokens, parsed).parse();
}

}  // namespace rigproc
