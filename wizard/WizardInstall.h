#pragma once
// The window program's start: with a display, the program entry calls wizard_Install
// before Main takes its road. It makes the Qt application, registers the wizard as the
// window system (and so as the engine's front end) and puts Qt message boxes and beeps
// in place of the console forms.

class WindowSystem;

void wizard_Install();

// The Qt window system that wizard_Install registers; tests drive it directly.
[[nodiscard]] WindowSystem& wizard_WindowSystem();
// Unloads the wizard window, so that the next start loads a new one; for tests.
void wizard_ResetForTesting();
