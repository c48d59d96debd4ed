#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vx {

/// Opens web and store addresses outside the game. Only http and https addresses are opened,
/// and never through a shell: the desktop's opener program gets the address as one argument.
class AddressOpener {
public:
    /// Opens `url`; false, with a warning in the log, when it is not a well-formed http or https
    /// address or nothing can open it. The opener's own failures are not observed.
    static bool OpenURL(const std::string& url);
    /// "http://" or "https://" (any case), a host, and no spaces or control characters.
    static bool IsWebAddress(std::string_view url);
    /// The last address the current session handed on to be opened (tests, automation).
    static const std::string& lastOpened();

    /// What opens an address in the current session; none by default (headless and tests only
    /// record it).
    static std::function<bool(const std::string& url)>& launcher();
    /// Makes `launcher` start the desktop's opener (xdg-open) without a shell.
    static void UseDesktopOpener();
};

}  // namespace vx
