#include "engine/modRigJobStep.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

#include "definitions/modTemplateDefinition.h"
#include "engine/modRigModule.h"
#include "engine/modRigProject.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/DeferredSync.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"
#include "support/LineList.h"

namespace {

constexpr const char* kModule = "modRigJobStep";
constexpr std::size_t kMinFrameWidth = 60;

// Modules rigged without error earlier in this job step, letter case folded. A module in
// it already has its backup from this job step and is rigged through a temporary copy.
using RiggedModules = std::unordered_set<std::string>;

struct RigStepContext {
  const JobStep& jobStep;
  const RigStep& rigStep;
  bool tfFirstRigStep;
  RiggedModules& riggedModules;
};

[[nodiscard]] std::string prisDateTime() {
  return platform::sLongDateTime(platform::now());
}

// Every "-" rule of the step is as wide as its Begin text, but never narrower than 60.
[[nodiscard]] std::string prisRule(const std::string& sBeginText) {
  return "  " + std::string(std::max(sBeginText.size(), kMinFrameWidth), '-');
}

void priWriteFrameLines(const std::string& sRule, const std::string& sText) {
  log_LogEvent_Info(sRule);
  log_LogEvent_Info("  " + sText);
  log_LogEvent_Info(sRule);
}

[[nodiscard]] const std::string& prisBackupDirName(const JobStep& jobStep, std::int16_t nRigMode) {
  return nRigMode == kRigModeRemove ? jobStep.sBackupDirNameRemove : jobStep.sBackupDirNameApply;
}

// Whole percent of the bytes done; the meter ignores values outside 1 to 100, so an
// empty project and a ratio beyond 16 bits leave the bar as it is.
[[nodiscard]] std::int16_t prinPercent(std::int64_t nBytesDone, std::int64_t nTotalBytes) {
  if (nTotalBytes <= 0) return 0;
  const std::int64_t nPercent = nBytesDone * 100 / nTotalBytes;
  return static_cast<std::int16_t>(std::min<std::int64_t>(nPercent, INT16_MAX));
}

// Rigs the listed modules. False when the run is to stop.
[[nodiscard]] bool pritfRigModules(const RigStepContext& ctx, const LineList& modules,
                                   std::int64_t nTotalBytes) {
  std::int64_t nBytesDone = 0;
  for (const std::string& sModule : modules) {
    const std::string sKey = platform::sLower(sModule);
    const bool tfBackedUp = ctx.riggedModules.count(sKey) != 0;
    module_Rig(ctx.rigStep.nRigMode, sModule,
               tfBackedUp ? std::string() : prisBackupDirName(ctx.jobStep, ctx.rigStep.nRigMode));
    if (log_tfCancelled()) return false;
    if (log_tfErrorRaised()) {
      // Not counted as rigged: a later rig step backs it up again.
      log_LogEvent_Note("    Skipping to next module...");
      log_ResetError();
      continue;
    }
    ctx.riggedModules.insert(sKey);
    nBytesDone += platform::fileSize(sModule);
    uilink_MeterUpdate({}, {}, prinPercent(nBytesDone, nTotalBytes));
  }
  return true;
}

// Template, module list, modules, project file. False when the job step ends here.
[[nodiscard]] bool pritfRigStep(const RigStepContext& ctx) {
  const std::string& sProject = ctx.jobStep.sProjectFileSpec;
  const std::int16_t nRigMode = ctx.rigStep.nRigMode;
  uilink_MeterUpdate({}, {}, 1);
  log_ReportCurrRigStep(sProject, ctx.rigStep.sTemplateFileSpec, nRigMode);
  templatedef_LoadRigTemplate(ctx.rigStep.sTemplateFileSpec);
  if (log_tfCancelled()) {
    log_LogEvent_Info("  Job Cancelled...");
    return false;
  }
  if (log_tfErrorRaised()) {
    log_LogEvent_Note("  Unable to load rig template...");
    return false;
  }
  LineList modules;
  std::int64_t nTotalBytes = 0;
  bool tfOldFormat = false;
  project_GetModules(sProject, modules, nTotalBytes, tfOldFormat);
  if (log_tfCancelled()) return false;
  if (log_tfErrorRaised()) {
    log_LogEvent_Note("  Unable to build module list...");
    return false;
  }
  if (!pritfRigModules(ctx, modules, nTotalBytes)) return false;
  // The project file is backed up once, before the job step's first change to it.
  project_Rig(nRigMode, sProject,
              ctx.tfFirstRigStep ? prisBackupDirName(ctx.jobStep, nRigMode) : std::string(),
              tfOldFormat);
  if (log_tfCancelled()) return false;
  if (log_tfErrorRaised()) {
    log_LogEvent_Note("    Skipping to next rig step...");
    log_ResetError();
    return true;
  }
  log_LogEvent_Info("    End Rig Step");
  uilink_MeterUpdate({}, {}, 100);
  return true;
}

// The step's files reach the disk together, once, before its end is logged; a failure is
// the step's error.
void priSyncWrites(platform::DeferredSync& writes) {
  rigerr::guard(kModule, "priSyncWrites", [&] { writes.sync(); });
}

void priRigJobStep(const JobStep& jobStep) {
  const std::string sBeginText = "Begin Job Step [" + prisDateTime() + "]: " + jobStep.sJobStepName;
  const std::string sRule = prisRule(sBeginText);

  uilink_ViewLogAdd(jobStep.sStepLogFileSpec, "(Step)");
  log_InitJobStep(jobStep.sStepLogFileSpec, jobStep.tfDeleteLog);
  log_LogEvent_Info("");
  priWriteFrameLines(sRule, sBeginText);

  platform::DirectoryCache directories;
  platform::DeferredSync writes;
  RiggedModules riggedModules;
  for (std::size_t i = 0; i < jobStep.RigSteps.size(); ++i) {
    const RigStepContext ctx{jobStep, jobStep.RigSteps[i], i == 0, riggedModules};
    if (!pritfRigStep(ctx)) {
      priSyncWrites(writes);
      return;
    }
  }
  priSyncWrites(writes);
  priWriteFrameLines(sRule, "End Job Step [" + prisDateTime() + "]");
}

}  // namespace

void jobstep_Rig(const JobStep& jobStep) {
  rigerr::guard(kModule, "jobstep_Rig", [&] { priRigJobStep(jobStep); });
}
