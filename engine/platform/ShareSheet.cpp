/*
 * Sends a share request to the sheet installed for the session, or else to one desktop sheet that
 * hands the text to a clipboard function. The installed sheet, clipboard and notice sit in one
 * session-local struct. The clipboard starts out empty, so desktop shares fail until one is set.
 */
#include "engine/platform/ShareSheet.h"

#include <SDL.h>

#include "engine/core/SessionLocals.h"

namespace vx {

namespace {

// Copies the share text to the clipboard, where the player pastes it into whatever they share
// with, and tells them so.
class DesktopShareSheet : public ShareSheet {
public:
    // `done` runs before this returns, after the notice; with an empty or failing clipboard
    // neither runs.
    bool Share(const ShareRequest& request, Callback done) override {
        if (!clipboard() || !clipboard()(request.text)) return false;
        if (notice()) notice()("Link copied to the clipboard");
        if (done) done(ShareResult::Shared, "Clipboard");
        return true;
    }
};

struct Sharing {
    ShareSheet* installed = nullptr;
    std::function<bool(const std::string& text)> clipboard;
    std::function<void(const std::string& text)> notice;
};
Sharing& Current() {
    return SessionLocals::Current().Get<Sharing>();
}

}  // namespace

const char* ToString(ShareResult result) {
    switch (result) {
        case ShareResult::Shared:
            return "Shared";
        case ShareResult::NotShared:
            return "NotShared";
        case ShareResult::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

ShareSheet& ShareSheet::Current() {
    // Stateless: what it uses is the session's.
    static DesktopShareSheet desktop;
    // Qualified, because a plain Current() here would find this class's own static method and
    // recurse.
    ShareSheet* installed = vx::Current().installed;
    return installed ? *installed : desktop;
}

void ShareSheet::Install(ShareSheet* sheet) {
    vx::Current().installed = sheet;
}

std::function<bool(const std::string& text)>& ShareSheet::clipboard() {
    return vx::Current().clipboard;
}

std::function<void(const std::string& text)>& ShareSheet::notice() {
    return vx::Current().notice;
}

void ShareSheet::UseSystemClipboard() {
    // The video check runs at each copy, not when this is installed. SDL reports success as 0.
    clipboard() = [](const std::string& text) {
        return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
    };
}

}  // namespace vx
