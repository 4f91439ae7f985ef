#pragma once
// Everything under a directory with its size, time, mode and content: two listings are equal
// only when nothing in it was written, made, removed or touched.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace testutil {

inline std::map<std::string, std::string> listing(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  std::vector<fs::path> paths = {dir};
  for (const auto& entry : fs::recursive_directory_iterator(dir)) paths.push_back(entry.path());
  for (const fs::path& path : paths) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    std::string facts = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      facts += " " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    entries[fs::relative(path, dir).string()] = facts;
  }
  return entries;
}

}  // namespace testutil
