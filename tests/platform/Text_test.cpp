#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::toLower;
using platform::toUpper;

TEST(PlatformText, FoldsAsciiAndWindows1252LetterPairs) {
  struct Pair {
    unsigned char lower, upper;
  };
  const Pair pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xE9, 0xC9},
                        {0xF6, 0xD6}, {0xF8, 0xD8}, {0xFE, 0xDE}, {0x9A, 0x8A},
                        {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << std::hex << int(p.lower) << "/" << int(p.upper));
    EXPECT_EQ(toUpper(char(p.lower)), char(p.upper));
    EXPECT_EQ(toLower(char(p.upper)), char(p.lower));
    EXPECT_EQ(toUpper(char(p.upper)), char(p.upper));
    EXPECT_EQ(toLower(char(p.lower)), char(p.lower));
  }
}

TEST(PlatformText, LeavesOtherBytesAlone) {
  // Multiplication and division signs, sharp s, micro sign, euro sign, digits, controls.
  const unsigned char same[] = {0xD7, 0xF7, 0xDF, 0xB5, 0x80, '1', '@',
                                '[',  '`',  '{',  0x00, 0x8B, 0x9B};
  for (const unsigned char c : same) {
    SCOPED_TRACE(int(c));
    EXPECT_EQ(toUpper(char(c)), char(c));
    EXPECT_EQ(toLower(char(c)), char(c));
  }
}

TEST(PlatformText, StringFoldingAndComparison) {
  EXPECT_EQ(platform::sUpper("Caf\xE9 \x9Cuvre 1"), "CAF\xC9 \x8CUVRE 1");
  EXPECT_EQ(platform::sLower("\xC9T\xC9 \xD7 X"), "\xE9t\xE9 \xD7 x");
  EXPECT_TRUE(platform::equalsNoCase("\xC9t\xE9", "\xE9T\xC9"));
  EXPECT_FALSE(platform::equalsNoCase("abc", "abd"));
  EXPECT_FALSE(platform::equalsNoCase("abc", "ab"));
  EXPECT_TRUE(platform::equalsNoCase("", ""));
}

TEST(PlatformText, FindNoCase) {
  struct Case {
    const char* hay;
    const char* needle;
    std::size_t from;
    std::size_t expected;
  };
  constexpr auto npos = std::string_view::npos;
  const Case cases[] = {{"Exit Sub", "SUB", 0, 5},
                        {"abcABC", "abc", 1, 3},
                        {"abc", "", 0, 0},
                        {"abc", "", 3, 3},
                        {"abc", "x", 0, npos},
                        {"abc", "abcd", 0, npos},
                        {"abc", "a", 4, npos},
                        {"\xE9t\xE9", "\xC9", 1, 2},
                        // The rare byte is looked for first: it may stand anywhere in the
                        // needle, or too near either end of the text to make a match.
                        {"Len(x) = Len(y)", "LEN(Y)", 0, 9},
                        {"x_y x_Y", "X_y", 1, 4},
                        {"_Resize(", "Form_Resize(", 0, npos},
                        {"Form_Resize", "Form_Resize(", 0, npos},
                        {"a Form_Resize(", "form_resize(", 2, 2},
                        {"a Form_Resize(", "form_resize(", 3, npos}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hay) + " / " + c.needle);
    EXPECT_EQ(platform::findNoCase(c.hay, c.needle, c.from), c.expected);
    EXPECT_EQ(platform::CaselessFinder(c.needle).find(c.hay, c.from), c.expected);
  }
}

// Like compares upper-case forms and the searches lower-case ones; the byte-pair sets
// stand in for both, so the two foldings must join the same bytes.
TEST(PlatformText, UpperAndLowerFoldingJoinTheSameBytes) {
  std::string mismatches;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      if ((toUpper(char(a)) == toUpper(char(b))) != (toLower(char(a)) == toLower(char(b)))) {
        mismatches += std::to_string(a) + "/" + std::to_string(b) + " ";
      }
    }
  }
  EXPECT_EQ(mismatches, "");
}

// The word-at-a-time scan against the general search, on texts of every length around
// its eight-byte steps, the letter (in either case) at every place or nowhere, among
// bytes that differ from it in one bit.
TEST(PlatformText, FindAsciiLetterNoCaseAgreesWithTheGeneralSearch) {
  const std::string filler = "\xD8\xF8yhp8Y";
  for (std::size_t size = 0; size <= 20; ++size) {
    for (std::size_t place = 0; place <= size; ++place) {  // place == size: not there
      std::string hay;
      for (std::size_t i = 0; i < size; ++i) hay += filler[(i * 3) % 7];  // never x or X
      if (place < size) hay[place] = place % 2 == 0 ? 'X' : 'x';
      if (place + 5 < size) hay[place + 5] = 'x';
      for (std::size_t from = 0; from <= size + 1; ++from) {
        SCOPED_TRACE(testing::Message() << size << " " << place << " " << from);
        EXPECT_EQ(platform::findAsciiLetterNoCase(hay, 'x', from),
                  platform::findNoCase(hay, "x", from));
        EXPECT_EQ(platform::findAsciiLetterNoCase(hay, 'X', from),
                  platform::findNoCase(hay, "x", from));
      }
    }
  }
}

TEST(PlatformText, BytePairsRuleOutOnlyTextsThatCannotHoldThePart) {
  struct Case {
    const char* hay;
    const char* part;
  };
  const Case held[] = {{"  On Error GoTo Trap", "ON ERROR GOTO "},
                       {"x = \xE9t\xE9", "\xC9T\xC9"},
                       {"Sub Form_Resize()", "_resize("},
                       {"ab", "ab"},
                       {"a", "a"},  // a single byte has no pair: nothing to rule out
                       {"", ""},
                       {"s = \"it\"\"s\"", "\"\"s"}};
  for (const auto& c : held) {
    SCOPED_TRACE(std::string(c.hay) + " / " + c.part);
    ASSERT_NE(platform::findNoCase(c.hay, c.part), std::string_view::npos);
    EXPECT_TRUE(platform::BytePairs(c.hay).tfMayHold(platform::BytePairs(c.part)));
  }
  const Case lacking[] = {{"    nTotal = nTotal + 1", "On Error"},
                          {"Sub Form_Load()", "_Resize("},
                          {"ba", "ab"},
                          {"", "ab"}};
  for (const auto& c : lacking) {
    SCOPED_TRACE(std::string(c.hay) + " / " + c.part);
    EXPECT_FALSE(platform::BytePairs(c.hay).tfMayHold(platform::BytePairs(c.part)));
  }
}

// The set is built several bytes at a time: every pair, wherever it stands and however
// long the text, must be in it.
TEST(PlatformText, BytePairsHoldEveryPairOfTheText) {
  const std::string sSource = "If nIndex > 0 Then Exit Sub ' R\xC9SUM\xE9 \"q\"\"\" _\r\n\x9Ax";
  for (std::size_t nSize = 2; nSize <= sSource.size(); ++nSize) {
    for (std::size_t nStart = 0; nStart + nSize <= sSource.size(); nStart += 3) {
      const std::string sText = sSource.substr(nStart, nSize);
      const platform::BytePairs pairs(sText);
      for (std::size_t i = 0; i + 2 <= sText.size(); ++i) {
        SCOPED_TRACE(testing::Message() << nSize << " " << nStart << " " << i);
        ASSERT_TRUE(pairs.tfMayHold(platform::BytePairs(sText.substr(i, 2))));
        ASSERT_TRUE(pairs.tfMayHold(platform::BytePairs(platform::sUpper(sText.substr(i, 2)))));
      }
    }
  }
}

// Breaks at every place around the 16-byte steps, bytes that differ from CR and LF only in
// the high bit (0x8D, 0x8A), and every start: the same answer as a byte-by-byte walk.
TEST(PlatformText, FindsTheFirstLineBreakFromAnyStart) {
  std::string text(40, 'x');
  text[3] = '\x8A';
  text[20] = '\x8D';
  for (const char cBreak : {'\r', '\n'}) {
    for (std::size_t nAt = 0; nAt <= text.size(); ++nAt) {
      std::string hay = text;
      if (nAt < hay.size()) hay[nAt] = cBreak;
      for (std::size_t nFrom = 0; nFrom <= hay.size(); ++nFrom) {
        std::size_t nExpected = nFrom;
        while (nExpected < hay.size() && hay[nExpected] != '\r' && hay[nExpected] != '\n') {
          ++nExpected;
        }
        ASSERT_EQ(platform::findLineBreak(hay, nFrom), nExpected) << nAt << " " << nFrom;
      }
    }
  }
}

TEST(PlatformText, TrimsBlanksButNotTabs) {
  struct Case {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
  };
  const Case cases[] = {{"  a b  ", "a b", "a b  ", "  a b"},
                        {"\t a \t", "\t a \t", "\t a \t", "\t a \t"},
                        {"   ", "", "", ""},
                        {"", "", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::trimBlanks(c.text), c.both);
    EXPECT_EQ(platform::trimLeftBlanks(c.text), c.left);
    EXPECT_EQ(platform::trimRightBlanks(c.text), c.right);
  }
}

// Names from a UTF-8 locale in the logs' code page; a letter it lacks becomes "?".
TEST(PlatformText, AnsiFromUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"M\xC3\xA4rz", "M\xE4rz"},    // a-umlaut, in Latin-1
      {"\xE2\x82\xAC 5", "\x80 5"},  // the euro sign, from the 0x80 row
      {"\xD0\x96", "?"},             // a Cyrillic letter
      {"\xF0\x9F\x98\x80!", "?!"},   // four bytes
      {"plain", "plain"},
  };
  for (const auto& [sUtf8, sAnsi] : cases) {
    SCOPED_TRACE(sUtf8);
    EXPECT_EQ(platform::sAnsiFromUtf8(sUtf8), sAnsi);
  }
  // The unassigned bytes come back as themselves.
  EXPECT_EQ(platform::ansiFromUnicode(platform::unicodeFromAnsi(0x81)), '\x81');
  EXPECT_EQ(platform::unicodeFromAnsi(0x80), U'\u20AC');
}

}  // namespace
