#pragma once
#include <curl/curl.h>

namespace vx {

/// The transfer library, loaded the first time a request needs it rather than when the program
/// starts: with its TLS, name and compression libraries it is a third of what the game would load
/// at start, and the shipped settings name no server at all. Main thread only.
struct CurlFunctions {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_strerror) multi_strerror;
};

/// The library's functions, loaded and globally initialised on the first call; null (logged
/// once) when it cannot be loaded.
const CurlFunctions* Curl();
/// Whether the library has been loaded so far (for the start-up test).
bool CurlLoaded();

}  // namespace vx
