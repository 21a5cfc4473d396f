# The browser build's libraries: static WebAssembly builds from tools/web/build_deps.sh in
# MEADOWBY_WEB_PREFIX, under the same target names the desktop build gets from find_package, plus
# the header-only json and fmt from the machine's own include folder (copied, so the rest of
# /usr/include stays out of the wasm build).
set(MEADOWBY_WEB_PREFIX "" CACHE PATH "Prefix of the wasm libraries (tools/web/build_deps.sh)")
if(NOT EXISTS "${MEADOWBY_WEB_PREFIX}/.done")
  message(FATAL_ERROR "No wasm libraries in '${MEADOWBY_WEB_PREFIX}': run ./dev web")
endif()

function(web_import target library)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${MEADOWBY_WEB_PREFIX}/lib/${library}
    INTERFACE_INCLUDE_DIRECTORIES "${MEADOWBY_WEB_PREFIX}/include;${MEADOWBY_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
web_import(SDL2::SDL2 libSDL2.a)
web_import(web_freetype libfreetype.a)
web_import(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 web_freetype)
web_import(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
web_import(SQLite::SQLite3 libsqlite3.a)
web_import(PkgConfig::SODIUM libsodium.a)

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(COPY /usr/include/nlohmann /usr/include/fmt DESTINATION ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_headers}
  INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${web_headers}
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# No threads in the page: the store writes and sounds are made on the main thread.
add_compile_definitions(MEADOWBY_NO_THREADS=1)
# The routines use <experimental/coroutine> there, which clang 14 marks as going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
