#include "platform/Ui.h"

#include <langinfo.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>

namespace platform {
namespace {

MessageBoxFn gMessageBox;
BeepFn gBeep;
SleepFn gSleep;
ClockFn gClock;
LongDateTimeFn gLongDateTime;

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
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, n);
}

bool priPlainLocale() {
  const char* name = std::setlocale(LC_TIME, nullptr);
  return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace

MsgAnswer messageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                     std::string_view title) {
  if (gMessageBox) return gMessageBox(text, icon, buttons, title);
  return priConsoleMessageBox(text, icon, buttons, title);
}

void beep() {
  if (gBeep) return gBeep();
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

std::string sLongDateTime(std::time_t when) {
  if (gLongDateTime) return gLongDateTime(when);
  std::tm tm{};
  ::localtime_r(&when, &tm);
  const std::string day = std::to_string(tm.tm_mday);
  if (priPlainLocale()) {
    return priFormat(("%A, %B " + day + ", %Y %H:%M:%S").c_str(), tm);
  }
  return priFormat(("%A, " + day + " %B %Y ").c_str(), tm) + priFormat(nl_langinfo(T_FMT), tm);
}

}  // namespace platform
