#include "engine/render/FontFinder.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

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

// Why the library cannot be used, said once in the log by the first lookup made on the game's
// own thread: the lookups may run first on a start-up thread, which must not log.
std::mutex g_problemMutex;
std::string g_problem;
bool g_problemTold = false;

void SetProblem(std::string problem) {
    const std::lock_guard<std::mutex> lock(g_problemMutex);
    g_problem = std::move(problem);
}

void TellProblemOnce() {
    std::string problem;
    {
        const std::lock_guard<std::mutex> lock(g_problemMutex);
        if (g_problemTold || g_problem.empty()) return;
        g_problemTold = true;
        problem = g_problem;
    }
    Log::Warning(problem);
}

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
            SetProblem(std::string("Cannot load the font configuration: ") + dlerror());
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
            SetProblem("The font configuration cannot be used; text is not drawn");
            return nullptr;
        }
        g_loaded = &f;
        std::atexit(ReleaseAtExit);
        return &f;
    }();
    return table;
}

// Match without a word in the log.
std::string MatchQuietly(const std::string& pattern) {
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

constexpr const char* ANSWERS_HEADER = "vantrix font files 1";

// The newest change to what the font configuration would answer from: its files and folders, and
// the font caches that installing or removing a font rebuilds. Missing ones do not count.
std::filesystem::file_time_type NewestConfiguration() {
    std::vector<std::filesystem::path> places = {"/etc/fonts/fonts.conf", "/etc/fonts/conf.d",
                                                 "/var/cache/fontconfig"};
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (config && *config) {
        places.emplace_back(std::filesystem::path(config) / "fontconfig");
    } else if (home && *home) {
        places.emplace_back(std::filesystem::path(home) / ".config" / "fontconfig");
    }
    if (cache && *cache) {
        places.emplace_back(std::filesystem::path(cache) / "fontconfig");
    } else if (home && *home) {
        places.emplace_back(std::filesystem::path(home) / ".cache" / "fontconfig");
    }
    if (home && *home) places.emplace_back(std::filesystem::path(home) / ".fonts.conf");
    auto newest = std::filesystem::file_time_type::min();
    for (const auto& place : places) {
        std::error_code ec;
        const auto when = std::filesystem::last_write_time(place, ec);
        if (!ec) newest = std::max(newest, when);
    }
    return newest;
}

// The kept answers, pattern to file; empty when the file is missing, of another form or older
// than the configuration.
std::map<std::string, std::string> ReadAnswers(const std::filesystem::path& answers) {
    std::map<std::string, std::string> kept;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(answers, ec);
    if (ec || written <= NewestConfiguration()) return kept;
    std::ifstream in(answers);
    std::string line;
    if (!std::getline(in, line) || line != ANSWERS_HEADER) return kept;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) kept[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return kept;
}

void WriteAnswers(const std::filesystem::path& answers, const std::map<std::string, std::string>& kept) {
    // A cache: written whole beside and renamed over, so a reader never sees half of it; not
    // synced, as losing it only means asking the font configuration again.
    // Only the file's own folder is made: a home or cache folder that is not there (a scratch
    // run) is not the game's to make.
    std::error_code ec;
    std::filesystem::create_directory(answers.parent_path(), ec);
    const std::filesystem::path temporary = answers.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << ANSWERS_HEADER << '\n';
        for (const auto& [pattern, file] : kept) out << pattern << '\t' << file << '\n';
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, answers, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

bool UsableFontFile(const std::string& file) {
    std::error_code ec;
    return !file.empty() && file.find('\n') == std::string::npos &&
           std::filesystem::is_regular_file(file, ec);
}

// Find without a word in the log.
std::string FindQuietly(const std::string& pattern, const std::filesystem::path& answers) {
    if (answers.empty()) return MatchQuietly(pattern);
    std::map<std::string, std::string> kept = ReadAnswers(answers);
    if (auto it = kept.find(pattern); it != kept.end() && UsableFontFile(it->second)) return it->second;
    std::string file = MatchQuietly(pattern);
    if (!UsableFontFile(file)) return file;  // nothing worth keeping
    // Another run may have added answers of its own meanwhile: keep those that still hold.
    kept[pattern] = file;
    WriteAnswers(answers, kept);
    return file;
}

const std::string& RegularAnswer() {
    static const std::string file = FindQuietly("DejaVu Sans:style=Book", FontFinder::AnswerFile());
    return file;
}

const std::string& BoldAnswer() {
    static const std::string file = FindQuietly("DejaVu Sans:style=Bold", FontFinder::AnswerFile());
    return file;
}

}  // namespace

std::string FontFinder::Match(const std::string& pattern) {
    std::string file = MatchQuietly(pattern);
    TellProblemOnce();
    return file;
}

std::string FontFinder::Find(const std::string& pattern, const std::filesystem::path& answers) {
    std::string file = FindQuietly(pattern, answers);
    TellProblemOnce();
    return file;
}

std::filesystem::path FontFinder::AnswerFile() {
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return {};
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return std::filesystem::path(cache) / "vantrix" / "font-files";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".cache" / "vantrix" / "font-files";
    return {};
}

const std::string& FontFinder::Regular() {
    const std::string& file = RegularAnswer();
    TellProblemOnce();
    return file;
}

const std::string& FontFinder::Bold() {
    const std::string& file = BoldAnswer();
    TellProblemOnce();
    return file;
}

void FontFinder::FindEarly() {
    RegularAnswer();
    BoldAnswer();
}

}  // namespace vx
