#pragma once
// Text and line-list operations. No error handler of their own: an error raised here
// (6 "Overflow" for texts or lists beyond the 16-bit limits) reaches the caller's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "support/LineList.h"

[[nodiscard]] std::string text_sReplace(const std::string& text, const std::string& find,
                                        const std::string& replacement);
[[nodiscard]] std::string text_sReplaceEx(const std::string& text, const std::string& find,
                                          const std::string& replacement, bool tfCaseSensitive);
void text_Split(const std::string& text, const std::string& delimiter, LineList& list);
void list_DeleteLines(LineList& list, int& nStart, int& nCount);
void list_InsertLines(LineList& list, int& nStart, int nCount);

// VB "Like" matching, letter case ignored: "?" one character, "*" any run, "#" one
// digit, "[abc]", "[a-z]" and "[!...]" character lists. A malformed list raises 93
// "Invalid pattern string".
[[nodiscard]] bool text_tfLike(const std::string& text, const std::string& pattern);

// A "Like" pattern prepared once for many texts. Matching follows every partial match at
// once, one step per character, so its time is linear in the text's length whatever
// the pattern.
class LikePattern {
 public:
  // A malformed pattern is kept and raises 93 at each match, as text_tfLike does.
  explicit LikePattern(const std::string& pattern);
  [[nodiscard]] bool tfMatches(std::string_view text) const;
  [[nodiscard]] const std::string& sPattern() const noexcept { return sPattern_; }
  // The pattern is plain text (no wildcard, list or escape): it matches only a text equal
  // to it, letter case aside.
  [[nodiscard]] bool tfPlain() const noexcept { return tfValid_ && sRequired_ == sPattern_; }
  // The pattern's own text stands in text (letter case aside), as plain text.
  [[nodiscard]] bool tfTextIn(std::string_view text) const noexcept {
    return patternFinder_.find(text) != std::string_view::npos;
  }
  // False when a text with these byte pairs can neither hold the pattern's own text nor
  // match it: most lines are told so without a search. A malformed pattern always may (its
  // match raises).
  [[nodiscard]] bool tfMayFire(const platform::BytePairs& textPairs) const noexcept {
    return textPairs.tfMayHold(patternPairs_) || !tfValid_ || textPairs.tfMayHold(requiredPairs_);
  }

 private:
  std::string sPattern_;
  bool tfValid_ = true;
  std::size_t nWords_ = 1;             // 64-bit words per set of states
  std::size_t nFinal_ = 0;             // the state reached when every token matched
  std::vector<std::uint64_t> accept_;  // per byte: the states that byte may enter
  std::vector<std::uint64_t> loop_;    // states a star lets stay on any byte
  std::string sRequired_;              // plain bytes every matching text holds
  platform::CaselessFinder patternFinder_;
  platform::CaselessFinder requiredFinder_;
  platform::BytePairs patternPairs_;
  platform::BytePairs requiredPairs_;
};
