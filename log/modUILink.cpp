/*
 * Passes the engine's progress, log view and file selection calls on to one registered front end.
 * They all go through priForward, which does nothing when none is registered and swallows
 * exceptions, so a caller gets no sign of failure.
 */
#include "log/modUILink.h"

#include <utility>

namespace {

// Not owned: the object must outlive its registration.
FrontEnd* frontEnd = nullptr;

// The engine never fails because of the window: a failure inside it is ignored.
template <class F>
void priForward(F&& call) noexcept {
  try {
    if (frontEnd != nullptr) std::forward<F>(call)(*frontEnd);
  } catch (...) {
  }
}

}  // namespace

FrontEnd* uilink_SetFrontEnd(FrontEnd* newFrontEnd) {
  // Handed back so that a caller can restore it later; registering null detaches the window.
  FrontEnd* previous = frontEnd;
  frontEnd = newFrontEnd;
  return previous;
}

FrontEnd* uilink_FrontEnd() {
  return frontEnd;
}

void uilink_MeterUpdate(const std::string& sStatusCaption, const std::string& sMeterCaption,
                        std::int16_t nMeterPercent) {
  priForward([&](FrontEnd& fe) {
    fe.pubProgressMeterUpdate(sStatusCaption, sMeterCaption, nMeterPercent);
  });
}

void uilink_ViewLogInit() {
  priForward([](FrontEnd& fe) { fe.pubViewLogFileInit(); });
}

void uilink_ViewLogAdd(const std::string& sLogFileSpec, const std::string& sCaptionRight) {
  priForward([&](FrontEnd& fe) { fe.pubViewLogFileAdd(sLogFileSpec, sCaptionRight); });
}

void uilink_ViewLogEnable() {
  priForward([](FrontEnd& fe) { fe.pubViewLogFileEnable(); });
}

std::string uilink_sProjectFileSpec(const JobStep& jobStep) {
  // Stays empty when there is no front end or the selection throws.
  std::string sSpec;
  priForward([&](FrontEnd& fe) { sSpec = fe.pubSelectProjectFile(jobStep.sJobStepName); });
  return sSpec;
}

void uilink_MeterInit(const std::string& sStatusCaption, const std::string& sMeterCaption) {
  priForward([&](FrontEnd& fe) { fe.pubProgressMeterInit(sStatusCaption, sMeterCaption); });
}

void uilink_MeterHide(const std::string& sStatusCaption, const std::string& sMeterCaption) {
  priForward([&](FrontEnd& fe) { fe.pubProgressMeterHide(sStatusCaption, sMeterCaption); });
}

void uilink_DoEvents() {
  // log_tfCancelled reads its flag after this returns, so a cancel handled here counts at once.
  priForward([](FrontEnd& fe) { fe.pubDoEvents(); });
}
