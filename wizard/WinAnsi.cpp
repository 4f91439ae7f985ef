/*
 * Converts one unit at a time through the platform's code page functions, one byte to one UTF-16
 * unit and back.
 */
#include "wizard/WinAnsi.h"

#include "platform/Text.h"

QString winansi_ToQString(std::string_view sText) {
  QString text;
  text.reserve(static_cast<qsizetype>(sText.size()));
  for (const char c : sText) {
    // Where char is signed, bytes from 0x80 up would be negative without the unsigned cast.
    text.append(
        QChar(static_cast<char16_t>(platform::unicodeFromAnsi(static_cast<unsigned char>(c)))));
  }
  return text;
}

std::string winansi_FromQString(const QString& text) {
  std::string sText;
  sText.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) sText.push_back(platform::ansiFromUnicode(c.unicode()));
  return sText;
}
