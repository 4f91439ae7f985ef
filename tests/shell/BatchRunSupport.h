#pragma once
// The built program run as a script would run it: a private copy in a temporary
// directory (so its default job log and error log stay there), no display, TMPDIR
// pointed at an empty directory of its own; plus the fixture files of the batch tests.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "platform/TextFile.h"

extern char** environ;

namespace batchtest {

using Lines = std::vector<std::string>;

inline const std::string kBegin = "'+++ Zinth Begin +++";
inline const std::string kEnd = "'+++ Zinth End +++";

inline std::string joined(const Lines& lines, const std::string& lineEnd) {
  std::string text;
  for (const auto& line : lines) text += line + lineEnd;
  return text;
}
inline std::string crlf(const Lines& lines) {
  return joined(lines, "\r\n");
}

// The begin block "In <proc>", the exit block "Out", the end block with a label.
inline const Lines kTemplateBlocks = {"[ProcBegin_Block]",
                                      "In %ProcID%",
                                      "[ProcExit_Block]",
                                      "Out",
                                      "[ProcEnd_Block]",
                                      "Exit %ProcType%",
                                      "Trap:",
                                      "Done"};

// One Sub as written and as the template rigs it.
inline Lines plainSub(const std::string& name, const std::string& body) {
  return {"Public Sub " + name + "()", "    " + body, "End Sub"};
}
inline Lines riggedSub(const std::string& name, const std::string& body) {
  return {"Public Sub " + name + "()",
          "    " + kBegin,
          "    In " + name,
          "    " + kEnd,
          "    " + body,
          "    " + kBegin,
          "    Exit Sub",
          "Trap:",
          "    Done",
          "    " + kEnd,
          "End Sub"};
}
// A function with an exit in its body.
inline Lines plainFunction(const std::string& name) {
  return {"Public Function " + name + "(ByVal n As Long) As Long",
          "    If n < 0 Then",
          "        Exit Function",
          "    End If",
          "    " + name + " = n * 2",
          "End Function"};
}
inline Lines riggedFunction(const std::string& name) {
  return {"Public Function " + name + "(ByVal n As Long) As Long",
          "    " + kBegin,
          "    In " + name,
          "    " + kEnd,
          "    If n < 0 Then",
          "        " + kBegin,
          "        Out",
          "        " + kEnd,
          "        Exit Function",
          "    End If",
          "    " + name + " = n * 2",
          "    " + kBegin,
          "    Exit Function",
          "Trap:",
          "    Done",
          "    " + kEnd,
          "End Function"};
}
inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Frames carry the date and time: "[D]" stands for it, and every rule is checked against
// the width of its frame's Begin text (at least 60) and shown as "<=>" or "<->".
inline Lines maskFrames(const Lines& log) {
  const auto text = [](const std::string& line) {
    return line.substr(std::min(line.find_first_not_of(' '), line.size()));
  };
  const auto isRule = [&](const std::string& line, char c) {
    const std::string t = text(line);
    return t.size() >= 60 && t.find_first_not_of(c) == std::string::npos;
  };
  const char* const kBegins[2] = {"Begin Job [", "Begin Job Step ["};
  const char* const kStamps[4] = {"Begin Job [", "End Job [", "Begin Job Step [", "End Job Step ["};
  std::size_t width[2] = {0, 0};
  Lines out;
  for (std::size_t i = 0; i < log.size(); ++i) {
    std::string line = log[i];
    const std::string indent = line.substr(0, line.size() - text(line).size());
    for (int k = 0; k < 2; ++k) {
      const char c = k == 0 ? '=' : '-';
      if (!isRule(line, c)) continue;
      if (i + 1 < log.size() && text(log[i + 1]).rfind(kBegins[k], 0) == 0) {
        width[k] = std::max<std::size_t>(60, text(log[i + 1]).size());
      }
      line = indent + (text(line).size() == width[k] ? std::string("<") + c + ">" : "<bad rule>");
    }
    for (const char* stamp : kStamps) {
      if (text(line).rfind(stamp, 0) != 0) continue;
      const std::size_t open = indent.size() + std::strlen(stamp);
      line = line.substr(0, open) + "D" + line.substr(line.find(']', open));
      break;
    }
    out.push_back(line);
  }
  return out;
}

struct ProgramRun {
  int status = -1;
  std::string err;      // standard error without the run's closing summary
  std::string summary;  // the summary lines that end standard error
  std::string out;      // standard output
};

// Lines from "Summary:" (after a lead of blanks) to the "Seconds:" line; the rest is kept.
inline bool isSummaryStart(const std::string& line) {
  return line.find_first_not_of(' ') != std::string::npos &&
         line.substr(line.find_first_not_of(' ')) == "Summary:";
}

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(ZINTHWIZ_PATH, program_);
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }

  // Starts the program with the arguments; stdout and stderr go to files of the fixture.
  pid_t start(const Lines& args) const {
    std::vector<std::string> env = {"TMPDIR=" + tmpDir_};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var = *e;
      if (var.rfind("DISPLAY=", 0) != 0 && var.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
          var.rfind("TMPDIR=", 0) != 0) {
        env.push_back(var);
      }
    }
    Lines argv = {program_};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    for (auto& e : env) cenv.push_back(e.data());
    cargv.push_back(nullptr);
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nobody at a terminal answers a prompt.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, program_.c_str(), &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }
  // Waits for the program; the status is the exit status, or 128 + the signal.
  ProgramRun finish(pid_t pid) const {
    ProgramRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    run.err = tmp_.read("err.txt");
    run.out = tmp_.read("out.txt");
    if (const std::size_t pos = run.err.rfind("Summary:\n");
        pos != std::string::npos && (pos == 0 || run.err[pos - 1] == '\n')) {
      run.summary = run.err.substr(pos);
      run.err.resize(pos);
    }
    return run;
  }
  ProgramRun run(const Lines& args) const { return finish(start(args)); }

  // The lines of a file of the fixture, frames masked.
  // The summary blocks of the job log are left out (see summaryOf).
  [[nodiscard]] Lines log(const std::string& name) const {
    Lines lines;
    try {
      lines = maskFrames(platform::readLines(tmp_.file(name)));
    } catch (...) {
      return {};
    }
    Lines out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!isSummaryStart(lines[i])) {
        out.push_back(lines[i]);
        continue;
      }
      while (i < lines.size() && lines[i].find("Seconds:") == std::string::npos) ++i;
    }
    return out;
  }
  [[nodiscard]] Lines jobLog() const { return log("app/ZINTH_JOBLOG.TXT"); }
  // Nothing may be left in the temporary-files directory.
  [[nodiscard]] std::vector<std::string> tempFilesLeft() const { return tmp_.names("tmp"); }

  TempDir tmp_;
  std::string program_ = tmp_.makeDir("app") + "/zinthwiz";
  std::string tmpDir_ = tmp_.makeDir("tmp");
  std::string out_ = tmp_.file("out.txt");
  std::string err_ = tmp_.file("err.txt");
};

}  // namespace batchtest
