// The project file rewrite of modRigProject: the template's auxiliary (runtime) modules are copied
// into the project's folder and listed, or taken out again, while the project's code needs them.

#include <string>
#include <string_view>
#include <vector>

#include "definitions/modTemplateDefinition.h"
#include "engine/ProjectLines.h"
#include "engine/RuntimeUse.h"
#include "engine/modRigBackup.h"
#include "engine/modRigProject.h"
#include "log/modRigLog.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "rigerr/ProcScope.h"
#include "support/SharedTypes.h"
#include "support/modFileUtil.h"

namespace {

using namespace projlines;

constexpr const char* kModule = "modRigProject";

// What the rewrite does with the auxiliary modules.
enum class AuxAction { Add, Drop, Keep };

// Where the auxiliary lines go. Keyed form: before the first section of other tools
// ("[MS Transaction Server]" and the like), which would otherwise swallow them; old form: before
// every "ProjWinSize=" line. The end of the file when there is no such line.
bool pritfInsertBefore(std::string_view sLine, bool tfOldFormat, bool tfInserted) {
  if (tfOldFormat) return pritfStartsWithNoCase(platform::trimBlanks(sLine), "ProjWinSize=");
  return !tfInserted && pritfSectionHeader(sLine);
}

struct ProjectRewrite {
  AuxAction action;
  bool tfOldFormat;
  const std::vector<std::string>& insertLines;
  std::vector<std::string> auxNames;
  std::string sLineEnd;
  std::string sText;
  std::vector<std::string> notes;  // written once the project file holds the result
  bool tfInserted = false;

  void insertAux() {
    tfInserted = true;
    if (action != AuxAction::Add) return;
    for (const std::string& sLine : insertLines) {
      sText += sLine + sLineEnd;
      notes.push_back("      Included aux module: " + sLine);
    }
  }

  void addLine(const std::string& sLine) {
    if (pritfInsertBefore(sLine, tfOldFormat, tfInserted)) insertAux();
    if (action == AuxAction::Keep ||
        !pritfNameInList(prisModuleNameFromProjLine(sLine), auxNames)) {
      sText += sLine + sLineEnd;
    } else if (action == AuxAction::Drop) {
      notes.push_back("      Removed aux module: " + sLine);
    }
  }
};

// Where the project's copy of an auxiliary module is: a file of its name beside the project file
// in any letter case, else that name as the template spells it.
std::string prisAuxCopySpec(const std::string& sProjectFileSpec, const std::string& sSource) {
  const std::string sName = file_sFileName(sSource);
  const std::string sFound = file_sResolvePath(sProjectFileSpec, sName, "");
  if (platform::fileExists(sFound)) return sFound;
  std::string sDir;
  std::string sProjectName;
  file_SplitPath(sProjectFileSpec, sDir, sProjectName);
  return sDir + "/" + sName;
}

// The auxiliary module's own copy beside the project file, so that the project names it by a
// relative path and opens on any machine. A different file of that name already there is the
// project's own and stays.
void priCopyAuxModule(const std::string& sProjectFileSpec, const std::string& sEntry) {
  const std::string sSource = prisModuleSpecFromProjLine(sEntry);
  const std::string sCopy = prisAuxCopySpec(sProjectFileSpec, sSource);
  if (!platform::fileExists(sCopy)) {
    platform::copyFileAtomically(sSource, sCopy, /*tfRefuseLinkedFolder=*/false);
  } else if (sCopy != sSource && platform::readFile(sCopy) != platform::readFile(sSource)) {
    log_LogEvent_Note("      Aux module differs from the template's; kept as it is: " + sCopy);
  }
}

// The project line that lists the auxiliary module's copy: the entry with the copy's file name
// for its spec (the old form lists the name alone).
std::string prisAuxProjectLine(const std::string& sProjectFileSpec, const std::string& sEntry,
                               bool tfOldFormat) {
  const std::string sSource = prisModuleSpecFromProjLine(sEntry);
  const std::string sName = file_sFileName(prisAuxCopySpec(sProjectFileSpec, sSource));
  if (tfOldFormat) return sName;
  return sEntry.substr(0, sEntry.size() - sSource.size()) + sName;
}

// The public members of the template's runtime modules (the project's copies when the template's
// cannot be read).
runtimeuse::Names priRuntimeNames(const std::string& sProjectFileSpec, const LineList& auxEntries) {
  runtimeuse::Names names;
  for (const std::string& sEntry : auxEntries) {
    const std::string sSource = prisModuleSpecFromProjLine(sEntry);
    const std::string sCopy = prisAuxCopySpec(sProjectFileSpec, sSource);
    for (const std::string& sSpec : {sSource, sCopy}) {
      if (!platform::isRegularFile(sSpec)) continue;
      names.merge(runtimeuse::publicNames(platform::readFile(sSpec)));
      break;
    }
  }
  return names;
}

// "<member> in <module file>" for the first module of the project whose code uses a member of
// the runtime modules; empty when none does.
std::string prisRuntimeUse(const std::string& sProjectFileSpec,
                           const std::vector<std::string>& lines, bool tfOldFormat,
                           const LineList& auxEntries) {
  const runtimeuse::Names names = priRuntimeNames(sProjectFileSpec, auxEntries);
  const std::vector<std::string> auxNames = priModuleNames(auxEntries);
  for (const std::string& sLine : lines) {
    if (!pritfModuleCandidate(sLine, tfOldFormat)) continue;
    const std::string sSpec =
        file_sResolvePath(sProjectFileSpec, prisModuleSpecFromProjLine(sLine), "");
    if (pritfNameInList(file_sFileName(sSpec), auxNames) || !platform::isRegularFile(sSpec)) {
      continue;
    }
    const std::string sUse = runtimeuse::sFirstUse(platform::readFile(sSpec), names);
    if (!sUse.empty()) return sUse + " in " + file_sFileName(sSpec);
  }
  return {};
}

bool pritfListsAux(const std::vector<std::string>& lines, const LineList& auxEntries) {
  const std::vector<std::string> auxNames = priModuleNames(auxEntries);
  for (const std::string& sLine : lines) {
    if (pritfNameInList(prisModuleNameFromProjLine(sLine), auxNames)) return true;
  }
  return false;
}

// Apply lists the runtime modules; Merge only when the merged code calls them (a project never
// rigged gets nothing); Remove takes them out only when no code calls them any more.
AuxAction priAuxAction(std::int16_t nRigMode, const std::string& sProjectFileSpec,
                       const std::vector<std::string>& lines, bool tfOldFormat,
                       const LineList& auxEntries) {
  if (auxEntries.empty()) return AuxAction::Keep;
  if (nRigMode == kRigModeApply) return AuxAction::Add;
  if (nRigMode == kRigModeRemove && !pritfListsAux(lines, auxEntries)) return AuxAction::Drop;
  const std::string sUse = prisRuntimeUse(sProjectFileSpec, lines, tfOldFormat, auxEntries);
  if (nRigMode == kRigModeMerge) {
    if (!sUse.empty()) return AuxAction::Add;
    log_LogEvent_Note("      No module calls the aux modules; none added");
    return AuxAction::Keep;
  }
  if (sUse.empty()) return AuxAction::Drop;
  log_LogEvent_Note("      Aux modules kept: the project's code still calls them (" + sUse + ")");
  return AuxAction::Keep;
}

bool pritfRigProject(std::int16_t nRigMode, const std::string& sProjectFileSpec,
                     const std::string& sBackupDirName, bool tfOldFormat) {
  LineList auxEntries;
  templatedef_GetAuxModules(auxEntries);
  const std::string sOldText = platform::readFile(sProjectFileSpec);
  const std::vector<std::string> lines = platform::splitLines(sOldText);
  const AuxAction action = priAuxAction(nRigMode, sProjectFileSpec, lines, tfOldFormat, auxEntries);
  if (action == AuxAction::Keep) return false;
  std::vector<std::string> insertLines;
  if (action == AuxAction::Add) {
    for (const std::string& sEntry : auxEntries) {
      insertLines.push_back(prisAuxProjectLine(sProjectFileSpec, sEntry, tfOldFormat));
    }
  }
  ProjectRewrite rewrite{action,
                         tfOldFormat,
                         insertLines,
                         priModuleNames(auxEntries),
                         std::string(platform::firstLineEnd(sOldText)),
                         {},
                         {}};
  for (const std::string& sLine : lines) rewrite.addLine(sLine);
  if (!rewrite.tfInserted) rewrite.insertAux();
  const bool tfChanged = rewrite.sText != sOldText;
  // An unchanged project keeps its file and its time, and needs no backup. Nothing is copied into
  // the project's folder before its backup is safe, and the project file names no copy before the
  // copy is there.
  if (tfChanged && !sBackupDirName.empty()) (void)backup_sBackUp(sProjectFileSpec, sBackupDirName);
  if (action == AuxAction::Add) {
    for (const std::string& sEntry : auxEntries) priCopyAuxModule(sProjectFileSpec, sEntry);
  }
  if (tfChanged) platform::replaceFileAtomically(sProjectFileSpec, rewrite.sText);
  for (const std::string& sNote : rewrite.notes) log_LogEvent_Note(sNote);
  return tfChanged;
}

}  // namespace

bool project_Rig(std::int16_t nRigMode, const std::string& sProjectFileSpec,
                 const std::string& sBackupDirName, bool tfOldFormat) {
  return rigerr::guard(kModule, "project_Rig", false, [&] {
    log_LogEvent_Info("      Begin Project: " + sProjectFileSpec);
    const bool tfReplaced =
        pritfRigProject(nRigMode, sProjectFileSpec, sBackupDirName, tfOldFormat);
    log_LogEvent_Info("      End Project");
    return tfReplaced;
  });
}

void project_CheckRewritable(const std::string& sProjectFileSpec,
                             const std::string& sBackupDirName) {
  rigerr::guard(kModule, "project_CheckRewritable", [&] {
    // The temporary file the rewrite would write beside it; removed again unused.
    { platform::AtomicFile probe(sProjectFileSpec); }
    if (!sBackupDirName.empty()) backup_CheckDirectory(sProjectFileSpec, sBackupDirName);
  });
}

bool project_tfListsAuxModules(const std::string& sProjectFileSpec) {
  return rigerr::guard(kModule, "project_tfListsAuxModules", false, [&] {
    LineList auxEntries;
    templatedef_GetAuxModules(auxEntries);
    return pritfListsAux(platform::readLines(sProjectFileSpec), auxEntries);
  });
}
