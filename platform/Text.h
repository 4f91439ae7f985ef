#pragma once
// Text is bytes in the ANSI code page (Windows-1252). Nothing here re-encodes: case
// folding touches ASCII letters and the Windows-1252 accented letters only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace platform {

namespace detail {

// Windows-1252 letters outside the Latin-1 block: Š/š, Œ/œ, Ž/ž, Ÿ/ÿ.
constexpr unsigned char kUpperExtra[] = {0x8A, 0x8C, 0x8E, 0x9F};
constexpr unsigned char kLowerExtra[] = {0x9A, 0x9C, 0x9E, 0xFF};

constexpr char priFoldUpper(unsigned char u) {
  const char c = static_cast<char>(u);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // 0xF7 is the division sign and has no upper-case form.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  for (std::size_t i = 0; i < std::size(kLowerExtra); ++i) {
    if (u == kLowerExtra[i]) return static_cast<char>(kUpperExtra[i]);
  }
  return c;
}

constexpr char priFoldLower(unsigned char u) {
  const char c = static_cast<char>(u);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  // 0xD7 is the multiplication sign and has no lower-case form.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  for (std::size_t i = 0; i < std::size(kUpperExtra); ++i) {
    if (u == kUpperExtra[i]) return static_cast<char>(kLowerExtra[i]);
  }
  return c;
}

// Each byte's other-case form, worked out once: the folds run for every byte of a module,
// and inline, as most comparisons end at their first byte.
struct CaseTables {
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};
  constexpr CaseTables() {
    for (int i = 0; i < 256; ++i) {
      upper[i] = priFoldUpper(static_cast<unsigned char>(i));
      lower[i] = priFoldLower(static_cast<unsigned char>(i));
    }
  }
};

inline constexpr CaseTables kCase;

}  // namespace detail

[[nodiscard]] inline char toUpper(char c) noexcept {
  return detail::kCase.upper[static_cast<unsigned char>(c)];
}
[[nodiscard]] inline char toLower(char c) noexcept {
  return detail::kCase.lower[static_cast<unsigned char>(c)];
}
[[nodiscard]] std::string sUpper(std::string_view text);
[[nodiscard]] std::string sLower(std::string_view text);
[[nodiscard]] inline bool equalsNoCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && toLower(a[i]) != toLower(b[i])) return false;
  }
  return true;
}
// Position of the first occurrence of needle at or after from, or npos; letter case ignored.
[[nodiscard]] std::size_t findNoCase(std::string_view hay, std::string_view needle,
                                     std::size_t from = 0) noexcept;
// Position of the first ASCII letter `letter` (in either case) at or after from, or npos;
// eight bytes at a time, for a test that most lines fail.
[[nodiscard]] std::size_t findAsciiLetterNoCase(std::string_view hay, char letter,
                                                std::size_t from = 0) noexcept;
// A text looked for in many others, letter case aside: what findNoCase does, with the
// choice of the byte to look for first made once.
class CaselessFinder {
 public:
  explicit CaselessFinder(std::string_view needle = {});
  [[nodiscard]] std::size_t find(std::string_view hay, std::size_t from = 0) const noexcept;

 private:
  std::string needle_;
  std::size_t nAnchor_ = 0;
};
// The pairs of neighbouring bytes a text holds, letter case aside, hashed into a set of
// 64: a text cannot hold another (nor match a pattern that needs it) when it lacks one
// of that one's pairs. One pass builds it, so a line's set serves many tests.
class BytePairs {
 public:
  BytePairs() = default;
  explicit BytePairs(std::string_view text) noexcept;
  // Every pair of part stands in this set (perhaps as another pair of the same hash).
  [[nodiscard]] bool tfMayHold(const BytePairs& part) const noexcept {
    return (part.bits_ & ~bits_) == 0;
  }

 private:
  std::uint64_t bits_ = 0;
};
// Trims blanks (the space character only; tabs stay).
[[nodiscard]] std::string_view trimBlanks(std::string_view text) noexcept;
[[nodiscard]] std::string_view trimLeftBlanks(std::string_view text) noexcept;
[[nodiscard]] std::string_view trimRightBlanks(std::string_view text) noexcept;
// Position of the first CR or LF at or after from, or text.size(): one pass for both.
[[nodiscard]] std::size_t findLineBreak(std::string_view text, std::size_t from) noexcept;

// Between a Windows-1252 byte and the character it stands for, for text shown or taken
// from outside. The five bytes the code page leaves unassigned stand for the C1 controls
// of the same number, so no byte is lost; a character the code page lacks becomes "?".
[[nodiscard]] char32_t unicodeFromAnsi(unsigned char c) noexcept;
[[nodiscard]] char ansiFromUnicode(char32_t u) noexcept;
// UTF-8 text (from the C library in a UTF-8 locale) in the ANSI code page.
[[nodiscard]] std::string sAnsiFromUtf8(std::string_view text);

}  // namespace platform
