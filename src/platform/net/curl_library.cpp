#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace mb {

namespace {

struct Loaded {
    std::unique_ptr<CurlApi> api;  // null when the library could not be loaded
    std::string error;
};

Loaded Load(const std::string& name) {
    // Never closed: libcurl and its TLS stack keep process-wide state until exit.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return {nullptr, "no web library (" + std::string(why ? why : name) + ")"};
    }
    auto api = std::make_unique<CurlApi>();
    std::string missing;
    auto get = [&](auto& fn, const char* symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, symbol));
        if (!fn && missing.empty()) missing = symbol;
    };
    get(api->globalInit, "curl_global_init");
    get(api->easyInit, "curl_easy_init");
    get(api->easyCleanup, "curl_easy_cleanup");
    get(api->easyReset, "curl_easy_reset");
    get(api->easySetopt, "curl_easy_setopt");
    get(api->easyPerform, "curl_easy_perform");
    get(api->easyGetinfo, "curl_easy_getinfo");
    get(api->easyStrerror, "curl_easy_strerror");
    if (!missing.empty()) return {nullptr, "web library " + name + " lacks " + missing};
    // Global init must not race other curl use; it runs here, before any handle exists.
    if (api->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return {nullptr, "web library " + name + " would not start"};
    return {std::move(api), {}};
}

}  // namespace

const CurlApi* LoadCurl(const std::string& name, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, Loaded> loaded;  // a failure is not tried again
    std::lock_guard lock(mutex);
    auto it = loaded.find(name);
    if (it == loaded.end()) it = loaded.emplace(name, Load(name)).first;
    error = it->second.error;
    return it->second.api.get();
}

}  // namespace mb
