# One place for the compiler options every target of the game shares.
option(WYRMDELVE_WERROR "Treat compiler warnings as errors" OFF)
option(WYRMDELVE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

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
endfunction()
