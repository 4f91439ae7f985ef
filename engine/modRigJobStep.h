#pragma once
// Runs one job step: its rig steps over the project's modules and project file.

#include "support/SharedTypes.h"

// Outcome through the rig log: error raised means the step failed, cancelled means stop.
void jobstep_Rig(const JobStep& jobStep);
