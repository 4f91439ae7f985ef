// Boundary tests, the two cleaning operations, the indentation measure, and the hand-over
// of a chunk.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedure/ProcedureTestSupport.h"

namespace {

using proctest::crlf;
using proctest::Lines;

TEST(ProcedureBoundary, EndAndExitLinesMatchWholeLinesInAnyCase) {
  struct Case {
    std::string line;
    bool end;
    bool exit;
  };
  // The text must be the statement and nothing else: a second statement, a remark, an extra blank
  // between the words or a leading If prevents the match.
  const std::vector<Case> cases = {
      {"End Sub", true, false},          {"end function", true, false},
      {"END PROPERTY", true, false},     {"End Sub: x = 1", false, false},
      {"End  Sub", false, false},        {"End Select", false, false},
      {"Exit Sub", false, true},         {"exit function", false, true},
      {"Exit Property", false, true},    {"If x Then Exit Sub", false, false},
      {"Exit Sub ' done", false, false}, {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(procedure_tfFoundEndOfProcedure(c.line), c.end);
    EXPECT_EQ(procedure_tfFoundExitOfProcedure(c.line), c.exit);
    // None of these lines may pass for the start of a procedure, whether or not it ends or leaves
    // one.
    EXPECT_FALSE(procedure_tfFoundBegOfProcedure(c.line));
  }
}

TEST(ProcedureTrim, NoiseGoesFromBothEndsAndLineNumbersFromTheFront) {
  // Control characters such as tab and carriage return go along with the blanks, while the
  // Windows-1252 é stays. A leading number goes only if something follows it, even just a colon. A
  // line with nothing but a number keeps it and its leading blanks and loses only the trailing
  // ones, and a line of blanks comes back as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"   100 Exit Sub  ", "Exit Sub"},
      {"10:", ":"},
      {"\tx = 1  ", "x = 1"},
      {"123", "123"},
      {"   ", "   "},
      {"  123  ", "  123"},
      {"x = 10", "x = 10"},
      {"\x01\x1F Dim caf\xE9\t\r", "Dim caf\xE9"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(procedure_sTrimNoise(text), expected);
  }
}

// Trimming comments needs a loaded template, because the control tags that protect a comment line
// come from there.
class ProcedureTrimComments : public proctest::RigFixture {};

TEST_F(ProcedureTrimComments, CommentsGoExceptControlTagLines) {
  loadTemplate(crlf({"[ControlTags]", "Skip = Hands Off"}));
  // The blanks before a removed comment go too, but a colon before Rem stays. Doubled quotes
  // inside a literal do not end it, so an apostrophe between them is still text. In "x = rem ' y"
  // the word does not start a statement and is kept.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"(s = "It's here" ' and a remark)", R"(s = "It's here")"},
      {R"(s = "say ""'hi'""": t = 1 'x)", R"(s = "say ""'hi'""": t = 1)"},
      {"' an ordinary remark", ""},
      {"'+++ Zinth Begin +++", "'+++ Zinth Begin +++"},
      {"'+++ zinth begin +++ and more words", "'+++ zinth begin +++ and more words"},
      {"'+++ Zinth End +++", "'+++ Zinth End +++"},
      {"'hands off: not this one", "'hands off: not this one"},
      {"'+++ Zinth Skip +++", ""},  // the default skip tag was replaced
      {"' +++ Zinth Begin +++", ""},
      // Rem starts a comment wherever a statement starts.
      {"Rem Works like Function Calc(n)", ""},
      {"REM", ""},
      {"x = 1: Rem Exit Sub", "x = 1:"},
      {R"(s = "Rem": Remark = 1)", R"(s = "Rem": Remark = 1)"},
      // Apostrophes inside literals, a literal that never closes, a quote in the comment.
      {R"(x = "'" & y ' it's "done")", R"(x = "'" & y)"},
      {R"(x = "a" & "b'c" & "d" 'e)", R"(x = "a" & "b'c" & "d")"},
      {R"(s = "it's)", R"(s = "it's)"},
      {"x = 1: rEM note", "x = 1:"},
      {"  rem", ""},
      {"Ream = 1: Remark = 2", "Ream = 1: Remark = 2"},
      {"Re", "Re"},
      {"em", "em"},
      // Rem behind tabs, Rem only in a literal, a first word in R, rem not first.
      {"\t Rem it's here", "\t"},  // blanks are spaces: the tab stays
      {R"(s = "a: Rem b" ' c)", R"(s = "a: Rem b")"},
      {"ReDim a(1) ' it's sized", "ReDim a(1)"},
      {"x = rem ' y", "x = rem"},
      {"x = 1", "x = 1"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(procedure_sTrimComments(text), expected);
  }
}

TEST_F(ProcedureTrimComments, TabsCountTheTemplatesTabWidth) {
  loadTemplate(crlf({"[Settings]", "ExpandTabSpaces = 4"}));
  // One tab of 4 and two blanks make 6.
  EXPECT_EQ(procedure_nCountLeadingSpacesForTesting("\t  Dim x"), 6);
  EXPECT_EQ(procedure_nCountLeadingSpacesForTesting("Dim x"), 0);
  // Each tab adds the full width wherever it stands: 1 + 4 + 1 is 6. Rounding up to the next tab
  // stop would give 5.
  EXPECT_EQ(procedure_nCountLeadingSpacesForTesting(" \t Dim x"), 6);  // no tab stops
  // Counting stops at the line number, so the blank behind it adds nothing.
  EXPECT_EQ(procedure_nCountLeadingSpacesForTesting("  10 x = 1"), 2);
  EXPECT_EQ(procedure_nCountLeadingSpacesForTesting("    "), 4);
  // The width must follow the newly loaded template: two tabs of 3 make 6.
  loadTemplate(crlf({"[Settings]", "ExpandTabSpaces = 3"}));
  EXPECT_EQ(procedure_nCountLeadingSpacesForTesting("\t\tx"), 6);
}

class ProcedureChunk : public proctest::RigFixture {};

TEST_F(ProcedureChunk, AnEmptyDeclarationsChunkComesBackUnchangedWithoutABlock) {
  loadTemplate("");
  EXPECT_EQ(rigChunk({}, kRigModeApply, true), Lines{});
  EXPECT_EQ(rigChunk({}, kRigModeRemove, true), Lines{});
}

TEST_F(ProcedureChunk, LinesComeBackAsLoadedWhenNothingIsRigged) {
  loadTemplate("");
  // Indentation and a trailing remark are there on purpose. Lines are trimmed for matching, and a
  // trimmed line handed back would fail here.
  const Lines chunk = {"Sub Foo()", "  x = 1 ' c", "End Sub"};
  EXPECT_EQ(rigChunk(chunk, 0), chunk);
  EXPECT_EQ(rigChunk(chunk, 4), chunk);
  EXPECT_EQ(rigChunk(chunk, kRigModeApply), chunk);  // empty blocks insert nothing
}

TEST_F(ProcedureChunk, ANewSeriesEmptiesEveryProcedureValue) {
  loadTemplate(crlf({"[Declarations_Block]",
                     "' %ModID%|%ProcID%|%ProcIDTrue%|%ProcType%|%ArgName%|%ArgOrd%|%ProcRVName%|"
                     "%ProcRVOrd%",
                     "[ProcBegin_Block]", "x = 1"}));
  // A function with an argument and a return type gives the procedure, argument and return values
  // something to hold before the series changes.
  rigChunk({"Function Foo(ByVal a As Long) As Long", "End Function"}, kRigModeApply);
  procedure_BeginNewSeries("NEXT.BAS");
  const Lines rigged = rigChunk({"Option Explicit", ""}, kRigModeApply, true);
  // The size is asserted first so that index 3 below is certain to exist.
  ASSERT_EQ(rigged.size(), 6u);
  // Eight placeholders are joined by seven bars. Only the first has a value in the new series, so
  // the file name is followed by the bare bars.
  EXPECT_EQ(rigged[3], "' NEXT.BAS|||||||");
}

}  // namespace
