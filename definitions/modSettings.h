#pragma once
// The program settings file as plain data: the job gallery, the recent-project list, the
// text viewer and the first-use flag. The window shows what these return; nothing here
// touches a window. Every operation takes the settings file spec as its last argument.

#include <optional>
#include <string>
#include <vector>

// One job the gallery offers.
struct GalleryEntry {
  std::string sJobFileSpec;  // full path
  std::string sTitle;        // the job's title, else its file spec
  friend bool operator==(const GalleryEntry&, const GalleryEntry&) = default;
};

struct JobGallery {
  std::vector<GalleryEntry> entries;  // in the order of the gallery's lines
  int nDefault = -1;                  // index of the entry selected at start; -1 none
};

// One recent project: the full spec and the text the project list shows for it.
struct RecentProject {
  std::string sFileSpec;
  std::string sDisplayText;
  friend bool operator==(const RecentProject&, const RecentProject&) = default;
};

inline constexpr const char* kNoTextViewerMessage = "No text viewer defined...";

// The [JobGallery] entries, resolved against the settings file's directory, with titles.
[[nodiscard]] JobGallery settings_LoadJobGallery(const std::string& sIniFileSpec);

// The recent projects, most recent first. Nothing when MaxRecentFiles cannot be read as
// a number (the error is logged and the window keeps the list it shows).
[[nodiscard]] std::optional<std::vector<RecentProject>> settings_LoadRecentProjects(
    const std::string& sIniFileSpec);
// Puts the project first in the recent list, dropping its older copy or the oldest entry.
void settings_PutRecentProjectFirst(const std::string& sProjectFileSpec,
                                    const std::string& sIniFileSpec);
// The spec as the project list shows it: specs beyond 60 characters are shortened.
[[nodiscard]] std::string settings_sRecentDisplayText(const std::string& sFileSpec);

// The TextViewer command; empty when none is defined.
[[nodiscard]] std::string settings_sTextViewer(const std::string& sIniFileSpec);
// The viewer's program and arguments (quotes group words) with the log spec appended as
// one more argument; empty when no viewer is defined (show kNoTextViewerMessage then).
[[nodiscard]] std::vector<std::string> settings_TextViewerCommand(const std::string& sLogFileSpec,
                                                                  const std::string& sIniFileSpec);

// Empty when the settings file can be read, or is not there (every default then applies);
// otherwise the error, "description (number)": a folder, a file without read permission.
[[nodiscard]] std::string settings_sReadError(const std::string& sIniFileSpec);

// True when this interactive start is the first; marks the later ones as not first.
[[nodiscard]] bool settings_tfFirstUse(const std::string& sIniFileSpec);

// FlushEachFile: true when every file written is to be forced to disk on its own, not
// with the job step's other writes at its end. Off when missing or not a number.
[[nodiscard]] bool settings_tfFlushEachFile(const std::string& sIniFileSpec);
