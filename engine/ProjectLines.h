#pragma once
// The lines of a project file, shared by the module list and the project file rewrite of
// modRigProject: which lines list modules, which form the project has, and the module a line names.

#include <string>
#include <string_view>
#include <vector>

#include "support/LineList.h"

namespace projlines {

bool pritfStartsWithNoCase(std::string_view text, std::string_view prefix);
bool pritfEndsWithNoCase(std::string_view text, std::string_view suffix);
// A trimmed line that lists a module in the keyed form.
bool pritfKeyedModuleLine(std::string_view sTrimmed);
bool pritfSectionHeader(std::string_view sLine);
// The old form is a plain list of specs and settings: no keyed-form key and no section.
bool pritfOldFormat(const std::vector<std::string>& lines);
// A line that may name a module: in the keyed form a module line, in the old form any non-blank.
bool pritfModuleCandidate(std::string_view sLine, bool tfOldFormat);
// "Module=modMain; MAIN.BAS" gives "MAIN.BAS"; "Form=frmMain.frm" gives "frmMain.frm".
std::string prisModuleSpecFromProjLine(std::string_view sLine);
std::string prisModuleNameFromProjLine(std::string_view sLine);
std::vector<std::string> priModuleNames(const LineList& entries);
bool pritfNameInList(const std::string& sName, const std::vector<std::string>& names);

}  // namespace projlines
