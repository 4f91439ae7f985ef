#pragma once
// Whether a project's code still calls into a template's runtime modules: Remove keeps them in the
// project while it does, and Merge adds them only when it does. A module calls into a runtime when
// its code (comments and string literals left out) names one of the runtime's public members.

#include <set>
#include <string>
#include <vector>

namespace runtimeuse {

// Letter case folded, so names compare without regard to case.
using Names = std::set<std::string>;

// The public members of a module's text: procedures, constants, variables, types, enums and
// declares that are not Private.
[[nodiscard]] Names publicNames(const std::string& sModuleText);

// The first name of names that the code of the module's text uses; empty when none.
[[nodiscard]] std::string sFirstUse(const std::string& sModuleText, const Names& names);

}  // namespace runtimeuse
