# The browser build (Emscripten): the same game core behind the web page's
# backend. It makes build-web/site/, a folder of static files to serve as
# they are. No curses, no tests, no packages here: the browser tests run
# from the native build against this folder.

# The game ends by throwing GameEnded, so every object must be able to catch.
foreach(library wyrmdelve_core)
    target_compile_options(${library} PUBLIC -fexceptions)
endforeach()

file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(wyrmdelve_web src/game/web_main.cpp ${WEB_BACKEND_SOURCES})
target_link_libraries(wyrmdelve_web PRIVATE wyrmdelve_core)
wyrmdelve_options(wyrmdelve_web)

set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(wyrmdelve_web PROPERTIES
    OUTPUT_NAME wyrmdelve
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
# ASYNCIFY lets the game's blocking waits (a key, a pause, the offer of a new
# game) wait for browser events: the wasm stack is put aside and resumed, and
# the game loop stays exactly as on the terminal. The stack of a wait inside a
# fight inside a location is a few kilobytes deep; 64 KiB leaves room.
target_link_options(wyrmdelve_web PRIVATE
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
