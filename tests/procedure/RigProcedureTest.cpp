// Rigging one chunk: naming it in the log, skip tag and skip triggers, alternate blocks,
// the module's name, and the modes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedure/ProcedureTestSupport.h"

namespace {

using proctest::crlf;
using proctest::Lines;

const std::string kNote = "*                 ";  // a Note line with the rigging's own blanks
const std::string kInfo = "                ";    // an Info line with eight blanks of its own
// kNote and kSkipping are non-local objects of one source file, so they are initialised in the
// order written. kNote has to stay above this line, or kSkipping would be built from a string that
// does not exist yet.
const std::string kSkipping = kNote + "Skipping to next procedure...";

// Begin block "B", exit block "X", end block "E", alternates "AB", "AX", "AE".
const std::string kBlocks =
    crlf({"[ProcBegin_Block]", "B", "[ProcExit_Block]", "X", "[ProcEnd_Block]", "E",
          "[ProcBegin_AltBlock]", "AB", "[ProcExit_AltBlock]", "AX", "[ProcEnd_AltBlock]", "AE"});

const Lines kFoo = {"Sub Foo()", "    DoEvents", "End Sub"};

class ProcedureRig : public proctest::RigFixture {
 protected:
  // The search is case-sensitive and finds the default begin tag anywhere in a line, so indented
  // blocks count too. It tells rigged from unrigged only for a chunk that brings no such tag
  // itself and a template that keeps the default tags.
  [[nodiscard]] bool rigged(const Lines& lines) const {
    for (const std::string& line : lines) {
      if (line.find("'+++ Zinth Begin +++") != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(ProcedureRig, SkipTagLeavesApplyAndRemoveAloneAndMergeDeletesIt) {
  loadTemplate(kBlocks);
  // The chunk already carries a block. Remove would take it out if the skip tag did not hold it
  // back, so an unchanged result proves the skip in both modes.
  const Lines chunk = {"Sub Foo()",          "'+++ Zinth Begin +++",          "B",
                       "'+++ Zinth End +++", "  '+++ Zinth SKIP +++ for now", "End Sub"};
  EXPECT_EQ(rigChunk(chunk, kRigModeApply), chunk);
  EXPECT_EQ(rigChunk(chunk, kRigModeRemove), chunk);
  // Both runs write to the same log, hence the four entries twice. The extra blanks behind "Found
  // skip tag:" are the tag line's own indentation, because the line is logged as it stands.
  EXPECT_EQ(logLines(), (Lines{kInfo + "Begin Procedure: Foo",
                               kNote + "Found skip tag:   '+++ Zinth SKIP +++ for now", kSkipping,
                               kInfo + "End Procedure", kInfo + "Begin Procedure: Foo",
                               kNote + "Found skip tag:   '+++ Zinth SKIP +++ for now", kSkipping,
                               kInfo + "End Procedure"}));
  // Merge does not stop at the skip tag. The begin tag line turns into a 'Merged remark, the
  // block's text stays as ordinary code, and the end tag and the skip tag line go.
  EXPECT_EQ(rigChunk(chunk, kRigModeMerge),
            (Lines{"Sub Foo()", "'Merged +++ Zinth Begin +++", "B", "End Sub"}));
}

// Tags and the merge mark are found in any letter case (Windows-1252 letters too), and
// only where they stand: right behind the comment's apostrophe, or opening the code.
TEST_F(ProcedureRig, TagsAndMergeMarksAreFoundInAnyCaseAndOnlyWhereTheyStand) {
  loadTemplate(kBlocks + crlf({"[ControlTags]", "BlockBegin = <<Rig>>", "BlockEnd = <</Rig>>",
                               "Skip = \xC9t\xE9NoRig"}));
  // Blanks may stand before the apostrophe, but a tab may not, and a blank between apostrophe and
  // tag makes the line an ordinary remark. "x<<Rig>>" still counts as a fence although no
  // apostrophe leads it, while the cut-off "'<<Ri" does not. The hex escapes are the Windows-1252
  // letters É and é, which must match each other in either case.
  const struct {
    const char* line;
    const char* note;  // nullptr: the procedure is rigged
  } cases[] = {
      {"  '\xE9T\xC9norig", "Found skip tag: "},
      {"'\xC9T\xC9NORIG and more", "Found skip tag: "},
      {"  'xT\xE9NoRig", nullptr},
      {"  ' \xC9t\xE9NoRig", nullptr},
      {"'<<rig>>", "Unpaired fence: "},
      {"'<</RIG>> ' old", "Unpaired fence: "},
      {"x<<Rig>>", "Unpaired fence: "},
      {"'<<Ri", nullptr},
      {"   'MERGED <<RIG>>", "Found merged code: "},
      {"'merged <<rig>> here", "Found merged code: "},
      {"   ' Merged <<Rig>>", nullptr},
      {"   x 'Merged <<Rig>>", nullptr},
      {"\t'Merged <<Rig>>", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case needs an empty log, or a note left by an earlier line would upset the searches for
    // "Found" and "Unpaired" below.
    startLog();
    const Lines chunk = {"Sub Foo()", c.line, "End Sub"};
    const Lines out = rigChunk(chunk, kRigModeApply);
    const std::string log = logText();
    if (c.note == nullptr) {
      // The blocks of kBlocks are not empty, so a procedure that is rigged must differ from its
      // input. The two log searches then make sure that the line was not reported either.
      EXPECT_NE(out, chunk);
      EXPECT_EQ(log.find("Found"), std::string::npos);
      EXPECT_EQ(log.find("Unpaired"), std::string::npos);
    } else {
      // A skip tag, an unpaired fence and merged code all have the same effect in Apply: the chunk
      // comes back untouched, and the log quotes the whole line with its indentation.
      EXPECT_EQ(out, chunk);
      EXPECT_NE(log.find(std::string(c.note) + c.line), std::string::npos) << log;
    }
  }
}

// The skip tag alone keeps a procedure out of Remove: a procedure that a trigger would
// skip (the developer added own error handling) loses its blocks like any other.
TEST_F(ProcedureRig, SkipTagWinsAndTriggersDoNotHoldBackRemove) {
  loadTemplate(kBlocks + crlf({"[SkipTriggers]", "String = doevents"}));
  // This chunk meets the trigger, which is written in lower case, and the skip tag as well. The
  // log below must name the tag alone, which shows that the tag is decided first.
  const Lines chunk = {"Sub Foo()", "    DoEvents ' yield", "'+++ Zinth Skip +++", "End Sub"};
  EXPECT_EQ(rigChunk(chunk, kRigModeApply), chunk);
  EXPECT_EQ(logLines(),
            (Lines{kInfo + "Begin Procedure: Foo", kNote + "Found skip tag: '+++ Zinth Skip +++",
                   kSkipping, kInfo + "End Procedure"}));
  // DoEvents would trigger a skip in Apply. Remove must still strip the old block and leave the
  // three plain lines.
  const Lines rigged = {"Sub Foo()",          "'+++ Zinth Begin +++", "B",
                        "'+++ Zinth End +++", "    DoEvents",         "End Sub"};
  EXPECT_EQ(rigChunk(rigged, kRigModeRemove), (Lines{"Sub Foo()", "    DoEvents", "End Sub"}));
}

TEST_F(ProcedureRig, SkipTriggersMatchCodeAsSubstringOrWholeLinePattern) {
  struct Case {
    std::string trigger;
    Lines chunk;
    bool skipped;
  };
  // A trigger without wildcards may match anywhere in the code of a line, in any letter case. With
  // wildcards it must cover the whole line, so "*Go[]To *" needs its leading star to get past the
  // indentation. "#" stands for one digit, "[a-c]" also takes "B", and "[]" matches nothing at
  // all, so "Go[]To" equals "GoTo". The trigger in quotes is found as plain text within the line,
  // its star included.
  const std::vector<Case> cases = {
      {"DoEvents", kFoo, true},
      {"DoEvents", {"Sub Foo()", "    x = 1 ' DoEvents", "End Sub"}, false},  // comment only
      {"*Property Get *", {"Public Property Get Name() As String", "End Property"}, true},
      {"Property Get", {"Public Property Get Name() As String", "End Property"}, true},
      {"Property Get", {"Public Property Let Name(s As String)", "End Property"}, false},
      {"Sub Foo#()", {"Sub Foo1()", "End Sub"}, true},
      {"[!S]ub*", {"Sub Foo()", "End Sub"}, false},
      {"x = [a-c]", {"Sub Foo()", "x = B", "End Sub"}, true},
      {"*Go[]To *", {"Sub Foo()", "  GoTo Done", "Done:", "End Sub"}, true},
      {"*\xC9T\xC9 = #", {"Sub Foo()", "  \xE9t\xE9 = 1", "End Sub"}, true},
      {"\"a*b\"", {"Sub Foo()", "  s = \"a*b\"", "End Sub"}, true},
      {"On Error Resume Next", {"Sub Foo()", "  On Error GoTo 0", "End Sub"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    loadTemplate(kBlocks + crlf({"[SkipTriggers]", "String = " + c.trigger}));
    EXPECT_EQ(rigged(rigChunk(c.chunk, kRigModeApply)), !c.skipped);
  }
}

TEST_F(ProcedureRig, LineCountSkipsShortProceduresButNeverAnEmptyChunk) {
  loadTemplate(kBlocks + crlf({"[SkipTriggers]", "LineCountLessThan = 5"}));
  // Five lines go in, but the empty one and the pure comment do not count. That leaves 3, which is
  // below 5, so the procedure is skipped.
  EXPECT_FALSE(rigged(rigChunk({"Sub A()", "  x = 1", "", "' note", "End Sub"}, kRigModeApply)));
  // Entry 0 is the "Begin Procedure" line, so the reason for a skip is found at index 1.
  EXPECT_EQ(logLines()[1], kNote + "Skip triggered: line count < 5");
  // Exactly five counted lines are not fewer than five: the limit itself is still rigged.
  EXPECT_TRUE(rigged(rigChunk({"Sub A()", "x = 1", "x = 2", "x = 3", "End Sub"}, kRigModeApply)));
  // A line of blanks only counts; an empty chunk is never counted out.
  EXPECT_TRUE(rigged(rigChunk({"Sub A()", "x = 1", "x = 2", "   ", "End Sub"}, kRigModeApply)));
  startLog();
  // Zero lines would be below the limit, yet the empty chunk comes back without any log entry, not
  // even "Begin Procedure".
  EXPECT_EQ(rigChunk({}, kRigModeApply), Lines{});
  EXPECT_EQ(logText(), "");
}

TEST_F(ProcedureRig, AlternateBlocksReplaceTheNormalOnesWhenTriggered) {
  loadTemplate(kBlocks + crlf({"[AltBlockTriggers]", "String = Friend *"}));
  // One matching line switches all three blocks to their alternates. Each block takes the two
  // blanks of the body, even the end block, whose End Sub stands at the margin. The exit block
  // goes directly before Exit Sub.
  EXPECT_EQ(rigChunk({"Friend Sub Foo()", "  Exit Sub", "End Sub"}, kRigModeApply),
            (Lines{"Friend Sub Foo()", "  '+++ Zinth Begin +++", "  AB", "  '+++ Zinth End +++",
                   "  '+++ Zinth Begin +++", "  AX", "  '+++ Zinth End +++", "  Exit Sub",
                   "  '+++ Zinth Begin +++", "  AE", "  '+++ Zinth End +++", "End Sub"}));
  EXPECT_EQ(logLines()[1],
            kNote + "Alt blocks triggered: \"Friend *\" found in \"Friend Sub Foo()\"");
}

// The skip walk and the alternate walk share what they learn about each line.
TEST_F(ProcedureRig, AlternateTriggersFireAfterSkipTriggersLookedAtTheSameLines) {
  loadTemplate(kBlocks + crlf({"[SkipTriggers]", "String = DoEvents", "[AltBlockTriggers]",
                               "String = *Sub *_Resize(*", "String = x = 2"}));
  // Index 2 is the text of the begin block: the Sub line is 0 and the begin tag is 1. The skip
  // trigger has gone over the lines without a match before the alternate triggers see them.
  EXPECT_EQ(rigChunk({"Private Sub Form_Resize()", "  x = 1", "End Sub"}, kRigModeApply)[2],
            "  AB");
  EXPECT_EQ(logLines()[1], kNote +
                               "Alt blocks triggered: \"*Sub *_Resize(*\" found in \"Private "
                               "Sub Form_Resize()\"");
  startLog();
  // The match ignores letter case, but the log quotes both sides as written: "x = 2" from the
  // template and "  X = 2" with its indentation from the chunk.
  EXPECT_EQ(rigChunk({"Sub A()", "  x = 1", "  X = 2", "End Sub"}, kRigModeApply)[2], "  AB");
  EXPECT_EQ(logLines()[1], kNote + "Alt blocks triggered: \"x = 2\" found in \"  X = 2\"");
  // The choice of alternates holds for one chunk only. The next procedure without a match gets the
  // normal block again.
  EXPECT_EQ(rigChunk({"Sub A()", "  x = 1", "End Sub"}, kRigModeApply)[2], "  B");
}

TEST_F(ProcedureRig, AlternateTriggersLookAtTheChunkWithoutItsOldBlocks) {
  // Both triggers could react to the old block. Its three lines are taken out first, so "Stamp" is
  // gone and 2 lines remain, which is below 3. The log must therefore give the line count as the
  // reason.
  loadTemplate(crlf({"[ProcBegin_Block]", "Stamp", "[ProcBegin_AltBlock]", "Alt",
                     "[AltBlockTriggers]", "String = Stamp", "LineCountLessThan = 3"}));
  // The old block's "Stamp" and its lines do not count: the chunk has two lines left.
  EXPECT_EQ(rigChunk({"Sub A()", "'+++ Zinth Begin +++", "Stamp", "'+++ Zinth End +++", "End Sub"},
                     kRigModeApply),
            (Lines{"Sub A()", "'+++ Zinth Begin +++", "Alt", "'+++ Zinth End +++", "End Sub"}));
  EXPECT_EQ(logLines()[1], kNote + "Alt blocks triggered: line count < 3");
}

TEST_F(ProcedureRig, ModuleNameComesFromTheDeclarationsInApplyOnly) {
  const std::string blocks =
      crlf({"[Declarations_Block]", "' %ModID%", "[ProcBegin_Block]", "' %ModID%.%procid%"});
  // The second argument is the module's file name, which stands in for %ModID% until a name
  // attribute has been read.
  loadTemplate(blocks, "FRMMAIN.FRM");
  const Lines declarations = {"Attribute VB_Name = \"frmMain\"", "Option Explicit", ""};
  // The three declaration lines are 0 to 2 and the begin tag is 3, so the block's text is at 4.
  // This call also has to come before the next one, which relies on the name learned here.
  EXPECT_EQ(rigChunk(declarations, kRigModeApply, true)[4], "' frmMain");
  EXPECT_EQ(rigChunk({"Sub Foo()", "End Sub"}, kRigModeApply)[2], "' frmMain.Foo");

  // A new series drops the name learned before. Without an attribute the file name is used,
  // extension included.
  procedure_BeginNewSeries("UTIL.BAS");  // no name attribute
  EXPECT_EQ(rigChunk({"Option Explicit", ""}, kRigModeApply, true)[3], "' UTIL.BAS");

  procedure_BeginNewSeries("FRMMAIN.FRM");  // Remove does not look it up
  rigChunk(declarations, kRigModeRemove, true);
  EXPECT_EQ(rigChunk({"Sub Foo()", "End Sub"}, kRigModeApply)[2], "' FRMMAIN.FRM.Foo");

  procedure_BeginNewSeries("FRMMAIN.FRM");  // a skipped Declarations chunk keeps the file name
  const Lines skipped = {"Attribute VB_Name = \"frmMain\"", "'+++ Zinth Skip +++", ""};
  EXPECT_EQ(rigChunk(skipped, kRigModeApply, true), skipped);
  EXPECT_EQ(rigChunk({"Sub Foo()", "End Sub"}, kRigModeApply)[2], "' FRMMAIN.FRM.Foo");
}

TEST_F(ProcedureRig, NameAttributeLinesThatGiveNoNameAreWalkedPast) {
  loadTemplate(crlf({"[Declarations_Block]", "' %ModID%"}), "A.BAS");
  // The first line has no equals sign and the second has no value, so the search goes on to the
  // third, where the quotes are dropped and "m""x" gives mx. Four lines and the begin tag put the
  // text at index 5.
  EXPECT_EQ(
      rigChunk({"Attribute VB_Name", "attribute vb_name =", "ATTRIBUTE VB_NAME = \"m\"\"x\"", ""},
               kRigModeApply, true)[5],
      "' mx");
  procedure_BeginNewSeries("B.BAS");
  // An empty name in quotes ends the search. The "late" attribute below it is not taken, and the
  // module keeps its file name.
  EXPECT_EQ(rigChunk({"Attribute VB_Name = \"\"", "Attribute VB_Name = \"late\"", ""},
                     kRigModeApply, true)[4],
            "' B.BAS");
}

// Triggers are for procedures: the lines between them and the Declarations section are
// never skipped by them (a string literal there could hold any trigger's words).
TEST_F(ProcedureRig, TriggersLookAtProceduresOnlyAndAtCodeOutsideLiterals) {
  // Both triggers would hit the chunks below if they were applied too widely: the Const line is a
  // single line, and "Exit Submenu" fits "*Exit Sub?*" with "m" for the question mark.
  loadTemplate(kBlocks + crlf({"[SkipTriggers]", "LineCountLessThan = 2", "String = *Exit Sub?*",
                               "[Declarations_Block]", "D"}));
  const Lines between = {"", "' about the next one", "   "};
  EXPECT_EQ(rigChunk(between, kRigModeApply), between);
  // Six lines are the Const line, a blank line, the two tags around "D", and a closing blank line.
  EXPECT_EQ(rigChunk({"Const MENU = \"Exit Submenu\""}, kRigModeApply, true).size(), 6u);
  // Nine lines are the three of the procedure plus three each for the begin and the end block.
  // "Exit Sub?" inside the literal neither triggers a skip nor draws an exit block.
  EXPECT_EQ(rigChunk({"Sub A()", "  MsgBox \"Exit Sub? No.\"", "End Sub"}, kRigModeApply).size(),
            9u);
  EXPECT_EQ(logLines(), (Lines{kInfo + "Begin Procedure: Declarations", kInfo + "End Procedure",
                               kInfo + "Begin Procedure: A", kInfo + "End Procedure"}));
  // A trigger that opens with a quote does look into literals, and its question mark is plain text
  // there. Three lines back means that the procedure was skipped.
  loadTemplate(kBlocks + crlf({"[SkipTriggers]", "String = \"Exit Sub?"}));
  EXPECT_EQ(rigChunk({"Sub A()", "  MsgBox \"Exit Sub? No.\"", "End Sub"}, kRigModeApply).size(),
            3u);
}

TEST_F(ProcedureRig, ADeclarationsChunkIsNamedAndRigged) {
  loadTemplate(crlf({"[Declarations_Block]", "Dim mx"}));
  // The chunk has no blank line at its end, so one is put before the block to set it off, and
  // another one follows it.
  EXPECT_EQ(
      rigChunk({"Option Explicit"}, kRigModeApply, true),
      (Lines{"Option Explicit", "", "'+++ Zinth Begin +++", "Dim mx", "'+++ Zinth End +++", ""}));
  EXPECT_EQ(logLines(), (Lines{kInfo + "Begin Procedure: Declarations", kInfo + "End Procedure"}));
}

}  // namespace
