/*
 * Checks what the settings functions read from the program's ini file and what they write back to
 * it: the job gallery, the recent projects, the text viewer command and the first-use flag. A test
 * writes conf/ZINTH.INI, calls a function with its path, then compares the result and often the
 * stored keys. Some reads also write, such as the first-use query that clears its own flag, so the
 * order of calls matters. Failures show in the rig log's error flag and not as exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "definitions/modIniUtil.h"
#include "definitions/modSettings.h"
#include "log/modRigLog.h"
#include "tests/definitions/JobDefTestSupport.h"

namespace {

using jobdeftest::DefinitionsTest;
using jobdeftest::readFile;

class SettingsTest : public DefinitionsTest {
 protected:
  [[nodiscard]] std::string ini() const { return path("conf/ZINTH.INI"); }
  void writeIni(const std::string& text) { writeFile("conf/ZINTH.INI", text); }
  [[nodiscard]] std::string setupValue(const std::string& key) const {
    // The default "<missing>" keeps an absent key apart from one stored with an empty value.
    return ini_sReadString("Setup", key, "<missing>", ini());
  }

  // The file's recent projects; a failed load gives {"<failed>"}.
  std::vector<std::string> recentSpecs() {
    const std::optional<std::vector<RecentProject>> projects = settings_LoadRecentProjects(ini());
    // An empty optional is a failed load, while a file without recent projects gives an empty
    // vector; the marker keeps the two apart.
    if (!projects) return {"<failed>"};
    std::vector<std::string> specs;
    for (const RecentProject& project : *projects) specs.push_back(project.sFileSpec);
    return specs;
  }

  // Keys count from 1, so specs[0] becomes RecentFile1. An empty spec still writes its key and so
  // makes a gap in the list.
  static std::string recentKeys(const std::vector<std::string>& specs) {
    std::string text;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      text += "RecentFile" + std::to_string(i + 1) + " = " + specs[i] + "\r\n";
    }
    return text;
  }
};

TEST_F(SettingsTest, NoSettingsFileStartsEmptyAndIsCreatedByTheFirstWrites) {
  // The folder has to exist, because an ini write below a missing folder is dropped without an
  // error.
  std::filesystem::create_directories(path("conf"));
  EXPECT_TRUE(settings_LoadJobGallery(ini()).entries.empty());
  EXPECT_EQ(settings_LoadJobGallery(ini()).nDefault, -1);
  EXPECT_EQ(recentSpecs(), std::vector<std::string>{});
  // This first call answers true and stores 0, which is why the same call further down answers
  // false.
  EXPECT_TRUE(settings_tfFirstUse(ini()));

  EXPECT_EQ(setupValue("MaxRecentFiles"), "4");
  EXPECT_EQ(setupValue("FirstUse"), "0");
  EXPECT_FALSE(settings_tfFirstUse(ini()));
  EXPECT_FALSE(log_tfErrorRaised());
}

TEST_F(SettingsTest, GalleryLinesLabelsCommentsAndDefault) {
  // The file's letter case differs from both gallery lines that name it, so the expected path
  // shows the spelling on disk. Its title supplies the label.
  writeFile("conf/Jobs/A.rij", "[Settings]\r\nTitle = Job A\r\n");
  writeIni(
      "[JobGallery]\r\n"
      "; my jobs\r\n"
      "jobs\\a.rij\r\n"
      "Job A = JOBS\\A.RIJ\r\n"
      "Old=;c:\\jobs\\old.rij\r\n"
      ";Old=b.rij\r\n"
      "Default = b.rij\r\n"
      "\r\n"
      "Default=\r\n"
      "x =  ; not a job\r\n"
      "DEFAULT = /abs/c.rij\r\n"
      "[Other]\r\n"
      "d.rij\r\n");

  const JobGallery gallery = settings_LoadJobGallery(ini());

  const std::string a = path("conf/Jobs/A.rij");
  const std::string b = path("conf/b.rij");
  // The comment mark is judged on the spec, after a key is split off. ";Old=b.rij" therefore still
  // yields b.rij, while "Old=;c:\\jobs\\old.rij" and "x =  ; not a job" yield nothing. "Default="
  // has no value, so it is no key line and the whole text becomes a relative spec. b.rij does not
  // exist, so its path serves as its label.
  const std::vector<GalleryEntry> expected = {{a, "Job A"},
                                              {a, "Job A"},
                                              {b, b},
                                              {b, b},
                                              {path("conf/Default="), path("conf/Default=")},
                                              {"/abs/c.rij", "/abs/c.rij"}};
  EXPECT_EQ(gallery.entries, expected);
  // The index counts from 0, and the last Default line wins over the earlier one for b.rij at
  // index 3.
  EXPECT_EQ(gallery.nDefault, 5);
}

TEST_F(SettingsTest, MaxRecentFilesValues) {
  std::vector<std::string> seventeen;
  // One project more than the highest accepted limit of 16, so that a limit of 17 taken at its
  // word would show.
  for (int i = 1; i <= 17; ++i) seventeen.push_back("/p/" + std::to_string(i) + ".vbp");
  // A number outside 1 to 16 falls back to 4, and 4 is written to the file. Fractions round to the
  // even neighbour, 2.5 to 2 and 3.5 to 4, and their text stays as it was. Text, an empty value
  // and 40000, which is beyond a signed 16-bit integer, fail instead of falling back.
  const struct {
    const char* value;  // nullptr: no key
    int count;          // -1: the value cannot be read
    const char* stored;
  } cases[] = {
      {nullptr, 4, "4"},  {"0", 4, "4"}, {"-3", 4, "4"},         {"17", 4, "4"},
      {"16", 16, "16"},   {"1", 1, "1"}, {"2.5", 2, "2.5"},      {"3.5", 4, "3.5"},
      {"abc", -1, "abc"}, {"", -1, ""},  {"40000", -1, "40000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "<none>");
    // The flag set by a failing case would otherwise still be up when a later case expects it
    // clear.
    log_ResetError();
    const std::string max =
        c.value != nullptr ? "MaxRecentFiles = " + std::string(c.value) + "\r\n" : "";
    writeIni("[Setup]\r\n" + max + recentKeys(seventeen));
    if (c.count < 0) {
      // With an unreadable limit the update must give up before its first write, so the file has
      // to stay the same to the byte.
      const std::string before = readFile(ini());
      EXPECT_EQ(recentSpecs(), std::vector<std::string>{"<failed>"});
      settings_PutRecentProjectFirst("/p/new.vbp", ini());
      EXPECT_TRUE(log_tfErrorRaised());
      EXPECT_EQ(readFile(ini()), before);
      continue;
    }
    const std::vector<std::string> expected(seventeen.begin(), seventeen.begin() + c.count);
    EXPECT_EQ(recentSpecs(), expected);
    EXPECT_EQ(setupValue("MaxRecentFiles"), c.stored);
    EXPECT_FALSE(log_tfErrorRaised());
  }
}

TEST_F(SettingsTest, PuttingAProjectFirst) {
  const std::vector<std::string> eight = {"/p/a", "/p/b", "/p/c", "/p/d",
                                          "/p/e", "/p/f", "/p/g", "/p/h"};
  const struct {
    const char* name;
    int max;
    std::vector<std::string> before;
    std::string project;
    std::vector<std::string> after;
  } cases[] = {
      {"full list drops the oldest",
       4,
       {"/p/a", "/p/b", "/p/c", "/p/d"},
       "/p/n",
       {"/p/n", "/p/a", "/p/b", "/p/c"}},
      {"listed project moves up",
       4,
       {"/p/a", "/p/b", "/p/c", "/p/d"},
       "/p/b",
       {"/p/b", "/p/a", "/p/c", "/p/d"}},
      {"other letter case kept once, as new",
       4,
       {"/p/a", "/P/B.vbp", "/p/c"},
       "/p/b.VBP",
       {"/p/b.VBP", "/p/a", "/p/c"}},
      {"gaps vanish", 4, {"/p/a", "", "/p/c"}, "/p/n", {"/p/n", "/p/a", "/p/c"}},
      {"other duplicates stay",
       4,
       {"/p/a", "/p/a", "/p/b"},
       "/p/n",
       {"/p/n", "/p/a", "/p/a", "/p/b"}},
      {"empty list", 4, {}, "/p/n", {"/p/n"}},
      {"keys beyond the limit untouched", 4, eight, "/p/n", {"/p/n", "/p/a", "/p/b", "/p/c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeIni("[Setup]\r\nMaxRecentFiles = " + std::to_string(c.max) + "\r\n" +
             recentKeys(c.before));
    // The new project goes first, followed by the old entries that differ from it by more than
    // letter case, without gaps and cut at the limit.
    settings_PutRecentProjectFirst(c.project, ini());
    EXPECT_EQ(recentSpecs(), c.after);
    // With eight entries and a limit of 4, RecentFile5 to RecentFile8 keep /p/e to /p/h. The entry
    // pushed out, /p/d, must not spill into RecentFile5.
    for (std::size_t i = c.max; i < c.before.size(); ++i) {
      EXPECT_EQ(setupValue("RecentFile" + std::to_string(i + 1)), c.before[i]);
    }
  }
  EXPECT_FALSE(log_tfErrorRaised());
}

TEST_F(SettingsTest, LongRecentSpecsAreShortenedForDisplay) {
  // Each of the three long specs has 70 characters, and 60 of them are kept around the dots. In
  // drive the last part with its separator takes 57, which leaves 3 for "c:\\". In posix it takes
  // 30, which leaves 30 for the front. In blanks the halves of 30 also lose the blank next to the
  // dots, so 29 remain on either side.
  const std::string drive = "c:\\" + std::string(10, 'x') + "\\" + std::string(56, 'y');
  const std::string posix = "/" + std::string(39, 'x') + "/" + std::string(29, 'y');
  const std::string blanks =
      std::string(29, 'a') + " " + std::string(10, 'b') + " " + std::string(29, 'c');
  const struct {
    std::string spec;
    std::string shown;
  } cases[] = {
      {"/p/a.vbp", "/p/a.vbp"},
      {std::string(60, 'z'), std::string(60, 'z')},
      {drive, "c:\\..." + drive.substr(13)},
      {posix, posix.substr(0, 30) + "..." + posix.substr(40)},
      {blanks, std::string(29, 'a') + "..." + std::string(29, 'c')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(settings_sRecentDisplayText(c.spec), c.shown);
  }
}

TEST_F(SettingsTest, TextViewerCommand) {
  const std::string log = "/logs/step log.txt";
  // Quotes hold a program path with blanks together and are removed, and a run of blanks separates
  // arguments once. The log path is added last as a single argument despite its own blank. Without
  // the key the command is empty.
  const struct {
    const char* value;  // nullptr: no key
    std::vector<std::string> command;
  } cases[] = {
      {nullptr, {}},
      {"less", {"less", log}},
      {"\"/opt/My Viewer/view\"  -r", {"/opt/My Viewer/view", "-r", log}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "<none>");
    writeIni(c.value != nullptr ? "[Setup]\r\nTextViewer = " + std::string(c.value) + "\r\n"
                                : "[Setup]\r\n");
    EXPECT_EQ(settings_TextViewerCommand(log, ini()), c.command);
  }
}

TEST_F(SettingsTest, FirstUseFlag) {
  // The number at the start of the text decides: "2x" counts as 2 and is true, while "abc" has no
  // number, counts as 0 and is false.
  const struct {
    const char* value;
    bool first;
  } cases[] = {{"-1", true}, {"1", true},    {"2x", true},
               {"0", false}, {"0.0", false}, {"abc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    writeIni("[Setup]\r\nFirstUse = " + std::string(c.value) + "\r\n");
    EXPECT_EQ(settings_tfFirstUse(ini()), c.first);
    // Only a true flag is rewritten to "0"; "0.0" and "abc" already read as false and keep their
    // text.
    EXPECT_EQ(setupValue("FirstUse"), c.first ? "0" : c.value);
  }
}

}  // namespace
