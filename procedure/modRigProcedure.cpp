#include "procedure/modRigProcedure.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definitions/modTemplateDefinition.h"
#include "log/RunSummary.h"
#include "log/modRigLog.h"
#include "platform/Text.h"
#include "platform/VbError.h"
#include "procedure/RigProcedureState.h"
#include "rigerr/ProcScope.h"

namespace rigproc {

SeriesState& state() {
  static SeriesState series;
  return series;
}

bool tfIsBlank(const std::string& sText) {
  return platform::trimBlanks(sText).empty();
}

bool tfStartsWithNoCase(std::string_view sText, std::string_view sStart) noexcept {
  return sText.size() >= sStart.size() &&
         platform::equalsNoCase(sText.substr(0, sStart.size()), sStart);
}

int nIndentation(const std::string& sText) noexcept {
  // Blanks first, as most indentations are nothing else.
  std::size_t i = sText.find_first_not_of(' ');
  if (i == std::string::npos) return static_cast<int>(sText.size());
  int nCount = static_cast<int>(i);
  for (; i < sText.size(); ++i) {
    const char c = sText[i];
    const auto u = static_cast<unsigned char>(c);
    if (u > 32) break;
    nCount += c == '\t' ? state().nTabWidth : 1;
  }
  return nCount;
}

std::string sLogicalLineOf(const std::string& sRawLine) {
  const std::string_view sRaw = sRawLine;
  if (sRaw.find('\n') == std::string_view::npos && sRaw.find('\r') == std::string_view::npos) {
    // One physical line, as most are: its code, built at once.
    const std::string_view sCode = procedure_svTrimNoise(sRaw);
    return std::string(sCode.substr(0, procedure_nCodeLength(sCode)));
  }
  std::string sLogical;
  std::size_t nPos = 0;
  for (;;) {
    const std::size_t nBreak = sRaw.find_first_of("\r\n", nPos);
    const std::string_view sPhysical = sRaw.substr(nPos, nBreak - nPos);
    sLogical += procedure_svTrimNoise(sPhysical);
    if (nBreak == std::string::npos) break;
    nPos = nBreak + (sRaw.compare(nBreak, 2, "\r\n") == 0 ? 2 : 1);
    const std::string_view sTrimmed = platform::trimRightBlanks(sPhysical);
    if (sTrimmed.size() < 2 || sTrimmed.substr(sTrimmed.size() - 2) != " _") continue;
    // Continued: the mark gives way to one blank.
    sLogical.resize(sLogical.size() >= 2 ? sLogical.size() - 2 : 0);
    sLogical.resize(platform::trimRightBlanks(sLogical).size());
    sLogical += ' ';
  }
  sLogical.resize(procedure_nCodeLength(sLogical));
  return sLogical;
}

std::int16_t prinCountLeadingSpaces(const std::string& sText) {
  // Measured for many lines: the handler is set up only for the overflow it reports.
  const int nMeasured = nIndentation(sText);
  if (nMeasured <= kMaxTextLength) return static_cast<std::int16_t>(nMeasured);
  return rigerr::guard(kModule, "prinCountLeadingSpaces", std::int16_t{0}, [&] {
    const int nCount = nIndentation(sText);
    if (nCount > kMaxTextLength) vb::raise(vb::kErrOverflow);
    return static_cast<std::int16_t>(nCount);
  });
}

}  // namespace rigproc

using namespace rigproc;

namespace {

// The text behind the last colon outside string literals that has a statement behind
// it; a colon that only ends the line ("x = 1:") separates nothing.
std::string_view prisLastStatement(const std::string& sLine) noexcept {
  std::string_view sCode = platform::trimRightBlanks(sLine);
  while (!sCode.empty() && sCode.back() == ':')
    sCode = platform::trimRightBlanks(sCode.substr(0, sCode.size() - 1));
  std::size_t nStart = 0;
  bool tfInString = false;
  for (std::size_t i = 0; i < sCode.size(); ++i) {
    if (sCode[i] == '"') tfInString = !tfInString;
    if (sCode[i] == ':' && !tfInString) nStart = i + 1;
  }
  return sCode.substr(nStart);
}

bool pritfIsNoise(char c, bool tfDigitsToo) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 32 || (tfDigitsToo && c >= '0' && c <= '9');
}

// Names the chunk for the log: its procedure ID, or empty between procedures.
std::string prisChunkName(bool tfDeclarations) {
  if (tfDeclarations) return "Declarations";
  if (state().logicalLines.empty()) return {};
  return prisProcID(state().logicalLines[1]);
}

void priApplyDeclarations() {
  priCheckForModuleType();
  if (pritfSkipTagPresent()) return;
  priCheckForModuleID();
  priCollectEnumNames();
  if (pritfUnpairedFence() || pritfMergedCodePresent()) return;
  priRemoveBlocks_Declarations(false);
  LineList block;
  templatedef_GetBlocks_Declarations(block);
  priInsertBlocks_Declarations(std::move(block));
}

// Some line of the chunk is a fence of the template's blocks.
bool pritfFenceLinePresent() {
  const SeriesState& s = state();
  for (const std::string& sLine : s.logicalLines) {
    if (tfHoldsTag(sLine, s.sBlockBeginTag) || tfHoldsTag(sLine, s.sBlockEndTag)) return true;
  }
  return false;
}

// Of the re-coding notes, those of a line whose exit shared it with other code.
bool pritfExitRecoded(const std::string& sNote) {
  return sNote.find("Recoded in-line If: ") != std::string::npos ||
         sNote.find("Recoded multi-statement line: ") != std::string::npos;
}

// The triggers see the procedure without this template's blocks and with its exits
// already re-coded, as every later Apply sees it; a skipped procedure keeps its text.
void priApplyProcedure() {
  if (pritfSkipTagPresent() || pritfUnpairedFence() || pritfMergedCodePresent()) return;
  if (!pritfProcedureChunk()) {
    priRemoveBlocks_Procedure(false);
    return;
  }
  if (pritfOneLineProcedure()) return;
  SeriesState& s = state();
  // A skipped procedure gets its text back. Mostly the re-coding's undo does that; a
  // copy is kept only when blocks come out first or the declaration line may change.
  const bool tfCopy = pritfFenceLinePresent() ||
                      (!s.logicalLines.empty() && s.logicalLines[1].find(':') != std::string::npos);
  std::optional<LineList> savedRaw;
  std::optional<LineList> savedLogical;
  if (tfCopy) {
    savedRaw = s.rawLines;
    savedLogical = s.logicalLines;
    priRemoveBlocks_Procedure(false);
  }
  std::vector<std::string> notes;
  ChunkEdits recoding;
  LinePairs pairs;  // the re-coding and both trigger walks see the same lines
  priReCodeStatements(notes, tfCopy ? nullptr : &recoding, &pairs);
  if (pritfSkipTriggerPresent(pairs)) {
    if (tfCopy) {
      s.rawLines = std::move(*savedRaw);
      s.logicalLines = std::move(*savedLogical);
    } else {
      recoding.undo();
    }
    return;
  }
  for (const std::string& sNote : notes) {
    log_LogEvent_Note(sNote);
    if (pritfExitRecoded(sNote)) ++summary_Counts().nExitsRecoded;
  }
  const ProcedureBlockRefs blocks = templatedef_ProcedureBlocks(pritfAltBlockTriggerPresent(pairs));
  priInsertBlocks_Procedure(blocks.begin, blocks.exit, blocks.end);
}

// A line's length and bytes, taken eight at a time: a cheap print, not a hash for tables.
std::uint64_t prinLinePrint(std::string_view sLine) noexcept {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  std::uint64_t nPrint = sLine.size();
  const auto mix = [&](std::uint64_t nWord) {
    nPrint = (nPrint ^ nWord) * kMix;
    nPrint ^= nPrint >> 32;
  };
  const char* p = sLine.data();
  std::size_t nLeft = sLine.size();
  for (; nLeft >= 8; p += 8, nLeft -= 8) {
    std::uint64_t nWord = 0;
    std::memcpy(&nWord, p, 8);
    mix(nWord);
  }
  if (nLeft > 0) {
    std::uint64_t nWord = 0;
    for (std::size_t i = 0; i < nLeft; ++i) {
      nWord |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    mix(nWord);
  }
  return nPrint;
}

// A print of the lines (their count, and each line's print) that tells a changed text from
// the same one without a copy of every line being kept.
std::uint64_t prinTextPrint(const LineList& lines) {
  std::uint64_t nPrint = static_cast<std::uint64_t>(lines.ubound());
  for (const std::string& sLine : lines) {
    nPrint = (nPrint ^ prinLinePrint(sLine)) * 0x100000001B3ULL;
  }
  return nPrint;
}

void priRemove(bool tfDeclarations, bool tfMerge) {
  if (tfDeclarations) {
    priRemoveBlocks_Declarations(tfMerge);
  } else {
    priRemoveBlocks_Procedure(tfMerge);
  }
}

// Apply and Remove leave a chunk with the skip tag alone; Remove takes out every block
// whatever the triggers say, so no procedure keeps calls into a runtime that the project
// no longer holds.
void priActByMode(std::int16_t nRigMode, bool tfDeclarations) {
  switch (nRigMode) {
    case 1:
      tfDeclarations ? priApplyDeclarations() : priApplyProcedure();
      return;
    case 2:
      if (pritfSkipTagPresent() || pritfUnpairedFence()) return;
      priRemove(tfDeclarations, false);
      return;
    case 3:
      priRemove(tfDeclarations, true);
      priDropUnpairedFences();
      return;
    default:
      return;
  }
}

}  // namespace

void procedure_BeginNewSeries(const std::string& sModuleID) {
  rigerr::guard(kModule, "procedure_BeginNewSeries", [&] {
    SeriesState& s = state();
    s.nTemplateKeywords = ~std::uint32_t{0};  // until the template's blocks tell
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
    s.enumNames.clear();
    s.sModuleType = "Standard";
    s.sProcRaises = "False";
    s.sProcEvent = "False";
    s.tfRuntimeModule = false;
    s.nTemplateKeywords = prinTemplateKeywords();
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
    if (state().tfRuntimeModule) return;
    const std::string sName = prisChunkName(tfDeclarations);
    if (!sName.empty()) log_ReportCurrProc(sName);
    if (tfDeclarations && nRigMode != 2 && pritfRuntimeModule()) {
      log_LogEvent_Info("        End Procedure");
      return;
    }
    SeriesState& s = state();
    s.tfDeclarationsChunk = tfDeclarations;
    // A procedure counts as rigged when its text changed.
    const bool tfCounted = !tfDeclarations && !sName.empty();
    const int nLinesBefore = s.rawLines.ubound();
    const std::uint64_t nBefore = tfCounted ? prinTextPrint(s.rawLines) : 0;
    priActByMode(nRigMode, tfDeclarations);
    // Most rigging changes the count of lines, which settles it without a second print.
    if (tfCounted && !log_tfErrorRaised() &&
        (s.rawLines.ubound() != nLinesBefore || prinTextPrint(s.rawLines) != nBefore)) {
      ++summary_Counts().nProceduresRigged;
    }
    if (!sName.empty() && !log_tfErrorRaised()) log_LogEvent_Info("        End Procedure");
  });
}

// The three tests below run for every line of every module and cannot fail: they have
// no error handler of their own (a handler costs more than the test).
bool procedure_tfFoundBegOfProcedure(const std::string& sLogicalLine) noexcept {
  return pritfDeclaresProcedure(sLogicalLine);
}

// The end statement may close a line of several statements ("Done: End Sub",
// "Sub F(): x = 1: End Sub").
bool procedure_tfFoundEndOfProcedure(const std::string& sLogicalLine) noexcept {
  // Most lines end in neither word: that is told without walking the line.
  std::string_view sTail = sLogicalLine;
  while (!sTail.empty() && (sTail.back() == ' ' || sTail.back() == ':')) sTail.remove_suffix(1);
  const auto tfEndsWith = [sTail](std::string_view sWord) {
    return sTail.size() >= sWord.size() &&
           platform::equalsNoCase(sTail.substr(sTail.size() - sWord.size()), sWord);
  };
  if (sTail.empty()) return false;
  switch (sTail.back() | 0x20) {  // the last letter of Sub, Function or Property
    case 'b':
      if (!tfEndsWith("Sub")) return false;
      break;
    case 'n':
      if (!tfEndsWith("Function")) return false;
      break;
    case 'y':
      if (!tfEndsWith("Property")) return false;
      break;
    default:
      return false;
  }
  const std::string_view sLast = platform::trimBlanks(prisLastStatement(sLogicalLine));
  return platform::equalsNoCase(sLast, "End Sub") ||
         platform::equalsNoCase(sLast, "End Function") ||
         platform::equalsNoCase(sLast, "End Property");
}

bool procedure_tfFoundExitOfProcedure(const std::string& sLogicalLine) noexcept {
  return platform::equalsNoCase(sLogicalLine, "Exit Sub") ||
         platform::equalsNoCase(sLogicalLine, "Exit Function") ||
         platform::equalsNoCase(sLogicalLine, "Exit Property");
}

std::string_view procedure_svTrimNoise(std::string_view sText) noexcept {
  std::size_t nFirst = 0;
  while (nFirst < sText.size() && pritfIsNoise(sText[nFirst], true)) ++nFirst;
  // Nothing but noise: nothing is dropped at the front.
  if (nFirst == sText.size()) nFirst = 0;
  std::size_t nEnd = sText.size();
  while (nEnd > 0 && pritfIsNoise(sText[nEnd - 1], false)) --nEnd;
  if (nEnd == 0) nEnd = sText.size();
  if (nEnd <= nFirst) return sText.substr(nFirst);
  return sText.substr(nFirst, nEnd - nFirst);
}

std::string procedure_sTrimNoise(const std::string& sText) {
  return std::string(procedure_svTrimNoise(sText));
}

namespace {

// The letters of Rem stand somewhere in the text, letter case aside: each "m" is looked at.
bool pritfHoldsRem(std::string_view sText) noexcept {
  for (std::size_t nM = platform::findAsciiLetterNoCase(sText, 'm', 2);
       nM != std::string_view::npos; nM = platform::findAsciiLetterNoCase(sText, 'm', nM + 1)) {
    if ((sText[nM - 2] | 0x20) == 'r' && (sText[nM - 1] | 0x20) == 'e') return true;
  }
  return false;
}

// The code's length when the comment begins with the apostrophe at nApostrophe: a line
// that is all comment keeps it only as a fence or skip tag.
std::size_t prinCodeBeforeApostrophe(std::string_view sText, std::size_t nApostrophe) noexcept {
  if (nApostrophe > 0) return platform::trimRightBlanks(sText.substr(0, nApostrophe)).size();
  const SeriesState& s = state();
  const bool tfControlTag = tfHoldsTag(sText, s.sBlockBeginTag) ||
                            tfHoldsTag(sText, s.sBlockEndTag) || tfHoldsTag(sText, s.sSkipTag);
  return tfControlTag ? sText.size() : 0;
}

// The code's length when a comment can begin only with an apostrophe (the first outside
// literals): from literal to literal, past the apostrophes inside them.
std::size_t prinCodeLengthBeforeApostrophe(std::string_view sText,
                                           std::size_t nApostrophe) noexcept {
  for (std::size_t nQuote = sText.find('"'); nQuote < nApostrophe;
       nQuote = sText.find('"', nQuote)) {
    const std::size_t nClose = sText.find('"', nQuote + 1);
    if (nClose == std::string_view::npos) return sText.size();  // the rest is a literal
    nQuote = nClose + 1;
    if (nApostrophe < nQuote) nApostrophe = sText.find('\'', nQuote);
  }
  return nApostrophe == std::string_view::npos ? sText.size()
                                               : prinCodeBeforeApostrophe(sText, nApostrophe);
}

// A Rem statement can stand only first on the line or behind a colon: most lines have
// neither a first word that begins with R nor a colon, which settles it without a search.
bool pritfMayHoldRem(std::string_view sText) noexcept {
  for (const char c : sText) {
    if (static_cast<unsigned char>(c) <= 32) continue;
    if ((c | 0x20) == 'r') return true;
    break;
  }
  return sText.find(':') != std::string_view::npos && pritfHoldsRem(sText);
}

}  // namespace

// One walk over the line: the first apostrophe outside string literals, or a Rem
// statement (at the line's start or behind a colon), begins the comment.
std::size_t procedure_nCodeLength(std::string_view sText) noexcept {
  // Most lines hold neither an apostrophe nor a Rem: all of them is code.
  const std::size_t nFirstApostrophe = sText.find('\'');
  const bool tfRem = pritfMayHoldRem(sText);
  if (nFirstApostrophe == std::string_view::npos && !tfRem) return sText.size();
  if (!tfRem) return prinCodeLengthBeforeApostrophe(sText, nFirstApostrophe);
  bool tfInString = false;
  bool tfStatementStart = true;
  for (std::size_t i = 0; i < sText.size(); ++i) {
    const char c = sText[i];
    if (c == '"') tfInString = !tfInString;
    if (tfInString) continue;
    if (c == '\'') return prinCodeBeforeApostrophe(sText, i);
    if (tfStatementStart && (c == 'R' || c == 'r') && tfStartsWithNoCase(sText.substr(i), "Rem") &&
        (i + 3 == sText.size() || static_cast<unsigned char>(sText[i + 3]) <= 32)) {
      return platform::trimRightBlanks(sText.substr(0, i)).size();
    }
    if (c == ':') {
      tfStatementStart = true;
    } else if (static_cast<unsigned char>(c) > 32) {
      tfStatementStart = false;
    }
  }
  return sText.size();
}

std::string procedure_sTrimComments(const std::string& sText) {
  return sText.substr(0, procedure_nCodeLength(sText));
}

ProcedureAttribs procedure_GetProcedureAttribsForTesting(const std::string& sLine,
                                                         unsigned nExpressions) {
  ProcedureAttribs attribs;
  priGetProcedureAttribs(sLine, attribs, nExpressions);
  return attribs;
}

std::int16_t procedure_nCountLeadingSpacesForTesting(const std::string& sText) {
  return prinCountLeadingSpaces(sText);
}
