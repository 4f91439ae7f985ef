#pragma once
// The window's public operations for a terminal, used by batch runs without a display:
// progress on standard error, message boxes printed and answered OK, project prompts
// answered on the terminal (or Cancel without one), and Ctrl+C as the Cancel button.

#include <chrono>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "log/modUILink.h"
#include "platform/Ui.h"

class ConsoleFrontEnd : public FrontEnd {
 public:
  // Standard error as it is: a live progress line on a terminal, plain lines otherwise.
  ConsoleFrontEnd();
  // out receives everything; on a terminal the live line is cut to nColumns - 1 and
  // redrawn at most once per redrawInterval (a new rig step always redraws).
  ConsoleFrontEnd(std::ostream& out, bool tfTerminal, int nColumns,
                  std::chrono::milliseconds redrawInterval);
  ~ConsoleFrontEnd() override;
  ConsoleFrontEnd(const ConsoleFrontEnd&) = delete;
  ConsoleFrontEnd& operator=(const ConsoleFrontEnd&) = delete;

  // Where a job step that asks for its project reads the answer: standard input when it
  // is a terminal (the default), nullptr: nobody to ask.
  void setProjectInput(std::istream* in);

  // Becomes the UI link's front end, the message box and the beep, and takes Ctrl+C;
  // the destructor puts back what was there before.
  void install();

  void pubProgressMeterUpdate(const std::string& sStatusCaption, const std::string& sMeterCaption,
                              std::int16_t nMeterPercent) override;
  void pubViewLogFileInit() override;
  void pubViewLogFileAdd(const std::string& sLogFileSpec,
                         const std::string& sCaptionRight) override;
  void pubViewLogFileEnable() override;
  std::string pubSelectProjectFile(const std::string& sJobStepName) override;
  void pubProgressMeterInit(const std::string& sStatusCaption,
                            const std::string& sMeterCaption) override;
  void pubProgressMeterHide(const std::string& sStatusCaption,
                            const std::string& sMeterCaption) override;
  void pubDoEvents() override;

  platform::MsgAnswer pubMessageBox(std::string_view text, platform::MsgButtons buttons,
                                    std::string_view title);
  void pubBeep();

 private:
  void priDrawLiveLine(bool tfForce);
  void priClearLiveLine();
  void priWrite(const std::string& text);
  [[nodiscard]] std::string prisLiveLine() const;

  std::ostream& out_;
  std::istream* in_ = nullptr;
  bool tfTerminal_;
  int nColumns_;
  std::chrono::milliseconds redrawInterval_;
  std::chrono::steady_clock::time_point lastDraw_{};
  std::string sStatus_;
  std::string sMeter_;
  std::int16_t nPercent_ = 0;
  bool tfLineShown_ = false;
  // A job is running: from the start of its log to its end (or the meter hidden).
  bool tfJobRunning_ = false;
  bool tfCancelLogged_ = false;
  // Job steps that asked for their project with nobody to answer, named before a halt.
  std::vector<std::string> unansweredSteps_;

  bool tfInstalled_ = false;
  FrontEnd* previousFrontEnd_ = nullptr;
  platform::MessageBoxFn previousMessageBox_;
  platform::BeepFn previousBeep_;
};
