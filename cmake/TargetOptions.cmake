# One place for the compiler settings every target of ours gets: the same warnings, warnings as
# errors, and (on the native test build) the address and undefined-behaviour sanitizers.

option(KERIMO_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)

function(kerimo_target_options target)
    target_compile_features(${target} PUBLIC cxx_std_17)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor -Wold-style-cast
        -Woverloaded-virtual -Werror)
    if(KERIMO_SANITIZE)
        target_compile_options(${target} PUBLIC
            -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()
