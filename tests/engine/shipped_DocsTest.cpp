// The examples of the documentation are the program's output. In docs/*.md a code block
// directly after a marker line is checked:
//   <!-- check NAME template -->   the rig template of example NAME
//   <!-- check NAME module -->     a source module (file name Module1.bas)
//   <!-- check NAME apply -->      that module after an Apply of the template
//   <!-- check NAME remove -->     the Apply's result after a Remove
//   <!-- check NAME merge -->      the Apply's result after a Merge
//   <!-- check NAME log -->        lines of the Apply's rig log
//   <!-- golden PATH -->           lines of tests/golden-shipped/PATH, the checked output
//                                  of the end-to-end runs of the shipped templates
// A "log" or "golden" block must appear in its file as a run of whole lines, where a line
// "..." stands for any number of lines. The others must match exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/LineRun.h"
#include "common/TempDir.h"
#include "definitions/modTemplateDefinition.h"
#include "engine/modRigModule.h"
#include "log/modRigLog.h"
#include "rigerr/modRigErr.h"
#include "support/SharedTypes.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const fs::path kSource = fs::path(ZINTH_SOURCE_DIR);

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of a text with any line ends; no empty last line for a final line end.
Lines linesOf(const std::string& text) {
  Lines lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string crlf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct Block {
  std::string sDoc;
  int nLine = 0;
  std::string sKind;  // "check" or "golden"
  std::string sName;  // example name or golden path
  std::string sPart;  // for "check"
  Lines lines;
};

// Every marked code block of the documentation.
std::vector<Block> markedBlocks() {
  std::vector<Block> blocks;
  for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() != ".md") continue;
    const Lines doc = linesOf(readBytes(entry.path()));
    for (std::size_t i = 0; i + 1 < doc.size(); ++i) {
      std::istringstream marker(doc[i]);
      std::string open, kind, name, part;
      marker >> open >> kind >> name;
      if (open != "<!--" || (kind != "check" && kind != "golden")) continue;
      if (kind == "check") marker >> part;
      Block block{entry.path().filename().string(), static_cast<int>(i + 1), kind, name, part, {}};
      std::size_t j = i + 1;
      EXPECT_EQ(doc[j].rfind("```", 0), 0u)
          << block.sDoc << ":" << block.nLine << ": no code block";
      for (++j; j < doc.size() && doc[j].rfind("```", 0) != 0; ++j) block.lines.push_back(doc[j]);
      blocks.push_back(block);
    }
  }
  return blocks;
}

using testutil::tfRunOf;

class ShippedDocs : public ::testing::Test {
 protected:
  void SetUp() override {
    savedErrorLog_ = rigerr_State.sLogFileSpec;
    rigerr_State.sLogFileSpec = dir_.file("zinth.err");
    log_InstallErrorEventSink();
  }
  void TearDown() override { rigerr_State.sLogFileSpec = savedErrorLog_; }

  // The module rigged in one mode with the template; its rig log goes to log.
  std::string rig(const std::string& templ, const std::string& module, std::int16_t mode,
                  std::string& log) {
    const std::string spec = dir_.write("example.rig", templ);
    log_InitJob(dir_.file("load.log"));
    templatedef_LoadRigTemplate(spec);
    EXPECT_FALSE(log_tfErrorRaised()) << dir_.read("load.log");
    log_InitJob(dir_.file("rig.log"));
    std::istringstream in(module);
    std::ostringstream out;
    EXPECT_TRUE(module_RigStream(in, out, mode, "Module1.bas", "\r\n"));
    log = dir_.read("rig.log");
    return out.str();
  }

  TempDir dir_;

 private:
  std::string savedErrorLog_;
};

std::string where(const Block& b) {
  return b.sDoc + ":" + std::to_string(b.nLine) + " (" + b.sName + ")";
}

TEST_F(ShippedDocs, EveryRiggingExampleIsWhatTheProgramWrites) {
  std::map<std::string, std::map<std::string, const Block*>> examples;
  const std::vector<Block> blocks = markedBlocks();
  for (const Block& b : blocks) {
    if (b.sKind == "check") examples[b.sName][b.sPart] = &b;
  }
  ASSERT_GE(examples.size(), 5u) << "the reference shows fewer examples than expected";
  for (const auto& [name, parts] : examples) {
    SCOPED_TRACE(where(*parts.begin()->second));
    ASSERT_TRUE(parts.count("template") && parts.count("module"))
        << "needs a template and a module";
    const std::string templ = crlf(parts.at("template")->lines);
    std::string log;
    const std::string applied = rig(templ, crlf(parts.at("module")->lines), kRigModeApply, log);
    const std::string applyLog = log;
    for (const auto& [part, block] : parts) {
      SCOPED_TRACE(part);
      Lines actual;
      if (part == "apply") actual = linesOf(applied);
      if (part == "remove") actual = linesOf(rig(templ, applied, kRigModeRemove, log));
      if (part == "merge") actual = linesOf(rig(templ, applied, kRigModeMerge, log));
      if (!actual.empty()) {
        EXPECT_EQ(actual, block->lines);
      }
      if (part == "log") {
        EXPECT_TRUE(tfRunOf(block->lines, linesOf(applyLog))) << applyLog;
      }
    }
  }
}

TEST_F(ShippedDocs, EveryOutputShownFromTheShippedFilesIsInTheCheckedOutput) {
  int nChecked = 0;
  for (const Block& b : markedBlocks()) {
    if (b.sKind != "golden") continue;
    SCOPED_TRACE(where(b));
    const fs::path golden = kSource / "tests" / "golden-shipped" / b.sName;
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_TRUE(tfRunOf(b.lines, linesOf(readBytes(golden)))) << "not found in " << golden;
    ++nChecked;
  }
  EXPECT_GE(nChecked, 3);
}

}  // namespace
