#pragma once
// Shared fixture of the job definition and settings tests: a temporary directory that is
// also the program's directory, a rig log in it, error events wired to that log, silent
// beeps and message boxes, and a recording front end for project prompts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"

namespace jobdeftest {

// The shared scratch directory, under the name these tests use for its path.
class TempDir : public testutil::TempDir {
 public:
  [[nodiscard]] std::string str() const { return path(); }
};

// Changes the current directory for the life of the object.
class CurrentDir {
 public:
  explicit CurrentDir(const std::string& dir) : old_(platform::currentDirectory()) {
    platform::changeDirectory(dir);
  }
  ~CurrentDir() { platform::changeDirectory(old_); }
  CurrentDir(const CurrentDir&) = delete;
  CurrentDir& operator=(const CurrentDir&) = delete;

 private:
  std::string old_;
};

// Answers every project prompt with the same text and records the step names asked for.
class PromptFrontEnd : public FrontEnd {
 public:
  std::string sAnswer;
  std::vector<std::string> prompts;

  std::string pubSelectProjectFile(const std::string& sJobStepName) override {
    prompts.push_back(sJobStepName);
    return sAnswer;
  }
  void pubProgressMeterUpdate(const std::string&, const std::string&, std::int16_t) override {}
  void pubViewLogFileInit() override {}
  void pubViewLogFileAdd(const std::string&, const std::string&) override {}
  void pubViewLogFileEnable() override {}
  void pubProgressMeterInit(const std::string&, const std::string&) override {}
  void pubProgressMeterHide(const std::string&, const std::string&) override {}
  void pubDoEvents() override {}
};

inline std::string readFile(const std::string& spec) {
  std::ifstream in(spec, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a CR LF text.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class DefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rigerr_ResetForTesting();
    log_ResetForTesting();
    oldBeep_ = platform::setBeep([] {});
    oldSleep_ = platform::setSleep([](int) {});
    oldBox_ = platform::setMessageBox([](std::string_view, platform::MsgIcon, platform::MsgButtons,
                                         std::string_view) { return platform::MsgAnswer::Ok; });
    platform::setApplicationDirectoryForTesting(dir.str() + "/");
    oldSink_ = rigerr::setErrorEventSink({});
    log_InstallErrorEventSink();
    oldFrontEnd_ = uilink_SetFrontEnd(&frontEnd);
    log_InitJob(logSpec());
  }

  void TearDown() override {
    uilink_SetFrontEnd(oldFrontEnd_);
    rigerr::setErrorEventSink(oldSink_);
    platform::setApplicationDirectoryForTesting("");
    platform::setMessageBox(oldBox_);
    platform::setSleep(oldSleep_);
    platform::setBeep(oldBeep_);
    log_ResetForTesting();
    rigerr_ResetForTesting();
  }

  // Writes the file below the temporary directory (making its directories) and returns
  // its full spec.
  std::string writeFile(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(dir.str()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  [[nodiscard]] std::string path(const std::string& relative) const {
    return dir.str() + "/" + relative;
  }
  [[nodiscard]] std::string logSpec() const { return path("rig.log"); }
  [[nodiscard]] std::vector<std::string> logLines() const {
    return splitLines(readFile(logSpec()));
  }

  TempDir dir;
  PromptFrontEnd frontEnd;

 private:
  platform::BeepFn oldBeep_;
  platform::SleepFn oldSleep_;
  platform::MessageBoxFn oldBox_;
  rigerr::ErrorEventSink oldSink_;
  FrontEnd* oldFrontEnd_ = nullptr;
};

}  // namespace jobdeftest
