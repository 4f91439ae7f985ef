/*
 * Message boxes, beeps, pauses, the clock and long date texts, each going to a replaceable hook
 * when one is set and to a console or system default otherwise. The hooks are file-wide state;
 * each setter returns the previous one, so a caller can put it back, and an empty function
 * restores the default. For dates, sLongDateTime breaks the time down to local time, and
 * sLongDateTimeIn derives a strftime picture from the locale's short date format and fills it in.
 */
#include "platform/Ui.h"

#include <langinfo.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/Text.h"

namespace platform {
namespace {

MessageBoxFn gMessageBox;
BeepFn gBeep;
SleepFn gSleep;
ClockFn gClock;
LongDateTimeFn gLongDateTime;

// Answers at once without reading any input, so a run with no window is not held up; the icon is
// ignored.
MsgAnswer priConsoleMessageBox(std::string_view text, MsgIcon, MsgButtons buttons,
                               std::string_view title) {
  if (title.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  } else {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
  }
  switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgAnswer::Yes;
    // Nobody is there to mend the cause, so answering Retry would repeat forever.
    case MsgButtons::RetryCancel:
      return MsgAnswer::Cancel;
    default:
      return MsgAnswer::Ok;
  }
}

template <typename Fn>
Fn priExchange(Fn& slot, Fn fn) {
  Fn previous = std::move(slot);
  slot = std::move(fn);
  return previous;
}

std::string priFormat(const char* format, const std::tm& tm) {
  char buffer[256];
  // strftime returns 0 when the text and its closing zero byte do not fit, and the result is then
  // empty.
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, n);
}

// The order of day, month and year in a short date format ("dmy", "mdy" or "ymd"), and
// whether the day is followed by a full stop, as in "%d.%m.%Y".
struct DateOrder {
  std::string sOrder;
  bool tfDayStop = false;
};

char priDatePart(char conversion) {
  switch (conversion) {
    case 'd':
    case 'e':
      return 'd';
    case 'm':
    case 'b':
    case 'B':
    case 'h':
      return 'm';
    case 'y':
    case 'Y':
    case 'C':
    case 'G':
    case 'g':
      return 'y';
    default:
      return 0;
  }
}

DateOrder priDateOrder(std::string_view sFormat) {
  DateOrder order;
  auto add = [&order](char part) {
    // A part counts at its first place, and conversions that are no date part (0) are passed over.
    if (part != 0 && order.sOrder.find(part) == std::string::npos) order.sOrder += part;
  };
  for (std::size_t i = 0; i < sFormat.size(); ++i) {
    if (sFormat[i] != '%') continue;
    // Flags, widths and the E and O modifiers come between "%" and the conversion.
    std::size_t j = i + 1;
    while (j < sFormat.size() && std::strchr("-_0^#EO123456789", sFormat[j]) != nullptr) ++j;
    if (j >= sFormat.size()) break;
    const char conversion = sFormat[j];
    // "%F" and "%D" are whole dates in themselves, year-month-day and month/day/year, so each adds
    // three parts.
    if (conversion == 'F') {
      for (char part : {'y', 'm', 'd'}) add(part);
    } else if (conversion == 'D') {
      for (char part : {'m', 'd', 'y'}) add(part);
    } else {
      add(priDatePart(conversion));
      if (priDatePart(conversion) == 'd' && j + 1 < sFormat.size() && sFormat[j + 1] == '.') {
        order.tfDayStop = true;
      }
    }
    // Going on from the conversion keeps the second sign of "%%" from being read as the start of
    // another one.
    i = j;
  }
  // A format that does not yield all three parts, such as a lone "%x", falls back to day, month,
  // year.
  if (order.sOrder.size() != 3) order.sOrder = "dmy";
  return order;
}

// Long-date pictures for strftime; D stands for the day without a leading zero.
std::string prisLongDatePicture(const DateOrder& order) {
  if (order.sOrder.front() == 'm') return "%A, %B D, %Y";
  if (order.sOrder.front() == 'y') return "%A, %Y %B D";
  return order.tfDayStop ? "%A, D. %B %Y" : "%A, D %B %Y";
}

bool pritfUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

MsgAnswer messageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                     std::string_view title) {
  if (gMessageBox) return gMessageBox(text, icon, buttons, title);
  return priConsoleMessageBox(text, icon, buttons, title);
}

void beep() {
  if (gBeep) return gBeep();
  // The bell goes to a terminal only, so redirected error output gets no control byte.
  if (::isatty(STDERR_FILENO)) std::fputs("\a", stderr);
}

void sleepMs(int milliseconds) {
  if (gSleep) return gSleep(milliseconds);
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::time_t now() {
  return gClock ? gClock() : std::time(nullptr);
}

MessageBoxFn setMessageBox(MessageBoxFn fn) {
  return priExchange(gMessageBox, std::move(fn));
}
BeepFn setBeep(BeepFn fn) {
  return priExchange(gBeep, std::move(fn));
}
SleepFn setSleep(SleepFn fn) {
  return priExchange(gSleep, std::move(fn));
}
ClockFn setClock(ClockFn fn) {
  return priExchange(gClock, std::move(fn));
}

LongDateTimeFn setLongDateTime(LongDateTimeFn fn) {
  return priExchange(gLongDateTime, std::move(fn));
}

std::string sLongDateTimeIn(const std::tm& tm, std::string_view sDateFormat,
                            std::string_view sTimeFormat) {
  std::string sPicture = prisLongDatePicture(priDateOrder(sDateFormat));
  // Each picture holds one D, so find succeeds. On the 5th, "%A, D. %B %Y" becomes "%A, 5. %B %Y",
  // and strftime copies the digit as it is.
  sPicture.replace(sPicture.find('D'), 1, std::to_string(tm.tm_mday));
  sPicture += ' ';
  sPicture += sTimeFormat.empty() ? std::string_view("%H:%M:%S") : sTimeFormat;
  const std::string sText = priFormat(sPicture.c_str(), tm);
  // The log is written in the ANSI code page; names from a UTF-8 locale are turned into it.
  return pritfUtf8Locale() ? sAnsiFromUtf8(sText) : sText;
}

std::string sLongDateTime(std::time_t when) {
  if (gLongDateTime) return gLongDateTime(when);
  std::tm tm{};
  ::localtime_r(&when, &tm);
  // In the C locale D_FMT is "%m/%d/%y", which gives the order "mdy" and so the picture "%A, %B D,
  // %Y".
  return sLongDateTimeIn(tm, nl_langinfo(D_FMT), nl_langinfo(T_FMT));
}

}  // namespace platform
