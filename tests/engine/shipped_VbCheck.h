#pragma once
// A checker for rigged Visual Basic 6 modules, used by the tests of the shipped templates.
// It is no compiler: it reads a module the way the VB6 compiler lays it out (designer
// header, Declarations section, procedures, statements joined at their continuation
// marks, labels, single-line and block If, loops, Select Case) and reports what would stop
// a VB6 programmer from accepting the code:
//   - structure: unbalanced blocks, code between procedures, a Declarations statement
//     behind the first procedure, Public constants in object modules, continuation marks
//     that run into a comment or off the end, unclosed strings or parentheses;
//   - labels: a label defined twice in a procedure, a jump to a label it does not have,
//     an Exit of the wrong kind, Resume outside an error trap;
//   - the rigging: calls into the runtime with the wrong number of arguments or to a
//     procedure it does not have, constants of the rigging used but not declared, and,
//     walking every path through each procedure that pushes itself on the runtime's
//     stack (normal flow, every exit statement, the end line, and the jump into the error
//     trap from every statement that can raise), a way out with the stack not back where
//     it started, a second push, or a pop with nothing pushed.

#include <string>
#include <vector>

namespace vbcheck {

// A public procedure of an auxiliary module and how many arguments it takes.
struct RuntimeProc {
  std::string sName;
  int nArgs = 0;
};

struct Options {
  // The calls that must pair up on every path; empty: no pairing check.
  std::string sPushCall;
  std::string sPopCall;
  // A call that raises the trapped error again: inside the trap, a way out to the caller.
  std::string sRaiseCall;
  // Follow the jump into the procedure's error trap from every statement that can raise.
  bool tfErrorPaths = true;
  // Calls that are checked for their argument count; names with the same prefix
  // (up to and including the first "_") that are not listed are reported as unknown.
  std::vector<RuntimeProc> runtime;
};

struct Report {
  std::vector<std::string> problems;
  int nProcedures = 0;
  int nPaired = 0;      // procedures whose push/pop pairing was walked
  int nWaysOut = 0;     // distinct ways out walked in them (exits, end lines, errors)
  int nErrorJumps = 0;  // statements from which the walk followed the jump into a trap
};

// Checks one module's text (any line ends).
[[nodiscard]] Report checkModule(const std::string& sText, const Options& options);

// The public Subs and Functions of a standard module, for Options::runtime.
[[nodiscard]] std::vector<RuntimeProc> runtimeProcsOf(const std::string& sBasText);

// ---- shared by the two halves of the checker ----

// One statement: a piece of a logical line between ":" separators (a single-line If
// keeps its Then and Else parts), or a label.
struct Stmt {
  enum Kind {
    kLabel,
    kOther,
    kDim,
    kRuntimeCall,
    kIfBlock,
    kElseIf,
    kElse,
    kEndIf,
    kSingleIf,
    kSelect,
    kCase,
    kEndSelect,
    kFor,
    kNext,
    kDo,
    kLoop,
    kWhile,
    kWend,
    kWith,
    kEndWith,
    kExitProc,
    kExitFor,
    kExitDo,
    kGoTo,
    kGoSub,
    kReturn,
    kOnErrorGoTo,
    kOnErrorOff,
    kOnErrorResumeNext,
    kResumeLabel,
    kResumeOther,
    kEndProgram,
    kEndProc
  };
  Kind kind = kOther;
  int nLine = 0;                         // physical line where the statement's logical line begins
  std::string sCode;                     // the statement's code
  std::string sTarget;                   // label of GoTo, GoSub, On Error GoTo, Resume; label name
  std::string sExitKind;                 // Sub, Function or Property (Exit and End of a procedure)
  std::vector<Stmt> thenPart, elsePart;  // single-line If
  // Filled by the structure pass: where control goes.
  std::vector<int> heads;  // If: the ElseIf/Else/End If heads; Select: its Case heads
  int nPartner = -1;       // End If, End Select, Next, Loop or Wend; or the loop head
  int nLoopExit = -1;      // Exit For / Exit Do (also inside a single-line If): after it
  bool tfCaseElse = false;
};

// Statements of one procedure, declaration and end line excluded.
struct Procedure {
  std::string sName;
  std::string sKind;  // Sub, Function or Property
  int nLine = 0;
  std::vector<Stmt> body;
  bool tfEnded = false;
};

void checkStructure(Procedure& proc, std::vector<std::string>& problems);
void checkPairing(const Procedure& proc, const Options& options, Report& report);

}  // namespace vbcheck
