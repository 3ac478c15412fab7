# The browser build (Emscripten), included by src/CMakeLists.txt in place of
# the terminal backend: the same layers of the game behind the web page's
# backend. It makes build-web/site/, a folder of static files to serve as
# they are.

# The game ends by throwing GameEnded, so every object must be able to catch.
# Given to the lowest layer, the option reaches every library and program
# that links it, so a new layer cannot be left out.
target_compile_options(wyrmdelve_platform PUBLIC -fexceptions)

# The web backend sits beside platform, as the curses one does on a terminal.
wyrmdelve_layer(web FOLDER platform/web LINKS wyrmdelve_telling)

# The page's games (new, continued from the browser's storage, watched from
# a recording on the disk), as the sessions are the terminal program's.
wyrmdelve_layer(web_session FOLDER web_session LINKS wyrmdelve_play wyrmdelve_web)

add_executable(wyrmdelve_browser programs/web_main.cpp)
target_link_libraries(wyrmdelve_browser PRIVATE wyrmdelve_web_session)
wyrmdelve_options(wyrmdelve_browser)

set(WEB_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set_target_properties(wyrmdelve_browser PROPERTIES
    OUTPUT_NAME wyrmdelve
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
# ASYNCIFY lets the game's blocking waits (a key, a pause, the offer of a new
# game) wait for browser events: the wasm stack is put aside and resumed, and
# the game loop stays exactly as on the terminal. The stack of a wait inside a
# fight inside a location is a few kilobytes deep; 64 KiB leaves room.
target_link_options(wyrmdelve_browser PRIVATE
    -fexceptions
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE
    -sEXPORT_NAME=startWyrmdelve
    -sENVIRONMENT=web
    -sFILESYSTEM=0
    -sEXIT_RUNTIME=0)

# The page itself: copied beside the game's .js and .wasm.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
foreach(page_file ${WEB_PAGE_FILES})
    get_filename_component(name ${page_file} NAME)
    configure_file(${page_file} ${WEB_SITE_DIR}/${name} COPYONLY)
endforeach()
