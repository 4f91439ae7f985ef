// The preview runs of modMain: the job rigged in memory, and what it would change reported as a
// unified diff ("/DIFF"), as a list of files ("/CHECK"), or handed to the wizard's preview.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "log/modRigLog.h"
#include "platform/DryRun.h"
#include "shell/modMain.h"
#include "support/UnifiedDiff.h"

namespace {

namespace fs = std::filesystem;

// The path as the diff and the list show it: relative to the base directory, "/" separated.
std::string prisShownPath(const std::string& sPath, const fs::path& baseDir) {
  const fs::path relative = fs::path(sPath).lexically_relative(baseDir);
  return relative.empty() ? sPath : relative.generic_string();
}

// The deepest directory that holds start (when given) and every changed file.
fs::path priCommonDir(const std::vector<platform::dryrun::Change>& changes, fs::path common = {}) {
  for (const platform::dryrun::Change& change : changes) {
    const fs::path dir = fs::path(change.path).parent_path();
    if (common.empty()) {
      common = dir;
      continue;
    }
    fs::path shared;
    for (auto a = common.begin(), b = dir.begin(); a != common.end() && b != dir.end() && *a == *b;
         ++a, ++b) {
      shared /= *a;
    }
    common = shared;
  }
  return common;
}

// Some file lies outside the base directory: "../" paths, which patch and git refuse.
bool pritfOutside(const std::vector<platform::dryrun::Change>& changes, const fs::path& baseDir) {
  for (const platform::dryrun::Change& change : changes) {
    const fs::path relative = fs::path(change.path).lexically_relative(baseDir);
    if (relative.empty() || *relative.begin() == "..") return true;
  }
  return false;
}

// The dry run ends however the run ends, so later writes reach the disk again.
struct DryRunScope {
  DryRunScope() { platform::dryrun::begin(); }
  ~DryRunScope() { platform::dryrun::end(); }
  DryRunScope(const DryRunScope&) = delete;
  DryRunScope& operator=(const DryRunScope&) = delete;
};

}  // namespace

PreviewResult main_Preview(const std::string& sBaseDir, const std::function<RigOutcome()>& run) {
  PreviewResult result;
  std::vector<platform::dryrun::Change> changes;
  {
    DryRunScope scope;
    result.outcome = run();
    changes = platform::dryrun::changes();
  }
  result.nErrors = log_nErrorCount();
  fs::path baseDir = sBaseDir.empty() ? priCommonDir(changes) : fs::path(sBaseDir);
  // A module the project takes from a folder beside its own (..\Common\modUtil.bas)
  // moves the base up to the folder that holds both.
  if (pritfOutside(changes, baseDir)) baseDir = priCommonDir(changes, baseDir.lexically_normal());
  result.sShownBase = baseDir.string();
  result.changes.reserve(changes.size());
  for (platform::dryrun::Change& change : changes) {
    result.changes.push_back(
        {prisShownPath(change.path, baseDir), std::move(change.before), std::move(change.after)});
  }
  return result;
}

int main_nRunPreview(PreviewMode mode, const std::string& sBaseDir,
                     const std::function<RigOutcome()>& run, std::ostream& out) {
  const PreviewResult result = main_Preview(sBaseDir, run);
  if (fs::path(result.sShownBase).lexically_normal() != fs::path(sBaseDir).lexically_normal() &&
      !result.changes.empty()) {
    std::cerr << "Zinth: some files that would change lie outside " << sBaseDir
              << "; paths are relative to " << result.sShownBase << "." << std::endl;
  }
  for (const PreviewChange& change : result.changes) {
    if (mode == PreviewMode::Diff) {
      out << diff_sUnified(change.before, change.after, "a/" + change.sShownPath,
                           "b/" + change.sShownPath);
    } else {
      out << change.sShownPath << '\n';
    }
  }
  out.flush();
  if (mode == PreviewMode::Diff) return main_nExitStatus(result.outcome);
  if (result.outcome != RigOutcome::Completed) return kExitError;
  return result.changes.empty() ? kExitCompleted : kExitWouldChange;
}
