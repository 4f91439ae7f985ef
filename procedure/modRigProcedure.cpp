#include "procedure/modRigProcedure.h"

#include <string>
#include <utility>

#include "definitions/modTemplateDefinition.h"
#include "log/modRigLog.h"
#include "platform/Text.h"
#include "platform/VbError.h"
#include "procedure/RigProcedureState.h"
#include "rigerr/ProcScope.h"
#include "support/modTextUtil.h"

namespace rigproc {

SeriesState& state() {
  static SeriesState series;
  return series;
}

bool tfIsBlank(const std::string& sText) {
  return platform::trimBlanks(sText).empty();
}

bool tfStartsWithNoCase(const std::string& sText, const std::string& sStart) {
  return sText.size() >= sStart.size() &&
         platform::equalsNoCase(std::string_view(sText).substr(0, sStart.size()), sStart);
}

// Behind the comment's apostrophe, the line begins with the tag. An empty tag (no
// template loaded yet) marks nothing.
bool tfHoldsTag(const std::string& sLogicalLine, const std::string& sTag) {
  if (sTag.empty() || sLogicalLine.size() <= sTag.size()) return false;
  return platform::equalsNoCase(std::string_view(sLogicalLine).substr(1, sTag.size()), sTag);
}

int nIndentation(const std::string& sText) {
  int nCount = 0;
  for (const char c : sText) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 32) break;
    nCount += c == '\t' ? state().nTabWidth : 1;
  }
  return nCount;
}

std::string sLogicalLineOf(const std::string& sRawLine) {
  std::string sLogical;
  std::size_t nPos = 0;
  for (;;) {
    const std::size_t nBreak = sRawLine.find_first_of("\r\n", nPos);
    const std::string sPhysical = sRawLine.substr(nPos, nBreak - nPos);
    sLogical += procedure_sTrimNoise(sPhysical);
    if (nBreak == std::string::npos) break;
    nPos = nBreak + (sRawLine.compare(nBreak, 2, "\r\n") == 0 ? 2 : 1);
    const std::string_view sTrimmed = platform::trimRightBlanks(sPhysical);
    if (sTrimmed.size() < 2 || sTrimmed.substr(sTrimmed.size() - 2) != " _") continue;
    // Continued: the mark gives way to one blank.
    sLogical.resize(sLogical.size() >= 2 ? sLogical.size() - 2 : 0);
    sLogical = std::string(platform::trimRightBlanks(sLogical)) + " ";
  }
  return procedure_sTrimComments(sLogical);
}

std::int16_t prinCountLeadingSpaces(const std::string& sText) {
  return rigerr::guard(kModule, "prinCountLeadingSpaces", std::int16_t{0}, [&] {
    const int nCount = nIndentation(sText);
    if (nCount > kMaxTextLength) vb::raise(vb::kErrOverflow);
    return static_cast<std::int16_t>(nCount);
  });
}

}  // namespace rigproc

using namespace rigproc;

namespace {

bool pritfIsNoise(char c, bool tfDigitsToo) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 32 || (tfDigitsToo && c >= '0' && c <= '9');
}

// Names the chunk for the log: its procedure ID, or empty between procedures.
std::string prisChunkName(bool tfDeclarations) {
  if (tfDeclarations) return "Declarations";
  if (state().logicalLines.empty()) return {};
  ProcedureAttribs attribs;
  priGetProcedureAttribs(state().logicalLines[1], attribs);
  return attribs.sProcID;
}

void priNoteSkipping() {
  log_LogEvent_Note("        Skipping to next procedure...");
}

bool pritfSkipTagPresent() {
  return rigerr::guard(kModule, "pritfSkipTagPresent", false, [] {
    const SeriesState& s = state();
    for (int i = 1; i <= s.logicalLines.ubound(); ++i) {
      if (!tfHoldsTag(s.logicalLines[i], s.sSkipTag)) continue;
      log_LogEvent_Note("        Found skip tag: " + s.rawLines[i]);
      priNoteSkipping();
      return true;
    }
    return false;
  });
}

// A trigger string fires when the line contains it or matches it as a whole pattern.
bool pritfLineMatches(const std::string& sLine, const LikePattern& trigger) {
  return platform::findNoCase(sLine, trigger.sPattern()) != std::string::npos ||
         trigger.tfMatches(sLine);
}

int prinLineCount() {
  int nCount = 0;
  for (const std::string& sLine : state().logicalLines) {
    if (!sLine.empty()) ++nCount;
  }
  return nCount;
}

// The walk shared by both trigger sets; sWhat begins each note.
bool pritfTriggerFires(const PreparedPatterns& triggers, int nLineCountLimit,
                       const std::string& sWhat) {
  const SeriesState& s = state();
  for (int i = 1; triggers && i <= s.logicalLines.ubound(); ++i) {
    for (const LikePattern& trigger : *triggers) {
      if (!pritfLineMatches(s.logicalLines[i], trigger)) continue;
      log_LogEvent_Note("        " + sWhat + "\"" + trigger.sPattern() + "\" found in \"" +
                        s.rawLines[i] + "\"");
      return true;
    }
  }
  const int nCount = prinLineCount();
  if (nCount > 0 && nLineCountLimit > 0 && nCount < nLineCountLimit) {
    log_LogEvent_Note("        " + sWhat + "line count < " + std::to_string(nLineCountLimit));
    return true;
  }
  return false;
}

bool pritfSkipTriggerPresent() {
  return rigerr::guard(kModule, "pritfSkipTriggerPresent", false, [] {
    const SeriesState& s = state();
    if (!pritfTriggerFires(s.skipTriggers, s.nSkipLineCount, "Skip triggered: ")) return false;
    priNoteSkipping();
    return true;
  });
}

bool pritfAltBlockTriggerPresent() {
  return rigerr::guard(kModule, "pritfAltBlockTriggerPresent", false, [] {
    const SeriesState& s = state();
    return pritfTriggerFires(s.altBlockTriggers, s.nAltBlockLineCount, "Alt blocks triggered: ");
  });
}

void priCheckForModuleID() {
  rigerr::guard(kModule, "priCheckForModuleID", [] {
    for (const std::string& sLine : state().logicalLines) {
      if (!tfStartsWithNoCase(sLine, "Attribute VB_Name")) continue;
      const std::size_t nEquals = sLine.find('=');
      if (nEquals == std::string::npos || nEquals + 1 == sLine.size()) continue;
      std::string sName(platform::trimLeftBlanks(std::string_view(sLine).substr(nEquals + 1)));
      std::erase(sName, '"');
      if (!sName.empty()) state().sModuleID = sName;
      return;
    }
  });
}

// Both skip tests always run, so both may write their notes.
bool pritfSkipChunk() {
  const bool tfTag = pritfSkipTagPresent();
  const bool tfTrigger = pritfSkipTriggerPresent();
  return tfTag || tfTrigger;
}

void priApplyDeclarations() {
  priRemoveBlocks_Declarations(false);
  priCheckForModuleID();
  LineList block;
  templatedef_GetBlocks_Declarations(block);
  priInsertBlocks_Declarations(std::move(block));
}

void priApplyProcedure() {
  priRemoveBlocks_Procedure(false);
  LineList beginBlock;
  LineList exitBlock;
  LineList endBlock;
  if (pritfAltBlockTriggerPresent()) {
    templatedef_GetBlocks_ProcedureAlt(beginBlock, exitBlock, endBlock);
  } else {
    templatedef_GetBlocks_Procedure(beginBlock, exitBlock, endBlock);
  }
  priInsertBlocks_Procedure(std::move(beginBlock), std::move(exitBlock), std::move(endBlock));
}

void priRemove(bool tfDeclarations, bool tfMerge) {
  if (tfDeclarations) {
    priRemoveBlocks_Declarations(tfMerge);
  } else {
    priRemoveBlocks_Procedure(tfMerge);
  }
}

void priActByMode(std::int16_t nRigMode, bool tfDeclarations) {
  switch (nRigMode) {
    case 1:
      if (pritfSkipChunk()) return;
      tfDeclarations ? priApplyDeclarations() : priApplyProcedure();
      return;
    case 2:
      if (!pritfSkipChunk()) priRemove(tfDeclarations, false);
      return;
    case 3:
      priRemove(tfDeclarations, true);
      return;
    default:
      return;
  }
}

}  // namespace

void procedure_BeginNewSeries(const std::string& sModuleID) {
  rigerr::guard(kModule, "procedure_BeginNewSeries", [&] {
    SeriesState& s = state();
    std::string sTitle;
    int nTabWidth = 4;
    templatedef_GetSettings(sTitle, nTabWidth);
    s.nTabWidth = static_cast<std::int16_t>(nTabWidth);
    templatedef_GetControlTags(s.sBlockBeginTag, s.sBlockEndTag, s.sSkipTag);
    int nCount = 0;
    LineList triggerStrings;
    templatedef_GetSkipTriggers(triggerStrings, nCount);
    s.skipTriggers = templatedef_SkipTriggerPatterns();
    s.nSkipLineCount = static_cast<std::int16_t>(nCount);
    templatedef_GetAltBlockTriggers(triggerStrings, nCount);
    s.altBlockTriggers = templatedef_AltBlockTriggerPatterns();
    s.nAltBlockLineCount = static_cast<std::int16_t>(nCount);
    s.sModuleID = sModuleID;
    // All seven values, so no module's Declarations block shows the previous module's.
    s.attribs = ProcedureAttribs{};
  });
}

void procedure_LoadProcedureLines(const LineList& rawLines, const LineList& logicalLines) {
  rigerr::guard(kModule, "procedure_LoadProcedureLines", [&] {
    SeriesState& s = state();
    const int nCount = rawLines.ubound();
    s.rawLines = rawLines;
    s.logicalLines.resize(nCount);
    for (int i = 1; i <= nCount; ++i) {
      s.logicalLines.set(i, i <= logicalLines.ubound() ? logicalLines[i] : std::string());
    }
  });
}

void procedure_ReturnProcedureLines(LineList& rawLines) {
  rigerr::guard(kModule, "procedure_ReturnProcedureLines", [&] { rawLines = state().rawLines; });
}

void procedure_LoadProcedureLines(LineList&& rawLines, LineList&& logicalLines) {
  if (rawLines.ubound() != logicalLines.ubound()) {
    procedure_LoadProcedureLines(std::as_const(rawLines), std::as_const(logicalLines));
    return;
  }
  rigerr::guard(kModule, "procedure_LoadProcedureLines", [&] {
    SeriesState& s = state();
    std::swap(s.rawLines, rawLines);
    std::swap(s.logicalLines, logicalLines);
    rawLines.clear();
    logicalLines.clear();
  });
}

void procedure_TakeProcedureLines(LineList& rawLines) {
  rigerr::guard(kModule, "procedure_TakeProcedureLines", [&] {
    SeriesState& s = state();
    std::swap(rawLines, s.rawLines);
    s.rawLines.clear();
    s.logicalLines.clear();
  });
}

void procedure_Rig(std::int16_t nRigMode, bool tfDeclarations) {
  rigerr::guard(kModule, "procedure_Rig", [&] {
    const std::string sName = prisChunkName(tfDeclarations);
    if (!sName.empty()) log_ReportCurrProc(sName);
    priActByMode(nRigMode, tfDeclarations);
    if (!sName.empty() && !log_tfErrorRaised()) log_LogEvent_Info("        End Procedure");
  });
}

bool procedure_tfFoundBegOfProcedure(const std::string& sLogicalLine) {
  return rigerr::guard(kModule, "procedure_tfFoundBegOfProcedure", false, [&] {
    ProcedureAttribs attribs;
    priGetProcedureAttribs(sLogicalLine, attribs);
    return !attribs.sProcID.empty();
  });
}

bool procedure_tfFoundEndOfProcedure(const std::string& sLogicalLine) {
  return rigerr::guard(kModule, "procedure_tfFoundEndOfProcedure", false, [&] {
    return platform::equalsNoCase(sLogicalLine, "End Sub") ||
           platform::equalsNoCase(sLogicalLine, "End Function") ||
           platform::equalsNoCase(sLogicalLine, "End Property");
  });
}

bool procedure_tfFoundExitOfProcedure(const std::string& sLogicalLine) {
  return rigerr::guard(kModule, "procedure_tfFoundExitOfProcedure", false, [&] {
    return platform::equalsNoCase(sLogicalLine, "Exit Sub") ||
           platform::equalsNoCase(sLogicalLine, "Exit Function") ||
           platform::equalsNoCase(sLogicalLine, "Exit Property");
  });
}

std::string procedure_sTrimNoise(const std::string& sText) {
  return rigerr::guard(kModule, "procedure_sTrimNoise", std::string(), [&] {
    std::size_t nFirst = 0;
    while (nFirst < sText.size() && pritfIsNoise(sText[nFirst], true)) ++nFirst;
    // Nothing but noise: nothing is dropped at the front.
    if (nFirst == sText.size()) nFirst = 0;
    std::size_t nEnd = sText.size();
    while (nEnd > 0 && pritfIsNoise(sText[nEnd - 1], false)) --nEnd;
    if (nEnd == 0) nEnd = sText.size();
    if (nEnd <= nFirst) return sText.substr(nFirst);
    return sText.substr(nFirst, nEnd - nFirst);
  });
}

std::string procedure_sTrimComments(const std::string& sText) {
  return rigerr::guard(kModule, "procedure_sTrimComments", std::string(), [&] {
    bool tfInString = false;
    for (std::size_t i = 0; i < sText.size(); ++i) {
      if (sText[i] == '"') tfInString = !tfInString;
      if (sText[i] != '\'' || tfInString) continue;
      if (i > 0)
        return std::string(platform::trimRightBlanks(std::string_view(sText).substr(0, i)));
      const SeriesState& s = state();
      const bool tfControlTag = tfHoldsTag(sText, s.sBlockBeginTag) ||
                                tfHoldsTag(sText, s.sBlockEndTag) || tfHoldsTag(sText, s.sSkipTag);
      return tfControlTag ? sText : std::string();
    }
    return sText;
  });
}

ProcedureAttribs procedure_GetProcedureAttribsForTesting(const std::string& sLine) {
  ProcedureAttribs attribs;
  priGetProcedureAttribs(sLine, attribs);
  return attribs;
}

std::int16_t procedure_nCountLeadingSpacesForTesting(const std::string& sText) {
  return prinCountLeadingSpaces(sText);
}
