// The store's folder lives in IndexedDB (IDBFS): the page loads it before main() runs, and every
// write that reaches the store file is copied back. Copies never overlap: one asked for while
// another runs is made when that one ends.
#include <emscripten.h>

#include "platform/store/settings_store.h"
#include "platform/web/web_frontend.h"

namespace mb {

namespace {

// clang-format off
EM_JS(void, CopyFilesToBrowser, (), {
    if (Module.meadowbyPersist) Module.meadowbyPersist();
});
// clang-format on

}  // namespace

void KeepStoreInBrowser() {
    SettingsStore::SetWrittenHook([] { CopyFilesToBrowser(); });
}

}  // namespace mb
