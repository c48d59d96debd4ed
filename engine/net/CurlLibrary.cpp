/*
 * Binds libcurl at run time. The first Curl() call opens the shared library, looks up its entry
 * points by name and runs the global initialisation; later calls return the same table, or the
 * same null. A failure therefore lasts for the whole process, with no second attempt.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/Log.h"

namespace vx {
namespace {

// The run-time name the Debian package installs.
constexpr const char* CURL_LIBRARY = "libcurl.so.4";

bool g_loaded = false;

}  // namespace

const CurlFunctions* Curl() {
    // curl_global_init is not thread-safe and must run once before any handle exists: the
    // static's initialisation runs it exactly once.
    static const CurlFunctions* table = []() -> const CurlFunctions* {
        // Static, so the address returned below outlives the lambda.
        static CurlFunctions f{};
        g_loaded = true;
        // RTLD_NOW resolves the library's own function references here, so an unresolved one fails
        // the load instead of a later call.
        void* handle = dlopen(CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            Log::Error(std::string("HTTP client unavailable: cannot load ") + CURL_LIBRARY + ": " +
                       dlerror());
            return nullptr;
        }
        bool ok = true;
        auto get = [&](auto& out, const char* name) {
            // `out` is a reference to a table field, so the reference is stripped to leave the
            // function pointer type for the cast.
            out = reinterpret_cast<std::remove_reference_t<decltype(out)>>(dlsym(handle, name));
            // Logs the first missing name only; `ok` then stays false.
            if (!out && ok)
                Log::Error(std::string("HTTP client unavailable: ") + CURL_LIBRARY + " has no " + name);
            ok = ok && out != nullptr;
        };
        get(f.global_init, "curl_global_init");
        get(f.easy_init, "curl_easy_init");
        get(f.easy_cleanup, "curl_easy_cleanup");
        get(f.easy_setopt, "curl_easy_setopt");
        get(f.easy_getinfo, "curl_easy_getinfo");
        get(f.easy_strerror, "curl_easy_strerror");
        get(f.multi_init, "curl_multi_init");
        get(f.multi_cleanup, "curl_multi_cleanup");
        get(f.multi_add_handle, "curl_multi_add_handle");
        get(f.multi_remove_handle, "curl_multi_remove_handle");
        get(f.multi_perform, "curl_multi_perform");
        get(f.multi_info_read, "curl_multi_info_read");
        get(f.multi_poll, "curl_multi_poll");
        get(f.multi_strerror, "curl_multi_strerror");
        if (!ok) return nullptr;
        if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("HTTP client unavailable: libcurl failed to initialise");
            return nullptr;
        }
        return &f;
    }();
    return table;
}

bool CurlLoaded() {
    return g_loaded;
}

}  // namespace vx
