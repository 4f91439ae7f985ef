#pragma once
// ZINTH.HLP, our help file: plain Windows-1252 text, read with any line ends.
//
//   ; a comment line (anywhere)
//   [topic 2] Quick Start            a topic: its context number and title
//   keywords: start; first run       index entries, ";" between them (any number of lines)
//   Body text. Lines run together    paragraphs are separated by empty lines
//   into paragraphs.
//   ## Heading                       a heading inside the topic
//   - list item                      lines beginning "- " make a list; indented lines
//     continued                      continue the item
//       example line                 four blanks: an example, shown exactly as typed
//   {See also the contents|1}        a jump to topic 1; "{{" is a plain "{"
//
// An empty line between example lines belongs to the example.
//
// Lines before the first topic are ignored. When two topics share a number, the first
// one counts.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HelpTopic {
  std::int32_t nContext = 0;
  std::string sTitle;
  std::vector<std::string> keywords;
  std::vector<std::string> body;  // raw body lines, comments removed
};

struct HelpFile {
  std::vector<HelpTopic> topics;  // in file order
};

// One index entry: a keyword and the topics that list it, in file order.
struct HelpKeyword {
  std::string sKeyword;
  std::vector<std::int32_t> contexts;
};

[[nodiscard]] HelpFile helpfile_Parse(std::string_view sText);
// Empty when the file cannot be read.
[[nodiscard]] std::optional<HelpFile> helpfile_Load(const std::string& sFileSpec);
[[nodiscard]] const HelpTopic* helpfile_Find(const HelpFile& file, std::int32_t nContext);
// Every keyword once (letter case ignored, first spelling kept), sorted without regard
// to case.
[[nodiscard]] std::vector<HelpKeyword> helpfile_Index(const HelpFile& file);
// The topic's body as HTML; jumps become links "topic:N".
[[nodiscard]] QString helpfile_BodyHtml(const HelpTopic& topic);
// Context numbers that the topic's jumps name.
[[nodiscard]] std::vector<std::int32_t> helpfile_Jumps(const HelpTopic& topic);
