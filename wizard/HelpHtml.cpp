// The help file's body markup turned into HTML for the help window and the pop-ups.

#include <QStringList>
#include <charconv>
#include <optional>

#include "platform/Text.h"
#include "wizard/HelpFile.h"
#include "wizard/WinAnsi.h"

namespace {

constexpr std::string_view kExample = "    ";
constexpr std::string_view kHeading = "## ";
constexpr std::string_view kItem = "- ";

// Converts to Unicode first, then escapes. Body text has to pass through here, or a "<" or "&" in
// it would be read as markup.
QString priEscaped(std::string_view sText) {
  return winansi_ToQString(sText).toHtmlEscaped();
}

// "{text|N}" at the start of sText: the link text and context number, or nothing.
struct Jump {
  std::string_view sText;
  std::int32_t nContext = 0;
  // Characters the whole jump takes up, braces included: 9 for "{Menu|12}".
  std::size_t nLength = 0;
};

// The caller makes sure that sText begins with "{", since the first character is skipped
// unchecked.
std::optional<Jump> priJumpAt(std::string_view sText) {
  const auto nClose = sText.find('}');
  if (nClose == std::string_view::npos) return {};
  const std::string_view sInside = sText.substr(1, nClose - 1);
  // The last bar divides text from number, so the text may hold bars itself: "{A|B|3}" shows "A|B"
  // and leads to topic 3. A jump without text is refused.
  const auto nBar = sInside.rfind('|');
  if (nBar == std::string_view::npos || nBar == 0) return {};
  const std::string_view sNumber = platform::trimBlanks(sInside.substr(nBar + 1));
  std::int32_t n = 0;
  const auto [end, ec] = std::from_chars(sNumber.data(), sNumber.data() + sNumber.size(), n);
  if (ec != std::errc() || end != sNumber.data() + sNumber.size() || sNumber.empty()) return {};
  return Jump{sInside.substr(0, nBar), n, nClose + 1};
}

// Walks the inline text; onJump sees every jump, the result is the HTML.
template <typename OnJump>
QString priInline(std::string_view sText, OnJump onJump) {
  QString html;
  // Start of the plain text not yet written. A "{" that opens no valid jump simply stays in this
  // run and is shown as typed.
  std::size_t nPlain = 0;
  auto flushPlain = [&](std::size_t nEnd) {
    html += priEscaped(sText.substr(nPlain, nEnd - nPlain));
  };
  for (std::size_t i = 0; i < sText.size(); ++i) {
    if (sText[i] != '{') continue;
    if (i + 1 < sText.size() && sText[i + 1] == '{') {
      // Writes the run with the first brace and then skips the second, so "{{a|1}" comes out as
      // "{a|1}" and is not taken for a jump.
      flushPlain(i + 1);
      nPlain = ++i + 1;
    } else if (const auto jump = priJumpAt(sText.substr(i))) {
      flushPlain(i);
      onJump(jump->nContext);
      html +=
          QString("<a href=\"topic:%1\">%2</a>").arg(jump->nContext).arg(priEscaped(jump->sText));
      // Stops on the closing brace; the loop's own ++i then steps past it.
      i += jump->nLength - 1;
      nPlain = i + 1;
    }
  }
  flushPlain(sText.size());
  return html;
}

bool pritfStarts(std::string_view sLine, std::string_view sPrefix) {
  return sLine.substr(0, sPrefix.size()) == sPrefix;
}
bool pritfEmpty(std::string_view sLine) {
  return platform::trimBlanks(sLine).empty();
}

// Collects one block at a time and writes it out when the next one begins.
class HtmlWriter {
 public:
  // The block now open. Only the string list that belongs to this kind holds anything.
  enum class Kind { None, Paragraph, List, Example };

  explicit HtmlWriter(std::vector<std::int32_t>* jumps) : m_jumps(jumps) {}

  // The order of the tests matters. Blank lines go first, so the later look at sLine[0] has a
  // character to read. The list test comes before the example test, so a line with four blanks
  // right after an item continues that item.
  void pubLine(const std::vector<std::string>& body, std::size_t i) {
    const std::string_view sLine = body[i];
    if (pritfEmpty(sLine)) {
      if (m_kind == Kind::Example && pritfExampleFollows(body, i)) {
        m_example << QString();
      } else {
        priFlush();
      }
    } else if (pritfStarts(sLine, kHeading)) {
      // A heading is written at once and leaves no block open.
      priFlush();
      m_html += "<h3>" + priText(sLine.substr(kHeading.size())) + "</h3>\n";
    } else if (pritfStarts(sLine, kItem)) {
      // priBegin keeps an open list going, so items on successive lines share one list.
      priBegin(Kind::List);
      m_items << priText(sLine.substr(kItem.size()));
    } else if (m_kind == Kind::List && sLine[0] == ' ') {
      m_items.last() += " " + priText(platform::trimBlanks(sLine));
    } else if (pritfStarts(sLine, kExample)) {
      priBegin(Kind::Example);
      m_example << winansi_ToQString(sLine.substr(kExample.size())).toHtmlEscaped();
    } else {
      priBegin(Kind::Paragraph);
      // Each line is searched for jumps by itself, so a jump has to open and close on the same
      // line.
      m_paragraph << priText(platform::trimBlanks(sLine));
    }
  }

  // The last block is still open after the last line and is written here.
  QString pubFinish() {
    priFlush();
    return m_html;
  }

 private:
  // Looks past further blank lines to the next line with text. Blank lines between two example
  // lines are kept, while those after the last example line end the block.
  static bool pritfExampleFollows(const std::vector<std::string>& body, std::size_t i) {
    for (std::size_t j = i + 1; j < body.size(); ++j) {
      if (!pritfEmpty(body[j])) return pritfStarts(body[j], kExample);
    }
    return false;
  }

  QString priText(std::string_view sText) {
    return priInline(sText, [this](std::int32_t n) {
      if (m_jumps != nullptr) m_jumps->push_back(n);
    });
  }

  void priBegin(Kind kind) {
    if (m_kind != kind) priFlush();
    m_kind = kind;
  }

  void priFlush() {
    switch (m_kind) {
      case Kind::Paragraph:
        m_html += "<p>" + m_paragraph.join(' ') + "</p>\n";
        break;
      case Kind::List:
        m_html += "<ul>\n<li>" + m_items.join("</li>\n<li>") + "</li>\n</ul>\n";
        break;
      case Kind::Example:
        m_html += "<pre>" + m_example.join('\n') + "</pre>\n";
        break;
      case Kind::None:
        break;
    }
    // With the kind back at None, a second flush writes nothing.
    m_kind = Kind::None;
    m_paragraph.clear();
    m_items.clear();
    m_example.clear();
  }

  // Not owned; null when the caller wants only the HTML.
  std::vector<std::int32_t>* m_jumps;
  Kind m_kind = Kind::None;
  QString m_html;
  QStringList m_paragraph;
  QStringList m_items;
  QStringList m_example;
};

// Both the HTML and the jump list come from this one walk, so the list holds exactly the jumps
// that become links.
QString priRender(const HelpTopic& topic, std::vector<std::int32_t>* jumps) {
  HtmlWriter writer(jumps);
  for (std::size_t i = 0; i < topic.body.size(); ++i) writer.pubLine(topic.body, i);
  return writer.pubFinish();
}

}  // namespace

QString helpfile_BodyHtml(const HelpTopic& topic) {
  return priRender(topic, nullptr);
}

// Numbers come in text order, and a topic named twice is listed twice.
std::vector<std::int32_t> helpfile_Jumps(const HelpTopic& topic) {
  std::vector<std::int32_t> jumps;
  (void)priRender(topic, &jumps);
  return jumps;
}
