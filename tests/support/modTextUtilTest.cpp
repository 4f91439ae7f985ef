/*
 * Checks the text_ and list_ helpers and the prepared LikePattern, mostly through tables whose
 * rows each pin one rule or edge case. Strings are handled as single bytes, with letters above
 * ASCII folded too where case is ignored. Lists count from 1, and lengths beyond 32767 must raise
 * the overflow error instead of wrapping. The Like tests go from plain matching through malformed
 * patterns and costly inputs to the byte-pair test, which may skip a line only when neither a
 * search nor a match would fire.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VbError.h"
#include "support/LineList.h"
#include "support/modTextUtil.h"

namespace {

LineList listOf(const std::vector<std::string>& lines) {
  return LineList::fromVector(lines);
}

// Takes a plain function pointer, so the lambdas passed in can capture nothing and must build
// their own data. The result 0 means that nothing was thrown; an exception of another type passes
// through and fails the test.
int errorNumberOf(void (*fn)()) {
  try {
    fn();
  } catch (const vb::VbError& e) {
    return e.number();
  }
  return 0;
}

TEST(TextUtil, ReplaceReplacesLeftToRightWithoutOverlapOrRescan) {
  struct Case {
    std::string text, find, replacement;
    bool tfCaseSensitive;
    std::string expected;
  };
  // In "aaa" the first "aa" is used up and one "a" is left, giving "ba". In "aXa" the inserted
  // "aa" is not searched again, which would otherwise never end. An empty search text leaves the
  // text as it is.
  const std::vector<Case> cases = {
      {"aaa", "aa", "b", true, "ba"},
      {"aXa", "a", "aa", true, "aaXaa"},
      {"Sub Foo", "foo", "Bar", false, "Sub Bar"},
      {"Sub Foo", "foo", "Bar", true, "Sub Foo"},
      {"FooFOOfoo", "foo", "x", false, "xxx"},
      {"Foo bar", "O", "0", false, "F00 bar"},
      {"caf\xE9 CAF\xC9", "\xC9", "e", false, "cafe CAFe"},
      {"abcabc", "abc", "", true, ""},
      {"", "a", "b", true, ""},
      {"abc", "", "x", true, "abc"},
      {"ab", "abc", "x", true, "ab"},
      {"abc", "abc", "Z", true, "Z"},
      {"xab", "ab", "-", true, "x-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.find);
    EXPECT_EQ(text_sReplaceEx(c.text, c.find, c.replacement, c.tfCaseSensitive), c.expected);
  }
  // The short form respects case: "Foo" stays and only "foo" changes.
  EXPECT_EQ(text_sReplace("Sub Foo foo", "foo", "Bar"), "Sub Foo Bar");
}

TEST(TextUtil, ReplaceTextBeyondSixteenBitsOverflows) {
  // The replacement is as long as what it replaces, so text and result both have 32767 characters
  // here and 32768 in the failing call.
  EXPECT_EQ(text_sReplace(std::string(32767, 'a'), "a", "b"), std::string(32767, 'b'));
  EXPECT_EQ(errorNumberOf([] { (void)text_sReplace(std::string(32768, 'a'), "a", "b"); }),
            vb::kErrOverflow);
}

TEST(TextUtil, SplitPiecesFollowTheDelimiterRules) {
  struct Case {
    std::string text, delimiter;
    std::vector<std::string> expected;
  };
  // A delimiter at the end closes the last piece without opening an empty one, so "a," gives one
  // piece, while empty pieces at the start or in the middle stay. A single space as delimiter is
  // special: runs of blanks count as one and blanks at the ends give nothing. With two spaces that
  // does not hold: in "x  y   z" the third blank stays, giving " z". Note that a lone "," comes
  // back as itself.
  const std::vector<Case> cases = {
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a"}},
      {"a,b,", ",", {"a", "b"}},
      {"a::b::c", "::", {"a", "b", "c"}},
      {"x   y", " ", {"x", "y"}},
      {"   x y ", " ", {"x", "y"}},
      {"   ", " ", {}},
      {"x  y   z", "  ", {"x", "y", " z"}},
      {"a\tb", " ", {"a\tb"}},
      {"", ",", {""}},
      {",", ",", {","}},
      {"ab", "abc", {"ab"}},
      {"a b", "", {"a b"}},
      {"abc", ",", {"abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.text + "] at [" + c.delimiter + "]");
    // The old lines must be gone afterwards, even when the split yields no piece at all, as for "
    // ".
    LineList list = {"old", "lines"};
    text_Split(c.text, c.delimiter, list);
    EXPECT_EQ(list.toVector(), c.expected);
  }
}

TEST(TextUtil, SplitManyPiecesAndOverlongText) {
  std::string text;
  // The text ends with a comma, which adds no piece, so 500 numbers give exactly 500 lines, "0" at
  // index 1 and "499" at index 500.
  for (int i = 0; i < 500; ++i) text += std::to_string(i) + ",";
  LineList list;
  text_Split(text, ",", list);
  ASSERT_EQ(list.ubound(), 500);
  EXPECT_EQ(list[1], "0");
  EXPECT_EQ(list[500], "499");

  EXPECT_EQ(errorNumberOf([] {
              LineList l;
              text_Split(std::string(32768, 'a'), ",", l);
            }),
            vb::kErrOverflow);
}

TEST(TextUtil, DeleteLinesRemovesTheRunAndReportsTheShortenedCount) {
  struct Case {
    int nStart, nCount;
    std::vector<std::string> expected;
    int nCountAfter;
  };
  const std::vector<Case> cases = {
      {4, 10, {"1", "2", "3"}, 2},
      {2, 2, {"1", "4", "5"}, 2},
      {1, 5, {}, 5},
      {5, 1, {"1", "2", "3", "4"}, 1},
      {0, 2, {"1", "2", "3", "4", "5"}, 2},
      {6, 1, {"1", "2", "3", "4", "5"}, 1},
      {-1, 1, {"1", "2", "3", "4", "5"}, 1},
      {2, 0, {"1", "2", "3", "4", "5"}, 0},
      {2, -3, {"1", "2", "3", "4", "5"}, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.nStart) + " count " + std::to_string(c.nCount));
    LineList list = {"1", "2", "3", "4", "5"};
    int nStart = c.nStart;
    // A copy, because the function writes the shortened count back into its argument.
    int nCount = c.nCount;
    list_DeleteLines(list, nStart, nCount);
    EXPECT_EQ(list.toVector(), c.expected);
    EXPECT_EQ(list.ubound(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(nCount, c.nCountAfter);
    EXPECT_EQ(nStart, c.nStart);
  }
}

TEST(TextUtil, InsertLinesOpensEmptyLinesOrAppendsWhenOutOfRange) {
  struct Case {
    std::vector<std::string> before;
    int nStart, nCount;
    std::vector<std::string> expected;
    int nStartAfter;
  };
  // A start outside the list means append, and it comes back as the index of the first new line: 0
  // with three lines becomes 4, and with none it becomes 1. A count of 0 or less changes neither
  // list nor start.
  const std::vector<Case> cases = {
      {{"a", "b", "c"}, 0, 2, {"a", "b", "c", "", ""}, 4},
      {{"a", "b", "c"}, 4, 1, {"a", "b", "c", ""}, 4},
      {{"a", "b", "c"}, -5, 1, {"a", "b", "c", ""}, 4},
      {{"a", "b", "c"}, 1, 1, {"", "a", "b", "c"}, 1},
      {{"a", "b", "c"}, 2, 2, {"a", "", "", "b", "c"}, 2},
      {{"a", "b", "c"}, 3, 1, {"a", "b", "", "c"}, 3},
      {{"a", "b", "c"}, 2, 0, {"a", "b", "c"}, 2},
      {{"a", "b", "c"}, 2, -1, {"a", "b", "c"}, 2},
      {{}, 0, 2, {"", ""}, 1},
      {{}, 1, 1, {""}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.nStart) + " count " + std::to_string(c.nCount));
    LineList list = listOf(c.before);
    int nStart = c.nStart;
    list_InsertLines(list, nStart, c.nCount);
    EXPECT_EQ(list.toVector(), c.expected);
    EXPECT_EQ(nStart, c.nStartAfter);
  }
}

TEST(TextUtil, InsertLinesGrowingBeyondSixteenBitsOverflowsAndLeavesTheList) {
  LineList list;
  int nStart = 1;
  // Fills the list to one line below the limit. The marked line then moves from 1 to 2 with the
  // next insert, which reaches 32767 and must still succeed.
  list_InsertLines(list, nStart, 32766);
  list[1] = "first";
  nStart = 1;
  list_InsertLines(list, nStart, 1);
  ASSERT_EQ(list.ubound(), 32767);
  EXPECT_EQ(list[2], "first");

  nStart = 1;
  try {
    // This would make 32768 lines. The error must come before any line is moved, or the marked
    // line would no longer stand at 2.
    list_InsertLines(list, nStart, 1);
    ADD_FAILURE() << "no overflow";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.number(), vb::kErrOverflow);
  }
  EXPECT_EQ(list.ubound(), 32767);
  EXPECT_EQ(list[2], "first");
}

TEST(TextUtil, LikeMatchesLikeTheLanguageOperatorIgnoringCase) {
  struct Case {
    std::string text, pattern;
    bool expected;
  };
  // Some rows look alike but test different rules. Inside a list "[" is an ordinary character, so
  // "[a[]" takes "a" or "[". In "[!-a]" the hyphen comes right after the "!" and stands for
  // itself, so the list refuses "-" and "a" and takes "x". In "a[]]" the empty list matches
  // nothing and the last "]" is a literal. The byte \xB2 is no digit for "#".
  const std::vector<Case> cases = {
      // Literals, empty text and empty pattern.
      {"", "", true},
      {"", "*", true},
      {"", "?", false},
      {"a", "", false},
      {"abc", "abc", true},
      {"ABC", "abc", true},
      {"abc", "ABC", true},
      {"abcd", "abc", false},
      {"caf\xE9", "CAF\xC9", true},
      // "?" and "#".
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a1c", "a#c", true},
      {"abc", "a#c", false},
      {"\xB2", "#", false},
      {"Form1", "Form#", true},
      {"Form12", "Form#", false},
      // "*" takes any run, also an empty one, and needs backtracking.
      {"frmMain.frm", "*.FRM", true},
      {"frmMain.frx", "*.frm", false},
      {"abc", "a*", true},
      {"a", "a*", true},
      {"abc", "*c", true},
      {"abc", "*b", false},
      {"abcbc", "*bc", true},
      {"abc", "a**c", true},
      {"aXbYc", "a*b*c", true},
      {"acb", "a*b*c", false},
      {"mississippi", "*sip*", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*ppx", false},
      // Character lists and ranges.
      {"b", "[abc]", true},
      {"d", "[abc]", false},
      {"B", "[a-c]", true},
      {"b", "[A-C]", true},
      {"y", "[a-cx-z]", true},
      {"m", "[a-cx-z]", false},
      {"5", "[0-9]", true},
      {"\xE9", "[\xC0-\xDE]", true},
      {"d", "[!abc]", true},
      {"a", "[!abc]", false},
      {"A", "[!a-c]", false},
      {"aM5b", "a[L-P]#[!c-e]", true},
      {",", "[A-E,G-J]", true},
      // "-" first or last stands for itself.
      {"-", "[-a]", true},
      {"-", "[a-]", true},
      {"b", "[a-]", false},
      {"-", "[!-a]", false},
      {"x", "[!-a]", true},
      // Special characters matched through a list; "]" outside a list is literal.
      {"[", "[[]", true},
      {"[", "[a[]", true},
      {"x", "[a[]", false},
      {"*", "[*]", true},
      {"x", "[*]", false},
      {"?", "[?]", true},
      {"x", "[?]", false},
      {"#", "[#]", true},
      {"1", "[#]", false},
      {"]", "]", true},
      {"a]", "a]", true},
      {"!", "!", true},
      // "[]" stands for no character at all.
      {"ab", "a[]b", true},
      {"a]", "a[]]", true},
      {"", "[]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.text + "] Like [" + c.pattern + "]");
    EXPECT_EQ(text_tfLike(c.text, c.pattern), c.expected);
  }
}

TEST(TextUtil, LikeMalformedPatternRaisesInvalidPatternString) {
  // These are lists without an end and ranges that run downwards. "x*[z-a]*" already fails on the
  // first letter of "abc" and must still raise, so the pattern is checked as a whole and not just
  // as far as the matching gets.
  const std::vector<std::string> patterns = {"[", "[abc", "a[", "*[a-", "[c-a]", "x*[z-a]*"};
  for (const auto& pattern : patterns) {
    SCOPED_TRACE(pattern);
    try {
      (void)text_tfLike("abc", pattern);
      // Records the failure without leaving the loop, so the remaining patterns are still tried.
      ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.number(), 93);
      EXPECT_EQ(e.description(), "Invalid pattern string");
    }
  }
}

TEST(TextUtil, LikeManyStarsDoNotBacktrackExponentially) {
  // There is no time limit in the code: a matcher that tries the ways to spread 40 stars over 2000
  // letters would simply not finish. The pattern ending in "*b" is the hard one, since no "b"
  // exists and a naive matcher gives up only after trying them all.
  const std::string text(2000, 'a');
  std::string pattern;
  for (int i = 0; i < 40; ++i) pattern += "*a";
  EXPECT_FALSE(text_tfLike(text, pattern + "*b"));
  EXPECT_TRUE(text_tfLike(text, pattern + "*"));
  EXPECT_TRUE(text_tfLike(text + "b", pattern + "*b"));
}

// Worst cases for a backtracking matcher, on lines as long as a statement can be: a
// prepared pattern answers each in one pass over the line.
TEST(TextUtil, PreparedPatternsMatchLongLinesInOnePass) {
  const std::string aaa(30000, 'a');
  std::string longSegments;  // 150 literal tokens between stars: several words of states
  // Upper case against the lower-case text, so folding must also work across the long state set.
  for (int i = 0; i < 3; ++i) longSegments += "*" + std::string(50, 'A');
  // The rows with 200 "?" test the length arithmetic: the pattern needs at least 201 characters,
  // which 30000 letters and a "b" provide, but 150 letters and a "b" do not. The row with two runs
  // of 30 letters matches all but its final "b".
  const struct {
    std::string pattern;
    std::string text;
    bool expected;
  } cases[] = {
      {"*a*a*a*a*b", aaa, false},
      {"*a*a*a*a*b", aaa + "b", true},
      {"*a*a*a*a*b", "b" + aaa, false},
      {std::string(30, 'a') + "*" + std::string(30, 'a') + "b", aaa, false},
      {"*" + std::string(200, '?') + "b", aaa + "b", true},
      {"*" + std::string(200, '?') + "b", std::string(150, 'a') + "b", false},
      {longSegments, aaa, true},
      {longSegments + "*b", aaa, false},
      {longSegments + "[!a]", aaa + "c", true},
      {"[a-c]#*", "B7" + aaa, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern.substr(0, 40) + " against " + std::to_string(c.text.size()));
    const LikePattern prepared(c.pattern);
    EXPECT_EQ(prepared.tfMatches(c.text), c.expected);
    // A second match must not see state left over from the first.
    EXPECT_EQ(prepared.tfMatches(c.text), c.expected);  // prepared once, used again
    // The one-off function has to agree with the prepared pattern on the same input.
    EXPECT_EQ(text_tfLike(c.text, c.pattern), c.expected);
  }
}

TEST(TextUtil, PreparedMalformedPatternRaisesAtEachMatch) {
  // Construction stands outside the try block, so it must accept a malformed pattern and keep its
  // text; the error is due only when matching.
  const LikePattern prepared("*[b-a]*");
  EXPECT_EQ(prepared.sPattern(), "*[b-a]*");
  // Two rounds, because the error must come again at later matches and not just at the first.
  for (int i = 0; i < 2; ++i) {
    try {
      (void)prepared.tfMatches("abc");
      ADD_FAILURE() << "no error raised";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.number(), 93);
    }
  }
}

// A trigger fires when its text stands in the line or the line matches it; the byte-pair
// test before that must never hide a firing, and should rule out a line that lacks the
// pattern's words.
TEST(TextUtil, PreparedPatternsRuleOutLinesOnlyWhenNeitherWayFires) {
  const struct {
    std::string pattern;
    std::string text;
    bool ruledOut;
  } cases[] = {
      {"*On Error GoTo [!E]*", "  on error goto Trap", false},
      {"*On Error GoTo [!E]*", "  On Error GoTo ErrHandler", false},  // a search, no match
      {"*On Error GoTo [!E]*", "    nTotal = nTotal + 1", true},
      {"*Go[]To *", "  GoTo Done", false},  // "[]" stands for nothing
      {"On Error Resume Next", "ON ERROR RESUME NEXT: x = 1", false},
      {"On Error Resume Next", "On Error GoTo 0", true},
      {"*\xC9T\xC9 = #*", "\xE9t\xE9 = 1", false},
      {"a*b", "s = xa*by", false},  // the pattern's own text
      {"a*b", "ab", false},
      {"*", "", false},
      {"#?", "1x", false},
      {"*[b-a]*", "xyz", false},  // malformed: its match raises
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " against " + c.text);
    const LikePattern prepared(c.pattern);
    // Works out the true answer without the byte-pair test. The pattern's own text is searched for
    // first, since "a*b" fires on "s = xa*by" although the line does not match it.
    bool tfFires = prepared.tfTextIn(c.text);
    try {
      // A plain pattern fires by the search alone, so the match is left out for it.
      tfFires = tfFires || (!prepared.tfPlain() && prepared.tfMatches(c.text));
    } catch (const vb::VbError&) {
      // An error counts as firing: if such a line were ruled out, the malformed pattern would
      // never be reported.
      tfFires = true;
    }
    const bool tfMay = prepared.tfMayFire(platform::BytePairs(c.text));
    // The binding rule goes one way: a line that fires must be let through, while one that does
    // not fire may be let through as well.
    EXPECT_TRUE(tfMay || !tfFires);
    // Pins how sharp the test is. "On Error GoTo ErrHandler" does not fire, as "[!E]" refuses the
    // "E", yet it holds the pattern's words and is let through; "nTotal = nTotal + 1" lacks them
    // and is ruled out.
    EXPECT_EQ(!tfMay, c.ruledOut);
  }
}

}  // namespace
