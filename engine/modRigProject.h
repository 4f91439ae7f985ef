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

// Rewrites the project file with the template's auxiliary modules added (Apply, Merge)
// or removed (Remove). An empty backup directory name works through a temporary copy.
void project_Rig(std::int16_t nRigMode, const std::string& sProjectFileSpec,
                 const std::string& sBackupDirName, bool tfOldFormat);
