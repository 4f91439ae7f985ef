#pragma once
// The project file: which modules a rig step rigs, and the rewrite that adds or removes
// the template's auxiliary modules.

#include <cstdint>
#include <string>

#include "support/LineList.h"

// Lists the modules to rig (existing, writable, text, not auxiliary, passing the
// template's filters) in project order; notes every module it skips. Failures go to the
// rig log.
void project_GetModules(const std::string& sProjectFileSpec, LineList& modules,
                        std::int64_t& nTotalModuleBytes, bool& tfOldFormat);

// Rewrites the project file with the template's auxiliary modules added (Apply; Merge when the
// project's code calls them) or removed (Remove, once no code calls them). Apply and Merge copy
// each auxiliary module into the project's folder first (a different file of that name there is
// kept) and list it by its file name. The file is replaced atomically and only when its text
// changes; a non-empty backup directory name keeps a copy of it just before. True when the file
// was replaced. Failures go to the rig log.
bool project_Rig(std::int16_t nRigMode, const std::string& sProjectFileSpec,
                 const std::string& sBackupDirName, bool tfOldFormat);

// The project file lists one of the template's auxiliary modules.
[[nodiscard]] bool project_tfListsAuxModules(const std::string& sProjectFileSpec);

// Whether the project file can be rewritten, and backed up into the named directory, before
// anything else is changed; a failure goes to the rig log as an Error.
void project_CheckRewritable(const std::string& sProjectFileSpec,
                             const std::string& sBackupDirName);
