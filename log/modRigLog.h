#pragma once
// The run's log writer and the keeper of its status: every engine level writes its
// events here and tests the three flags (error raised, cancelled, halted) after each
// call into the level below.

#include <cstdint>
#include <string>
#include <vector>

void log_InitJob(const std::string& sLogFileSpec);
void log_InitJobStep(const std::string& sLogFileSpec, bool tfDeleteLog);
void log_SetLogFileSpec(const std::string& sLogFileSpec);
[[nodiscard]] std::string log_sLogFileSpec();

void log_ReportCurrRigStep(const std::string& sProjectFileSpec,
                           const std::string& sTemplateFileSpec, std::int16_t nRigMode);
void log_ReportCurrModule(const std::string& sModuleFileSpec);
void log_ReportCurrProc(const std::string& sProcName);
// The current names, for the engine's own notes.
[[nodiscard]] std::string log_sCurrModuleName();
[[nodiscard]] std::string log_sCurrProcName();

void log_LogEvent_Note(const std::string& sText);
void log_LogEvent_Info(const std::string& sText);
void log_LogEvent_Error(const std::string& sText);
void log_LogEvent_Cancel(const std::string& sText);
void log_LogEvent_Halt(const std::string& sText);

void log_ResetError();
[[nodiscard]] bool log_tfErrorRaised();
[[nodiscard]] bool log_tfHalted();
// Lets pending window events run once, then returns the cancelled flag.
[[nodiscard]] bool log_tfCancelled();
[[nodiscard]] std::string log_sErrorMessage();
[[nodiscard]] std::string log_sCancelMessage();
[[nodiscard]] std::string log_sHaltMessage();

// Error lines written since the job began, reset or not: a run that wrote one did not go
// through cleanly, whatever the flags say at its end.
[[nodiscard]] int log_nErrorCount();
// The log files that hold those Error lines, in the order of their first one.
[[nodiscard]] std::vector<std::string> log_ErrorLogFiles();

// Wires the error-trapping runtime's handlers to log_LogEvent_Error; called at start.
void log_InstallErrorEventSink();

// Back to the start state (all flags false, all texts empty); for tests.
void log_ResetForTesting();
