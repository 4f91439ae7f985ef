#pragma once
// Whether example lines stand in a program's output as a run of whole lines, where a line
// "..." (indented or not) stands for any number of lines. The documentation's and the
// help's example checks share it.

#include <string>
#include <vector>

namespace testutil {

inline bool tfEllipsis(const std::string& sLine) {
  const auto nFirst = sLine.find_first_not_of(' ');
  return nFirst != std::string::npos && sLine.compare(nFirst, std::string::npos, "...") == 0;
}

inline bool tfRunOf(const std::vector<std::string>& want, const std::vector<std::string>& have,
                    std::size_t w = 0, std::size_t h = 0, bool tfAnchored = false) {
  if (w == want.size()) return true;
  if (tfEllipsis(want[w])) {
    for (std::size_t k = h; k <= have.size(); ++k) {
      if (tfRunOf(want, have, w + 1, k, true)) return true;
    }
    return false;
  }
  for (std::size_t k = h; k < have.size(); ++k) {
    if (have[k] == want[w] && tfRunOf(want, have, w + 1, k + 1, true)) return true;
    if (tfAnchored) return false;
  }
  return false;
}

}  // namespace testutil
