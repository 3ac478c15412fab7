# One place for the compiler options every target of the game shares.
option(WYRMDELVE_WERROR "Treat compiler warnings as errors" OFF)
option(WYRMDELVE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(WYRMDELVE_FUZZ "Build the libFuzzer targets under fuzz/ (needs clang; implies the sanitizers)" OFF)
if(WYRMDELVE_FUZZ)
    set(WYRMDELVE_SANITIZE ON)
endif()
# The program is built as Debian builds its own packages: string and memory
# functions that check their buffers' sizes (_FORTIFY_SOURCE, which needs the
# optimiser, so Debug builds go without), a guard on the stack, a position-
# independent program and its relocations read-only before it starts (full
# RELRO). The browser's build has none of these.
option(WYRMDELVE_HARDEN "Build with the hardening flags Debian's packages use" ON)
if(WYRMDELVE_HARDEN AND NOT EMSCRIPTEN)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

function(wyrmdelve_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
    if(WYRMDELVE_HARDEN AND NOT EMSCRIPTEN)
        target_compile_options(${target} PRIVATE -fstack-protector-strong
            "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
        # Only a program or shared library is linked; a static one ignores it.
        target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
    endif()
    if(WYRMDELVE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(WYRMDELVE_SANITIZE)
        target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=all)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
    if(WYRMDELVE_FUZZ)
        # Coverage for libFuzzer in every library a fuzz target links.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()
