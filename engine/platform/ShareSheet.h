#pragma once
#include <functional>
#include <string>

namespace vx {

enum class ShareResult { Shared, NotShared, Unknown };
const char* ToString(ShareResult result);

/// What to share: a subject line and a text (or link).
struct ShareRequest {
    std::string subject;
    std::string text;
};

/// The platform's share sheet. On the desktop it copies the text to the clipboard and shows a
/// short notice; where there is no clipboard it cannot share.
class ShareSheet {
public:
    using Callback = std::function<void(ShareResult result, const std::string& target)>;

    virtual ~ShareSheet() = default;
    /// Shares `request`; `done` runs on the main thread with the result and the target app.
    /// False (and `done` never runs) when this device cannot share.
    virtual bool Share(const ShareRequest& request, Callback done) = 0;

    /// The running platform's sheet (the desktop one unless a test installed another). What is
    /// installed, the clipboard and the notice belong to the current session.
    static ShareSheet& Current();
    /// Installs a sheet (tests); null restores the desktop one. Not owned.
    static void Install(ShareSheet* sheet);

    /// The desktop sheet's clipboard: writes text and says whether it worked. None by default
    /// (headless); the window build uses the desktop's clipboard through UseSystemClipboard.
    static std::function<bool(const std::string& text)>& clipboard();
    /// Puts the desktop's clipboard (SDL's) behind `clipboard`; needs the window's video system.
    static void UseSystemClipboard();
    /// Shows a short notice to the player (the HUD sets it); may be empty.
    static std::function<void(const std::string& text)>& notice();
};

}  // namespace vx
