#pragma once
#include <optional>

#include "app/ProgramOptions.h"

namespace vx {

/// Reads the command line into `options`. Returns nothing when the program goes on, or the exit
/// status to end with at once: 0 after --help or --version (printed on standard output), 2 after
/// a usage error (one line on standard error saying what was wrong). Options that only make
/// sense with --simulate are refused without it.
std::optional<int> ParseCommandLine(int argc, char** argv, ProgramOptions& options);

}  // namespace vx
