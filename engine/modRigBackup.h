#pragma once
// Backup copies: a file is copied into the backup directory beside it just before a job step
// first replaces it. Copies an earlier run left there are never replaced: a job step whose backup
// directory already holds copies puts its own into a new numbered directory beside it
// ("ZINTHBKA.1", ".2", ...), so the unnumbered one holds the oldest copies and the highest number
// those of the latest run.

#include <string>
#include <string_view>

// Copies the file into its backup directory (made when missing) and returns the copy's spec.
// Throws VbError when the directory cannot be made or the copy fails; the failure is also
// remembered for backup_tfFailed.
std::string backup_sBackUp(const std::string& sFileSpec, const std::string& sBackupDirName);
// The same, for a file about to be replaced by a rename: the copy is the file itself under a
// second name (a hard link) when tfLink allows it (the file has no other name, which could
// change the copy) and the file system can, else it is made from the file's content the caller
// has read (with the file's permission bits), not read again.
std::string backup_sBackUp(const std::string& sFileSpec, const std::string& sBackupDirName,
                           std::string_view sContent, unsigned nMode, bool tfLink);
// The replacement failed after all and the file stays: its copy sCopy becomes a file of its
// own (made from sContent and nMode), so that a later change to the file in place cannot
// reach the copy. Best effort.
void backup_Detach(const std::string& sCopy, std::string_view sContent, unsigned nMode) noexcept;

// Throws VbError unless a backup of the file could be made: the backup directory beside it exists
// as a directory or can be made there. Makes nothing.
void backup_CheckDirectory(const std::string& sFileSpec, const std::string& sBackupDirName);

// Starts a job step: its copies go to directories of their own, and no backup has failed yet.
void backup_BeginJobStep();
// A backup failed in this job step: nothing may be replaced any more.
[[nodiscard]] bool backup_tfFailed();
