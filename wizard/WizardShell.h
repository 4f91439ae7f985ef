#pragma once
// What the wizard window asks of the program shell: the run driver and its preview, the
// run-in-progress flag, the program's end, the settings file, and the file-open dialog. Each is a
// replaceable function, so tests drive the window without ending the process, and can
// run a fake job or pre-answer the dialog.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/modMain.h"

class QWidget;

using RigFn =
    std::function<RigOutcome(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
                             const std::string& sProjectFileSpec,
                             const std::string& sTemplateFileSpec, std::int16_t nRigMode)>;
using FlagFn = std::function<bool()>;
using EndFn = std::function<void()>;
using SpecFn = std::function<std::string()>;
// The chosen file, or an empty text when the user cancels.
using FileOpenFn = std::function<QString(QWidget* parent, const QString& sTitle,
                                         const QString& sInitDir, const QString& sFilter)>;

// Each returns the function it replaced; an empty function restores the shell's own.
RigFn wizard_SetRig(RigFn fn);
FlagFn wizard_SetRunInProgress(FlagFn fn);
EndFn wizard_SetEnd(EndFn fn);
SpecFn wizard_SetIniFileSpec(SpecFn fn);
FileOpenFn wizard_SetFileOpenDialog(FileOpenFn fn);

RigOutcome wizard_Rig(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
                      const std::string& sProjectFileSpec, const std::string& sTemplateFileSpec,
                      std::int16_t nRigMode);
// The job run as wizard_Rig runs it, with every write held in memory: what it would change,
// the paths relative to the project's directory (or to the one that holds every changed file
// when the job asks for its project).
[[nodiscard]] PreviewResult wizard_Preview(const std::string& sJobFileSpec,
                                           const std::string& sJobProjectSpec);
[[nodiscard]] bool wizard_tfRunInProgress();
void wizard_End();
[[nodiscard]] std::string wizard_sIniFileSpec();
[[nodiscard]] QString wizard_sFileOpen(QWidget* parent, const QString& sTitle,
                                       const QString& sInitDir, const QString& sFilter);
