#pragma once
// Program entry: the program-wide names, the command line and the roads a start takes.

#include <cstdint>
#include <functional>
#include <string>

struct CommandLineParms {
  bool tfShowHelp = false;
  std::string sJobFileSpec;
  std::string sProjectFileSpec;
  std::string sTemplateFileSpec;
  std::int16_t nRigMode = 0;
  std::string sIniFileSpec;
};

// Process exit statuses: how a start or a batch run ended.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitHalted = 2;
inline constexpr int kExitCancelled = 3;
inline constexpr int kExitUsage = 64;  // malformed command line

// Reads the process command line (platform::commandLine()).
void priGetCommandLineParms(bool& tfShowHelp, std::string& sJobFileSpec,
                            std::string& sProjectFileSpec, std::string& sTemplateFileSpec,
                            std::int16_t& nRigMode, std::string& sIniFileSpec);
// The syntax help's title and its 18 lines joined by LF.
[[nodiscard]] std::string main_sParmsHelpTitle();
[[nodiscard]] std::string main_sParmsHelpText();
// Shows the syntax help: a message box with a display, standard output without one.
void priShowParmsHelp();

// The program's entry. Returns the process exit status when the program goes on living on
// the wizard window's events; every other road ends the process through main_End.
int Main();

// Ends the program: closes the help window, unloads the windows, lets pending events run
// once and ends the process with the exit status. Returns only when tests replaced the
// process end.
void main_End(int nExitStatus = kExitCompleted);
using ProcessEndFn = std::function<void(int nExitStatus)>;
// Replaces how the process ends (std::exit by default); returns the function it replaced.
ProcessEndFn main_SetProcessEnd(ProcessEndFn fn);

// How a run ended, from the rig log's flags after the job.
enum class RigOutcome {
  Completed,
  CompletedWithErrors,  // ran through, but Error lines were written (a step may have failed)
  Error,
  Halted,
  Cancelled,
};

// Runs one job, whoever asks: a job file (project, template and mode empty), or one
// project with one template and rig mode. Reports the outcome in a message box and on the
// meter, and returns it.
RigOutcome main_Rig(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
                    const std::string& sProjectFileSpec, const std::string& sTemplateFileSpec,
                    std::int16_t nRigMode);
// The exit status that reports the outcome to scripts.
[[nodiscard]] int main_nExitStatus(RigOutcome outcome);

// Program-wide values that Main fixes at start.
[[nodiscard]] std::string main_sAppDir();  // ends in "/"
[[nodiscard]] std::string main_sIniFileSpec();
[[nodiscard]] std::string main_sJobLogFileSpec();  // as read, not made absolute
[[nodiscard]] std::string main_sHelpFileSpec();
// A run is going on; the wizard refuses Start and Close meanwhile.
[[nodiscard]] bool main_tfRunInProgress();
