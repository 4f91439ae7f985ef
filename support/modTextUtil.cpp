#include "support/modTextUtil.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/Text.h"
#include "platform/VbError.h"

namespace {

constexpr int kErrInvalidPattern = 93;  // "Invalid pattern string"

bool priIsBlanksOnly(const std::string& text) {
  return platform::trimBlanks(text).empty();
}

// One element of a "Like" pattern; every kind but Star stands for exactly one character.
struct LikeToken {
  enum Kind { Literal, AnyChar, Digit, Star, CharList };
  explicit LikeToken(Kind k, char c = 0) : kind(k), literal(c) {}
  Kind kind;
  char literal;
  bool tfNegated = false;
  std::string ranges;  // pairs of low and high bytes
};

bool priByteInRange(char c, char low, char high) {
  const auto u = static_cast<unsigned char>(c);
  return static_cast<unsigned char>(low) <= u && u <= static_cast<unsigned char>(high);
}

bool priInCharList(const LikeToken& token, char c) {
  const char upper = platform::toUpper(c);
  const char lower = platform::toLower(c);
  for (std::size_t i = 0; i + 1 < token.ranges.size(); i += 2) {
    const char low = token.ranges[i];
    const char high = token.ranges[i + 1];
    if (priByteInRange(c, low, high) || priByteInRange(upper, low, high) ||
        priByteInRange(lower, low, high)) {
      return true;
    }
  }
  return false;
}

bool priTokenMatches(const LikeToken& token, char c) {
  switch (token.kind) {
    case LikeToken::Literal:
      return platform::toUpper(c) == platform::toUpper(token.literal);
    case LikeToken::AnyChar:
      return true;
    case LikeToken::Digit:
      return c >= '0' && c <= '9';
    case LikeToken::CharList:
      return priInCharList(token, c) != token.tfNegated;
    case LikeToken::Star:
      break;
  }
  return false;
}

// The body of a "[...]" list (between the brackets) as low/high byte pairs. A "-" first
// or last stands for itself; between two characters it makes a range, which must ascend.
std::string priParseRanges(const std::string& body) {
  std::string ranges;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char low = body[i];
    char high = low;
    if (i + 2 < body.size() && body[i + 1] == '-') {
      high = body[i + 2];
      i += 2;
      if (static_cast<unsigned char>(low) > static_cast<unsigned char>(high)) {
        vb::raise(kErrInvalidPattern);
      }
    }
    ranges += low;
    ranges += high;
  }
  return ranges;
}

// Reads the list that opens at pattern[pos] ("["); pos ends behind its "]". An empty
// list "[]" stands for no character at all and gives no token.
void priParseCharList(const std::string& pattern, std::size_t& pos,
                      std::vector<LikeToken>& tokens) {
  const std::size_t close = pattern.find(']', pos + 1);
  if (close == std::string::npos) vb::raise(kErrInvalidPattern);
  std::string body = pattern.substr(pos + 1, close - pos - 1);
  pos = close + 1;
  if (body.empty()) return;
  LikeToken token(LikeToken::CharList);
  if (body[0] == '!') {
    token.tfNegated = true;
    body.erase(0, 1);
  }
  token.ranges = priParseRanges(body);
  tokens.push_back(std::move(token));
}

std::vector<LikeToken> priParsePattern(const std::string& pattern) {
  std::vector<LikeToken> tokens;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const char c = pattern[pos];
    if (c == '[') {
      priParseCharList(pattern, pos, tokens);
      continue;
    }
    if (c == '*') {
      // A run of stars matches what one star matches.
      if (tokens.empty() || tokens.back().kind != LikeToken::Star) {
        tokens.emplace_back(LikeToken::Star);
      }
    } else if (c == '?') {
      tokens.emplace_back(LikeToken::AnyChar);
    } else if (c == '#') {
      tokens.emplace_back(LikeToken::Digit);
    } else {
      tokens.emplace_back(LikeToken::Literal, c);
    }
    ++pos;
  }
  return tokens;
}

}  // namespace

std::string text_sReplace(const std::string& text, const std::string& find,
                          const std::string& replacement) {
  return text_sReplaceEx(text, find, replacement, true);
}

std::string text_sReplaceEx(const std::string& text, const std::string& find,
                            const std::string& replacement, bool tfCaseSensitive) {
  text_CheckLength(text);
  text_CheckLength(find);
  text_CheckLength(replacement);
  if (text.empty() || find.empty() || text.size() < find.size()) return text;
  const auto findFrom = [&](std::size_t from) {
    return tfCaseSensitive ? text.find(find, from) : platform::findNoCase(text, find, from);
  };
  std::size_t pos = findFrom(0);
  if (pos == std::string::npos) return text;
  std::string result;
  std::size_t done = 0;  // text before this is in result
  for (; pos != std::string::npos; pos = findFrom(done)) {
    result.append(text, done, pos - done).append(replacement);
    done = pos + find.size();
  }
  return result.append(text, done, std::string::npos);
}

void text_Split(const std::string& text, const std::string& delimiter, LineList& list) {
  text_CheckLength(text);
  text_CheckLength(delimiter);
  LineList pieces;
  if (delimiter.empty() || delimiter.size() >= text.size()) {
    pieces.append(text);
    list = std::move(pieces);
    return;
  }
  const bool tfBlankDelimiter = priIsBlanksOnly(delimiter);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t found = text.find(delimiter, pos);
    std::string piece = text.substr(pos, found == std::string::npos ? found : found - pos);
    if (!(tfBlankDelimiter && priIsBlanksOnly(piece))) pieces.append(std::move(piece));
    if (found == std::string::npos) break;
    pos = found + delimiter.size();
    // A delimiter at the very end adds no empty last piece.
    if (pos >= text.size()) break;
  }
  list = std::move(pieces);
}

void list_DeleteLines(LineList& list, int& nStart, int& nCount) {
  if (nCount <= 0) return;
  const int nUbound = list.ubound();
  if (nStart <= 0 || nStart > nUbound) return;
  if (nCount > nUbound - nStart + 1) nCount = nUbound - nStart + 1;
  for (int i = nStart + nCount; i <= nUbound; ++i) list[i - nCount] = std::move(list[i]);
  list.resize(nUbound - nCount);
}

void list_InsertLines(LineList& list, int& nStart, int nCount) {
  if (nCount <= 0) return;
  const int nUbound = list.ubound();
  if (nCount > kMaxLines - nUbound) vb::raise(vb::kErrOverflow);
  if (nStart <= 0 || nStart > nUbound) nStart = nUbound + 1;
  list.resize(nUbound + nCount);
  const auto first = list.begin() + (nStart - 1);  // begin() is line 1
  std::move_backward(first, list.begin() + nUbound, list.end());
  std::for_each(first, first + nCount, [](std::string& line) { line.clear(); });
}

bool text_tfLike(const std::string& text, const std::string& pattern) {
  return LikePattern(pattern).tfMatches(text);
}

// State s means "the first s tokens that are not stars have matched". A byte moves state s
// to s + 1 when token s takes it; a star between tokens keeps its state on any byte.
LikePattern::LikePattern(const std::string& pattern)
    : sPattern_(pattern), patternFinder_(pattern), patternPairs_(pattern) {
  std::vector<LikeToken> tokens;
  try {
    tokens = priParsePattern(pattern);
  } catch (const vb::VbError&) {
    tfValid_ = false;
    return;
  }
  std::size_t nTokens = 0;
  for (const LikeToken& token : tokens) nTokens += token.kind == LikeToken::Star ? 0 : 1;
  nFinal_ = nTokens;
  nWords_ = nTokens / 64 + 1;
  accept_.assign(256 * nWords_, 0);
  loop_.assign(nWords_, 0);
  // The longest run of plain bytes: a text without it cannot match, and most lines lack it.
  std::string sRun;
  for (const LikeToken& token : tokens) {
    if (token.kind == LikeToken::Literal) {
      sRun += token.literal;
    } else {
      if (sRun.size() > sRequired_.size()) sRequired_ = sRun;
      sRun.clear();
    }
  }
  if (sRun.size() > sRequired_.size()) sRequired_ = sRun;
  requiredFinder_ = platform::CaselessFinder(sRequired_);
  requiredPairs_ = platform::BytePairs(sRequired_);
  std::size_t nState = 0;
  for (const LikeToken& token : tokens) {
    const std::uint64_t bit = std::uint64_t{1} << ((nState + 1) % 64);
    if (token.kind == LikeToken::Star) {
      loop_[nState / 64] |= std::uint64_t{1} << (nState % 64);
      continue;
    }
    for (int c = 0; c < 256; ++c) {
      if (priTokenMatches(token, static_cast<char>(c)))
        accept_[c * nWords_ + (nState + 1) / 64] |= bit;
    }
    ++nState;
  }
}

bool LikePattern::tfMatches(std::string_view text) const {
  if (!tfValid_) vb::raise(kErrInvalidPattern);
  if (!sRequired_.empty() && requiredFinder_.find(text) == std::string_view::npos) {
    return false;
  }
  if (nWords_ == 1) {
    // The common case, one word of states, without the general loop's carries.
    std::uint64_t states = 1;
    for (const char c : text) {
      states = ((states << 1) & accept_[static_cast<unsigned char>(c)]) | (states & loop_[0]);
      if (states == 0) return false;
    }
    return (states >> nFinal_) & 1;
  }
  std::vector<std::uint64_t> states(nWords_, 0);
  states[0] = 1;
  for (const char c : text) {
    const std::uint64_t* accept = &accept_[static_cast<unsigned char>(c) * nWords_];
    std::uint64_t carry = 0;
    bool tfAny = false;
    for (std::size_t w = 0; w < nWords_; ++w) {
      const std::uint64_t next = states[w] >> 63;
      states[w] = (((states[w] << 1) | carry) & accept[w]) | (states[w] & loop_[w]);
      carry = next;
      tfAny = tfAny || states[w] != 0;
    }
    if (!tfAny) return false;
  }
  return (states[nFinal_ / 64] >> (nFinal_ % 64)) & 1;
}
