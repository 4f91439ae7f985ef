// Fenced blocks in the current chunk: found, removed or unfenced, resolved, aligned to
// the code around them and inserted.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "platform/VbError.h"
#include "procedure/RigProcedureState.h"
#include "rigerr/ProcScope.h"
#include "support/modTextUtil.h"

namespace rigproc {
namespace {

// Keeps the lines whose flag is false, in both lists, in one pass; after an error the
// chunk stays as it was.
void priDropMarkedLines(const std::vector<bool>& drop) {
  SeriesState& s = state();
  LineList& raw = s.rawLines;
  LineList& logical = s.logicalLines;
  const int nCount = raw.ubound();
  if (logical.ubound() == nCount) {
    // Nothing here can fail: the kept lines close up in place.
    const auto rawAt = raw.begin() - 1;  // rawAt[i] is line i
    const auto logicalAt = logical.begin() - 1;
    int nTo = 0;
    for (int i = 1; i <= nCount; ++i) {
      if (drop[static_cast<std::size_t>(i)]) continue;
      if (++nTo == i) continue;
      rawAt[nTo] = std::move(rawAt[i]);
      logicalAt[nTo] = std::move(logicalAt[i]);
    }
    raw.resize(nTo);
    logical.resize(nTo);
    return;
  }
  ChunkRebuild rebuild;
  for (int i = 1; i <= s.rawLines.ubound(); ++i) {
    if (!drop[static_cast<std::size_t>(i)]) rebuild.keep(i);
  }
  rebuild.commit();
}

// The first block from line nStart on (or a skip tag alone before any), as
// priFindBlockEndPoints tells it; nothing here can fail.
void priFindBlockEnds(int nStart, int& nFirst, int& nLast) noexcept {
  nFirst = 0;
  nLast = 0;
  if (nStart <= 0) return;
  const SeriesState& s = state();
  const auto lineAt = s.logicalLines.begin() - 1;  // lineAt[i] is line i
  int nBegin = 0;
  for (int i = nStart; i <= s.logicalLines.ubound(); ++i) {
    const std::string& sLine = lineAt[i];
    if (tfHoldsTag(sLine, s.sBlockBeginTag)) {
      nBegin = i;
    } else if (tfHoldsTag(sLine, s.sBlockEndTag)) {
      if (nBegin == 0) continue;
      nFirst = nBegin;
      nLast = i;
      return;
    } else if (nBegin == 0 && tfHoldsTag(sLine, s.sSkipTag)) {
      nFirst = i;
      nLast = i;
      return;
    }
  }
}

// Without merge the whole block goes (in the Declarations section with the empty line
// that its insertion put behind it); with merge its fences go (and a skip-tag line found
// alone), but the chunk's first begin fence becomes the merged mark. Each search starts where
// the lines behind the deleted ones would stand, so the marks equal deleting block after
// block and searching again.
void priRemoveBlocks(bool tfMerge, bool tfDeclarations) {
  SeriesState& s = state();
  const int nCount = s.rawLines.ubound();
  std::vector<bool> drop(static_cast<std::size_t>(nCount) + 1, false);
  bool tfAny = false;
  bool tfMarked = false;  // one mark tells the whole chunk
  for (int nStart = 1;;) {
    int nFirst = 0;
    int nLast = 0;
    priFindBlockEnds(nStart, nFirst, nLast);
    if (nFirst <= 0 || nLast < nFirst) break;
    tfAny = true;
    if (tfMerge) {
      if (nFirst < nLast && !tfMarked) {
        tfMarked = true;
        const std::string& sFence = s.rawLines[nFirst];
        s.rawLines.set(nFirst, sFence.substr(0, sFence.find('\'')) + sMergedMark());
        s.logicalLines.set(nFirst, {});
      } else {
        drop[static_cast<std::size_t>(nFirst)] = true;
      }
      drop[static_cast<std::size_t>(nLast)] = true;
      nStart = nFirst + 1;
      continue;
    }
    if (tfDeclarations && nLast < nCount && tfIsBlank(s.rawLines[nLast + 1])) ++nLast;
    std::fill(drop.begin() + nFirst, drop.begin() + nLast + 1, true);
    nStart = nLast + 1;
  }
  if (tfAny) priDropMarkedLines(drop);
}

// Where the Declarations block goes: at the end of the section, or before the #If line
// that encloses the first procedure, so that no build leaves the block out.
int prinDeclarationsEnd() {
  const LineList& logical = state().logicalLines;
  int nOuterIf = 0;
  int nDepth = 0;
  for (int i = 1; i <= logical.ubound(); ++i) {
    const std::string& sLine = logical[i];
    if (tfStartsWithNoCase(sLine, "#If ")) {
      if (nDepth++ == 0) nOuterIf = i;
    } else if (tfStartsWithNoCase(sLine, "#End") &&
               platform::equalsNoCase(platform::trimBlanks(sLine.substr(4)), "If")) {
      if (nDepth > 0 && --nDepth == 0) nOuterIf = 0;
    }
  }
  return nOuterIf > 0 ? nOuterIf : logical.ubound() + 1;
}

void priInsertEmptyLine(int nAt) {
  SeriesState& s = state();
  int nRaw = nAt;
  list_InsertLines(s.rawLines, nRaw, 1);
  int nLogical = nAt;
  list_InsertLines(s.logicalLines, nLogical, 1);
}

void priDeleteLine(int nAt) {
  SeriesState& s = state();
  std::vector<bool> drop(static_cast<std::size_t>(s.rawLines.ubound()) + 1, false);
  drop[static_cast<std::size_t>(nAt)] = true;
  priDropMarkedLines(drop);
}

// One empty line before the place where the Declarations block goes, no more and no
// less; returns that place.
int prinTidyDeclarationsEnd(int nEnd) {
  const LineList& raw = state().rawLines;
  if (nEnd <= 1) return nEnd;
  if (!tfIsBlank(raw[nEnd - 1])) {
    priInsertEmptyLine(nEnd);
    return nEnd + 1;
  }
  if (nEnd - 1 < 2 || tfIsBlank(raw[nEnd - 2])) {
    priDeleteLine(nEnd - 1);
    return nEnd - 1;
  }
  return nEnd;
}

// The block keywords in the order they are replaced.
constexpr std::array<const char*, 13> kKeywordNames = {
    "%ModID%",      "%ModType%",  "%ProcRaises%", "%ProcEvent%", "%ProcID%",
    "%ProcIDTrue%", "%ProcType%", "%ArgName%",    "%ArgOrd%",    "%ProcRVName%",
    "%ProcRVOrd%",  "%Tab%",      "%Blank%"};
constexpr std::size_t kKeywordCount = kKeywordNames.size();
enum KeywordIndex : std::size_t { kProcRaises = 2, kArgName = 7, kArgOrd, kProcRVName, kProcRVOrd };
static_assert(std::string_view(kKeywordNames[kProcRaises]) == "%ProcRaises%" &&
              std::string_view(kKeywordNames[kArgName]) == "%ArgName%" &&
              std::string_view(kKeywordNames[kProcRVOrd]) == "%ProcRVOrd%");
constexpr auto kKeywordBit = [] {
  std::array<std::uint32_t, kKeywordCount> bits{};
  for (std::size_t k = 0; k < kKeywordCount; ++k) bits[k] = std::uint32_t{1} << k;
  return bits;
}();
using KeywordValues = std::array<const std::string*, kKeywordCount>;

// What each keyword stands for in the current chunk; sTab holds the tab's blanks.
KeywordValues priKeywordValues(const std::string& sTab) {
  const SeriesState& s = state();
  const ProcedureAttribs& a = s.attribs;
  static const std::string sBlank;
  return {&s.sModuleID,   &s.sModuleType, &s.sProcRaises, &s.sProcEvent, &a.sProcID,
          &a.sProcIDTrue, &a.sProcType,   &a.sArgName,    &a.sArgOrd,    &a.sProcRVName,
          &a.sProcRVOrd,  &sTab,          &sBlank};
}

// Which keywords the text holds, found in one walk over its "%" signs.
std::uint32_t prinKeywordsPresent(const std::string& sText) {
  std::uint32_t nMask = 0;
  for (std::size_t nPos = sText.find('%'); nPos != std::string::npos;
       nPos = sText.find('%', nPos + 1)) {
    const std::string_view sAt = std::string_view(sText).substr(nPos);
    if (sAt.size() < 2) break;
    const char cSecond = platform::toLower(sAt[1]);
    for (std::size_t k = 0; k < kKeywordCount; ++k) {
      if (platform::toLower(kKeywordNames[k][1]) == cSecond &&
          tfStartsWithNoCase(sAt, kKeywordNames[k])) {
        nMask |= std::uint32_t{1} << k;
      }
    }
  }
  return nMask;
}

// Each keyword in this order; %ProcID% never touches %ProcIDTrue%. A replacement may
// bring in or take out other keywords, so the line is looked at again after each.
void priReplaceKeywords(std::string& sLine, const KeywordValues& values) {
  if (sLine.find('%') == std::string::npos) return;  // most block lines hold none
  std::uint32_t nPresent = prinKeywordsPresent(sLine);
  for (std::size_t k = 0; k < kKeywordCount && nPresent != 0; ++k) {
    if ((nPresent & (std::uint32_t{1} << k)) == 0) continue;
    sLine = text_sReplaceEx(sLine, kKeywordNames[k], *values[k], false);
    nPresent = prinKeywordsPresent(sLine);
  }
}

// A template line split once into its text and the places of its keywords, so that a
// procedure only joins the pieces with its values. Found by running the replacements
// with stand-ins (a byte the line does not hold, then the keyword's number): a value
// without "%" then changes nothing but its own place. A place that ever stands between
// two "%" signs could join them with its value into another keyword: such a line, and a
// line without a free byte, keeps the replacements.
struct PreparedLine {
  struct Piece {
    std::string sText;
    int nKeyword = -1;  // the value behind the text, -1 for none
  };
  bool tfPrepared = false;
  std::vector<Piece> pieces;
  std::uint32_t nKeywords = 0;  // whose values it takes
  std::size_t nTextLength = 0;  // of the pieces' texts
};

bool pritfBetweenPercentSigns(const std::string& sText, char cStandIn) {
  const std::size_t nFirst = sText.find('%');
  if (nFirst == std::string::npos) return false;
  const std::size_t nLast = sText.rfind('%');
  for (std::size_t nPos = sText.find(cStandIn); nPos != std::string::npos;
       nPos = sText.find(cStandIn, nPos + 2)) {
    if (nFirst < nPos && nPos < nLast) return true;
  }
  return false;
}

PreparedLine priPrepareLine(const std::string& sLine) {
  PreparedLine prepared;
  char cStandIn = 0;
  for (int c = 0x0E; c <= 0x1F && cStandIn == 0; ++c) {
    if (sLine.find(static_cast<char>(c)) == std::string::npos) cStandIn = static_cast<char>(c);
  }
  if (cStandIn == 0) return prepared;
  std::string sText = sLine;
  if (sText.find('%') != std::string::npos) {
    std::uint32_t nPresent = prinKeywordsPresent(sText);
    for (std::size_t k = 0; k < kKeywordCount && nPresent != 0; ++k) {
      if ((nPresent & (std::uint32_t{1} << k)) == 0) continue;
      const std::string sStandIn{cStandIn, static_cast<char>(k + 1)};
      sText = text_sReplaceEx(sText, kKeywordNames[k], sStandIn, false);
      if (pritfBetweenPercentSigns(sText, cStandIn)) return prepared;
      nPresent = prinKeywordsPresent(sText);
    }
  }
  prepared.pieces.emplace_back();
  for (std::size_t i = 0; i < sText.size(); ++i) {
    if (sText[i] != cStandIn) {
      prepared.pieces.back().sText += sText[i];
      continue;
    }
    const int nKeyword = sText[++i] - 1;
    prepared.pieces.back().nKeyword = nKeyword;
    prepared.nKeywords |= std::uint32_t{1} << nKeyword;
    prepared.pieces.emplace_back();
  }
  for (const PreparedLine::Piece& piece : prepared.pieces)
    prepared.nTextLength += piece.sText.size();
  prepared.tfPrepared = true;
  return prepared;
}

constexpr std::uint32_t kAllKeywords = (std::uint32_t{1} << kKeywordCount) - 1;

struct PreparedBlock {
  LineList source;
  std::vector<PreparedLine> lines;
  // Every line prepared and none that could draw a frame: the block can be built line by
  // line from its pieces (a frame needs "%Frame%" in a piece's text, and so in the line).
  bool tfBuildable = false;
  std::uint32_t nKeywords = 0;  // whose values it may take; all when a line is not prepared
};

bool pritfMentionsFrame(const std::string& sLine) {
  for (std::size_t nPos = sLine.find('%'); nPos != std::string::npos;
       nPos = sLine.find('%', nPos + 1)) {
    if (tfStartsWithNoCase(std::string_view(sLine).substr(nPos), "%Frame%")) return true;
  }
  return false;
}

// The prepared lines of a block, made the first time a block of this text comes.
const PreparedBlock& priPreparedBlock(const LineList& block) {
  static std::vector<PreparedBlock> cache;
  for (const PreparedBlock& prepared : cache) {
    if (prepared.source == block) return prepared;
  }
  constexpr std::size_t kMaxCached = 32;  // a job's templates hold seven blocks each
  if (cache.size() >= kMaxCached) cache.clear();
  PreparedBlock prepared{block, {}};
  prepared.tfBuildable = true;
  for (const std::string& sLine : block) {
    prepared.lines.push_back(priPrepareLine(sLine));
    const PreparedLine& line = prepared.lines.back();
    prepared.nKeywords |= line.tfPrepared ? line.nKeywords : kAllKeywords;
    prepared.tfBuildable = prepared.tfBuildable && line.tfPrepared && !pritfMentionsFrame(sLine);
  }
  return cache.emplace_back(std::move(prepared));
}

// The line with the values put in its places; false when the replacements must do it: a
// value holds "%", or the line might grow beyond what a line may hold on the way.
bool pritfJoinPrepared(const PreparedLine& prepared, const KeywordValues& values,
                       std::uint32_t nValuesWithPercent, std::string& sLine) {
  if (!prepared.tfPrepared || (prepared.nKeywords & nValuesWithPercent) != 0) return false;
  std::size_t nLength = sLine.size();
  for (const PreparedLine::Piece& piece : prepared.pieces) {
    if (piece.nKeyword >= 0) nLength += values[static_cast<std::size_t>(piece.nKeyword)]->size();
  }
  if (nLength > static_cast<std::size_t>(kMaxTextLength)) return false;
  if (prepared.nKeywords == 0) return true;
  std::string sJoined;
  sJoined.reserve(nLength);
  for (const PreparedLine::Piece& piece : prepared.pieces) {
    sJoined += piece.sText;
    if (piece.nKeyword >= 0) sJoined += *values[static_cast<std::size_t>(piece.nKeyword)];
  }
  sLine = std::move(sJoined);
  return true;
}

bool pritfIsLabel(const std::string& sLine) {
  return !sLine.empty() && sLine.back() == ':';
}

// The frame line for sFramed: its indentation, an apostrophe and the pattern repeated,
// cut to the framed line's length.
std::string prisFrameLine(const std::string& sFramed, const std::string& sPattern) {
  const std::string sRepeat = sPattern.empty() ? std::string(1, '=') : sPattern;
  const std::size_t nLength = sFramed.size();
  std::string sFrame(static_cast<std::size_t>(prinCountLeadingSpaces(sFramed)), ' ');
  sFrame += '\'';
  while (sFrame.size() < nLength) sFrame += sRepeat;
  sFrame.resize(nLength);
  return sFrame;
}

void priDrawFrames(LineList& block) {
  for (int i = 1; i <= block.ubound(); ++i) {
    if (!tfStartsWithNoCase(block[i], "%Frame%")) continue;
    if (i == 1) {
      block.set(1, {});
      continue;
    }
    const std::string sFrame = prisFrameLine(block[i - 1], block[i].substr(7));
    block.set(i, sFrame);
    int nAt = i - 1;
    list_InsertLines(block, nAt, 1);
    block.set(nAt, sFrame);
    ++i;  // on to the line behind the lower frame line
  }
}

// A line that is only a line label or line number: it stands at the left margin
// whatever the code around it, so it tells nothing about indentation.
bool pritfOnlyLabel(const std::string& sRaw) {
  const std::string_view s = platform::trimBlanks(sRaw);
  if (s.empty()) return false;
  const bool tfDigits =
      std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  return tfDigits ||
         (s.back() == ':' && s.find(' ') == std::string_view::npos && s.front() != '\'');
}

int prinBlockIndentation(int nAbove, int nBelow) {
  const LineList& raw = state().rawLines;
  int nIndent = 0;
  for (int i = nAbove; i >= 1; --i) {
    if (tfIsBlank(raw[i]) || pritfOnlyLabel(raw[i])) continue;
    nIndent = prinCountLeadingSpaces(raw[i]);
    break;
  }
  for (int i = nBelow; i <= raw.ubound(); ++i) {
    if (tfIsBlank(raw[i])) continue;
    nIndent = std::max<int>(nIndent, prinCountLeadingSpaces(raw[i]));
    break;
  }
  return nIndent;
}

// VB refuses a physical line longer than this.
constexpr std::size_t kMaxPhysicalLine = 1023;

// The last blank outside string literals where sLine can be cut so that the piece, with
// its continuation mark, fits on a line; npos when there is none.
std::size_t prinContinuationPoint(const std::string& sLine) {
  const std::size_t nLimit = kMaxPhysicalLine - 2;
  std::size_t nCut = std::string::npos;
  bool tfInString = false;
  for (std::size_t i = 0; i < sLine.size() && i <= nLimit; ++i) {
    if (sLine[i] == '"') tfInString = !tfInString;
    if (!tfInString && sLine[i] == ' ' && i > 0 && sLine[i - 1] != ' ') nCut = i;
  }
  return nCut;
}

// Appends the line, continued with " _" over further lines when it is too long for one.
// Inserted lines have no logical line, so each physical line is a line of the block.
void priAppendContinued(LineList& aligned, std::string sLine) {
  if (sLine.size() <= kMaxPhysicalLine) {
    aligned.append(std::move(sLine));
    return;
  }
  const std::size_t nIndent = sLine.size() - platform::trimLeftBlanks(sLine).size();
  const std::string sMore =
      std::string(nIndent, ' ') + std::string(static_cast<std::size_t>(state().nTabWidth), ' ');
  std::string sRest = sLine;
  while (sRest.size() > kMaxPhysicalLine) {
    const std::size_t nCut = prinContinuationPoint(sRest);
    if (nCut == std::string::npos) break;
    aligned.append(sRest.substr(0, nCut) + " _");
    sRest = sMore + std::string(platform::trimLeftBlanks(std::string_view(sRest).substr(nCut)));
  }
  aligned.append(sRest);
}

// Inserts the aligned block before line nAt (behind the last line when nAt is beyond it).
void priInsertAligned(LineList& aligned, int nAt) {
  SeriesState& s = state();
  int nStart = nAt;
  list_InsertLines(s.rawLines, nStart, aligned.ubound());
  nStart = nAt;
  list_InsertLines(s.logicalLines, nStart, aligned.ubound());
  for (int i = 1; i <= aligned.ubound(); ++i) s.rawLines.set(nStart + i - 1, std::move(aligned[i]));
}

// A comment next to a label, fence lines included, moves to the left margin with it:
// the lines from pFirst to before pEnd hold the aligned block.
void priCommentsBesideLabelsToMargin(std::string* pFirst, std::string* pEnd) {
  const std::ptrdiff_t nCount = pEnd - pFirst;
  for (std::ptrdiff_t i = 0; i < nCount; ++i) {
    if (!pritfIsLabel(pFirst[i])) continue;
    for (const std::ptrdiff_t j : {i - 1, i + 1}) {
      if (j < 0 || j >= nCount) continue;
      std::string& sLine = pFirst[j];
      const std::string_view sBare = platform::trimLeftBlanks(sLine);
      if (!sBare.empty() && sBare.front() == '\'' && sBare.size() < sLine.size()) {
        sLine.erase(0, sLine.size() - sBare.size());
      }
    }
  }
}

// Tests compare blocks built in place with blocks resolved and aligned on copies.
bool tfBuildBlocksInPlace = true;

// A block whose lines can be built one by one from their prepared pieces, as resolving
// and aligning a copy would make them: no line goes by the replacements or draws a frame,
// and none nears what a line may hold. Made by pritfPlanBlock; not to be copied, as the
// values point into it.
struct BlockPlan {
  const PreparedBlock* prepared = nullptr;
  std::string sTab;
  KeywordValues values{};
  std::size_t nLongest = 0;  // of its lines and fences resolved
  int nLines = 0;            // fences included
  const std::string* pBeginTag = nullptr;
  const std::string* pEndTag = nullptr;
  // The lengths of the first lines, as measured when planned.
  static constexpr int kLengthsKept = 32;
  std::array<std::size_t, kLengthsKept> lengths;
};

// The length of line n (0 and nLines - 1 are the fences) once resolved.
std::size_t prinPlannedLength(const BlockPlan& plan, int n) {
  if (n == 0) return plan.pBeginTag->size() + 1;
  if (n == plan.nLines - 1) return plan.pEndTag->size() + 1;
  const PreparedLine& line = plan.prepared->lines[static_cast<std::size_t>(n) - 1];
  std::size_t nLength = line.nTextLength;
  for (const PreparedLine::Piece& piece : line.pieces) {
    if (piece.nKeyword >= 0)
      nLength += plan.values[static_cast<std::size_t>(piece.nKeyword)]->size();
  }
  return nLength;
}

bool pritfPlanBlock(const LineList& block, BlockPlan& plan) {
  if (!tfBuildBlocksInPlace || block.empty() || block.ubound() + 2 > kMaxLines) return false;
  const PreparedBlock& prepared = priPreparedBlock(block);
  if (!prepared.tfBuildable) return false;
  const SeriesState& s = state();
  plan.prepared = &prepared;
  plan.pBeginTag = &s.sBlockBeginTag;
  plan.pEndTag = &s.sBlockEndTag;
  plan.sTab.assign(static_cast<std::size_t>(s.nTabWidth), ' ');
  plan.values = priKeywordValues(plan.sTab);
  for (std::uint32_t nLeft = prepared.nKeywords; nLeft != 0; nLeft &= nLeft - 1) {
    const auto k = static_cast<std::size_t>(std::countr_zero(nLeft));
    if (plan.values[k]->find('%') != std::string::npos) return false;
  }
  plan.nLines = block.ubound() + 2;
  constexpr auto nMaxLength = static_cast<std::size_t>(kMaxTextLength);
  for (int n = 0; n < plan.nLines; ++n) {
    const std::size_t nLength = prinPlannedLength(plan, n);
    if (n < BlockPlan::kLengthsKept) plan.lengths[static_cast<std::size_t>(n)] = nLength;
    plan.nLongest = std::max(plan.nLongest, nLength);
    // The joining bounds a line by its template text and its values.
    const bool tfFence = n == 0 || n == plan.nLines - 1;
    const std::size_t nBound =
        tfFence ? nLength
                : block[n].size() + nLength -
                      prepared.lines[static_cast<std::size_t>(n) - 1].nTextLength;
    if (nBound > nMaxLength) return false;
  }
  return true;
}

// Line n of the planned block; unless nIndent is 0, aligned: empty lines stay empty,
// labels go to the left margin, other lines take nIndent blanks.
std::string prisPlannedLine(const BlockPlan& plan, int n, std::size_t nIndent) {
  const std::size_t nLength = n < BlockPlan::kLengthsKept
                                  ? plan.lengths[static_cast<std::size_t>(n)]
                                  : prinPlannedLength(plan, n);
  if (nLength == 0) return {};
  // Made at its length with the indentation's blanks, then filled in place.
  std::string sLine(nIndent + nLength, ' ');
  char* pTo = sLine.data() + nIndent;
  const auto put = [&pTo](std::string_view sText) {
    if (sText.empty()) return;
    std::memcpy(pTo, sText.data(), sText.size());
    pTo += sText.size();
  };
  if (n == 0 || n == plan.nLines - 1) {
    *pTo++ = '\'';
    put(n == 0 ? *plan.pBeginTag : *plan.pEndTag);
  } else {
    for (const PreparedLine::Piece& piece :
         plan.prepared->lines[static_cast<std::size_t>(n) - 1].pieces) {
      put(piece.sText);
      if (piece.nKeyword >= 0) put(*plan.values[static_cast<std::size_t>(piece.nKeyword)]);
    }
  }
  if (pritfIsLabel(sLine)) sLine.erase(0, sLine.size() - platform::trimLeftBlanks(sLine).size());
  return sLine;
}

// The planned block resolved and fenced, as priResolveKeywords makes it.
void priBuildResolved(const BlockPlan& plan, LineList& resolved) {
  resolved.clear();
  resolved.reserve(plan.nLines);
  for (int n = 0; n < plan.nLines; ++n) resolved.append(prisPlannedLine(plan, n, 0));
}

// Resolves the block and inserts it before line nAt, aligned to the lines around it.
// A planned block is built straight into the chunk's lines.
void priInsertBlockAt(const LineList& block, int nAt) {
  const auto nIndentation = [nAt] { return prinBlockIndentation(nAt - 1, nAt); };
  BlockPlan plan;
  if (pritfPlanBlock(block, plan)) {
    const int nIndent = nIndentation();
    if (nIndent >= 0 && static_cast<std::size_t>(nIndent) + plan.nLongest <= kMaxPhysicalLine) {
      SeriesState& s = state();
      int nStart = nAt;
      list_InsertLines(s.rawLines, nStart, plan.nLines);
      nStart = nAt;
      list_InsertLines(s.logicalLines, nStart, plan.nLines);
      for (int n = 0; n < plan.nLines; ++n) {
        s.rawLines[nStart + n] = prisPlannedLine(plan, n, static_cast<std::size_t>(nIndent));
      }
      std::string* pFirst = &s.rawLines[nStart];
      priCommentsBesideLabelsToMargin(pFirst, pFirst + plan.nLines);
      return;
    }
  }
  LineList resolved = block;
  priResolveBlockKeywords(resolved);
  if (resolved.empty()) return;
  LineList aligned;
  priAlignBlock(resolved, aligned, nIndentation());
  priInsertAligned(aligned, nAt);
}

bool pritfHoldsPercent(const std::string& sValue) {
  return sValue.find('%') != std::string::npos;
}

bool pritfAnyHoldsPercent(const ProcedureAttribs& a) {
  return pritfHoldsPercent(a.sProcID) || pritfHoldsPercent(a.sProcIDTrue) ||
         pritfHoldsPercent(a.sProcType) || pritfHoldsPercent(a.sArgName) ||
         pritfHoldsPercent(a.sArgOrd) || pritfHoldsPercent(a.sProcRVName) ||
         pritfHoldsPercent(a.sProcRVOrd);
}

// The argument expressions that the keywords take.
unsigned prinExpressions(std::uint32_t nKeywords) {
  unsigned nExpressions = 0;
  if ((nKeywords & kKeywordBit[kArgName]) != 0) nExpressions |= kExprArgName;
  if ((nKeywords & kKeywordBit[kArgOrd]) != 0) nExpressions |= kExprArgOrd;
  if ((nKeywords & kKeywordBit[kProcRVName]) != 0) nExpressions |= kExprRVName;
  if ((nKeywords & kKeywordBit[kProcRVOrd]) != 0) nExpressions |= kExprRVOrd;
  return nExpressions;
}

// The procedure raises errors for its caller itself: its trap may pass them on.
bool pritfRaisesErrors() {
  static const platform::CaselessFinder errRaise("Err.Raise");
  for (const std::string& sLine : state().logicalLines) {
    if (errRaise.find(sLine) == std::string::npos) continue;
    bool tfInString = false;
    for (std::size_t i = 0; i < sLine.size(); ++i) {
      if (sLine[i] == '"') tfInString = !tfInString;
      if (!tfInString && tfStartsWithNoCase(std::string_view(sLine).substr(i), "Err.Raise") &&
          (i == 0 || sLine[i - 1] == ' ' || sLine[i - 1] == ':')) {
        return true;
      }
    }
  }
  return false;
}

// An event procedure: VB calls it (cmdOK_Click, Class_Terminate, mobjTimer_Tick), so
// no code of the program would see an error it raised. Told by its form: a Sub that is
// not Public or Friend and whose name joins object and event with "_".
bool pritfEventProcedure(const ProcedureAttribs& attribs) {
  const std::string& sDeclaration = state().logicalLines[1];
  return attribs.sProcType == "Sub" && attribs.sProcIDTrue.find('_') != std::string::npos &&
         !tfStartsWithNoCase(sDeclaration, "Public ") &&
         !tfStartsWithNoCase(sDeclaration, "Friend ");
}

// VB keeps a member's attribute lines directly behind its declaration; the begin block
// must not come between them.
int prinBeginBlockPosition() {
  const LineList& logical = state().logicalLines;
  int nAt = 2;
  while (nAt <= logical.ubound() && tfStartsWithNoCase(logical[nAt], "Attribute ")) ++nAt;
  return nAt;
}

// Puts the exit block before every exit statement, building the chunk anew in one pass
// (after an error the chunk stays as it was); each line's indentation measured in turn.
void priInsertExitBlocksLineByLine(const LineList& exitBlock) {
  SeriesState& s = state();
  bool tfAnyExit = false;
  for (int i = 1; i <= s.logicalLines.ubound() && !tfAnyExit; ++i) {
    tfAnyExit = procedure_tfFoundExitOfProcedure(s.logicalLines[i]);
  }
  if (!tfAnyExit) return;
  bool tfResolved = false;
  LineList resolved;
  ChunkRebuild rebuild;
  int nIndentAbove = 0;
  for (int i = 1; i <= s.rawLines.ubound(); ++i) {
    if (procedure_tfFoundExitOfProcedure(s.logicalLines[i])) {
      if (!tfResolved) {
        resolved = exitBlock;
        priResolveBlockKeywords(resolved);
      }
      tfResolved = true;
      LineList aligned;
      priAlignBlock(resolved, aligned,
                    std::max<int>(nIndentAbove, prinCountLeadingSpaces(s.rawLines[i])));
      for (std::string& sLine : aligned) {
        if (!tfIsBlank(sLine)) nIndentAbove = prinCountLeadingSpaces(sLine);
        rebuild.add(std::move(sLine), {});
      }
    }
    if (!tfIsBlank(s.rawLines[i])) nIndentAbove = prinCountLeadingSpaces(s.rawLines[i]);
    rebuild.keep(i);
  }
  rebuild.commit();
}

// Tests compare the two ways of inserting exit blocks.
bool tfExitBlocksLineByLine = false;

// A line whose indentation might pass what the measure can report without an error.
bool pritfIndentMayOverflow(std::size_t nLength) {
  const auto nTabWidth = static_cast<std::size_t>(std::max<int>(state().nTabWidth, 1));
  return nLength * nTabWidth > static_cast<std::size_t>(kMaxTextLength);
}

// What priInsertExitBlocksLineByLine gives, measuring only the lines next to the exits:
// the nearest code line above an exit is always a line of the chunk, since each block
// goes directly before an exit line. Chunks where a measure could fail (and write its
// error) go line by line, so that every error comes as before.
void priInsertExitBlocks(const LineList& exitBlock) {
  SeriesState& s = state();
  LineList& raw = s.rawLines;
  LineList& logical = s.logicalLines;
  std::vector<int> exits;
  exits.reserve(8);
  for (int i = 1; i <= logical.ubound(); ++i) {
    const std::size_t nLength = logical[i].size();  // "Exit Sub", "Exit Function" ...
    if ((nLength == 8 || nLength == 13) && procedure_tfFoundExitOfProcedure(logical[i])) {
      exits.push_back(i);
    }
  }
  if (exits.empty()) return;
  bool tfLineByLine = tfExitBlocksLineByLine || raw.ubound() != logical.ubound();
  std::size_t nLongest = 0;
  for (const std::string& sLine : raw) nLongest = std::max(nLongest, sLine.size());
  tfLineByLine = tfLineByLine || pritfIndentMayOverflow(nLongest);
  for (const int nExit : exits) tfLineByLine = tfLineByLine || tfIsBlank(raw[nExit]);
  if (tfLineByLine) {
    priInsertExitBlocksLineByLine(exitBlock);
    return;
  }
  BlockPlan plan;
  const bool tfPlanned = pritfPlanBlock(exitBlock, plan);
  LineList resolved;  // made only for exits that the plan cannot take
  bool tfResolved = !tfPlanned;
  if (!tfPlanned) {
    resolved = exitBlock;
    priResolveBlockKeywords(resolved);
  }
  // The aligned blocks one after another; blockEnds[k] is where exit k's block ends.
  std::vector<std::string> added;
  added.reserve(exits.size() * static_cast<std::size_t>(exitBlock.ubound() + 2));
  std::vector<std::size_t> blockEnds(exits.size());
  LineList aligned;
  int nAdded = 0;
  for (std::size_t k = 0; k < exits.size(); ++k) {
    const int nExit = exits[k];
    // Where the rebuild would have run out of lines before this exit.
    if (nExit - 1 + nAdded > kMaxLines) vb::raise(vb::kErrOverflow);
    int nIndentAbove = 0;
    for (int j = nExit - 1; j >= 1; --j) {
      if (tfIsBlank(raw[j])) continue;
      nIndentAbove = prinCountLeadingSpaces(raw[j]);
      break;
    }
    const int nIndent = std::max<int>(nIndentAbove, prinCountLeadingSpaces(raw[nExit]));
    const std::size_t nFirst = added.size();
    if (tfPlanned && nIndent >= 0 &&
        static_cast<std::size_t>(nIndent) + plan.nLongest <= kMaxPhysicalLine) {
      for (int n = 0; n < plan.nLines; ++n) {
        added.push_back(prisPlannedLine(plan, n, static_cast<std::size_t>(nIndent)));
      }
      priCommentsBesideLabelsToMargin(added.data() + nFirst, added.data() + added.size());
    } else {
      if (!tfResolved) priBuildResolved(plan, resolved);
      tfResolved = true;
      priAlignBlock(resolved, aligned, nIndent);
      for (std::string& sLine : aligned) added.push_back(std::move(sLine));
    }
    for (std::size_t n = nFirst; n < added.size(); ++n) {
      const std::string& sLine = added[n];
      if (pritfIndentMayOverflow(sLine.size()) && !tfIsBlank(sLine)) {
        (void)prinCountLeadingSpaces(sLine);
      }
    }
    blockEnds[k] = added.size();
    nAdded += static_cast<int>(added.size() - nFirst);
  }
  const int nCount = raw.ubound();
  if (nCount + nAdded > kMaxLines) vb::raise(vb::kErrOverflow);
  // Room first, so that nothing fails once lines move; then each line moves once, from
  // the last, to where it ends up, and each block goes in before its exit.
  raw.reserve(nCount + nAdded);
  logical.reserve(nCount + nAdded);
  raw.resize(nCount + nAdded);
  logical.resize(nCount + nAdded);
  const auto rawAt = raw.begin() - 1;  // rawAt[i] is line i; all in range from here on
  const auto logicalAt = logical.begin() - 1;
  int nTo = nCount + nAdded;
  std::size_t k = exits.size();
  for (int i = nCount; k > 0 && nTo > i; --i) {  // an empty block moves nothing
    rawAt[nTo] = std::move(rawAt[i]);
    logicalAt[nTo] = std::move(logicalAt[i]);
    --nTo;
    if (exits[k - 1] != i) continue;
    --k;
    const std::size_t nBegin = k == 0 ? 0 : blockEnds[k - 1];
    for (std::size_t j = blockEnds[k]; j > nBegin; --j) {
      rawAt[nTo] = std::move(added[j - 1]);
      logicalAt[nTo].clear();
      --nTo;
    }
  }
}

// What inserting the begin block before line nBeginAt (none when nBeginAt is 0), then the
// end block and then the exit blocks gives, with every block planned and laid out first
// and each line of the chunk moved once, to where it ends up. False, with the chunk as it
// was, where a block cannot be planned or a step could fail (a measure, a count): the
// steps then go in turn.
bool pritfInsertBlocksTogether(const LineList& beginBlock, int nBeginAt, const LineList& endBlock,
                               const LineList& exitBlock) {
  SeriesState& s = state();
  LineList& raw = s.rawLines;
  LineList& logical = s.logicalLines;
  const int nCount = raw.ubound();
  if (tfExitBlocksLineByLine || nCount != logical.ubound() || nBeginAt > nCount) return false;
  std::size_t nLongest = kMaxPhysicalLine;  // no block line is longer
  for (const std::string& sLine : raw) nLongest = std::max(nLongest, sLine.size());
  if (pritfIndentMayOverflow(nLongest)) return false;
  const bool tfBegin = nBeginAt > 0 && !beginBlock.empty();
  // Blocks in the order they stand: each before line nBefore, its lines from nFirst to
  // before nEnd in added.
  struct Insert {
    int nBefore;
    std::size_t nFirst;
    std::size_t nEnd;
  };
  std::vector<int> exits;
  exits.reserve(8);
  int nAt = 0;
  for (const std::string& sLogical : logical) {
    ++nAt;
    const std::size_t nLength = sLogical.size();  // "Exit Sub", "Exit Function" ...
    if ((nLength == 8 || nLength == 13) && procedure_tfFoundExitOfProcedure(sLogical)) {
      if (tfIsBlank(raw[nAt])) return false;
      exits.push_back(nAt);
    }
  }
  std::vector<Insert> inserts;
  inserts.reserve(exits.size() + 2);
  std::vector<std::string> added;
  added.reserve(static_cast<std::size_t>(beginBlock.ubound() + endBlock.ubound() + 4) +
                exits.size() * static_cast<std::size_t>(exitBlock.ubound() + 2));
  // Builds the planned block at the indentation; false where it would not fit.
  const auto add = [&added, &inserts](const BlockPlan& plan, int nBefore, int nIndent) {
    if (nIndent < 0 || static_cast<std::size_t>(nIndent) + plan.nLongest > kMaxPhysicalLine)
      return false;
    const std::size_t nFirst = added.size();
    for (int n = 0; n < plan.nLines; ++n) {
      added.push_back(prisPlannedLine(plan, n, static_cast<std::size_t>(nIndent)));
    }
    priCommentsBesideLabelsToMargin(added.data() + nFirst, added.data() + added.size());
    inserts.push_back({nBefore, nFirst, added.size()});
    return true;
  };
  // The indentation of the nearest line above line nLine once the begin block is in.
  const auto indentAbove = [&](int nLine, bool tfSkipLabels) -> int {
    const auto tfSkip = [tfSkipLabels](const std::string& sLine) {
      return tfIsBlank(sLine) || (tfSkipLabels && pritfOnlyLabel(sLine));
    };
    for (int i = nLine; i >= 1; --i) {
      if (i < nLine && !tfSkip(raw[i])) return prinCountLeadingSpaces(raw[i]);
      if (tfBegin && i == nBeginAt) {  // the begin block stands right above line i
        for (std::size_t n = inserts.front().nEnd; n > inserts.front().nFirst; --n) {
          if (!tfSkip(added[n - 1])) return prinCountLeadingSpaces(added[n - 1]);
        }
      }
    }
    return 0;
  };
  // Each plan is used up before the next is made: making one may move the others' blocks.
  if (tfBegin) {
    BlockPlan plan;
    if (!pritfPlanBlock(beginBlock, plan) ||
        !add(plan, nBeginAt, prinBlockIndentation(nBeginAt - 1, nBeginAt))) {
      return false;
    }
  }
  if (!exits.empty() && !exitBlock.empty()) {
    BlockPlan plan;
    if (!pritfPlanBlock(exitBlock, plan)) return false;
    int nIndentBefore = -1;
    for (const int nExit : exits) {
      const int nIndent =
          std::max<int>(indentAbove(nExit, false), prinCountLeadingSpaces(raw[nExit]));
      if (nIndent != nIndentBefore) {
        if (!add(plan, nExit, nIndent)) return false;
        nIndentBefore = nIndent;
        continue;
      }
      // At the indentation of the exit before, the block comes out as that one did.
      const Insert before = inserts.back();
      for (std::size_t n = before.nFirst; n < before.nEnd; ++n) added.push_back(added[n]);
      inserts.push_back({nExit, before.nEnd, added.size()});
    }
  }
  if (!endBlock.empty() && procedure_tfFoundEndOfProcedure(logical[nCount])) {
    BlockPlan plan;
    const int nBelow = tfIsBlank(raw[nCount]) ? 0 : prinCountLeadingSpaces(raw[nCount]);
    if (!pritfPlanBlock(endBlock, plan) ||
        !add(plan, nCount, std::max<int>(indentAbove(nCount, true), nBelow))) {
      return false;
    }
  }
  if (added.empty()) return true;
  const int nTotal = nCount + static_cast<int>(added.size());
  if (nTotal > kMaxLines) return false;
  // In the order of the lines, as the exit blocks and the end block already are: the begin
  // block moves behind the exit blocks that stand above its line, before all others.
  if (tfBegin) {
    const auto behind = std::find_if(inserts.begin() + 1, inserts.end(),
                                     [nBeginAt](const Insert& i) { return i.nBefore >= nBeginAt; });
    std::rotate(inserts.begin(), inserts.begin() + 1, behind);
  }
  // Room first, so that nothing fails once lines move.
  raw.reserve(nTotal);
  logical.reserve(nTotal);
  raw.resize(nTotal);
  logical.resize(nTotal);
  const auto rawAt = raw.begin() - 1;  // rawAt[i] is line i; all in range from here on
  const auto logicalAt = logical.begin() - 1;
  int nTo = nTotal;
  std::size_t k = inserts.size();
  for (int i = nCount; nTo > i; --i) {
    rawAt[nTo] = std::move(rawAt[i]);
    logicalAt[nTo] = std::move(logicalAt[i]);
    --nTo;
    for (; k > 0 && inserts[k - 1].nBefore == i; --k) {
      for (std::size_t n = inserts[k - 1].nEnd; n > inserts[k - 1].nFirst; --n) {
        rawAt[nTo] = std::move(added[n - 1]);
        logicalAt[nTo].clear();
        --nTo;
      }
    }
  }
  return true;
}

// The block's keywords resolved, its labels at the left margin, its frames drawn and its
// fences around it. Unless tfPrepared, every line goes by the replacements; nJoined counts
// the lines joined from prepared pieces.
void priResolveKeywords(LineList& block, bool tfPrepared, int& nJoined) {
  rigerr::guard(kModule, "priResolveBlockKeywords", [&] {
    const std::string sTab(static_cast<std::size_t>(state().nTabWidth), ' ');
    const KeywordValues values = priKeywordValues(sTab);
    std::uint32_t nValuesWithPercent = 0;
    for (std::size_t k = 0; k < kKeywordCount; ++k) {
      if (values[k]->find('%') != std::string::npos) nValuesWithPercent |= std::uint32_t{1} << k;
    }
    const PreparedBlock& prepared = priPreparedBlock(block);  // made also when not used
    for (int i = 1; i <= block.ubound(); ++i) {
      std::string& sLine = block[i];
      const PreparedLine& line = prepared.lines[static_cast<std::size_t>(i) - 1];
      if (tfPrepared && pritfJoinPrepared(line, values, nValuesWithPercent, sLine)) {
        ++nJoined;
      } else {
        priReplaceKeywords(sLine, values);
      }
      if (pritfIsLabel(sLine)) {
        sLine.erase(0, sLine.size() - platform::trimLeftBlanks(sLine).size());
      }
    }
    priDrawFrames(block);
    if (block.empty()) return;
    std::string sBeginFence = "'" + state().sBlockBeginTag;
    std::string sEndFence = "'" + state().sBlockEndTag;
    constexpr auto nMaxLength = static_cast<std::size_t>(kMaxTextLength);
    const bool tfFits = std::all_of(block.begin(), block.end(), [](const std::string& sLine) {
      return sLine.size() <= static_cast<std::size_t>(kMaxTextLength);
    });
    if (tfFits && block.ubound() + 2 <= kMaxLines && sBeginFence.size() <= nMaxLength &&
        sEndFence.size() <= nMaxLength) {
      // Nothing below can fail: the lines move down one place in one go.
      const int nCount = block.ubound();
      block.resize(nCount + 2);
      std::move_backward(block.begin(), block.begin() + nCount, block.begin() + nCount + 1);
      block[1] = std::move(sBeginFence);
      block[nCount + 2] = std::move(sEndFence);
      return;
    }
    int nAt = 1;
    list_InsertLines(block, nAt, 1);
    block.set(1, std::move(sBeginFence));
    block.append(std::move(sEndFence));
  });
}

}  // namespace

void priFindBlockEndPoints(int nStart, int& nFirst, int& nLast) {
  nFirst = 0;
  nLast = 0;
  rigerr::guard(kModule, "priFindBlockEndPoints", [&] { priFindBlockEnds(nStart, nFirst, nLast); });
}

void priRemoveBlocks_Procedure(bool tfMerge) {
  rigerr::guard(kModule, "priRemoveBlocks_Procedure", [&] { priRemoveBlocks(tfMerge, false); });
}

void priRemoveBlocks_Declarations(bool tfMerge) {
  rigerr::guard(kModule, "priRemoveBlocks_Declarations", [&] {
    priRemoveBlocks(tfMerge, true);
    (void)prinTidyDeclarationsEnd(prinDeclarationsEnd());
  });
}

std::string sMergedMark() {
  return "'Merged " + state().sBlockBeginTag;
}

void priResolveBlockKeywords(LineList& block) {
  int nJoined = 0;
  priResolveKeywords(block, true, nJoined);
}

std::uint32_t prinTemplateKeywords() {
  LineList declarations;
  templatedef_GetBlocks_Declarations(declarations);
  std::uint32_t nKeywords = priPreparedBlock(declarations).nKeywords;
  for (const bool tfAlt : {false, true}) {
    const ProcedureBlockRefs blocks = templatedef_ProcedureBlocks(tfAlt);
    for (const LineList* block : {&blocks.begin, &blocks.exit, &blocks.end}) {
      nKeywords |= priPreparedBlock(*block).nKeywords;
    }
  }
  return nKeywords;
}

void priAlignBlock(const LineList& block, LineList& aligned, int nIndentation) {
  aligned.clear();
  rigerr::guard(kModule, "priAlignBlock", [&] {
    const auto nIndent = static_cast<std::size_t>(nIndentation);
    aligned.reserve(block.ubound());
    for (const std::string& sLine : block) {
      if (sLine.empty() || pritfIsLabel(sLine)) {
        aligned.append(sLine);
      } else {
        std::string sIndented;
        sIndented.reserve(nIndent + sLine.size());
        sIndented.append(nIndent, ' ').append(sLine);
        priAppendContinued(aligned, std::move(sIndented));
      }
    }
    if (!aligned.empty()) {
      priCommentsBesideLabelsToMargin(&aligned[1], &aligned[1] + aligned.ubound());
    }
  });
}

void priInsertBlocks_Declarations(LineList block) {
  rigerr::guard(kModule, "priInsertBlocks_Declarations", [&] {
    const int nAt = prinTidyDeclarationsEnd(prinDeclarationsEnd());
    const int nCountBefore = state().rawLines.ubound();
    priInsertBlockAt(block, nAt);
    const int nBehind = nAt + state().rawLines.ubound() - nCountBefore;
    if (nBehind == nAt) return;
    if (nBehind > state().rawLines.ubound() || !tfIsBlank(state().rawLines[nBehind])) {
      priInsertEmptyLine(nBehind);
    }
  });
}

void priInsertBlocks_Procedure(const LineList& beginBlock, const LineList& exitBlock,
                               const LineList& endBlock) {
  rigerr::guard(kModule, "priInsertBlocks_Procedure", [&] {
    SeriesState& s = state();
    if (s.rawLines.empty()) return;
    // Only values that some block takes are worked out. A value holding "%" may bring in
    // any keyword, so then all are.
    std::uint32_t nKeywords = s.nTemplateKeywords;
    if (pritfHoldsPercent(s.sModuleID) || pritfHoldsPercent(s.sModuleType))
      nKeywords = kAllKeywords;
    ProcedureAttribs attribs;
    priGetProcedureAttribs(s.logicalLines[1], attribs, prinExpressions(nKeywords));
    if (!attribs.sProcID.empty() && prinExpressions(nKeywords) != kAllExpressions &&
        pritfAnyHoldsPercent(attribs)) {
      nKeywords = kAllKeywords;
      priGetProcedureAttribs(s.logicalLines[1], attribs);
    }
    const bool tfBegin = !attribs.sProcID.empty();
    if (tfBegin) {
      s.attribs = std::move(attribs);
      if ((nKeywords & kKeywordBit[kProcRaises]) != 0) {
        s.sProcRaises = pritfRaisesErrors() ? "True" : "False";
      }
      s.sProcEvent = pritfEventProcedure(s.attribs) ? "True" : "False";
    }
    const int nBeginAt = tfBegin ? prinBeginBlockPosition() : 0;
    if (pritfInsertBlocksTogether(beginBlock, nBeginAt, endBlock, exitBlock)) return;
    if (tfBegin) priInsertBlockAt(beginBlock, nBeginAt);
    const int nLast = s.logicalLines.ubound();
    if (procedure_tfFoundEndOfProcedure(s.logicalLines[nLast])) {
      priInsertBlockAt(endBlock, nLast);
    }
    priInsertExitBlocks(exitBlock);
  });
}

}  // namespace rigproc

LineList procedure_ResolveBlockForTesting(const LineList& block, bool tfPrepared, int& nJoined) {
  LineList resolved = block;
  nJoined = 0;
  rigproc::priResolveKeywords(resolved, tfPrepared, nJoined);
  return resolved;
}

void procedure_SetExitBlocksLineByLineForTesting(bool tfLineByLine) {
  rigproc::tfExitBlocksLineByLine = tfLineByLine;
}

void procedure_SetBlocksBuiltInPlaceForTesting(bool tfInPlace) {
  rigproc::tfBuildBlocksInPlace = tfInPlace;
}
