#pragma once
// Private to the procedure rigging: its module state and the steps that one of its
// files calls in another. Nothing outside procedure/ includes this header.

#include <cstdint>
#include <string>

#include "definitions/modTemplateDefinition.h"
#include "procedure/modRigProcedure.h"
#include "support/LineList.h"

namespace rigproc {

// One source module's values (the series) and the chunk being rigged.
struct SeriesState {
  std::int16_t nTabWidth = 4;
  std::string sModuleID;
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
};

[[nodiscard]] SeriesState& state();

constexpr const char* kModule = "modRigProcedure";

// Small shared tests and measures (no error handler of their own).
[[nodiscard]] bool tfIsBlank(const std::string& sText);
[[nodiscard]] bool tfHoldsTag(const std::string& sLogicalLine, const std::string& sTag);
[[nodiscard]] bool tfStartsWithNoCase(const std::string& sText, const std::string& sStart);
[[nodiscard]] int nIndentation(const std::string& sText);
// The logical line of a raw line, built as the module reader builds it.
[[nodiscard]] std::string sLogicalLineOf(const std::string& sRawLine);

// Declaration parse.
void priGetProcedureAttribs(const std::string& sLine, ProcedureAttribs& attribs);
[[nodiscard]] std::int16_t prinCountLeadingSpaces(const std::string& sText);

// Blocks: finding, removal, keyword resolution, alignment, insertion.
void priFindBlockEndPoints(int nStart, int& nFirst, int& nLast);
void priRemoveBlocks_Procedure(bool tfMerge);
void priRemoveBlocks_Declarations(bool tfMerge);
void priResolveBlockKeywords(LineList& block);
// The block's lines indented by nIndentation blanks; labels and the comments next to
// them at the left margin.
void priAlignBlock(const LineList& block, LineList& aligned, int nIndentation);
void priInsertBlocks_Declarations(LineList block);
void priInsertBlocks_Procedure(LineList beginBlock, LineList exitBlock, LineList endBlock);

// In-line exits moved onto lines of their own.
void priReCodeInLineExitStatements();

}  // namespace rigproc
