// Rigging time against chunk size: one procedure of N lines with one exit in every ten
// lines (half of them in single-line Ifs that get re-coded), rigged with Apply, then
// Remove, through the chunk interface and through module rewriting. Lines per second
// that stay level from size to size show that the time grows linearly.
//
//   procedure_bench [repetitions]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "definitions/modTemplateDefinition.h"
#include "engine/modRigModule.h"
#include "log/modRigLog.h"
#include "procedure/modRigProcedure.h"
#include "support/SharedTypes.h"

namespace {

namespace fs = std::filesystem;

const char* const kTemplate =
    "[ProcBegin_Block]\r\nOn Error GoTo ErrTrap\r\nrigerr_Push \"%ModID%\", \"%ProcID%\"\r\n"
    "[ProcExit_Block]\r\nrigerr_Pop %ProcRVName%\r\n"
    "[ProcEnd_Block]\r\nrigerr_Pop\r\nExit %ProcType%\r\nErrTrap:\r\nResume Next\r\n";

// A procedure of about nLines lines; every tenth line is an exit.
std::string procedureText(int nLines) {
  std::string text = "Public Function Work(ByVal n As Long, Optional s) As Long\r\n";
  for (int i = 1; i < nLines - 1; ++i) {
    if (i % 20 == 0) {
      text += "    If n = " + std::to_string(i) + " Then Exit Function\r\n";
    } else if (i % 20 == 10) {
      text += "    Exit Function\r\n";
    } else {
      text += "    n = n + " + std::to_string(i) + " ' step\r\n";
    }
  }
  return text + "End Function\r\n";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Apply then Remove on the whole module text, as module rewriting does it.
double rigModule(const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  std::istringstream in(text);
  std::ostringstream applied;
  if (!module_RigStream(in, applied, kRigModeApply, "work.bas", "\r\n")) std::exit(1);
  std::istringstream again(applied.str());
  std::ostringstream removed;
  if (!module_RigStream(again, removed, kRigModeRemove, "work.bas", "\r\n")) std::exit(1);
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int nRepeat = argc > 1 ? std::atoi(argv[1]) : 3;
  const fs::path dir = fs::temp_directory_path() / ("zinth-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "bench.rig", std::ios::binary) << kTemplate;
  log_InitJob((dir / "load.log").string());
  templatedef_LoadRigTemplate((dir / "bench.rig").string());

  std::printf("%8s %8s %12s %14s\n", "lines", "exits", "seconds", "lines/second");
  for (const int nLines : {1000, 5000, 20000}) {
    const std::string text = procedureText(nLines);
    double best = 1e9;
    for (int i = 0; i < nRepeat; ++i) {
      log_InitJob((dir / "rig.log").string());  // the notes of one run only
      const double seconds = rigModule(text);
      if (seconds < best) best = seconds;
    }
    std::printf("%8d %8d %12.4f %14.0f\n", nLines, nLines / 10, best, nLines / best);
  }
  fs::remove_all(dir);
  return log_tfErrorRaised() ? 1 : 0;
}
