#pragma once
// User-interface services the engine and the runtime call: message boxes, beeps,
// waits and the clock. Each is a replaceable function: the console form is installed
// at start, the window program installs Qt forms, tests install fakes.

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

using MessageBoxFn =
    std::function<MsgAnswer(std::string_view text, MsgIcon, MsgButtons, std::string_view title)>;
using BeepFn = std::function<void()>;
using SleepFn = std::function<void(int milliseconds)>;
using ClockFn = std::function<std::time_t()>;

// Console forms: title and text on standard error, answered OK; the beep is the
// terminal bell when standard error is a terminal.
MsgAnswer messageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                     std::string_view title);
void beep();
void sleepMs(int milliseconds);
[[nodiscard]] std::time_t now();

// Each returns the function it replaced; an empty function restores the console form.
MessageBoxFn setMessageBox(MessageBoxFn fn);
BeepFn setBeep(BeepFn fn);
SleepFn setSleep(SleepFn fn);
ClockFn setClock(ClockFn fn);

// Local date and time in the locale's long date and time formats ("dddddd ttttt"). The
// C library's locale by default; the window program installs its toolkit's formats.
[[nodiscard]] std::string sLongDateTime(std::time_t when);
// The same for a broken-down time and a locale's short date and time formats (its D_FMT
// and T_FMT): the weekday, then day, full month name and year in the order the short
// date format puts them, then the time in the time format.
[[nodiscard]] std::string sLongDateTimeIn(const std::tm& tm, std::string_view sDateFormat,
                                          std::string_view sTimeFormat);
using LongDateTimeFn = std::function<std::string(std::time_t when)>;
LongDateTimeFn setLongDateTime(LongDateTimeFn fn);

}  // namespace platform
