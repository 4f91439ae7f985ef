// A project of real-world shape (tests/data/ledger: #If blocks, line numbers, one-line
// procedures, Rem lines, optional arguments with defaults, long argument lists, class
// methods that raise errors, an LF-only module) rigged with each shipped template, alone
// and one after the other. Every rigged module goes through the VB6 checker: no block
// outside a procedure, no label undefined or defined twice, no pop without its push on
// any path, no constant of the rigging used where it is not declared, no physical line
// longer than VB accepts. Applying again changes nothing, Remove leaves no rigging, and
// Apply after Merge adds no second set.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/modTemplateDefinition.h"
#include "engine/modRigModule.h"
#include "engine/shipped_SampleSupport.h"
#include "engine/shipped_VbCheck.h"
#include "log/modRigLog.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "procedure/ProcedureTestSupport.h"
#include "support/SharedTypes.h"

namespace {

namespace fs = std::filesystem;
using shipped::kSource;
using shipped::readBytes;

const fs::path kProject = kSource / "tests" / "data" / "ledger";
const char* const kModules[] = {"modMain.bas", "clsAccount.cls", "frmLedger.frm", "modText.bas"};

struct Shipped {
  const char* sName;
  fs::path templ;
  vbcheck::Options options;
};

// Both runtimes are known to each check: a module may hold the calls of both templates,
// and calls into a runtime never raise (it traps its own errors).
vbcheck::Options optionsOf(const char* push, const char* pop, const char* raise, bool errorPaths) {
  vbcheck::Options options;
  options.sPushCall = push;
  options.sPopCall = pop;
  options.sRaiseCall = raise;
  options.tfErrorPaths = errorPaths;
  for (const char* runtime : {"errtrap/ZinthErr.bas", "trace/ZinthTrace.bas"}) {
    for (const vbcheck::RuntimeProc& proc :
         vbcheck::runtimeProcsOf(readBytes(kSource / "templates" / runtime))) {
      options.runtime.push_back(proc);
    }
  }
  return options;
}

const Shipped& errtrap() {
  static const Shipped s{"errtrap", kSource / "templates" / "errtrap.rig",
                         optionsOf("ZinthErr_Push", "ZinthErr_Pop", "ZinthErr_Raise", true)};
  return s;
}

// Tracing has no trap: an error leaves without its Leave, which its runtime allows for.
const Shipped& trace() {
  static const Shipped s{"trace", kSource / "templates" / "trace.rig",
                         optionsOf("ZinthTrace_Enter", "ZinthTrace_Leave", "", false)};
  return s;
}

std::string joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += "\n  " + p;
  return text;
}

class RealWorldRig : public proctest::RigFixture {
 protected:
  std::string rig(const Shipped& t, const std::string& module, const std::string& text,
                  std::int16_t mode) {
    log_InitJob(dir_.file("rig.log"));
    templatedef_LoadRigTemplate(t.templ.string());
    std::istringstream in(text);
    std::ostringstream out;
    EXPECT_TRUE(module_RigStream(in, out, mode, module, std::string(platform::firstLineEnd(text))));
    EXPECT_FALSE(log_tfErrorRaised()) << dir_.read("rig.log");
    return out.str();
  }

  // The module is sound VB6 for every template's checks; returns how many procedures
  // the given template's pairing was walked in.
  int check(const std::string& text, const std::vector<const Shipped*>& rigged,
            const std::string& what) {
    SCOPED_TRACE(what);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 1024u) << line.substr(0, 60);
    }
    int nPaired = 0;
    for (const Shipped* t : {&errtrap(), &trace()}) {
      const vbcheck::Report report = vbcheck::checkModule(text, t->options);
      EXPECT_TRUE(report.problems.empty()) << t->sName << joined(report.problems);
      const bool tfRigged = std::find(rigged.begin(), rigged.end(), t) != rigged.end();
      if (tfRigged) {
        nPaired += report.nPaired;
      } else {
        EXPECT_EQ(report.nPaired, 0) << t->sName;
      }
    }
    return nPaired;
  }
};

TEST_F(RealWorldRig, EachShippedTemplateRigsSoundStableAndRemovableCode) {
  for (const Shipped* t : {&errtrap(), &trace()}) {
    int nPaired = 0;
    for (const char* module : kModules) {
      const std::string source = readBytes(kProject / module);
      const std::string what = std::string(t->sName) + " " + module;
      const std::string applied = rig(*t, module, source, kRigModeApply);
      nPaired += check(applied, {t}, what + " applied");
      EXPECT_TRUE(rig(*t, module, applied, kRigModeApply) == applied) << what << ": Apply twice";
      const std::string removed = rig(*t, module, applied, kRigModeRemove);
      check(removed, {}, what + " removed");
      EXPECT_TRUE(rig(*t, module, removed, kRigModeApply) == applied) << what;
      const std::string merged = rig(*t, module, applied, kRigModeMerge);
      check(merged, {t}, what + " merged");
      EXPECT_TRUE(rig(*t, module, merged, kRigModeApply) == merged)
          << what << ": Apply after Merge";
    }
    // Every procedure but the one-line ones, DebugDump-free builds aside, carries the rigging.
    EXPECT_GE(nPaired, 12) << t->sName;
  }
}

TEST_F(RealWorldRig, TemplatesAppliedOneAfterTheOtherStaySoundAndStable) {
  for (const char* module : kModules) {
    const std::string source = readBytes(kProject / module);
    for (const auto& order : {std::vector<const Shipped*>{&errtrap(), &trace()},
                              std::vector<const Shipped*>{&trace(), &errtrap()}}) {
      const std::string what = std::string(module) + " " + order[0]->sName + "+" + order[1]->sName;
      const std::string once =
          rig(*order[1], module, rig(*order[0], module, source, kRigModeApply), kRigModeApply);
      check(once, order, what);
      const std::string again =
          rig(*order[1], module, rig(*order[0], module, once, kRigModeApply), kRigModeApply);
      EXPECT_EQ(std::count(again.begin(), again.end(), '\n'),
                std::count(once.begin(), once.end(), '\n'))
          << what << ": a second round added lines";
      check(rig(*order[0], module, once, kRigModeRemove), {order[1]}, what + " first removed");
    }
  }
}

// A runtime module is never rigged, by its own template or any other.
TEST_F(RealWorldRig, RuntimeModulesAreLeftAlone) {
  for (const fs::path& runtime : {kSource / "templates" / "errtrap" / "ZinthErr.bas",
                                  kSource / "templates" / "trace" / "ZinthTrace.bas"}) {
    const std::string text = readBytes(runtime);
    for (const Shipped* t : {&errtrap(), &trace()}) {
      for (std::int16_t mode : {kRigModeApply, kRigModeMerge}) {
        SCOPED_TRACE(runtime.filename().string() + " " + t->sName);
        EXPECT_TRUE(rig(*t, runtime.filename().string(), text, mode) == text);
        EXPECT_NE(dir_.read("rig.log").find("Runtime module, never rigged: '+++ Zinth Runtime +++"),
                  std::string::npos);
      }
    }
  }
}

}  // namespace
