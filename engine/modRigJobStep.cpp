#include "engine/modRigJobStep.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "definitions/modTemplateDefinition.h"
#include "engine/modRigBackup.h"
#include "engine/modRigModule.h"
#include "engine/modRigProject.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/DeferredSync.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "support/LineList.h"
#include "support/modFileUtil.h"

namespace {

constexpr const char* kModule = "modRigJobStep";
constexpr std::size_t kMinFrameWidth = 60;

// Files this job step has backed up (spec as on disk: "A.bas" and "a.bas" are two files). A file
// in it is replaced without a further copy, so the backup holds it as it was before the job step.
using BackedUpFiles = std::unordered_set<std::string>;

struct RigStepContext {
  const JobStep& jobStep;
  const RigStep& rigStep;
  BackedUpFiles& backedUp;
  bool tfOldFormat = false;

  // The backup directory name for the file's next replacement; empty once it has its copy.
  [[nodiscard]] std::string sBackupDirFor(const std::string& sFileSpec) const;
  void replaced(const std::string& sFileSpec, bool tfReplaced) const {
    if (tfReplaced) backedUp.insert(sFileSpec);
  }
};

// A run waits this long for another run on the same project to end.
constexpr std::chrono::milliseconds kLockWait{3000};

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

std::string RigStepContext::sBackupDirFor(const std::string& sFileSpec) const {
  if (backedUp.count(sFileSpec) != 0) return {};
  return prisBackupDirName(jobStep, rigStep.nRigMode);
}

// Whole percent of the bytes done; the meter ignores values outside 1 to 100, so an
// empty project and a ratio beyond 16 bits leave the bar as it is.
[[nodiscard]] std::int16_t prinPercent(std::int64_t nBytesDone, std::int64_t nTotalBytes) {
  if (nTotalBytes <= 0) return 0;
  const std::int64_t nPercent = nBytesDone * 100 / nTotalBytes;
  return static_cast<std::int16_t>(std::min<std::int64_t>(nPercent, INT16_MAX));
}

// Rigs the listed modules. False when the job step is to stop: a cancel, or a backup that failed
// (nothing may be replaced without its copy).
[[nodiscard]] bool pritfRigModules(const RigStepContext& ctx, const LineList& modules,
                                   std::int64_t nTotalBytes) {
  std::int64_t nBytesDone = 0;
  for (const std::string& sModule : modules) {
    std::int64_t nSize = 0;  // after rewriting
    ctx.replaced(sModule,
                 module_Rig(ctx.rigStep.nRigMode, sModule, ctx.sBackupDirFor(sModule), &nSize));
    if (log_tfCancelled()) return false;
    if (backup_tfFailed()) {
      log_LogEvent_Note("    Unable to make a backup; the job step stops here...");
      return false;
    }
    if (log_tfErrorRaised()) {
      log_LogEvent_Note("    Skipping to next module...");
      log_ResetError();
      continue;
    }
    nBytesDone += nSize;
    uilink_MeterUpdate({}, {}, prinPercent(nBytesDone, nTotalBytes));
  }
  return true;
}

enum class StepResult { Done, SkipRigStep, Stop };

// The project file's part of the rig step; its failure skips the rest of the rig step.
[[nodiscard]] StepResult priRigProjectFile(const RigStepContext& ctx) {
  const std::string& sProject = ctx.jobStep.sProjectFileSpec;
  ctx.replaced(sProject, project_Rig(ctx.rigStep.nRigMode, sProject, ctx.sBackupDirFor(sProject),
                                     ctx.tfOldFormat));
  if (log_tfCancelled()) return StepResult::Stop;
  if (backup_tfFailed()) {
    log_LogEvent_Note("    Unable to make a backup; the job step stops here...");
    return StepResult::Stop;
  }
  if (!log_tfErrorRaised()) return StepResult::Done;
  log_LogEvent_Note("    Skipping to next rig step...");
  log_ResetError();
  return StepResult::SkipRigStep;
}

// Remove takes the aux modules out of the project file after the modules: before the first
// module changes, the project file must be known to be rewritable.
[[nodiscard]] StepResult priCheckProjectFile(const RigStepContext& ctx) {
  const std::string& sProject = ctx.jobStep.sProjectFileSpec;
  if (ctx.rigStep.nRigMode != kRigModeRemove || !project_tfListsAuxModules(sProject)) {
    return log_tfErrorRaised() ? StepResult::SkipRigStep : StepResult::Done;
  }
  project_CheckRewritable(sProject, ctx.sBackupDirFor(sProject));
  return log_tfErrorRaised() ? StepResult::SkipRigStep : StepResult::Done;
}

// Apply and Merge list the aux modules before the first module calls them; Remove rigs the
// modules first and takes the lines out last. Stopped at any point, the project compiles.
[[nodiscard]] StepResult priRigProjectAndModules(RigStepContext& ctx, const LineList& modules,
                                                 std::int64_t nTotalBytes) {
  const bool tfProjectFirst = ctx.rigStep.nRigMode != kRigModeRemove;
  StepResult result = tfProjectFirst ? priRigProjectFile(ctx) : priCheckProjectFile(ctx);
  if (result == StepResult::SkipRigStep && !tfProjectFirst) {
    log_LogEvent_Note("    Skipping to next rig step...");
    log_ResetError();
  }
  if (result != StepResult::Done) return result;
  if (!pritfRigModules(ctx, modules, nTotalBytes)) return StepResult::Stop;
  return tfProjectFirst ? StepResult::Done : priRigProjectFile(ctx);
}

// Template, module list, project file and modules. False when the job step ends here.
[[nodiscard]] bool pritfRigStep(RigStepContext& ctx) {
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
  project_GetModules(sProject, modules, nTotalBytes, ctx.tfOldFormat);
  if (log_tfCancelled()) return false;
  if (log_tfErrorRaised()) {
    log_LogEvent_Note("  Unable to build module list...");
    return false;
  }
  const StepResult result = priRigProjectAndModules(ctx, modules, nTotalBytes);
  if (result == StepResult::Stop) return false;
  if (result == StepResult::SkipRigStep) return true;
  log_LogEvent_Info("    End Rig Step");
  uilink_MeterUpdate({}, {}, 100);
  return true;
}

// The step's files reach the disk together, once, before its end is logged; a failure is
// the step's error.
void priSyncWrites(platform::DeferredSync& writes) {
  rigerr::guard(kModule, "priSyncWrites", [&] { writes.sync(); });
}

// The job step holds a lock on its project's directory, so that two runs on the project never
// interleave. False, with an Error line in the job log, when there is no project or another run
// keeps the lock; then the job step writes nothing at all.
[[nodiscard]] bool pritfLockProject(const std::string& sProject,
                                    std::optional<platform::DirectoryLock>& lock) {
  return rigerr::guard(kModule, "pritfLockProject", false, [&] {
    if (!platform::isRegularFile(sProject)) vb::raise(vb::kErrFileNotFound);
    std::string sDir;
    std::string sName;
    file_SplitPath(sProject, sDir, sName);
    lock.emplace(sDir);
    if (!lock->tfLock(kLockWait)) {
      vb::raise(vb::kErrPermissionDenied, "Project in use by another run: " + sProject);
    }
    return true;
  });
}

// The directories a run writes temporary files into: the project's and its backup directories.
[[nodiscard]] std::vector<std::string> priTempFileDirs(const JobStep& jobStep) {
  std::string sDir;
  std::string sName;
  file_SplitPath(jobStep.sProjectFileSpec, sDir, sName);
  std::vector<std::string> dirs = {sDir};
  for (const std::string& sBackupName :
       {jobStep.sBackupDirNameApply, jobStep.sBackupDirNameRemove}) {
    if (sBackupName.empty()) continue;
    const std::string sBase = sDir + "/" + sBackupName;
    if (platform::directoryExists(sBase)) dirs.push_back(sBase);
    for (int n = 1; platform::directoryExists(sBase + "." + std::to_string(n)); ++n) {
      dirs.push_back(sBase + "." + std::to_string(n));
    }
  }
  return dirs;
}

// "~TMP" and six letters or digits: the temporary files of the program's own atomic writes. One
// left behind belongs to a run that was killed; the lock says no other run is writing it now.
[[nodiscard]] bool pritfLeftTempFile(const std::string& sName) {
  if (sName.size() != 10 || sName.rfind("~TMP", 0) != 0) return false;
  return std::all_of(sName.begin() + 4, sName.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void priRemoveLeftTempFiles(const JobStep& jobStep) {
  rigerr::guard(kModule, "priRemoveLeftTempFiles", [&] {
    for (const std::string& sDir : priTempFileDirs(jobStep)) {
      for (const std::string& sName : platform::findFiles(sDir + "/~TMP??????", false)) {
        const std::string sSpec = sDir + "/" + sName;
        if (!pritfLeftTempFile(sName) || !platform::isRegularFile(sSpec)) continue;
        platform::deleteFile(sSpec);
        log_LogEvent_Note("    Removed a temporary file left by an earlier run: " + sSpec);
      }
    }
  });
}

void priRigJobStep(const JobStep& jobStep) {
  const std::string sBeginText = "Begin Job Step [" + prisDateTime() + "]: " + jobStep.sJobStepName;
  const std::string sRule = prisRule(sBeginText);

  std::optional<platform::DirectoryLock> lock;
  if (!pritfLockProject(jobStep.sProjectFileSpec, lock)) return;
  uilink_ViewLogAdd(jobStep.sStepLogFileSpec, "(Step)");
  log_InitJobStep(jobStep.sStepLogFileSpec, jobStep.tfDeleteLog);
  log_LogEvent_Info("");
  priWriteFrameLines(sRule, sBeginText);
  priRemoveLeftTempFiles(jobStep);
  log_ResetError();  // a temporary file that stays is no reason to stop

  platform::DirectoryCache directories;
  platform::DeferredSync writes;
  backup_BeginJobStep();
  BackedUpFiles backedUp;
  for (const RigStep& rigStep : jobStep.RigSteps) {
    RigStepContext ctx{jobStep, rigStep, backedUp};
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
