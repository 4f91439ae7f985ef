#include "engine/modRigJob.h"

#include <algorithm>
#include <cstddef>

#include "definitions/modJobDefinition.h"
#include "engine/modRigJobStep.h"
#include "log/RunSummary.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"

namespace {

constexpr const char* kModule = "modRigJob";
constexpr std::size_t kMinFrameWidth = 60;

[[nodiscard]] std::string prisDateTime() {
  return platform::sLongDateTime(platform::now());
}

// Every "=" rule of the job is as wide as its Begin line, but never narrower than 60.
[[nodiscard]] std::string prisRule(const std::string& sBeginText) {
  return std::string(std::max(sBeginText.size(), kMinFrameWidth), '=');
}

void priWriteFrameLines(const std::string& sRule, const std::string& sText) {
  log_LogEvent_Info(sRule);
  log_LogEvent_Info(sText);
  log_LogEvent_Info(sRule);
}

// Loads the job definition when the job comes from a file. False when the job halts.
[[nodiscard]] bool pritfPrepareJobSteps(const std::string& sJobFileSpec,
                                        const std::string& sJobProjectSpec,
                                        std::vector<JobStep>& jobSteps) {
  if (!sJobFileSpec.empty()) {
    jobdef_LoadJobDefinition(sJobFileSpec, sJobProjectSpec);
    if (log_tfErrorRaised()) {
      log_LogEvent_Halt("Error reading job definition: " + sJobFileSpec);
    } else {
      jobSteps.clear();
      jobdef_GetJobSteps(jobSteps);
    }
  }
  // Tested again after a failed load, which has just halted: such a job writes both lines.
  if (log_tfErrorRaised()) {
    log_LogEvent_Halt("Error preparing job steps: " + sJobFileSpec);
    return false;
  }
  log_LogEvent_Info("  ");
  if (jobSteps.empty()) {
    log_LogEvent_Halt("Job contains no runable steps: " + sJobFileSpec);
    return false;
  }
  return true;
}

// Runs the job steps in order. False when the job was cancelled (or halted by the log).
[[nodiscard]] bool pritfRunJobSteps(const std::vector<JobStep>& jobSteps,
                                    const std::string& sJobLogFileSpec) {
  for (const JobStep& jobStep : jobSteps) {
    log_SetLogFileSpec(sJobLogFileSpec);
    log_LogEvent_Info("  Step: " + jobStep.sJobStepName +
                      "   Logged to: " + jobStep.sStepLogFileSpec);
    jobstep_Rig(jobStep);
    // The step left its own log current; the job's verdict goes into the job log.
    if (log_tfCancelled()) {
      log_SetLogFileSpec(sJobLogFileSpec);
      log_LogEvent_Info("Job Cancelled...");
      return false;
    }
    if (log_tfErrorRaised()) {
      log_SetLogFileSpec(sJobLogFileSpec);
      log_LogEvent_Note("Error in job step; see log for details");
      log_LogEvent_Note("Skipping to next job step...");
      log_ResetError();
    }
  }
  return true;
}

// The run's figures close the job log, after its frame.
void priWriteSummary(const std::string& sJobLogFileSpec) {
  summary_End();
  log_SetLogFileSpec(sJobLogFileSpec);
  for (const std::string& sLine : summary_Lines(summary_Figures())) log_LogEvent_Info(sLine);
}

void priRigJob(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
               std::vector<JobStep>& jobSteps, const std::string& sJobLogFileSpec) {
  std::string sBeginText = "Begin Job [" + prisDateTime() + "]";
  if (!sJobFileSpec.empty()) sBeginText += ": " + sJobFileSpec;
  const std::string sRule = prisRule(sBeginText);

  summary_Begin();
  uilink_ViewLogInit();
  uilink_ViewLogAdd(sJobLogFileSpec, "(Job)");
  log_InitJob(sJobLogFileSpec);
  log_LogEvent_Info("");
  log_LogEvent_Info("");
  priWriteFrameLines(sRule, sBeginText);

  if (log_tfErrorRaised()) {
    // Nothing could be written; the rig log has turned this into its log-error state.
    log_LogEvent_Halt("Error initializing job log: " + sJobLogFileSpec);
  } else if (pritfPrepareJobSteps(sJobFileSpec, sJobProjectSpec, jobSteps)) {
    if (!pritfRunJobSteps(jobSteps, sJobLogFileSpec)) {
      priWriteSummary(sJobLogFileSpec);
      return;
    }
    log_SetLogFileSpec(sJobLogFileSpec);
    priWriteFrameLines(sRule, "End Job [" + prisDateTime() + "]");
  }
  priWriteSummary(sJobLogFileSpec);
  uilink_ViewLogEnable();
}

}  // namespace

void job_Rig(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
             std::vector<JobStep>& jobSteps, const std::string& sJobLogFileSpec) {
  rigerr::guard(kModule, "job_Rig",
                [&] { priRigJob(sJobFileSpec, sJobProjectSpec, jobSteps, sJobLogFileSpec); });
}
