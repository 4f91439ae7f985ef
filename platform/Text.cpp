#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {
namespace {

using detail::kCase;

// How often each byte turns up in VB source, roughly (higher: more often); letters rank
// alike in both cases. The rarest byte of a search text is the one looked for first.
constexpr std::array<unsigned char, 256> priByteRanks() {
  std::array<unsigned char, 256> rank{};
  for (int c = 0; c < 256; ++c) rank[c] = 1;   // control and non-ASCII bytes: rare
  for (int c = 33; c < 127; ++c) rank[c] = 8;  // punctuation
  for (int c = '0'; c <= '9'; ++c) rank[c] = 20;
  const char* const letters = "etaoinsrhldcumfpgwybvkxjqz";  // most frequent first
  for (int i = 0; letters[i] != 0; ++i) {
    const auto r = static_cast<unsigned char>(120 - 4 * i);
    rank[static_cast<unsigned char>(letters[i])] = r;
    rank[static_cast<unsigned char>(letters[i] - 32)] = r;
  }
  rank[' '] = 200;
  for (const char c : {'(', ')', '.', ',', '=', '"', '\''})
    rank[static_cast<unsigned char>(c)] = 30;
  return rank;
}

constexpr std::array<unsigned char, 256> kByteRank = priByteRanks();

// The next byte c at or after pos (up to last), or nullptr; next is the last answer, kept so
// that a byte found far ahead is not searched for again.
const char* prisNextByte(const char* next, const char* pos, const char* last, char c) noexcept {
  if (next == nullptr) return nullptr;
  if (next < pos) next = pos;
  if (*next == c) return next;
  return static_cast<const char*>(std::memchr(next, c, static_cast<std::size_t>(last - next) + 1));
}

}  // namespace

std::string sUpper(std::string_view text) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(), toUpper);
  return s;
}

std::string sLower(std::string_view text) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(), toLower);
  return s;
}

namespace {

// Where needle first stands in hay at or after from, letter case aside, found by looking
// for its byte at nAnchor (in either case) with memchr and comparing each place whole.
std::size_t prinFindAnchored(std::string_view hay, std::string_view needle, std::size_t from,
                             std::size_t nAnchor) noexcept {
  if (from > hay.size() || needle.size() > hay.size() - from) return std::string_view::npos;
  if (needle.empty()) return from;
  const char first = toLower(needle[nAnchor]);
  const char other = toLower(toUpper(first)) == first ? toUpper(first) : first;
  const char* const begin = hay.data();
  const char* const last = begin + (hay.size() - needle.size()) + nAnchor;  // last anchor place
  const char* nextFirst = begin + from + nAnchor;
  const char* nextOther = other == first ? nullptr : nextFirst;
  for (const char* pos = begin + from + nAnchor; pos <= last;) {
    nextFirst = prisNextByte(nextFirst, pos, last, first);
    nextOther = prisNextByte(nextOther, pos, last, other);
    const char* candidate = nextFirst;
    if (nextOther != nullptr && (candidate == nullptr || nextOther < candidate)) {
      candidate = nextOther;
    }
    if (candidate == nullptr) break;
    const char* const start = candidate - nAnchor;
    if (equalsNoCase(std::string_view(start, needle.size()), needle)) {
      return static_cast<std::size_t>(start - begin);
    }
    pos = candidate + 1;
  }
  return std::string_view::npos;
}

// The needle's rarest byte: the one looked for first.
std::size_t prinAnchor(std::string_view needle) noexcept {
  std::size_t nAnchor = 0;
  for (std::size_t i = 1; i < needle.size(); ++i) {
    if (kByteRank[static_cast<unsigned char>(needle[i])] <
        kByteRank[static_cast<unsigned char>(needle[nAnchor])]) {
      nAnchor = i;
    }
  }
  return nAnchor;
}

}  // namespace

std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from) noexcept {
  return prinFindAnchored(hay, needle, from, prinAnchor(needle));
}

std::size_t findAsciiLetterNoCase(std::string_view hay, char letter, std::size_t from) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  // An ASCII letter's two cases differ in bit 5 alone, and no other byte joins them there.
  const auto lower = static_cast<unsigned char>(letter | 0x20);
  const std::uint64_t wanted = kOnes * lower;
  const std::size_t size = hay.size();
  std::size_t i = from;
  while (i + 8 <= size) {
    std::uint64_t word = 0;
    std::memcpy(&word, hay.data() + i, 8);
    const std::uint64_t diff = (word | (kOnes * 0x20)) ^ wanted;  // a zero byte where it stands
    if (((diff - kOnes) & ~diff & kHighBits) == 0) {
      i += 8;
      continue;
    }
    for (const std::size_t end = i + 8; i < end; ++i) {
      if ((static_cast<unsigned char>(hay[i]) | 0x20) == lower) return i;
    }
  }
  if (i >= size) return std::string_view::npos;
  if (size >= 8) {
    // The last eight bytes, those before i masked off: most often none of them is it.
    std::uint64_t word = 0;
    std::memcpy(&word, hay.data() + size - 8, 8);
    const std::uint64_t diff = (word | (kOnes * 0x20)) ^ wanted;
    const std::uint64_t found = (diff - kOnes) & ~diff & kHighBits;
    if ((found >> (8 * (i - (size - 8)))) == 0) return std::string_view::npos;
  }
  for (; i < size; ++i) {
    if ((static_cast<unsigned char>(hay[i]) | 0x20) == lower) return i;
  }
  return std::string_view::npos;
}

CaselessFinder::CaselessFinder(std::string_view needle)
    : needle_(needle), nAnchor_(prinAnchor(needle)) {}

std::size_t CaselessFinder::find(std::string_view hay, std::size_t from) const noexcept {
  return prinFindAnchored(hay, needle_, from, nAnchor_);
}

namespace {

// A pair's hash: a scrambled value of its first byte's folded form against another of its
// second byte's, in the low six bits, so that the pairs of letters spread over them all.
constexpr unsigned char prinPairHash(unsigned char first, unsigned char second) {
  const auto foldedFirst =
      static_cast<std::uint32_t>(static_cast<unsigned char>(kCase.lower[first]));
  const auto foldedSecond =
      static_cast<std::uint32_t>(static_cast<unsigned char>(kCase.lower[second]));
  const auto hashFirst = static_cast<unsigned char>((foldedFirst * 0x9E3779B1U) >> 24);
  const auto hashSecond = static_cast<unsigned char>(((foldedSecond + 0x5A) * 0x85EBCA6BU) >> 24);
  return static_cast<unsigned char>((hashFirst ^ hashSecond) & 63);
}

// Every pair's hash, indexed by the pair as two bytes read at once (the first byte low):
// a line's set takes one look-up per byte.
struct PairTable {
  std::array<unsigned char, 65536> hash{};
  constexpr PairTable() {
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        hash[static_cast<std::size_t>(first | (second << 8))] =
            prinPairHash(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
      }
    }
  }
};

// Made at first use: the table is too large for every compiler to work out while compiling.
const PairTable& priPairs() noexcept {
  static const PairTable table;
  return table;
}

std::size_t prinPairAt(const unsigned char* p) noexcept {
  return static_cast<std::size_t>(p[0] | (p[1] << 8));
}

}  // namespace

BytePairs::BytePairs(std::string_view text) noexcept {
  if (text.size() < 2) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const last = p + text.size() - 1;  // the last pair's first byte
  const auto& hash = priPairs().hash;
  std::uint64_t bits = 0;
  for (; last - p >= 8; p += 8) {
    for (int k = 0; k < 8; ++k) bits |= std::uint64_t{1} << hash[prinPairAt(p + k)];
  }
  for (; p != last; ++p) bits |= std::uint64_t{1} << hash[prinPairAt(p)];
  bits_ = bits;
}

std::string_view trimLeftBlanks(std::string_view text) noexcept {
  const auto pos = text.find_first_not_of(' ');
  return pos == std::string_view::npos ? std::string_view{} : text.substr(pos);
}

std::string_view trimRightBlanks(std::string_view text) noexcept {
  const auto pos = text.find_last_not_of(' ');
  return pos == std::string_view::npos ? std::string_view{} : text.substr(0, pos + 1);
}

std::size_t findLineBreak(std::string_view text, std::size_t from) noexcept {
  const std::size_t size = text.size();
  std::size_t i = from;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  for (; i < size; ++i) {
    if (text[i] == '\n' || text[i] == '\r') return i;
  }
  return size;
}

std::string_view trimBlanks(std::string_view text) noexcept {
  return trimRightBlanks(trimLeftBlanks(text));
}

namespace {

// 0x80 to 0x9F; 0 marks the five codes Windows-1252 leaves unassigned.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t unicodeFromAnsi(unsigned char c) noexcept {
  if (c < 0x80 || c > 0x9F) return c;
  const char16_t u = kHighControls[c - 0x80];
  return u != 0 ? u : c;
}

char ansiFromUnicode(char32_t u) noexcept {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == u) return static_cast<char>(0x80 + i);
  }
  if (u >= 0x80 && u <= 0x9F) return static_cast<char>(u);
  return '?';
}

std::string sAnsiFromUtf8(std::string_view text) {
  std::string sAnsi;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int nMore = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t u = nMore == 0 ? lead : lead & (0x3F >> nMore);
    for (int k = 1; k <= nMore && i + k < text.size(); ++k) {
      u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    sAnsi += ansiFromUnicode(u);
    i += static_cast<std::size_t>(nMore) + 1;
  }
  return sAnsi;
}

}  // namespace platform
