#pragma once
#include <string>

namespace vx {

/// Finds the game's typeface, DejaVu Sans (regular and bold), through the system's font
/// configuration, so the game draws with whatever file the distribution installs it as. When the
/// configuration knows no such family it answers with its closest match; only without any font
/// is the answer empty. Each answer is looked up once and then remembered.
class FontFinder {
public:
    static const std::string& Regular();
    static const std::string& Bold();
    /// The file the font configuration picks for a pattern such as "DejaVu Sans:bold", or "".
    static std::string Match(const std::string& pattern);
};

}  // namespace vx
