#pragma once
// Shared by the procedure rigging tests: a temporary directory that holds the template,
// the rig log and the runtime's error log; helpers that load a template from text, rig
// one chunk or one whole module text, and read the rig log back.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/TempDir.h"
#include "definitions/modTemplateDefinition.h"
#include "engine/modRigModule.h"
#include "log/modRigLog.h"
#include "procedure/modRigProcedure.h"
#include "rigerr/modRigErr.h"
#include "support/SharedTypes.h"

namespace proctest {

using Lines = std::vector<std::string>;

inline std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// The lines of a text split at "\r\n" (the last line end adds no empty line).
inline Lines splitCrlf(const std::string& text) {
  Lines lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    lines.push_back(text.substr(pos, end == std::string::npos ? end : end - pos));
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  return lines;
}

class RigFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedErrorLog_ = rigerr_State.sLogFileSpec;
    rigerr_State.sLogFileSpec = dir_.file("zinth.err");
    log_InstallErrorEventSink();
  }
  void TearDown() override { rigerr_State.sLogFileSpec = savedErrorLog_; }

  // Loads the template (its own log lines go to a scratch log), then starts a fresh rig
  // log and a new series for the module.
  void loadTemplate(const std::string& text, const std::string& moduleId = "UTIL.BAS") {
    const std::string spec = dir_.write("test.rig", text);
    log_InitJob(dir_.file("load.log"));
    templatedef_LoadRigTemplate(spec);
    ASSERT_FALSE(log_tfErrorRaised()) << dir_.read("load.log");
    startLog();
    procedure_BeginNewSeries(moduleId);
  }
  void startLog() { log_InitJob(dir_.file("rig.log")); }
  [[nodiscard]] std::string logText() const { return dir_.read("rig.log"); }
  [[nodiscard]] Lines logLines() const { return splitCrlf(logText()); }

  // Rigs one chunk given as raw lines; logical lines are built as the module reader
  // builds them for single physical lines.
  Lines rigChunk(const Lines& raw, std::int16_t mode, bool declarations = false) {
    LineList rawList = LineList::fromVector(raw);
    LineList logical;
    for (const std::string& line : raw) {
      logical.append(procedure_sTrimComments(procedure_sTrimNoise(line)));
    }
    procedure_LoadProcedureLines(rawList, logical);
    procedure_Rig(mode, declarations);
    LineList out;
    procedure_ReturnProcedureLines(out);
    return out.toVector();
  }

  // Rigs a whole module text with CR LF line ends.
  std::string rigModule(const std::string& text, std::int16_t mode,
                        const std::string& fileName = "util.bas") {
    std::istringstream in(text);
    std::ostringstream out;
    EXPECT_TRUE(module_RigStream(in, out, mode, fileName, "\r\n"));
    return out.str();
  }

  TempDir dir_;

 private:
  std::string savedErrorLog_;
};

}  // namespace proctest
