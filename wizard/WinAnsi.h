#pragma once
// Program texts are Windows-1252 bytes; windows show Unicode. These convert for display
// and back for what the user types, and nowhere else.

#include <QString>
#include <string>
#include <string_view>

[[nodiscard]] QString winansi_ToQString(std::string_view sText);
// Characters that Windows-1252 cannot hold become "?".
[[nodiscard]] std::string winansi_FromQString(const QString& text);
