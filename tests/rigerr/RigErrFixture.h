#pragma once
// Shared fixture of the runtime's tests: a fresh runtime, fakes for every user-interface
// seam (recorded in order), a fixed clock, the title "Zinth" and a temporary program
// directory that receives the error log.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"

namespace rigerrtest {

// The shared scratch directory, under the name these tests use for its path.
class TempDir : public testutil::TempDir {
 public:
  [[nodiscard]] std::string str() const { return path(); }
};

// 1998-03-16 14:25:30 local time.
inline std::time_t fixedTime() {
  std::tm tm{};
  tm.tm_year = 98;
  tm.tm_mon = 2;
  tm.tm_mday = 16;
  tm.tm_hour = 14;
  tm.tm_min = 25;
  tm.tm_sec = 30;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

inline std::string readFile(const std::string& spec) {
  std::ifstream in(spec, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void dispatch(std::int16_t nCommand, const std::string& sModule, const std::string& sProc,
                     std::int32_t nErr = 0, const std::string& sDescription = "") {
  std::string d = sDescription;
  std::string m = sModule;
  std::string p = sProc;
  rigerr_Dispatch(nCommand, nErr, d, m, p);
}
inline void push(const std::string& m, const std::string& p) {
  dispatch(rigerr::PUSH_PROC, m, p);
}
inline void pop(const std::string& m, const std::string& p) {
  dispatch(rigerr::POP_PROC, m, p);
}

// The stack's entries, bottom first, joined by ",".
inline std::string stackNow() {
  std::string d;
  std::string m;
  std::string p;
  rigerr_Dispatch(rigerr::GET_STACK, 0, d, m, p);
  return d;
}

class RigErrTest : public ::testing::Test {
 protected:
  struct Box {
    std::string text;
    platform::MsgIcon icon;
    std::string title;
  };

  void SetUp() override {
    rigerr_ResetForTesting();
    oldBeep_ = platform::setBeep([this] { events.push_back("beep"); });
    oldSleep_ =
        platform::setSleep([this](int ms) { events.push_back("sleep " + std::to_string(ms)); });
    oldBox_ = platform::setMessageBox([this](std::string_view text, platform::MsgIcon icon,
                                             platform::MsgButtons, std::string_view title) {
      events.push_back("box");
      boxes.push_back({std::string(text), icon, std::string(title)});
      return platform::MsgAnswer::Ok;
    });
    oldClock_ = platform::setClock([] { return fixedTime(); });
    oldTitle_ = platform::appTitle();
    platform::setAppTitle("Zinth");
    platform::setApplicationDirectoryForTesting(dir.str() + "/");
    oldShow_ = rigerr_SetShowError(nullptr);
    oldSink_ =
        rigerr::setErrorEventSink([this](const std::string& text) { sinkTexts.push_back(text); });
  }

  void TearDown() override {
    rigerr::setErrorEventSink(oldSink_);
    rigerr_SetShowError(oldShow_);
    platform::setApplicationDirectoryForTesting("");
    platform::setAppTitle(oldTitle_);
    platform::setClock(oldClock_);
    platform::setMessageBox(oldBox_);
    platform::setSleep(oldSleep_);
    platform::setBeep(oldBeep_);
    rigerr_ResetForTesting();
  }

  // The error log in the program directory. A new file's name is resolved the way every
  // new file is (letter case folded), so it is looked up without regard to case.
  [[nodiscard]] std::string logSpec() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.str())) {
      std::string name = entry.path().filename().string();
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (name == "ZINTH.ERR") return entry.path().string();
    }
    return dir.str() + "/ZINTH.ERR";
  }

  TempDir dir;
  std::vector<std::string> events;
  std::vector<Box> boxes;
  std::vector<std::string> sinkTexts;

 private:
  platform::BeepFn oldBeep_;
  platform::SleepFn oldSleep_;
  platform::MessageBoxFn oldBox_;
  platform::ClockFn oldClock_;
  std::string oldTitle_;
  ShowErrorFn oldShow_;
  rigerr::ErrorEventSink oldSink_;
};

inline const std::vector<std::string> kBatchBeeps = {"beep", "sleep 500", "beep"};

}  // namespace rigerrtest
