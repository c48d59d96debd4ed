#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace vx {

/// Moves a damaged file out of the way without losing it or an earlier one: `file` is renamed to
/// `file` + `suffix` ("SaveData.dat.corrupt"), or, when that name is taken, to the first free
/// `file` + `suffix` + "." + N (N = 1, 2, ...). Returns the new path, or nullopt when the file
/// could not be moved (it is then left where it was).
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                  const std::string& suffix);

}  // namespace vx
