// The VB6 checker itself: a rigged procedure as errtrap.rig writes it passes, and each
// fault the checker exists for is caught. Without these, a checker that never complains
// would let the shipped-template tests pass on anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/shipped_VbCheck.h"

namespace {

using Lines = std::vector<std::string>;

// Checks the checker from both sides: a module that must give no problem, and variants of it that
// must each give a particular one. The tests join the lines into one text, run it through
// checkModule with options naming the push and pop calls, and search the returned problems. Each
// faulty variant is made by swapping one line of this shared module, so its text and indentation
// are part of the test data. The two procedures are chosen to lead the path walk through early
// exits, nested loops, a Select Case and backward jumps. A last test reads procedure signatures
// out of a small runtime module.
const Lines kGood = {
    "Attribute VB_Name = \"modT\"",
    "Option Explicit",
    "Private Const ZINTH_MODULE As String = \"modT\"",
    "",
    "Public Sub Foo(ByVal n As Long)",
    "    ZinthErr_Push ZINTH_MODULE, \"Foo\"",
    "    On Error GoTo ZinthTrap_Foo",
    "    If n = 0 Then",
    "        ZinthErr_Pop",
    "        Exit Sub",
    "    End If",
    "    n = n + 1",
    "ZinthExit_Foo:",
    "    ZinthErr_Pop",
    "    Exit Sub",
    "' trap",
    "ZinthTrap_Foo:",
    "    ZinthErr_Trap Err.Number, Err.Description, Err.Source, \"n=\" & CStr(n)",
    "    Resume ZinthExit_Foo",
    "End Sub",
    "",
    "' loops, Select Case and jumps, all balanced",
    "Public Function Bar(a() As Long) As Long",
    "    Dim i As Long",
    "    ZinthErr_Push ZINTH_MODULE, \"Bar\"",
    "    On Error GoTo ZinthTrap_Bar",
    "Again:",
    "    For i = 1 To 3",
    "        Select Case a(i)",
    "            Case 1: Exit For",
    "            Case 2",
    "                Do While i < 2",
    "                    If a(i) = 0 Then Exit Do Else GoTo Again",
    "                Loop",
    "            Case Else",
    "                ZinthErr_Pop",
    "                Exit Function",
    "        End Select",
    "    Next i",
    "    With Screen: Bar = _",
    "        .Width: End With",
    "ZinthExit_Bar:",
    "    ZinthErr_Pop",
    "    Exit Function",
    "ZinthTrap_Bar:",
    "    ZinthErr_Trap Err.Number, Err.Description, Err.Source, \"a()=!\"",
    "    Resume ZinthExit_Bar",
    "End Function",
};

// The good module with one line replaced by others (none: deleted).
Lines edited(const std::string& line, const Lines& replacement) {
  // Works on a copy, so kGood stays the same for the next case.
  Lines lines = kGood;
  // Matches a whole line including its indentation and takes the first hit. "        ZinthErr_Pop"
  // with eight spaces is therefore the pop inside Foo's If block, not the one behind ZinthExit_Foo
  // with four.
  const auto it = std::find(lines.begin(), lines.end(), line);
  EXPECT_NE(it, lines.end()) << line;
  const auto pos = lines.erase(it);
  // erase returns the place of the removed line, so the replacement lands exactly there; an empty
  // replacement just leaves the line out.
  lines.insert(pos, replacement.begin(), replacement.end());
  return lines;
}

std::string crlf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The counts must fit the calls in kGood, such as four arguments for ZinthErr_Trap. sRaiseCall
// stays empty and tfErrorPaths keeps its default of true, so the jumps into the traps are walked
// as well.
vbcheck::Options errtrapOptions() {
  vbcheck::Options options;
  options.sPushCall = "ZinthErr_Push";
  options.sPopCall = "ZinthErr_Pop";
  options.runtime = {{"ZinthErr_Push", 2}, {"ZinthErr_Pop", 0}, {"ZinthErr_Trap", 4}};
  return options;
}

// Puts each problem on a line of its own for the failure message; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += "\n  " + p;
  return text;
}

TEST(ShippedVbCheck, ARiggedModuleAsTheTemplateWritesItPasses) {
  const vbcheck::Report report = vbcheck::checkModule(crlf(kGood), errtrapOptions());
  EXPECT_TRUE(report.problems.empty()) << joined(report.problems);
  EXPECT_EQ(report.nProcedures, 2);
  EXPECT_EQ(report.nPaired, 2);
  // Foo: two Exit Sub; Bar: Exit Function twice (Case Else and the way out).
  EXPECT_EQ(report.nWaysOut, 4);
  // Foo has just two lines that can raise while its trap is set, the If and n = n + 1, so a count
  // above 5 also needs the jumps from Bar.
  EXPECT_GT(report.nErrorJumps, 5);
}

TEST(ShippedVbCheck, EachFaultIsReported) {
  // Eight spaces pick the Exit Sub inside the If block. Behind it the stack is already empty, so a
  // pop added in front of it is one too many: depth goes 1, 0, then a pop with nothing pushed.
  const std::string kExit = "        Exit Sub";
  // Each row holds a name for the trace, the altered module and a piece of the message that must
  // appear. Label and procedure names are expected in lower case, as in "no label nowhere" for
  // GoTo Nowhere.
  const struct {
    const char* name;
    Lines module;
    const char* expected;
  } cases[] = {
      {"exit without pop", edited("        ZinthErr_Pop", {}), "the way out by Exit Sub leaves 1"},
      {"in-line exit not re-coded",
       edited("    n = n + 1", {"    If n = 1 Then Exit Sub", "    n = n + 1"}),
       "the way out by Exit Sub leaves 1"},
      {"trap leaves without pop", edited("    Resume ZinthExit_Foo", {"    Exit Sub"}),
       "leaves 1 entry"},
      {"trap resumes next", edited("    Resume ZinthExit_Foo", {"    Resume Next"}),
       "Resume without a label cannot be followed"},
      {"no trap set", edited("    On Error GoTo ZinthTrap_Foo", {}), "an error with no trap set"},
      {"pop twice", edited(kExit, {"        ZinthErr_Pop", kExit}), "a pop with nothing pushed"},
      {"push twice", edited("    n = n + 1", {"    ZinthErr_Push ZINTH_MODULE, \"Foo\""}),
       "a second push"},
      {"duplicate label", edited("    n = n + 1", {"ZinthExit_Foo:"}), "defined twice"},
      {"jump to a missing label", edited("    n = n + 1", {"    GoTo Nowhere"}),
       "no label nowhere"},
      {"If not closed", edited("    End If", {}), "If is not closed"},
      {"Next without For", edited("    For i = 1 To 3", {}), "Next without its opening"},
      {"Exit of the wrong kind", edited(kExit, {"        Exit Function"}),
       "Exit Function in a Sub"},
      {"code behind the first procedure",
       edited("' loops, Select Case and jumps, all balanced", {"Private m_n As Long"}),
       "only comments may stand between procedures"},
      {"continuation into a comment", edited("    n = n + 1", {"    n = n + _", "    ' oops"}),
       "continuation runs into"},
      {"string not closed", edited("    n = n + 1", {"    n = \"1"}), "string literal not closed"},
      {"wrong argument count",
       edited("    ZinthErr_Push ZINTH_MODULE, \"Foo\"", {"    ZinthErr_Push \"Foo\""}),
       "takes 2 arguments, given 1"},
      {"unknown runtime procedure", edited("        ZinthErr_Pop", {"        ZinthErr_Popp"}),
       "the runtime has no procedure zintherr_popp"},
      {"constant not declared", edited("Private Const ZINTH_MODULE As String = \"modT\"", {}),
       "constant zinth_module is not declared"},
      {"pop without push", edited("    ZinthErr_Push ZINTH_MODULE, \"Foo\"", {}),
       "pops without a push"},
      {"Public constant in a class",
       edited("Attribute VB_Name = \"modT\"",
              {"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END",
               "Attribute VB_Name = \"clsT\"", "Public Const X As Long = 1"}),
       "not allowed as a Public member of an object module"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the rows share one assertion.
    SCOPED_TRACE(c.name);
    const vbcheck::Report report = vbcheck::checkModule(crlf(c.module), errtrapOptions());
    // One hit is enough, because a single edit can cause several problems: without its For line,
    // Bar has a Next with nothing to close and also an Exit For outside For. Searching for a part
    // of the message keeps the line number and procedure name in front of it out of the
    // comparison.
    const bool tfFound =
        std::any_of(report.problems.begin(), report.problems.end(),
                    [&](const std::string& p) { return p.find(c.expected) != std::string::npos; });
    EXPECT_TRUE(tfFound) << "expected \"" << c.expected << "\" among:" << joined(report.problems);
  }
}

// The signature of A_Push runs over a continuation mark, so its count of 2 shows that the lines
// are joined before the arguments are counted. The private Sub must be left out, and the others
// must come in source order with their case kept.
TEST(ShippedVbCheck, TheRuntimeSignaturesAreReadFromTheModule) {
  const std::string bas =
      crlf({"Attribute VB_Name = \"modR\"", "Public Sub A_Push(ByVal s As String, _",
            "                  ByVal t As String)", "Public Sub A_Pop()",
            "Private Sub priHidden(ByVal x As Long)", "Public Function A_sText() As String"});
  const std::vector<vbcheck::RuntimeProc> procs = vbcheck::runtimeProcsOf(bas);
  // Stops the test here if the count is wrong, because the lines below index into the list.
  ASSERT_EQ(procs.size(), 3u);
  EXPECT_EQ(procs[0].sName, "A_Push");
  EXPECT_EQ(procs[0].nArgs, 2);
  EXPECT_EQ(procs[1].nArgs, 0);
  EXPECT_EQ(procs[2].sName, "A_sText");
}

}  // namespace
