#pragma once
// Descriptor-level pieces shared by the file services of this layer (not for callers
// above it): whole writes and bounded reads on a descriptor, and the write-failure seam
// behind testing::failNthWrite.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// Writes every byte, retrying short and interrupted writes; throws VbError.
void writeAll(int fd, std::string_view bytes);
// Reads until end of file or until limit bytes are in; throws VbError.
[[nodiscard]] std::string readUpTo(int fd, std::size_t limit);
// Counts one write for the seam; true when it is the one asked to fail.
[[nodiscard]] bool writeShallFail() noexcept;

// Keeps DirectoryCache listings up to date: the program made or removed the entry at
// path (absolute, as nativePath gives it).
void noteEntryAdded(std::string_view path) noexcept;
void noteEntryRemoved(std::string_view path) noexcept;
// The program made the directory at path: its kept listing starts empty, with no read.
void noteDirectoryMade(std::string_view path) noexcept;
// The entries of dir whose names equal name but for letter case, from the listing a
// DirectoryCache keeps; false (names untouched) when no listing is kept.
[[nodiscard]] bool cachedCaseVariants(const std::string& dir, std::string_view name,
                                      std::vector<std::string>& names);

}  // namespace platform::detail
