#pragma once
// Shared by the engine's file tests: a temporary directory holding the project, its
// modules, the template, the rig log and the runtime's error log; $TMPDIR pointed at a
// second, empty directory, so a test sees every temporary file the engine leaves.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/TempDir.h"
#include "definitions/modTemplateDefinition.h"
#include "log/modRigLog.h"
#include "platform/FileSystem.h"
#include "rigerr/modRigErr.h"

namespace enginetest {

using Lines = std::vector<std::string>;

inline constexpr std::int16_t kApply = 1;
inline constexpr std::int16_t kRemove = 2;
inline constexpr std::int16_t kMerge = 3;

// The lines joined with the line end, each line ended by it.
inline std::string joined(std::initializer_list<std::string_view> lines,
                          std::string_view lineEnd = "\r\n") {
  std::string text;
  for (std::string_view line : lines) text.append(line).append(lineEnd);
  return text;
}

// Log lines as the rig log writes the engine's events (six blanks before each text).
inline std::string infoLine(const std::string& text) {
  return std::string(8, ' ') + "      " + text;
}
inline std::string noteLine(const std::string& text) {
  return "*         " + std::string("      ") + text;
}
inline std::string errorLine(const std::string& text) {
  return "*     " + text;
}

// Inode and modification time: a file that was not rewritten keeps both.
struct FileStamp {
  ino_t inode = 0;
  std::int64_t mtimeNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

inline FileStamp stampOf(const std::string& spec) {
  struct stat st {};
  EXPECT_EQ(::stat(spec.c_str(), &st), 0) << spec;
  return {st.st_ino,
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Moves the file's time an hour back, so that a rewrite within the test shows.
inline void ageFile(const std::string& spec) {
  namespace fs = std::filesystem;
  fs::last_write_time(spec, fs::last_write_time(spec) - std::chrono::hours(1));
}

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedErrorLog_ = rigerr_State.sLogFileSpec;
    rigerr_State.sLogFileSpec = scratch.file("zinth.err");
    log_InstallErrorEventSink();
  }
  void TearDown() override {
    platform::testing::failNthWrite(0);
    rigerr_State.sLogFileSpec = savedErrorLog_;
  }

  // Loads a template written into rig/test.rig (its own log lines go to a scratch log),
  // then starts a fresh rig log.
  void loadTemplate(const std::string& text) {
    const std::string spec = dir.write("rig/test.rig", text);
    log_InitJob(scratch.file("load.log"));
    templatedef_LoadRigTemplate(spec);
    ASSERT_FALSE(log_tfErrorRaised()) << scratch.read("load.log");
    startLog();
  }
  void startLog() { log_InitJob(scratch.file("rig.log")); }

  [[nodiscard]] Lines logLines() const {
    Lines lines;
    const std::string text = scratch.read("rig.log");
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t end = text.find("\r\n", pos);
      lines.push_back(text.substr(pos, end - pos));
      pos = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
  }
  // The log lines that are notes, in order.
  [[nodiscard]] Lines noteLines() const {
    Lines notes;
    for (const std::string& line : logLines()) {
      if (line.rfind("*         ", 0) == 0) notes.push_back(line);
    }
    return notes;
  }

  // Names of temporary files ("~TMP...") left in a directory of dir ("" for dir itself).
  [[nodiscard]] Lines tempFilesIn(std::string_view sub = {}) const {
    Lines temps;
    for (const std::string& name : dir.names(sub)) {
      if (name.rfind("~TMP", 0) == 0) temps.push_back(name);
    }
    return temps;
  }

  TempDir dir;      // project, modules, template
  TempDir scratch;  // logs
  TempDir tmp;      // $TMPDIR of the test

 private:
  ScopedEnv tmpDirEnv_{"TMPDIR", tmp.path().c_str()};
  std::string savedErrorLog_;
};

}  // namespace enginetest
