#pragma once
// Records handed between the definition loaders, the run driver and the engine.

#include <cstdint>
#include <string>
#include <vector>

// Rig mode codes; 0 (none) occurs only on the command line.
enum RigMode : std::int16_t {
  kRigModeNone = 0,
  kRigModeApply = 1,
  kRigModeRemove = 2,
  kRigModeMerge = 3,
};

// One rig operation.
struct RigStep {
  std::int16_t nRigMode = kRigModeNone;
  std::string sTemplateFileSpec;
  friend bool operator==(const RigStep&, const RigStep&) = default;
};

// One step of a job. RigSteps is 0-based (no unused element 0 as in line lists).
struct JobStep {
  std::string sJobStepName;
  std::string sProjectFileSpec;
  std::string sStepLogFileSpec;
  bool tfDeleteLog = false;
  std::string sBackupDirNameApply = "ZINTHBKA";
  std::string sBackupDirNameRemove = "ZINTHBKR";
  std::vector<RigStep> RigSteps;
  friend bool operator==(const JobStep&, const JobStep&) = default;
};
