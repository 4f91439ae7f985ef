#pragma once
// The window program's side of the shell. The Qt wizard registers one at start when a
// display exists; without one, batch runs use the console front end and an interactive
// start prints the syntax help.

#include <string>

class FrontEnd;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Loads the wizard window and the About box without showing them.
  virtual void loadWindows() = 0;
  // The interactive road: shows the wizard on its first page (FirstUse handling
  // included) and runs the event loop until main_End; returns the exit status.
  virtual int runInteractive() = 0;
  // Batch roads: shows the wizard on its run page before main_Rig.
  virtual void showRunPage() = 0;
  // The front end the engine's UI link drives while this window system is in use.
  virtual FrontEnd* frontEnd() = 0;
  // main_End's window steps: help quit, unload the About box and the wizard.
  virtual void end() = 0;
};

// Registers the window system (not owned); nullptr: none.
void main_SetWindowSystem(WindowSystem* windowSystem);
[[nodiscard]] WindowSystem* main_WindowSystem();
