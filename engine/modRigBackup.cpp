#include "engine/modRigBackup.h"

#include <map>
#include <string>

#include "log/RunSummary.h"
#include "platform/AtomicFile.h"
#include "platform/DryRun.h"
#include "platform/FileSystem.h"
#include "platform/VbError.h"
#include "support/modFileUtil.h"

namespace {

bool tfFailed = false;
// The backup directory each base directory's copies go to in this job step.
std::map<std::string, std::string> jobStepDirs;

std::string prisDirectoryOf(const std::string& sFileSpec) {
  const std::size_t nSep = sFileSpec.find_last_of("\\/");
  return sFileSpec.substr(0, nSep == std::string::npos ? 0 : nSep + 1);
}

// "<dir>ZINTHBKA" for 0, "<dir>ZINTHBKA.<n>" after it.
std::string prisNumbered(const std::string& sBase, int nNumber) {
  return nNumber == 0 ? sBase : sBase + "." + std::to_string(nNumber);
}

// The highest-numbered backup directory that exists (0: the unnumbered one, or none yet). A plain
// file where the unnumbered directory belongs is refused: the backups would go astray.
int prinHighest(const std::string& sBase) {
  if (platform::fileExists(sBase) && !platform::directoryExists(sBase)) {
    vb::raise(vb::kErrPathFileAccess);
  }
  int nNumber = 0;
  while (platform::directoryExists(prisNumbered(sBase, nNumber + 1))) ++nNumber;
  return nNumber;
}

// The directory this job step's copies beside one directory go to: the unnumbered one while
// no earlier run has put copies there, else a new one numbered after the highest. A name taken
// in it (in any letter case) moves the copy on to the next new one. Once chosen, the step's
// directory is only checked for a name already taken in it. tfExists: the directory returned is
// known to exist.
std::string prisTargetDir(const std::string& sFileSpec, const std::string& sBackupDirName,
                          bool& tfExists) {
  const std::string sBase = prisDirectoryOf(sFileSpec) + sBackupDirName;
  const std::string sName = file_sFileName(sFileSpec);
  const auto found = jobStepDirs.find(sBase);
  tfExists = found != jobStepDirs.end() && platform::directoryExists(found->second);
  std::string sDir = tfExists ? found->second : std::string();
  if (sDir.empty()) {
    const int nHighest = prinHighest(sBase);
    const bool tfUnused = nHighest == 0 && (!platform::fileExists(sBase) ||
                                            platform::findFiles(sBase + "/*", true).empty());
    sDir = prisNumbered(sBase, tfUnused ? 0 : nHighest + 1);
  }
  if (platform::fileExists(sDir + "/" + sName)) {
    sDir = prisNumbered(sBase, prinHighest(sBase) + 1);
    tfExists = false;
  }
  jobStepDirs[sBase] = sDir;
  return sDir;
}

// Makes the copy with copy(sCopy) in the step's backup directory, made first when missing.
template <class Copy>
std::string prisBackUp(const std::string& sFileSpec, const std::string& sBackupDirName,
                       Copy&& copy) {
  try {
    bool tfExists = false;
    const std::string sDir = prisTargetDir(sFileSpec, sBackupDirName, tfExists);
    const std::string sCopy = sDir + "/" + file_sFileName(sFileSpec);
    // A dry run counts the copy it would make; its folder would show up beside the project.
    if (platform::dryrun::active()) {
      ++summary_Counts().nBackupsWritten;
      return sCopy;
    }
    if (!tfExists && !platform::directoryExists(sDir)) platform::makeDirectory(sDir);
    copy(sCopy);
    ++summary_Counts().nBackupsWritten;
    return sCopy;
  } catch (...) {
    tfFailed = true;
    throw;
  }
}

}  // namespace

std::string backup_sBackUp(const std::string& sFileSpec, const std::string& sBackupDirName) {
  return prisBackUp(sFileSpec, sBackupDirName, [&](const std::string& sCopy) {
    platform::copyFileAtomically(sFileSpec, sCopy);
  });
}

std::string backup_sBackUp(const std::string& sFileSpec, const std::string& sBackupDirName,
                           std::string_view sContent, unsigned nMode, bool tfLink) {
  return prisBackUp(sFileSpec, sBackupDirName, [&](const std::string& sCopy) {
    // The file itself, kept under a second name, is the exact copy and costs no writing.
    if (!tfLink || !platform::linkFile(sFileSpec, sCopy)) {
      platform::copyBytesAtomically(sContent, nMode, sCopy);
    }
  });
}

void backup_Detach(const std::string& sCopy, std::string_view sContent, unsigned nMode) noexcept {
  try {
    platform::copyBytesAtomically(sContent, nMode, sCopy);
  } catch (...) {
  }
}

void backup_CheckDirectory(const std::string& sFileSpec, const std::string& sBackupDirName) {
  if (platform::dryrun::active()) return;
  bool tfExists = false;
  const std::string sDir = prisTargetDir(sFileSpec, sBackupDirName, tfExists);
  // Copies never go through a link, and neither does this trial file.
  if (platform::isSymbolicLink(sDir)) vb::raise(vb::kErrPathFileAccess);
  const std::string sParent = platform::directoryExists(sDir) ? sDir : prisDirectoryOf(sFileSpec);
  // A file made and removed again says more than the permission bits (root, read-only mounts).
  platform::deleteFile(platform::makeTempFile(sParent, "~TMP"));
}

bool backup_tfFailed() {
  return tfFailed;
}

void backup_BeginJobStep() {
  tfFailed = false;
  jobStepDirs.clear();
}
