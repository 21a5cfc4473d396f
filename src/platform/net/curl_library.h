// libcurl, loaded when the web client makes its first request rather than at start: it brings a
// TLS stack and some thirty libraries that the game's first frame does not need.
#pragma once

#include <curl/curl.h>

#include <string>

namespace mb {

// The calls the web client makes, by their C signatures.
struct CurlApi {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL* curl) = nullptr;
    void (*easyReset)(CURL* curl) = nullptr;
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* curl) = nullptr;
    CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
};

// The library `name` loaded and globally initialised, once per process and name; nullptr, with
// the reason in `error`, when it cannot be loaded. Safe to call from any thread.
const CurlApi* LoadCurl(const std::string& name, std::string& error);

}  // namespace mb
