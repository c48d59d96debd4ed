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

namespace {

// $VARIABLE/vantrix when the variable holds an absolute folder (the XDG rules say a relative one
// is invalid and must be ignored), else $HOME/fallback/vantrix.
std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& fallback) {
    std::filesystem::path xdg = Env(variable);
    if (!xdg.empty() && xdg.is_absolute()) return xdg / APP_FOLDER;
    return HomeFolder() / fallback / APP_FOLDER;
}

std::filesystem::path Created(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("Data folder " + folder.string() + " cannot be created: " + ec.message());
    return folder;
}

}  // namespace

std::filesystem::path DataFolder::DefaultUserData() {
    return XdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path DataFolder::DefaultState() {
    return XdgFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
}

std::filesystem::path DataFolder::Resolve(const std::string& overrideDir) {
    return Created(overrideDir.empty() ? DefaultUserData() : std::filesystem::path(overrideDir));
}

std::filesystem::path DataFolder::ResolveState(const std::string& overrideDir) {
    return Created(overrideDir.empty() ? DefaultState() : std::filesystem::path(overrideDir));
}

std::filesystem::path DataFolder::BundledData() {
    std::string fromEnv = Env("VANTRIX_DATA");
    if (!fromEnv.empty()) return fromEnv;

    // An installed or relocated game finds its data relative to its own binary.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path dir = exe.parent_path();
        for (const auto& candidate : {dir / VANTRIX_DATA_FROM_BINARY, dir / "data"}) {
            if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
        }
    }
    return "data";
}

}  // namespace vx
