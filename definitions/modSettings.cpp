/*
 * Turns the settings file into plain data for the program and writes back the few values that
 * change: the recent list, its length and the first-use flag. Nothing is kept in memory between
 * calls, so the readers go to the file afresh. Gallery lines are split, resolved to full paths and
 * given titles from the job files. The recent list lives in numbered keys from RecentFile1 on,
 * most recent first, and loading or changing it starts from the length that prinMaxRecentFiles
 * delivers.
 */
#include "definitions/modSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "definitions/modIniUtil.h"
#include "definitions/modJobDefinition.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "support/LineList.h"
#include "support/modFileUtil.h"

namespace {

constexpr const char* kModule = "modSettings";
constexpr const char* kSetup = "Setup";
// A MaxRecentFiles outside 1 to 16 is not cut to the nearest bound but replaced by the default, so
// 20 becomes 4 and not 16.
constexpr int kMaxRecentLimit = 16;
constexpr int kMaxRecentDefault = 4;
constexpr std::size_t kDisplayLimit = 60;

using RecentList = std::optional<std::vector<RecentProject>>;

// A gallery line "label = entry" has a label only when its first "=" stands inside it.
void priSplitGalleryLine(const std::string& sLine, std::string& sLabel, std::string& sEntry) {
  const std::size_t nEqual = sLine.find('=');
  // A line whose first "=" is its first or last character stays whole: "=a.ini" is an entry
  // without a label, while "Default = a.ini" gives the label "Default" and the entry "a.ini".
  if (nEqual == std::string::npos || nEqual == 0 || nEqual + 1 == sLine.size()) {
    sLabel.clear();
    sEntry = std::string(platform::trimBlanks(sLine));
    return;
  }
  sLabel = std::string(platform::trimBlanks(std::string_view(sLine).substr(0, nEqual)));
  sEntry = std::string(platform::trimBlanks(std::string_view(sLine).substr(nEqual + 1)));
}

void priAddGalleryEntry(JobGallery& gallery, const std::string& sLine,
                        const std::string& sIniFileSpec) {
  std::string sLabel;
  std::string sEntry;
  priSplitGalleryLine(sLine, sLabel, sEntry);
  if (sEntry.empty() || sEntry.front() == ';') return;
  const std::string sJobFileSpec = file_sResolvePath(sIniFileSpec, sEntry, {});
  gallery.entries.push_back({sJobFileSpec, jobdef_sQuickTitle(sJobFileSpec)});
  // The index is taken after the entry was added, so the third entry gives 2. With several
  // "Default" lines the last one wins.
  if (platform::equalsNoCase(sLabel, "Default")) {
    gallery.nDefault = static_cast<int>(gallery.entries.size()) - 1;
  }
}

// A text converted to a 16-bit whole number the way the settings have always been read:
// blanks around it, a sign, a fraction and an exponent allowed, rounded half to even.
// Raises 13 "Type mismatch" for anything else and 6 "Overflow" beyond 16 bits.
[[nodiscard]] int prinToInteger(std::string_view sText) {
  sText = platform::trimBlanks(sText);
  // std::from_chars accepts a leading minus but no plus, so the plus has to go first.
  if (!sText.empty() && sText.front() == '+') sText.remove_prefix(1);
  double dValue = 0;
  const char* pEnd = sText.data() + sText.size();
  const auto [ptr, ec] = std::from_chars(sText.data(), pEnd, dValue);
  // Text left over after the number, as in "4x", is a mismatch, and so are "inf" and "nan", which
  // std::from_chars would accept.
  if (sText.empty() || ec == std::errc::invalid_argument || ptr != pEnd || !std::isfinite(dValue)) {
    vb::raise(vb::kErrTypeMismatch);
  }
  const double dRounded = std::nearbyint(dValue);
  // The range is tested after rounding, so 32767.5 becomes 32768 and overflows. ec has to be
  // tested too, because std::from_chars leaves dValue at 0 when the number does not fit a double.
  if (ec == std::errc::result_out_of_range || dRounded < INT16_MIN || dRounded > INT16_MAX) {
    vb::raise(vb::kErrOverflow);
  }
  return static_cast<int>(dRounded);
}

// The list's length; a value out of range is put right in the file.
[[nodiscard]] int prinMaxRecentFiles(const std::string& sIniFileSpec) {
  // A missing key reads as "0", fails the range test and so gets the default written to the file.
  // The result lies in 1 to 16, which settings_PutRecentProjectFirst relies on when it subtracts
  // 1.
  const int nMax = prinToInteger(ini_sReadString(kSetup, "MaxRecentFiles", "0", sIniFileSpec));
  if (nMax > 0 && nMax <= kMaxRecentLimit) return nMax;
  ini_WriteString(kSetup, "MaxRecentFiles", std::to_string(kMaxRecentDefault), sIniFileSpec);
  return kMaxRecentDefault;
}

[[nodiscard]] std::string prisRecentKey(int nNumber) {
  return "RecentFile" + std::to_string(nNumber);
}

// Words split at blanks, double quotes grouping words (the quotes themselves dropped).
[[nodiscard]] std::vector<std::string> priSplitWords(std::string_view sText) {
  std::vector<std::string> words;
  std::string sWord;
  bool tfInWord = false;
  bool tfQuoted = false;
  for (const char c : sText) {
    if (c == '"') {
      tfQuoted = !tfQuoted;
      // A quote starts a word even when nothing stands inside, so a bare pair of quotes gives an
      // empty word. An unclosed quote runs to the end of the text.
      tfInWord = true;
    } else if (!tfQuoted && (c == ' ' || c == '\t')) {
      if (tfInWord) words.push_back(sWord);
      sWord.clear();
      tfInWord = false;
    } else {
      sWord += c;
      tfInWord = true;
    }
  }
  if (tfInWord) words.push_back(sWord);
  return words;
}

// True when the number the text begins with is 0; a text that begins with no number counts
// as 0.
[[nodiscard]] bool pritfValueIsZero(std::string_view sText) {
  while (!sText.empty() && (sText.front() == ' ' || sText.front() == '\t')) sText.remove_prefix(1);
  if (!sText.empty() && (sText.front() == '+' || sText.front() == '-')) sText.remove_prefix(1);
  // Requiring a digit or a point here keeps out "inf" and "nan", which std::from_chars would read
  // as numbers.
  if (sText.empty() ||
      !(std::isdigit(static_cast<unsigned char>(sText.front())) || sText.front() == '.')) {
    return true;
  }
  double dValue = 0;
  const auto [ptr, ec] = std::from_chars(sText.data(), sText.data() + sText.size(), dValue);
  // Text after the number is ignored, so "0x" counts as 0. A number too large for a double is not
  // 0.
  return ec == std::errc::invalid_argument || (ec == std::errc() && dValue == 0);
}

}  // namespace

JobGallery settings_LoadJobGallery(const std::string& sIniFileSpec) {
  // The gallery is built in a local, so after an error the caller gets an empty one with nDefault
  // -1 and not a part of it.
  return rigerr::guard(kModule, "settings_LoadJobGallery", JobGallery{}, [&] {
    JobGallery gallery;
    LineList lines;
    ini_GetSectionLines("JobGallery", lines, sIniFileSpec);
    for (const std::string& sLine : lines) priAddGalleryEntry(gallery, sLine, sIniFileSpec);
    return gallery;
  });
}

std::optional<std::vector<RecentProject>> settings_LoadRecentProjects(
    const std::string& sIniFileSpec) {
  // The fallback is an empty optional, not an empty list, so the caller can tell a failed read
  // from a list without projects.
  return rigerr::guard(kModule, "settings_LoadRecentProjects", RecentList{}, [&] {
    const int nMax = prinMaxRecentFiles(sIniFileSpec);
    std::vector<RecentProject> projects;
    for (int i = 1; i <= nMax; ++i) {
      std::string sSpec = ini_sReadString(kSetup, prisRecentKey(i), "", sIniFileSpec);
      if (!sSpec.empty()) projects.push_back({sSpec, settings_sRecentDisplayText(sSpec)});
    }
    return RecentList(std::move(projects));
  });
}

void settings_PutRecentProjectFirst(const std::string& sProjectFileSpec,
                                    const std::string& sIniFileSpec) {
  rigerr::guard(kModule, "settings_PutRecentProjectFirst", [&] {
    // Comes before any key is deleted: when MaxRecentFiles is not a number this raises, and the
    // stored list stays as it was.
    const int nMax = prinMaxRecentFiles(sIniFileSpec);
    std::vector<std::string> kept;
    for (int i = 1; i <= nMax; ++i) {
      std::string sSpec = ini_sReadString(kSetup, prisRecentKey(i), "", sIniFileSpec);
      ini_DeleteKey(kSetup, prisRecentKey(i), sIniFileSpec);
      if (!sSpec.empty() && !platform::equalsNoCase(sSpec, sProjectFileSpec)) {
        kept.push_back(std::move(sSpec));
      }
    }
    // A full list loses its oldest entry to make room for the new first one.
    const std::size_t nWrite = std::min(kept.size(), static_cast<std::size_t>(nMax - 1));
    // Number 1 is left for the new project, so kept[0] goes to RecentFile2. With a length of 4 and
    // A, B, C, D stored, putting C first gives C, A, B, D; putting E first gives E, A, B, C.
    for (std::size_t k = 0; k < nWrite; ++k) {
      ini_WriteString(kSetup, prisRecentKey(static_cast<int>(k) + 2), kept[k], sIniFileSpec);
    }
    ini_WriteString(kSetup, prisRecentKey(1), sProjectFileSpec, sIniFileSpec);
  });
}

std::string settings_sRecentDisplayText(const std::string& sFileSpec) {
  if (sFileSpec.size() <= kDisplayLimit) return sFileSpec;
  const std::string_view spec(sFileSpec);
  // The size test above guarantees at least 61 characters, which the fixed positions here depend
  // on. A drive path keeps its root and its last 57 characters, other specs 30 from each end.
  if (spec[1] == ':' && platform::isSeparator(spec[2])) {
    return std::string(spec.substr(0, 3)) + "..." +
           std::string(platform::trimLeftBlanks(spec.substr(spec.size() - 57)));
  }
  return std::string(platform::trimRightBlanks(spec.substr(0, 30))) + "..." +
         std::string(platform::trimLeftBlanks(spec.substr(spec.size() - 30)));
}

std::string settings_sTextViewer(const std::string& sIniFileSpec) {
  return rigerr::guard(kModule, "settings_sTextViewer", std::string(),
                       [&] { return ini_sReadString(kSetup, "TextViewer", "", sIniFileSpec); });
}

std::vector<std::string> settings_TextViewerCommand(const std::string& sLogFileSpec,
                                                    const std::string& sIniFileSpec) {
  using Words = std::vector<std::string>;
  return rigerr::guard(kModule, "settings_TextViewerCommand", Words{}, [&] {
    const std::string sViewer = settings_sTextViewer(sIniFileSpec);
    if (sViewer.empty()) return Words{};
    Words command = priSplitWords(sViewer);
    // Added after the split, so blanks in the log's path cannot break it into several arguments.
    command.push_back(sLogFileSpec);
    return command;
  });
}

bool settings_tfFirstUse(const std::string& sIniFileSpec) {
  // A missing key reads as "-1" and counts as first use. Once the "0" below is written, a second
  // call gives false even within the same run.
  if (pritfValueIsZero(ini_sReadString(kSetup, "FirstUse", "-1", sIniFileSpec))) return false;
  ini_WriteString(kSetup, "FirstUse", "0", sIniFileSpec);
  return true;
}

bool settings_tfFlushEachFile(const std::string& sIniFileSpec) {
  return !pritfValueIsZero(ini_sReadString(kSetup, "FlushEachFile", "0", sIniFileSpec));
}

std::string settings_sReadError(const std::string& sIniFileSpec) {
  if (!platform::fileExists(sIniFileSpec)) return {};
  // The INI readers report no failure, so an unreadable file would look like one that sets
  // nothing. Reading it whole here brings the error out; the text itself is not used.
  try {
    (void)platform::readFile(sIniFileSpec);
    return {};
  } catch (...) {
    const vb::VbError err = vb::fromCurrentException();
    return err.description() + " (" + std::to_string(err.number()) + ")";
  }
}
