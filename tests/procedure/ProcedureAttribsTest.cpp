// The declaration parse: identifiers, type and the four generated expressions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedure/modRigProcedure.h"

namespace {

struct Case {
  std::string line;
  ProcedureAttribs expected;
};

const std::string kEmpty = "\"\"";

TEST(ProcedureAttribs, DeclarationsGiveTheirExactTexts) {
  const std::vector<Case> cases = {
      {"Private Sub cmdOK_Click()",
       {"cmdOK_Click", "cmdOK_Click", "Sub", kEmpty, kEmpty, kEmpty, kEmpty}},
      {"Public Function GetName(ByVal nID As Long, Optional vDefault) As String",
       {"GetName", "GetName", "Function", R"("nID=" & CStr(nID) & ", vDefault=!")",
        R"("1=" & CStr(nID) & ", 2=!")", R"("GetName=" & CStr(GetName))",
        R"("F=" & CStr(GetName))"}},
      {"Property Get Value() As Integer",
       {"Value_Get", "Value", "Property", kEmpty, kEmpty, R"("Value=" & CStr(Value))",
        R"("F=" & CStr(Value))"}},
      {"Property Let Value(ByVal vNew As Variant)",
       {"Value_Let", "Value", "Property", R"("vNew=!")", R"("1=!")", kEmpty, kEmpty}},
      {"Public Property Set Owner(ByVal objOwner As Object)",
       {"Owner_Set", "Owner", "Property", R"("objOwner=" & TypeName(objOwner))",
        R"("1=" & TypeName(objOwner))", kEmpty, kEmpty}},
      {"Function Total%(a%, b() As Integer)",
       {"Total", "Total", "Function", R"("a%=" & CStr(a%) & ", b()=!")",
        R"("1=" & CStr(a%) & ", 2=!")", R"("Total=" & CStr(Total))", R"("F=" & CStr(Total))"}},
      // A typed optional argument always has a value: IsMissing would not tell.
      {"Sub Show(Optional ByVal n As Integer = 5)",
       {"Show", "Show", "Sub", R"("n=" & CStr(n))", R"("1=" & CStr(n))", kEmpty, kEmpty}},
      {"Function Make() As Form",
       {"Make", "Make", "Function", kEmpty, kEmpty, R"("Make=" & TypeName(Make))",
        R"("F=" & TypeName(Make))"}},
      // No As clause: the return value is a Variant; "=" names the optional argument.
      {"Function Pick(Optional v = 3, ParamArray rest())",
       {"Pick", "Pick", "Function", R"("v=!" & ", rest()=!")", R"("1=!" & ", 2=!")", R"("Pick=!")",
        R"("F=!")"}},
      // A comma inside a default string separates nothing.
      {"Sub Join(Optional ByVal sSep As String = \", \", n&)",
       {"Join", "Join", "Sub", R"("sSep=" & CStr(sSep) & ", n&=" & CStr(n&))",
        R"("1=" & CStr(sSep) & ", 2=" & CStr(n&))", kEmpty, kEmpty}},
      // Names by the parameter grammar: default values with blanks, "!" and type suffixes
      // name nothing; the return type's "()" is no argument list.
      {"Sub Greet(Optional vMsg = \"Hello! World\", Optional ByVal n = 100&)",
       {"Greet", "Greet", "Sub", R"("vMsg=!" & ", n=!")", R"("1=!" & ", 2=!")", kEmpty, kEmpty}},
      {"Function F() As Long()", {"F", "F", "Function", kEmpty, kEmpty, R"("F=!")", R"("F=!")"}},
      {"Function G(ByRef a() As String, Optional b& = 1&) As String()",
       {"G", "G", "Function", R"("a()=!" & ", b&=" & CStr(b&))", R"("1=!" & ", 2=" & CStr(b&))",
        R"("G=!")", R"("F=!")"}},
      {"Sub H(Optional ByVal s As String = \"x) As Long\", ByVal c As VB.Control)",
       {"H", "H", "Sub", R"("s=" & CStr(s) & ", c=" & TypeName(c))",
        R"("1=" & CStr(s) & ", 2=" & TypeName(c))", kEmpty, kEmpty}},
      // Words before the keyword play no part; the keyword may start the line.
      {"Private Static Function Total%(ByVal a As Integer) As Integer",
       {"Total", "Total", "Function", R"("a=" & CStr(a))", R"("1=" & CStr(a))",
        R"("Total=" & CStr(Total))", R"("F=" & CStr(Total))"}},
      {"Sub Main()", {"Main", "Main", "Sub", kEmpty, kEmpty, kEmpty, kEmpty}},
      {"Friend Sub Tidy(x As MyType, d As Date)",
       {"Tidy", "Tidy", "Sub", R"("x=!" & ", d=" & CStr(d))", R"("1=!" & ", 2=" & CStr(d))", kEmpty,
        kEmpty}},
      // Keywords are words: blanks around them count, a keyword's words take one blank.
      {"Public  Sub   Spaced(a)",
       {"Spaced", "Spaced", "Sub", R"("a=!")", R"("1=!")", kEmpty, kEmpty}},
      {"Sub SubX Function F(x)",
       {"F", "F", "Function", R"("x=!")", R"("1=!")", R"("F=!")", R"("F=!")"}},
      {"Private SubMain Sub Run(x)", {"Run", "Run", "Sub", R"("x=!")", R"("1=!")", kEmpty, kEmpty}},
      {"Property  Get Gap()", {}},
      {"PropertyGet Gap()", {}},
      // No procedure: all seven outputs stay empty.
      {"End Sub", {}},
      {"(x) = 1", {}},
      {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long", {}},
      {"Call DoSub(1)", {}},
      {"x = Sub (1)", {}},
      // Blanks and letter case around the name; a line that ends in a word the name
      // cannot follow, or whose keyword stands apart from the name, declares nothing.
      {"sub  lower  (x)", {"lower", "lower", "Sub", R"("x=!")", R"("1=!")", kEmpty, kEmpty}},
      {"x = 1: PRIVATE FUNCTION Up(y)",
       {"Up", "Up", "Function", R"("y=!")", R"("1=!")", R"("Up=!")", R"("F=!")"}},
      {"Property sET \xC4nd\xE9(v)",
       {"\xC4nd\xE9_Set", "\xC4nd\xE9", "Property", R"("v=!")", R"("1=!")", kEmpty, kEmpty}},
      {"Sub\tMain(x)", {}},
      {"Sub Main x(y)", {}},
      // A head of the same length as the line before's, which declares nothing.
      {"Sub Ab(x)", {"Ab", "Ab", "Sub", R"("x=!")", R"("1=!")", kEmpty, kEmpty}},
      {"Su bAb(x)", {}},
      {"Sub %(x)", {}},
      {"Sub (x)", {}},
      {"  (x)", {}},
      {"Dim Subs(3)", {}},
      {"Debug.Print Func(1), Get(2)", {}},
      {"Gosub Main(x)", {}},
      // Keywords inside a string literal declare nothing.
      {"MsgBox \"Call the Sub Main(x) first\"", {}},
      {"Attribute Run.VB_Description = \"Runs the Sub Main (once)\"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ProcedureAttribs actual = procedure_GetProcedureAttribsForTesting(c.line);
    EXPECT_EQ(actual.sProcID, c.expected.sProcID);
    EXPECT_EQ(actual.sProcIDTrue, c.expected.sProcIDTrue);
    EXPECT_EQ(actual.sProcType, c.expected.sProcType);
    EXPECT_EQ(actual.sArgName, c.expected.sArgName);
    EXPECT_EQ(actual.sArgOrd, c.expected.sArgOrd);
    EXPECT_EQ(actual.sProcRVName, c.expected.sProcRVName);
    EXPECT_EQ(actual.sProcRVOrd, c.expected.sProcRVOrd);
    EXPECT_EQ(procedure_tfFoundBegOfProcedure(c.line), !c.expected.sProcID.empty());
    // Expressions asked for one at a time come out as when all are made; the rest stay
    // empty.
    for (const unsigned nExpression : {1U, 2U, 4U, 8U}) {
      const ProcedureAttribs one = procedure_GetProcedureAttribsForTesting(c.line, nExpression);
      EXPECT_EQ(one.sProcID, actual.sProcID);
      EXPECT_EQ(one.sProcType, actual.sProcType);
      EXPECT_EQ(one.sArgName, nExpression == 1 ? actual.sArgName : "");
      EXPECT_EQ(one.sArgOrd, nExpression == 2 ? actual.sArgOrd : "");
      EXPECT_EQ(one.sProcRVName, nExpression == 4 ? actual.sProcRVName : "");
      EXPECT_EQ(one.sProcRVOrd, nExpression == 8 ? actual.sProcRVOrd : "");
    }
  }
}

// Twenty optional arguments make one line of about 1,100 characters, which the rigging
// continues; a list far too long for any line ends in a visible "..." item.
TEST(ProcedureAttribs, AnOverlongArgumentListEndsWithAnEllipsis) {
  std::string sLine = "Sub Many(";
  for (int i = 1; i <= 400; ++i) {
    sLine +=
        (i > 1 ? ", " : "") + std::string("ByVal nArgumentNumber") + std::to_string(i) + " As Long";
  }
  const ProcedureAttribs a = procedure_GetProcedureAttribsForTesting(sLine + ")");
  EXPECT_LE(a.sArgName.size(), 6000u);
  EXPECT_GT(a.sArgName.size(), 5900u);
  EXPECT_EQ(a.sArgName.substr(a.sArgName.size() - 7), R"(", ...")");
  // The cut comes only where the next fragment and the "..." item would no longer fit.
  const auto checkCut = [](const std::string& sJoined, const std::string& sNextLead) {
    const std::string sEllipsis = R"( & ", ...")";
    ASSERT_EQ(sJoined.substr(sJoined.size() - sEllipsis.size()), sEllipsis);
    std::size_t nKept = 0;
    for (std::size_t n = sJoined.find("CStr("); n != std::string::npos;
         n = sJoined.find("CStr(", n + 1)) {
      ++nKept;
    }
    const std::string sNext = sNextLead + std::to_string(nKept + 1) +
                              R"(=" & CStr(nArgumentNumber)" + std::to_string(nKept + 1) + ")";
    const std::size_t nBefore = sJoined.size() - sEllipsis.size();
    EXPECT_LE(nBefore + sEllipsis.size(), 6000u);
    EXPECT_GT(nBefore + 6 + sNext.size() + sEllipsis.size(), 6000u);
  };
  checkCut(a.sArgName, "nArgumentNumber");
  checkCut(a.sArgOrd, "");
}

}  // namespace
