#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <memory>
#include <type_traits>

#include "platform/engine/once_per_key.h"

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
    const Loaded& loaded = OncePerKey<Loaded>(name, Load);
    error = loaded.error;
    return loaded.api.get();
}

}  // namespace mb
