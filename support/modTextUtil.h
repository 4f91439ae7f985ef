#pragma once
// Text and line-list operations. No error handler of their own: an error raised here
// (6 "Overflow" for texts or lists beyond the 16-bit limits) reaches the caller's.

#include <string>

#include "support/LineList.h"

[[nodiscard]] std::string text_sReplace(const std::string& text, const std::string& find,
                                        const std::string& replacement);
[[nodiscard]] std::string text_sReplaceEx(const std::string& text, const std::string& find,
                                          const std::string& replacement, bool tfCaseSensitive);
void text_Split(const std::string& text, const std::string& delimiter, LineList& list);
void list_DeleteLines(LineList& list, int& nStart, int& nCount);
void list_InsertLines(LineList& list, int& nStart, int nCount);

// VB "Like" matching, letter case ignored: "?" one character, "*" any run, "#" one
// digit, "[abc]", "[a-z]" and "[!...]" character lists. A malformed list raises 93
// "Invalid pattern string".
[[nodiscard]] bool text_tfLike(const std::string& text, const std::string& pattern);
