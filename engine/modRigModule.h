#pragma once
// Module rewriting: reads a source module statement by statement, cuts it into chunks
// (the Declarations section, each procedure, the lines between procedures), has each
// chunk rigged and writes it out. One chunk is held in memory at a time.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

// Rigs the module text from in into out with the loaded template (1 Apply, 2 Remove,
// 3 Merge). sModuleFileName is the module's file name without directory; sLineEnd ends
// every written line, also inside continued statements. Failures go to the rig log.
// True when out received the whole module; false after a read or write failure.
[[nodiscard]] bool module_RigStream(std::istream& in, std::ostream& out, std::int16_t nRigMode,
                                    const std::string& sModuleFileName,
                                    const std::string& sLineEnd);
// The same for a module text already in memory.
[[nodiscard]] bool module_RigText(std::string_view sText, std::ostream& out, std::int16_t nRigMode,
                                  const std::string& sModuleFileName, const std::string& sLineEnd);

// The largest module the program rigs: 32767 lines of 32767 characters and their line ends,
// what the 16-bit line counts and lengths allow. A larger file is refused before it is read.
inline constexpr std::int64_t kMaxModuleBytes = 32767LL * (32767 + 2);

// Rigs one module file of the project (1 Apply, 2 Remove, 3 Merge). The file is replaced
// atomically, and only when its text changed; a non-empty backup directory name keeps a copy
// of the module in that directory beside it just before (modRigBackup.h). True when the file
// was replaced. Failures go to the rig log. pnSize, when given, receives the file's size
// after it (known without looking at the file again).
bool module_Rig(std::int16_t nRigMode, const std::string& sModuleFileSpec,
                const std::string& sBackupDirName, std::int64_t* pnSize = nullptr);
