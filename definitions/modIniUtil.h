#pragma once
// Reading and writing the INI-form definition files (templates, job definitions, the
// settings file). Nothing here reports to the error-trapping runtime or passes an error
// to its caller, except 6 "Overflow" for a list beyond 32767 lines (the section and name
// readers); a blank file argument does nothing and returns an empty result.

#include <string>
#include <string_view>
#include <vector>

#include "support/LineList.h"

[[nodiscard]] std::string ini_sReadString(const std::string& section, const std::string& key,
                                          const std::string& defaultValue, const std::string& file);
void ini_WriteString(const std::string& section, const std::string& key, const std::string& value,
                     const std::string& file);
void ini_DeleteKey(const std::string& section, const std::string& key, const std::string& file);
void ini_DeleteSection(const std::string& section, const std::string& file);
void ini_GetSectionNames(LineList& list, const std::string& file);
void ini_GetKeyNames(const std::string& section, LineList& list, const std::string& file);
// The raw lines of the first section of that name, blanks trimmed, trailing empty lines cut.
void ini_GetSectionLines(const std::string& section, LineList& list, const std::string& file);
// The same from the lines of a file read once by the caller, who has seen any read failure.
void ini_GetSectionLinesOf(const std::string& section, LineList& list,
                           const std::vector<std::string>& fileLines);
// True when the line, blanks trimmed, is "[" ... "]" (at least the two brackets): a line that
// ends any section. sName is the text between the brackets as written.
[[nodiscard]] bool ini_tfHeaderLine(std::string_view line, std::string& sName);
[[nodiscard]] std::string ini_sSystemDir();
[[nodiscard]] std::string ini_sWindowsDir();

// Removes comment lines (first character ";") and then trailing empty lines, in place.
// The module name is the one reported to the error-trapping runtime.
void ini_StripComments(LineList& list, const char* moduleName);

// The key line rule: split at the first "=", key and value trimmed of blanks; false when
// the line holds no usable key and value.
[[nodiscard]] bool ini_tfSplitKeyLine(const std::string& line, std::string& key,
                                      std::string& value);
