#pragma once
// Runs one job: the job log and its frame, the job definition, every job step.

#include <string>
#include <vector>

#include "support/SharedTypes.h"

// Outcome through the rig log's flags (halted, cancelled, error raised).
void job_Rig(const std::string& sJobFileSpec, const std::string& sJobProjectSpec,
             std::vector<JobStep>& jobSteps, const std::string& sJobLogFileSpec);
