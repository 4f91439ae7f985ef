/*
 * Sorts the lines of a project file and takes module names out of them. The form is a property of
 * the whole file, so pritfOldFormat needs all the lines, while pritfModuleCandidate judges one
 * line once the form is known. A line that passes can then be cut down to its file spec and file
 * name. Nothing is kept between calls, and keys and names compare without regard to letter case.
 */
#include "engine/ProjectLines.h"

#include <algorithm>
#include <array>

#include "platform/Text.h"
#include "support/modFileUtil.h"

namespace projlines {
namespace {

// The "=" belongs to the key, so "Formal=1" does not match "Form=". Each key here is also in
// kKeyedFormKeys, so a project with a keyed module line is never taken for the old form.
constexpr std::array<std::string_view, 5> kModuleKeys = {
    "Form=", "Module=", "Class=", "UserControl=", "PropertyPage="};
// Keys that only the keyed form has: any of them tells the form, whatever modules the project
// lists (an ActiveX document project may list none of the five above). The old form's own
// settings ("ProjWinSize=", "Title=") are not among them.
constexpr std::array<std::string_view, 14> kKeyedFormKeys = {
    "Type=",         "Form=",         "Module=",    "Class=",     "UserControl=",
    "PropertyPage=", "UserDocument=", "Designer=",  "Reference=", "Object=",
    "Startup=",      "ExeName32=",    "ResFile32=", "RelatedDoc="};

}  // namespace

bool pritfStartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool pritfEndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The size test must come first: with a longer suffix the unsigned subtraction would wrap and
  // substr would throw.
  return text.size() >= suffix.size() &&
         platform::equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool pritfKeyedModuleLine(std::string_view sTrimmed) {
  return std::any_of(kModuleKeys.begin(), kModuleKeys.end(),
                     [&](std::string_view key) { return pritfStartsWithNoCase(sTrimmed, key); });
}

namespace {

bool pritfKeyedFormLine(std::string_view sTrimmed) {
  return std::any_of(kKeyedFormKeys.begin(), kKeyedFormKeys.end(),
                     [&](std::string_view key) { return pritfStartsWithNoCase(sTrimmed, key); });
}

}  // namespace

bool pritfSectionHeader(std::string_view sLine) {
  const std::string_view sTrimmed = platform::trimBlanks(sLine);
  // A lone "[" is both front and back of nothing closed, hence the minimum of two; "[]" counts as
  // a header.
  return sTrimmed.size() >= 2 && sTrimmed.front() == '[' && sTrimmed.back() == ']';
}

// One keyed line or section header anywhere settles it. A project without lines, or with blank
// ones only, counts as old form.
bool pritfOldFormat(const std::vector<std::string>& lines) {
  return std::none_of(lines.begin(), lines.end(), [](const std::string& sLine) {
    const std::string_view sTrimmed = platform::trimBlanks(sLine);
    return pritfKeyedFormLine(sTrimmed) || pritfSectionHeader(sTrimmed);
  });
}

std::string prisModuleSpecFromProjLine(std::string_view sLine) {
  std::string_view rest = platform::trimBlanks(sLine);
  // The key goes first, then anything up to the first ";". A line with neither, such as " MAIN.BAS
  // ", comes back merely trimmed, and "Module=" gives an empty spec.
  if (const std::size_t eq = rest.find('='); eq != std::string_view::npos) {
    rest = platform::trimLeftBlanks(rest.substr(eq + 1));
  }
  if (const std::size_t semi = rest.find(';'); semi != std::string_view::npos) {
    rest = platform::trimLeftBlanks(rest.substr(semi + 1));
  }
  return std::string(rest);
}

std::string prisModuleNameFromProjLine(std::string_view sLine) {
  return file_sFileName(prisModuleSpecFromProjLine(sLine));
}

// One name per entry in the same order, duplicates and empty names included, so an index fits both
// lists.
std::vector<std::string> priModuleNames(const LineList& entries) {
  std::vector<std::string> names;
  for (const std::string& entry : entries) names.push_back(prisModuleNameFromProjLine(entry));
  return names;
}

bool pritfNameInList(const std::string& sName, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return platform::equalsNoCase(n, sName); });
}

// In the old form a setting passes too: "Title=Demo" is a candidate and would yield "Demo".
bool pritfModuleCandidate(std::string_view sLine, bool tfOldFormat) {
  const std::string_view sTrimmed = platform::trimBlanks(sLine);
  // A blank line of an old-form project names no module.
  return tfOldFormat ? !sTrimmed.empty() : pritfKeyedModuleLine(sTrimmed);
}

}  // namespace projlines
