/*
 * Ties the procedure stack to C++ scope lifetime: constructing a ProcScope pushes the names,
 * destroying it pops them, and trap() turns the current exception into a logged error. The
 * dispatch comes first and the event sink second, in separate try blocks, so a failure in one does
 * not stop the other. The sink is a single shared function object that setErrorEventSink replaces.
 */
#include "rigerr/ProcScope.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/VbError.h"
#include "rigerr/modRigErr.h"

namespace rigerr {
namespace {

ErrorEventSink errorEventSink;

// The dispatcher takes its texts by non-const reference, so local copies are handed over and the
// caller's values stay untouched.
void priDispatch(std::int16_t nCommand, std::int32_t nErrNumber, const std::string& sText,
                 std::string_view module, std::string_view proc) {
  std::string sDescription = sText;
  std::string sModule(module);
  std::string sProc(proc);
  rigerr_Dispatch(nCommand, nErrNumber, sDescription, sModule, sProc);
}

// The runtime's own failure (the clock, the title, memory) cannot go back to the
// procedure: it is shown as an internal error and the procedure carries on.
void priReportFailure(std::string_view module, std::string_view proc) noexcept {
  try {
    vb::VbError err = vb::fromCurrentException();
    ShowInternalError(err.number(), err.description(), "ProcScope", -1, "", std::string(module),
                      std::string(proc));
  } catch (...) {
  }
}

}  // namespace

ProcScope::ProcScope(std::string_view sModule, std::string_view sProc) noexcept
    : module_(sModule), proc_(sProc) {
  try {
    ProcStackPush(module_, proc_, true);
  } catch (...) {
    priReportFailure(module_, proc_);
  }
}

ProcScope::~ProcScope() {
  try {
    ProcStackPop(module_, proc_);
  } catch (...) {
    priReportFailure(module_, proc_);
  }
}

void ProcScope::trap() noexcept {
  const vb::VbError err = vb::fromCurrentException();
  try {
    priDispatch(LOG_ERR, err.number(), err.description(), module_, proc_);
  } catch (...) {
    priReportFailure(module_, proc_);
  }
  try {
    // Calling a copy keeps the function alive if it replaces the installed sink while running.
    const ErrorEventSink sink = errorEventSink;
    if (sink) sink("Error: " + err.description() + " (" + std::to_string(err.number()) + ")");
  } catch (...) {
    priReportFailure(module_, proc_);
  }
}

ErrorEventSink setErrorEventSink(ErrorEventSink sink) {
  return std::exchange(errorEventSink, std::move(sink));
}

}  // namespace rigerr
