/*
 * Keeps one process-wide window system pointer, null until registered, so callers test it first.
 */
#include "shell/WindowSystem.h"

namespace {

WindowSystem* windowSystem = nullptr;

}  // namespace

void main_SetWindowSystem(WindowSystem* newWindowSystem) {
  windowSystem = newWindowSystem;
}

WindowSystem* main_WindowSystem() {
  return windowSystem;
}
