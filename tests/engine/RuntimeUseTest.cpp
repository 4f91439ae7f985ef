// Whether a module's code calls into a runtime module: the public names a runtime declares, and
// the first of them a module's code uses (comments, string literals and Rem lines left out).

#include "engine/RuntimeUse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RuntimeUse, PublicNamesAreTheMembersOthersCanCall) {
  // The lines mix CR LF, LF and CR on purpose. A Function without a modifier counts as public, as
  // Visual Basic defines it, while Private and Dim members stay out, as do declarations inside a
  // comment or a Rem line.
  const std::string runtime =
      "Attribute VB_Name = \"modRt\"\r\n"
      "Public Sub Rt_Push(ByVal s As String)\r\n"
      "Private Sub Hidden()\r\n"
      "Function Rt_Depth() As Long\n"
      "Public Property Get Rt_Top() As String\r"
      "Global Const RT_MAX = 10 ' Public Sub NotThis()\r\n"
      "Public Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
      "Rem Public Sub Remarked()\r\n"
      "Public gnRtLevel As Long\r\n"
      "Dim nPrivate As Long";
  // The names come back in lower case and in the order of declaration, the form in which sFirstUse
  // takes them below.
  EXPECT_EQ(
      runtimeuse::publicNames(runtime),
      (runtimeuse::Names{"rt_push", "rt_depth", "rt_top", "rt_max", "gettickcount", "gnrtlevel"}));
}

TEST(RuntimeUse, TheFirstUseIsFoundInCodeOnly) {
  const runtimeuse::Names names = {"rt_push", "rt_pop"};
  // Names are given in lower case, but the use is returned as the code spells it: "RT_Push" for
  // rt_push. Position in the text decides which use is first, not the order of the names. In the
  // earliest-line case, Rt_PopX, the comment, the literal and rt_pushy are all passed over before
  // RT_PUSH is found.
  const struct {
    const char* name;
    std::string text;
    std::string use;
  } cases[] = {
      {"a call, as written", "Sub A()\r\n    RT_Push \"A\"\r\n    Rt_Pop\r\nEnd Sub\r\n",
       "RT_Push"},
      {"in a comment", "Sub A() ' Rt_Push\r\nEnd Sub\r\n", ""},
      {"in a string literal", "x = \"Rt_Push\" & \"\"\"Rt_Pop\"\r\n", ""},
      {"after a literal", "x = \"a\": Rt_Pop\r\n", "Rt_Pop"},
      {"an unclosed literal hides the rest", "x = \"a: Rt_Pop\r\n", ""},
      {"a Rem line", "REM Rt_Push\r\n", ""},
      {"part of a longer name", "Rt_Push2 = Rt_PushX\r\n", ""},
      {"lines ended by LF or CR", "x = 1\ny = 2\rRt_Pop", "Rt_Pop"},
      {"a comment ends with its line", "x = 1 ' a\rRt_Pop", "Rt_Pop"},
      {"an unclosed literal ends with its line", "x = \"a\r\nRt_Pop", "Rt_Pop"},
      {"Rem only first on a line", "x = 1\rRem Rt_Push\nA: Rem\nRt_Pop Rem", "Rt_Pop"},
      {"letters beyond ASCII are not part of a name", "\xE9Rt_Pop", "Rt_Pop"},
      {"the first used word of the earliest line",
       "Rt_PopX ' Rt_Pop\r\n\"Rt_Pop\" & rt_pushy\r\nx = RT_PUSH: Rt_Pop\r\nRt_Pop\r\n", "RT_PUSH"},
      {"no code at all", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runtimeuse::sFirstUse(c.text, names), c.use);
  }
  // Without names nothing can match, so the result is empty even for code that contains a call.
  EXPECT_EQ(runtimeuse::sFirstUse("Rt_Push\r\n", {}), "");
}

}  // namespace
