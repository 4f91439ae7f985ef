#include "platform/Profile.h"

#include <cstddef>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace platform {
namespace {

struct Line {
  std::string text;
  std::string end;  // the line end as found: "\r\n", "\r", "\n" or "" on a last line
};

struct Document {
  std::vector<Line> lines;
  std::string eol;  // the file's line end style, used for lines we add
};

struct Range {
  std::size_t header;
  std::size_t begin;  // first line after the header
  std::size_t end;    // next header, or the end of the file
};

std::string_view priTrim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The name inside "[...]" when the trimmed line is a section header.
std::optional<std::string_view> priHeaderName(std::string_view text) {
  const auto t = priTrim(text);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
  return t.substr(1, t.size() - 2);
}

// The key of a "key=value" line; nothing for comments and other lines.
std::optional<std::string_view> priKeyOf(std::string_view text) {
  const auto t = priTrim(text);
  const auto eq = t.find('=');
  if (t.empty() || t.front() == ';' || eq == std::string_view::npos) return std::nullopt;
  const auto key = priTrim(t.substr(0, eq));
  if (key.empty() || priHeaderName(text)) return std::nullopt;
  return key;
}

bool priIsKey(std::string_view text, std::string_view key) {
  const auto found = priKeyOf(text);
  return found && equalsNoCase(*found, key);
}

Document priParse(std::string_view bytes) {
  Document doc{{}, std::string(firstLineEnd(bytes))};
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::size_t endLen =
        bytes.compare(end, 2, "\r\n") == 0 ? 2 : (end < bytes.size() ? 1 : 0);
    doc.lines.push_back(
        {std::string(bytes.substr(start, end - start)), std::string(bytes.substr(end, endLen))});
    start = end + endLen;
  }
  return doc;
}

std::string priSerialise(const Document& doc) {
  std::string bytes;
  for (const auto& line : doc.lines) bytes += line.text + line.end;
  return bytes;
}

// Reads never fail: a file that cannot be read has no sections.
Document priLoadForRead(std::string_view file) {
  try {
    return priParse(readFile(file));
  } catch (...) {
    return priParse({});
  }
}

// A missing file is an empty one; any other read failure must stop the write.
Document priLoadForWrite(std::string_view file) {
  return priParse(fileExists(file) ? readFile(file) : std::string());
}

std::optional<Range> priFindSection(const Document& doc, std::string_view section) {
  const auto& lines = doc.lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = priHeaderName(lines[i].text);
    if (!name || !equalsNoCase(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !priHeaderName(lines[end].text)) ++end;
    return Range{i, i + 1, end};
  }
  return std::nullopt;
}

void priInsertLine(Document& doc, std::size_t at, std::string text) {
  if (at > 0 && doc.lines[at - 1].end.empty()) doc.lines[at - 1].end = doc.eol;
  doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), {std::move(text), doc.eol});
}

void priAddToSection(Document& doc, const Range& range, std::string line) {
  std::size_t at = range.begin;
  for (std::size_t i = range.begin; i < range.end; ++i) {
    if (!priTrim(doc.lines[i].text).empty()) at = i + 1;
  }
  priInsertLine(doc, at, std::move(line));
}

void priAddSection(Document& doc, std::string_view section, std::string line) {
  if (!doc.lines.empty() && !priTrim(doc.lines.back().text).empty()) {
    priInsertLine(doc, doc.lines.size(), {});
  }
  priInsertLine(doc, doc.lines.size(), "[" + std::string(section) + "]");
  priInsertLine(doc, doc.lines.size(), std::move(line));
}

void priAddName(std::vector<std::string>& names, std::string_view name) {
  for (const auto& known : names) {
    if (equalsNoCase(known, name)) return;
  }
  names.emplace_back(name);
}

}  // namespace

// The first section of the name is the one read, and in it the first line of the key.
std::optional<std::string> profileRead(std::string_view file, std::string_view section,
                                       std::string_view key) {
  const auto doc = priLoadForRead(file);
  const auto range = priFindSection(doc, section);
  if (!range) return std::nullopt;
  for (std::size_t i = range->begin; i < range->end; ++i) {
    const auto& text = doc.lines[i].text;
    if (priIsKey(text, key)) return std::string(priTrim(text.substr(text.find('=') + 1)));
  }
  return std::nullopt;
}

void profileWrite(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value) {
  auto doc = priLoadForWrite(file);
  std::string line = std::string(key) + "=" + std::string(value);
  const auto range = priFindSection(doc, section);
  if (!range) {
    priAddSection(doc, section, std::move(line));
  } else {
    std::size_t i = range->begin;
    while (i < range->end && !priIsKey(doc.lines[i].text, key)) ++i;
    if (i < range->end) {
      doc.lines[i].text = std::move(line);
    } else {
      priAddToSection(doc, *range, std::move(line));
    }
  }
  replaceFileAtomically(file, priSerialise(doc));
}

// Every line of the key goes, so that no later duplicate takes its place.
void profileDeleteKey(std::string_view file, std::string_view section, std::string_view key) {
  if (!fileExists(file)) return;
  auto doc = priLoadForWrite(file);
  const auto range = priFindSection(doc, section);
  if (!range) return;
  const auto before = doc.lines.size();
  for (std::size_t i = range->end; i-- > range->begin;) {
    if (priIsKey(doc.lines[i].text, key))
      doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (doc.lines.size() != before) replaceFileAtomically(file, priSerialise(doc));
}

// Every section of the name goes, for the same reason.
void profileDeleteSection(std::string_view file, std::string_view section) {
  if (!fileExists(file)) return;
  auto doc = priLoadForWrite(file);
  bool changed = false;
  while (const auto range = priFindSection(doc, section)) {
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    doc.lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    changed = true;
  }
  if (changed) replaceFileAtomically(file, priSerialise(doc));
}

std::vector<std::string> profileSectionNames(std::string_view file) {
  std::vector<std::string> names;
  for (const auto& line : priLoadForRead(file).lines) {
    if (const auto name = priHeaderName(line.text)) priAddName(names, *name);
  }
  return names;
}

std::vector<std::string> profileKeyNames(std::string_view file, std::string_view section) {
  std::vector<std::string> names;
  const auto doc = priLoadForRead(file);
  const auto range = priFindSection(doc, section);
  if (!range) return names;
  for (std::size_t i = range->begin; i < range->end; ++i) {
    if (const auto key = priKeyOf(doc.lines[i].text)) priAddName(names, *key);
  }
  return names;
}

}  // namespace platform
