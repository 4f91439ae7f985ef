#pragma once
// The rig template: loads one .RIG file at a time into the module's Template definition
// and hands its parts out as copies. Failures of a load are error events in the rig log;
// a refused load (missing file, old format) keeps the previous template.

#include <memory>
#include <string>
#include <vector>

#include "support/LineList.h"
#include "support/modTextUtil.h"

// Loads the template; the caller tests log_tfErrorRaised afterwards.
void templatedef_LoadRigTemplate(const std::string& sTemplateFileSpec);

// Title and tab width (1 to 16).
void templatedef_GetSettings(std::string& sTitle, int& nTabWidth);
void templatedef_GetControlTags(std::string& sBlockBeginTag, std::string& sBlockEndTag,
                                std::string& sSkipTag);
// Project lines of the auxiliary modules, file specs resolved against the template.
void templatedef_GetAuxModules(LineList& list);
void templatedef_GetIncludeModules(LineList& list);
void templatedef_GetExcludeModules(LineList& list);

// Trigger strings and line count (0: no line-count trigger, else 1 to 50).
void templatedef_GetSkipTriggers(LineList& list, int& nLineCount);
void templatedef_GetAltBlockTriggers(LineList& list, int& nLineCount);
// The trigger strings and module filters as patterns, prepared once when the template
// loads; shared, never changed (a later load makes new ones).
using PreparedPatterns = std::shared_ptr<const std::vector<LikePattern>>;
[[nodiscard]] PreparedPatterns templatedef_SkipTriggerPatterns();
[[nodiscard]] PreparedPatterns templatedef_AltBlockTriggerPatterns();
[[nodiscard]] PreparedPatterns templatedef_IncludeModulePatterns();
[[nodiscard]] PreparedPatterns templatedef_ExcludeModulePatterns();

// The code blocks, macros already expanded.
void templatedef_GetBlocks_Declarations(LineList& list);
void templatedef_GetBlocks_Procedure(LineList& beginList, LineList& exitList, LineList& endList);
void templatedef_GetBlocks_ProcedureAlt(LineList& beginList, LineList& exitList, LineList& endList);
// The same procedure blocks without copies, valid until the next template load.
struct ProcedureBlockRefs {
  const LineList& begin;
  const LineList& exit;
  const LineList& end;
};
[[nodiscard]] ProcedureBlockRefs templatedef_ProcedureBlocks(bool tfAlt) noexcept;

// The template's title without loading it; the file spec when it has none.
[[nodiscard]] std::string templatedef_sQuickTitle(const std::string& sTemplateFileSpec);
