// Module rewriting in memory: statements, chunks, line ends, cancel and error notes.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "log/FakeFrontEnd.h"
#include "log/modUILink.h"
#include "procedure/ProcedureTestSupport.h"

namespace {

using proctest::crlf;
using proctest::Lines;

// Rigging puts each inserted block between these two lines, so the expected texts below repeat the
// pair around "D", "B" and "E".
const std::string kBegin = "'+++ Zinth Begin +++";
const std::string kEnd = "'+++ Zinth End +++";
// Declarations block "D", begin block "B", end block "E".
const std::string kTemplate =
    crlf({"[Declarations_Block]", "D", "[ProcBegin_Block]", "B", "[ProcEnd_Block]", "E"});

class RigStream : public proctest::RigFixture {
 protected:
  // Feeds the module through string streams so that a test can choose the line end to be written.
  // A run that reports failure fails the test here, whatever text it produced.
  std::string rig(const std::string& text, std::int16_t mode, const std::string& lineEnd) {
    std::istringstream in(text);
    std::ostringstream out;
    EXPECT_TRUE(module_RigStream(in, out, mode, "Util.bas", lineEnd));
    return out.str();
  }
};

// A line whose last statement is the end ("Sub D(): x = 1: End Sub") ends its chunk; a
// stray end line outside any procedure gets no block.
TEST_F(RigStream, ChunksEndBeforeADeclarationAndBehindAnEndLine) {
  loadTemplate(kTemplate);
  const std::string module =
      crlf({"' top", "Sub A()", "End Sub", "' between", "Sub B()", "x = 1", "Sub C()", "End Sub",
            "End Sub", "Sub D(): x = 1: End Sub", "Sub E()", "Done: End Sub"});
  // B is cut off by the declaration of C, so it gets a begin block but no end block. The comment
  // line before B stays outside the blocks of both procedures. In "Done: End Sub" the label is
  // split off, which puts the end block behind the label and before the end statement. The
  // one-line D stays untouched.
  EXPECT_EQ(
      rigModule(module, kRigModeApply),
      crlf({"' top",   "",        kBegin,      "D",       kEnd,      "",
            "Sub A()", kBegin,    "B",         kEnd,      kBegin,    "E",
            kEnd,      "End Sub", "' between", "Sub B()", kBegin,    "B",
            kEnd,      "x = 1",   "Sub C()",   kBegin,    "B",       kEnd,
            kBegin,    "E",       kEnd,        "End Sub", "End Sub", "Sub D(): x = 1: End Sub",
            "Sub E()", kBegin,    "B",         kEnd,      "Done:",   kBegin,
            "E",       kEnd,      "End Sub"}));
  const Lines log = logLines();
  EXPECT_EQ(log.back(), "              End Module");
  EXPECT_EQ(std::count(log.begin(), log.end(), "                Begin Procedure: B"), 1);
}

TEST_F(RigStream, AModuleThatOpensWithAProcedureHasAnEmptyDeclarationsChunk) {
  loadTemplate(kTemplate);
  EXPECT_EQ(
      rigModule(crlf({"Sub A()", "End Sub"}), kRigModeApply),
      crlf({kBegin, "D", kEnd, "", "Sub A()", kBegin, "B", kEnd, kBegin, "E", kEnd, "End Sub"}));
  EXPECT_EQ(rigModule("", kRigModeRemove), "");
  // Even an empty module has a declarations chunk, so Apply writes its block and the empty line
  // after it, while Remove has nothing to write.
  EXPECT_EQ(rigModule("", kRigModeApply), crlf({kBegin, "D", kEnd, ""}));
}

TEST_F(RigStream, ContinuedDeclarationsAreOneStatementWrittenBackAsRead) {
  loadTemplate(kTemplate);
  // The comment on the second line ends in " _" and so continues as well: "  lines" belongs to the
  // declaration and is not a statement of its own.
  const std::string module = "Option Explicit\r\n\r\nPrivate Sub Foo(ByVal a As Long, _\r\n" +
                             std::string("        ByVal b As Long)   ' two _\r\n") +
                             "  lines\r\nEnd Sub\r\n";
  EXPECT_EQ(rigModule(module, kRigModeRemove), module);
  EXPECT_EQ(logLines()[2], "                Begin Procedure: Foo");
}

TEST_F(RigStream, EveryLineEndReadsAndTheGivenOneIsWritten) {
  loadTemplate("");
  // Text made of declarations alone ends with an empty line. This input already has one and gets
  // no second; the next input, ending in "b\n", has one added. A module that ends with a
  // procedure, as in the third call, gets none.
  EXPECT_EQ(rig("Option Explicit\r\nx = a _\rb\ny\n\n", kRigModeRemove, "\r\n"),
            "Option Explicit\r\nx = a _\r\nb\r\ny\r\n\r\n");
  EXPECT_EQ(rig("Option Explicit\nx = a _\nb\n", kRigModeRemove, "\n"),
            "Option Explicit\nx = a _\nb\n\n");
  EXPECT_EQ(rig("Sub A()\r\nEnd Sub", kRigModeRemove, "\r\n"), "Sub A()\r\nEnd Sub\r\n");
  // Runs of one kind of line end, then the other, and empty lines of each kind.
  EXPECT_EQ(rig("Option Explicit\ra\rb\r\nc\nd\n\re\r\nf\r\r\ng\n\nh", kRigModeRemove, "\n"),
            "Option Explicit\na\nb\nc\nd\n\ne\nf\n\ng\n\nh\n\n");
  // A continuation mark on the last line continues nothing.
  EXPECT_EQ(rig("Sub A() _", kRigModeRemove, "\r\n"), "Sub A() _\r\n");
}

TEST_F(RigStream, LinesInsertedByTheRiggingGetTheModulesLineEnd) {
  loadTemplate(kTemplate);
  // The begin block must follow the whole continued declaration. Placed after "Sub A(x, _" it
  // would split the statement in two.
  EXPECT_EQ(rig("Sub A(x, _\n  y)\nEnd Sub\n", kRigModeApply, "\n"),
            kBegin + "\nD\n" + kEnd + "\n\nSub A(x, _\n  y)\n" + kBegin + "\nB\n" + kEnd + "\n" +
                kBegin + "\nE\n" + kEnd + "\nEnd Sub\n");
}

TEST_F(RigStream, CancelLeavesTheRestOfTheModuleUnrigged) {
  loadTemplate(kTemplate);
  FakeFrontEnd frontEnd;
  FrontEnd* previous = uilink_SetFrontEnd(&frontEnd);
  int chunks = 0;
  // The chunks are the empty declarations, A, and B with the empty line before it. Cancelling in
  // the third call therefore comes after A is done and before B is rigged, so B is copied as read.
  frontEnd.onDoEvents = [&] {
    if (++chunks == 3) log_LogEvent_Cancel("[Cancel button pressed]");
  };
  const std::string rest = crlf({"", "Sub B()", "End Sub"});
  const std::string rigged = rigModule(crlf({"Sub A()", "End Sub"}) + rest, kRigModeApply);
  // The front end is a local object, so the previous one is put back before it goes out of scope;
  // otherwise the link would keep a dangling pointer.
  uilink_SetFrontEnd(previous);
  EXPECT_EQ(rigged, crlf({kBegin, "D", kEnd, "", "Sub A()", kBegin, "B", kEnd, kBegin, "E", kEnd,
                          "End Sub"}) +
                        rest);
  EXPECT_EQ(logLines().back(), "              End Module");
}

TEST_F(RigStream, AFailedChunkIsWrittenAsItStandsAndTheNextOneIsRigged) {
  // The bracket in the pattern is never closed, which raises error 93 while A is being rigged. Its
  // begin block is already in by then, and the chunk is written in that state, not as it was read.
  loadTemplate(kTemplate + crlf({"[SkipTriggers]", "String = [x"}));
  const std::string rigged = rigModule(crlf({"Sub A()", "End Sub"}), kRigModeApply);
  EXPECT_NE(rigged.find("Sub A()\r\n" + kBegin), std::string::npos);
  const std::string log = logText();
  EXPECT_NE(log.find("(93)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("* " + std::string(14, ' ') + "Skipping to next procedure...\r\n"),
            std::string::npos);
  const Lines lines = logLines();  // only the Declarations chunk ends without an error
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "                End Procedure"), 1);
  // The error is logged and the chunk given up, but it does not count as an error raised for the
  // run.
  EXPECT_FALSE(log_tfErrorRaised());
}

std::string crlfOf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A chunk the 16-bit lists cannot hold, by one line too long or by too many statements, is
// written as read; the chunks around it are rigged and the module is complete.
TEST_F(RigStream, AChunkTooLargeForItsListsIsLeftAsReadAndTheRestRigged) {
  loadTemplate(kTemplate);
  Lines manyStatements = {"Sub Many()"};
  // With "Sub Many()" and "End Sub" the procedure has 32769 statements, two more than the 32767 a
  // signed 16-bit index can reach. The long line of the other case has 32773 characters: 5 before
  // the x's, 32767 of them, and the closing quote.
  manyStatements.insert(manyStatements.end(), 32767, "x = 1");
  manyStatements.push_back("End Sub");
  const struct {
    const char* name;
    Lines procedure;
  } cases[] = {
      {"long line", {"Sub Long()", "s = \"" + std::string(32767, 'x') + "\"", "End Sub"}},
      {"many statements", manyStatements},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines module = c.procedure;
    module.insert(module.end(), {"Sub B()", "End Sub"});
    // The declarations before the oversized procedure and Sub B after it are rigged as usual,
    // while the procedure itself must come back line for line, without a begin block.
    Lines expected = {kBegin, "D", kEnd, ""};
    expected.insert(expected.end(), c.procedure.begin(), c.procedure.end());
    expected.insert(expected.end(), {"Sub B()", kBegin, "B", kEnd, kBegin, "E", kEnd, "End Sub"});
    EXPECT_EQ(rigModule(crlfOf(module), kRigModeApply), crlfOf(expected));
    const Lines log = logLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "*     Error: Overflow (6)"), log.end());
    EXPECT_FALSE(log_tfErrorRaised());
  }
}

}  // namespace
