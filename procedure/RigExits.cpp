// Re-coding of exits that share their line with other code, so that each exit stands
// alone on a line and can get its exit block. The re-coded lines keep their meaning:
// a single-line If becomes a block If, statements before an exit move onto a line of
// their own, a line label stays a label.

#include <string>
#include <string_view>
#include <utility>

#include "log/modRigLog.h"
#include "platform/Text.h"
#include "procedure/InLineExit.h"
#include "procedure/RigProcedureState.h"
#include "rigerr/ProcScope.h"
#include "support/modTextUtil.h"

namespace rigproc {
namespace {

// New lines of one re-coded statement, raw and logical.
struct Recoded {
  LineList raw;
  LineList logical;
  void add(std::string sRaw) {
    logical.append(sLogicalLineOf(sRaw));
    raw.append(std::move(sRaw));
  }
  void addEndIf(int nIndent) {
    raw.append(std::string(static_cast<std::size_t>(nIndent), ' ') + "End If");
    logical.append("End If");
  }
};

// The exit's keywords end the line's code and something stands before them.
bool pritfCandidate(const std::string& sLogical, std::string& sWordBefore) {
  if (platform::findNoCase(sLogical, "Exit ") == std::string::npos) return false;
  bool tfInside = false;
  for (const char* sExit : {"Exit Sub", "Exit Function", "Exit Property"}) {
    const std::size_t nPos = platform::findNoCase(sLogical, sExit);
    if (nPos != std::string::npos && nPos > 0) tfInside = true;
  }
  if (!tfInside) return false;
  LineList words;
  text_Split(sLogical, " ", words);
  const int n = words.ubound();
  if (n <= 2 || !procedure_tfFoundExitOfProcedure(words[n - 1] + " " + words[n])) return false;
  sWordBefore = words[n - 2];
  return true;
}

// Trailing blanks, tabs and line ends go, and a continuation mark left dangling with them.
std::string prisTrimPieceEnd(std::string s) {
  for (;;) {
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
      s.pop_back();
    }
    const std::size_t n = s.size();
    if (n < 2 || s[n - 1] != '_' || (s[n - 2] != ' ' && s[n - 2] != '\t')) return s;
    s.pop_back();
  }
}

std::string prisPiece(const std::string& sRaw, TextRange range) {
  return sRaw.substr(range.nBegin, range.nEnd - range.nBegin);
}

std::string prisIndent(int nColumns) {
  return std::string(static_cast<std::size_t>(nColumns), ' ');
}

// Statements before the exit on the exit's own level: "a: b: Exit Sub" keeps "a: b" on
// the line and puts the exit below; a lone label keeps its colon.
void priSplitMultiStatement(const std::string& sRaw, const InLineExit& p, int n, Recoded& out) {
  if (p.tfLabel && p.levels[0].empty()) {
    out.add(sRaw.substr(0, p.nLabelEnd));
  } else {
    std::string sKept = prisTrimPieceEnd(sRaw.substr(0, p.nExitBegin));
    if (!sKept.empty() && sKept.back() == ':') sKept.pop_back();
    out.add(sKept);
  }
  out.add(prisIndent(n) + sRaw.substr(p.nExitBegin));
}

// Single-line Ifs become block Ifs, nested as they were; the statements inside each Then
// part go one to a line; statements before the first If stay together on the first line.
void priSplitInLineIf(const std::string& sRaw, const InLineExit& p, int n, Recoded& out) {
  const int nTab = state().nTabWidth;
  const auto& top = p.levels[0];
  if (top.empty()) {
    out.add(prisTrimPieceEnd(sRaw.substr(0, p.ifs[0].nEnd)));
  } else {
    out.add(sRaw.substr(0, top.back().nEnd));
    out.add(prisIndent(n) + prisPiece(sRaw, p.ifs[0]));
  }
  const int nDepth = static_cast<int>(p.ifs.size());
  for (int k = 1; k <= nDepth; ++k) {
    const std::string sIndent = prisIndent(n + k * nTab);
    for (const TextRange& statement : p.levels[static_cast<std::size_t>(k)]) {
      out.add(sIndent + prisPiece(sRaw, statement));
    }
    if (k < nDepth) out.add(sIndent + prisPiece(sRaw, p.ifs[static_cast<std::size_t>(k)]));
  }
  out.add(prisIndent(n + nDepth * nTab) + sRaw.substr(p.nExitBegin));
  for (int k = nDepth; k >= 1; --k) out.addEndIf(n + (k - 1) * nTab);
}

// The re-coded lines of one line, or false when it stays as it is.
bool pritfReCodeLine(const std::string& sRaw, const std::string& sLogical, Recoded& out) {
  std::string sWordBefore;
  if (!pritfCandidate(sLogical, sWordBefore)) return false;
  const bool tfThen = platform::equalsNoCase(sWordBefore, "Then");
  if (!tfThen && sWordBefore.back() != ':') return false;
  InLineExit parsed;
  if (!tfParseInLineExit(sRaw, parsed)) return false;
  const int n = prinCountLeadingSpaces(sRaw);
  if (parsed.ifs.empty()) {
    priSplitMultiStatement(sRaw, parsed, n, out);
    log_LogEvent_Note("        Recoded multi-statement line: " + sRaw);
  } else {
    priSplitInLineIf(sRaw, parsed, n, out);
    log_LogEvent_Note("        Recoded in-line If: " + sRaw);
  }
  return true;
}

}  // namespace

// Builds the chunk anew in one pass, from its first re-coded line on (most chunks have
// none); after an error the chunk stays as it was.
void priReCodeInLineExitStatements() {
  rigerr::guard(kModule, "priReCodeInLineExitStatements", [] {
    SeriesState& s = state();
    Recoded result;
    bool tfRebuilding = false;
    Recoded lines;
    for (int i = 1; i <= s.rawLines.ubound(); ++i) {
      lines.raw.clear();
      lines.logical.clear();
      if (pritfReCodeLine(s.rawLines[i], s.logicalLines[i], lines)) {
        for (int j = 1; !tfRebuilding && j < i; ++j) {
          result.raw.append(s.rawLines[j]);
          result.logical.append(s.logicalLines[j]);
        }
        tfRebuilding = true;
        for (int j = 1; j <= lines.raw.ubound(); ++j) {
          result.raw.append(std::move(lines.raw[j]));
          result.logical.append(std::move(lines.logical[j]));
        }
        continue;
      }
      if (!tfRebuilding) continue;
      result.raw.append(s.rawLines[i]);
      result.logical.append(s.logicalLines[i]);
    }
    if (!tfRebuilding) return;
    s.rawLines = std::move(result.raw);
    s.logicalLines = std::move(result.logical);
  });
}

}  // namespace rigproc
