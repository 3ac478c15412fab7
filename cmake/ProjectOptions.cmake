# One place for the compiler options every target of the game shares.
option(WYRMDELVE_WERROR "Treat compiler warnings as errors" OFF)
option(WYRMDELVE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(WYRMDELVE_FUZZ "Build the libFuzzer targets under fuzz/ (needs clang; implies the sanitizers)" OFF)
if(WYRMDELVE_FUZZ)
    set(WYRMDELVE_SANITIZE ON)
endif()

function(wyrmdelve_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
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
