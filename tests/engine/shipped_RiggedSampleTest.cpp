// The rigged sample is code a VB6 programmer would accept. The checked output of the
// end-to-end runs (tests/golden-shipped/, which shipped_SampleTest proves is what the
// program writes) goes through the VB6 checker of shipped_VbCheck.h: sound structure,
// unique labels, known runtime calls with the right arguments, and every push popped on
// every path out of every rigged procedure, error paths included.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/shipped_SampleSupport.h"
#include "engine/shipped_VbCheck.h"

namespace {

using shipped::kGolden;
using shipped::kModules;
using shipped::kSource;
using shipped::readBytes;

vbcheck::Options errtrapOptions() {
  vbcheck::Options options;
  options.sPushCall = "ZinthErr_Push";
  options.sPopCall = "ZinthErr_Pop";
  options.sRaiseCall = "ZinthErr_Raise";
  options.runtime =
      vbcheck::runtimeProcsOf(readBytes(kSource / "templates" / "errtrap" / "ZinthErr.bas"));
  return options;
}

// Tracing has no error trap: an error leaves a traced procedure without its Leave, which
// the trace runtime allows for. Every other path must pass a Leave.
vbcheck::Options traceOptions() {
  vbcheck::Options options;
  options.sPushCall = "ZinthTrace_Enter";
  options.sPopCall = "ZinthTrace_Leave";
  options.tfErrorPaths = false;
  options.runtime =
      vbcheck::runtimeProcsOf(readBytes(kSource / "templates" / "trace" / "ZinthTrace.bas"));
  return options;
}

std::string joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += "\n  " + p;
  return text;
}

struct Expected {
  const char* module;
  int nProcedures;
  int nErrtrapPaired;  // rigged by errtrap.rig (the others skipped)
  int nTracePaired;    // rigged by trace.rig
};

// Skipped by errtrap.rig: Ticks (skip tag), SaveEntries (own trap), TryDelete (Resume
// Next). By trace.rig: Ticks, tmrClock_Timer, UserControl_Paint.
const Expected kExpected[] = {
    {"modTally.bas", 14, 11, 13},
    {"frmTally.frm", 7, 7, 6},
    {"clsLedger.cls", 12, 12, 12},
    {"ctlGauge.ctl", 9, 9, 8},
};

TEST(ShippedRiggedSample, ErrorTrappingPopsOnEveryPathOutAndIsSoundVb6) {
  int nWaysOut = 0;
  int nErrorJumps = 0;
  for (const char* state : {"errtrap/apply", "errtrap/merge"}) {
    for (const Expected& e : kExpected) {
      SCOPED_TRACE(std::string(state) + "/" + e.module);
      const vbcheck::Report report =
          vbcheck::checkModule(readBytes(kGolden / state / e.module), errtrapOptions());
      EXPECT_TRUE(report.problems.empty()) << joined(report.problems);
      EXPECT_EQ(report.nProcedures, e.nProcedures);
      EXPECT_EQ(report.nPaired, e.nErrtrapPaired);
      nWaysOut += report.nWaysOut;
      nErrorJumps += report.nErrorJumps;
    }
  }
  // Every rigged procedure has at least its way out at the end, and every one of them
  // holds statements that can raise.
  EXPECT_GT(nWaysOut, 2 * (11 + 7 + 12 + 9));
  EXPECT_GT(nErrorJumps, 2 * (11 + 7 + 12 + 9));
  ::testing::Test::RecordProperty("ways_out_checked", nWaysOut);
  ::testing::Test::RecordProperty("error_jumps_checked", nErrorJumps);
}

TEST(ShippedRiggedSample, TracingLeavesOnEveryPathOutAndIsSoundVb6) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.module);
    const vbcheck::Report report =
        vbcheck::checkModule(readBytes(kGolden / "trace/apply" / e.module), traceOptions());
    EXPECT_TRUE(report.problems.empty()) << joined(report.problems);
    EXPECT_EQ(report.nPaired, e.nTracePaired);
  }
}

TEST(ShippedRiggedSample, TheSampleAndWhatRemoveGivesBackAreSoundVb6WithoutRigging) {
  for (const Expected& e : kExpected) {
    for (const auto& path :
         {kSource / "samples" / "tally" / e.module, kGolden / "errtrap/remove" / e.module,
          kGolden / "trace/remove" / e.module}) {
      SCOPED_TRACE(path.string());
      const vbcheck::Report report = vbcheck::checkModule(readBytes(path), errtrapOptions());
      EXPECT_TRUE(report.problems.empty()) << joined(report.problems);
      EXPECT_EQ(report.nProcedures, e.nProcedures);
      EXPECT_EQ(report.nPaired, 0);
    }
  }
}

// The checker is worth its passes: take any one line of the rigging that keeps the stack
// right out of the rigged sample, and it complains.
TEST(ShippedRiggedSample, LosingAnyLineThatKeepsTheStackRightIsCaught) {
  const char* const kKeyLines[] = {"ZinthErr_Push ", "ZinthErr_Pop", "On Error GoTo ZinthTrap_",
                                   "Resume ZinthExit_", "ZinthExit_"};
  int nMutants = 0;
  for (const char* module : kModules) {
    const std::vector<std::string> lines =
        shipped::crlfLines(readBytes(kGolden / "errtrap/apply" / module));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool tfKey =
          std::any_of(std::begin(kKeyLines), std::end(kKeyLines), [&](const char* key) {
            const std::size_t pos = lines[i].find(key);
            return pos != std::string::npos && lines[i].find_first_not_of(' ') == pos;
          });
      if (!tfKey) continue;
      std::string mutant;
      for (std::size_t j = 0; j < lines.size(); ++j) {
        if (j != i) mutant += lines[j];
      }
      ++nMutants;
      SCOPED_TRACE(std::string(module) + " without line " + std::to_string(i + 1) + ": " +
                   lines[i]);
      EXPECT_FALSE(vbcheck::checkModule(mutant, errtrapOptions()).problems.empty());
    }
  }
  EXPECT_GT(nMutants, 150);
}

}  // namespace
