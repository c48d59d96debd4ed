#include "engine/store/FileAside.h"

#include <system_error>

namespace vx {
namespace {

// Far more damaged files than any player will have; the bound only keeps the search finite.
constexpr int MAX_NUMBER = 10000;

}  // namespace

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                  const std::string& suffix) {
    std::error_code ec;
    const std::string base = file.string() + suffix;
    for (int n = 0; n <= MAX_NUMBER; ++n) {
        std::filesystem::path target = n == 0 ? base : base + "." + std::to_string(n);
        // symlink_status: a dangling link still takes the name.
        if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(file, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace vx
