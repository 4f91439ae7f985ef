/*
 * Loads one template file into a single record in memory, mTemplate, and hands its parts to the
 * callers. A load reads the file once, refuses the earlier format and then lets one loader per
 * section replace its part of the record, starting from defaults or from an empty list. The macros
 * have to be loaded before the code blocks, because references to them are replaced while the
 * blocks are loaded. The getters return what the last load left in the record, so a caller loads
 * first and fetches afterwards; templatedef_sQuickTitle goes to the file instead and leaves the
 * record alone.
 */
#include "definitions/modTemplateDefinition.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definitions/modIniUtil.h"
#include "log/modRigLog.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "support/Version.h"
#include "support/modFileUtil.h"
#include "support/modTextUtil.h"

namespace {

constexpr const char* kModule = "modTemplateDefinition";

// These three tags apply where the template's [ControlTags] section sets none of its own.
constexpr const char* kDefaultBlockBeginTag = "+++ Zinth Begin +++";
constexpr const char* kDefaultBlockEndTag = "+++ Zinth End +++";
constexpr const char* kDefaultSkipTag = "+++ Zinth Skip +++";
constexpr int kDefaultTabWidth = 4;
// Numbers beyond this limit or the next one are ignored, not cut down to it: a tab width of "20"
// leaves the 4 in place.
constexpr int kMaxTabWidth = 16;
constexpr int kMaxTriggerLineCount = 50;

// Sections of the earlier template format; a line in any of them refuses the template.
constexpr std::array<const char*, 6> kOldFormatSections = {"ExcludeModules", "PopFull_Block",
                                                           "PopMin_Block",   "PushFull_Block",
                                                           "PushMin_Block",  "Trap_Block"};

// The values index both kBlockSections and the blocks of TemplateDefinition. kBlockCount is the
// size of both arrays and has to stay last.
enum Block {
  kDeclarations,
  kProcBegin,
  kProcExit,
  kProcEnd,
  kProcBeginAlt,
  kProcExitAlt,
  kProcEndAlt,
  kBlockCount
};
// The names have to stand in the order of Block, or a section would be loaded into the wrong
// block. A name left out would still compile and leave a null pointer at the end.
constexpr std::array<const char*, kBlockCount> kBlockSections = {
    "Declarations_Block", "ProcBegin_Block",   "ProcExit_Block",  "ProcEnd_Block",
    "ProcBegin_AltBlock", "ProcExit_AltBlock", "ProcEnd_AltBlock"};

// sName is held without percent signs; priExpandMacros puts them around it for the search.
struct Macro {
  std::string sName;
  std::string sText;
};

// Makes one LikePattern of each string, in the order of the list. The result is shared and
// constant, so a caller still holding it keeps the old patterns when a later load puts a new set
// in place.
PreparedPatterns priPrepare(const LineList& strings) {
  std::vector<LikePattern> patterns;
  for (const std::string& sPattern : strings) patterns.emplace_back(sPattern);
  return std::make_shared<const std::vector<LikePattern>>(std::move(patterns));
}

// strings and patterns hold the same triggers in two forms, so a change to the first requires
// building the second again. An nLineCount of 0 means that no valid line count was given.
struct TriggerSet {
  LineList strings;
  int nLineCount = 0;
  PreparedPatterns patterns = priPrepare({});
};

// Empty until the first successful load; each load replaces it section by section.
struct TemplateDefinition {
  std::string sTitle;
  int nTabWidth = 0;
  LineList excludeModules;
  LineList includeModules;
  // An empty set instead of a null pointer, so the patterns can be gone through even before the
  // first load.
  PreparedPatterns excludePatterns = priPrepare({});
  PreparedPatterns includePatterns = priPrepare({});
  LineList auxModules;
  std::string sBlockBeginTag;
  std::string sBlockEndTag;
  std::string sSkipTag;
  std::vector<Macro> macros;
  TriggerSet skipTriggers;
  TriggerSet altBlockTriggers;
  // Indexed by Block. After a complete load the macro references in the lines are already
  // replaced.
  std::array<LineList, kBlockCount> blocks;
};

// The loaders and getters share this record without a lock, so a load must not run while another
// thread reads from it.
TemplateDefinition mTemplate;

// The template file, read once for all its sections: a file that cannot be read whole
// fails the load instead of giving empty sections.
struct TemplateFile {
  // Refers to the caller's string, so a TemplateFile must not outlive it.
  const std::string& sSpec;
  std::vector<std::string> lines;
};

// The section's lines without comments and trailing empty lines.
LineList priReadSection(const char* sSection, const TemplateFile& file) {
  LineList list;
  ini_GetSectionLinesOf(sSection, list, file.lines);
  ini_StripComments(list, kModule);
  return list;
}

// Calls onKeyLine(key, value) for each line of the section that passes the key line rule.
template <class F>
void priForEachKeyLine(const char* sSection, const TemplateFile& file, F&& onKeyLine) {
  for (const std::string& line : priReadSection(sSection, file)) {
    std::string key;
    std::string value;
    if (ini_tfSplitKeyLine(line, key, value)) onKeyLine(key, value);
  }
}

// An empty text passes, which prinTwoCharNumber needs for "5." and ".6", where one side of the
// point is empty. The cast is required because std::isdigit is undefined for negative char values.
bool pritfAllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The value's first two characters read as a number and rounded half to even, as the
// original numeric conversion does ("4 " is 4, "12" of "120" is 12, "-1" is -1); 0 when
// they are not numeric. Callers accept only values from 1 upwards.
int prinTwoCharNumber(const std::string& sValue) {
  // The cut to two characters comes before the number is read, so "1.9" is taken as "1." and gives
  // 1.
  std::string_view text = platform::trimBlanks(std::string_view(sValue).substr(0, 2));
  const bool tfNegative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  // Without a point, find returns npos and substr takes the whole text.
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // A sign or a point alone leaves both parts empty and is not a number.
  if ((whole.empty() && fraction.empty()) || !pritfAllDigits(whole) || !pritfAllDigits(fraction))
    return 0;
  int n = 0;
  for (char c : whole) n = n * 10 + (c - '0');
  const int tenth = fraction.empty() ? 0 : fraction.front() - '0';
  // A digit after the point leaves no room for one before it within two characters, so n is 0
  // whenever tenth is not: ".6" gives 1, and ".5" gives 0, the even neighbour.
  if (tenth > 5 || (tenth == 5 && n % 2 == 1)) ++n;
  return tfNegative ? -n : n;
}

bool pritfTemplateIsOldFormat(const TemplateFile& file) {
  return rigerr::guard(kModule, "pritfTemplateIsOldFormat", false, [&] {
    for (const char* section : kOldFormatSections) {
      LineList list;
      // Comments are left in here, so a section holding just a comment line also refuses the
      // template. A header followed by nothing but blank lines does not, because trailing empty
      // lines are cut.
      ini_GetSectionLinesOf(section, list, file.lines);
      if (list.ubound() > 0) return true;
    }
    return false;
  });
}

void priLoadSettings(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadSettings", [&] {
    // The defaults go in first, so no title or tab width of the previous template remains when
    // this one does not set them.
    mTemplate.sTitle = file.sSpec;
    mTemplate.nTabWidth = kDefaultTabWidth;
    priForEachKeyLine("Settings", file, [](const std::string& key, const std::string& value) {
      if (platform::equalsNoCase(key, "Title")) {
        mTemplate.sTitle = value;
      } else if (platform::equalsNoCase(key, "ExpandTabSpaces")) {
        const int n = prinTwoCharNumber(value);
        // "120" is read as 12 and accepted; "0" and "20" change nothing. Of several valid lines
        // the last one counts.
        if (n >= 1 && n <= kMaxTabWidth) mTemplate.nTabWidth = n;
      }
    });
  });
}

void priLoadModuleFilters(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadModuleFilters", [&] {
    mTemplate.excludeModules.clear();
    mTemplate.includeModules.clear();
    priForEachKeyLine("ModuleFilters", file, [](const std::string& key, const std::string& value) {
      if (platform::equalsNoCase(key, "Exclude")) {
        mTemplate.excludeModules.append(value);
      } else if (platform::equalsNoCase(key, "Include")) {
        mTemplate.includeModules.append(value);
      }
    });
    // Built after the whole section is read, because a prepared set is constant and cannot be
    // added to.
    mTemplate.excludePatterns = priPrepare(mTemplate.excludeModules);
    mTemplate.includePatterns = priPrepare(mTemplate.includeModules);
  });
}

// One [AuxModules] line rebuilt as "kind=name; file spec", the file spec resolved against
// the template's directory; an empty kind or name leaves out its part.
std::string prisAuxModuleEntry(const std::string& sSpec, std::string_view line) {
  std::string_view rest = platform::trimBlanks(line);
  std::string_view kind;
  std::string_view name;
  // The kind ends at the first "=", the name at the first ";" after it. "Module = Trap ;
  // lib\trap.bas" has the kind "Module", the name "Trap" and the file spec "lib\trap.bas", and
  // comes back as "Module=Trap; " followed by the resolved spec.
  if (const std::size_t eq = rest.find('='); eq != std::string_view::npos) {
    kind = platform::trimRightBlanks(rest.substr(0, eq));
    rest = platform::trimLeftBlanks(rest.substr(eq + 1));
  }
  if (const std::size_t semi = rest.find(';'); semi != std::string_view::npos) {
    name = platform::trimRightBlanks(rest.substr(0, semi));
    rest = platform::trimLeftBlanks(rest.substr(semi + 1));
  }
  // Resolved before the name and kind are put in front, since the text with them is no longer a
  // path.
  std::string entry = file_sResolvePath(sSpec, std::string(rest), "");
  if (!name.empty()) entry = std::string(name) + "; " + entry;
  if (!kind.empty()) entry = std::string(kind) + "=" + entry;
  return entry;
}

void priLoadAuxModules(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadAuxModules", [&] {
    mTemplate.auxModules.clear();
    for (const std::string& line : priReadSection("AuxModules", file)) {
      // An empty entry would name every blank line of the project file.
      if (platform::trimBlanks(line).empty()) continue;
      mTemplate.auxModules.append(prisAuxModuleEntry(file.sSpec, line));
    }
  });
}

void priLoadControlTags(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadControlTags", [&] {
    // Set again at each load, so a tag chosen by one template does not carry over to the next.
    mTemplate.sBlockBeginTag = kDefaultBlockBeginTag;
    mTemplate.sBlockEndTag = kDefaultBlockEndTag;
    mTemplate.sSkipTag = kDefaultSkipTag;
    priForEachKeyLine("ControlTags", file, [](const std::string& key, const std::string& value) {
      if (platform::equalsNoCase(key, "BlockBegin")) {
        mTemplate.sBlockBeginTag = value;
      } else if (platform::equalsNoCase(key, "BlockEnd")) {
        mTemplate.sBlockEndTag = value;
      } else if (platform::equalsNoCase(key, "Skip")) {
        mTemplate.sSkipTag = value;
      }
    });
  });
}

void priLoadMacros(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadMacros", [&] {
    mTemplate.macros.clear();
    priForEachKeyLine("Macros", file, [](const std::string& key, const std::string& value) {
      // A repeated name is kept as a macro of its own, and the order of the file is kept because
      // priExpandMacros depends on it.
      mTemplate.macros.push_back({key, value});
    });
  });
}

void priLoadTriggers(const char* sSection, const TemplateFile& file, TriggerSet& triggers) {
  // Resets strings, count and patterns together, so no trigger of the previous template survives.
  triggers = TriggerSet{};
  priForEachKeyLine(sSection, file, [&](const std::string& key, const std::string& value) {
    if (platform::equalsNoCase(key, "LineCountLessThan")) {
      const int n = prinTwoCharNumber(value);
      // A count outside 1 to 50 is ignored and leaves the 0, or an earlier valid count, in place.
      if (n >= 1 && n <= kMaxTriggerLineCount) triggers.nLineCount = n;
    } else if (platform::equalsNoCase(key, "String")) {
      triggers.strings.append(value);
    }
  });
  triggers.patterns = priPrepare(triggers.strings);
}

void priLoadSkipTriggers(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadSkipTriggers",
                [&] { priLoadTriggers("SkipTriggers", file, mTemplate.skipTriggers); });
}

void priLoadAltBlockTriggers(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadAltBlockTriggers",
                [&] { priLoadTriggers("AltBlockTriggers", file, mTemplate.altBlockTriggers); });
}

// Each macro in file order replaces its references in the line; so a macro's text is
// searched by the macros after it, never by itself or those before it.
void priExpandMacros(LineList& block) {
  // LineList numbers its lines from 1 to ubound(), so an empty block skips the loop.
  for (int i = 1; i <= block.ubound(); ++i) {
    std::string line = block[i];
    for (const Macro& macro : mTemplate.macros) {
      // With A = "%B%" defined before B = "x", the line "%A%" becomes "%B%" and then "x". With B
      // defined first it stays "%B%", because B has already had its turn.
      line = text_sReplaceEx(line, "%" + macro.sName + "%", macro.sText, false);
    }
    block.set(i, std::move(line));
  }
}

void priLoadCodeBlocks(const TemplateFile& file) {
  rigerr::guard(kModule, "priLoadCodeBlocks", [&] {
    // All blocks are emptied before the first one is read, so an error on the way cannot leave
    // blocks of the previous template among the new ones.
    for (LineList& block : mTemplate.blocks) block.clear();
    for (int b = 0; b < kBlockCount; ++b) {
      mTemplate.blocks[b] = priReadSection(kBlockSections[b], file);
    }
    // Works with the macros now in the record, so priLoadMacros must already have run for this
    // file.
    for (LineList& block : mTemplate.blocks) priExpandMacros(block);
  });
}

}  // namespace

void templatedef_LoadRigTemplate(const std::string& sTemplateFileSpec) {
  rigerr::guard(kModule, "templatedef_LoadRigTemplate", [&] {
    log_LogEvent_Info("      Begin Template: " + sTemplateFileSpec);
    // This test, the read and the format check come before any change to mTemplate, so a load that
    // stops at one of them keeps the previous template.
    if (!file_tfFileExists(sTemplateFileSpec)) {
      log_LogEvent_Error("Error: " + vb::sErrorText(vb::kErrFileNotFound) + " (" +
                         std::to_string(vb::kErrFileNotFound) + ")");
      return;
    }
    const TemplateFile file{sTemplateFileSpec, platform::readLines(sTemplateFileSpec)};
    if (pritfTemplateIsOldFormat(file)) {
      log_LogEvent_Error(std::string("Error: Template format is not compatible with Zinth ") +
                         kZinthVersion + "...");
      return;
    }
    // Each loader has its own guard and changes just its own part of the record. Their order is
    // free except that priLoadMacros comes before priLoadCodeBlocks.
    priLoadSettings(file);
    priLoadModuleFilters(file);
    priLoadAuxModules(file);
    priLoadControlTags(file);
    priLoadMacros(file);
    priLoadSkipTriggers(file);
    priLoadAltBlockTriggers(file);
    priLoadCodeBlocks(file);
    log_LogEvent_Info("      End Template");
  });
}

// Before the first successful load the title is empty and the tab width is 0, not the default 4,
// which priLoadSettings puts in.
void templatedef_GetSettings(std::string& sTitle, int& nTabWidth) {
  rigerr::guard(kModule, "templatedef_GetSettings", [&] {
    sTitle = mTemplate.sTitle;
    nTabWidth = mTemplate.nTabWidth;
  });
}

void templatedef_GetControlTags(std::string& sBlockBeginTag, std::string& sBlockEndTag,
                                std::string& sSkipTag) {
  rigerr::guard(kModule, "templatedef_GetControlTags", [&] {
    sBlockBeginTag = mTemplate.sBlockBeginTag;
    sBlockEndTag = mTemplate.sBlockEndTag;
    sSkipTag = mTemplate.sSkipTag;
  });
}

// The entries have the form built by prisAuxModuleEntry, with their file specs already resolved.
void templatedef_GetAuxModules(LineList& list) {
  rigerr::guard(kModule, "templatedef_GetAuxModules", [&] { list = mTemplate.auxModules; });
}

// Gives the filters as text; templatedef_IncludeModulePatterns gives the same filters prepared for
// matching.
void templatedef_GetIncludeModules(LineList& list) {
  rigerr::guard(kModule, "templatedef_GetIncludeModules", [&] { list = mTemplate.includeModules; });
}

void templatedef_GetExcludeModules(LineList& list) {
  rigerr::guard(kModule, "templatedef_GetExcludeModules", [&] { list = mTemplate.excludeModules; });
}

// nLineCount comes back as 0 when the template gives no valid LineCountLessThan, so 0 stands for
// no such condition.
void templatedef_GetSkipTriggers(LineList& list, int& nLineCount) {
  rigerr::guard(kModule, "templatedef_GetSkipTriggers", [&] {
    list = mTemplate.skipTriggers.strings;
    nLineCount = mTemplate.skipTriggers.nLineCount;
  });
}

// Hands out the set prepared by the load instead of building one for each call. A caller that
// keeps it across another load goes on matching against the old template, so it should be fetched
// again after each load.
PreparedPatterns templatedef_SkipTriggerPatterns() {
  return mTemplate.skipTriggers.patterns;
}

PreparedPatterns templatedef_AltBlockTriggerPatterns() {
  return mTemplate.altBlockTriggers.patterns;
}

PreparedPatterns templatedef_IncludeModulePatterns() {
  return mTemplate.includePatterns;
}

PreparedPatterns templatedef_ExcludeModulePatterns() {
  return mTemplate.excludePatterns;
}

void templatedef_GetAltBlockTriggers(LineList& list, int& nLineCount) {
  rigerr::guard(kModule, "templatedef_GetAltBlockTriggers", [&] {
    list = mTemplate.altBlockTriggers.strings;
    nLineCount = mTemplate.altBlockTriggers.nLineCount;
  });
}

void templatedef_GetBlocks_Declarations(LineList& list) {
  rigerr::guard(kModule, "templatedef_GetBlocks_Declarations",
                [&] { list = mTemplate.blocks[kDeclarations]; });
}

void templatedef_GetBlocks_Procedure(LineList& beginList, LineList& exitList, LineList& endList) {
  rigerr::guard(kModule, "templatedef_GetBlocks_Procedure", [&] {
    beginList = mTemplate.blocks[kProcBegin];
    exitList = mTemplate.blocks[kProcExit];
    endList = mTemplate.blocks[kProcEnd];
  });
}

// The alternate blocks are loaded whether or not the template has triggers for them, and a list is
// empty when its section is absent.
void templatedef_GetBlocks_ProcedureAlt(LineList& beginList, LineList& exitList,
                                        LineList& endList) {
  rigerr::guard(kModule, "templatedef_GetBlocks_ProcedureAlt", [&] {
    beginList = mTemplate.blocks[kProcBeginAlt];
    exitList = mTemplate.blocks[kProcExitAlt];
    endList = mTemplate.blocks[kProcEndAlt];
  });
}

// The braces fill the result by position, so begin, exit and end have to stay in this order. There
// is no guard here, and because of noexcept an exception would end the program.
ProcedureBlockRefs templatedef_ProcedureBlocks(bool tfAlt) noexcept {
  if (tfAlt) {
    return {mTemplate.blocks[kProcBeginAlt], mTemplate.blocks[kProcExitAlt],
            mTemplate.blocks[kProcEndAlt]};
  }
  return {mTemplate.blocks[kProcBegin], mTemplate.blocks[kProcExit], mTemplate.blocks[kProcEnd]};
}

std::string templatedef_sQuickTitle(const std::string& sTemplateFileSpec) {
  return rigerr::guard(kModule, "templatedef_sQuickTitle", std::string(), [&] {
    std::string sTitle = ini_sReadString("Settings", "Title", "", sTemplateFileSpec);
    // The file spec stands in for a missing or empty title, whereas an error caught by the guard
    // gives an empty string.
    return sTitle.empty() ? sTemplateFileSpec : sTitle;
  });
}
