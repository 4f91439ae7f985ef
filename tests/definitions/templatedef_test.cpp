/*
 * Loads rig templates from temporary files and checks the template state that the module keeps
 * between loads. Each load writes a begin line to the rig log, then fills the parts behind the
 * accessors and closes with an end line, or stops at an error that refuses the whole file. Tests
 * compare a snapshot of the accessors, the log lines, or both. Because the state outlives a load,
 * a full template is often loaded first to show whether the next load replaces it or leaves it
 * alone.
 */
#include "definitions/modTemplateDefinition.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/TempDir.h"
#include "log/modRigLog.h"
#include "platform/FileSystem.h"
#include "rigerr/modRigErr.h"
#include "support/Version.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kInfoPad(8, ' ');      // marker and pad of an Info line
const std::string kErrorPad = "*     ";  // marker and pad of an Error line

// The lines joined with CR LF, as templates are written.
std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// Everything the accessors hand out, in one comparable record.
struct Snapshot {
  std::string title;
  int tabWidth = 0;
  std::string blockBegin, blockEnd, skip;
  Lines aux, include, exclude;
  Lines skipStrings;
  int skipCount = 0;
  Lines altStrings;
  int altCount = 0;
  Lines declarations, procBegin, procExit, procEnd, procBeginAlt, procExitAlt, procEndAlt;
  // Compares the members one by one. A field added here must also be filled in takeSnapshot, or
  // both sides hold its initial value and a difference goes unseen.
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot takeSnapshot() {
  Snapshot s;
  // The three lists are used again and again. That works because the contents are copied out with
  // toVector before the next accessor replaces them.
  LineList a, b, c;
  templatedef_GetSettings(s.title, s.tabWidth);
  templatedef_GetControlTags(s.blockBegin, s.blockEnd, s.skip);
  templatedef_GetAuxModules(a);
  s.aux = a.toVector();
  templatedef_GetIncludeModules(a);
  s.include = a.toVector();
  templatedef_GetExcludeModules(a);
  s.exclude = a.toVector();
  templatedef_GetSkipTriggers(a, s.skipCount);
  s.skipStrings = a.toVector();
  templatedef_GetAltBlockTriggers(a, s.altCount);
  s.altStrings = a.toVector();
  templatedef_GetBlocks_Declarations(a);
  s.declarations = a.toVector();
  templatedef_GetBlocks_Procedure(a, b, c);
  s.procBegin = a.toVector();
  s.procExit = b.toVector();
  s.procEnd = c.toVector();
  templatedef_GetBlocks_ProcedureAlt(a, b, c);
  s.procBeginAlt = a.toVector();
  s.procExitAlt = b.toVector();
  s.procEndAlt = c.toVector();
  return s;
}

// The title falls back to the spec the template was loaded from. The lists stay empty and both
// line counts 0, as Snapshot starts them.
Snapshot defaultsFor(const std::string& spec) {
  Snapshot s;
  s.title = spec;
  s.tabWidth = 4;
  s.blockBegin = "+++ Zinth Begin +++";
  s.blockEnd = "+++ Zinth End +++";
  s.skip = "+++ Zinth Skip +++";
  return s;
}

// The title, tab width, tags and counts differ from the defaults and the lists are not empty, so a
// part that was not loaded, or was left over from this template, shows up in a snapshot. "Other =
// ignored" is a filter key that must leave no trace.
const std::string kFullTemplate = crlf({
    "[Settings]",
    "Title = Standard Trap",
    "ExpandTabSpaces = 2",
    "[ModuleFilters]",
    "Include = Form",
    "Exclude = frmAbout.frm",
    "include = Class",
    "Other = ignored",
    "[AuxModules]",
    "Module=modRigErr; rigerr.bas",
    "[ControlTags]",
    "BlockBegin = <<",
    "BlockEnd = >>",
    "Skip = !!",
    "[Macros]",
    "Handler = ErrHandler",
    "[SkipTriggers]",
    "String = DoEvents",
    "LineCountLessThan = 3",
    "[AltBlockTriggers]",
    "String = Property Get",
    "LineCountLessThan = 2",
    "[Declarations_Block]",
    "Dim mx",
    "[ProcBegin_Block]",
    "On Error GoTo %Handler%",
    "[ProcExit_Block]",
    "PopProc",
    "[ProcEnd_Block]",
    "%Handler%:",
    "[ProcBegin_AltBlock]",
    "AltBegin",
    "[ProcExit_AltBlock]",
    "AltExit",
    "[ProcEnd_AltBlock]",
    "AltEnd",
});

class TemplateDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The error log's path is global state, so it is saved here and put back in TearDown;
    // otherwise the redirect into this test's directory would outlast the test.
    savedErrorLog_ = rigerr_State.sLogFileSpec;
    rigerr_State.sLogFileSpec = dir_.path() + "/zinth.err";
    log_InstallErrorEventSink();
    startLog();
  }
  void TearDown() override { rigerr_State.sLogFileSpec = savedErrorLog_; }

  // A fresh rig log with all flags clear.
  void startLog() { log_InitJob(dir_.path() + "/rig.log"); }

  std::string write(const std::string& name, const std::string& text) {
    return dir_.write(name, text);
  }

  // Returns the full spec, which tests need for the expected begin line and for the title of an
  // untitled template.
  std::string load(const std::string& text, const std::string& name = "Std.rig") {
    const std::string spec = write(name, text);
    templatedef_LoadRigTemplate(spec);
    return spec;
  }

  Lines logLines() const {
    const std::string text = dir_.read("rig.log");
    Lines lines;
    for (std::size_t pos = 0; pos < text.size();) {
      // Without a closing CR LF, end is npos. The length npos - pos is then more than what is
      // left, so substr takes the rest, and pos moves to the end to stop the loop.
      const std::size_t end = text.find("\r\n", pos);
      lines.push_back(text.substr(pos, end - pos));
      pos = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
  }

  static std::string beginLine(const std::string& spec) {
    return kInfoPad + "      Begin Template: " + spec;
  }
  static std::string endLine() { return kInfoPad + "      End Template"; }

  testutil::TempDir dir_;

 private:
  std::string savedErrorLog_;
};

TEST_F(TemplateDefTest, FullTemplateFillsEveryPart) {
  const std::string spec = load(kFullTemplate);

  Snapshot expected;
  expected.title = "Standard Trap";
  expected.tabWidth = 2;
  expected.blockBegin = "<<";
  expected.blockEnd = ">>";
  expected.skip = "!!";
  // The file part is resolved against the template's own folder. No such file exists here, so the
  // spelling from the template is kept.
  expected.aux = {"Module=modRigErr; " + dir_.path() + "/rigerr.bas"};
  // The second entry comes from "include" in lower case, so filter keys match in any letter case
  // and add up in file order.
  expected.include = {"Form", "Class"};
  expected.exclude = {"frmAbout.frm"};
  expected.skipStrings = {"DoEvents"};
  expected.skipCount = 3;
  expected.altStrings = {"Property Get"};
  expected.altCount = 2;
  expected.declarations = {"Dim mx"};
  // %Handler% is replaced by the value from [Macros].
  expected.procBegin = {"On Error GoTo ErrHandler"};
  expected.procExit = {"PopProc"};
  expected.procEnd = {"ErrHandler:"};
  expected.procBeginAlt = {"AltBegin"};
  expected.procExitAlt = {"AltExit"};
  expected.procEndAlt = {"AltEnd"};
  EXPECT_EQ(takeSnapshot(), expected);
  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_EQ(logLines(), (Lines{beginLine(spec), endLine()}));
}

TEST_F(TemplateDefTest, TemplateWithoutSectionsReplacesEveryPartWithDefaults) {
  // Fills each part first, so that anything the second load fails to reset would differ from the
  // defaults.
  load(kFullTemplate);
  // Starts the log over so that it holds just the second load.
  startLog();
  const std::string spec = load(crlf({"; no sections at all"}), "Empty.rig");

  EXPECT_EQ(takeSnapshot(), defaultsFor(spec));
  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_EQ(logLines(), (Lines{beginLine(spec), endLine()}));
}

TEST_F(TemplateDefTest, OldFormatIsRefusedOnlyWhenAnOldSectionHoldsALine) {
  const std::string refusal =
      kErrorPad + "Error: Template format is not compatible with Zinth " + kZinthVersion + "...";
  struct Case {
    std::string text;
    // A comment counts as a line and refuses the template, but empty lines and lines of blanks do
    // not. The third case shows that the old section need not come first in the file.
    bool refused;
  } cases[] = {
      {crlf({"[Trap_Block]", "; only a comment"}), true},
      {crlf({"[ExcludeModules]", "*.frm"}), true},
      {crlf({"[Settings]", "Title = T", "[pushmin_block]", "PushProc"}), true},
      {crlf({"[Trap_Block]", "", "   ", "[Settings]", "Title = T"}), false},
      {crlf({"[Trap_Block]", "", ""}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    startLog();
    const std::string spec = load(c.text);
    EXPECT_EQ(log_tfErrorRaised(), c.refused);
    // A refusal takes the place of the end line, so the log never shows both for one load.
    EXPECT_EQ(logLines(), (Lines{beginLine(spec), c.refused ? refusal : endLine()}));
  }
}

TEST_F(TemplateDefTest, ExpandTabSpacesReadsTheFirstTwoCharacters) {
  // A valid line first, so an ignored value shows as 9 rather than the default.
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"8", 8},  {"12", 12}, {"100", 10}, {"4 spaces", 4}, {"16", 16}, {"0", 9},
               {"17", 9}, {"-1", 9},  {"tab", 9},  {"1.", 1},       {"", 9}};
  // "100" is cut to "10" and gives 10, and "4 spaces" gives 4. Accepted widths run from 1 to 16,
  // so 0, 17 and -1 are ignored and the 9 from the line before stands.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    load(crlf({"[Settings]", "ExpandTabSpaces = 9", std::string("ExpandTabSpaces = ") + c.value}));
    std::string title;
    int tabWidth = 0;
    templatedef_GetSettings(title, tabWidth);
    EXPECT_EQ(tabWidth, c.expected);
  }
}

TEST_F(TemplateDefTest, LineCountLessThanReadsTheFirstTwoCharactersOfEachTriggerSection) {
  // Here the range is 1 to 50: "50" is taken, while "51", "0" and "x" leave the earlier 7 in
  // force. "120" is cut to "12" and so becomes valid.
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"5", 5}, {"50", 50}, {"120", 12}, {"0", 7}, {"51", 7}, {"x", 7}};
  for (const char* section : {"SkipTriggers", "AltBlockTriggers"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(section) + " " + c.value);
      load(crlf({std::string("[") + section + "]", "LineCountLessThan = 7",
                 std::string("LineCountLessThan = ") + c.value}));
      const Snapshot s = takeSnapshot();
      const bool tfSkip = std::string_view(section) == "SkipTriggers";
      // The section that is missing from the template must report 0. When the loop turns to
      // AltBlockTriggers, the skip count of 7 left by the last SkipTriggers case has to be gone.
      EXPECT_EQ(s.skipCount, tfSkip ? c.expected : 0);
      EXPECT_EQ(s.altCount, tfSkip ? 0 : c.expected);
    }
  }
}

TEST_F(TemplateDefTest, TriggerStringsKeepFileOrderPerSection) {
  // "Msg=Box" keeps its equals sign because the split is at the first one. "Color" is an unknown
  // key and adds nothing.
  load(crlf({"[SkipTriggers]", "String = DoEvents", "string = *Timer*", "Color = red",
             "String = Msg=Box", "[AltBlockTriggers]", "String = Property Get"}));
  const Snapshot s = takeSnapshot();
  EXPECT_EQ(s.skipStrings, (Lines{"DoEvents", "*Timer*", "Msg=Box"}));
  EXPECT_EQ(s.altStrings, (Lines{"Property Get"}));
  // The section is present but has no LineCountLessThan line, which leaves the count at 0.
  EXPECT_EQ(s.skipCount, 0);
}

TEST_F(TemplateDefTest, ControlTagsTakeTheLastValidLine) {
  // The second BlockBegin overrides the first. "BlockEnd =" has no value, so it does not count as
  // a key line and the default tag stays.
  load(crlf({"[ControlTags]", "BlockBegin = First", "BlockBegin = Second",
             "BlockEnd =", "skip = My Skip"}));
  const Snapshot s = takeSnapshot();
  EXPECT_EQ(s.blockBegin, "Second");
  EXPECT_EQ(s.blockEnd, "+++ Zinth End +++");
  EXPECT_EQ(s.skip, "My Skip");
}

TEST_F(TemplateDefTest, AuxModuleLinesAreRebuiltWithResolvedSpecs) {
  const std::string& dir = dir_.path();
  // These two files are created in a letter case other than the template's, so the result shows
  // that the spelling on disk is used. The other files do not exist and keep the spelling of their
  // lines.
  write("RigErr.bas", "");
  write("Sub/Helper.BAS", "");
  load(crlf({
      "[AuxModules]",
      "Module = modRigErr ; rigerr.bas",
      "Form=ErrWin.FRM",
      "sub\\helper.bas",
      "",
      "Module=modRigErr;",
      "; a comment",
      "Class = clsX ; " + dir + "/Other/Y.cls",
      "=odd.bas",
      "c:\\rt\\rigerr.bas",
      "",
      "",
  }));
  // A key with a name is rebuilt as "Key=name; spec" with even spacing. An empty spec stays empty
  // and does not turn into the template's folder. "=odd.bas" loses its equals sign and gets no
  // prefix, and a path with a drive counts as absolute, with just its backslashes turned.
  LineList aux;
  templatedef_GetAuxModules(aux);
  EXPECT_EQ(aux.toVector(), (Lines{
                                "Module=modRigErr; " + dir + "/RigErr.bas",
                                "Form=" + dir + "/ErrWin.FRM",
                                dir + "/Sub/Helper.BAS",
                                // the empty line names nothing
                                "Module=modRigErr; ",
                                "Class=clsX; " + dir + "/Other/Y.cls",
                                dir + "/odd.bas",
                                "c:/rt/rigerr.bas",
                            }));
}

TEST_F(TemplateDefTest, MacrosExpandInFileOrder) {
  // Macros are applied one after the other, each once over the line. With Handler first, the
  // %Suffix% it brings in is replaced by the later Suffix; the other way round Suffix has already
  // had its turn and the text stays. For the same reason Loop does not expand itself again, and
  // the second X finds no reference left. Unknown names such as %Nope% stay as written.
  const struct {
    std::initializer_list<std::string_view> macros;
    const char* line;
    const char* expected;
  } cases[] = {
      {{"Handler = ErrHandler_%Suffix%", "Suffix = Main"},
       "On Error GoTo %handler%",
       "On Error GoTo ErrHandler_Main"},
      {{"Suffix = Main", "Handler = ErrHandler_%Suffix%"},
       "On Error GoTo %handler%",
       "On Error GoTo ErrHandler_%Suffix%"},
      {{"Loop = a%Loop%b"}, "%LOOP%", "a%Loop%b"},
      {{"X = 1", "X = 2"}, "%x% %X%", "1 1"},
      {{"Tab = ~~", "Eq = a = b"}, "%Tab%%ProcID%%Nope%%eq%", "~~%ProcID%%Nope%a = b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = "[Macros]\r\n" + crlf(c.macros);
    text += crlf({"[ProcBegin_Block]", c.line});
    load(text);
    LineList begin, exit, end;
    templatedef_GetBlocks_Procedure(begin, exit, end);
    EXPECT_EQ(begin.toVector(), Lines{c.expected});
  }
}

TEST_F(TemplateDefTest, MacrosApplyToEveryCodeBlockButNotToTriggersOrTags) {
  std::string text = crlf({"[Macros]", "M = x", "[SkipTriggers]", "String = %M%",
                           "[AltBlockTriggers]", "String = %M%", "[ControlTags]", "Skip = %M%"});
  for (const char* section :
       {"Declarations_Block", "ProcBegin_Block", "ProcExit_Block", "ProcEnd_Block",
        "ProcBegin_AltBlock", "ProcExit_AltBlock", "ProcEnd_AltBlock"}) {
    // The reference is in lower case although the macro is M, so names match in any letter case
    // here too.
    text += crlf({std::string("[") + section + "]", "%m%"});
  }
  load(text);
  const Snapshot s = takeSnapshot();
  for (const Lines* block : {&s.declarations, &s.procBegin, &s.procExit, &s.procEnd,
                             &s.procBeginAlt, &s.procExitAlt, &s.procEndAlt}) {
    EXPECT_EQ(*block, Lines{"x"});
  }
  // Triggers and tags keep the percent signs as plain text, so a macro cannot be used to build
  // them.
  EXPECT_EQ(s.skipStrings, Lines{"%M%"});
  EXPECT_EQ(s.altStrings, Lines{"%M%"});
  EXPECT_EQ(s.skip, "%M%");
}

TEST_F(TemplateDefTest, BlockLinesAreTrimmedOfBlanksCommentsDroppedTrailingEmptiesCut) {
  load(crlf({
      "[ProcEnd_Block]",
      "",
      "    Exit Sub  ",
      "; a template note",
      "   ; an indented note",
      "",
      "\tResume Next",
      "\t; after a tab this is code",
      "",
      "; a trailing note",
      "",
      "[Declarations_Block]",
      "Option Explicit",
  }));
  LineList begin, exit, end;
  templatedef_GetBlocks_Procedure(begin, exit, end);
  // Blanks are cut before the comment check, so the indented note is dropped, but a tab is not a
  // blank and makes its line code. The empty lines at the start and in the middle stay. The last
  // ones go, including the one that became a trailing line once the note after it was removed.
  const Lines expected = {"", "Exit Sub", "", "\tResume Next", "\t; after a tab this is code"};
  EXPECT_EQ(end.toVector(), expected);
  EXPECT_EQ(begin.ubound(), 0);
  EXPECT_EQ(exit.ubound(), 0);

  // The caller owns what it gets.
  end.set(2, "changed");
  end.append("more");
  templatedef_GetBlocks_Procedure(begin, exit, end);
  EXPECT_EQ(end.toVector(), expected);
}

// A template that is missing, of the old format, or cannot be read whole (a folder, a read
// failure after its first 64 KiB) replaces nothing, not even with empty sections.
TEST_F(TemplateDefTest, RefusedLoadKeepsThePreviousTemplate) {
  enum Kind { kMissing, kOldFormat, kFolder, kReadFailure };
  const struct {
    const char* name;
    Kind kind;
    std::string error;
  } cases[] = {
      {"Missing.rig", kMissing, "Error: File not found (53)"},
      {"Old.rig", kOldFormat,
       std::string("Error: Template format is not compatible with Zinth ") + kZinthVersion + "..."},
      {"Folder.rig", kFolder, "Error: Path/File access error (75)"},
      {"Large.rig", kReadFailure, "Error: Device I/O error (57)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same loaded template, and the log is restarted afterwards so that
    // it holds just the failing load.
    load(kFullTemplate);
    const Snapshot before = takeSnapshot();
    startLog();
    const std::string spec = dir_.path() + "/" + c.name;
    if (c.kind == kOldFormat) write(c.name, crlf({"[Trap_Block]", "x"}));
    if (c.kind == kFolder) dir_.makeDir(c.name);
    if (c.kind == kReadFailure) {
      // The line of 70000 semicolons pushes the rest past the first 64 KiB. The first read thus
      // delivers a Handler macro and the second one fails. If sections were applied while reading,
      // the snapshot would show a change.
      write(c.name, crlf({"[Macros]", "Handler = Other"}) + std::string(70000, ';') + "\r\n" +
                        kFullTemplate);
      platform::testing::failNthRead(2);
    }
    templatedef_LoadRigTemplate(spec);
    // Set back at once, so that no read in the checks or in the next case is made to fail.
    platform::testing::failNthRead(0);
    EXPECT_TRUE(log_tfErrorRaised());
    EXPECT_EQ(log_sErrorMessage(), c.error);
    // The log ends with the error and has no end line, because the load stops before its loaders
    // run.
    EXPECT_EQ(logLines(), (Lines{beginLine(spec), kErrorPad + c.error}));
    EXPECT_EQ(takeSnapshot(), before);
  }
}

TEST_F(TemplateDefTest, ErrorInOneLoaderIsLoggedAndTheLoadStillEnds) {
  // Two references to a 20000-character macro make a line beyond the 16-bit text limit.
  const std::string spec = load(
      crlf({"[Macros]", "Big = " + std::string(20000, 'b'), "[ProcBegin_Block]", "%Big%%Big%"}));
  EXPECT_TRUE(log_tfErrorRaised());
  // Unlike a refused file, an error inside one loader does not stop the load, so the end line
  // follows the error. The line would have needed 40000 characters, against a limit of 32767.
  EXPECT_EQ(logLines(), (Lines{beginLine(spec), kErrorPad + "Error: Overflow (6)", endLine()}));
  // The loaders before it did their work.
  std::string title;
  int tabWidth = 0;
  templatedef_GetSettings(title, tabWidth);
  // The template has no title, so finding its own spec here shows that the settings were loaded
  // before the blocks failed.
  EXPECT_EQ(title, spec);
}

TEST_F(TemplateDefTest, QuickTitleFallsBackToTheSpec) {
  const std::string titled = write("Titled.rig", crlf({"[settings]", "title = Quick One"}));
  // "Title =" has no value and so is no key line, which leaves this file as untitled as one
  // without the key.
  const std::string untitled = write("Untitled.rig", crlf({"[Settings]", "Title ="}));
  const std::string missing = dir_.path() + "/Missing.rig";
  EXPECT_EQ(templatedef_sQuickTitle(titled), "Quick One");
  EXPECT_EQ(templatedef_sQuickTitle(untitled), untitled);
  // A missing file gives its spec back and throws nothing, so a caller has some text to show for
  // it.
  EXPECT_EQ(templatedef_sQuickTitle(missing), missing);
}

}  // namespace
