#include "shell/ConsoleFrontEnd.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>

#include "log/modRigLog.h"
#include "platform/Text.h"
#include "support/modFileUtil.h"

namespace {

constexpr int kBarWidth = 20;
constexpr const char* kClearLine = "\r\x1b[K";

// Set by the Ctrl+C handler, read at the engine's yield point: the handler itself does
// nothing else, so no file is ever left half-written by it.
std::atomic<bool> tfInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction previousInterruptAction {};

extern "C" void priOnInterrupt(int) {
  tfInterrupted.store(true);
}

void priTakeInterrupt() {
  tfInterrupted.store(false);
  struct sigaction action {};
  action.sa_handler = priOnInterrupt;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes resume, so Ctrl+C never fails a file operation.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousInterruptAction);
}

void priReleaseInterrupt() {
  sigaction(SIGINT, &previousInterruptAction, nullptr);
}

[[nodiscard]] int prinTerminalColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// Captions and messages come from files: control characters would garble the terminal
// or the plain log a script reads, so they are shown as "?". Line feeds stay in messages.
[[nodiscard]] std::string prisPrintable(std::string_view text, bool tfKeepLineFeeds) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 || byte == 0x7F) && !(tfKeepLineFeeds && c == '\n')) c = '?';
  }
  return out;
}

[[nodiscard]] std::string prisBar(std::int16_t nPercent) {
  const int nFilled = nPercent * kBarWidth / 100;
  std::string sPercent = std::to_string(nPercent) + "%";
  sPercent.insert(0, 4 - std::min<std::size_t>(4, sPercent.size()), ' ');
  return "[" + std::string(nFilled, '#') + std::string(kBarWidth - nFilled, '-') + "] " + sPercent;
}

}  // namespace

ConsoleFrontEnd::ConsoleFrontEnd()
    : ConsoleFrontEnd(std::cerr, ::isatty(STDERR_FILENO) == 1, prinTerminalColumns(),
                      std::chrono::milliseconds(100)) {
  if (::isatty(STDIN_FILENO) == 1) in_ = &std::cin;
}

void ConsoleFrontEnd::setProjectInput(std::istream* in) {
  in_ = in;
}

ConsoleFrontEnd::ConsoleFrontEnd(std::ostream& out, bool tfTerminal, int nColumns,
                                 std::chrono::milliseconds redrawInterval)
    : out_(out),
      tfTerminal_(tfTerminal),
      nColumns_(std::max(nColumns, 20)),
      redrawInterval_(redrawInterval) {}

ConsoleFrontEnd::~ConsoleFrontEnd() {
  if (!tfInstalled_) return;
  priReleaseInterrupt();
  platform::setBeep(std::move(previousBeep_));
  platform::setMessageBox(std::move(previousMessageBox_));
  if (uilink_FrontEnd() == this) uilink_SetFrontEnd(previousFrontEnd_);
}

void ConsoleFrontEnd::install() {
  if (tfInstalled_) return;
  tfInstalled_ = true;
  previousFrontEnd_ = uilink_SetFrontEnd(this);
  previousMessageBox_ = platform::setMessageBox(
      [this](std::string_view text, platform::MsgIcon, platform::MsgButtons buttons,
             std::string_view title) { return pubMessageBox(text, buttons, title); });
  previousBeep_ = platform::setBeep([this] { pubBeep(); });
  priTakeInterrupt();
}

void ConsoleFrontEnd::pubProgressMeterUpdate(const std::string& sStatusCaption,
                                             const std::string& sMeterCaption,
                                             std::int16_t nMeterPercent) {
  const bool tfNewStatus = !sStatusCaption.empty();
  if (tfNewStatus) sStatus_ = sStatusCaption;
  if (!sMeterCaption.empty()) sMeter_ = sMeterCaption;
  if (nMeterPercent >= 1 && nMeterPercent <= 100) nPercent_ = nMeterPercent;
  if (tfTerminal_) {
    priDrawLiveLine(tfNewStatus);
  } else if (tfNewStatus) {
    priWrite(prisPrintable(sStatus_, false) + "\n");
  }
}

void ConsoleFrontEnd::pubViewLogFileInit() {
  unansweredSteps_.clear();
  // A job begins and its log becomes current before the next yield: from here on a
  // Ctrl+C can be recorded in the run's own log.
  tfJobRunning_ = true;
  tfCancelLogged_ = false;
}

void ConsoleFrontEnd::pubViewLogFileAdd(const std::string&, const std::string&) {}

// The job's end: a Ctrl+C from here on comes too late to stop anything.
void ConsoleFrontEnd::pubViewLogFileEnable() {
  tfJobRunning_ = false;
}

// A job step that asks for its project: the user answers on the terminal, an empty
// answer cancels. Without a terminal nobody can answer; a step that then has no project
// of its own is dropped, and the job halts when none is left: the halt says why.
std::string ConsoleFrontEnd::pubSelectProjectFile(const std::string& sJobStepName) {
  if (in_ == nullptr) {
    unansweredSteps_.push_back(prisPrintable(sJobStepName, false));
    return {};
  }
  priClearLiveLine();
  priWrite("Project for " + prisPrintable(sJobStepName, false) + " (empty to cancel): ");
  std::string sAnswer;
  if (!std::getline(*in_, sAnswer)) sAnswer.clear();
  std::string_view answer = platform::trimBlanks(sAnswer);
  // A terminal pastes a dropped file in quotes.
  if (answer.size() >= 2 && (answer.front() == '\'' || answer.front() == '"') &&
      answer.back() == answer.front()) {
    answer = answer.substr(1, answer.size() - 2);
  }
  if (answer.empty()) return {};
  return file_sFullPathName(std::string(answer));
}

void ConsoleFrontEnd::pubProgressMeterInit(const std::string& sStatusCaption,
                                           const std::string& sMeterCaption) {
  sStatus_ = sStatusCaption;
  sMeter_ = sMeterCaption;
  nPercent_ = 0;
  if (tfTerminal_) priDrawLiveLine(true);
}

void ConsoleFrontEnd::pubProgressMeterHide(const std::string& sStatusCaption,
                                           const std::string& sMeterCaption) {
  tfJobRunning_ = false;
  sStatus_ = sStatusCaption;
  sMeter_ = sMeterCaption;
  priClearLiveLine();
  // The outcome ("Completed...", "Halted...") ends the progress report.
  if (!sMeter_.empty()) priWrite(prisPrintable(sMeter_, false) + "\n");
}

void ConsoleFrontEnd::pubDoEvents() {
  if (!tfJobRunning_ || tfCancelLogged_ || !tfInterrupted.load()) return;
  tfCancelLogged_ = true;
  log_LogEvent_Cancel("[Cancel button pressed]");
}

platform::MsgAnswer ConsoleFrontEnd::pubMessageBox(std::string_view text,
                                                   platform::MsgButtons buttons,
                                                   std::string_view title) {
  priClearLiveLine();
  for (const std::string& sStep : unansweredSteps_) {
    priWrite(sStep + ": asks for its project; no terminal to ask on (give one with /PROJECT " +
             "projectfile)\n");
  }
  unansweredSteps_.clear();
  std::string line = prisPrintable(title, false);
  if (!line.empty()) line += ": ";
  priWrite(line + prisPrintable(text, true) + "\n");
  switch (buttons) {
    case platform::MsgButtons::YesNo:
    case platform::MsgButtons::YesNoCancel:
      return platform::MsgAnswer::Yes;
    // Nobody is there to mend the cause, so Retry would repeat forever.
    case platform::MsgButtons::RetryCancel:
      return platform::MsgAnswer::Cancel;
    default:
      return platform::MsgAnswer::Ok;
  }
}

void ConsoleFrontEnd::pubBeep() {
  if (tfTerminal_) priWrite("\a");
}

std::string ConsoleFrontEnd::prisLiveLine() const {
  std::string line = prisBar(nPercent_);
  if (!sStatus_.empty()) line += "  " + sStatus_;
  if (!sMeter_.empty()) line += "  " + sMeter_;
  line = prisPrintable(line, false);
  // A line that wraps could not be redrawn in place.
  if (line.size() >= static_cast<std::size_t>(nColumns_)) line.resize(nColumns_ - 1);
  return line;
}

void ConsoleFrontEnd::priDrawLiveLine(bool tfForce) {
  const auto now = std::chrono::steady_clock::now();
  if (!tfForce && tfLineShown_ && now - lastDraw_ < redrawInterval_) return;
  lastDraw_ = now;
  tfLineShown_ = true;
  priWrite(kClearLine + prisLiveLine());
}

void ConsoleFrontEnd::priClearLiveLine() {
  if (!tfLineShown_) return;
  tfLineShown_ = false;
  priWrite(kClearLine);
}

void ConsoleFrontEnd::priWrite(const std::string& text) {
  out_ << text << std::flush;
}
