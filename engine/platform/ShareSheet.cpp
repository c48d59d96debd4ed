#include "engine/platform/ShareSheet.h"

#include <SDL.h>

namespace vx {

namespace {

// Copies the share text to the clipboard, where the player pastes it into whatever they share
// with, and tells them so.
class DesktopShareSheet : public ShareSheet {
public:
    bool Share(const ShareRequest& request, Callback done) override {
        if (!clipboard || !clipboard(request.text)) return false;
        if (notice) notice("Link copied to the clipboard");
        if (done) done(ShareResult::Shared, "Clipboard");
        return true;
    }
};

ShareSheet* g_installed = nullptr;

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
    static DesktopShareSheet desktop;
    return g_installed ? *g_installed : desktop;
}

void ShareSheet::Install(ShareSheet* sheet) {
    g_installed = sheet;
}

void ShareSheet::UseSystemClipboard() {
    clipboard = [](const std::string& text) {
        return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
    };
}

}  // namespace vx
