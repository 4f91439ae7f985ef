#pragma once
// The engine's only way to the window: each operation forwards to the front end's public
// operation and swallows its failures, so the engine never depends on the window.

#include <cstdint>
#include <string>

#include "support/SharedTypes.h"

// The window's public operations, implemented by each front end (the Qt wizard, the
// console front end, test fakes) and registered at start.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void pubProgressMeterUpdate(const std::string& sStatusCaption,
                                      const std::string& sMeterCaption,
                                      std::int16_t nMeterPercent) = 0;
  virtual void pubViewLogFileInit() = 0;
  virtual void pubViewLogFileAdd(const std::string& sLogFileSpec,
                                 const std::string& sCaptionRight) = 0;
  virtual void pubViewLogFileEnable() = 0;
  // The chosen project file spec, made absolute, or empty when cancelled.
  virtual std::string pubSelectProjectFile(const std::string& sJobStepName) = 0;
  virtual void pubProgressMeterInit(const std::string& sStatusCaption,
                                    const std::string& sMeterCaption) = 0;
  virtual void pubProgressMeterHide(const std::string& sStatusCaption,
                                    const std::string& sMeterCaption) = 0;
  // Lets pending window events run once (the engine's single yield point).
  virtual void pubDoEvents() = 0;
};

// Registers the front end (not owned); nullptr leaves the engine without one.
FrontEnd* uilink_SetFrontEnd(FrontEnd* frontEnd);
[[nodiscard]] FrontEnd* uilink_FrontEnd();

void uilink_MeterUpdate(const std::string& sStatusCaption, const std::string& sMeterCaption,
                        std::int16_t nMeterPercent);
void uilink_ViewLogInit();
void uilink_ViewLogAdd(const std::string& sLogFileSpec, const std::string& sCaptionRight);
void uilink_ViewLogEnable();
[[nodiscard]] std::string uilink_sProjectFileSpec(const JobStep& jobStep);
void uilink_MeterInit(const std::string& sStatusCaption, const std::string& sMeterCaption);
void uilink_MeterHide(const std::string& sStatusCaption, const std::string& sMeterCaption);
void uilink_DoEvents();
