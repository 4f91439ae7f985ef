#pragma once
// A front end that records every call as one line of text, can fail on every call, and
// runs a chosen action inside pubDoEvents (where the Cancel button's handler would run).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "log/modUILink.h"

class FakeFrontEnd : public FrontEnd {
 public:
  std::vector<std::string> calls;
  bool tfFail = false;
  std::string sProjectAnswer;
  std::function<void()> onDoEvents;

  void pubProgressMeterUpdate(const std::string& sStatusCaption, const std::string& sMeterCaption,
                              std::int16_t nMeterPercent) override {
    record("MeterUpdate|" + sStatusCaption + "|" + sMeterCaption + "|" +
           std::to_string(nMeterPercent));
  }
  void pubViewLogFileInit() override { record("ViewLogInit"); }
  void pubViewLogFileAdd(const std::string& sLogFileSpec,
                         const std::string& sCaptionRight) override {
    record("ViewLogAdd|" + sLogFileSpec + "|" + sCaptionRight);
  }
  void pubViewLogFileEnable() override { record("ViewLogEnable"); }
  std::string pubSelectProjectFile(const std::string& sJobStepName) override {
    record("SelectProjectFile|" + sJobStepName);
    return sProjectAnswer;
  }
  void pubProgressMeterInit(const std::string& sStatusCaption,
                            const std::string& sMeterCaption) override {
    record("MeterInit|" + sStatusCaption + "|" + sMeterCaption);
  }
  void pubProgressMeterHide(const std::string& sStatusCaption,
                            const std::string& sMeterCaption) override {
    record("MeterHide|" + sStatusCaption + "|" + sMeterCaption);
  }
  void pubDoEvents() override {
    record("DoEvents");
    if (onDoEvents) onDoEvents();
  }

 private:
  // Records first, so a test sees that the call arrived even when it then fails.
  void record(std::string call) {
    calls.push_back(std::move(call));
    if (tfFail) throw std::runtime_error("window not loaded");
  }
};
