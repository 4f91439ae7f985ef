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
#include "platform/TextFile.h"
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

// One section of the job file: the name between its header's brackets as written, the
// header's line number, and its lines without comments.
struct JobSection {
  std::string sName;
  int nLine = 0;
  LineList lines;
};

// Every section in file order, each read from the same single read of the file; a repeated
// name is a section of its own.
[[nodiscard]] std::vector<JobSection> priSplitSections(const std::vector<std::string>& fileLines) {
  std::vector<JobSection> sections;
  std::string sName;
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    if (ini_tfHeaderLine(fileLines[i], sName)) {
      sections.push_back({sName, static_cast<int>(i + 1), {}});
    } else if (!sections.empty()) {
      sections.back().lines.append(std::string(platform::trimBlanks(fileLines[i])));
    }
  }
  for (JobSection& section : sections) ini_StripComments(section.lines, kModule);
  return sections;
}

[[nodiscard]] bool pritfSettingsSection(const JobSection& section) {
  return platform::equalsNoCase(section.sName, "Settings");
}

[[nodiscard]] bool pritfEndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         platform::equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The text without its switch suffix and the blanks before it.
[[nodiscard]] std::string prisCutSuffix(std::string_view text, std::string_view suffix) {
  return std::string(platform::trimRightBlanks(text.substr(0, text.size() - suffix.size())));
}

void priLoadSettings(const std::string& sJobFileSpec, const std::vector<JobSection>& sections) {
  rigerr::guard(kModule, "priLoadSettings", [&] {
    jobDefinition.sTitle = sJobFileSpec;
    const auto settings = std::find_if(sections.begin(), sections.end(), pritfSettingsSection);
    if (settings == sections.end()) return;
    std::string sKey;
    std::string sValue;
    for (const std::string& sLine : settings->lines) {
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

// One separator comes off each end ("\bak\" is "bak").
[[nodiscard]] std::string prisBackupDirName(std::string_view sValue) {
  if (!sValue.empty() && platform::isSeparator(sValue.front())) sValue.remove_prefix(1);
  if (!sValue.empty() && platform::isSeparator(sValue.back())) sValue.remove_suffix(1);
  return std::string(sValue);
}

// The backup folder is made beside each file the step changes: a name with a separator, or
// "." or "..", would put the copies somewhere else, even over the files themselves.
[[nodiscard]] bool pritfPlainFolderName(std::string_view sName) {
  return sName != "." && sName != ".." &&
         std::none_of(sName.begin(), sName.end(), platform::isSeparator);
}

// False, with an error event, when a backup folder name is not a plain name.
[[nodiscard]] bool pritfBackupDirNamesValid(const JobStep& jobStep) {
  return rigerr::guard(kModule, "pritfBackupDirNamesValid", false, [&] {
    for (const std::string* sName : {&jobStep.sBackupDirNameApply, &jobStep.sBackupDirNameRemove}) {
      if (!pritfPlainFolderName(*sName)) {
        vb::raise(vb::kErrBadFileNameOrNumber, "Backup folder name is not a plain name: " + *sName);
      }
    }
    return true;
  });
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

[[nodiscard]] JobStep priLoadJobStep(const JobSection& section, const std::string& sJobFileSpec,
                                     const std::string& sProjectFileSpec) {
  JobStep jobStep;
  jobStep.sJobStepName = section.sName;
  std::string sKey;
  std::string sValue;
  for (const std::string& sLine : section.lines) {
    if (ini_tfSplitKeyLine(sLine, sKey, sValue)) {
      priTakeKeyLine(jobStep, sKey, sValue, sProjectFileSpec);
    }
  }
  priResolveStep(jobStep, sJobFileSpec);
  if (!pritfBackupDirNamesValid(jobStep)) {
    // Reported; the step is dropped and the others still run.
    log_LogEvent_Note("  Skipping job step " + jobStep.sJobStepName + "...");
    log_ResetError();
    jobStep.RigSteps.clear();
  }
  return jobStep;
}

// A header that no step could be read from is noted and passed over; a repeated name runs
// as a step of its own, in its place.
[[nodiscard]] bool pritfStepSection(const JobSection& section, bool& tfSettingsSeen,
                                    std::vector<std::string>& stepNames) {
  const std::string sWhere = "[" + section.sName + "] at line " + std::to_string(section.nLine);
  if (pritfSettingsSection(section)) {
    if (tfSettingsSeen) log_LogEvent_Note("  Skipped repeated section " + sWhere);
    tfSettingsSeen = true;
    return false;
  }
  if (section.sName.empty()) {
    log_LogEvent_Note("  Skipped section " + sWhere + ": a job step needs a name");
    return false;
  }
  if (platform::trimBlanks(section.sName) != section.sName) {
    log_LogEvent_Note("  Skipped section " + sWhere + ": blanks inside the brackets");
    return false;
  }
  const bool tfRepeated = std::any_of(
      stepNames.begin(), stepNames.end(),
      [&](const std::string& sName) { return platform::equalsNoCase(sName, section.sName); });
  if (tfRepeated) {
    log_LogEvent_Note("  Section " + sWhere +
                      " repeats a step's name; it runs as a step of its own");
  }
  stepNames.push_back(section.sName);
  return true;
}

void priLoadJobSteps(const std::string& sJobFileSpec, const std::string& sProjectFileSpec,
                     const std::vector<JobSection>& sections) {
  rigerr::guard(kModule, "priLoadJobSteps", [&] {
    jobDefinition.jobSteps.clear();
    bool tfSettingsSeen = false;
    std::vector<std::string> stepNames;
    for (const JobSection& section : sections) {
      if (!pritfStepSection(section, tfSettingsSeen, stepNames)) continue;
      jobDefinition.jobSteps.push_back(priLoadJobStep(section, sJobFileSpec, sProjectFileSpec));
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
    // Read once: a file that cannot be read whole is an error, not a job without steps.
    const std::vector<JobSection> sections = priSplitSections(platform::readLines(sJobFileSpec));
    priLoadSettings(sJobFileSpec, sections);
    priLoadJobSteps(sJobFileSpec, sProjectFileSpec, sections);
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
