#include "engine/modRigBackup.h"

#include <string>

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/VbError.h"
#include "support/modFileUtil.h"

namespace {

bool tfFailed = false;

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

// The directory the file's copy goes to: the latest one, unless it already holds a copy of the
// file from an earlier run; then a new one numbered after it.
std::string prisTargetDir(const std::string& sFileSpec, const std::string& sBackupDirName) {
  const std::string sBase = prisDirectoryOf(sFileSpec) + sBackupDirName;
  int nNumber = prinHighest(sBase);
  const std::string sName = file_sFileName(sFileSpec);
  if (platform::fileExists(prisNumbered(sBase, nNumber) + "/" + sName)) ++nNumber;
  return prisNumbered(sBase, nNumber);
}

}  // namespace

std::string backup_sBackUp(const std::string& sFileSpec, const std::string& sBackupDirName) {
  try {
    const std::string sDir = prisTargetDir(sFileSpec, sBackupDirName);
    if (!platform::directoryExists(sDir)) platform::makeDirectory(sDir);
    const std::string sCopy = sDir + "/" + file_sFileName(sFileSpec);
    platform::copyFileAtomically(sFileSpec, sCopy);
    return sCopy;
  } catch (...) {
    tfFailed = true;
    throw;
  }
}

void backup_CheckDirectory(const std::string& sFileSpec, const std::string& sBackupDirName) {
  const std::string sDir = prisTargetDir(sFileSpec, sBackupDirName);
  const std::string sParent = platform::directoryExists(sDir) ? sDir : prisDirectoryOf(sFileSpec);
  // A file made and removed again says more than the permission bits (root, read-only mounts).
  platform::deleteFile(platform::makeTempFile(sParent, "~TMP"));
}

bool backup_tfFailed() {
  return tfFailed;
}

void backup_ResetFailure() {
  tfFailed = false;
}
