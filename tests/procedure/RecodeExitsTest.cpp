// Re-coding of exits that share their line: the forms the rigging rewrites, the forms it
// leaves, and the notes it writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedure/ProcedureTestSupport.h"

namespace {

using proctest::crlf;
using proctest::Lines;

const std::string kIfNote = "*                 Recoded in-line If: ";
const std::string kMultiNote = "*                 Recoded multi-statement line: ";

struct Case {
  std::string line;
  Lines expected;  // empty: the line stays as it is
  std::string note;
};

// Templates without blocks, so only the re-coding changes the procedure: one without
// triggers, where each line is searched for an exit, and one whose triggers never fire,
// where the lines' byte pairs rule out most lines first. Both must re-code alike.
const std::string kPlain = crlf({"[Settings]", "ExpandTabSpaces = 4"});
const std::string kWithTriggers =
    crlf({"[Settings]", "ExpandTabSpaces = 4", "[SkipTriggers]", "String = *Never*Fires*",
          "[AltBlockTriggers]", "String = Nor This"});

class ProcedureRecode : public proctest::RigFixture {
 protected:
  void expectRecoded(const std::vector<Case>& cases) {
    for (const std::string& sTemplate : {kPlain, kWithTriggers}) {
      loadTemplate(sTemplate);
      expectRecodedNow(cases);
    }
  }
  void expectRecodedNow(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      startLog();
      const Lines rigged = rigChunk({"Sub Foo()", c.line, "End Sub"}, kRigModeApply);
      const Lines body(rigged.begin() + 1, rigged.end() - 1);
      EXPECT_EQ(body, c.expected.empty() ? Lines{c.line} : c.expected);
      const Lines log = logLines();
      ASSERT_EQ(log.size(), c.note.empty() ? 2u : 3u);
      if (!c.note.empty()) {
        EXPECT_EQ(log[1], c.note + c.line);
      }
    }
  }
};

TEST_F(ProcedureRecode, SingleLineIfsAndMultiStatementLinesAreSplit) {
  expectRecoded({
      {"    If bDone Then Exit Sub",
       {"    If bDone Then", "        Exit Sub", "    End If"},
       kIfNote},
      {"    If nCode <> 0 Then Exit Function ' failed",
       {"    If nCode <> 0 Then", "        Exit Function ' failed", "    End If"},
       kIfNote},
      {"  If ExitFlag Then exit property",
       {"  If ExitFlag Then", "      exit property", "  End If"},
       kIfNote},
      {"    nResult = 0: Exit Function", {"    nResult = 0", "    Exit Function"}, kMultiNote},
      {"Case 3: Exit Sub", {"Case 3", "Exit Sub"}, kMultiNote},
      {"  Else: Exit Sub", {"  Else", "  Exit Sub"}, kMultiNote},
      {"  x = 1 : Exit Sub", {"  x = 1 ", "  Exit Sub"}, kMultiNote},
      {"  s = \"a: b\": Exit Sub", {"  s = \"a: b\"", "  Exit Sub"}, kMultiNote},
      {"\tIf a Then Exit Sub", {"\tIf a Then", "        Exit Sub", "    End If"}, kIfNote},
      {"100 If a Then Exit Sub", {"100 If a Then", "    Exit Sub", "End If"}, kIfNote},
      {"Cleanup: If a Then Exit Sub", {"Cleanup: If a Then", "    Exit Sub", "End If"}, kIfNote},
      // An x before the exit's own, or none in an exit that is not the line's last word.
      {"  IF MAX THEN EXIT SUB", {"  IF MAX THEN", "      EXIT SUB", "  End If"}, kIfNote},
      {"  If bExit Then Exit Function",
       {"  If bExit Then", "      Exit Function", "  End If"},
       kIfNote},
  });
}

TEST_F(ProcedureRecode, LabelsAndIfsWithStatementsKeepTheirMeaning) {
  expectRecoded({
      {"Cleanup: Exit Sub", {"Cleanup:", "Exit Sub"}, kMultiNote},
      {"  Done:   Exit Sub ' bye", {"  Done:", "  Exit Sub ' bye"}, kMultiNote},
      // A reserved word, in any case, is a statement and not a label.
      {"rEdIm: Exit Sub", {"rEdIm", "Exit Sub"}, kMultiNote},
      {"WITHEVENTS: Exit Sub", {"WITHEVENTS", "Exit Sub"}, kMultiNote},
      {"ReDimmed: Exit Sub", {"ReDimmed:", "Exit Sub"}, kMultiNote},
      {"Xo: Exit Sub", {"Xo:", "Exit Sub"}, kMultiNote},
      {"R\xE9: Exit Sub", {"R\xE9:", "Exit Sub"}, kMultiNote},
      // A type character ends a name: such a name is a statement, not a label.
      {"Total$: Exit Sub", {"Total$", "Exit Sub"}, kMultiNote},
      {"  n% = 1: s$ = \"a\": Exit Sub", {"  n% = 1: s$ = \"a\"", "  Exit Sub"}, kMultiNote},
      {"    If bErr Then nCode = 1: Exit Sub",
       {"    If bErr Then", "        nCode = 1", "        Exit Sub", "    End If"},
       kIfNote},
      {"If a Then If b Then Exit Sub",
       {"If a Then", "    If b Then", "        Exit Sub", "    End If", "End If"},
       kIfNote},
      {"  If a Then x = \"p:q\": Call F(n:=1): If b Then y = 2: Exit Function",
       {"  If a Then", "      x = \"p:q\"", "      Call F(n:=1)", "      If b Then",
        "          y = 2", "          Exit Function", "      End If", "  End If"},
       kIfNote},
      {"  If a Then: Exit Sub", {"  If a Then", "      Exit Sub", "  End If"}, kIfNote},
      // A block If must open its line: statements before it go onto a line of their own.
      {"  n = n + 1: If n > 9 Then Exit Sub",
       {"  n = n + 1", "  If n > 9 Then", "      Exit Sub", "  End If"},
       kIfNote},
      {"  Case 2: If d = #1/2/1999 10:30:00 AM# Then Exit Sub",
       {"  Case 2", "  If d = #1/2/1999 10:30:00 AM# Then", "      Exit Sub", "  End If"},
       kIfNote},
  });
}

// An exit in a single-line If with an Else part, or with code behind it, is split too:
// the If becomes a block If with its Else; code behind an exit never runs, so it may go
// onto the next line.
TEST_F(ProcedureRecode, ElseFormsAndCodeBehindAnExitAreSplitToo) {
  expectRecoded({
      {"    If a Then b Else Exit Sub",
       {"    If a Then", "        b", "    Else", "        Exit Sub", "    End If"},
       kIfNote},
      {"    If a Then Exit Sub Else b",
       {"    If a Then", "        Exit Sub", "    Else", "        b", "    End If"},
       kIfNote},
      {"    If a Then b Else c: Exit Sub ' done",
       {"    If a Then", "        b", "    Else", "        c", "        Exit Sub",
        "    End If ' done"},
       kIfNote},
      {"    If a Then Exit Sub: x = 1",
       {"    If a Then", "        Exit Sub", "        x = 1", "    End If"},
       kIfNote},
      {"    Exit Sub: x = 1", {"    Exit Sub", "    x = 1"}, kMultiNote},
      {"    Exit Sub: Exit Function", {"    Exit Sub", "    Exit Function"}, kMultiNote},
      {"    Exit For: Exit Sub", {"    Exit For", "    Exit Sub"}, kMultiNote},
      {"    exit sub: EXIT SUB", {"    exit sub", "    EXIT SUB"}, kMultiNote},
      {"    If a Then If b Then Exit Sub Else c",
       {"    If a Then", "        If b Then", "            Exit Sub", "        Else",
        "            c", "        End If", "    End If"},
       kIfNote},
      {"20  a = 1: b = 2: Exit Function: c = 3",
       {"20", "    a = 1: b = 2", "    Exit Function", "    c = 3"},
       kMultiNote},
  });
}

TEST_F(ProcedureRecode, OtherFormsStayAsTheyAre) {
  expectRecoded({
      {"    Exit Property", {}, ""},
      {"    Else If b Then Exit Sub", {}, ""},
      {"    x = \"If a Then Exit Sub\"", {}, ""},
      {"    Debug.Print \"Exit Sub\"", {}, ""},
      {"    Exit  Sub", {}, ""},
      {"    nMax = nMax + 1: Exit For", {}, ""},
      {"    If bExit Then Exit Do", {}, ""},
      {"x", {}, ""},
      {"", {}, ""},
      {"    If a Then Exit Sub ' or Exit Function",
       {"    If a Then", "        Exit Sub ' or Exit Function", "    End If"},
       kIfNote},
  });
}

TEST_F(ProcedureRecode, ContinuedLinesKeepTheirContinuationsOrLoseADanglingOne) {
  loadTemplate(crlf({"[Settings]", "ExpandTabSpaces = 2"}));
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"  If a And _\r\n     b Then Exit Sub",
       {"  If a And _\r\n     b Then", "    Exit Sub", "  End If"}},
      {"  If a Then _\r\n    Exit Sub", {"  If a Then", "    Exit Sub", "  End If"}},
      {"  x = 1: _\r\n  Exit Sub", {"  x = 1", "  Exit Sub"}},
  };
  for (const auto& [raw, expected] : cases) {
    SCOPED_TRACE(raw);
    // The logical line as the module reader builds it for the continued statement.
    std::string logical = raw;
    const std::size_t joint = logical.find(" _\r\n");
    logical = logical.substr(0, joint) + " " + procedure_sTrimNoise(logical.substr(joint + 4));
    logical = procedure_sTrimNoise(logical);
    LineList rawList = LineList::fromVector({"Sub Foo()", raw, "End Sub"});
    LineList logicalList = LineList::fromVector({"Sub Foo()", logical, "End Sub"});
    procedure_LoadProcedureLines(rawList, logicalList);
    procedure_Rig(kRigModeApply, false);
    LineList out;
    procedure_ReturnProcedureLines(out);
    const Lines body(out.begin() + 1, out.end() - 1);
    EXPECT_EQ(body, expected);
  }
}

TEST_F(ProcedureRecode, ReCodedExitsGetTheirExitBlocks) {
  loadTemplate(crlf({"[Settings]", "ExpandTabSpaces = 4", "[ProcExit_Block]", "Pop"}));
  EXPECT_EQ(
      rigChunk(
          {"Sub Foo()", "  If a Then x = 1: Exit Sub", "  If b Then Exit Sub Else y", "End Sub"},
          kRigModeApply),
      (Lines{"Sub Foo()", "  If a Then", "      x = 1", "      '+++ Zinth Begin +++", "      Pop",
             "      '+++ Zinth End +++", "      Exit Sub", "  End If", "  If b Then",
             "      '+++ Zinth Begin +++", "      Pop", "      '+++ Zinth End +++",
             "      Exit Sub", "  Else", "      y", "  End If", "End Sub"}));
}

// A procedure that a trigger skips keeps its text, whatever the re-coding did to it first
// (nothing, its exits, its declaration line).
TEST_F(ProcedureRecode, ASkippedProcedureKeepsItsText) {
  loadTemplate(crlf({"[ProcBegin_Block]", "B", "[SkipTriggers]", "String = On Error Resume Next"}));
  const Lines chunks[] = {
      {"Sub A()", "  On Error Resume Next", "  x = 1", "End Sub"},
      {"Sub A()", "  If a Then Exit Sub", "  On Error Resume Next", "End Sub"},
      {"Sub A()", "  On Error Resume Next", "  x = 1: Exit Sub", "  y = 2", "End Sub"},
      {"Sub A(): x = 1", "  On Error Resume Next", "  If a Then Exit Sub", "End Sub"},
  };
  for (const Lines& chunk : chunks) {
    SCOPED_TRACE(chunk[1]);
    EXPECT_EQ(rigChunk(chunk, kRigModeApply), chunk);
  }
}

// The triggers see the re-coded lines: one that only the re-coding makes, and one that
// stands behind lines the re-coding split, both fire. The skip walk, which sees every line
// first, tells the alternative-block walk where to start.
TEST_F(ProcedureRecode, TriggersSeeTheReCodedLines) {
  const Lines chunk = {"Sub A(): n = 0",
                       "  If a Then Exit Sub",
                       "  If b Then c: Exit Sub",
                       "  If d Then Exit Sub Else e",
                       "  Marker = 1",
                       "10 End Sub"};
  const struct {
    const char* trigger;
    bool fires;
  } cases[] = {{"String = *Marker*", true},
               {"String = *END IF*", true},
               {"String = *Exit Sub Else*", false},
               {"String = Nowhere", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    loadTemplate(crlf({"[ProcBegin_Block]", "Main", "[ProcBegin_AltBlock]", "Alt", "[SkipTriggers]",
                       "String = *Never Fires*", "[AltBlockTriggers]", c.trigger}));
    const Lines rigged = rigChunk(chunk, kRigModeApply);
    ASSERT_GT(rigged.size(), 2u);
    EXPECT_EQ(rigged[2], c.fires ? "    Alt" : "    Main");
  }
}

// A chunk that re-coding would grow beyond the 32767 lines a list holds stays as it was
// and reports 6 "Overflow"; every line before the limit is still looked at, so all three
// re-codings are noted although only the first fits.
TEST_F(ProcedureRecode, AChunkGrownBeyondTheLineLimitStaysAsItWas) {
  Lines chunk = {"Sub A()", "  If a Then Exit Sub", "  If b Then Exit Sub", "  If c Then Exit Sub"};
  chunk.resize(32763, "  x = 1");
  chunk.push_back("End Sub");
  for (const std::string& sTemplate : {kPlain, kWithTriggers}) {
    loadTemplate(sTemplate);
    EXPECT_EQ(rigChunk(chunk, kRigModeApply), chunk);
    const std::string log = logText();
    EXPECT_NE(log.find("Overflow (6)"), std::string::npos);
    std::size_t notes = 0;
    for (std::size_t at = log.find("Recoded in-line If"); at != std::string::npos;
         at = log.find("Recoded in-line If", at + 1)) {
      ++notes;
    }
    EXPECT_EQ(notes, 3u);
  }
}

}  // namespace
