# A tool of the build that must run on the build machine while the build itself makes programs for
# another one (the web build's WebAssembly): the tool's folder, a CMake project of its own, is
# configured and built with the build machine's compiler in the build folder's host_tools/<name>.
#
#   kerimo_host_tool(<name> SOURCE_DIR <folder> PROGRAM <program> [CMAKE_ARGS <arguments>...])
#
# makes a target <name> that builds it (on every build, so that a change of its sources is picked
# up; an unchanged tool costs a make run) and sets <name>_PROGRAM, the program's path, in the
# caller's scope. A custom command running the program names both in its DEPENDS.
include(ExternalProject)

set(KERIMO_HOST_CXX g++ CACHE STRING "The build machine's C++ compiler, for the build's tools")

function(kerimo_host_tool name)
    cmake_parse_arguments(PARSE_ARGV 1 tool "" "SOURCE_DIR;PROGRAM" "CMAKE_ARGS")
    set(binary_dir ${CMAKE_BINARY_DIR}/host_tools/${name})
    set(program ${binary_dir}/${tool_PROGRAM})
    ExternalProject_Add(${name}
        SOURCE_DIR ${tool_SOURCE_DIR}
        BINARY_DIR ${binary_dir}
        PREFIX ${CMAKE_BINARY_DIR}/host_tools/${name}-steps
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KERIMO_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
                   ${tool_CMAKE_ARGS}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${program})
    set(${name}_PROGRAM ${program} PARENT_SCOPE)
endfunction()
