#pragma once
// A run that writes nothing: while it is on, every write of a file (atomic replacements and
// copies, appends, deletions) goes to memory, keyed by the file's path, and the reads of those
// files see what was written there. The disk is left exactly as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dryrun {

// A file the run replaced or created: its content before the run (none when it did not exist)
// and after it. Appended files (logs) and deleted ones are held but not listed.
struct Change {
  std::string path;
  std::optional<std::string> before;
  std::string after;
};

// Starts holding writes in memory (an earlier store is dropped); end() lets writes reach the
// disk again and drops the store.
void begin();
void end();
[[nodiscard]] bool active() noexcept;

// The content held for the file: nullptr when the store does not hold it (the disk has the
// truth); deleted is set when the run deleted it.
[[nodiscard]] const std::string* find(std::string_view spec, bool& deleted);

void replace(std::string_view spec, std::string bytes);
void append(std::string_view spec, std::string_view bytes);
void remove(std::string_view spec);

// The replaced or created files whose content differs from before the run, in the order of
// their first write.
[[nodiscard]] std::vector<Change> changes();

}  // namespace platform::dryrun
