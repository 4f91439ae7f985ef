#pragma once
// Text is bytes in the ANSI code page (Windows-1252). Nothing here re-encodes: case
// folding touches ASCII letters and the Windows-1252 accented letters only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] char toUpper(char c) noexcept;
[[nodiscard]] char toLower(char c) noexcept;
[[nodiscard]] std::string sUpper(std::string_view text);
[[nodiscard]] std::string sLower(std::string_view text);
[[nodiscard]] bool equalsNoCase(std::string_view a, std::string_view b) noexcept;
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
// 256: a text cannot hold another (nor match a pattern that needs it) when it lacks one
// of that one's pairs. One pass builds it, so a line's set serves many tests.
class BytePairs {
 public:
  BytePairs() = default;
  explicit BytePairs(std::string_view text) noexcept;
  // Every pair of part stands in this set (perhaps as another pair of the same hash).
  [[nodiscard]] bool tfMayHold(const BytePairs& part) const noexcept {
    return ((part.bits_[0] & ~bits_[0]) | (part.bits_[1] & ~bits_[1]) |
            (part.bits_[2] & ~bits_[2]) | (part.bits_[3] & ~bits_[3])) == 0;
  }

 private:
  std::array<std::uint64_t, 4> bits_{};
};
// Trims blanks (the space character only; tabs stay).
[[nodiscard]] std::string_view trimBlanks(std::string_view text) noexcept;
[[nodiscard]] std::string_view trimLeftBlanks(std::string_view text) noexcept;
[[nodiscard]] std::string_view trimRightBlanks(std::string_view text) noexcept;

// Between a Windows-1252 byte and the character it stands for, for text shown or taken
// from outside. The five bytes the code page leaves unassigned stand for the C1 controls
// of the same number, so no byte is lost; a character the code page lacks becomes "?".
[[nodiscard]] char32_t unicodeFromAnsi(unsigned char c) noexcept;
[[nodiscard]] char ansiFromUnicode(char32_t u) noexcept;
// UTF-8 text (from the C library in a UTF-8 locale) in the ANSI code page.
[[nodiscard]] std::string sAnsiFromUtf8(std::string_view text);

}  // namespace platform
