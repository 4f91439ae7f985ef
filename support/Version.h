#pragma once
// The program's version, as the About box shows it and as messages quote it.

inline constexpr const char* kZinthVersion = "1.0";
