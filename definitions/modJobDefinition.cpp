#include "definitions/modJobDefinition.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/modIniUtil.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "support/LineList.h"
#include "support/modFileUtil.h"

namespace {

constexpr const char* kModule = "modJobDefinition";
constexpr std::string_view kPromptSuffix = "/PROMPT";
constexpr std::string_view kDeleteSuffix = "/DELETE";
// A file the program names itself is new: lower case, as it would be on Windows.
constexpr const char* kDefaultStepLog = "zinth_steplog.txt";
constexpr const char* kDefaultBackupApply = "ZINTHBKA";
constexpr const char* kDefaultBackupRemove = "ZINTHBKR";

// The last loaded job; replaced by each load that finds its file.
struct JobDefinition {
  std::string sTitle;
  std::vector<JobStep> jobSteps;
};

JobDefinition jobDefinition;

[[nodiscard]] LineList priReadSection(const std::string& sSection,
                                      const std::string& sJobFileSpec) {
  LineList lines;
  ini_GetSectionLines(sSection, lines, sJobFileSpec);
  ini_StripComments(lines, kModule);
  return lines;
}

[[nodiscard]] bool pritfEndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         platform::equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The text without its switch suffix and the blanks before it.
[[nodiscard]] std::string prisCutSuffix(std::string_view text, std::string_view suffix) {
  return std::string(platform::trimRightBlanks(text.substr(0, text.size() - suffix.size())));
}

void priLoadSettings(const std::string& sJobFileSpec) {
  rigerr::guard(kModule, "priLoadSettings", [&] {
    jobDefinition.sTitle = sJobFileSpec;
    std::string sKey;
    std::string sValue;
    for (const std::string& sLine : priReadSection("Settings", sJobFileSpec)) {
      if (ini_tfSplitKeyLine(sLine, sKey, sValue) && platform::equalsNoCase(sKey, "Title")) {
        jobDefinition.sTitle = sValue;
      }
    }
  });
}

// A "/PROMPT" project is the wizard's project, else the user's choice made now, else
// the text before the switch.
void priSetProject(JobStep& jobStep, const std::string& sValue,
                   const std::string& sProjectFileSpec) {
  if (!pritfEndsWithNoCase(sValue, kPromptSuffix)) {
    jobStep.sProjectFileSpec = file_sFullPathName(sValue);
    return;
  }
  const std::string sFallback = prisCutSuffix(sValue, kPromptSuffix);
  jobStep.sProjectFileSpec =
      sProjectFileSpec.empty() ? uilink_sProjectFileSpec(jobStep) : sProjectFileSpec;
  if (jobStep.sProjectFileSpec.empty() && !sFallback.empty()) {
    jobStep.sProjectFileSpec = file_sFullPathName(sFallback);
  }
}

void priSetLog(JobStep& jobStep, const std::string& sValue) {
  jobStep.tfDeleteLog = pritfEndsWithNoCase(sValue, kDeleteSuffix);
  jobStep.sStepLogFileSpec = jobStep.tfDeleteLog ? prisCutSuffix(sValue, kDeleteSuffix) : sValue;
}

// One separator comes off each end ("\bak\" is "bak"); separators inside name a
// directory below, so they take the form the program produces.
[[nodiscard]] std::string prisBackupDirName(std::string_view sValue) {
  if (!sValue.empty() && platform::isSeparator(sValue.front())) sValue.remove_prefix(1);
  if (!sValue.empty() && platform::isSeparator(sValue.back())) sValue.remove_suffix(1);
  std::string sName(sValue);
  std::replace(sName.begin(), sName.end(), '\\', '/');
  return sName;
}

[[nodiscard]] std::int16_t prinRigMode(const std::string& sKey) {
  if (platform::equalsNoCase(sKey, "Apply")) return kRigModeApply;
  if (platform::equalsNoCase(sKey, "Remove")) return kRigModeRemove;
  if (platform::equalsNoCase(sKey, "Merge")) return kRigModeMerge;
  return kRigModeNone;
}

void priTakeKeyLine(JobStep& jobStep, const std::string& sKey, const std::string& sValue,
                    const std::string& sProjectFileSpec) {
  if (platform::equalsNoCase(sKey, "Project")) {
    priSetProject(jobStep, sValue, sProjectFileSpec);
  } else if (platform::equalsNoCase(sKey, "Log")) {
    priSetLog(jobStep, sValue);
  } else if (platform::equalsNoCase(sKey, "BackupDirNameApply")) {
    jobStep.sBackupDirNameApply = prisBackupDirName(sValue);
  } else if (platform::equalsNoCase(sKey, "BackupDirNameRemove")) {
    jobStep.sBackupDirNameRemove = prisBackupDirName(sValue);
  } else if (const std::int16_t nRigMode = prinRigMode(sKey); nRigMode != kRigModeNone) {
    jobStep.RigSteps.push_back({nRigMode, sValue});
  }
}

// The step log sits beside the project, the templates beside the job file.
void priResolveStep(JobStep& jobStep, const std::string& sJobFileSpec) {
  jobStep.sStepLogFileSpec =
      file_sResolvePath(jobStep.sProjectFileSpec, jobStep.sStepLogFileSpec, kDefaultStepLog);
  if (jobStep.sBackupDirNameApply.empty()) jobStep.sBackupDirNameApply = kDefaultBackupApply;
  if (jobStep.sBackupDirNameRemove.empty()) jobStep.sBackupDirNameRemove = kDefaultBackupRemove;
  for (RigStep& rigStep : jobStep.RigSteps) {
    rigStep.sTemplateFileSpec = file_sResolvePath(sJobFileSpec, rigStep.sTemplateFileSpec, {});
  }
}

[[nodiscard]] JobStep priLoadJobStep(const std::string& sSectionName,
                                     const std::string& sJobFileSpec,
                                     const std::string& sProjectFileSpec) {
  JobStep jobStep;
  jobStep.sJobStepName = std::string(platform::trimBlanks(sSectionName));
  std::string sKey;
  std::string sValue;
  for (const std::string& sLine : priReadSection(jobStep.sJobStepName, sJobFileSpec)) {
    if (ini_tfSplitKeyLine(sLine, sKey, sValue)) {
      priTakeKeyLine(jobStep, sKey, sValue, sProjectFileSpec);
    }
  }
  priResolveStep(jobStep, sJobFileSpec);
  return jobStep;
}

void priLoadJobSteps(const std::string& sJobFileSpec, const std::string& sProjectFileSpec) {
  rigerr::guard(kModule, "priLoadJobSteps", [&] {
    LineList sectionNames;
    ini_GetSectionNames(sectionNames, sJobFileSpec);
    jobDefinition.jobSteps.clear();
    for (const std::string& sName : sectionNames) {
      if (platform::equalsNoCase(platform::trimBlanks(sName), "Settings")) continue;
      jobDefinition.jobSteps.push_back(priLoadJobStep(sName, sJobFileSpec, sProjectFileSpec));
    }
  });
}

[[nodiscard]] bool pritfRunnable(const JobStep& jobStep) {
  return !jobStep.sJobStepName.empty() && !jobStep.sProjectFileSpec.empty() &&
         !jobStep.RigSteps.empty();
}

}  // namespace

void jobdef_LoadJobDefinition(const std::string& sJobFileSpec,
                              const std::string& sProjectFileSpec) {
  rigerr::guard(kModule, "jobdef_LoadJobDefinition", [&] {
    log_LogEvent_Info("  Begin Job Definition: " + sJobFileSpec);
    if (!file_tfFileExists(sJobFileSpec)) {
      log_LogEvent_Error("Error: " + vb::sErrorText(vb::kErrFileNotFound) + " (" +
                         std::to_string(vb::kErrFileNotFound) + ")");
      return;
    }
    priLoadSettings(sJobFileSpec);
    priLoadJobSteps(sJobFileSpec, sProjectFileSpec);
    log_LogEvent_Info("  End Job Definition");
  });
}

void jobdef_GetJobSteps(std::vector<JobStep>& jobSteps) {
  rigerr::guard(kModule, "jobdef_GetJobSteps", [&] {
    jobSteps.clear();
    for (const JobStep& jobStep : jobDefinition.jobSteps) {
      if (pritfRunnable(jobStep)) jobSteps.push_back(jobStep);
    }
  });
}

void jobdef_GetSettings(std::string& sTitle) {
  rigerr::guard(kModule, "jobdef_GetSettings", [&] { sTitle = jobDefinition.sTitle; });
}

std::string jobdef_sQuickTitle(const std::string& sJobFileSpec) {
  rigerr::ProcScope scope(kModule, "jobdef_sQuickTitle");
  try {
    std::string sTitle = ini_sReadString("Settings", "Title", "", sJobFileSpec);
    if (!sTitle.empty()) return sTitle;
  } catch (...) {
    // Resume-next: an unreadable title falls back to the file spec, unreported.
  }
  return sJobFileSpec;
}
