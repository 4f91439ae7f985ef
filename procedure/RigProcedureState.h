#pragma once
// Private to the procedure rigging: its module state and the steps that one of its
// files calls in another. Nothing outside procedure/ includes this header.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definitions/modTemplateDefinition.h"
#include "platform/Text.h"
#include "procedure/modRigProcedure.h"
#include "support/LineList.h"

namespace rigproc {

// One source module's values (the series) and the chunk being rigged.
struct SeriesState {
  std::int16_t nTabWidth = 4;
  std::string sModuleID;
  // The value of %ModType%: Standard, Form, Class, UserControl, PropertyPage or
  // UserDocument, read from the module's header in the Declarations section.
  std::string sModuleType = "Standard";
  // The value of %ProcRaises%: True when the procedure raises errors itself (Err.Raise).
  std::string sProcRaises = "False";
  // The value of %ProcEvent%: True for a private Sub named Object_Event, which VB calls.
  std::string sProcEvent = "False";
  // The module carries the runtime mark: Apply and Merge leave all of it alone.
  bool tfRuntimeModule = false;
  // The chunk being rigged is the Declarations section, not a procedure (not counted).
  bool tfDeclarationsChunk = false;
  ProcedureAttribs attribs;
  std::string sBlockBeginTag;
  std::string sBlockEndTag;
  std::string sSkipTag;
  PreparedPatterns skipTriggers;
  std::int16_t nSkipLineCount = 0;
  PreparedPatterns altBlockTriggers;
  std::int16_t nAltBlockLineCount = 0;
  LineList rawLines;
  LineList logicalLines;
  // Enums declared in the module's Declarations section: their arguments show a number.
  std::vector<std::string> enumNames;
  // The block keywords (bits in their order of replacement) that the template's blocks
  // may take: values of others need not be worked out.
  std::uint32_t nTemplateKeywords = ~std::uint32_t{0};
};

[[nodiscard]] SeriesState& state();

// Builds the chunk's lists anew in one pass. The lines that stay move over rather than
// being copied; unless commit() is reached they move back, so after an error the chunk
// is as it was. After commit(), undo() can still put the old chunk back.
class ChunkRebuild {
 public:
  ChunkRebuild();
  ~ChunkRebuild();
  ChunkRebuild(const ChunkRebuild&) = delete;
  ChunkRebuild& operator=(const ChunkRebuild&) = delete;

  void keep(int nLine);  // line nLine of the chunk, as it is
  void add(std::string sRaw, std::string sLogical);
  void commit() noexcept;
  // Before commit(): the moved lines go back, the chunk is as it was.
  void rollBack() noexcept;
  // After commit(), while the chunk is unchanged since: the old chunk comes back.
  void undo() noexcept;

 private:
  LineList raw_;
  LineList logical_;
  std::vector<std::pair<int, int>> moved_;  // (line of the old chunk, line of the new)
  bool committed_ = false;
  bool undoable_ = false;
};

constexpr const char* kModule = "modRigProcedure";

// Small shared tests and measures (no error handler of their own).
[[nodiscard]] bool tfIsBlank(const std::string& sText);
// Behind the comment's apostrophe, the line begins with the tag. An empty tag (no
// template loaded yet) marks nothing. Run for every line by several walks: inline, and
// most lines are told by the byte behind their first.
[[nodiscard]] inline bool tfHoldsTag(std::string_view sLogicalLine,
                                     std::string_view sTag) noexcept {
  if (sTag.empty() || sLogicalLine.size() <= sTag.size()) return false;
  if (platform::toLower(sLogicalLine[1]) != platform::toLower(sTag[0])) return false;
  return platform::equalsNoCase(sLogicalLine.substr(1, sTag.size()), sTag);
}
[[nodiscard]] bool tfStartsWithNoCase(std::string_view sText, std::string_view sStart) noexcept;
[[nodiscard]] int nIndentation(const std::string& sText) noexcept;
// The logical line of a raw line, built as the module reader builds it.
[[nodiscard]] std::string sLogicalLineOf(const std::string& sRawLine);

// Chunk tests: each writes its notes when it fires.
[[nodiscard]] bool pritfSkipTagPresent();
// The byte pairs of the chunk's lines, made by the re-coding or by the first trigger walk
// that reaches a line, and used again by the next while the lines stay as they are.
struct LinePairs {
  std::vector<platform::BytePairs> lines;  // line i's at i - 1
  // Told by the skip walk when it saw every line: no alternative-block trigger may fire
  // on a line before this one (0: not told).
  int nToldFrom = 0;
  int nLineCount = -1;  // the lines that are not empty, once a walk counted them
};
[[nodiscard]] bool pritfSkipTriggerPresent(LinePairs& pairs);
[[nodiscard]] bool pritfAltBlockTriggerPresent(LinePairs& pairs);
[[nodiscard]] bool pritfUnpairedFence();
[[nodiscard]] bool pritfMergedCodePresent();
[[nodiscard]] bool pritfRuntimeModule();
[[nodiscard]] bool pritfOneLineProcedure();
[[nodiscard]] bool pritfProcedureChunk();
void priDropUnpairedFences();
// What the Declarations section tells: the module's name, type and enums.
void priCheckForModuleID();
void priCheckForModuleType();
void priCollectEnumNames();

// Declaration parse. Of the four argument expressions only those in nExpressions are
// built, the others stay empty.
enum : unsigned {
  kExprArgName = 1,
  kExprArgOrd = 2,
  kExprRVName = 4,
  kExprRVOrd = 8,
  kAllExpressions = 15
};
void priGetProcedureAttribs(const std::string& sLine, ProcedureAttribs& attribs,
                            unsigned nExpressions = kAllExpressions);
// The line declares a procedure: what priGetProcedureAttribs tells by a procedure ID,
// without building the argument expressions.
[[nodiscard]] bool pritfDeclaresProcedure(const std::string& sLine) noexcept;
// The procedure ID alone (what priGetProcedureAttribs gives as sProcID), for the log.
[[nodiscard]] std::string prisProcID(const std::string& sLine);
[[nodiscard]] std::int16_t prinCountLeadingSpaces(const std::string& sText);

// Blocks: finding, removal, keyword resolution, alignment, insertion.
void priFindBlockEndPoints(int nStart, int& nFirst, int& nLast);
void priRemoveBlocks_Procedure(bool tfMerge);
void priRemoveBlocks_Declarations(bool tfMerge);
void priResolveBlockKeywords(LineList& block);
// The block keywords that the loaded template's blocks may take (see nTemplateKeywords).
[[nodiscard]] std::uint32_t prinTemplateKeywords();
// The block's lines indented by nIndentation blanks; labels and the comments next to
// them at the left margin.
void priAlignBlock(const LineList& block, LineList& aligned, int nIndentation);
void priInsertBlocks_Declarations(LineList block);
// The blocks are read only: they may be the template's own.
void priInsertBlocks_Procedure(const LineList& beginBlock, const LineList& exitBlock,
                               const LineList& endBlock);

// Lines of the chunk replaced where they stand, each by one or more others; the lines
// between stay as they are. undo() puts the replaced lines back, last first, while the
// chunk is unchanged since. The chunk's two lists have the same length.
class ChunkEdits {
 public:
  // Line nLine becomes the lines of raw and logical (which give their texts up).
  void replace(int nLine, LineList& raw, LineList& logical);
  void undo() noexcept;

 private:
  struct Edit {
    int nLine;
    int nCount;  // lines that stand in its place
    std::string sRaw;
    std::string sLogical;
  };
  std::vector<Edit> edits_;
};

// Re-coding before the blocks go in, so that each exit and the end line stand alone on
// their lines and the declaration holds no statement: the notes it would write go to
// notes. Idempotent: a re-coded chunk is left as it is.
// Undo, when given, can later put back the chunk as it was before the re-coding. Pairs,
// when given and the template has triggers, gets the byte pairs of the re-coded chunk's
// lines for the trigger walks (it stays empty after an error).
void priReCodeStatements(std::vector<std::string>& notes, ChunkEdits* undo = nullptr,
                         LinePairs* pairs = nullptr);

// Merge leaves this comment in place of each begin fence, so a later Apply knows the
// code is there for good.
[[nodiscard]] std::string sMergedMark();

// The comment line by which a template's runtime module says that it is never rigged,
// whichever template runs.
constexpr const char* kRuntimeMark = "'+++ Zinth Runtime +++";

}  // namespace rigproc
