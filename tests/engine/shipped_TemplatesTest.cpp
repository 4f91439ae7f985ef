// The shipped definition files as a user gets them: every template loads, its runtime
// modules are where it says and are sound VB6, its skip triggers cannot catch its own
// code, every job runs shipped templates, and ZINTH.INI offers every job.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "definitions/modJobDefinition.h"
#include "definitions/modSettings.h"
#include "definitions/modTemplateDefinition.h"
#include "engine/shipped_VbCheck.h"
#include "log/modRigLog.h"
#include "platform/Text.h"
#include "rigerr/modRigErr.h"
#include "support/modTextUtil.h"

namespace {

namespace fs = std::filesystem;

// The tests read the definition files straight from the source tree. ZINTH_SOURCE_DIR must be
// defined as a string for the compiler, or this does not build.
const fs::path kSource = fs::path(ZINTH_SOURCE_DIR);

// Binary mode keeps CR LF as it stands; Windows text mode would turn it into LF and make tfAllCrlf
// fail on good files. A file that cannot be opened gives an empty text, which tfAllCrlf rejects as
// well.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The extension must be passed in lower case with its dot, because just the file's own extension
// is lowered. Subfolders are not searched, and a missing folder throws.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (platform::sLower(entry.path().extension().string()) == extension)
      files.push_back(entry.path());
  }
  // The order of a directory iterator is unspecified. The comparison with the sorted gallery
  // entries relies on this sort.
  std::sort(files.begin(), files.end());
  return files;
}

// Every line of a text ends in CR LF, and no line end stands alone.
bool tfAllCrlf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
  }
  // The loop accepts "a\r\nb", so the missing last line end is caught here. Empty text fails too.
  return !text.empty() && text.back() == '\n';
}

// A block line as a procedure Foo would get it, in the form the triggers see: keywords
// filled, blanks and comments gone (fence lines stay, as the rigging keeps them).
std::string logicalFormOf(std::string line) {
  for (const char* keyword : {"%ProcIDTrue%", "%ProcID%", "%ModID%"}) {
    line = text_sReplaceEx(line, keyword, "Foo", false);
  }
  // Value keywords become an expression with a string, an operator and a call in it, so a trigger
  // is tried against text shaped like real code.
  for (const char* keyword : {"%ArgName%", "%ArgOrd%", "%ProcRVName%", "%ProcRVOrd%"}) {
    line = text_sReplaceEx(line, keyword, "\"x=\" & CStr(x)", false);
  }
  line = text_sReplaceEx(line, "%ProcType%", "Sub", false);
  line = text_sReplaceEx(line, "%Tab%", "", false);
  line = text_sReplaceEx(line, "%Blank%", "", false);
  // Trimming comes after the removal of %Tab% and %Blank%, so blanks left at either end go too.
  // Otherwise the apostrophe test below could miss an indented comment line.
  line = std::string(platform::trimBlanks(line));
  return !line.empty() && line[0] == '\'' ? "" : line;
}

// Fixture that loads templates through the global template and log modules, with log files kept in
// a temporary folder. The template getters name no template, so what they return belongs to the
// latest load; a test must read them before it loads the next one.
class ShippedTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // rigerr_State is global, so its log path is saved here and put back in TearDown. Otherwise
    // later tests would log into a folder belonging to a finished test.
    savedErrorLog_ = rigerr_State.sLogFileSpec;
    rigerr_State.sLogFileSpec = dir_.file("zinth.err");
    log_InstallErrorEventSink();
  }
  void TearDown() override { rigerr_State.sLogFileSpec = savedErrorLog_; }

  // Loads the template; the load's log lines come back.
  std::string load(const fs::path& templ) {
    log_InitJob(dir_.file("load.log"));
    templatedef_LoadRigTemplate(templ.string());
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded and the caller runs on.
    EXPECT_FALSE(log_tfErrorRaised()) << templ;
    return dir_.read("load.log");
  }

  TempDir dir_;

 private:
  std::string savedErrorLog_;
};

TEST_F(ShippedTemplates, EveryTemplateLoadsWithoutErrorAndIsWrittenWithCrLf) {
  const std::vector<fs::path> templates = filesIn(kSource / "templates", ".rig");
  // Without a minimum count, an empty folder would let the loop below pass without checking
  // anything.
  ASSERT_GE(templates.size(), 2u);
  for (const fs::path& templ : templates) {
    SCOPED_TRACE(templ.string());
    const std::string log = load(templ);
    // One asterisk anywhere in the load log fails the template, even when no error was raised.
    EXPECT_EQ(log.find('*'), std::string::npos) << log;
    EXPECT_TRUE(tfAllCrlf(readBytes(templ)));
    std::string sTitle;
    int nTabWidth = 0;
    templatedef_GetSettings(sTitle, nTabWidth);
    // A title equal to the file path is taken as the sign that the template has none of its own.
    EXPECT_NE(sTitle, templ.string()) << "no Title";
    LineList begin, exitBlock, end;
    templatedef_GetBlocks_Procedure(begin, exitBlock, end);
    // Begin and end blocks must have lines; the exit block is fetched but may be empty.
    EXPECT_GT(begin.ubound(), 0);
    EXPECT_GT(end.ubound(), 0);
  }
}

TEST_F(ShippedTemplates, RuntimeModulesExistUnderTheirNamesAndAreSoundVb) {
  for (const fs::path& templ : filesIn(kSource / "templates", ".rig")) {
    SCOPED_TRACE(templ.string());
    load(templ);
    LineList aux;
    templatedef_GetAuxModules(aux);
    ASSERT_GT(aux.ubound(), 0);
    for (const std::string& line : aux.toVector()) {
      // Module=name; spec
      const std::string name = line.substr(line.find('=') + 1, line.find(';') - line.find('=') - 1);
      // For "Module=modX; a.bas" the name lies between "=" at 6 and ";" at 11, giving "modX", and
      // the file spec starts two characters behind the semicolon, giving "a.bas".
      const std::string spec = line.substr(line.find("; ") + 2);
      ASSERT_TRUE(fs::exists(spec)) << line;
      const std::string text = readBytes(spec);
      EXPECT_TRUE(tfAllCrlf(text)) << spec;
      // rfind with start 0 is a test for a prefix: the attribute must be the very first line, with
      // the same name and case as in the template.
      EXPECT_EQ(text.rfind("Attribute VB_Name = \"" + name + "\"\r\n", 0), 0u) << spec;
      const vbcheck::Report report = vbcheck::checkModule(text, {});
      // The message is evaluated just when the check fails, so front() is not reached on an empty
      // list.
      EXPECT_TRUE(report.problems.empty()) << report.problems.front();
      // A text in which no procedures were recognised could have an empty problem list, so a
      // minimum of four finished procedures is required as well.
      EXPECT_GT(report.nProcedures, 3);
    }
  }
}

// Triggers see a procedure without the template's own blocks, but with the blocks of
// every other template it holds: a trigger that matched another shipped template's code
// would skip every procedure rigged with both, or give it other blocks.
TEST_F(ShippedTemplates, TriggersNeverMatchAnotherShippedTemplatesCode) {
  const std::vector<fs::path> templates = filesIn(kSource / "templates", ".rig");
  // code[t] belongs to templates[t]. The code of all templates is gathered first, because each
  // load replaces what the getters return; the second loop then loads each one again for its
  // triggers.
  std::vector<std::vector<std::string>> code(templates.size());
  for (std::size_t t = 0; t < templates.size(); ++t) {
    load(templates[t]);
    LineList lists[7];
    templatedef_GetBlocks_Declarations(lists[0]);
    templatedef_GetBlocks_Procedure(lists[1], lists[2], lists[3]);
    templatedef_GetBlocks_ProcedureAlt(lists[4], lists[5], lists[6]);
    for (const LineList& list : lists) {
      for (const std::string& line : list.toVector()) code[t].push_back(logicalFormOf(line));
    }
  }
  for (std::size_t t = 0; t < templates.size(); ++t) {
    SCOPED_TRACE(templates[t].string());
    load(templates[t]);
    LineList triggers, altTriggers;
    int nLineCount = 0;
    templatedef_GetSkipTriggers(triggers, nLineCount);
    templatedef_GetAltBlockTriggers(altTriggers, nLineCount);
    // The reference wrappers let the loop bind to the two lists themselves; a plain braced list
    // would hold const copies.
    for (LineList& list : {std::ref(triggers), std::ref(altTriggers)}) {
      for (const std::string& trigger : list.toVector()) {
        for (std::size_t other = 0; other < templates.size(); ++other) {
          if (other == t) continue;
          for (const std::string& line : code[other]) {
            if (line.empty()) continue;
            // A trigger counts as matching when it occurs anywhere in the line regardless of case,
            // or when text_tfLike accepts it as a pattern for the line.
            EXPECT_FALSE(platform::findNoCase(line, trigger) != std::string::npos ||
                         text_tfLike(line, trigger))
                << "\"" << trigger << "\" matches \"" << line << "\"";
          }
        }
      }
    }
  }
}

TEST_F(ShippedTemplates, EveryJobRunsShippedTemplatesOnThePromptedProject) {
  const std::vector<fs::path> jobs = filesIn(kSource / "jobs", ".rij");
  ASSERT_GE(jobs.size(), 4u);
  const std::vector<fs::path> templates = filesIn(kSource / "templates", ".rig");
  // This project file is not created; the test needs just a recognisable path to find again in the
  // job step.
  const std::string project = dir_.file("chosen.vbp");
  for (const fs::path& job : jobs) {
    SCOPED_TRACE(job.string());
    EXPECT_TRUE(tfAllCrlf(readBytes(job)));
    EXPECT_NE(jobdef_sQuickTitle(job.string()), job.string()) << "no Title";
    log_InitJob(dir_.file("job.log"));
    jobdef_LoadJobDefinition(job.string(), project);
    ASSERT_FALSE(log_tfErrorRaised()) << dir_.read("job.log");
    std::vector<JobStep> steps;
    jobdef_GetJobSteps(steps);
    // A fatal check, because the lines below index steps[0].
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].sProjectFileSpec, project) << "the step must ask for its project";
    ASSERT_FALSE(steps[0].RigSteps.empty());
    for (const RigStep& rig : steps[0].RigSteps) {
      // Comparing as paths goes element by element, so on Windows the kind of slash does not
      // matter.
      EXPECT_NE(std::find(templates.begin(), templates.end(), fs::path(rig.sTemplateFileSpec)),
                templates.end())
          << rig.sTemplateFileSpec;
    }
  }
}

TEST_F(ShippedTemplates, TheSettingsFileOffersEveryJobWithTheApplyJobAsDefault) {
  const fs::path ini = kSource / "ZINTH.INI";
  const JobGallery gallery = settings_LoadJobGallery(ini.string());
  std::vector<fs::path> offered;
  for (const GalleryEntry& entry : gallery.entries) {
    EXPECT_TRUE(fs::exists(entry.sJobFileSpec)) << entry.sJobFileSpec;
    EXPECT_NE(entry.sTitle, entry.sJobFileSpec) << "untitled job";
    offered.push_back(entry.sJobFileSpec);
  }
  // Sorting makes the order of entries in the INI file irrelevant. Equality then rules out missing
  // jobs, extra ones and jobs listed twice.
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, filesIn(kSource / "jobs", ".rij"));
  // A negative default would turn into a huge index in the cast below, so the test stops here.
  ASSERT_GE(gallery.nDefault, 0);
  EXPECT_EQ(
      fs::path(gallery.entries[static_cast<std::size_t>(gallery.nDefault)].sJobFileSpec).filename(),
      "errtrap-apply.rij");
}

}  // namespace
