#pragma once
// The figures of one run, counted where the engine acts and reported once at its end: in the
// job log after the End Job frame and at the end of the console output.

#include <string>
#include <vector>

struct RunFigures {
  int nModulesRigged = 0;
  int nProceduresRigged = 0;
  int nSkippedTag = 0;
  int nSkippedTrigger = 0;
  int nSkippedLineCount = 0;
  int nExitsRecoded = 0;
  int nFilesChanged = 0;
  int nBackupsWritten = 0;
  double dSeconds = 0;
};

// All figures zero and the clock started; at the start of every job.
void summary_Begin();
// The figures so far, for the engine to count into.
[[nodiscard]] RunFigures& summary_Counts();
// Stops the clock: the seconds since summary_Begin go into the figures.
void summary_End();
// The figures as summary_End left them.
[[nodiscard]] RunFigures summary_Figures();
// The summary's lines, without the log's lead.
[[nodiscard]] std::vector<std::string> summary_Lines(const RunFigures& figures);
