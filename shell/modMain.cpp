#include "shell/modMain.h"

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "definitions/modIniUtil.h"
#include "definitions/modSettings.h"
#include "log/RunSummary.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/DeferredSync.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "platform/UserFiles.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"
#include "shell/ConsoleFrontEnd.h"
#include "shell/WindowSystem.h"
#include "support/Version.h"
#include "support/modFileUtil.h"

namespace {

constexpr const char* kModule = "modMain";

std::string sAppDir;
std::string sIniFileSpec;
std::string sJobLogFileSpec;
std::string sHelpFileSpec;
ProcessEndFn processEnd;

// The command line as Main read it.
CommandLineParms parms;

// Start-up and end run statement by statement: a failing one is skipped, nothing is logged.
template <class F>
void priResume(F&& statement) noexcept {
  try {
    statement();
  } catch (...) {
  }
}

// The command line's tokens, one for each argument the shell passed; an empty argument
// gives none.
[[nodiscard]] std::vector<std::string> priCommandLineTokens() {
  std::vector<std::string> tokens;
  for (const auto& arg : platform::commandLineArgs()) {
    if (!arg.empty()) tokens.push_back(arg);
  }
  return tokens;
}

[[nodiscard]] std::int16_t prinRigModeOfSwitch(const std::string& token) {
  if (platform::equalsNoCase(token, "/APPLY")) return 1;
  if (platform::equalsNoCase(token, "/REMOVE")) return 2;
  if (platform::equalsNoCase(token, "/MERGE")) return 3;
  return 0;
}

[[nodiscard]] bool pritfHelpSwitch(const std::string& token) {
  return token == "/?" || token == "-h" || token == "--help";
}

// One fault is named, the first found: one line is read, where a list would be skimmed.
void priFault(CommandLineParms& p, const std::string& sFault) {
  p.tfShowHelp = true;
  if (p.sFault.empty()) p.sFault = sFault;
}

// What the switch that takes the next token wants there.
[[nodiscard]] std::string prisSwitchArgument(const std::string& sSwitch) {
  if (platform::equalsNoCase(sSwitch, "/INI")) return "a settings file";
  if (platform::equalsNoCase(sSwitch, "/PROJECT")) return "a project file";
  return "a template file";
}

// A switch that takes the next token: the mode switches, "/INI" and "/PROJECT". A switch
// and the token it consumes are blanked, so neither is read again.
void priTakeSwitchArgument(std::vector<std::string>& tokens, std::size_t& i, CommandLineParms& p) {
  const std::string sSwitch = platform::sUpper(tokens[i]);
  tokens[i].clear();
  if (i + 1 == tokens.size()) {
    priFault(p, sSwitch + " needs " + prisSwitchArgument(sSwitch));
    return;
  }
  ++i;
  if (sSwitch == "/INI") {
    p.sIniFileSpec = tokens[i];
  } else if (sSwitch == "/PROJECT") {
    p.sJobProjectSpec = tokens[i];
  } else {
    p.nRigMode = prinRigModeOfSwitch(sSwitch);
    p.sTemplateFileSpec = tokens[i];
  }
  tokens[i].clear();
}

void priReadSwitches(std::vector<std::string>& tokens, CommandLineParms& p) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (pritfHelpSwitch(token)) {
      p.tfShowHelp = true;
      p.tfHelpAsked = true;
      tokens[i].clear();
    } else if (platform::equalsNoCase(token, "/DIFF") || platform::equalsNoCase(token, "/CHECK")) {
      p.preview = platform::equalsNoCase(token, "/DIFF") ? PreviewMode::Diff : PreviewMode::Check;
      tokens[i].clear();
    } else if (token == "--version") {
      p.tfVersionAsked = true;
      tokens[i].clear();
    } else if (prinRigModeOfSwitch(token) != 0 || platform::equalsNoCase(token, "/INI") ||
               platform::equalsNoCase(token, "/PROJECT")) {
      priTakeSwitchArgument(tokens, i, p);
    }
  }
}

// A "/" token of one component that names nothing is a mistyped switch, not a file in the
// root directory; "-" tokens are options, never files.
[[nodiscard]] bool pritfUnknownSwitch(const std::string& token) {
  if (token.front() == '-') return true;
  if (token.front() != '/' || token.find_first_of("/\\", 1) != std::string::npos) return false;
  return !file_tfFileExists(token);
}

// Tokens left are positional: the job file, or the project when a template was named.
void priReadPositionals(const std::vector<std::string>& tokens, CommandLineParms& p) {
  const bool tfJob = p.sTemplateFileSpec.empty();
  std::string& spec = tfJob ? p.sJobFileSpec : p.sProjectFileSpec;
  for (const auto& token : tokens) {
    if (token.empty()) continue;
    if (pritfUnknownSwitch(token)) {
      priFault(p, "unknown switch " + token);
    } else if (spec.empty()) {
      spec = token;
    } else {
      priFault(p, std::string(tfJob ? "two job files" : "two project files") + " given: " + spec +
                      ", " + token);
    }
  }
}

[[nodiscard]] std::string prisModeSwitch(std::int16_t nRigMode) {
  if (nRigMode == 2) return "/REMOVE";
  if (nRigMode == 3) return "/MERGE";
  return "/APPLY";
}

void priMakeFull(std::string& spec) {
  if (!spec.empty()) spec = file_sFullPathName(spec);
}

// A job file stands alone; an ad-hoc run needs project, template and mode together.
void priCheckCombination(CommandLineParms& p) {
  // A preview needs a run to preview.
  if (p.preview != PreviewMode::None && p.sJobFileSpec.empty() &&
      (p.sProjectFileSpec.empty() || p.sTemplateFileSpec.empty() || p.nRigMode == 0)) {
    priFault(p, "/DIFF and /CHECK need a job file, or a project with a template");
  }
  if (!p.sJobFileSpec.empty() || p.tfShowHelp) return;
  if (!p.sTemplateFileSpec.empty() && p.sProjectFileSpec.empty()) {
    priFault(p, prisModeSwitch(p.nRigMode) + " needs a project file");
  } else if (!p.sJobProjectSpec.empty()) {
    priFault(p, p.sTemplateFileSpec.empty()
                    ? "/PROJECT needs a job file"
                    : "/PROJECT goes with a job file, not with " + prisModeSwitch(p.nRigMode));
  }
}

[[nodiscard]] CommandLineParms priParseCommandLine() {
  CommandLineParms p;
  std::vector<std::string> tokens = priCommandLineTokens();
  priReadSwitches(tokens, p);
  priReadPositionals(tokens, p);
  priCheckCombination(p);
  priMakeFull(p.sJobFileSpec);
  priMakeFull(p.sProjectFileSpec);
  priMakeFull(p.sTemplateFileSpec);
  priMakeFull(p.sIniFileSpec);
  priMakeFull(p.sJobProjectSpec);
  return p;
}

// Line 18 of the syntax help: the tokens as written, two blanks after each; a token with
// a blank in it is quoted, so the line shows where each one ends.
[[nodiscard]] std::string priCurrentArguments() {
  std::string text;
  for (const auto& token : priCommandLineTokens()) {
    text += (token.find(' ') == std::string::npos ? token : '"' + token + '"') + "  ";
  }
  return text;
}

// The gallery's job files are named relative to the settings file: in the user's copy they
// name the shipped jobs in the program's directory. Everything else stays byte for byte.
[[nodiscard]] std::string prisGalleryMadeAbsolute(const std::string& sIni) {
  std::string sOut;
  bool tfGallery = false;
  std::size_t nStart = 0;
  while (nStart < sIni.size()) {
    const std::size_t nEnd = std::min(sIni.find('\n', nStart), sIni.size());
    std::string sLine = sIni.substr(nStart, nEnd - nStart);
    std::string_view text = std::string_view(sLine);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    text = platform::trimBlanks(text);
    if (!text.empty() && text.front() == '[') {
      tfGallery = platform::equalsNoCase(text, "[JobGallery]");
    } else if (tfGallery && !text.empty()) {
      // "label = entry" or the entry alone, as the gallery reads it.
      const std::size_t nEqual = sLine.find('=');
      const bool tfLabel = nEqual != std::string::npos && nEqual > 0 && nEqual + 1 < sLine.size();
      std::size_t nEntry = tfLabel ? nEqual + 1 : 0;
      nEntry = std::min(sLine.find_first_not_of(' ', nEntry), sLine.size());
      if (nEntry < sLine.size() && sLine[nEntry] != ';' && sLine[nEntry] != '\r' &&
          !platform::isSeparator(sLine[nEntry]) &&
          !platform::isDriveSpec(std::string_view(sLine).substr(nEntry))) {
        sLine.insert(nEntry, sAppDir);
      }
    }
    sOut += sLine;
    if (nEnd < sIni.size()) sOut += '\n';
    nStart = nEnd + 1;
  }
  return sOut;
}

// The shipped settings file, copied to the user's own on first use; when that cannot be
// made, the shipped one is read as it is (and nothing is stored).
[[nodiscard]] std::string prisUserSettingsFile() {
  const std::string sShipped = sAppDir + "ZINTH.INI";
  try {
    const std::string sDir = platform::userConfigDirectory();
    const std::string sOwn = sDir + "ZINTH.INI";
    if (platform::fileExists(sOwn)) return sOwn;
    platform::makeDirectories(sDir);
    platform::replaceFileAtomically(
        sOwn, platform::fileExists(sShipped) ? prisGalleryMadeAbsolute(platform::readFile(sShipped))
                                             : std::string());
    return sOwn;
  } catch (const vb::VbError&) {
    return sShipped;
  }
}

// The job log's and error log's directory when the program's is not the user's to write.
[[nodiscard]] std::string prisUserStateDirectory() {
  const std::string sDir = platform::userStateDirectory();
  priResume([&] { platform::makeDirectories(sDir); });
  return sDir;
}

void priStartUp() {
  // Errors trapped anywhere become the rig log's error events.
  priResume([] { log_InstallErrorEventSink(); });
  priResume([] { platform::setAppTitle("Zinth"); });
  priResume([] { platform::keepFreedMemory(); });
  priResume([] { sAppDir = platform::applicationDirectory(); });
  priResume([] {
    if (sAppDir.empty() || !platform::isSeparator(sAppDir.back())) sAppDir += '/';
  });
  priResume([] { parms = main_ParseCommandLine(); });
  // A system-wide install: the user's own settings, job log and error log.
  bool tfOwnFiles = false;
  priResume([&] { tfOwnFiles = !platform::isDirectoryWritable(sAppDir); });
  std::string sStateDir = sAppDir;
  priResume([&] {
    if (tfOwnFiles) sStateDir = prisUserStateDirectory();
  });
  priResume([&] {
    if (tfOwnFiles) rigerr_State.sLogFileSpec = sStateDir + "ZINTH.ERR";
  });
  priResume([&] {
    if (!parms.sIniFileSpec.empty()) {
      sIniFileSpec = parms.sIniFileSpec;
    } else {
      sIniFileSpec = tfOwnFiles ? prisUserSettingsFile() : sAppDir + "ZINTH.INI";
    }
  });
  priResume([] { sJobLogFileSpec = ini_sReadString("Setup", "JobLogFileSpec", "", sIniFileSpec); });
  priResume([&] {
    if (sJobLogFileSpec.empty()) sJobLogFileSpec = sStateDir + "ZINTH_JOBLOG.TXT";
  });
  priResume([] { platform::setFlushEachFile(settings_tfFlushEachFile(sIniFileSpec)); });
  priResume([] { sHelpFileSpec = sAppDir + "ZINTH.HLP"; });
  // The windows load now, unseen, so their own start-up runs before the road is taken.
  priResume([] {
    if (WindowSystem* ws = main_WindowSystem()) ws->loadWindows();
  });
}

// Why there is no window: nothing named, or a display that does not answer.
[[nodiscard]] std::string prisNoDisplay() {
  const std::string sProblem = platform::displayProblem();
  return sProblem.empty() ? "no DISPLAY or WAYLAND_DISPLAY is set" : sProblem;
}

// The program then lives on the window's events. Without a window it can only explain.
int priStartInteractive() {
  if (WindowSystem* ws = main_WindowSystem(); ws != nullptr && platform::hasDisplay()) {
    uilink_SetFrontEnd(ws->frontEnd());
    return ws->runInteractive();
  }
  if (!platform::hasDisplay()) {
    priShowParmsHelp();
    std::cerr << "Zinth: the wizard window needs a display (" << prisNoDisplay() << ")."
              << std::endl;
    return kExitError;
  }
  std::cerr << "Zinth: the wizard window is not available in this build." << std::endl;
  return kExitError;
}

// The run's figures end the console output; the window shows them in the job log.
void priPrintSummary(bool tfConsole) {
  if (!tfConsole) return;
  for (const std::string& sLine : summary_Lines(summary_Figures())) std::cerr << sLine << '\n';
  std::cerr.flush();
}

// Both batch roads: the window's run page, or the console when there is no display.
int priRunBatch(const CommandLineParms& p) {
  // Settings that are there but cannot be read would put the job log elsewhere unseen.
  if (const std::string sError = settings_sReadError(sIniFileSpec); !sError.empty()) {
    std::cerr << "Zinth Job Halted: Error reading settings file: " << sIniFileSpec << " - "
              << sError << "\nHalted..." << std::endl;
    return kExitHalted;
  }
  std::optional<ConsoleFrontEnd> console;
  if (WindowSystem* ws = main_WindowSystem(); ws != nullptr && platform::hasDisplay()) {
    uilink_SetFrontEnd(ws->frontEnd());
    priResume([ws] { ws->showRunPage(); });
  } else {
    // A named display that does not answer: say so once, then report here.
    if (const std::string& sProblem = platform::displayProblem(); !sProblem.empty()) {
      std::cerr << "Zinth: " << sProblem << "; reporting on the console." << std::endl;
    }
    console.emplace();
    console->install();
  }
  const auto run = [&p] {
    return p.sJobFileSpec.empty()
               ? main_Rig("", "", p.sProjectFileSpec, p.sTemplateFileSpec, p.nRigMode)
               : main_Rig(p.sJobFileSpec, p.sJobProjectSpec, "", "", 0);
  };
  if (p.preview != PreviewMode::None) {
    std::string sBaseDir;
    std::string sName;
    file_SplitPath(p.sJobFileSpec.empty() ? p.sProjectFileSpec : p.sJobFileSpec, sBaseDir, sName);
    const int nExitStatus = main_nRunPreview(p.preview, sBaseDir, run, std::cout);
    priPrintSummary(console.has_value());
    return nExitStatus;
  }
  const int nExitStatus = main_nExitStatus(run());
  priPrintSummary(console.has_value());
  return nExitStatus;
}

[[nodiscard]] int prinEnd(int nExitStatus) {
  main_End(nExitStatus);
  return nExitStatus;
}

// The road a start takes, tested in this order.
int priTakeRoad(const CommandLineParms& p) {
  if (p.tfShowHelp) {
    priShowParmsHelp(p.tfHelpAsked ? std::string() : p.sFault);
    return prinEnd(p.tfHelpAsked ? kExitCompleted : kExitUsage);
  }
  if (p.tfVersionAsked) {
    std::cout << main_sVersionLine() << std::endl;
    return prinEnd(kExitCompleted);
  }
  if (p.sJobFileSpec.empty() && p.sProjectFileSpec.empty()) return priStartInteractive();
  // Errors beep instead of opening windows for the rest of the process.
  rigerr_State.tfBatchMode = true;
  return prinEnd(priRunBatch(p));
}

}  // namespace

CommandLineParms main_ParseCommandLine() {
  return rigerr::guard(kModule, "priGetCommandLineParms", CommandLineParms(),
                       [] { return priParseCommandLine(); });
}

void priGetCommandLineParms(bool& tfShowHelp, std::string& sJobFileSpec,
                            std::string& sProjectFileSpec, std::string& sTemplateFileSpec,
                            std::int16_t& nRigMode, std::string& sIniFileSpec) {
  const CommandLineParms p = main_ParseCommandLine();
  tfShowHelp = p.tfShowHelp;
  sJobFileSpec = p.sJobFileSpec;
  sProjectFileSpec = p.sProjectFileSpec;
  sTemplateFileSpec = p.sTemplateFileSpec;
  nRigMode = p.nRigMode;
  sIniFileSpec = p.sIniFileSpec;
}

std::string main_sParmsHelpTitle() {
  return "Zinth - Batch Command-line Arguments";
}

std::string main_sParmsHelpText() {
  return rigerr::guard(kModule, "main_sParmsHelpText", std::string(), [] {
    const std::string indent(5, ' ');
    const std::vector<std::string> lines = {
        "Syntax:",
        "",
        indent + "zinthwiz  jobfilename  [/PROJECT projectfilename]",
        std::string(12, ' ') + "-- or --",
        indent + "zinthwiz  projectfilename  /APPLY | /REMOVE | /MERGE  templatefilename",
        indent + "either form may add  /INI settingsfilename",
        "",
        "Example:",
        "",
        indent + "zinthwiz  ~/data/myrigjob.rij",
        "",
        indent + "zinthwiz  ~/vb/MyProject.vbp  /APPLY  ~/vb/mytemplate.rig",
        "",
        std::string(60, '_'),
        "",
        "Current command-line arguments are:",
        "",
        priCurrentArguments(),
    };
    std::string text = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) text += '\n' + lines[i];
    return text;
  });
}

std::string main_sVersionLine() {
  return std::string("zinthwiz (Zinth) ") + kZinthVersion;
}

void priShowParmsHelp(const std::string& sFault) {
  rigerr::guard(kModule, "priShowParmsHelp", [&] {
    const std::string text = main_sParmsHelpText();
    if (platform::hasDisplay()) {
      platform::messageBox(sFault.empty() ? text : sFault + "\n\n" + text,
                           platform::MsgIcon::Information, platform::MsgButtons::Ok,
                           main_sParmsHelpTitle());
      return;
    }
    if (!sFault.empty()) std::cerr << "Zinth: " << sFault << std::endl;
    std::cout << main_sParmsHelpTitle() << "\n\n" << text << std::endl;
  });
}

int Main() {
  // Dates in the logs follow the user's locale.
  priResume([] { std::setlocale(LC_TIME, ""); });
  priStartUp();
  return priTakeRoad(parms);
}

const CommandLineParms& main_Parms() {
  return parms;
}

std::string main_sAppDir() {
  return sAppDir;
}
std::string main_sIniFileSpec() {
  return sIniFileSpec;
}
std::string main_sJobLogFileSpec() {
  return sJobLogFileSpec;
}
std::string main_sHelpFileSpec() {
  return sHelpFileSpec;
}

void main_End(int nExitStatus) {
  priResume([] {
    if (WindowSystem* ws = main_WindowSystem()) ws->end();
  });
  priResume([] { uilink_DoEvents(); });
  priResume([] {
    std::cout.flush();
    std::cerr.flush();
  });
  if (processEnd) {
    processEnd(nExitStatus);
    return;
  }
  std::exit(nExitStatus);
}

ProcessEndFn main_SetProcessEnd(ProcessEndFn fn) {
  return std::exchange(processEnd, std::move(fn));
}
