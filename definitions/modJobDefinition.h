#pragma once
// Job definition files: a series of job steps, each rigging one project with one or more
// rig steps. The last loaded definition stays here; its steps leave only as copies.

#include <string>
#include <vector>

#include "support/SharedTypes.h"

// Loads the job file; a project chosen in the wizard (may be empty) answers every
// "/PROMPT" step. Failures are error events in the rig log; a missing file keeps the
// previously loaded definition.
void jobdef_LoadJobDefinition(const std::string& sJobFileSpec, const std::string& sProjectFileSpec);
// The runnable steps of the loaded job, in file order, as independent copies.
void jobdef_GetJobSteps(std::vector<JobStep>& jobSteps);
// The loaded job's title.
void jobdef_GetSettings(std::string& sTitle);
// The job's display title without loading it: its [Settings] Title, else the spec itself.
[[nodiscard]] std::string jobdef_sQuickTitle(const std::string& sJobFileSpec);
