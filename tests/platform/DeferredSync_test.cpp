/*
 * Checks when written files are forced to disk, by counting flushes and syncs instead of looking
 * at the disk. Outside a DeferredSync each atomic write is flushed on its own; inside one the
 * flushes are left out and a single file system sync covers them, on sync() or at the end of the
 * scope.
 */
#include "platform/DeferredSync.h"

#include <string>

#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

// The members take the counters' values on construction, so an instance must be created before the
// work it measures. The counters run on across tests; only differences mean anything.
struct Counts {
  int nFileFlushes = platform::testing::fileFlushCount();
  int nSyncs = platform::testing::fileSystemSyncCount();

  [[nodiscard]] int fileFlushesSince() const {
    return platform::testing::fileFlushCount() - nFileFlushes;
  }
  [[nodiscard]] int syncsSince() const { return platform::testing::fileSystemSyncCount() - nSyncs; }
};

class PlatformDeferredSync : public ::testing::Test {
 protected:
  // The setting is process-wide and would change the counts of later tests.
  ~PlatformDeferredSync() override { platform::setFlushEachFile(false); }
  // A backup copy and a replacement, as a module's rigging writes them.
  void writeBackupAndModule() {
    const std::string module = dir.write("Main.bas", "old");
    if (!platform::directoryExists(dir.file("ZINTHBKA")))
      platform::makeDirectory(dir.file("ZINTHBKA"));
    platform::copyFileAtomically(module, dir.file("ZINTHBKA/Main.bas"));
    platform::replaceFileAtomically(module, "new");
  }
  testutil::TempDir dir;
};

TEST_F(PlatformDeferredSync, OutsideAScopeEveryReplacementIsFlushedOnItsOwn) {
  const Counts counts;
  writeBackupAndModule();
  EXPECT_EQ(counts.fileFlushesSince(), 2);
  EXPECT_EQ(counts.syncsSince(), 0);
}

TEST_F(PlatformDeferredSync, InAScopeTheWritesAreSyncedTogetherOnce) {
  const Counts counts;
  {
    platform::DeferredSync writes;
    writeBackupAndModule();
    writeBackupAndModule();  // the same file system again
    EXPECT_EQ(dir.read("Main.bas"), "new");
    EXPECT_EQ(dir.read("ZINTHBKA/Main.bas"), "old");
    EXPECT_EQ(counts.syncsSince(), 0);
    writes.sync();
    EXPECT_EQ(counts.syncsSince(), 1);
    writes.sync();  // nothing written since
    EXPECT_EQ(counts.syncsSince(), 1);
    // Written after the last sync(), so the scope's end has to make the second sync.
    platform::replaceFileAtomically(dir.file("Main.bas"), "newer");
  }
  EXPECT_EQ(counts.fileFlushesSince(), 0);
  EXPECT_EQ(counts.syncsSince(), 2);  // what was left, when the scope ended
  EXPECT_EQ(dir.read("Main.bas"), "newer");
}

TEST_F(PlatformDeferredSync, FlushEachFileFlushesEveryReplacementInAScopeToo) {
  platform::setFlushEachFile(true);
  const Counts counts;
  platform::DeferredSync writes;
  writeBackupAndModule();
  // Finds nothing to do, because both files were flushed as they were written.
  writes.sync();
  EXPECT_EQ(counts.fileFlushesSince(), 2);
  EXPECT_EQ(counts.syncsSince(), 0);
}

}  // namespace
