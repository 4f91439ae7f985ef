#include "engine/modRigProject.h"

#include "engine/ProjectLines.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/modTemplateDefinition.h"
#include "engine/modRigModule.h"
#include "log/modRigLog.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "rigerr/ProcScope.h"
#include "support/modFileUtil.h"
#include "support/modTextUtil.h"

namespace {

using namespace projlines;

constexpr const char* kModule = "modRigProject";
constexpr std::size_t kSampleBytes = 300;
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

bool pritfAuxiliaryModule(const std::string& sSpec, const std::vector<std::string>& auxNames) {
  return rigerr::guard(kModule, "pritfAuxiliaryModule", false, [&] {
    // Custom-control files listed in old-form projects are never source modules.
    if (pritfEndsWithNoCase(sSpec, ".VBX") || pritfEndsWithNoCase(sSpec, ".OCX")) return true;
    return pritfNameInList(file_sFileName(sSpec), auxNames);
  });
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

// The module's first bytes into sSample; false when they are not text (sReason says why).
bool pritfASCIITextFile(const std::string& sSpec, std::int64_t nSize, std::string& sSample,
                        std::string& sReason) {
  sReason.clear();
  sSample.clear();
  return rigerr::guard(kModule, "pritfASCIITextFile", false, [&] {
    if (nSize == 0) return false;
    int nValue = 0;
    std::size_t nPosition = 0;
    sSample = platform::readFileHead(sSpec, kSampleBytes);
    if (pritfTextSample(sSample, nValue, nPosition)) return true;
    sReason = "Found a non-standard text character (ASC " + std::to_string(nValue) + ") in byte " +
              std::to_string(nPosition);
    return false;
  });
}

std::string prisModuleType(const std::string& sSample) {
  for (const TypeMark& mark : kTypeMarks) {
    if (platform::findNoCase(sSample, mark.sText) != std::string::npos) {
      return std::string(mark.sType);
    }
  }
  return std::string("Standard");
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
  platform::FileFacts project;
  bool tfOldFormat = false;
  std::vector<std::string> auxNames;
  PreparedPatterns includes;
  PreparedPatterns excludes;
};

// True when the listed module is to be rigged; otherwise the note of the first test that applies
// (none for a setting line of the old form). One look at the file answers all but the text tests.
bool pritfModuleToRig(const ListContext& ctx, const std::string& sLine, const std::string& sSpec,
                      const platform::FileFacts& facts, std::string& sNote) {
  sNote.clear();
  std::string sReason;
  std::string sSample;
  if (!facts.tfExists) {
    if (!ctx.tfOldFormat || sLine.find('=') == std::string::npos) {
      sNote = "Skipped non-existent module: " + sSpec;
    }
  } else if (!facts.tfRegular) {
    // A FIFO would block the run, a device never end; neither is a module.
    sNote = "Skipped special-file module: " + sSpec;
  } else if (facts.tfSameFile(ctx.project)) {
    sNote = "Skipped project file: " + sSpec;
  } else if (facts.nSize > kMaxModuleBytes) {
    sNote = "Skipped oversize module: " + sSpec;
  } else if (pritfAuxiliaryModule(sSpec, ctx.auxNames)) {
    sNote = "Skipped aux module: " + sSpec;
  } else if (facts.tfReadOnly) {
    sNote = "Skipped read-only module: " + sSpec;
  } else if (!pritfASCIITextFile(sSpec, facts.nSize, sSample, sReason)) {
    // Both project forms: a binary form saved by an old version may be listed in either.
    sNote = "Skipped non-text module: " + sSpec + " - " + sReason;
  } else if (pritfFilteredModule(sSpec, *ctx.excludes, *ctx.includes, prisModuleType(sSample))) {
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
  const platform::FileFacts facts = platform::fileFacts(sSpec);
  std::string sNote;
  if (pritfModuleToRig(ctx, std::string(sTrimmed), sSpec, facts, sNote)) {
    modules.append(sSpec);
    nTotalModuleBytes += facts.nSize;
  } else if (!sNote.empty()) {
    log_LogEvent_Note("      " + sNote);
  }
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
    tfOldFormat = pritfOldFormat(lines);
    ListContext ctx{
        sProjectFileSpec, platform::fileFacts(sProjectFileSpec), tfOldFormat, {}, {}, {}};
    LineList auxEntries;
    templatedef_GetAuxModules(auxEntries);
    ctx.auxNames = priModuleNames(auxEntries);
    ctx.includes = templatedef_IncludeModulePatterns();
    ctx.excludes = templatedef_ExcludeModulePatterns();
    for (const std::string& sLine : lines) {
      if (!pritfModuleCandidate(sLine, tfOldFormat)) continue;
      priListModule(ctx, platform::trimBlanks(sLine), modules, nTotalModuleBytes);
    }
    log_LogEvent_Info("      End Module List");
  });
}
