#pragma once
// The unified diff of two texts ("diff -u", three lines of context), as patch applies it. Lines
// end at LF only and keep their bytes, a CR before the LF included, so the patch rebuilds the new
// text exactly.

#include <optional>
#include <string>

// Empty when the texts are equal. A missing old text (a new file) is shown against /dev/null.
[[nodiscard]] std::string diff_sUnified(const std::optional<std::string>& oldText,
                                        const std::string& newText, const std::string& sOldName,
                                        const std::string& sNewName);
