#include "log/modRigLog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "log/modUILink.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "rigerr/ProcScope.h"
#include "support/modFileUtil.h"

namespace {

// One instance for the process; all flags start false and all texts empty.
struct RigLogState {
  std::string sLogFileSpec;
  bool tfErrorRaised = false;
  bool tfCancelled = false;
  bool tfHalted = false;
  std::string sErrorMessage;
  std::string sCancelMessage;
  std::string sHaltMessage;
  std::string sCurrProject;
  std::string sCurrTemplate;
  std::string sCurrModeWord;
  std::string sCurrModule;
  std::string sCurrProc;
  int nErrorCount = 0;
  std::vector<std::string> errorLogFiles;
  platform::AppendingFile logFile;  // the current log, open from its first line on
  std::string sLine;                // the line being written, its buffer reused
};

RigLogState state;

// Marker and pad of each event kind: the more serious the event, the further left its text.
constexpr const char* kNoteLead = "*         ";
constexpr const char* kInfoLead = "        ";
constexpr const char* kErrorLead = "*     ";
constexpr const char* kCancelLead = "*   ";
constexpr const char* kHaltLead = "* ";

constexpr const char* kHalted = "Halted...";

// Every statement of this module runs resume-next: a failing one is skipped and the
// next one still runs; nothing reaches the caller or the error-trapping runtime.
template <class F>
void priResumeNext(F&& statement) noexcept {
  try {
    std::forward<F>(statement)();
  } catch (...) {
  }
}

template <class F>
[[nodiscard]] std::string prisResumeNext(F&& expression) noexcept {
  try {
    return std::forward<F>(expression)();
  } catch (...) {
  }
  return {};
}

// A log that cannot be written stops the run: the next test of any flag sees it.
void priSetLogError() noexcept {
  state.tfErrorRaised = true;
  state.tfCancelled = true;
  state.tfHalted = true;
  priResumeNext([] {
    const std::string sMessage = "Log error: " + state.sLogFileSpec;
    state.sErrorMessage = sMessage;
    state.sCancelMessage = sMessage;
    state.sHaltMessage = sMessage;
  });
}

// One write per line into the file kept open, so every line written is in the file at
// every moment, even if the process is killed.
void priLogEvent(const char* sLead, const std::string& sText) noexcept {
  try {
    state.sLine.assign(sLead).append(sText).append("\r\n");
    state.logFile.append(state.sLogFileSpec, state.sLine);
  } catch (...) {
    priSetLogError();
  }
}

void priMeterCaption(const char* sMeterCaption) noexcept {
  priResumeNext([&] { uilink_MeterUpdate({}, sMeterCaption, 0); });
}

void priClearNames() noexcept {
  state.sCurrProject.clear();
  state.sCurrTemplate.clear();
  state.sCurrModeWord.clear();
  state.sCurrModule.clear();
  state.sCurrProc.clear();
}

// A file that cannot be deleted (missing, or in use) stays, and lines are appended to it.
void priDeleteLog() noexcept {
  state.logFile.close();
  priResumeNext([] { platform::deleteFile(state.sLogFileSpec); });
}

void priSetModeWord(std::int16_t nRigMode) noexcept {
  const char* sWord = nullptr;
  if (nRigMode == 1) sWord = "apply";
  if (nRigMode == 2) sWord = "remove";
  if (nRigMode == 3) sWord = "merge";
  if (sWord != nullptr) priResumeNext([&] { state.sCurrModeWord = sWord; });
}

}  // namespace

void log_InitJob(const std::string& sLogFileSpec) {
  state.tfErrorRaised = false;
  state.tfCancelled = false;
  state.tfHalted = false;
  state.sErrorMessage.clear();
  state.sCancelMessage.clear();
  state.sHaltMessage.clear();
  state.nErrorCount = 0;
  state.errorLogFiles.clear();
  log_SetLogFileSpec(sLogFileSpec);
  priClearNames();
  priDeleteLog();
}

void log_InitJobStep(const std::string& sLogFileSpec, bool tfDeleteLog) {
  log_ResetError();
  log_SetLogFileSpec(sLogFileSpec);
  priClearNames();
  if (tfDeleteLog) priDeleteLog();
}

void log_SetLogFileSpec(const std::string& sLogFileSpec) {
  // Opened afresh at the next line: the file may have been moved or deleted meanwhile.
  state.logFile.close();
  priResumeNext([&] { state.sLogFileSpec = sLogFileSpec; });
}

std::string log_sLogFileSpec() {
  return prisResumeNext([] { return state.sLogFileSpec; });
}

void log_ReportCurrRigStep(const std::string& sProjectFileSpec,
                           const std::string& sTemplateFileSpec, std::int16_t nRigMode) {
  priResumeNext([&] { state.sCurrProject = file_sFileName(sProjectFileSpec); });
  priResumeNext([&] { state.sCurrTemplate = file_sFileName(sTemplateFileSpec); });
  priSetModeWord(nRigMode);
  state.sCurrModule.clear();
  state.sCurrProc.clear();
  // The command-line form of the same rig step.
  const std::string sRigStep = prisResumeNext(
      [] { return state.sCurrProject + ": /" + state.sCurrModeWord + " " + state.sCurrTemplate; });
  priResumeNext([&] { log_LogEvent_Info("    Begin Rig Step: " + sRigStep); });
  priResumeNext([&] { uilink_MeterUpdate(sRigStep, {}, 0); });
}

void log_ReportCurrModule(const std::string& sModuleFileSpec) {
  priResumeNext([&] { state.sCurrModule = file_sFileName(sModuleFileSpec); });
  state.sCurrProc.clear();
  priResumeNext([] { log_LogEvent_Info("      Begin Module: " + state.sCurrModule); });
}

void log_ReportCurrProc(const std::string& sProcName) {
  priResumeNext([&] { state.sCurrProc = sProcName; });
  priResumeNext([] { log_LogEvent_Info("        Begin Procedure: " + state.sCurrProc); });
  priResumeNext(
      [] { uilink_MeterUpdate({}, state.sCurrModule + " (" + state.sCurrProc + ")", 0); });
}

std::string log_sCurrModuleName() {
  return prisResumeNext([] { return state.sCurrModule; });
}

std::string log_sCurrProcName() {
  return prisResumeNext([] { return state.sCurrProc; });
}

void log_LogEvent_Note(const std::string& sText) {
  priLogEvent(kNoteLead, sText);
}

void log_LogEvent_Info(const std::string& sText) {
  priLogEvent(kInfoLead, sText);
}

void log_LogEvent_Error(const std::string& sText) {
  state.tfErrorRaised = true;
  ++state.nErrorCount;
  priResumeNext([] {
    auto& files = state.errorLogFiles;
    if (std::find(files.begin(), files.end(), state.sLogFileSpec) == files.end()) {
      files.push_back(state.sLogFileSpec);
    }
  });
  priResumeNext([&] { state.sErrorMessage = sText; });
  priLogEvent(kErrorLead, sText);
}

void log_LogEvent_Cancel(const std::string& sText) {
  state.tfCancelled = true;
  priResumeNext([&] { state.sCancelMessage = sText; });
  priLogEvent(kCancelLead, sText);
  priMeterCaption("Cancelling...");
}

void log_LogEvent_Halt(const std::string& sText) {
  state.tfErrorRaised = true;
  state.tfCancelled = true;
  state.tfHalted = true;
  priResumeNext([] { state.sErrorMessage = kHalted; });
  priResumeNext([] { state.sCancelMessage = kHalted; });
  priResumeNext([&] { state.sHaltMessage = sText; });
  priLogEvent(kHaltLead, sText);
  priMeterCaption("Halting...");
}

void log_ResetError() {
  state.tfErrorRaised = false;
  state.sErrorMessage.clear();
}

bool log_tfErrorRaised() {
  return state.tfErrorRaised;
}

bool log_tfHalted() {
  return state.tfHalted;
}

bool log_tfCancelled() {
  // The engine's only yield: the Cancel button's handler runs here and sets the flag.
  uilink_DoEvents();
  return state.tfCancelled;
}

std::string log_sErrorMessage() {
  return prisResumeNext([] { return state.sErrorMessage; });
}

std::string log_sCancelMessage() {
  return prisResumeNext([] { return state.sCancelMessage; });
}

std::string log_sHaltMessage() {
  return prisResumeNext([] { return state.sHaltMessage; });
}

int log_nErrorCount() {
  return state.nErrorCount;
}

std::vector<std::string> log_ErrorLogFiles() {
  std::vector<std::string> files;
  priResumeNext([&] { files = state.errorLogFiles; });
  return files;
}

void log_InstallErrorEventSink() {
  priResumeNext([] {
    rigerr::setErrorEventSink([](const std::string& sText) { log_LogEvent_Error(sText); });
  });
}

void log_ResetForTesting() {
  state = RigLogState();
}
