/*
 * Keeps a stack of running procedures and turns an error into a state record, an optional display
 * and a log line. Pushes and pops, whether by command code or by the string_view calls, work on
 * one Stack; entries pushed as views become "module(proc)" text when first read. An error command
 * copies stack and marks into rigerr_State, shows or logs from that record, and finally cuts the
 * stack back to the reporting procedure. Failures inside stack operations are caught and reported
 * through ShowInternalError.
 */
#include "rigerr/modRigErr.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Process.h"
#include "platform/Ui.h"
#include "platform/VbError.h"

rigerr::RigErrState rigerr_State;

namespace {

constexpr int kRoomStep = 8;
constexpr int kMaxDepth = 32767;  // the depth counter is 16-bit
const std::string kDashes(50, '-');

// One procedure on the stack. A scope's entry keeps views of its names, which outlive it,
// and its "module(proc)" text is written out only when the stack is read: pushing and
// popping run for every procedure the program calls.
struct Entry {
  std::string_view module;
  std::string_view proc;
  std::string text;
  // Tells which form is valid: false means module and proc hold the names, true means text does
  // and both views are empty.
  bool tfWritten = false;
};

// The procedure stack: index 1 is the bottom, depth the top; index 0 is never used.
struct Stack {
  // False until the first push, which sizes both vectors; with depth 0 no reader touches them
  // before that.
  bool tfCreated = false;
  int nDepth = 0;
  std::vector<Entry> entries;
  // Parallel to entries: marks[i] is empty or ".label" for the procedure at index i.
  std::vector<std::string> marks;
};

Stack stack;
ShowErrorFn showErrorFn;

void priBeepTwice() {
  platform::beep();
  platform::sleepMs(500);
  platform::beep();
}

// Call only inside a catch block, since it reads the current exception. The -1 makes the
// application half of the message read N/A.
void priReportStackFailure(const std::string& sModule, const std::string& sProc) {
  vb::VbError err = vb::fromCurrentException();
  ShowInternalError(err.number(), err.description(), "ProcStack", -1, "", sModule, sProc);
}

// Entry "module(proc)" written into a slot of the stack, reusing its room.
void priSetStackEntry(std::string& sEntry, std::string_view sModule, std::string_view sProc) {
  sEntry.assign(sModule).append(1, '(').append(sProc).append(1, ')');
}

// The entry's text, written out (and its views let go) at its first reading.
const std::string& prisEntryText(Entry& entry) {
  if (!entry.tfWritten) {
    priSetStackEntry(entry.text, entry.module, entry.proc);
    entry.module = {};
    entry.proc = {};
    entry.tfWritten = true;
  }
  return entry.text;
}

// Topmost index whose entry equals the text; 0 when absent.
int prinFindFromTop(const std::string& entry) {
  // Searching downwards picks the innermost call when a procedure is on the stack more than once.
  for (int i = stack.nDepth; i >= 1; --i) {
    if (prisEntryText(stack.entries[i]) == entry) return i;
  }
  return 0;
}

// The entry is StackEntry(sModule, sProc), told without building that text.
bool pritfIsStackEntry(const Entry& entry, std::string_view sModule, std::string_view sProc) {
  if (!entry.tfWritten) {
    // A scope pops with the very literals it pushed: the texts need no comparing then.
    const auto tfSame = [](std::string_view a, std::string_view b) {
      return (a.data() == b.data() && a.size() == b.size()) || a == b;
    };
    return tfSame(entry.module, sModule) && tfSame(entry.proc, sProc);
  }
  const std::string_view text = entry.text;
  // The length test comes first and keeps the indexing in range: "rig(Run)" has 8 characters, 3 +
  // 3 + 2 for the brackets, so position 3 must be the opening one.
  return text.size() == sModule.size() + sProc.size() + 2 && text.starts_with(sModule) &&
         text[sModule.size()] == '(' && text.substr(sModule.size() + 1, sProc.size()) == sProc &&
         text.back() == ')';
}

void priPush(std::string_view sModule, std::string_view sProc, bool tfNamesLast) {
  if (!stack.tfCreated) {
    // One slot more than the step because index 0 stays unused: 9 slots hold depths 1 to 8, and
    // reaching depth 9 grows them to 17.
    stack.entries.assign(kRoomStep + 1, Entry());
    stack.marks.assign(kRoomStep + 1, std::string());
    stack.nDepth = 0;
    stack.tfCreated = true;
  }
  // The 16-bit depth counter would overflow: the entry is refused rather than written
  // over the top entry, so the stack below stays intact.
  if (stack.nDepth >= kMaxDepth) vb::raise(vb::kErrOverflow);
  const int nDepth = stack.nDepth + 1;
  if (nDepth >= static_cast<int>(stack.entries.size())) {
    stack.entries.resize(stack.entries.size() + kRoomStep);
    stack.marks.resize(stack.marks.size() + kRoomStep);
  }
  Entry& entry = stack.entries[nDepth];
  if (tfNamesLast) {
    entry.module = sModule;
    entry.proc = sProc;
    entry.tfWritten = false;
  } else {
    // The caller's names may end before the entry does, so the text is written now and no views
    // are kept.
    priSetStackEntry(entry.text, sModule, sProc);
    entry.module = {};
    entry.proc = {};
    entry.tfWritten = true;
  }
  // Slots are reused after a pop, so the previous procedure's mark has to go.
  stack.marks[nDepth].clear();
  // Raised last: if growing or writing above throws, the former top is still the top.
  stack.nDepth = nDepth;
}

[[nodiscard]] std::string prisOutOfSyncWarning(const std::string& sLastPush,
                                               const std::string& sThisPop) {
  return "Zinth's procedure stack is out of sync.  Check the following procedures "
         "for improperly paired PUSH_PROC and POP_PROC commands.\n\nLast Push:\n" +
         sLastPush + "\n\nThis Pop:\n" + sThisPop + "\n\nA re-sync will be attempted.";
}

// In batch or quiet mode no box waits for an answer: the warning goes into the state record as
// number 999, with origin, trap, stack and time emptied so that nothing of an earlier error stays
// beside it, and two beeps sound.
void priWarnOutOfSync(const std::string& sWarning) {
  auto& st = rigerr_State;
  if (st.tfBatchMode || st.tfQuietStack) {
    st.sAppTitle = "Zinth";
    st.nErrNumber = 999;
    st.sErrText = sWarning;
    st.sOrigin.clear();
    st.sTrap.clear();
    st.sStack.clear();
    st.dtErrTime = 0;
    priBeepTwice();
    return;
  }
  platform::beep();
  (void)platform::messageBox(sWarning, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok,
                             "- Zinth Warning -");
}

// Normally removes just the top. When another entry is on top it warns, then cuts the stack to
// just below the innermost match: with A, B, C stacked, popping B leaves only A. If the procedure
// is not on the stack, the depth stays as it is.
void priPop(std::string_view sModule, std::string_view sProc) {
  // A pop on an empty stack is ignored without a warning.
  if (stack.nDepth < 1) {
    stack.nDepth = 0;
    return;
  }
  if (pritfIsStackEntry(stack.entries[stack.nDepth], sModule, sProc)) {
    --stack.nDepth;
    return;
  }
  // Out of step: every entry is written out, so none keeps views of a scope that ends.
  for (int i = 1; i <= stack.nDepth; ++i) (void)prisEntryText(stack.entries[i]);
  const std::string sPopped = StackEntry(std::string(sModule), std::string(sProc));
  priWarnOutOfSync(prisOutOfSyncWarning(stack.entries[stack.nDepth].text, sPopped));
  const int nFound = prinFindFromTop(sPopped);
  if (nFound > 0) stack.nDepth = nFound - 1;
}

// Unlike a pop, keeps the matching entry itself: with A, B, C stacked, a resync to A gives depth 1
// and drops B and C. Without a match the depth does not change.
void priResync(const std::string& sModule, const std::string& sProc) {
  const int nFound = prinFindFromTop(StackEntry(sModule, sProc));
  if (nFound > 0) stack.nDepth = nFound;
}

// Copies entries (or marks) 1..depth into list and returns them joined by ",".
template <class Text>
[[nodiscard]] std::string prisCopyOut(std::vector<Text>& source, std::vector<std::string>& list,
                                      const std::string& (*textOf)(Text&)) {
  // Sized depth + 1 so that copied indices equal stack indices and element 0 stays empty. Built
  // aside and moved at the end, so a failure leaves list as it was.
  std::vector<std::string> copy(static_cast<std::size_t>(stack.nDepth) + 1);
  std::string sJoined;
  for (int i = 1; i <= stack.nDepth; ++i) {
    copy[i] = textOf(source[i]);
    if (i > 1) sJoined += ',';
    sJoined += copy[i];
  }
  list = std::move(copy);
  return sJoined;
}

// Element i of a copy, empty when the copy is short (a failed GET_STACK leaves it so).
const std::string& prisMarkText(std::string& sMark) {
  return sMark;
}

// Index 0 gives the empty element 0, so a procedure that was not found adds nothing to the record.
[[nodiscard]] std::string prisAt(const std::vector<std::string>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : std::string();
}

void priMark(const std::string& label) {
  if (stack.nDepth >= 1) stack.marks[stack.nDepth] = "." + label;
}

// Fills the state record from a snapshot of the stack: origin is the top entry, trap the innermost
// entry of the reporting procedure, each followed by its mark. If a copy fails, its list stays
// empty and the matching parts of the record come out empty.
void priRecordError(std::int32_t nErrNumber, const std::string& sDescription,
                    const std::string& sModule, const std::string& sProc) {
  std::vector<std::string> entries;
  std::vector<std::string> marks;
  std::string sJoined;
  ProcStack(rigerr::GET_STACK, sModule, sJoined, entries);
  ProcStack(rigerr::GET_MARKS, sModule, sJoined, marks);
  int nTop = 0;
  int nFound = 0;
  FindStackEntry(sModule, sProc, entries, nTop, nFound);
  auto& st = rigerr_State;
  st.sAppTitle = platform::appTitle();
  st.nErrNumber = nErrNumber;
  std::string sText = sDescription;
  ErrorTable(2, nErrNumber, sText);
  st.sErrText = sText;
  st.sOrigin = prisAt(entries, nTop) + prisAt(marks, nTop);
  st.sTrap = prisAt(entries, nFound) + prisAt(marks, nFound);
  st.sStack = StackText(entries, marks);
  st.dtErrTime = platform::now();
}

// The record must come first: display and log read it, and the resync at the end discards the
// entries above the reporting procedure, from which origin and stack are taken. TRAP_ERR takes
// neither branch, so it only records and resyncs.
void priReportError(std::int16_t nCommand, std::int32_t nErrNumber, const std::string& sDescription,
                    std::string& sModule, std::string& sProc) {
  priRecordError(nErrNumber, sDescription, sModule, sProc);
  if (nCommand == rigerr::SHOW_ERR || nCommand == rigerr::SHOWLOG_ERR) {
    if (rigerr_State.tfBatchMode) {
      priBeepTwice();
    } else {
      ShowError(sModule, sProc);
    }
  }
  if (nCommand == rigerr::LOG_ERR || nCommand == rigerr::SHOWLOG_ERR) LogError(sModule, sProc);
  std::vector<std::string> unused;
  ProcStack(rigerr::RESYNC_PROC, sModule, sProc, unused);
}

void priGetStack(std::string& sDescription, std::string& sModule, std::string& sProc) {
  std::vector<std::string> entries;
  std::string sJoined;
  ProcStack(rigerr::GET_STACK, sModule, sJoined, entries);
  int nTop = 0;
  int nFound = 0;
  // The search needs the incoming names, so it has to run before sModule and sProc are overwritten
  // with the top entry and the matching one.
  FindStackEntry(sModule, sProc, entries, nTop, nFound);
  sDescription = sJoined;
  sModule = prisAt(entries, nTop);
  sProc = prisAt(entries, nFound);
}

[[nodiscard]] std::string prisInternalErrorText(
    std::int32_t nInternalNumber, const std::string& sInternalDescription,
    const std::string& sSourceName, std::int32_t nAppNumber, const std::string& sAppExplanation,
    const std::string& sModule, const std::string& sProc) {
  // A negative application number means there is no application error; both of its fields then
  // read N/A.
  const bool tfApplies = nAppNumber >= 0;
  std::string s = "Zinth\n" + kDashes + "\n";
  s += "Error: " + std::to_string(nInternalNumber) + "\n\n";
  s += "Explanation: " + sInternalDescription + "\n\n";
  s += "Procedure: " + sSourceName + "\n\n\n\n";
  s += "Application\n" + kDashes + "\n";
  s += "Error: " + (tfApplies ? std::to_string(nAppNumber) : std::string("N/A")) + "\n\n";
  s += "Explanation: " + (tfApplies ? sAppExplanation : std::string("N/A")) + "\n\n";
  if (!sProc.empty()) s += "Procedure: " + StackEntry(sModule, sProc);
  return s;
}

}  // namespace

void rigerr_Dispatch(std::int16_t nCommand, std::int32_t nErrNumber, std::string& sDescription,
                     std::string& sModule, std::string& sProc) {
  std::vector<std::string> unused;
  switch (nCommand) {
    case rigerr::SHOW_ERR:
    case rigerr::LOG_ERR:
    case rigerr::SHOWLOG_ERR:
    case rigerr::TRAP_ERR:
      priReportError(nCommand, nErrNumber, sDescription, sModule, sProc);
      break;
    case rigerr::PUSH_PROC:
    case rigerr::POP_PROC:
    case rigerr::RESYNC_PROC:
      ProcStack(nCommand, sModule, sProc, unused);
      break;
    case rigerr::UNWIND_PROC:
      // Resyncing first puts the procedure on top if it is on the stack at all, so the pop then
      // matches and gives no warning.
      ProcStack(rigerr::RESYNC_PROC, sModule, sProc, unused);
      ProcStack(rigerr::POP_PROC, sModule, sProc, unused);
      break;
    case rigerr::GET_STACK:
      priGetStack(sDescription, sModule, sProc);
      break;
    case rigerr::GET_MARKS:
      ProcStack(rigerr::GET_MARKS, sModule, sDescription, unused);
      break;
    default:
      break;
  }
}

void ProcStack(std::int16_t op, const std::string& sModule, std::string& sProc,
               std::vector<std::string>& list) {
  try {
    switch (op) {
      case rigerr::PUSH_PROC:
        priPush(sModule, sProc, false);
        break;
      case rigerr::POP_PROC:
        priPop(sModule, sProc);
        break;
      case rigerr::RESYNC_PROC:
        priResync(sModule, sProc);
        break;
      case rigerr::GET_STACK:
        sProc = prisCopyOut(stack.entries, list, &prisEntryText);
        break;
      case rigerr::GET_MARKS:
        sProc = prisCopyOut(stack.marks, list, &prisMarkText);
        break;
      case rigerr::MARK_PROC:
        priMark(sProc);
        break;
      default:
        break;
    }
  } catch (...) {
    priReportStackFailure(sModule, sProc);
  }
}

void ProcStackPush(std::string_view sModule, std::string_view sProc, bool tfNamesLast) {
  try {
    priPush(sModule, sProc, tfNamesLast);
  } catch (...) {
    priReportStackFailure(std::string(sModule), std::string(sProc));
  }
}

void ProcStackPop(std::string_view sModule, std::string_view sProc) {
  try {
    priPop(sModule, sProc);
  } catch (...) {
    priReportStackFailure(std::string(sModule), std::string(sProc));
  }
}

std::string StackEntry(const std::string& sModule, const std::string& sProc) {
  return sModule + "(" + sProc + ")";
}

void FindStackEntry(const std::string& sModule, const std::string& sProc,
                    const std::vector<std::string>& list, int& nTop, int& nFound) {
  nTop = list.empty() ? 0 : static_cast<int>(list.size()) - 1;
  nFound = 0;
  const std::string sEntry = StackEntry(sModule, sProc);
  for (int i = nTop; i >= 1; --i) {
    if (list[i] == sEntry) {
      nFound = i;
      return;
    }
  }
}

// Entries "m(a)" and "m(b)" with a mark ".open" on the first give "m(a).open,m(b)"; where the
// marks list is too short, the entry stands alone.
std::string StackText(const std::vector<std::string>& entries,
                      const std::vector<std::string>& marks) {
  std::string sText;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (i > 1) sText += ',';
    sText += entries[i];
    if (i < marks.size()) sText += marks[i];
  }
  return sText;
}

// Takes one entry with its mark apart. For "mod(proc).step" the rest after the bracket is
// "proc).step", nClose is 4, and the label starts at 6: "step". Text without "(" leaves all three
// empty, and a missing ")" puts the whole rest into sProc.
void SplitStackEntry(const std::string& text, std::string& sModule, std::string& sProc,
                     std::string& sMark) {
  sModule.clear();
  sProc.clear();
  sMark.clear();
  const auto nOpen = text.find('(');
  if (nOpen == std::string::npos) return;
  sModule = text.substr(0, nOpen);
  const std::string sRest = text.substr(nOpen + 1);
  const auto nClose = sRest.find(')');
  if (nClose == std::string::npos) {
    sProc = sRest;
    return;
  }
  sProc = sRest.substr(0, nClose);
  // The character right behind ")" is the mark's "."; the label follows it.
  if (nClose + 2 < sRest.size()) sMark = sRest.substr(nClose + 2);
}

void MarkProc(const std::string& label) {
  // An empty label is ignored, so the current mark stays.
  if (label.empty()) return;
  std::string sLabel = label;
  std::vector<std::string> unused;
  ProcStack(rigerr::MARK_PROC, "", sLabel, unused);
}

void ShowInternalError(std::int32_t nInternalNumber, const std::string& sInternalDescription,
                       const std::string& sSourceName, std::int32_t nAppNumber,
                       const std::string& sAppExplanation, const std::string& sModule,
                       const std::string& sProc) {
  // The last line of defence: nothing may escape from here.
  try {
    const std::string sText =
        prisInternalErrorText(nInternalNumber, sInternalDescription, sSourceName, nAppNumber,
                              sAppExplanation, sModule, sProc);
    auto& st = rigerr_State;
    if (st.tfBatchMode) {
      st.sAppTitle = "Zinth";
      st.nErrNumber = 999;
      st.sErrText = sText;
      priBeepTwice();
      return;
    }
    platform::beep();
    (void)platform::messageBox(sText, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok,
                               "- Zinth Internal Error -");
  } catch (...) {
  }
}

ShowErrorFn rigerr_SetShowError(ShowErrorFn fn) {
  return std::exchange(showErrorFn, std::move(fn));
}

void ShowError(const std::string& sModule, const std::string& sProc) {
  // Without an error window (the console program) the error only beeps; LOG_ERR and the
  // error log carry it.
  try {
    // Called through a copy, so the window function stays alive even if it installs another one
    // meanwhile.
    const ShowErrorFn fn = showErrorFn;
    if (fn) {
      fn(sModule, sProc);
    } else {
      platform::beep();
    }
  } catch (...) {
    vb::VbError err = vb::fromCurrentException();
    ShowInternalError(err.number(), err.description(), "ShowError", rigerr_State.nErrNumber,
                      rigerr_State.sErrText, sModule, sProc);
  }
}

// The error window function stays installed; the negative number passed to ExplainError is what
// empties the table.
void rigerr_ResetForTesting() {
  stack = Stack();
  rigerr_State = rigerr::RigErrState();
  ExplainError(-1, "");
}
