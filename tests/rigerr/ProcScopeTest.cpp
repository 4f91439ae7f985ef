/*
 * Exercises the wrapper that puts a procedure on the runtime's stack, runs its body and takes the
 * entry off again however the body ends. An error inside the body is logged, reported to the error
 * event sink and turned into the neutral value given to guard, so the caller simply carries on.
 * The helpers inner and outer nest such calls to show this across two levels. The fixture supplies
 * the recorded boxes, sink texts and fixed clock that the expectations read.
 */
#include "rigerr/ProcScope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "RigErrFixture.h"
#include "platform/VbError.h"

namespace rigerrtest {
namespace {

using RigErrProcScope = RigErrTest;

// The neutral value 0 differs from the regular result 1, which is how outer can tell that an error
// was swallowed.
int inner(bool tfFail) {
  return rigerr::guard("modInner", "inner", 0, [&] {
    if (!tfFail) return 1;  // early return pops too
    vb::raise(vb::kErrFileNotFound);
  });
}

std::string outer(bool tfFail) {
  return rigerr::guard("modOuter", "outer", std::string("neutral"), [&] {
    // The nested step is popped before inner is called, so it must not appear in the stack
    // recorded for an error in inner.
    rigerr::guard("modOuter", "step",
                  [&] { EXPECT_EQ(stackNow(), "modOuter(outer),modOuter(step)"); });
    if (inner(tfFail) == 0) return std::string("inner failed");
    return std::string("done");
  });
}

TEST_F(RigErrProcScope, NormalAndEarlyReturnsPop) {
  EXPECT_EQ(outer(false), "done");
  EXPECT_EQ(stackNow(), "");
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(sinkTexts.empty());
}

TEST_F(RigErrProcScope, ErrorReturnsNeutralLogsAndWritesErrorEvent) {
  // The result is not "neutral": the error ends in inner's own guard, and outer goes on normally.
  EXPECT_EQ(outer(true), "inner failed");
  EXPECT_EQ(stackNow(), "");
  EXPECT_TRUE(events.empty());  // no out-of-sync warning
  EXPECT_EQ(sinkTexts, (std::vector<std::string>{"Error: File not found (53)"}));
  EXPECT_EQ(rigerr_State.sTrap, "modInner(inner)");
  EXPECT_EQ(rigerr_State.sStack, "modOuter(outer),modInner(inner)");
  // The record ends with the fixture's fixed date and time, and with a carriage return and line
  // feed.
  EXPECT_EQ(readFile(logSpec()),
            "\"Zinth\",53,\"File not found\",\"modInner(inner)\",\"modInner(inner)\","
            "\"modOuter(outer),modInner(inner)\",\"19980316\",\"142530\"\r\n");
}

TEST_F(RigErrProcScope, ForeignExceptionsAreMapped) {
  rigerr::guard("modA", "a", [] { throw std::runtime_error("boom"); });
  ASSERT_EQ(sinkTexts.size(), 1u);
  EXPECT_EQ(sinkTexts[0], "Error: Internal error: boom (51)");
  EXPECT_EQ(rigerr_State.nErrNumber, 51);
}

TEST_F(RigErrProcScope, TrapInsideOwnCatchThenCleanUp) {
  std::string sCleanedUp;
  {
    rigerr::ProcScope scope("modA", "withCleanUp");
    try {
      vb::raise(vb::kErrPermissionDenied, "Permission denied");
    } catch (...) {
      // trap() is given no exception, so it has to be called while the catch block is still
      // handling one.
      scope.trap();
    }
    // Trapping leaves the entry on the stack. Only the end of the enclosing block pops it, so
    // clean-up code still runs under its procedure's name.
    sCleanedUp = stackNow();
  }
  EXPECT_EQ(sCleanedUp, "modA(withCleanUp)");
  EXPECT_EQ(sinkTexts, (std::vector<std::string>{"Error: Permission denied (70)"}));
  EXPECT_EQ(stackNow(), "");
}

TEST_F(RigErrProcScope, RuntimeFailureDoesNotEscape) {
  // The log record carries date and time, so a clock that throws makes the logging itself fail
  // with error 5.
  platform::setClock([]() -> std::time_t { throw vb::VbError(5); });
  rigerr::setErrorEventSink([](const std::string&) { throw std::runtime_error("sink"); });
  // The return type is spelled out because a body that only raises would otherwise be deduced as
  // void and not fit the neutral value -1.
  EXPECT_EQ(rigerr::guard("modA", "a", -1, []() -> int { vb::raise(53); }), -1);
  ASSERT_EQ(boxes.size(), 2u);  // the failed LOG_ERR and the failed error event
  EXPECT_NE(boxes[0].text.find("Explanation: Invalid procedure call or argument\n\n"
                               "Procedure: ProcScope\n"),
            std::string::npos);
  EXPECT_NE(boxes[0].text.find("Procedure: modA(a)"), std::string::npos);
  EXPECT_EQ(stackNow(), "");
}

TEST_F(RigErrProcScope, SetErrorEventSinkReturnsPrevious) {
  auto previous = rigerr::setErrorEventSink(nullptr);
  ASSERT_TRUE(previous);
  rigerr::guard("modA", "a", [] { vb::raise(53); });
  EXPECT_TRUE(sinkTexts.empty());
  // The sink replaced here is the empty one set above, so the returned function tests false.
  EXPECT_FALSE(rigerr::setErrorEventSink(previous));
}

}  // namespace
}  // namespace rigerrtest
