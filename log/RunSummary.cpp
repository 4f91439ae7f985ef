/*
 * Holds one run's figures and its start time as process-wide state. summary_Begin resets both, the
 * engine counts through the reference from summary_Counts, and summary_End adds the elapsed
 * seconds, so it must run before the figures are copied for reporting. summary_Lines formats just
 * the figures passed to it.
 */
#include "log/RunSummary.h"

#include <chrono>
#include <cstdio>

namespace {

RunFigures counts;
std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();

std::string prisLine(const char* sLabel, int nValue) {
  return std::string("  ") + sLabel + std::to_string(nValue);
}

}  // namespace

void summary_Begin() {
  // Assigned in place, so a reference taken earlier from summary_Counts stays valid and sees the
  // zeros.
  counts = RunFigures{};
  startTime = std::chrono::steady_clock::now();
}

RunFigures& summary_Counts() {
  return counts;
}

void summary_End() {
  counts.dSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
}

RunFigures summary_Figures() {
  return counts;
}

std::vector<std::string> summary_Lines(const RunFigures& f) {
  // Derived here, not stored: 2, 1 and 3 skips give 6.
  const int nSkipped = f.nSkippedTag + f.nSkippedTrigger + f.nSkippedLineCount;
  char sSeconds[32];
  std::snprintf(sSeconds, sizeof sSeconds, "%.2f", f.dSeconds);
  return {
      "Summary:",
      prisLine("Modules rigged:         ", f.nModulesRigged),
      prisLine("Procedures rigged:      ", f.nProceduresRigged),
      prisLine("Procedures skipped:     ", nSkipped) + " (skip tag: " +
          std::to_string(f.nSkippedTag) + ", skip trigger: " + std::to_string(f.nSkippedTrigger) +
          ", line count: " + std::to_string(f.nSkippedLineCount) + ")",
      prisLine("In-line exits re-coded: ", f.nExitsRecoded),
      prisLine("Files changed:          ", f.nFilesChanged),
      prisLine("Backups written:        ", f.nBackupsWritten),
      std::string("  Seconds:                ") + sSeconds,
  };
}
