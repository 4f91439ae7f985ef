#include "support/UnifiedDiff.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int kContext = 3;
// Beyond this many differing lines the diff shows the changed middle as replaced whole: still
// exact, only longer, and the search stays small.
constexpr int kMaxEdits = 2000;

using Lines = std::vector<std::string_view>;

// Each line with its LF; the last one may have none.
Lines priLines(std::string_view text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

enum class Op { Keep, Remove, Add };

// The shortest edit script between a and b (Myers); whole replacement past kMaxEdits.
std::vector<Op> priEditScript(const Lines& a, const Lines& b) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  const int nMax = std::min(n + m, kMaxEdits);
  const int offset = nMax + 1;
  std::vector<int> v(2 * static_cast<std::size_t>(nMax) + 3, 0);
  // Per step d, the furthest x of each diagonal -d..d before the step.
  std::vector<std::vector<int>> trace;
  int dFound = -1;
  for (int d = 0; d <= nMax && dFound < 0; ++d) {
    trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset]))
                  ? v[k + 1 + offset]
                  : v[k - 1 + offset] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) {
        ++x;
        ++y;
      }
      v[k + offset] = x;
      if (x >= n && y >= m) {
        dFound = d;
        break;
      }
    }
  }
  std::vector<Op> ops;
  if (dFound < 0) {
    ops.assign(static_cast<std::size_t>(n), Op::Remove);
    ops.insert(ops.end(), static_cast<std::size_t>(m), Op::Add);
    return ops;
  }
  int x = n;
  int y = m;
  for (int d = dFound; d > 0; --d) {
    const std::vector<int>& vd = trace[static_cast<std::size_t>(d)];
    const int k = x - y;
    const auto at = [&](int kk) { return vd[static_cast<std::size_t>(kk + d)]; };
    const bool tfDown = k == -d || (k != d && at(k - 1) < at(k + 1));
    const int prevK = tfDown ? k + 1 : k - 1;
    const int prevX = at(prevK);
    const int prevY = prevX - prevK;
    while (x > prevX && y > prevY) {
      ops.push_back(Op::Keep);
      --x;
      --y;
    }
    ops.push_back(tfDown ? Op::Add : Op::Remove);
    x = prevX;
    y = prevY;
  }
  while (x > 0 && y > 0) {
    ops.push_back(Op::Keep);
    --x;
    --y;
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

void priAppendLine(std::string& out, char cMark, std::string_view line) {
  out += cMark;
  out.append(line);
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

std::string prisRange(int nFirst, int nCount) {
  // An empty range names the line before it, as diff -u does.
  const int nShown = nCount == 0 ? nFirst - 1 : nFirst;
  return std::to_string(nShown) + (nCount == 1 ? "" : "," + std::to_string(nCount));
}

// The script of a stretch: the search leaves out the lines common to both ends.
std::vector<Op> priTrimmedScript(const Lines& a, const Lines& b) {
  std::size_t nHead = 0;
  while (nHead < a.size() && nHead < b.size() && a[nHead] == b[nHead]) ++nHead;
  std::size_t nTail = 0;
  while (nTail < a.size() - nHead && nTail < b.size() - nHead &&
         a[a.size() - 1 - nTail] == b[b.size() - 1 - nTail]) {
    ++nTail;
  }
  const Lines aMid(a.begin() + static_cast<long>(nHead), a.end() - static_cast<long>(nTail));
  const Lines bMid(b.begin() + static_cast<long>(nHead), b.end() - static_cast<long>(nTail));
  std::vector<Op> ops(nHead, Op::Keep);
  const std::vector<Op> mid = priEditScript(aMid, bMid);
  ops.insert(ops.end(), mid.begin(), mid.end());
  ops.insert(ops.end(), nTail, Op::Keep);
  return ops;
}

// Pairs of places of the lines that stand once in each text, in the longest order that both
// texts share (patience sorting): they are kept for sure, and the search runs only between
// them. Rigging adds thousands of lines to a large module, far beyond what one search holds,
// but few between two of its own lines.
std::vector<std::pair<std::size_t, std::size_t>> priAnchors(const Lines& a, const Lines& b) {
  struct Seen {
    int nInA = 0;
    int nInB = 0;
    std::size_t ia = 0;
    std::size_t ib = 0;
  };
  std::unordered_map<std::string_view, Seen> seen;
  seen.reserve(a.size() + b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    Seen& s = seen[a[i]];
    ++s.nInA;
    s.ia = i;
  }
  for (std::size_t i = 0; i < b.size(); ++i) {
    Seen& s = seen[b[i]];
    ++s.nInB;
    s.ib = i;
  }
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // in the order of a
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Seen& s = seen[a[i]];
    if (s.nInA == 1 && s.nInB == 1) pairs.emplace_back(i, s.ib);
  }
  // The longest run of pairs rising in b too: piles of patience sorting, with back links.
  std::vector<std::size_t> tops;  // per pile, the pair on top
  std::vector<long> back(pairs.size(), -1);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto pile = std::lower_bound(
        tops.begin(), tops.end(), pairs[i].second,
        [&pairs](std::size_t nTop, std::size_t nB) { return pairs[nTop].second < nB; });
    if (pile != tops.begin()) back[i] = static_cast<long>(*(pile - 1));
    if (pile == tops.end()) {
      tops.push_back(i);
    } else {
      *pile = i;
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> anchors;
  for (long i = tops.empty() ? -1 : static_cast<long>(tops.back()); i >= 0;
       i = back[static_cast<std::size_t>(i)]) {
    anchors.push_back(pairs[static_cast<std::size_t>(i)]);
  }
  std::reverse(anchors.begin(), anchors.end());
  return anchors;
}

// The whole script: the stretches between anchors, each searched on its own.
std::vector<Op> priScript(const Lines& a, const Lines& b) {
  std::vector<Op> ops;
  std::size_t ia = 0;
  std::size_t ib = 0;
  const auto addStretch = [&](std::size_t na, std::size_t nb) {
    const Lines aPart(a.begin() + static_cast<long>(ia), a.begin() + static_cast<long>(na));
    const Lines bPart(b.begin() + static_cast<long>(ib), b.begin() + static_cast<long>(nb));
    const std::vector<Op> part = priTrimmedScript(aPart, bPart);
    ops.insert(ops.end(), part.begin(), part.end());
  };
  for (const auto& [na, nb] : priAnchors(a, b)) {
    addStretch(na, nb);
    ops.push_back(Op::Keep);
    ia = na + 1;
    ib = nb + 1;
  }
  addStretch(a.size(), b.size());
  return ops;
}

// The end of the hunk whose first change is at i: kContext lines after the last change that
// lies within 2 * kContext kept lines of the one before.
int prinHunkEnd(const std::vector<Op>& ops, int i) {
  const int nOps = static_cast<int>(ops.size());
  int nEnd = i;
  int nKept = 0;
  for (int j = i; j < nOps && nKept <= 2 * kContext; ++j) {
    if (ops[static_cast<std::size_t>(j)] == Op::Keep) {
      ++nKept;
    } else {
      nKept = 0;
      nEnd = j + 1;
    }
  }
  return std::min(nOps, nEnd + kContext);
}

}  // namespace

std::vector<DiffHunk> diff_Hunks(const std::optional<std::string>& oldText,
                                 std::string_view newText) {
  if (oldText && *oldText == newText) return {};
  const Lines a = priLines(oldText ? std::string_view(*oldText) : std::string_view());
  const Lines b = priLines(newText);
  const std::vector<Op> ops = priScript(a, b);
  const int nOps = static_cast<int>(ops.size());
  std::vector<DiffHunk> hunks;
  int ia = 0;  // old and new lines before position i
  int ib = 0;
  int i = 0;
  while (i < nOps) {
    while (i < nOps && ops[static_cast<std::size_t>(i)] == Op::Keep) {
      ++i;
      ++ia;
      ++ib;
    }
    if (i == nOps) break;
    const int nFrom = std::max(0, i - kContext);
    const int nTo = prinHunkEnd(ops, i);
    ia -= i - nFrom;
    ib -= i - nFrom;
    DiffHunk& hunk = hunks.emplace_back();
    hunk.nOldFirst = ia + 1;
    hunk.nNewFirst = ib + 1;
    for (int j = nFrom; j < nTo; ++j) {
      const Op op = ops[static_cast<std::size_t>(j)];
      if (op != Op::Add) {
        hunk.lines.push_back({op == Op::Keep ? ' ' : '-', a[static_cast<std::size_t>(ia++)]});
        ++hunk.nOldCount;
        if (op == Op::Keep) ++ib;
      } else {
        hunk.lines.push_back({'+', b[static_cast<std::size_t>(ib++)]});
      }
      if (op != Op::Remove) ++hunk.nNewCount;
    }
    i = nTo;
  }
  return hunks;
}

std::string diff_sHunkHeader(const DiffHunk& hunk) {
  return "@@ -" + prisRange(hunk.nOldFirst, hunk.nOldCount) + " +" +
         prisRange(hunk.nNewFirst, hunk.nNewCount) + " @@";
}

std::string diff_sUnified(const std::optional<std::string>& oldText, const std::string& newText,
                          const std::string& sOldName, const std::string& sNewName) {
  const std::vector<DiffHunk> hunks = diff_Hunks(oldText, newText);
  if (hunks.empty()) return {};
  std::string out =
      "--- " + (oldText ? sOldName : std::string("/dev/null")) + "\n+++ " + sNewName + "\n";
  for (const DiffHunk& hunk : hunks) {
    out += diff_sHunkHeader(hunk) + "\n";
    for (const DiffLine& line : hunk.lines) priAppendLine(out, line.cMark, line.text);
  }
  return out;
}
