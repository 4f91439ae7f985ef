// The run driver of modMain: main_Rig and the run-in-progress flag.

#include <string>
#include <vector>

#include "engine/modRigJob.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/Ui.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"
#include "shell/modMain.h"
#include "support/SharedTypes.h"
#include "support/modFileUtil.h"

namespace {

constexpr const char* kModule = "modMain";
constexpr const char* kProc = "main_Rig";

bool tfRunInProgress = false;

// An error of the driver itself goes to the error-trapping runtime only, not to the rig
// log. Call only inside a catch block.
void priReportToRuntime() noexcept {
  try {
    const vb::VbError err = vb::fromCurrentException();
    std::string sDescription = err.description();
    std::string sModule = kModule;
    std::string sProc = kProc;
    rigerr_Dispatch(rigerr::LOG_ERR, err.number(), sDescription, sModule, sProc);
  } catch (...) {
  }
}

// Steps after the job run whatever fails before them, so the window always returns to
// its idle state.
template <class F>
void priResumeLogged(F&& statement) noexcept {
  try {
    statement();
  } catch (...) {
    priReportToRuntime();
  }
}

// The one job step of an ad-hoc run: the project, rigged once with the template.
[[nodiscard]] JobStep priAdHocJobStep(const std::string& sProjectFileSpec,
                                      const std::string& sTemplateFileSpec, std::int16_t nRigMode) {
  JobStep jobStep;
  jobStep.sJobStepName = file_sFileName(sProjectFileSpec);
  jobStep.sProjectFileSpec = sProjectFileSpec;
  jobStep.sStepLogFileSpec = file_sResolvePath(sProjectFileSpec, "", "zinth_steplog.txt");
  jobStep.tfDeleteLog = false;
  jobStep.RigSteps.push_back(RigStep{nRigMode, sTemplateFileSpec});
  return jobStep;
}

void priRunJob(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
               const std::string& sProjectFileSpec, const std::string& sTemplateFileSpec,
               std::int16_t nRigMode) {
  tfRunInProgress = true;
  uilink_DoEvents();
  // Showing the meter puts the window into its running state (only Cancel enabled).
  uilink_MeterInit("", "Working...");
  uilink_DoEvents();
  std::vector<JobStep> jobSteps;
  if (sJobFileSpec.empty()) {
    jobSteps.push_back(priAdHocJobStep(sProjectFileSpec, sTemplateFileSpec, nRigMode));
    job_Rig("", "", jobSteps, main_sJobLogFileSpec());
  } else {
    job_Rig(sJobFileSpec, sJobProjectSpec, jobSteps, main_sJobLogFileSpec());
  }
}

[[nodiscard]] RigOutcome priOutcome() {
  if (log_tfHalted()) return RigOutcome::Halted;
  if (log_tfCancelled()) return RigOutcome::Cancelled;
  if (log_tfErrorRaised()) return RigOutcome::Error;
  // The job runner resets the error of a failed job step after logging it; the Error
  // lines of the run still count, so no failure is reported as success.
  return log_nErrorCount() > 0 ? RigOutcome::CompletedWithErrors : RigOutcome::Completed;
}

// "Completed with errors: 2 errors; see <log>, <log>": every log that holds an Error line.
[[nodiscard]] std::string prisErrorsCaption() {
  const int nErrors = log_nErrorCount();
  std::string sCaption = "Completed with errors: " + std::to_string(nErrors) +
                         (nErrors == 1 ? " error" : " errors") + "; see ";
  const std::vector<std::string> files = log_ErrorLogFiles();
  for (std::size_t i = 0; i < files.size(); ++i) sCaption += (i == 0 ? "" : ", ") + files[i];
  return sCaption;
}

[[nodiscard]] std::string prisMeterCaption(RigOutcome outcome) {
  switch (outcome) {
    case RigOutcome::Halted:
      return "Halted...";
    case RigOutcome::Cancelled:
      return "Cancelled...";
    case RigOutcome::Error:
      return "Error...";
    case RigOutcome::CompletedWithErrors:
      return prisErrorsCaption();
    default:
      return "Completed...";
  }
}

void priShowOutcome(RigOutcome outcome) {
  if (outcome == RigOutcome::Halted) {
    (void)platform::messageBox(log_sHaltMessage(), platform::MsgIcon::Critical,
                               platform::MsgButtons::Ok, "Zinth Job Halted");
  } else if (outcome == RigOutcome::Error) {
    (void)platform::messageBox(log_sErrorMessage(), platform::MsgIcon::Critical,
                               platform::MsgButtons::Ok, "Zinth Job Error");
  }
}

}  // namespace

RigOutcome main_Rig(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
                    const std::string& sProjectFileSpec, const std::string& sTemplateFileSpec,
                    std::int16_t nRigMode) {
  rigerr::ProcScope scope(kModule, kProc);
  try {
    priRunJob(sJobFileSpec, sJobProjectSpec, sProjectFileSpec, sTemplateFileSpec, nRigMode);
  } catch (...) {
    priReportToRuntime();
  }
  RigOutcome outcome = RigOutcome::Error;
  priResumeLogged([] { platform::beep(); });
  priResumeLogged([&] { outcome = priOutcome(); });
  priResumeLogged([&] { priShowOutcome(outcome); });
  // Hiding the meter returns the window to its idle state.
  priResumeLogged([&] { uilink_MeterHide("", prisMeterCaption(outcome)); });
  tfRunInProgress = false;
  return outcome;
}

int main_nExitStatus(RigOutcome outcome) {
  switch (outcome) {
    case RigOutcome::Completed:
      return kExitCompleted;
    case RigOutcome::Halted:
      return kExitHalted;
    case RigOutcome::Cancelled:
      return kExitCancelled;
    default:
      return kExitError;
  }
}

bool main_tfRunInProgress() {
  return tfRunInProgress;
}
