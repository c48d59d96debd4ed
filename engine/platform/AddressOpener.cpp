#include "engine/platform/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SessionLocals.h"

extern char** environ;

namespace vx {

namespace {
struct Opening {
    std::string lastOpened;
    std::function<bool(const std::string& url)> launcher;
};
Opening& Current() {
    return SessionLocals::Current().Get<Opening>();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Runs xdg-open with the address as its only argument: no shell ever sees it. The child is
// reaped on a thread of its own so it never lingers as a zombie.
bool SpawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
}  // namespace

bool AddressOpener::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // A host must follow the scheme: the address cannot go straight to a path, query or port.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#' && url[rest] != ':';
}

bool AddressOpener::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening an address that is not http or https: " + url);
        return false;
    }
    Current().lastOpened = url;
    const auto& launcher = Current().launcher;
    if (!launcher) {
        Log::Info("Opening address: " + url);
        return true;
    }
    if (!launcher(url)) {
        Log::Warning("Could not start a program to open " + url);
        return false;
    }
    return true;
}

const std::string& AddressOpener::lastOpened() {
    return Current().lastOpened;
}

std::function<bool(const std::string& url)>& AddressOpener::launcher() {
    return Current().launcher;
}

void AddressOpener::UseDesktopOpener() {
    launcher() = SpawnOpener;
}

}  // namespace vx
