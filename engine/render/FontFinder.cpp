#include "engine/render/FontFinder.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace vx {
namespace {

// The font configuration library is loaded when the first text is drawn, as the other media
// libraries are (engine/platform/MediaLibraries.h): a headless game never needs it.
struct Fontconfig {
    decltype(&FcInit) Init = nullptr;
    decltype(&FcNameParse) NameParse = nullptr;
    decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&FcFontMatch) FontMatch = nullptr;
    decltype(&FcPatternGetString) PatternGetString = nullptr;
    decltype(&FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&FcFini) Fini = nullptr;
};

const Fontconfig* g_loaded = nullptr;

// The library keeps its configuration and caches until told to let go: at exit, so that nothing
// of it is left over (a leak checker counts what a library never frees against the program).
void ReleaseAtExit() {
    if (g_loaded) g_loaded->Fini();
    g_loaded = nullptr;
}

const Fontconfig* Library() {
    static const Fontconfig* table = []() -> const Fontconfig* {
        static Fontconfig f;
        void* handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            Log::Warning(std::string("Cannot load the font configuration: ") + dlerror());
            return nullptr;
        }
        auto get = [handle](auto& out, const char* name) {
            out = reinterpret_cast<std::remove_reference_t<decltype(out)>>(dlsym(handle, name));
            return out != nullptr;
        };
        const bool ok = get(f.Init, "FcInit") && get(f.NameParse, "FcNameParse") &&
                        get(f.ConfigSubstitute, "FcConfigSubstitute") &&
                        get(f.DefaultSubstitute, "FcDefaultSubstitute") && get(f.FontMatch, "FcFontMatch") &&
                        get(f.PatternGetString, "FcPatternGetString") &&
                        get(f.PatternDestroy, "FcPatternDestroy") && get(f.Fini, "FcFini");
        if (!ok || !f.Init()) {
            Log::Warning("The font configuration cannot be used; text is not drawn");
            return nullptr;
        }
        g_loaded = &f;
        std::atexit(ReleaseAtExit);
        return &f;
    }();
    return table;
}

}  // namespace

std::string FontFinder::Match(const std::string& pattern) {
    const Fontconfig* fc = Library();
    if (!fc) return "";
    FcPattern* wanted = fc->NameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return "";
    fc->ConfigSubstitute(nullptr, wanted, FcMatchPattern);
    fc->DefaultSubstitute(wanted);
    std::string file;
    FcResult result = FcResultNoMatch;
    if (FcPattern* found = fc->FontMatch(nullptr, wanted, &result)) {
        FcChar8* path = nullptr;
        if (fc->PatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        fc->PatternDestroy(found);
    }
    fc->PatternDestroy(wanted);
    return file;
}

const std::string& FontFinder::Regular() {
    static const std::string file = Match("DejaVu Sans:style=Book");
    return file;
}

const std::string& FontFinder::Bold() {
    static const std::string file = Match("DejaVu Sans:style=Bold");
    return file;
}

}  // namespace vx
