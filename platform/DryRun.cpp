/*
 * Holds in memory what a run without disk writes would have left in its files, keyed by native
 * path. The first write to a path goes through priHeld(), which takes the disk content as the
 * starting point; later writes change only the held content. Reads ask find(), and changes()
 * compares start and end. Both begin() and end() empty the store, so changes() has to be called
 * before end().
 */
#include "platform/DryRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/FileDetail.h"
#include "platform/Path.h"

namespace platform::dryrun {
namespace {

struct Held {
  std::optional<std::string> before;  // as on disk when first written
  std::optional<std::string> now;     // none: deleted
  bool tfReplaced = false;            // written whole (not only appended to)
  std::size_t nOrder = 0;
};

bool tfActive = false;
std::map<std::string, Held> store;

// A missing file, one that is not regular and one that cannot be read all give no content.
std::optional<std::string> priDiskContent(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  try {
    bytes = detail::readUpTo(fd, std::string::npos);
  } catch (...) {
    bytes.reset();
  }
  ::close(fd);
  return bytes;
}

Held& priHeld(std::string_view spec) {
  const std::string path = nativePath(spec);
  auto found = store.find(path);
  if (found != store.end()) return found->second;
  Held held;
  held.before = priDiskContent(path);
  held.now = held.before;
  // The size before insertion numbers the entries 0, 1, 2 and so on; entries are not removed
  // singly, so no number repeats.
  held.nOrder = store.size();
  return store.emplace(path, std::move(held)).first->second;
}

}  // namespace

void begin() {
  store.clear();
  tfActive = true;
}

void end() {
  store.clear();
  tfActive = false;
}

bool active() noexcept {
  return tfActive;
}

const std::string* find(std::string_view spec, bool& deleted) {
  deleted = false;
  if (!tfActive) return nullptr;
  const auto found = store.find(nativePath(spec));
  if (found == store.end()) return nullptr;
  deleted = !found->second.now.has_value();
  return deleted ? nullptr : &*found->second.now;
}

void replace(std::string_view spec, std::string bytes) {
  Held& held = priHeld(spec);
  held.now = std::move(bytes);
  held.tfReplaced = true;
}

void append(std::string_view spec, std::string_view bytes) {
  Held& held = priHeld(spec);
  if (!held.now) held.now.emplace();
  held.now->append(bytes);
}

void remove(std::string_view spec) {
  // The entry stays, without content: erasing it would let find() send the reader back to the file
  // still on disk.
  priHeld(spec).now.reset();
}

std::vector<Change> changes() {
  std::vector<std::pair<std::size_t, Change>> ordered;
  for (const auto& [path, held] : store) {
    // A file created empty is listed, since no content before differs from empty content now.
    if (!held.tfReplaced || !held.now || held.now == held.before) continue;
    ordered.push_back({held.nOrder, Change{path, held.before, *held.now}});
  }
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Change> result;
  for (auto& entry : ordered) result.push_back(std::move(entry.second));
  return result;
}

}  // namespace platform::dryrun
