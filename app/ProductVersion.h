#pragma once
// The product's version, set by the build from the project's version.
#ifndef SHOOTER_VERSION
#error "SHOOTER_VERSION comes from the build"
#endif

inline constexpr const char* ProductVersion = SHOOTER_VERSION;
