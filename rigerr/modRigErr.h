#pragma once
// The program's own error-trapping runtime: every procedure reports its entry, its exits
// and its errors here (see ProcScope.h for the C++ form of that contract). The runtime
// keeps the procedure stack, records the last error, appends errors to the error log
// file and can show them in the error window.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rigerr {

enum Command : std::int16_t {
  SHOW_ERR = 1,
  LOG_ERR = 2,
  SHOWLOG_ERR = 3,
  TRAP_ERR = 4,
  PUSH_PROC = 5,
  POP_PROC = 6,
  RESYNC_PROC = 7,
  UNWIND_PROC = 8,
  GET_STACK = 9,
  GET_MARKS = 10,
  MARK_PROC = 11,  // ProcStack only; the dispatcher ignores it
};

struct RigErrState {
  bool tfAnnotate = false;
  bool tfBatchMode = false;
  bool tfQuietStack = false;
  bool tfHideStack = false;
  std::string sLogFileSpec;
  std::string sCaption;
  std::string sButtons;
  std::int16_t nButton = 0;
  std::string sLastLogFile;
  std::string sAppTitle;
  std::int32_t nErrNumber = 0;
  std::string sErrText;
  std::string sOrigin;
  std::string sTrap;
  std::string sStack;
  std::time_t dtErrTime = 0;  // 0: empty
};

}  // namespace rigerr

// The one public state record.
extern rigerr::RigErrState rigerr_State;

// The runtime's single entry. sDescription, sModule and sProc are outputs for GET_STACK
// and GET_MARKS.
void rigerr_Dispatch(std::int16_t nCommand, std::int32_t nErrNumber, std::string& sDescription,
                     std::string& sModule, std::string& sProc);

// Stack operations by command code (5, 6, 7, 9, 10, 11); for 9 and 10 the joined text is
// written to sProc and list rebuilt with bounds 0..depth (element 0 empty).
void ProcStack(std::int16_t op, const std::string& sModule, std::string& sProc,
               std::vector<std::string>& list);

// PUSH_PROC and POP_PROC of ProcStack without texts made for the call: every procedure
// scope of the program comes this way.
// tfNamesLast: the names outlive the entry (a ProcScope's), so the entry keeps views of
// them and writes its text out only when the stack is read.
void ProcStackPush(std::string_view sModule, std::string_view sProc, bool tfNamesLast = false);
void ProcStackPop(std::string_view sModule, std::string_view sProc);

[[nodiscard]] std::string StackEntry(const std::string& sModule, const std::string& sProc);
void FindStackEntry(const std::string& sModule, const std::string& sProc,
                    const std::vector<std::string>& list, int& nTop, int& nFound);
[[nodiscard]] std::string StackText(const std::vector<std::string>& entries,
                                    const std::vector<std::string>& marks);
void SplitStackEntry(const std::string& text, std::string& sModule, std::string& sProc,
                     std::string& sMark);
void MarkProc(const std::string& label);
void ShowInternalError(std::int32_t nInternalNumber, const std::string& sInternalDescription,
                       const std::string& sSourceName, std::int32_t nAppNumber,
                       const std::string& sAppExplanation, const std::string& sModule,
                       const std::string& sProc);

// The error table: op 1 registers text for number (a negative number empties the table
// first), op 2 looks number up and may replace text ("<none>" when it ends up empty).
void ErrorTable(std::int16_t op, std::int32_t number, std::string& text);
void ExplainError(std::int32_t number, const std::string& text);

// Appends the recorded error to the error log file.
void LogError(const std::string& sModule, const std::string& sProc);
// The error log file's spec for the current settings and application title.
[[nodiscard]] std::string rigerr_sLogFileSpec();

// The error window. Until a window program installs its own, the installed function
// (none by default) is called; with none, commands 1 and 3 only beep.
using ShowErrorFn = std::function<void(const std::string& sModule, const std::string& sProc)>;
ShowErrorFn rigerr_SetShowError(ShowErrorFn fn);
void ShowError(const std::string& sModule, const std::string& sProc);

// Starts the runtime afresh (empty stack, table and state record); for tests.
void rigerr_ResetForTesting();
