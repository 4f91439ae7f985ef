#pragma once
// Procedure rigging: takes one chunk of a source module at a time (the Declarations
// section, one procedure, or the lines between two procedures), inserts, removes or
// merges the rig template's fenced blocks in it, and hands the changed lines back.
//
// A chunk travels as two parallel Line lists: raw lines (statements exactly as they are
// written back, continued statements with their line ends inside) and logical lines
// (the same statements without noise and comment, on which all recognition works).

#include <cstdint>
#include <string>
#include <string_view>

#include "support/LineList.h"

// The facts parsed from a procedure's declaration line; the values of the block
// keywords %ProcID% to %ProcRVOrd%. Empty procedure ID: the line declares no procedure.
struct ProcedureAttribs {
  std::string sProcID;
  std::string sProcIDTrue;
  std::string sProcType;
  std::string sArgName;
  std::string sArgOrd;
  std::string sProcRVName;
  std::string sProcRVOrd;
  friend bool operator==(const ProcedureAttribs&, const ProcedureAttribs&) = default;
};

// Starts a source module: takes tab width, tags and triggers from the loaded template.
// sModuleID is the module's file name without directory, upper-cased.
void procedure_BeginNewSeries(const std::string& sModuleID);
// Makes copies of the two lists the current chunk (same number of lines in both).
void procedure_LoadProcedureLines(const LineList& rawLines, const LineList& logicalLines);
// Hands back the current chunk's raw lines as rigged.
void procedure_ReturnProcedureLines(LineList& rawLines);
// The same two steps without copying every line: the chunk's lists are taken over and
// left empty (lists of unequal length are copied as above), and the rigged lines are
// handed back, after which the rigging holds no chunk.
void procedure_LoadProcedureLines(LineList&& rawLines, LineList&& logicalLines);
void procedure_TakeProcedureLines(LineList& rawLines);
// Rigs the current chunk: 1 Apply, 2 Remove, 3 Merge; any other mode changes nothing.
void procedure_Rig(std::int16_t nRigMode, bool tfDeclarations);

// Boundary tests on logical lines.
[[nodiscard]] bool procedure_tfFoundBegOfProcedure(const std::string& sLogicalLine) noexcept;
[[nodiscard]] bool procedure_tfFoundEndOfProcedure(const std::string& sLogicalLine) noexcept;
[[nodiscard]] bool procedure_tfFoundExitOfProcedure(const std::string& sLogicalLine) noexcept;

// Drops leading blanks, control characters and line-number digits, and trailing blanks
// and control characters. A text of blanks only comes back unchanged.
[[nodiscard]] std::string procedure_sTrimNoise(const std::string& sText);
// Drops an apostrophe comment (outside string literals). A whole-line comment becomes
// empty unless it is a control-tag line of the current template.
[[nodiscard]] std::string procedure_sTrimComments(const std::string& sText);
// The same two as views into the text, for the per-line reading of modules, which keeps
// its buffers: what procedure_sTrimNoise gives, and how long procedure_sTrimComments
// leaves the text (it only ever shortens it).
[[nodiscard]] std::string_view procedure_svTrimNoise(std::string_view sText) noexcept;
[[nodiscard]] std::size_t procedure_nCodeLength(std::string_view sText) noexcept;

// For tests: the declaration parse and the indentation measure of the current series.
// nExpressions: bits 1, 2, 4, 8 for %ArgName%, %ArgOrd%, %ProcRVName%, %ProcRVOrd%; the
// expressions left out stay empty.
[[nodiscard]] ProcedureAttribs procedure_GetProcedureAttribsForTesting(const std::string& sLine,
                                                                       unsigned nExpressions = 15);
[[nodiscard]] std::int16_t procedure_nCountLeadingSpacesForTesting(const std::string& sText);
// For tests: a block resolved with the values of the chunk rigged last, fences included:
// as every procedure's blocks are (tfPrepared: lines joined from pieces prepared once,
// nJoined of them) or by replacing keyword after keyword.
// For tests: exit blocks go in measuring every line in turn, as chunks where a measure
// could fail do, instead of only the lines next to the exits.
void procedure_SetExitBlocksLineByLineForTesting(bool tfLineByLine);
// Blocks resolved and aligned on copies (false) or built line by line in place (true).
void procedure_SetBlocksBuiltInPlaceForTesting(bool tfInPlace);
[[nodiscard]] LineList procedure_ResolveBlockForTesting(const LineList& block, bool tfPrepared,
                                                        int& nJoined);
