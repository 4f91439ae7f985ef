#include "wizard/WinAnsi.h"

#include <array>

namespace {

// 0x80 to 0x9F; 0 marks the five codes Windows-1252 leaves unassigned, which are shown
// as the C1 control of the same number so that no byte is lost.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t prinUnicode(unsigned char c) {
  if (c < 0x80 || c > 0x9F) return c;
  const char16_t u = kHighControls[c - 0x80];
  return u != 0 ? u : c;
}

char priAnsi(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == u) return static_cast<char>(0x80 + i);
  }
  if (u >= 0x80 && u <= 0x9F) return static_cast<char>(u);
  return '?';
}

}  // namespace

QString winansi_ToQString(std::string_view sText) {
  QString text;
  text.reserve(static_cast<qsizetype>(sText.size()));
  for (const char c : sText) text.append(QChar(prinUnicode(static_cast<unsigned char>(c))));
  return text;
}

std::string winansi_FromQString(const QString& text) {
  std::string sText;
  sText.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) sText.push_back(priAnsi(c.unicode()));
  return sText;
}
