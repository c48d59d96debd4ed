#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace vx {
namespace {

constexpr const char* APP_FOLDER = "vantrix";

// Returns the variable's value, or an empty string when unset.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // A service started without HOME still has an entry in the user database.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path(".") : temp;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::string& overrideDir) {
    std::filesystem::path folder;
    if (!overrideDir.empty()) {
        folder = overrideDir;
    } else {
        // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
        std::filesystem::path xdg = Env("XDG_DATA_HOME");
        if (!xdg.empty() && xdg.is_absolute()) {
            folder = xdg / APP_FOLDER;
        } else {
            folder = HomeFolder() / ".local" / "share" / APP_FOLDER;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("Data folder " + folder.string() + " cannot be created: " + ec.message());
    return folder;
}

std::filesystem::path DataFolder::BundledData() {
    std::string fromEnv = Env("VANTRIX_DATA");
    if (!fromEnv.empty()) return fromEnv;

    // An installed or relocated game finds its data relative to its own binary.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path prefix = exe.parent_path().parent_path();
        for (const auto& candidate : {prefix / "data", prefix / "share" / APP_FOLDER / "data"}) {
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
        }
    }
#ifdef VANTRIX_SOURCE_DATA_DIR
    return VANTRIX_SOURCE_DATA_DIR;
#else
    return "data";
#endif
}

}  // namespace vx
