#pragma once
// Private to the procedure rigging: the shape of a source line whose code ends with an
// exit statement, read from its raw text so that it can be cut into lines of its own.

#include <cstddef>
#include <string>
#include <vector>

namespace rigproc {

// Byte positions [nBegin, nEnd) in the raw line.
struct TextRange {
  std::size_t nBegin = 0;
  std::size_t nEnd = 0;
};

// [line number] [label:] {statement:} {If cond Then {statement:}} Exit ...
// levels[0] holds the statements before the first single-line If (or before the exit);
// levels[k] those inside the Then part of the k-th If, whose If...Then is ifs[k - 1].
struct InLineExit {
  bool tfLabel = false;
  std::size_t nLabelEnd = 0;  // behind the label's colon
  std::vector<std::vector<TextRange>> levels;
  std::vector<TextRange> ifs;
  std::size_t nExitBegin = 0;  // the exit statement and any comment behind it
};

// [line number] [label:] statement {: statement}: the line's code cut at the colons that
// separate its statements. A line number or label ends at nCodeBegin (0 when there is
// neither); the last statement runs to the end of the code, comment excluded.
struct StatementLine {
  std::size_t nCodeBegin = 0;
  std::vector<TextRange> statements;
};

// False for a line whose literals do not close.
[[nodiscard]] bool tfSplitStatements(const std::string& sRawLine, StatementLine& parsed);

// One statement of a line, or a single-line If with the statements of its Then and Else
// parts (which may hold single-line Ifs themselves).
struct LineItem {
  TextRange range;  // the statement, or the If's "If cond Then"
  bool tfIf = false;
  bool tfExit = false;
  std::vector<LineItem> thenPart;
  bool tfElse = false;
  std::vector<LineItem> elsePart;
};

// [line number] [label:] items: a line whose exit the simpler shape cannot take (in a
// single-line If with an Else part, or with more code behind it on its line).
struct ExitWithElse {
  std::size_t nCodeBegin = 0;  // behind the line number and label; 0 when there is neither
  bool tfLabelOnly = false;    // a label (no line number) stands before the code
  std::vector<LineItem> items;
  std::size_t nCodeEnd = 0;  // where the code ends (a comment may follow)
};

// True when the line holds an exit statement in one of these shapes.
[[nodiscard]] bool tfParseExitWithElse(const std::string& sRawLine, ExitWithElse& parsed);

// True when the raw line's code is a chain of statements and single-line Ifs (no Else)
// that ends with Exit Sub, Exit Function or Exit Property.
[[nodiscard]] bool tfParseInLineExit(const std::string& sRawLine, InLineExit& parsed);

}  // namespace rigproc
