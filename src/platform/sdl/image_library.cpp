#include "platform/sdl/image_library.h"

#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <dlfcn.h>
#endif

#include "platform/engine/once_per_key.h"

namespace mb {

namespace {

struct Loaded {
    bool ok = false;
    ImageApi api;
    std::string error;
};

Loaded Load(const std::string& name) {
#ifdef __EMSCRIPTEN__
    (void)name;
    return {true, {&IMG_Load_RW, &IMG_SavePNG}, {}};
#else
    // Never closed: surfaces it made may still be freed through SDL after any one use.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return {false, {}, "no picture library (" + std::string(why ? why : name) + ")"};
    }
    Loaded loaded{true, {}, {}};
    loaded.api.loadRw = reinterpret_cast<decltype(ImageApi::loadRw)>(dlsym(library, "IMG_Load_RW"));
    loaded.api.savePng =
        reinterpret_cast<decltype(ImageApi::savePng)>(dlsym(library, "IMG_SavePNG"));
    if (!loaded.api.loadRw || !loaded.api.savePng)
        return {false, {}, "picture library " + name + " lacks IMG_Load_RW or IMG_SavePNG"};
    return loaded;
#endif
}

}  // namespace

const ImageApi* LoadImageLibrary(std::string& error, const std::string& name) {
    const Loaded& loaded = OncePerKey<Loaded>(name, Load);
    error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace mb
