#pragma once
// The unified diff of two texts ("diff -u", three lines of context), as patch applies it. Lines
// end at LF only and keep their bytes, a CR before the LF included, so the patch rebuilds the new
// text exactly.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a hunk: ' ' kept, '-' removed, '+' added; its bytes with the line end, if any
// (the last line of a text may have none).
struct DiffLine {
  char cMark = ' ';
  std::string_view text;
};

// The lines of one hunk with the 1-based numbers of its first old and new line and how many of
// each it holds. The texts point into the texts compared.
struct DiffHunk {
  int nOldFirst = 1;
  int nOldCount = 0;
  int nNewFirst = 1;
  int nNewCount = 0;
  std::vector<DiffLine> lines;
};

// The hunks that turn the old text (none: a new file) into the new one; none when they are equal.
[[nodiscard]] std::vector<DiffHunk> diff_Hunks(const std::optional<std::string>& oldText,
                                               std::string_view newText);

// "@@ -1,5 +1,9 @@": where the hunk lies in both texts, as its header in the diff shows it.
[[nodiscard]] std::string diff_sHunkHeader(const DiffHunk& hunk);

// Empty when the texts are equal. A missing old text (a new file) is shown against /dev/null.
[[nodiscard]] std::string diff_sUnified(const std::optional<std::string>& oldText,
                                        const std::string& newText, const std::string& sOldName,
                                        const std::string& sNewName);
