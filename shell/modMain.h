#pragma once
// Program entry: the program-wide names, the command line and the roads a start takes.

#include <cstdint>
#include <string>

struct CommandLineParms {
  bool tfShowHelp = false;
  std::string sJobFileSpec;
  std::string sProjectFileSpec;
  std::string sTemplateFileSpec;
  std::int16_t nRigMode = 0;
  std::string sIniFileSpec;
};

// Reads the process command line (platform::commandLine()).
void priGetCommandLineParms(bool& tfShowHelp, std::string& sJobFileSpec,
                            std::string& sProjectFileSpec, std::string& sTemplateFileSpec,
                            std::int16_t& nRigMode, std::string& sIniFileSpec);
// The syntax help's title and its 18 lines joined by LF.
[[nodiscard]] std::string main_sParmsHelpTitle();
[[nodiscard]] std::string main_sParmsHelpText();
// Shows the syntax help: a message box with a display, standard output without one.
void priShowParmsHelp();

// The program's entry; returns the process exit status.
int Main();

// Process exit statuses: how a start or a batch run ended.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitHalted = 2;
inline constexpr int kExitCancelled = 3;
inline constexpr int kExitUsage = 64;  // malformed command line

// Program-wide values that Main fixes at start.
[[nodiscard]] std::string main_sAppDir();  // ends in "/"
[[nodiscard]] std::string main_sIniFileSpec();
[[nodiscard]] std::string main_sJobLogFileSpec();  // as read, not made absolute
[[nodiscard]] std::string main_sHelpFileSpec();
// A run is going on; the wizard refuses Start and Close meanwhile.
[[nodiscard]] bool main_tfRunInProgress();
