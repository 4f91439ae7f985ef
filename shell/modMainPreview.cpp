// The preview runs of modMain: the job rigged in memory, and what it would change reported as a
// unified diff ("/DIFF") or as a list of files ("/CHECK").

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DryRun.h"
#include "shell/modMain.h"
#include "support/UnifiedDiff.h"

namespace {

// The path as the diff and the list show it: relative to the base directory, "/" separated.
std::string prisShownPath(const std::string& sPath, const std::string& sBaseDir) {
  const std::filesystem::path relative =
      std::filesystem::path(sPath).lexically_relative(std::filesystem::path(sBaseDir));
  return relative.empty() ? sPath : relative.generic_string();
}

// The dry run ends however the run ends, so later writes reach the disk again.
struct DryRunScope {
  DryRunScope() { platform::dryrun::begin(); }
  ~DryRunScope() { platform::dryrun::end(); }
  DryRunScope(const DryRunScope&) = delete;
  DryRunScope& operator=(const DryRunScope&) = delete;
};

}  // namespace

int main_nRunPreview(PreviewMode mode, const std::string& sBaseDir,
                     const std::function<RigOutcome()>& run, std::ostream& out) {
  DryRunScope scope;
  const RigOutcome outcome = run();
  const std::vector<platform::dryrun::Change> changes = platform::dryrun::changes();
  for (const platform::dryrun::Change& change : changes) {
    const std::string sShown = prisShownPath(change.path, sBaseDir);
    if (mode == PreviewMode::Diff) {
      out << diff_sUnified(change.before, change.after, "a/" + sShown, "b/" + sShown);
    } else {
      out << sShown << '\n';
    }
  }
  out.flush();
  if (mode == PreviewMode::Diff) return main_nExitStatus(outcome);
  if (outcome != RigOutcome::Completed) return kExitError;
  return changes.empty() ? kExitCompleted : kExitWouldChange;
}
