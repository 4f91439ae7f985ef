// Golden files: each folder of tests/golden that holds a source module holds the expected
// results of rigging it with the shared template (or the folder's own template.rig):
//   apply.out   Apply on the module           apply.log   its rig log
//   remove.out  Remove on apply.out           remove.log
//   merge.out   Merge on apply.out            merge.log
// compared byte for byte. ZINTH_UPDATE_GOLDEN=1 writes the files instead; read every
// changed line before checking them in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/TextFile.h"
#include "procedure/ProcedureTestSupport.h"

namespace {

namespace fs = std::filesystem;
using proctest::Lines;

const fs::path kGoldenDir = fs::path(ZINTH_SOURCE_DIR) / "tests" / "golden";

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool isModuleFile(const fs::path& path) {
  static const char* const kExtensions[] = {".bas", ".frm", ".cls", ".ctl", ".pag", ".dob"};
  const std::string ext = platform::sLower(path.extension().string());
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* e) { return ext == e; });
}

// A case is a folder that holds a module file directly; other folders (of other
// golden tests) are passed over.
std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (!entry.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(entry.path())) {
      if (file.is_regular_file() && isModuleFile(file.path())) {
        names.push_back(entry.path().filename().string());
        break;
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct GoldenCase {
  fs::path dir;
  fs::path module;
  fs::path templ;
  std::string input;
  std::string lineEnd;
};

GoldenCase loadCase(const std::string& name) {
  GoldenCase c;
  c.dir = kGoldenDir / name;
  for (const auto& entry : fs::directory_iterator(c.dir)) {
    if (isModuleFile(entry.path())) c.module = entry.path();
  }
  c.templ =
      fs::exists(c.dir / "template.rig") ? c.dir / "template.rig" : kGoldenDir / "template.rig";
  c.input = readBytes(c.module);
  c.lineEnd = std::string(platform::firstLineEnd(c.input));
  return c;
}

Lines splitAt(const std::string& text, const std::string& lineEnd) {
  Lines lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find(lineEnd, pos);
    lines.push_back(text.substr(pos, end == std::string::npos ? end : end - pos));
    if (end == std::string::npos) break;
    pos = end + lineEnd.size();
  }
  return lines;
}

// Where two texts part, with the line ends made visible.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  const Lines e = splitAt(expected, "\n");
  const Lines a = splitAt(actual, "\n");
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string el = i < e.size() ? e[i] : "<none>";
    const std::string al = i < a.size() ? a[i] : "<none>";
    if (el != al) {
      return "line " + std::to_string(i + 1) + "\n  expected: [" + el + "]\n  actual:   [" + al +
             "]";
    }
  }
  return "same lines, different bytes";
}

// One run of deleted and added lines of a line diff.
struct Hunk {
  Lines deleted;
  Lines added;
};

std::vector<Hunk> diff(const Lines& from, const Lines& to) {
  const std::size_t n = from.size();
  const std::size_t m = to.size();
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      lcs[i][j] = from[i] == to[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  std::vector<Hunk> hunks;
  Hunk current;
  auto flush = [&] {
    if (!current.deleted.empty() || !current.added.empty()) hunks.push_back(current);
    current = {};
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && from[i] == to[j]) {
      flush();
      ++i;
      ++j;
    } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
      current.added.push_back(to[j++]);
    } else {
      current.deleted.push_back(from[i++]);
    }
  }
  flush();
  return hunks;
}

// Physical lines joined into statements at their continuation marks.
Lines statementsOf(const Lines& physical) {
  Lines statements;
  bool continued = false;
  for (const std::string& line : physical) {
    if (continued) {
      statements.back() += "\n" + line;
    } else {
      statements.push_back(line);
    }
    const std::string_view trimmed = platform::trimRightBlanks(line);
    continued = trimmed.size() >= 2 && trimmed.substr(trimmed.size() - 2) == " _";
  }
  return statements;
}

// A statement that Apply re-codes: an exit that shares its line with other code or
// stands behind a line number, an end line with a label or statements before its End, a declaration
// with statements behind it.
bool isRecoded(const std::string& statement) {
  std::string logical;
  for (const std::string& piece : splitAt(statement, "\n")) {
    if (!logical.empty())
      logical = std::string(platform::trimRightBlanks(logical.substr(0, logical.size() - 2))) + " ";
    logical += procedure_sTrimNoise(piece);
  }
  logical = procedure_sTrimComments(logical);
  const std::string_view code = platform::trimBlanks(statement);
  const bool numbered = !code.empty() && code.front() >= '0' && code.front() <= '9';
  if (procedure_tfFoundExitOfProcedure(logical)) return numbered;
  for (const char* exitWords : {"Exit Sub", "Exit Function", "Exit Property"}) {
    if (platform::findNoCase(logical, exitWords) != std::string::npos) return true;
  }
  if (procedure_tfFoundEndOfProcedure(logical))
    return numbered || logical.find(':') != std::string::npos;
  return procedure_tfFoundBegOfProcedure(logical) && logical.find(": ") != std::string::npos;
}

// A fence line of the loaded template: an apostrophe and its block-begin or -end tag.
bool isFenceLine(const std::string& line) {
  std::string begin;
  std::string end;
  std::string skip;
  templatedef_GetControlTags(begin, end, skip);
  const std::string_view bare = platform::trimBlanks(line);
  return platform::findNoCase(bare, "'" + begin) == 0 || platform::findNoCase(bare, "'" + end) == 0;
}

class GoldenTest : public proctest::RigFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    RigFixture::SetUp();
    c_ = loadCase(GetParam());
    ASSERT_FALSE(c_.module.empty()) << "no module file in " << c_.dir;
  }

  // The module text rigged in one mode; the rig log of that run goes to log.
  std::string rig(const std::string& text, std::int16_t mode, std::string* log = nullptr) {
    log_InitJob(dir_.file("load.log"));
    templatedef_LoadRigTemplate(c_.templ.string());
    EXPECT_FALSE(log_tfErrorRaised()) << dir_.read("load.log");
    startLog();
    std::istringstream in(text);
    std::ostringstream out;
    EXPECT_TRUE(module_RigStream(in, out, mode, c_.module.filename().string(), c_.lineEnd));
    EXPECT_FALSE(log_tfErrorRaised());
    if (log != nullptr) *log = logText();
    return out.str();
  }

  void check(const std::string& fileName, const std::string& actual) {
    const fs::path path = c_.dir / fileName;
    const char* update = std::getenv("ZINTH_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
      writeBytes(path, actual);
      return;
    }
    ASSERT_TRUE(fs::exists(path)) << path << " is missing; ZINTH_UPDATE_GOLDEN=1 writes it";
    const std::string expected = readBytes(path);
    EXPECT_TRUE(expected == actual) << path << ": " << firstDifference(expected, actual);
  }

  [[nodiscard]] Lines lines(const std::string& text) const { return splitAt(text, c_.lineEnd); }

  GoldenCase c_;
};

TEST_P(GoldenTest, RiggedModulesAndLogsMatchTheExpectedFiles) {
  std::string log;
  const std::string applied = rig(c_.input, kRigModeApply, &log);
  check("apply.out", applied);
  check("apply.log", log);
  check("remove.out", rig(applied, kRigModeRemove, &log));
  check("remove.log", log);
  check("merge.out", rig(applied, kRigModeMerge, &log));
  check("merge.log", log);
}

TEST_P(GoldenTest, ApplyIsStableAndRemoveGivesBackTheSource) {
  const std::string applied = rig(c_.input, kRigModeApply);
  EXPECT_TRUE(rig(applied, kRigModeApply) == applied) << "Apply twice differs from Apply once";
  const std::string removed = rig(applied, kRigModeRemove);
  // A procedure that a trigger skips keeps the blocks it came with, which Remove then takes
  // out: a rigged input is compared with Apply on its source without blocks.
  const std::string source = rig(c_.input, kRigModeRemove);
  const Lines inputLines = lines(c_.input);
  const bool rigged = std::any_of(inputLines.begin(), inputLines.end(), isFenceLine);
  EXPECT_TRUE(rig(removed, kRigModeApply) == (rigged ? rig(source, kRigModeApply) : applied))
      << "Apply after Remove differs from Apply";

  // The source without blocks differs from the source as written at most by one empty
  // line at the end of the Declarations section (when it held no blocks).
  if (!rigged) {
    const std::vector<Hunk> tidied = diff(inputLines, lines(source));
    ASSERT_LE(tidied.size(), 1u);
    for (const Hunk& hunk : tidied) {
      EXPECT_EQ(hunk.deleted.size() + hunk.added.size(), 1u);
      for (const auto* side : {&hunk.deleted, &hunk.added}) {
        for (const std::string& line : *side) EXPECT_EQ(line, "");
      }
    }
  }
  // Remove after Apply gives that source back, except where statements were re-coded.
  for (const Hunk& hunk : diff(statementsOf(lines(source)), statementsOf(lines(removed)))) {
    ASSERT_FALSE(hunk.deleted.empty()) << "added without re-coding: " << hunk.added.front();
    for (const std::string& line : hunk.deleted) EXPECT_TRUE(isRecoded(line)) << line;
  }
}

TEST_P(GoldenTest, MergeLeavesNoFenceAndNothingForRemove) {
  const std::string merged = rig(rig(c_.input, kRigModeApply), kRigModeMerge);
  for (const std::string& line : lines(merged)) EXPECT_FALSE(isFenceLine(line)) << line;
  EXPECT_TRUE(rig(merged, kRigModeRemove) == merged) << "Remove changed a merged module";
}

INSTANTIATE_TEST_SUITE_P(Procedure, GoldenTest, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

}  // namespace
