#pragma once
// The calling contract in C++: a procedure's body runs inside rigerr::guard, which pushes
// the procedure on entry, pops it on every way out, and in its handler logs the error to
// the runtime (LOG_ERR), writes the rig log's error event and returns the neutral result.
//
//   bool jobdef_LoadJobDefinition(const std::string& spec) {
//     return rigerr::guard("modJobDefinition", "jobdef_LoadJobDefinition", false, [&] {
//       ...
//       return true;
//     });
//   }
//
// A procedure that resumes at its clean-up after an error holds a ProcScope itself and
// calls trap() inside its catch block.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace rigerr {

class ProcScope {
 public:
  // The names must outlive the scope (they are the procedure's own literals): the stack
  // keeps views of them while the procedure runs.
  ProcScope(std::string_view sModule, std::string_view sProc) noexcept;  // PUSH_PROC
  ~ProcScope();                                                          // POP_PROC
  ProcScope(const ProcScope&) = delete;
  ProcScope& operator=(const ProcScope&) = delete;

  // The handler: LOG_ERR with the current exception mapped onto a VB error, then the rig
  // log's error event "Error: <description> (<number>)". Call only inside a catch block.
  void trap() noexcept;

 private:
  std::string_view module_;
  std::string_view proc_;
};

// The rig log's error event; the rig log installs it at start. Until then error events
// go nowhere. Returns the sink it replaced.
using ErrorEventSink = std::function<void(const std::string& text)>;
ErrorEventSink setErrorEventSink(ErrorEventSink sink);

template <class R, class F>
R guard(std::string_view sModule, std::string_view sProc, R neutral, F&& body) noexcept {
  ProcScope scope(sModule, sProc);
  try {
    return std::forward<F>(body)();
  } catch (...) {
    scope.trap();
  }
  return neutral;
}

template <class F>
void guard(std::string_view sModule, std::string_view sProc, F&& body) noexcept {
  ProcScope scope(sModule, sProc);
  try {
    std::forward<F>(body)();
  } catch (...) {
    scope.trap();
  }
}

}  // namespace rigerr
