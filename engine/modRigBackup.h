#pragma once
// Backup copies: a file is copied into the backup directory beside it just before a job step
// first replaces it. A copy of the same file left there by an earlier run is never replaced: the
// newer copy goes to a numbered directory beside it ("ZINTHBKA.1", ".2", ...), so the highest
// number holding a file holds its latest copy and the unnumbered one its oldest.

#include <string>

// Copies the file into its backup directory (made when missing) and returns the copy's spec.
// Throws VbError when the directory cannot be made or the copy fails; the failure is also
// remembered for backup_tfFailed.
std::string backup_sBackUp(const std::string& sFileSpec, const std::string& sBackupDirName);

// Throws VbError unless a backup of the file could be made: the backup directory beside it exists
// as a directory or can be made there. Makes nothing.
void backup_CheckDirectory(const std::string& sFileSpec, const std::string& sBackupDirName);

// A backup failed since backup_ResetFailure: nothing may be replaced any more in this job step.
[[nodiscard]] bool backup_tfFailed();
void backup_ResetFailure();
