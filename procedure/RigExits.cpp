// Re-coding of exits that share their line with other code, so that each exit stands
// alone on a line and can get its exit block. The re-coded lines keep their meaning:
// a single-line If becomes a block If, statements before an exit move onto a line of
// their own, a line label stays a label.

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  InLineExit parsed;  // the line's shape: kept with its room from line to line
  void add(std::string sRaw) {
    logical.append(sLogicalLineOf(sRaw));
    raw.append(std::move(sRaw));
  }
  void addEndIf(int nIndent) {
    raw.append(std::string(static_cast<std::size_t>(nIndent), ' ') + "End If");
    logical.append("End If");
  }
};

// Which exit keywords ("Exit Sub", "Exit Function", "Exit Property": 0, 1, 2) stand at
// nPos, where the line holds "Exit "; -1 for none.
int prinExitKind(std::string_view sLine, std::size_t nPos) {
  if (nPos == std::string_view::npos) return -1;
  const std::string_view sRest = sLine.substr(nPos + 5);
  int nKind = 0;
  for (const std::string_view sWord : {"Sub", "Function", "Property"}) {
    if (sRest.size() >= sWord.size() &&
        platform::equalsNoCase(sRest.substr(0, sWord.size()), sWord))
      return nKind;
    ++nKind;
  }
  return -1;
}

// Where "Exit " stands at or after nFrom, letter case aside, or npos. Its "x" is looked
// for first: few lines hold one.
std::size_t prinFindExit(std::string_view sLine, std::size_t nFrom) {
  for (std::size_t nX = platform::findAsciiLetterNoCase(sLine, 'x', nFrom + 1);
       nX != std::string_view::npos; nX = platform::findAsciiLetterNoCase(sLine, 'x', nX + 1)) {
    if ((sLine[nX - 1] | 0x20) == 'e' && platform::equalsNoCase(sLine.substr(nX - 1, 5), "Exit ")) {
      return nX - 1;
    }
  }
  return std::string_view::npos;
}

// Some exit keyword's first place in the line is behind its start: code stands before it.
// One walk over the line's "Exit " finds each keyword's first place, from nFirst, where the
// first exit keyword stands (those before it are no exit's).
bool pritfExitAfterStart(std::string_view sLine, std::size_t nFirst) {
  // The line's first exit keyword is the first of its kind.
  if (nFirst > 0) return true;
  bool tfSeen[3] = {false, false, false};
  for (std::size_t nPos = nFirst; nPos != std::string_view::npos;
       nPos = prinFindExit(sLine, nPos + 1)) {
    const int nKind = prinExitKind(sLine, nPos);
    if (nKind < 0 || tfSeen[nKind]) continue;
    if (nPos > 0) return true;
    tfSeen[nKind] = true;
  }
  return false;
}

// The line's last three words (runs of non-blanks, as a split at blanks gives them);
// false when it has fewer.
bool pritfLastThreeWords(std::string_view sLine, std::string_view (&words)[3]) {
  std::size_t nEnd = sLine.size();
  for (int k = 2; k >= 0; --k) {
    while (nEnd > 0 && sLine[nEnd - 1] == ' ') --nEnd;
    if (nEnd == 0) return false;
    std::size_t nBegin = nEnd;
    while (nBegin > 0 && sLine[nBegin - 1] != ' ') --nBegin;
    words[k] = sLine.substr(nBegin, nEnd - nBegin);
    nEnd = nBegin;
  }
  return true;
}

// The exit's keywords end the line's code and something stands before them.
bool pritfCandidate(const std::string& sLogical, std::size_t nFirstExit, std::string& sWordBefore) {
  if (!pritfExitAfterStart(sLogical, nFirstExit)) return false;
  text_CheckLength(sLogical);  // as a split of the line into words would
  std::string_view words[3];
  if (!pritfLastThreeWords(sLogical, words) || !platform::equalsNoCase(words[1], "Exit")) {
    return false;
  }
  const std::string_view sKind = words[2];
  if (!platform::equalsNoCase(sKind, "Sub") && !platform::equalsNoCase(sKind, "Function") &&
      !platform::equalsNoCase(sKind, "Property")) {
    return false;
  }
  sWordBefore = words[0];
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

std::string_view svPiece(const std::string& sRaw, TextRange range) {
  return std::string_view(sRaw).substr(range.nBegin, range.nEnd - range.nBegin);
}

std::string_view svFrom(const std::string& sRaw, std::size_t nBegin) {
  return std::string_view(sRaw).substr(nBegin);
}

// The text behind nColumns blanks, made at once.
std::string prisIndented(int nColumns, std::string_view sText) {
  std::string s;
  s.reserve(static_cast<std::size_t>(nColumns) + sText.size());
  s.append(static_cast<std::size_t>(nColumns), ' ').append(sText);
  return s;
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
  out.add(prisIndented(n, svFrom(sRaw, p.nExitBegin)));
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
    out.add(prisIndented(n, svPiece(sRaw, p.ifs[0])));
  }
  const int nDepth = static_cast<int>(p.ifs.size());
  for (int k = 1; k <= nDepth; ++k) {
    const int nIndent = n + k * nTab;
    for (const TextRange& statement : p.levels[static_cast<std::size_t>(k)]) {
      out.add(prisIndented(nIndent, svPiece(sRaw, statement)));
    }
    if (k < nDepth)
      out.add(prisIndented(nIndent, svPiece(sRaw, p.ifs[static_cast<std::size_t>(k)])));
  }
  out.add(prisIndented(n + nDepth * nTab, svFrom(sRaw, p.nExitBegin)));
  for (int k = nDepth; k >= 1; --k) out.addEndIf(n + (k - 1) * nTab);
}

// A plain exit behind a line number ("30 Exit Sub"): a GoTo 30 must run the exit block
// too, so the number keeps a line of its own above it.
bool pritfNumberedExit(const std::string& sRaw, const std::string& sLogical) {
  if (!procedure_tfFoundExitOfProcedure(sLogical)) return false;
  const std::string_view sCode = platform::trimLeftBlanks(sRaw);
  return !sCode.empty() && sCode.front() >= '0' && sCode.front() <= '9';
}

// The column at which the text at nPos stands, tabs counted as the tab width.
int prinColumnOf(const std::string& sRaw, std::size_t nPos) {
  int nColumn = 0;
  for (std::size_t i = 0; i < nPos && i < sRaw.size(); ++i) {
    nColumn += sRaw[i] == '\t' ? state().nTabWidth : 1;
  }
  return nColumn;
}

// An exit that ends its line's code: the shapes of single-line Ifs without Else and of
// statements joined by ":".
bool pritfReCodeSimple(const std::string& sRaw, const std::string& sLogical, std::size_t nFirstExit,
                       Recoded& out, std::vector<std::string>& notes) {
  std::string sWordBefore;
  const bool tfNumbered = pritfNumberedExit(sRaw, sLogical);
  if (!tfNumbered && !pritfCandidate(sLogical, nFirstExit, sWordBefore)) return false;
  const bool tfThen = platform::equalsNoCase(sWordBefore, "Then");
  if (!tfNumbered && !tfThen && sWordBefore.back() != ':') return false;
  InLineExit& parsed = out.parsed;
  if (!tfParseInLineExit(sRaw, parsed)) return false;
  int n = prinCountLeadingSpaces(sRaw);
  if (tfNumbered) n = prinColumnOf(sRaw, parsed.nExitBegin);
  if (parsed.ifs.empty()) {
    priSplitMultiStatement(sRaw, parsed, n, out);
    notes.push_back("        Recoded multi-statement line: " + sRaw);
  } else {
    priSplitInLineIf(sRaw, parsed, n, out);
    notes.push_back("        Recoded in-line If: " + sRaw);
  }
  return true;
}

// The items of one level: at the top, runs of ordinary statements stay together on a line
// (as they were written); inside an If's parts each statement gets a line. An exit always
// stands alone, and each single-line If becomes a block If.
void priAddItems(const std::string& sRaw, const std::vector<LineItem>& items, int nIndent,
                 bool tfTop, Recoded& out) {
  const int nTab = state().nTabWidth;
  std::size_t nFrom = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const LineItem& item = items[i];
    if (item.tfIf) {
      out.add(prisIndented(nIndent, svPiece(sRaw, item.range)));
      priAddItems(sRaw, item.thenPart, nIndent + nTab, false, out);
      if (item.tfElse) {
        out.add(prisIndented(nIndent, "Else"));
        priAddItems(sRaw, item.elsePart, nIndent + nTab, false, out);
      }
      out.addEndIf(nIndent);
      nFrom = i + 1;
      continue;
    }
    const bool tfJoin =
        tfTop && !item.tfExit && i + 1 < items.size() && !items[i + 1].tfExit && !items[i + 1].tfIf;
    if (tfJoin) continue;
    const std::size_t nBegin = items[nFrom].range.nBegin;
    out.add(prisIndented(nIndent, std::string_view(sRaw).substr(nBegin, item.range.nEnd - nBegin)));
    nFrom = i + 1;
  }
}

// An exit in a single-line If with an Else part, or with code behind it on its line: the
// Ifs become block Ifs with their Else, and every exit stands alone on a line. Code
// behind an exit never runs, so it may as well stand on the next line.
bool pritfReCodeWithElse(const std::string& sRaw, Recoded& out, std::vector<std::string>& notes) {
  ExitWithElse p;
  if (!tfParseExitWithElse(sRaw, p)) return false;
  int n = prinCountLeadingSpaces(sRaw);
  if (p.nCodeBegin > 0) {
    out.add(prisTrimPieceEnd(sRaw.substr(0, p.nCodeBegin)));
    if (!p.tfLabelOnly) n = std::max(n, prinColumnOf(sRaw, p.items.front().range.nBegin));
  }
  priAddItems(sRaw, p.items, n, true, out);
  const std::string sComment = sRaw.substr(p.nCodeEnd);
  if (!tfIsBlank(sComment)) {
    const int nLast = out.raw.ubound();
    out.raw.set(nLast, out.raw[nLast] + sComment);
  }
  const bool tfIf =
      std::any_of(p.items.begin(), p.items.end(), [](const LineItem& item) { return item.tfIf; });
  notes.push_back(std::string(tfIf ? "        Recoded in-line If: "
                                   : "        Recoded multi-statement line: ") +
                  sRaw);
  return true;
}

// The pairs of each exit statement: a line that lacks some pair of each holds no exit.
const platform::BytePairs kExitPairs[] = {platform::BytePairs("exit sub"),
                                          platform::BytePairs("exit function"),
                                          platform::BytePairs("exit property")};

bool pritfMayHoldExit(const platform::BytePairs& pairs) {
  return std::any_of(std::begin(kExitPairs), std::end(kExitPairs),
                     [&pairs](const platform::BytePairs& exit) { return pairs.tfMayHold(exit); });
}

bool pritfAnyTrigger(const SeriesState& s) {
  return (s.skipTriggers && !s.skipTriggers->empty()) ||
         (s.altBlockTriggers && !s.altBlockTriggers->empty());
}

// Where the line's first exit keyword ("Exit Sub", "Exit Function", "Exit Property")
// stands, or npos.
std::size_t prinFirstExit(std::string_view sLogical) {
  for (std::size_t nPos = prinFindExit(sLogical, 0); nPos != std::string_view::npos;
       nPos = prinFindExit(sLogical, nPos + 1)) {
    if (prinExitKind(sLogical, nPos) >= 0) return nPos;
  }
  return std::string_view::npos;
}

// The re-coded lines of one line, or false when it stays as it is. Every shape that is
// re-coded holds an exit statement: a line without one is told at once.
bool pritfReCodeLine(const std::string& sRaw, const std::string& sLogical, Recoded& out,
                     std::vector<std::string>& notes) {
  const std::size_t nFirstExit = prinFirstExit(sLogical);
  if (nFirstExit == std::string_view::npos) return false;
  if (pritfReCodeSimple(sRaw, sLogical, nFirstExit, out, notes)) return true;
  return !procedure_tfFoundExitOfProcedure(sLogical) && pritfReCodeWithElse(sRaw, out, notes);
}

// The declaration keeps its line; statements behind it ("Sub F(): x = 1") move onto a
// line of their own, one step in, so the begin block can go between them.
bool pritfReCodeDeclaration(const std::string& sRaw, Recoded& out,
                            std::vector<std::string>& notes) {
  StatementLine parsed;
  if (!tfSplitStatements(sRaw, parsed) || parsed.statements.size() < 2) return false;
  out.add(prisTrimPieceEnd(sRaw.substr(0, parsed.statements[0].nEnd)));
  const int n = prinCountLeadingSpaces(sRaw) + state().nTabWidth;
  out.add(prisIndented(n, svFrom(sRaw, parsed.statements[1].nBegin)));
  notes.push_back("        Recoded declaration line: " + sRaw);
  return true;
}

// Without a colon a line holds one statement at most and no label: only a line number
// before it (its code opens with a digit) can then stand with it on the line.
bool pritfMayHoldMoreThanAStatement(std::string_view sRaw) {
  if (sRaw.find(':') != std::string_view::npos) return true;
  for (const char c : sRaw) {
    if (static_cast<unsigned char>(c) > ' ') return c >= '0' && c <= '9';
  }
  return false;
}

// The end line keeps only its End statement, at the declaration's indentation: a line number or
// label before it keeps its own line (GoTo and Resume to it still run the end block), and
// statements before it move onto a line of their own.
bool pritfReCodeEndLine(const std::string& sRaw, int nEndIndent, Recoded& out,
                        std::vector<std::string>& notes) {
  if (!pritfMayHoldMoreThanAStatement(sRaw)) return false;
  StatementLine parsed;
  if (!tfSplitStatements(sRaw, parsed) || parsed.statements.empty()) return false;
  const std::size_t nCount = parsed.statements.size();
  if (parsed.nCodeBegin == 0 && nCount < 2) return false;
  const TextRange& last = parsed.statements.back();
  const int n = nEndIndent;
  int nStatements = prinCountLeadingSpaces(sRaw);
  if (parsed.nCodeBegin > 0) {
    out.add(prisTrimPieceEnd(sRaw.substr(0, parsed.nCodeBegin)));
    nStatements = std::max(nStatements, prinColumnOf(sRaw, parsed.statements.front().nBegin));
  }
  if (nCount >= 2) {
    const std::size_t nFrom = parsed.statements.front().nBegin;
    const std::size_t nTo = parsed.statements[nCount - 2].nEnd;
    out.add(prisIndented(nStatements, prisTrimPieceEnd(sRaw.substr(nFrom, nTo - nFrom))));
  }
  out.add(prisIndented(n, svFrom(sRaw, last.nBegin)));
  notes.push_back("        Recoded end line: " + sRaw);
  return true;
}

}  // namespace

// The declaration first, so that the statements it held are re-coded like any others.
void priReCodeDeclaration(std::vector<std::string>& notes) {
  SeriesState& s = state();
  if (s.rawLines.empty()) return;
  const std::string& sLogical = s.logicalLines[1];
  // Statements behind the declaration need a colon between them: most lines are told by it.
  if (s.rawLines[1].find(':') == std::string::npos || !procedure_tfFoundBegOfProcedure(sLogical)) {
    return;
  }
  Recoded lines;
  if (!pritfReCodeDeclaration(s.rawLines[1], lines, notes)) return;
  for (int i = 2; i <= s.rawLines.ubound(); ++i) {
    lines.raw.append(s.rawLines[i]);
    lines.logical.append(s.logicalLines[i]);
  }
  s.rawLines = std::move(lines.raw);
  s.logicalLines = std::move(lines.logical);
}

// Few lines of a chunk are re-coded: each is replaced where it stands, the others stay as
// they are. After an error the chunk stays as it was. A chunk that would grow beyond the
// lists' limit fails (6 "Overflow") at the line that takes the re-coded chunk, counted from
// its start, past the limit; from where the lists can no longer take it, lines are only
// counted, so the lines before that one are still looked at and noted.
void priReCodeStatements(std::vector<std::string>& notes, ChunkEdits* undo, LinePairs* pairs) {
  if (pairs != nullptr) *pairs = LinePairs{};
  rigerr::guard(kModule, "priReCodeStatements", [&] {
    priReCodeDeclaration(notes);
    SeriesState& s = state();
    // The triggers look at each line's byte pairs later: made here, they tell at once most
    // of the lines that hold no exit.
    std::vector<platform::BytePairs>* const linePairs =
        pritfAnyTrigger(s) && pairs != nullptr ? &pairs->lines : nullptr;
    if (linePairs != nullptr) linePairs->reserve(static_cast<std::size_t>(s.logicalLines.ubound()));
    const int nLast = s.rawLines.ubound();
    const std::int16_t nIndent = nLast > 1 ? prinCountLeadingSpaces(s.rawLines[1]) : 0;
    ChunkEdits local;
    ChunkEdits& edits = undo != nullptr ? *undo : local;
    Recoded lines;  // one line's re-coded form, its room kept from line to line
    try {
      int nAdded = 0;      // lines the re-coded chunk has beyond the old one so far
      int nInPlace = 0;    // of these, those in the lists
      bool tfFits = true;  // the re-coded chunk fits in the lists
      for (int i = 1; i <= nLast; ++i) {
        if (!lines.raw.empty() || !lines.logical.empty()) {
          lines.raw.clear();
          lines.logical.clear();
        }
        const int nAt = i + nInPlace;
        const std::string& sRaw = s.rawLines[nAt];
        const std::string& sLogical = s.logicalLines[nAt];
        bool tfMayExit = true;
        if (linePairs != nullptr) {
          linePairs->emplace_back(sLogical);
          tfMayExit = pritfMayHoldExit(linePairs->back());
        }
        const bool tfEnd = i == nLast && i > 1 && procedure_tfFoundEndOfProcedure(sLogical);
        const bool tfDone =
            (tfEnd && pritfReCodeEndLine(sRaw, nIndent, lines, notes)) ||
            (i > 1 && !tfEnd && tfMayExit && pritfReCodeLine(sRaw, sLogical, lines, notes));
        const int nBefore = i - 1 + nAdded;  // lines of the re-coded chunk before this one's
        if (!tfDone) {
          text_CheckLength(sRaw);
          text_CheckLength(sLogical);
          if (nBefore >= kMaxLines) vb::raise(vb::kErrOverflow);
          continue;
        }
        const int nCount = lines.raw.ubound();
        if (nBefore + nCount > kMaxLines) vb::raise(vb::kErrOverflow);
        nAdded += nCount - 1;
        tfFits = tfFits && nLast + nAdded <= kMaxLines;
        if (!tfFits) continue;
        if (linePairs != nullptr) {
          linePairs->pop_back();
          for (const std::string& sLine : lines.logical) linePairs->emplace_back(sLine);
        }
        edits.replace(nAt, lines.raw, lines.logical);
        nInPlace = nAdded;
      }
    } catch (...) {
      if (linePairs != nullptr) linePairs->clear();
      edits.undo();
      throw;
    }
  });
  // Pairs that might not match the lines are made again by the trigger walk.
  if (pairs != nullptr &&
      pairs->lines.size() != static_cast<std::size_t>(state().logicalLines.ubound())) {
    pairs->lines.clear();
  }
}

// Room for the edits of most chunks, made at once.
constexpr std::size_t kEditsAtOnce = 8;

namespace {

// nMore lines of room behind line nLine, the lines below moving down: what inserting empty
// lines there does, without emptying lines that are written over at once.
void priOpenRoom(LineList& list, int nLine, int nMore) {
  if (nMore <= 0) return;
  const int nUbound = list.ubound();
  if (nMore > kMaxLines - nUbound) vb::raise(vb::kErrOverflow);
  list.resize(nUbound + nMore);
  std::move_backward(list.begin() + nLine, list.begin() + nUbound, list.end());
}

}  // namespace

void ChunkEdits::replace(int nLine, LineList& raw, LineList& logical) {
  SeriesState& s = state();
  const int nCount = raw.ubound();
  priOpenRoom(s.rawLines, nLine, nCount - 1);
  priOpenRoom(s.logicalLines, nLine, nCount - 1);
  if (edits_.empty()) edits_.reserve(kEditsAtOnce);
  edits_.push_back({nLine, nCount, std::move(s.rawLines[nLine]), std::move(s.logicalLines[nLine])});
  for (int j = 1; j <= nCount; ++j) {
    s.rawLines[nLine + j - 1] = std::move(raw[j]);
    s.logicalLines[nLine + j - 1] = std::move(logical[j]);
  }
}

void ChunkEdits::undo() noexcept {
  SeriesState& s = state();
  for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit) {
    for (LineList* list : {&s.rawLines, &s.logicalLines}) {
      int nStart = edit->nLine + 1;
      int nCount = edit->nCount - 1;
      list_DeleteLines(*list, nStart, nCount);
    }
    s.rawLines[edit->nLine] = std::move(edit->sRaw);
    s.logicalLines[edit->nLine] = std::move(edit->sLogical);
  }
  edits_.clear();
}

// The new chunk is about as long as the old one: room for it, and a little more, at once.
ChunkRebuild::ChunkRebuild() {
  const int nLines = state().rawLines.ubound();
  raw_.reserve(nLines + 16);
  logical_.reserve(nLines + 16);
  moved_.reserve(static_cast<std::size_t>(nLines));
}

ChunkRebuild::~ChunkRebuild() {
  if (!committed_) rollBack();
}

void ChunkRebuild::keep(int nLine) {
  SeriesState& s = state();
  if (raw_.ubound() >= kMaxLines) vb::raise(vb::kErrOverflow);
  moved_.emplace_back(nLine, raw_.ubound() + 1);
  raw_.append(std::move(s.rawLines[nLine]));
  logical_.append(std::move(s.logicalLines[nLine]));
}

void ChunkRebuild::add(std::string sRaw, std::string sLogical) {
  raw_.append(std::move(sRaw));
  logical_.append(std::move(sLogical));
}

void ChunkRebuild::commit() noexcept {
  SeriesState& s = state();
  std::swap(s.rawLines, raw_);
  std::swap(s.logicalLines, logical_);
  committed_ = true;
  undoable_ = true;
}

void ChunkRebuild::rollBack() noexcept {
  if (committed_) return;
  SeriesState& s = state();
  for (const auto& [nOld, nNew] : moved_) {
    if (nNew <= raw_.ubound()) s.rawLines[nOld] = std::move(raw_[nNew]);
    if (nNew <= logical_.ubound()) s.logicalLines[nOld] = std::move(logical_[nNew]);
  }
  moved_.clear();
  raw_.clear();
  logical_.clear();
}

void ChunkRebuild::undo() noexcept {
  if (!undoable_) return;
  SeriesState& s = state();
  for (const auto& [nOld, nNew] : moved_) {
    raw_[nOld] = std::move(s.rawLines[nNew]);
    logical_[nOld] = std::move(s.logicalLines[nNew]);
  }
  std::swap(s.rawLines, raw_);
  std::swap(s.logicalLines, logical_);
  moved_.clear();
  undoable_ = false;
}

}  // namespace rigproc
