#pragma once
// Program entry: the program-wide names, the command line and the roads a start takes.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A batch run that writes nothing and shows what it would change: "/DIFF" prints the unified
// diff, "/CHECK" the changed files' names and sets the exit status.
enum class PreviewMode { None, Diff, Check };

struct CommandLineParms {
  bool tfShowHelp = false;
  std::string sJobFileSpec;
  std::string sProjectFileSpec;
  std::string sTemplateFileSpec;
  std::int16_t nRigMode = 0;
  std::string sIniFileSpec;
  PreviewMode preview = PreviewMode::None;
  // Given with "/PROJECT": the project for job steps that ask for one.
  std::string sJobProjectSpec;
  // "-h", "--help" or "/?" itself was read (a "/?" consumed behind a switch does not count).
  bool tfHelpAsked = false;
  bool tfVersionAsked = false;
  // What is wrong with a malformed command line, in one line; empty when nothing is.
  std::string sFault;
};

// Process exit statuses: how a start or a batch run ended.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitHalted = 2;
inline constexpr int kExitCancelled = 3;
inline constexpr int kExitWouldChange = 4;  // "/CHECK": the run would change files
inline constexpr int kExitUsage = 64;       // malformed command line

// Reads the process command line (platform::commandLineArgs()).
[[nodiscard]] CommandLineParms main_ParseCommandLine();
// The same, field by field.
void priGetCommandLineParms(bool& tfShowHelp, std::string& sJobFileSpec,
                            std::string& sProjectFileSpec, std::string& sTemplateFileSpec,
                            std::int16_t& nRigMode, std::string& sIniFileSpec);
// The syntax help's title and its 18 lines joined by LF; a token holding a blank is shown
// in double quotes among the current arguments.
[[nodiscard]] std::string main_sParmsHelpTitle();
[[nodiscard]] std::string main_sParmsHelpText();
// Shows the syntax help: a message box with a display, standard output without one.
// A fault is named first: at the top of the box, or on standard error.
void priShowParmsHelp(const std::string& sFault = {});
// "zinthwiz (Zinth) <version>", for --version.
[[nodiscard]] std::string main_sVersionLine();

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

// A file a run would change: its path as previews show it (relative to their base directory,
// "/" separated), its bytes before (none when the run creates it) and after.
struct PreviewChange {
  std::string sShownPath;
  std::optional<std::string> before;
  std::string after;
};

// What a run in memory would do: how it ended, the Error lines it wrote, the files it would
// change in the order it would first write them.
struct PreviewResult {
  RigOutcome outcome = RigOutcome::Error;
  int nErrors = 0;
  std::string sShownBase;  // the directory the shown paths are relative to
  std::vector<PreviewChange> changes;
};

// Runs the job in memory (nothing reaches the disk) and returns what it would change. Paths are
// shown relative to sBaseDir; an empty one, or one that some changed file lies outside, gives
// way to the deepest directory that holds it and every changed file (no path shows "..").
[[nodiscard]] PreviewResult main_Preview(const std::string& sBaseDir,
                                         const std::function<RigOutcome()>& run);
// Runs the job in memory and reports what it would change on out: the unified diff, or the
// changed files' paths, relative to sBaseDir. Returns the exit status.
[[nodiscard]] int main_nRunPreview(PreviewMode mode, const std::string& sBaseDir,
                                   const std::function<RigOutcome()>& run, std::ostream& out);
// The command line as Main read it.
[[nodiscard]] const CommandLineParms& main_Parms();

// Program-wide values that Main fixes at start.
[[nodiscard]] std::string main_sAppDir();  // ends in "/"
[[nodiscard]] std::string main_sIniFileSpec();
[[nodiscard]] std::string main_sJobLogFileSpec();  // as read, not made absolute
[[nodiscard]] std::string main_sHelpFileSpec();
// A run is going on; the wizard refuses Start and Close meanwhile.
[[nodiscard]] bool main_tfRunInProgress();
