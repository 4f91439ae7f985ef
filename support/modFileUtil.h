#pragma once
// Small path and file operations the program names, finds and places files with.
// None reports a failure: each returns its defined fallback. They do not report to the
// error-trapping runtime. "\" and "/" both separate path components.

#include <string>

// The part after the last ":", "\" or "/"; the whole spec when it holds none.
[[nodiscard]] std::string file_sFileName(const std::string& spec);
// Directory part (before the last separator) and name part; no separator: directory empty.
void file_SplitPath(const std::string& spec, std::string& directory, std::string& name);
// The file's date and time can be read.
[[nodiscard]] bool file_tfFileExists(const std::string& spec);
// A directory search that includes directories finds an entry (wildcards allowed).
[[nodiscard]] bool file_tfFileFound(const std::string& spec);
// The absolute spec, letter case resolved against the disk (missing parts as written).
[[nodiscard]] std::string file_sFullPathName(const std::string& spec);
// spec (or defaultSpec when spec is empty) made full against baseSpec's directory.
[[nodiscard]] std::string file_sResolvePath(const std::string& baseSpec, const std::string& spec,
                                            const std::string& defaultSpec);
void file_ChangeDirectory(const std::string& path);
// A new, empty, uniquely named "~TMP" file in directory (or the temporary directory).
[[nodiscard]] std::string file_sTempFileName(const std::string& directory = {});
[[nodiscard]] bool file_tfLibraryLoads(const std::string& libraryName);
