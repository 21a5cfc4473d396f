# The page: meadowby.html (+ .js, .wasm, .data) from the game, its shell and the files it reads
# (settings and the fonts, preloaded into the page's file system), and the bare page the game's
# download and first frame are measured against.
set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)
set(fonts /usr/share/fonts/truetype/dejavu)
set(web_link_options -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 -sFETCH=1 -sFORCE_FILESYSTEM=1
  -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]
  -sENVIRONMENT=web
  # WebGL extensions are enabled only when asked for (SDL's renderer asks for none): enabling
  # every one at the context's creation cost about 40 ms of the first frame.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # SDL's audio calls these from its own JavaScript; the port build would have asked for them
  # (listed in a file: a '$' does not survive CMake and the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/sdl_library_funcs.json)
# SHELL: keeps CMake from merging the repeated --preload-file flags into one.
target_link_options(meadowby PRIVATE ${web_link_options}
  "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/storage.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/game/assets"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
set_target_properties(meadowby PROPERTIES SUFFIX .html
  LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/storage.js")

add_executable(bare_sdl_page ${CMAKE_SOURCE_DIR}/tools/web/bare_sdl_page.cpp)
target_link_libraries(bare_sdl_page PRIVATE SDL2::SDL2)
target_link_options(bare_sdl_page PRIVATE -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0)
set_target_properties(bare_sdl_page PROPERTIES SUFFIX .html)

# The browser's web client against the test server (tools/web/web_test.mjs).
add_executable(fetch_check ${CMAKE_SOURCE_DIR}/tools/web/fetch_check.cpp)
target_link_libraries(fetch_check PRIVATE mb_net)
target_link_options(fetch_check PRIVATE -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0)
set_target_properties(fetch_check PROPERTIES SUFFIX .html)
