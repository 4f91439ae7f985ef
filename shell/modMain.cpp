#include "shell/modMain.h"

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "definitions/modIniUtil.h"
#include "definitions/modSettings.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/DeferredSync.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"
#include "shell/ConsoleFrontEnd.h"
#include "shell/WindowSystem.h"
#include "support/modFileUtil.h"
#include "support/modTextUtil.h"

namespace {

constexpr const char* kModule = "modMain";

std::string sAppDir;
std::string sIniFileSpec;
std::string sJobLogFileSpec;
std::string sHelpFileSpec;
ProcessEndFn processEnd;

// The command line as Main read it.
CommandLineParms parms;
// The "/?" switch itself was read; a "/?" consumed as the file behind a switch does not count.
bool tfHelpAsked = false;

// Start-up and end run statement by statement: a failing one is skipped, nothing is logged.
template <class F>
void priResume(F&& statement) noexcept {
  try {
    statement();
  } catch (...) {
  }
}

// The command line's tokens; a run of blanks separates like one blank.
[[nodiscard]] LineList priCommandLineTokens() {
  LineList tokens;
  text_Split(std::string(platform::trimBlanks(platform::commandLine())), " ", tokens);
  return tokens;
}

[[nodiscard]] std::int16_t prinRigModeOfSwitch(const std::string& token) {
  if (platform::equalsNoCase(token, "/APPLY")) return 1;
  if (platform::equalsNoCase(token, "/REMOVE")) return 2;
  if (platform::equalsNoCase(token, "/MERGE")) return 3;
  return 0;
}

// A switch that takes the next token: the mode switches and "/INI". A switch and the
// token it consumes are blanked, so neither is read again.
void priTakeSwitchArgument(LineList& tokens, int& i, std::int16_t nRigMode, CommandLineParms& p) {
  tokens[i].clear();
  if (i == tokens.ubound()) {
    p.tfShowHelp = true;
    return;
  }
  ++i;
  if (nRigMode == 0) {
    p.sIniFileSpec = tokens[i];
  } else {
    p.nRigMode = nRigMode;
    p.sTemplateFileSpec = tokens[i];
  }
  tokens[i].clear();
}

void priReadSwitches(LineList& tokens, CommandLineParms& p) {
  for (int i = 1; i <= tokens.ubound(); ++i) {
    const std::string& token = tokens[i];
    if (platform::equalsNoCase(token, "/?")) {
      p.tfShowHelp = true;
      tfHelpAsked = true;
      tokens[i].clear();
    } else if (const std::int16_t nRigMode = prinRigModeOfSwitch(token); nRigMode != 0) {
      priTakeSwitchArgument(tokens, i, nRigMode, p);
    } else if (platform::equalsNoCase(token, "/INI")) {
      priTakeSwitchArgument(tokens, i, 0, p);
    }
  }
}

// Tokens left are positional: the job file, or the project when a template was named.
void priReadPositionals(const LineList& tokens, CommandLineParms& p) {
  std::string& spec = p.sTemplateFileSpec.empty() ? p.sJobFileSpec : p.sProjectFileSpec;
  for (const auto& token : tokens) {
    if (token.empty()) continue;
    if (spec.empty()) {
      spec = token;
    } else {
      p.tfShowHelp = true;
    }
  }
}

void priMakeFull(std::string& spec) {
  if (!spec.empty()) spec = file_sFullPathName(spec);
}

// A job file stands alone; an ad-hoc run needs project, template and mode together.
void priCheckCombination(CommandLineParms& p) {
  const bool tfProject = !p.sProjectFileSpec.empty();
  const bool tfTemplate = !p.sTemplateFileSpec.empty();
  const bool tfMode = p.nRigMode != 0;
  const bool tfAny = tfProject || tfTemplate || tfMode;
  const bool tfAll = tfProject && tfTemplate && tfMode;
  if (p.sJobFileSpec.empty() ? (tfAny && !tfAll) : tfAny) p.tfShowHelp = true;
}

[[nodiscard]] CommandLineParms priParseCommandLine() {
  CommandLineParms p;
  LineList tokens = priCommandLineTokens();
  priReadSwitches(tokens, p);
  priReadPositionals(tokens, p);
  priMakeFull(p.sJobFileSpec);
  priMakeFull(p.sProjectFileSpec);
  priMakeFull(p.sTemplateFileSpec);
  priMakeFull(p.sIniFileSpec);
  priCheckCombination(p);
  return p;
}

// Line 18 of the syntax help: the tokens as read, lower-cased, two blanks after each.
[[nodiscard]] std::string priCurrentArguments() {
  std::string text;
  for (const auto& token : priCommandLineTokens()) {
    if (!token.empty()) text += platform::sLower(token) + "  ";
  }
  return text;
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
  priResume([] {
    priGetCommandLineParms(parms.tfShowHelp, parms.sJobFileSpec, parms.sProjectFileSpec,
                           parms.sTemplateFileSpec, parms.nRigMode, parms.sIniFileSpec);
  });
  priResume([] {
    sIniFileSpec = parms.sIniFileSpec.empty() ? sAppDir + "ZINTH.INI" : parms.sIniFileSpec;
  });
  priResume([] { sJobLogFileSpec = ini_sReadString("Setup", "JobLogFileSpec", "", sIniFileSpec); });
  priResume([] {
    if (sJobLogFileSpec.empty()) sJobLogFileSpec = sAppDir + "ZINTH_JOBLOG.TXT";
  });
  priResume([] { platform::setFlushEachFile(settings_tfFlushEachFile(sIniFileSpec)); });
  priResume([] { sHelpFileSpec = sAppDir + "ZINTH.HLP"; });
  // The windows load now, unseen, so their own start-up runs before the road is taken.
  priResume([] {
    if (WindowSystem* ws = main_WindowSystem()) ws->loadWindows();
  });
}

// The program then lives on the window's events. Without a window it can only explain.
int priStartInteractive() {
  if (WindowSystem* ws = main_WindowSystem(); ws != nullptr && platform::hasDisplay()) {
    uilink_SetFrontEnd(ws->frontEnd());
    return ws->runInteractive();
  }
  if (!platform::hasDisplay()) {
    priShowParmsHelp();
    std::cerr << "Zinth: the wizard window needs a display (DISPLAY or WAYLAND_DISPLAY)."
              << std::endl;
    return kExitError;
  }
  std::cerr << "Zinth: the wizard window is not available in this build." << std::endl;
  return kExitError;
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
    console.emplace();
    console->install();
  }
  const RigOutcome outcome =
      p.sJobFileSpec.empty() ? main_Rig("", "", p.sProjectFileSpec, p.sTemplateFileSpec, p.nRigMode)
                             : main_Rig(p.sJobFileSpec, "", "", "", 0);
  return main_nExitStatus(outcome);
}

[[nodiscard]] int prinEnd(int nExitStatus) {
  main_End(nExitStatus);
  return nExitStatus;
}

// The road a start takes, tested in this order.
int priTakeRoad(const CommandLineParms& p) {
  if (p.tfShowHelp) {
    priShowParmsHelp();
    return prinEnd(tfHelpAsked ? kExitCompleted : kExitUsage);
  }
  if (p.sJobFileSpec.empty() && p.sProjectFileSpec.empty()) return priStartInteractive();
  // Errors beep instead of opening windows for the rest of the process.
  rigerr_State.tfBatchMode = true;
  return prinEnd(priRunBatch(p));
}

}  // namespace

void priGetCommandLineParms(bool& tfShowHelp, std::string& sJobFileSpec,
                            std::string& sProjectFileSpec, std::string& sTemplateFileSpec,
                            std::int16_t& nRigMode, std::string& sIniFileSpec) {
  tfShowHelp = false;
  sJobFileSpec.clear();
  sProjectFileSpec.clear();
  sTemplateFileSpec.clear();
  nRigMode = 0;
  sIniFileSpec.clear();
  tfHelpAsked = false;
  rigerr::guard(kModule, "priGetCommandLineParms", [&] {
    const CommandLineParms p = priParseCommandLine();
    tfShowHelp = p.tfShowHelp;
    sJobFileSpec = p.sJobFileSpec;
    sProjectFileSpec = p.sProjectFileSpec;
    sTemplateFileSpec = p.sTemplateFileSpec;
    nRigMode = p.nRigMode;
    sIniFileSpec = p.sIniFileSpec;
  });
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
        indent + "ZINTH  jobfilename",
        std::string(12, ' ') + "-- or --",
        indent + "ZINTH  projectfilename  /APPLY | /REMOVE | /MERGE  templatefilename",
        "",
        "",
        "Example:",
        "",
        indent + platform::sUpper("zinth  c:\\data\\myrigjob.rij"),
        "",
        indent + platform::sUpper("zinth  c:\\vb\\myproject.vbp  /apply  c:\\vb\\mytemplate.rig"),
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

void priShowParmsHelp() {
  rigerr::guard(kModule, "priShowParmsHelp", [] {
    const std::string text = main_sParmsHelpText();
    if (platform::hasDisplay()) {
      platform::messageBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok,
                           main_sParmsHelpTitle());
      return;
    }
    std::cout << main_sParmsHelpTitle() << "\n\n" << text << std::endl;
  });
}

int Main() {
  // Dates in the logs follow the user's locale.
  priResume([] { std::setlocale(LC_TIME, ""); });
  priStartUp();
  return priTakeRoad(parms);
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
