// Blocks: keyword resolution and frames, alignment, insertion points, and how unpaired
// fences are found, removed and merged.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "procedure/ProcedureTestSupport.h"

namespace {

using proctest::crlf;
using proctest::Lines;

const std::string kBegin = "'+++ Zinth Begin +++";
const std::string kEnd = "'+++ Zinth End +++";

class ProcedureBlocks : public proctest::RigFixture {
 protected:
  // The begin block of an unindented procedure Foo, without its fences.
  Lines beginBlockOf(const Lines& templateLines, const std::string& decl = "Sub Foo()") {
    std::string text = "[ProcBegin_Block]\r\n";
    for (const std::string& line : templateLines) text += line + "\r\n";
    loadTemplate("[Settings]\r\nExpandTabSpaces = 4\r\n" + text);
    Lines rigged = rigChunk({decl, "End Sub"}, kRigModeApply);
    EXPECT_GE(rigged.size(), 4u);
    EXPECT_EQ(rigged[1], kBegin);
    EXPECT_EQ(rigged[rigged.size() - 2], kEnd);
    return {rigged.begin() + 2, rigged.end() - 2};
  }
};

TEST_F(ProcedureBlocks, KeywordsResolveInAnyCaseAndLabelsGoToTheLeftMargin) {
  struct Case {
    Lines block;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {{"%TAB%%tab%x = 1"}, {"        x = 1"}},
      {{"a%Blank%", "%Blank%"}, {"a", ""}},
      {{"%Tab%ErrTrap_%ProcIDTrue%:"}, {"ErrTrap_Foo:"}},
      {{"%ProcType% %ProcID%(%ArgName%|%ArgOrd%|%ProcRVName%|%ProcRVOrd%)"},
       {R"(Sub Foo(""|""|""|""))"}},
      {{"%Frame%", "x"}, {"", "x"}},
      {{"%Tab%' Procedure %ProcID%", "%Frame%-"},
       {"    '--------------", "    ' Procedure Foo", "    '--------------"}},
      {{"' ab", "%frame%"}, {"'===", "' ab", "'==="}},
      {{"' Procedure", "%Frame%-=+"}, {"'-=+-=+-=+-", "' Procedure", "'-=+-=+-=+-"}},
      {{"x", "%Frame%", "%Frame%-"}, {"'", "x", "'", "'", "'"}},
      {{"%Procid%%ProcIDTrue%%procidtrue%"}, {"FooFooFoo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block.front());
    EXPECT_EQ(beginBlockOf(c.block), c.expected);
  }
}

TEST_F(ProcedureBlocks, PropertyKeywordsAndModuleNameFillTheBlock) {
  EXPECT_EQ(beginBlockOf({"%ModID%:%ProcID%:%ProcIDTrue%:%ProcType%:%ProcRVName%x"},
                         "Property Get Name() As String"),
            (Lines{R"(UTIL.BAS:Name_Get:Name:Property:"Name=" & CStr(Name)x)"}));
}

TEST_F(ProcedureBlocks, AllEmptyLinesStillGetFencesAndAnEmptySectionGetsNone) {
  EXPECT_EQ(beginBlockOf({"%Blank%", "%Blank%"}), (Lines{"", ""}));
  loadTemplate(crlf({"[ProcEnd_Block]", "E"}));
  EXPECT_EQ(rigChunk({"Sub Foo()", "End Sub"}, kRigModeApply),
            (Lines{"Sub Foo()", kBegin, "E", kEnd, "End Sub"}));
}

TEST_F(ProcedureBlocks, BlocksTakeTheIndentationOfTheCodeAroundThem) {
  loadTemplate(crlf({"[ProcBegin_Block]", "B", "[ProcExit_Block]", "X", "[ProcEnd_Block]", "E"}));
  // Empty body: the larger of the declaration's and the end line's indentation.
  EXPECT_EQ(rigChunk({"  Sub Foo()", "    End Sub"}, kRigModeApply),
            (Lines{"  Sub Foo()", "    " + kBegin, "    B", "    " + kEnd, "    " + kBegin, "    E",
                   "    " + kEnd, "    End Sub"}));
  // Blank lines are passed over; an exit block follows the deeper of its neighbours.
  EXPECT_EQ(rigChunk({"Sub Foo()", "", "      x = 1", "", "   Exit Sub", "  y = 2", "", "End Sub"},
                     kRigModeApply),
            (Lines{"Sub Foo()", "      " + kBegin, "      B", "      " + kEnd, "", "      x = 1",
                   "", "      " + kBegin, "      X", "      " + kEnd, "   Exit Sub", "  y = 2", "",
                   "  " + kBegin, "  E", "  " + kEnd, "End Sub"}));
}

TEST_F(ProcedureBlocks, LabelsTakeTheCommentsAndFencesNextToThemToTheLeftMargin) {
  loadTemplate(
      crlf({"[ProcEnd_Block]", "Exit Sub", "' before", "Trap:", "' after", "x = 1", "Last:"}));
  EXPECT_EQ(rigChunk({"Sub Foo()", "    y = 1", "End Sub"}, kRigModeApply),
            (Lines{"Sub Foo()", "    y = 1", "    " + kBegin, "    Exit Sub", "' before",
                   "Trap:", "' after", "    x = 1", "Last:", kEnd, "End Sub"}));
}

TEST_F(ProcedureBlocks, MemberAttributeLinesStayDirectlyBehindTheDeclaration) {
  loadTemplate(crlf({"[ProcBegin_Block]", "B"}));
  EXPECT_EQ(rigChunk({"Public Property Get Value() As Variant", "Attribute Value.VB_UserMemId = 0",
                      "ATTRIBUTE Value.VB_MemberFlags = \"200\"", "  Value = 1", "End Property"},
                     kRigModeApply),
            (Lines{"Public Property Get Value() As Variant", "Attribute Value.VB_UserMemId = 0",
                   "ATTRIBUTE Value.VB_MemberFlags = \"200\"", "  " + kBegin, "  B", "  " + kEnd,
                   "  Value = 1", "End Property"}));
  // Only lines directly behind the declaration count.
  EXPECT_EQ(rigChunk({"Sub Foo()", "x = 1", "Attribute x", "End Sub"}, kRigModeApply),
            (Lines{"Sub Foo()", kBegin, "B", kEnd, "x = 1", "Attribute x", "End Sub"}));
}

TEST_F(ProcedureBlocks, AProcedureWithoutEndLineGetsNoEndBlock) {
  loadTemplate(crlf({"[ProcBegin_Block]", "B", "[ProcExit_Block]", "X", "[ProcEnd_Block]", "E"}));
  EXPECT_EQ(rigChunk({"Function F() As Long", "Exit Function"}, kRigModeApply),
            (Lines{"Function F() As Long", kBegin, "B", kEnd, kBegin, "X", kEnd, "Exit Function"}));
}

TEST_F(ProcedureBlocks, TheExitBlockIsResolvedOnceAndGoesBeforeEveryExit) {
  loadTemplate(crlf({"[ProcExit_Block]", "Pop %ProcRVOrd%"}));
  EXPECT_EQ(
      rigChunk({"Function F%()", "Exit Function", "exit function", "End Function"}, kRigModeApply),
      (Lines{"Function F%()", kBegin, R"(Pop "F=" & CStr(F))", kEnd, "Exit Function", kBegin,
             R"(Pop "F=" & CStr(F))", kEnd, "exit function", "End Function"}));
}

// A fence without its partner is a hand edit: Remove cannot know what belongs to the
// block, so it leaves the chunk as it is and names the fence; Merge keeps all code anyway
// and drops every fence line. The chunk's first block leaves the merged mark.
TEST_F(ProcedureBlocks, UnpairedFencesStopRemoveAndGoInMerge) {
  loadTemplate("");
  const std::string mark = "'Merged +++ Zinth Begin +++";
  struct Case {
    const char* what;
    Lines chunk;
    Lines removed;
    Lines merged;
  };
  const std::vector<Case> cases = {
      {"two openings, one closing",
       {"Sub A()", kBegin, "a", kBegin, "b", kEnd, "End Sub"},
       {"Sub A()", kBegin, "a", kBegin, "b", kEnd, "End Sub"},
       {"Sub A()", "a", mark, "b", "End Sub"}},
      {"closing above any opening",
       {"Sub A()", kEnd, "a", kBegin, "b", kEnd, "End Sub"},
       {"Sub A()", kEnd, "a", kBegin, "b", kEnd, "End Sub"},
       {"Sub A()", "a", mark, "b", "End Sub"}},
      {"opening never closed",
       {"Sub A()", kBegin, "a", "End Sub"},
       {"Sub A()", kBegin, "a", "End Sub"},
       {"Sub A()", "a", "End Sub"}},
      {"fence lines indented and in other case, paired",
       {"Sub A()", "   '+++ zinth begin +++ old", "a", " '+++ ZINTH END +++", "End Sub"},
       {"Sub A()", "End Sub"},
       {"Sub A()", "   " + mark, "a", "End Sub"}},
      {"a closing fence after a block",
       {"Sub A()", kBegin, kEnd, kEnd, "End Sub"},
       {"Sub A()", kBegin, kEnd, kEnd, "End Sub"},
       {"Sub A()", mark, "End Sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rigChunk(c.chunk, kRigModeRemove), c.removed);
    EXPECT_EQ(rigChunk(c.chunk, kRigModeMerge), c.merged);
  }
  startLog();
  EXPECT_EQ(rigChunk({"Sub A()", "  " + kBegin, "a", "End Sub"}, kRigModeApply),
            (Lines{"Sub A()", "  " + kBegin, "a", "End Sub"}));
  EXPECT_EQ(
      logLines(),
      (Lines{"                Begin Procedure: A", "*                 Unpaired fence:   " + kBegin,
             "*                 Skipping to next procedure...", "                End Procedure"}));
}

TEST_F(ProcedureBlocks, MergeDeletesSkipTagsOutsideAndInsideBlocks) {
  loadTemplate("");
  const std::string skip = "'+++ Zinth Skip +++";
  EXPECT_EQ(rigChunk({"Sub A()", skip, kBegin, "a", skip, kEnd, "End Sub"}, kRigModeMerge),
            (Lines{"Sub A()", "'Merged +++ Zinth Begin +++", "a", "End Sub"}));
  // Remove leaves a chunk with a skip tag alone, blocks and all.
  const Lines tagged = {"Sub A()", kBegin, "a", skip, kEnd, "End Sub"};
  EXPECT_EQ(rigChunk(tagged, kRigModeRemove), tagged);
}

// Tags of the template's own, led by letters, are found in any case behind any first
// byte; lines that share a tag's first letter, or are too short for one, hold none.
TEST_F(ProcedureBlocks, TagsLedByLettersAreFoundInAnyCase) {
  loadTemplate(crlf({"[ControlTags]", "BlockBegin = Bx", "BlockEnd = bY", "Skip = Sk\xE9"}));
  const Lines chunk = {"Sub A()", "'", "  'BX begin", "b = 1", "'Bz", "  'BYE", "End Sub"};
  EXPECT_EQ(rigChunk(chunk, kRigModeRemove), (Lines{"Sub A()", "'", "End Sub"}));
  EXPECT_EQ(rigChunk(chunk, kRigModeMerge),
            (Lines{"Sub A()", "'", "  'Merged Bx", "b = 1", "'Bz", "End Sub"}));
  // A skip tag whose byte above 0x7F has no other case.
  const Lines skipped = {"Sub A()", "xSK\xE9", "b = 1", "End Sub"};
  EXPECT_EQ(rigChunk(skipped, kRigModeMerge), (Lines{"Sub A()", "b = 1", "End Sub"}));
}

TEST_F(ProcedureBlocks, TheDeclarationsChunkEndsWithExactlyOneEmptyLine) {
  loadTemplate("");
  struct Case {
    Lines chunk;
    Lines removed;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{""}, {}},
      {{"   "}, {}},
      {{"Option Explicit"}, {"Option Explicit", ""}},
      {{"Option Explicit", ""}, {"Option Explicit", ""}},
      {{"Option Explicit", "", ""}, {"Option Explicit", ""}},
      {{"Option Explicit", "", "", ""}, {"Option Explicit", "", ""}},  // one change at most
      {{"Option Explicit", kBegin, "Dim x", kEnd, ""}, {"Option Explicit", ""}},
      {{"Option Explicit", "", kBegin, "Dim x", kEnd, ""}, {"Option Explicit", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chunk));
    EXPECT_EQ(rigChunk(c.chunk, kRigModeRemove, true), c.removed);
  }
}

// Any sequence of Apply and Remove of two templates with their own tags adds no lines: a
// block goes with the empty line its insertion put behind it.
TEST_F(ProcedureBlocks, TemplatesAppliedInTurnAddNoEmptyLines) {
  const std::string a = crlf({"[Declarations_Block]", "Const A = 1"});
  const std::string b = crlf({"[ControlTags]", "BlockBegin = <b>", "BlockEnd = </b>",
                              "[Declarations_Block]", "Const B = 2"});
  std::string text = crlf({"Option Explicit", "", "Sub F()", "End Sub"});
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    loadTemplate(i % 2 == 0 ? a : b);
    text = rigModule(text, kRigModeApply);
    seen.push_back(text);
  }
  EXPECT_EQ(seen[3], seen[1]);
  EXPECT_EQ(seen[5], seen[1]);
  EXPECT_EQ(proctest::splitCrlf(seen[1]).size(), 12u);
  // Without procedures too: Apply after Remove is Apply.
  loadTemplate(a);
  const std::string applied = rigModule(crlf({"Option Explicit"}), kRigModeApply);
  EXPECT_EQ(rigModule(rigModule(applied, kRigModeRemove), kRigModeApply), applied);
}

// The block goes before the #If that encloses the first procedure, so that a build
// without the constant still declares what every other procedure uses.
TEST_F(ProcedureBlocks, TheDeclarationsBlockStaysOutsideAnOpenIf) {
  loadTemplate(crlf({"[Declarations_Block]", "Dim mx"}));
  EXPECT_EQ(
      rigChunk({"Option Explicit", "#If A Then", "#If B Then", "#End If", "#Else", "#If C Then"},
               kRigModeApply, true),
      (Lines{"Option Explicit", "", kBegin, "Dim mx", kEnd, "", "#If A Then", "#If B Then",
             "#End If", "#Else", "#If C Then"}));
  EXPECT_EQ(
      rigChunk({"#If A Then", "Dim q", "#End If", "#If C Then"}, kRigModeApply, true),
      (Lines{"#If A Then", "Dim q", "#End If", "", kBegin, "Dim mx", kEnd, "", "#If C Then"}));
  EXPECT_EQ(rigChunk({"Option Explicit", "", "#if DEBUG_BUILD then"}, kRigModeApply, true),
            (Lines{"Option Explicit", "", kBegin, "Dim mx", kEnd, "", "#if DEBUG_BUILD then"}));
  EXPECT_EQ(rigChunk({"Option Explicit", "", kBegin, "Dim mx", kEnd, "", "#If X Then"},
                     kRigModeRemove, true),
            (Lines{"Option Explicit", "", "#If X Then"}));
}

TEST_F(ProcedureBlocks, AnEmptyDeclarationsChunkGetsTheBlockAndOneEmptyLine) {
  loadTemplate(crlf({"[Declarations_Block]", "Dim mx"}));
  EXPECT_EQ(rigChunk({}, kRigModeApply, true), (Lines{kBegin, "Dim mx", kEnd, ""}));
  EXPECT_EQ(rigChunk({"  Dim a", "", "' about Foo"}, kRigModeApply, true),
            (Lines{"  Dim a", "", "' about Foo", "", kBegin, "Dim mx", kEnd, ""}));
  EXPECT_EQ(rigChunk({"  Dim a", ""}, kRigModeApply, true),
            (Lines{"  Dim a", "", "  " + kBegin, "  Dim mx", "  " + kEnd, ""}));
}

// The facts a template uses to choose how a trapped error goes on: the module's type
// from its header, whether a procedure raises errors itself, whether VB calls it.
TEST_F(ProcedureBlocks, ModuleTypeRaisingAndEventKeywordsTellTheirFacts) {
  loadTemplate(crlf({"[Declarations_Block]", "' %ModType%", "[ProcBegin_Block]",
                     "' %ModType% %ProcRaises% %ProcEvent%"}));
  const std::string sModule =
      crlf({"VERSION 1.0 CLASS", "BEGIN", "END", "Attribute VB_Name = \"clsA\"", "Option Explicit",
            "", "Public Sub Fail(ByVal n As Long)", "    If n = 0 Then Err.Raise 5", "End Sub",
            "Private Sub Class_Terminate()", "    Debug.Print \"no Err.Raise here\"", "End Sub",
            "Public Sub Do_It()", "End Sub"});
  const Lines rigged = proctest::splitCrlf(rigModule(sModule, kRigModeApply, "clsa.cls"));
  const std::vector<std::string> expected = {"' Class", "' Class True False", "' Class False True",
                                             "' Class False False"};
  std::vector<std::string> seen;
  for (const std::string& line : rigged) {
    if (line.rfind("' ", 0) == 0 || line.rfind("    ' ", 0) == 0) {
      seen.push_back(std::string(platform::trimBlanks(line)));
    }
  }
  EXPECT_EQ(seen, expected);
  // A standard module has no header.
  EXPECT_EQ(proctest::splitCrlf(rigModule(crlf({"Option Explicit"}), kRigModeApply))[3],
            "' Standard");
}

// Block lines are joined from pieces prepared once per template line; wherever a value
// could make, break or overflow a keyword they go by the replacements. Both ways must
// give the same block.
TEST_F(ProcedureBlocks, PreparedKeywordLinesResolveAsTheReplacementsDo) {
  const std::string sFunction = "Function Name(ByVal a As Long, b) As String";
  std::string sStandIns;
  for (char c = 0x0E; c <= 0x1F; ++c) sStandIns += c;
  std::string sManyArgs = "Sub Many(";
  for (int i = 0; i < 400; ++i) sManyArgs += (i > 0 ? ", a" : "a") + std::to_string(i) + " As Long";
  sManyArgs += ")";
  struct Case {
    std::string decl;
    std::string moduleId;
    std::string line;
    bool joined;
    std::string expected;  // empty: only both ways compared
  };
  const std::vector<Case> cases = {
      {sFunction, "UTIL.BAS", "%ModID%.%ProcID%|%ProcType%|%tab%|%BLANK%|%procidtrue%", true,
       "UTIL.BAS.Name|Function|    ||Name"},
      {sFunction, "UTIL.BAS", "%ArgName%|%ArgOrd%|%ProcRVName%|%ProcRVOrd%", true, ""},
      {sFunction, "UTIL.BAS", "no keywords, 100% sure", true, "no keywords, 100% sure"},
      // A value joins the signs around it into another keyword.
      {sFunction, "UTIL.BAS", "%Arg%ProcIDTrue%%", false, ""},
      {sFunction, "UTIL.BAS", "%Tab%Blank%x", true, "    Blank%x"},
      {sFunction, "UTIL.BAS", "%Tab%%Blank%%ProcID%%", false, ""},
      {sFunction, "UTIL.BAS", "%Foo% %ProcType% 50%", false, "%Foo% Function 50%"},
      {sFunction, "UTIL.BAS", "%Foo% %ProcType%", true, "%Foo% Function"},
      {sFunction, "UTIL.BAS", "%ProcIDTrue%ProcID%", true, "%ProcIDTrueName"},
      {sFunction, "UTIL.BAS", "\xE9t\xC9 %ProcID% \x80\xFF", true, "\xE9t\xC9 Name \x80\xFF"},
      {sFunction, "UTIL.BAS", sStandIns + "%ProcID%", false, sStandIns + "Name"},
      {sFunction, "UTIL.BAS", "  ExitProc_%ProcIDTrue%:", true, "ExitProc_Name:"},
      // Values that hold keywords of their own.
      {"Sub F(x%Tab%, y As String)", "UTIL.BAS", "%ArgName%", false, ""},
      {"Sub F(x%Tab%, y As String)", "UTIL.BAS", "%ProcID% %ArgOrd%", false, ""},
      {"Sub F(x%Tab%, y As String)", "UTIL.BAS", "%ProcID%", true, "F"},
      {"Sub F()", "%PROCID%.BAS", "%ModID%", false, "F.BAS"},
      // Longer than a line may be on the way: the replacements fail as before.
      {sManyArgs, "UTIL.BAS", "%ArgName%%ArgName%%ArgName%%ArgName%%ArgName%%ArgName%%Tab%", false,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    // Values are worked out for the keywords that some block of the template takes.
    loadTemplate(crlf({"[ProcBegin_Block]", "B", "[ProcEnd_AltBlock]",
                       "%ArgName% %ArgOrd% %ProcRVName% %ProcRVOrd%"}),
                 c.moduleId);
    (void)rigChunk({c.decl, "End Sub"}, kRigModeApply);
    const LineList block{c.line};
    int nReplaced = 0;
    int nJoined = 0;
    const LineList replaced = procedure_ResolveBlockForTesting(block, false, nReplaced);
    const LineList joined = procedure_ResolveBlockForTesting(block, true, nJoined);
    EXPECT_EQ(joined.toVector(), replaced.toVector());
    EXPECT_EQ(nReplaced, 0);
    EXPECT_EQ(nJoined, c.joined ? 1 : 0);
    if (!c.expected.empty()) {
      EXPECT_EQ(replaced.toVector(), (Lines{kBegin, c.expected, kEnd}));
    }
  }
  // The overlong line (the last case: each template load starts a new log) failed both
  // ways alike.
  const Lines log = logLines();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) {
                            return line.find("Error: Overflow (6)") != std::string::npos;
                          }),
            2)
      << logText();
}

// Exit blocks measure only the lines next to each exit; measuring every line in turn
// must give the same chunk and the same log.
TEST_F(ProcedureBlocks, ExitBlocksGoInAsTheLineByLineWalkPutsThem) {
  const std::string sLongTabs = std::string(9000, '\t') + "x = 1";
  struct Case {
    std::string exitBlock;  // template lines of [ProcExit_Block], CR LF separated
    Lines chunk;
  };
  const std::vector<Case> cases = {
      {"Pop", {"Sub F()", "Exit Sub", "End Sub"}},
      {"Pop", {"Sub F()", "", "      x = 1", "", "   Exit Sub", "  y = 2", "End Sub"}},
      {"Pop\r\n' gone\r\nDone_%ProcIDTrue%:",
       {"Sub F()", "  If a Then", "\tExit Sub", "  End If", "Retry:", "    exit sub",
        "        EXIT SUB", "", "End Sub"}},
      {"%Blank%", {"Function G() As Long", "Exit Function", "Exit Function", "End Function"}},
      {"", {"Property Get P()", "    Exit Property", "End Property"}},
      {"Pop", {"Sub F()", sLongTabs, "  Exit Sub", "End Sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk[1]);
    const std::string sTemplate = "[ProcExit_Block]\r\n" + c.exitBlock + "\r\n";
    std::vector<Lines> rigged;
    std::vector<std::string> logs;
    for (const bool tfLineByLine : {false, true}) {
      procedure_SetExitBlocksLineByLineForTesting(tfLineByLine);
      loadTemplate(sTemplate);
      rigged.push_back(rigChunk(c.chunk, kRigModeApply));
      logs.push_back(logText());
    }
    procedure_SetExitBlocksLineByLineForTesting(false);
    // A line too deep to measure: both walks write the same error.
    EXPECT_EQ(logs[0].find("Error: Overflow (6)") != std::string::npos, c.chunk[1] == sLongTabs);
    EXPECT_EQ(rigged[0], rigged[1]);
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(rigged[0].size() > c.chunk.size(), !c.exitBlock.empty());
  }
}

// Blocks are built line by line where they go, or resolved and aligned on copies where a
// line needs the replacements, a frame or continuing: both ways give the same module and
// the same log.
TEST_F(ProcedureBlocks, BlocksBuiltInPlaceMatchTheCopies) {
  const std::string sLong(1010, 'x');
  struct Template {
    std::string moduleId;
    std::string text;
  };
  const std::vector<Template> templates = {
      // The shape of an error trap: labels, a comment next to one, the argument list.
      {"UTIL.BAS", crlf({"[ProcBegin_Block]", "Trap_Push \"%ModID%.%ProcID%\"",
                         "On Error GoTo ErrTrap_%ProcIDTrue%", "[ProcExit_Block]", "Trap_Pop",
                         "[ProcEnd_Block]", "ExitProc_%ProcIDTrue%:", "Trap_Pop", "Exit %ProcType%",
                         "' the trap", "ErrTrap_%ProcIDTrue%:",
                         "Trap_Log Err.Number, \"%ModID%.%ProcID%\", %ArgName%, %ArgOrd%",
                         "Resume ExitProc_%ProcIDTrue%"})},
      // Labels first and last take the fences beside them to the left margin; blanks,
      // tabs, empty values, quotes and bytes above 0x7F.
      {"UTIL.BAS", crlf({"[ProcBegin_Block]", "Start_%ProcIDTrue%:", "   ' indented %ProcRVName%",
                         "%Tab%x = \"say \"\"%ProcID%\"\"\" ' r\xE9sum\xE9 \x80", "%Blank%", "",
                         "%ProcRVOrd%", "[ProcExit_Block]", "  Gone_%ProcID%:", "[ProcEnd_Block]",
                         "' %ProcRaises% %ProcEvent% %ModType%", "Done:"})},
      // A frame, and a line that needs continuing, go the slow way.
      {"UTIL.BAS", crlf({"[ProcBegin_Block]", "' %ProcID%", "%Frame%=", "[ProcEnd_Block]",
                         "Call Log(\"" + sLong + "\", %ArgName%)"})},
      // A begin block ending in a label takes its end fence to the left margin, where the
      // code right below it measures its indentation.
      {"UTIL.BAS", crlf({"[ProcBegin_Block]", "On Error GoTo T", "Here_%ProcIDTrue%:",
                         "[ProcExit_Block]", "Pop", "[ProcEnd_Block]", "Pop"})},
      // A value holding "%" brings in other keywords.
      {"%PROCID%.BAS",
       crlf({"[ProcBegin_Block]", "' %ModID% %ArgName%", "[ProcExit_Block]", "' %ModID%:"})},
  };
  const std::vector<Lines> chunks = {
      {"Public Function Total(ByVal a As Long, b) As Long",
       "Attribute Total.VB_Description = \"t\"", "    If a Then", "        Exit Function",
       "    End If", "10  Total = a", "End Function"},
      {"Private Sub cmd_Click()", "Retry:", "\tExit Sub", "", "  Exit Sub", "End Sub"},
      {"Sub NoEnd(x As Object)", "  y = 1"},
      // Blocks next to each other: the lines above an exit or the end line are the begin
      // block's, past blank lines and labels.
      {"Sub Short()", "End Sub"},
      {"    Sub Indented()", "Exit Sub", "", "Lbl:", "  End Sub"},
      {"Friend Sub A()", "Attribute A.VB_UserMemId = 0", "", "      Exit Sub", "End Sub"},
      {"Sub B()", "Retry:", "", "   End Sub"},
      {"Sub C()", "        x = 1", "  20", "End Sub"},
  };
  for (const Template& t : templates) {
    for (const Lines& chunk : chunks) {
      SCOPED_TRACE(t.text.substr(0, 50) + " / " + chunk[0]);
      std::vector<Lines> rigged;
      std::vector<std::string> logs;
      for (const bool tfInPlace : {true, false}) {
        procedure_SetBlocksBuiltInPlaceForTesting(tfInPlace);
        loadTemplate(t.text, t.moduleId);
        rigged.push_back(rigChunk(chunk, kRigModeApply));
        logs.push_back(logText());
      }
      procedure_SetBlocksBuiltInPlaceForTesting(true);
      EXPECT_GT(rigged[0].size(), chunk.size() + 2);
      EXPECT_EQ(rigged[0], rigged[1]);
      EXPECT_EQ(logs[0], logs[1]);
    }
  }
}

// Values are worked out only for keywords that some block of the template takes: the
// alternative blocks count too.
TEST_F(ProcedureBlocks, ValuesThatOnlyAlternativeBlocksTakeAreWorkedOut) {
  loadTemplate(crlf({"[AltBlockTriggers]", "String = *Sub Alt*", "[ProcBegin_Block]", "' %ArgName%",
                     "[ProcBegin_AltBlock]", "' %ArgOrd% %ProcRaises% %ProcRVName% %ProcRVOrd%"}));
  const std::string sModule =
      crlf({"Option Explicit", "", "Public Sub Plain(ByVal a As Long)", "    a = 1", "End Sub",
            "Public Sub Alt(ByVal a As Long)", "    Err.Raise 5", "End Sub"});
  const Lines rigged = proctest::splitCrlf(rigModule(sModule, kRigModeApply));
  std::vector<std::string> seen;
  for (const std::string& line : rigged) {
    if (line.rfind("    ' ", 0) == 0) seen.push_back(line.substr(6));
  }
  const std::vector<std::string> expected = {R"("a=" & CStr(a))", R"("1=" & CStr(a) True "" "")"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
