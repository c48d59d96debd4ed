/*
 * Binds the SDL image, mixer and font libraries at run time, so nothing here links against them
 * directly. The first call to an accessor opens its library, looks up each function by name and
 * fills a static table; later calls return the same pointer. A failure is remembered too: the
 * accessor keeps answering null and does not try again.
 */
#include "engine/platform/MediaLibraries.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/MediaPreload.h"

namespace vx::media {
namespace {

// The libraries' run-time names, as the Debian packages install them.
constexpr const char* IMAGE_LIBRARY = "libSDL2_image-2.0.so.0";
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

// Opens `file` and fills the table with the named functions; false (logged) when the library
// or any function is missing. Libraries stay loaded until the program ends.
class Loader {
public:
    // RTLD_NOW resolves the library's symbols here, so an unusable library fails at this point and
    // not in the middle of a later call.
    explicit Loader(const char* file) : file_(file), handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) Fail(dlerror());
    }
    // Looks up one function. A missing one leaves its slot null and clears ok_, which makes the
    // accessor withhold the whole table, so callers need not test single entries.
    template <class F>
    void Get(F& out, const char* name) {
        out = nullptr;
        if (!handle_) return;
        if (void* symbol = dlsym(handle_, name)) {
            out = reinterpret_cast<F>(symbol);
        } else {
            Fail(std::string("no ") + name);
        }
    }
    bool ok() const { return handle_ && ok_; }

private:
    // Logs only the first failure: with two functions missing, the first is named and the second
    // passes silently.
    void Fail(const std::string& why) {
        if (ok_) Log::Warning(std::string("Cannot load ") + file_ + ": " + why);
        ok_ = false;
    }
    const char* file_;
    // Not closed when the Loader goes out of scope, since the table's pointers lead into the
    // library.
    void* handle_;
    bool ok_ = true;
};

// Set once an accessor has made its attempt, whatever the outcome.
bool g_images = false, g_mixer = false, g_fonts = false;

}  // namespace

const ImageFunctions* Images() {
    static const ImageFunctions* table = [] {
        static ImageFunctions f{};
        Loader l(IMAGE_LIBRARY);
        l.Get(f.Load_RW, "IMG_Load_RW");
        l.Get(f.LoadTyped_RW, "IMG_LoadTyped_RW");
        l.Get(f.SavePNG_RW, "IMG_SavePNG_RW");
        g_images = true;
        return l.ok() ? &f : nullptr;
    }();
    return table;
}

const MixerFunctions* Mixer() {
    static const MixerFunctions* table = [] {
        static MixerFunctions f{};
        Loader l(MIXER_LIBRARY);
        l.Get(f.OpenAudioDevice, "Mix_OpenAudioDevice");
        l.Get(f.CloseAudio, "Mix_CloseAudio");
        l.Get(f.AllocateChannels, "Mix_AllocateChannels");
        l.Get(f.ReserveChannels, "Mix_ReserveChannels");
        l.Get(f.QuickLoad_RAW, "Mix_QuickLoad_RAW");
        l.Get(f.FreeChunk, "Mix_FreeChunk");
        l.Get(f.PlayChannelTimed, "Mix_PlayChannelTimed");
        l.Get(f.HaltChannel, "Mix_HaltChannel");
        l.Get(f.Volume, "Mix_Volume");
        l.Get(f.Playing, "Mix_Playing");
        l.Get(f.GetChunk, "Mix_GetChunk");
        g_mixer = true;
        return l.ok() ? &f : nullptr;
    }();
    return table;
}

const FontFunctions* Fonts() {
    static const FontFunctions* table = [] {
        static FontFunctions f{};
        // After LoadFontLibraryEarly() this dlopen finds the library already in memory, leaving
        // little more than the lookups.
        Loader l(FONT_LIBRARY);
        l.Get(f.Init, "TTF_Init");
        l.Get(f.Quit, "TTF_Quit");
        l.Get(f.OpenFont, "TTF_OpenFont");
        l.Get(f.CloseFont, "TTF_CloseFont");
        l.Get(f.SetFontWrappedAlign, "TTF_SetFontWrappedAlign");
        l.Get(f.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
        l.Get(f.RenderUTF8_Blended_Wrapped, "TTF_RenderUTF8_Blended_Wrapped");
        g_fonts = true;
        return l.ok() ? &f : nullptr;
    }();
    return table;
}

bool ImagesLoaded() {
    return g_images;
}
bool MixerLoaded() {
    return g_mixer;
}
bool FontsLoaded() {
    return g_fonts;
}

}  // namespace vx::media
