#include "engine/modRigProject.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/modTemplateDefinition.h"
#include "log/modRigLog.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "rigerr/ProcScope.h"
#include "support/modFileUtil.h"
#include "support/modTextUtil.h"

namespace {

constexpr const char* kModule = "modRigProject";
constexpr std::size_t kSampleBytes = 300;
constexpr std::array<std::string_view, 5> kModuleKeys = {
    "Form=", "Module=", "Class=", "UserControl=", "PropertyPage="};

constexpr std::int16_t kApply = 1;
constexpr std::int16_t kRemove = 2;
constexpr std::int16_t kMerge = 3;

// Type names of the module filters, by the first text found in a module's head.
struct TypeMark {
  std::string_view sText;
  const char* sType;
};
constexpr std::array<TypeMark, 7> kTypeMarks = {{
    {"Begin VB.Form", "Form"},
    {"Begin Form", "Form"},
    {"Begin VB.MDIForm", "Form"},
    {"Begin MDIForm", "Form"},
    {"VERSION 1.0 CLASS", "Class"},
    {"Begin VB.PropertyPage", "PropertyPage"},
    {"Begin VB.UserControl", "UserControl"},
}};

bool pritfStartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool pritfEndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         platform::equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// A trimmed line that lists a module in the keyed form.
bool pritfKeyedModuleLine(std::string_view sTrimmed) {
  return std::any_of(kModuleKeys.begin(), kModuleKeys.end(),
                     [&](std::string_view key) { return pritfStartsWithNoCase(sTrimmed, key); });
}

// "Module=modMain; MAIN.BAS" gives "MAIN.BAS"; "Form=frmMain.frm" gives "frmMain.frm".
std::string prisModuleSpecFromProjLine(std::string_view sLine) {
  std::string_view rest = platform::trimBlanks(sLine);
  if (const std::size_t eq = rest.find('='); eq != std::string_view::npos) {
    rest = platform::trimLeftBlanks(rest.substr(eq + 1));
  }
  if (const std::size_t semi = rest.find(';'); semi != std::string_view::npos) {
    rest = platform::trimLeftBlanks(rest.substr(semi + 1));
  }
  return std::string(rest);
}

std::string prisModuleNameFromProjLine(std::string_view sLine) {
  return file_sFileName(prisModuleSpecFromProjLine(sLine));
}

std::vector<std::string> priModuleNames(const LineList& entries) {
  std::vector<std::string> names;
  for (const std::string& entry : entries) names.push_back(prisModuleNameFromProjLine(entry));
  return names;
}

bool pritfNameInList(const std::string& sName, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return platform::equalsNoCase(n, sName); });
}

bool pritfAuxiliaryModule(const std::string& sSpec, const std::vector<std::string>& auxNames) {
  return rigerr::guard(kModule, "pritfAuxiliaryModule", false, [&] {
    // Custom-control files listed in old-form projects are never source modules.
    if (pritfEndsWithNoCase(sSpec, ".VBX") || pritfEndsWithNoCase(sSpec, ".OCX")) return true;
    return pritfNameInList(file_sFileName(sSpec), auxNames);
  });
}

bool pritfReadOnlyFile(const std::string& sSpec) {
  return rigerr::guard(kModule, "pritfReadOnlyFile", true,
                       [&] { return platform::isReadOnly(sSpec); });
}

// True when the sample is text; otherwise the value and 1-based position of the first stray control
// character, or 0 at position 0 for a sample of blanks, tabs and line ends only.
bool pritfTextSample(std::string_view sSample, int& nValue, std::size_t& nPosition) {
  bool tfSeenText = false;
  for (std::size_t i = 0; i < sSample.size(); ++i) {
    const auto c = static_cast<unsigned char>(sSample[i]);
    if (c == 9 || c == 10 || c == 13 || c == 32) continue;
    if (c < 32) {
      nValue = c;
      nPosition = i + 1;
      return false;
    }
    tfSeenText = true;
  }
  nValue = 0;
  nPosition = 0;
  return tfSeenText;
}

bool pritfASCIITextFile(const std::string& sSpec, std::string& sReason) {
  sReason.clear();
  return rigerr::guard(kModule, "pritfASCIITextFile", false, [&] {
    if (platform::fileSize(sSpec) == 0) return false;
    int nValue = 0;
    std::size_t nPosition = 0;
    if (pritfTextSample(platform::readFileHead(sSpec, kSampleBytes), nValue, nPosition)) {
      return true;
    }
    sReason = "Found a non-standard text character (ASC " + std::to_string(nValue) + ") in byte " +
              std::to_string(nPosition);
    return false;
  });
}

std::string prisModuleType(const std::string& sSpec) {
  return rigerr::guard(kModule, "prisModuleType", std::string("Standard"), [&] {
    const std::string sSample = platform::readFileHead(sSpec, kSampleBytes);
    for (const TypeMark& mark : kTypeMarks) {
      if (platform::findNoCase(sSample, mark.sText) != std::string::npos) {
        return std::string(mark.sType);
      }
    }
    return std::string("Standard");
  });
}

bool pritfFilterMatches(const LikePattern& filter, const std::string& sName,
                        const std::string& sType) {
  return platform::equalsNoCase(filter.sPattern(), sType) || filter.tfMatches(sName);
}

bool pritfFilteredModule(const std::string& sSpec, const std::vector<LikePattern>& excludes,
                         const std::vector<LikePattern>& includes, const std::string& sType) {
  bool tfExcluded = false;  // the result so far, also after a malformed pattern
  rigerr::guard(kModule, "pritfFilteredModule", [&] {
    const std::string sName = file_sFileName(sSpec);
    for (const LikePattern& filter : excludes) {
      if (pritfFilterMatches(filter, sName, sType)) tfExcluded = true;
    }
    if (tfExcluded || includes.empty()) return;
    tfExcluded = true;
    for (const LikePattern& filter : includes) {
      if (pritfFilterMatches(filter, sName, sType)) tfExcluded = false;
    }
  });
  return tfExcluded;
}

// The template's lists the module list is built with.
struct ListContext {
  std::string sProjectFileSpec;
  bool tfOldFormat = false;
  std::vector<std::string> auxNames;
  PreparedPatterns includes;
  PreparedPatterns excludes;
};

// True when the listed module is to be rigged; otherwise the note of the first test that applies
// (none for a setting line of the old form).
bool pritfModuleToRig(const ListContext& ctx, const std::string& sLine, const std::string& sSpec,
                      std::string& sNote) {
  sNote.clear();
  std::string sReason;
  if (!file_tfFileExists(sSpec)) {
    if (!ctx.tfOldFormat || sLine.find('=') == std::string::npos) {
      sNote = "Skipped non-existent module: " + sSpec;
    }
  } else if (pritfAuxiliaryModule(sSpec, ctx.auxNames)) {
    sNote = "Skipped aux module: " + sSpec;
  } else if (pritfReadOnlyFile(sSpec)) {
    sNote = "Skipped read-only module: " + sSpec;
  } else if (ctx.tfOldFormat && !pritfASCIITextFile(sSpec, sReason)) {
    sNote = "Skipped non-text module: " + sSpec + " - " + sReason;
  } else if (pritfFilteredModule(sSpec, *ctx.excludes, *ctx.includes, prisModuleType(sSpec))) {
    sNote = "Skipped filtered module: " + sSpec;
  } else {
    return true;
  }
  return false;
}

void priListModule(const ListContext& ctx, std::string_view sTrimmed, LineList& modules,
                   std::int64_t& nTotalModuleBytes) {
  // Relative specs are taken from the project's directory, without changing the current one.
  const std::string sSpec =
      file_sResolvePath(ctx.sProjectFileSpec, prisModuleSpecFromProjLine(sTrimmed), "");
  std::string sNote;
  if (pritfModuleToRig(ctx, std::string(sTrimmed), sSpec, sNote)) {
    modules.append(sSpec);
    nTotalModuleBytes += platform::fileSize(sSpec);
  } else if (!sNote.empty()) {
    log_LogEvent_Note("      " + sNote);
  }
}

// --- Project file rewriting ---

bool pritfSectionHeader(std::string_view sLine) {
  const std::string_view sTrimmed = platform::trimBlanks(sLine);
  return sTrimmed.size() >= 2 && sTrimmed.front() == '[' && sTrimmed.back() == ']';
}

// Where the auxiliary lines go. Keyed form: before the first section of other tools
// ("[MS Transaction Server]" and the like), which would otherwise swallow them; old form: before
// every "ProjWinSize=" line. The end of the file when there is no such line.
bool pritfInsertBefore(std::string_view sLine, bool tfOldFormat, bool tfInserted) {
  if (tfOldFormat) return pritfStartsWithNoCase(platform::trimBlanks(sLine), "ProjWinSize=");
  return !tfInserted && pritfSectionHeader(sLine);
}

struct ProjectRewrite {
  std::int16_t nRigMode;
  bool tfOldFormat;
  const LineList& auxEntries;
  std::vector<std::string> auxNames;
  std::string sLineEnd;
  std::string sText;
  bool tfInserted = false;

  void insertAux() {
    tfInserted = true;
    if (nRigMode != kApply && nRigMode != kMerge) return;
    for (const std::string& sEntry : auxEntries) {
      // The old form lists bare specs. They keep their letter case: upper-cased, a spec
      // would name another file on a case-sensitive file system.
      const std::string sLine = tfOldFormat ? prisModuleSpecFromProjLine(sEntry) : sEntry;
      sText += sLine + sLineEnd;
      log_LogEvent_Note("      Included aux module: " + sLine);
    }
  }

  void addLine(const std::string& sLine) {
    if (pritfInsertBefore(sLine, tfOldFormat, tfInserted)) insertAux();
    if (!pritfNameInList(prisModuleNameFromProjLine(sLine), auxNames)) {
      sText += sLine + sLineEnd;
    } else if (nRigMode == kRemove) {
      log_LogEvent_Note("      Removed aux module: " + sLine);
    }
  }
};

std::string prisRiggedProject(const std::string& sOldText, std::int16_t nRigMode,
                              bool tfOldFormat) {
  LineList auxEntries;
  templatedef_GetAuxModules(auxEntries);
  ProjectRewrite rewrite{nRigMode,
                         tfOldFormat,
                         auxEntries,
                         priModuleNames(auxEntries),
                         std::string(platform::firstLineEnd(sOldText)),
                         {}};
  for (const std::string& sLine : platform::splitLines(sOldText)) rewrite.addLine(sLine);
  if (!rewrite.tfInserted) rewrite.insertAux();
  return rewrite.sText;
}

// The kept copy: <file's directory>/<backup directory name>/<file name>, the directory made when
// missing. Made atomically, so a complete earlier copy is never replaced by an incomplete one.
void priBackUp(const std::string& sFileSpec, const std::string& sBackupDirName) {
  const std::size_t nSep = sFileSpec.find_last_of("\\/");
  const std::string sDir = sFileSpec.substr(0, nSep == std::string::npos ? 0 : nSep + 1);
  const std::string sBackupDir = sDir + sBackupDirName;
  if (!file_tfFileFound(sBackupDir)) platform::makeDirectory(sBackupDir);
  platform::copyFileAtomically(sFileSpec, sBackupDir + "/" + file_sFileName(sFileSpec));
}

}  // namespace

void project_GetModules(const std::string& sProjectFileSpec, LineList& modules,
                        std::int64_t& nTotalModuleBytes, bool& tfOldFormat) {
  modules.clear();
  nTotalModuleBytes = 0;
  tfOldFormat = false;
  rigerr::guard(kModule, "project_GetModules", [&] {
    log_LogEvent_Info("      Begin Module List: " + sProjectFileSpec);
    const std::vector<std::string> lines = platform::readLines(sProjectFileSpec);
    tfOldFormat = std::none_of(lines.begin(), lines.end(), [](const std::string& sLine) {
      return pritfKeyedModuleLine(platform::trimBlanks(sLine));
    });
    ListContext ctx{sProjectFileSpec, tfOldFormat, {}, {}, {}};
    LineList auxEntries;
    templatedef_GetAuxModules(auxEntries);
    ctx.auxNames = priModuleNames(auxEntries);
    ctx.includes = templatedef_IncludeModulePatterns();
    ctx.excludes = templatedef_ExcludeModulePatterns();
    for (const std::string& sLine : lines) {
      const std::string_view sTrimmed = platform::trimBlanks(sLine);
      // A blank line of an old-form project names no module.
      if (tfOldFormat ? sTrimmed.empty() : !pritfKeyedModuleLine(sTrimmed)) continue;
      priListModule(ctx, sTrimmed, modules, nTotalModuleBytes);
    }
    log_LogEvent_Info("      End Module List");
  });
}

void project_Rig(std::int16_t nRigMode, const std::string& sProjectFileSpec,
                 const std::string& sBackupDirName, bool tfOldFormat) {
  rigerr::guard(kModule, "project_Rig", [&] {
    log_LogEvent_Info("      Begin Project: " + sProjectFileSpec);
    if (!sBackupDirName.empty()) priBackUp(sProjectFileSpec, sBackupDirName);
    const std::string sOldText = platform::readFile(sProjectFileSpec);
    const std::string sNewText = prisRiggedProject(sOldText, nRigMode, tfOldFormat);
    // An unchanged project keeps its file and its time.
    if (sNewText != sOldText) platform::replaceFileAtomically(sProjectFileSpec, sNewText);
    log_LogEvent_Info("      End Project");
  });
}
