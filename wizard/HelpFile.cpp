/*
 * Turns the help text into a list of topics and builds the keyword index from that list. The
 * parser holds at most one open topic: a header line closes the topic before it and opens the
 * next, and the lines between go to its keywords or its body. A closed topic is trimmed, then
 * stored only if its number is still free. Lookup and index both scan the finished list in file
 * order.
 */
#include "wizard/HelpFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/Text.h"
#include "wizard/WinAnsi.h"

namespace {

constexpr std::string_view kTopicTag = "[topic ";
constexpr std::string_view kKeywordsTag = "keywords:";

// Takes CR, LF and CR LF as one line end each: "a\r\n\r\nb" gives "a", "" and "b". A line end at
// the very end of the text adds no empty line.
std::vector<std::string> prisLines(std::string_view sText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < sText.size(); ++i) {
    if (sText[i] != '\r' && sText[i] != '\n') continue;
    lines.emplace_back(sText.substr(start, i - start));
    if (sText[i] == '\r' && i + 1 < sText.size() && sText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < sText.size()) lines.emplace_back(sText.substr(start));
  return lines;
}

bool pritfStartsNoCase(std::string_view sLine, std::string_view sPrefix) {
  return sLine.size() >= sPrefix.size() &&
         platform::equalsNoCase(sLine.substr(0, sPrefix.size()), sPrefix);
}

// The whole trimmed text has to be a number that fits 32 bits: "12x", an empty text or an overflow
// gives nothing.
std::optional<std::int32_t> prinNumber(std::string_view sText) {
  sText = platform::trimBlanks(sText);
  std::int32_t n = 0;
  const auto [end, ec] = std::from_chars(sText.data(), sText.data() + sText.size(), n);
  if (ec != std::errc() || end != sText.data() + sText.size() || sText.empty()) return {};
  return n;
}

// "[topic N] Title" gives a fresh topic; any other line gives nothing.
std::optional<HelpTopic> priTopicHeader(std::string_view sLine) {
  if (!pritfStartsNoCase(sLine, kTopicTag)) return {};
  const auto nClose = sLine.find(']');
  if (nClose == std::string_view::npos) return {};
  // In "[topic 12] Setup" the number is what stands between the tag and the "]", here "12". With a
  // bad number the line is no header, and the parser treats it like any other line.
  const auto nContext = prinNumber(sLine.substr(kTopicTag.size(), nClose - kTopicTag.size()));
  if (!nContext) return {};
  HelpTopic topic;
  topic.nContext = *nContext;
  topic.sTitle = std::string(platform::trimBlanks(sLine.substr(nClose + 1)));
  return topic;
}

// Empty pieces are dropped: "start; ; first run" adds "start" and "first run".
void priAddKeywords(std::string_view sList, std::vector<std::string>& keywords) {
  while (!sList.empty()) {
    const auto nSemi = sList.find(';');
    const std::string_view sWord = platform::trimBlanks(sList.substr(0, nSemi));
    if (!sWord.empty()) keywords.emplace_back(sWord);
    sList = nSemi == std::string_view::npos ? std::string_view() : sList.substr(nSemi + 1);
  }
}

void priTrimEmptyLines(std::vector<std::string>& body) {
  while (!body.empty() && platform::trimBlanks(body.back()).empty()) body.pop_back();
  const auto first = std::find_if(body.begin(), body.end(), [](const std::string& s) {
    return !platform::trimBlanks(s).empty();
  });
  body.erase(body.begin(), first);
}

// Does nothing when no topic is open, so the parser can call it at the first header as well as
// after the last line.
void priFinishTopic(std::optional<HelpTopic>& topic, HelpFile& file) {
  if (!topic) return;
  priTrimEmptyLines(topic->body);
  if (helpfile_Find(file, topic->nContext) == nullptr) file.topics.push_back(std::move(*topic));
  topic.reset();
}

void priAddLine(HelpTopic& topic, const std::string& sLine) {
  // Keyword lines count only until the first body line with text; after that "keywords:" is
  // ordinary text. Blank lines before that point are stored too, and go when the topic is
  // finished.
  const bool tfBodyEmpty = std::all_of(topic.body.begin(), topic.body.end(),
                                       [](auto& s) { return platform::trimBlanks(s).empty(); });
  if (tfBodyEmpty && pritfStartsNoCase(platform::trimLeftBlanks(sLine), kKeywordsTag)) {
    priAddKeywords(platform::trimLeftBlanks(sLine).substr(kKeywordsTag.size()), topic.keywords);
  } else {
    topic.body.push_back(sLine);
  }
}

}  // namespace

HelpFile helpfile_Parse(std::string_view sText) {
  HelpFile file;
  std::optional<HelpTopic> topic;
  for (const std::string& sLine : prisLines(sText)) {
    if (!sLine.empty() && sLine[0] == ';') continue;
    if (auto header = priTopicHeader(sLine)) {
      priFinishTopic(topic, file);
      topic = std::move(header);
    } else if (topic) {
      priAddLine(*topic, sLine);
    }
  }
  priFinishTopic(topic, file);
  return file;
}

std::optional<HelpFile> helpfile_Load(const std::string& sFileSpec) {
  // Binary mode leaves the line ends as they are in the file; prisLines sorts them out.
  std::ifstream in(sFileSpec, std::ios::binary);
  if (!in) return {};
  const std::string sText{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {};
  return helpfile_Parse(sText);
}

// The result points into file.topics, so it is good only while that list is neither changed nor
// destroyed.
const HelpTopic* helpfile_Find(const HelpFile& file, std::int32_t nContext) {
  for (const HelpTopic& topic : file.topics) {
    if (topic.nContext == nContext) return &topic;
  }
  return nullptr;
}

std::vector<HelpKeyword> helpfile_Index(const HelpFile& file) {
  std::vector<HelpKeyword> index;
  for (const HelpTopic& topic : file.topics) {
    for (const std::string& sWord : topic.keywords) {
      auto entry = std::find_if(index.begin(), index.end(), [&](const HelpKeyword& k) {
        return platform::equalsNoCase(k.sKeyword, sWord);
      });
      if (entry == index.end()) entry = index.insert(index.end(), HelpKeyword{sWord, {}});
      // A topic that lists a word twice, say as "Start" and "start", still appears once under it.
      if (std::find(entry->contexts.begin(), entry->contexts.end(), topic.nContext) ==
          entry->contexts.end())
        entry->contexts.push_back(topic.nContext);
    }
  }
  std::stable_sort(index.begin(), index.end(), [](const HelpKeyword& a, const HelpKeyword& b) {
    return platform::sLower(a.sKeyword) < platform::sLower(b.sKeyword);
  });
  return index;
}
