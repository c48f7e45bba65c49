# The browser build (the web preset): the portable core alone (play field, scenes, display logic,
# files, replays and the music library's portable part) as WebAssembly with Debian's Emscripten,
# its tests run under node, and the page (game/web) that plays it, as a static site in site/.

# em++ runs its JavaScript tools with node, which finds Debian's acorn only through NODE_PATH, and
# runs on whatever python3 comes first on PATH unless told. The preset sets both for configuring;
# these launchers set them for every compile, link and archive of the build as well.
set(kerimo_web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    EMSDK_PYTHON=${Python3_EXECUTABLE})
set(CMAKE_CXX_COMPILER_LAUNCHER ${kerimo_web_env} ${CMAKE_CXX_COMPILER_LAUNCHER})
set(CMAKE_CXX_LINKER_LAUNCHER ${kerimo_web_env})
list(JOIN kerimo_web_env " " kerimo_web_env_line)
set(CMAKE_CXX_ARCHIVE_CREATE "${kerimo_web_env_line} <CMAKE_AR> qc <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "${kerimo_web_env_line} <CMAKE_AR> q <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "${kerimo_web_env_line} <CMAKE_RANLIB> <TARGET>")

if(KERIMO_TESTS)
    enable_testing()
endif()

# The pictures and sounds, made by Python on the build machine as for the native builds, and the
# manual.
add_subdirectory(assets)
add_subdirectory(launcher)

# What only a native program of ours can make (the shipped demo replays, played by
# tools/demos/make_demo_replays): this same source tree configured once more for the build
# machine, in native/, with the host's compiler and nothing of the tests, and only the targets
# named in KERIMO_WEB_NATIVE_TARGETS built there. A part of the build that needs another adds its
# target to that list and takes its outputs from KERIMO_WEB_NATIVE_DIR (they are the byproducts
# listed in KERIMO_WEB_NATIVE_OUTPUTS), after web_native_tools.
include(HostTool)
set(KERIMO_WEB_NATIVE_DIR ${CMAKE_BINARY_DIR}/native)
set(KERIMO_WEB_NATIVE_TARGETS demo_replays)
set(KERIMO_WEB_DEMOS ${KERIMO_WEB_NATIVE_DIR}/assets/demo-hard.krp
    ${KERIMO_WEB_NATIVE_DIR}/assets/demo-normal.krp ${KERIMO_WEB_NATIVE_DIR}/assets/demo-easy.krp)
set(KERIMO_WEB_NATIVE_OUTPUTS ${KERIMO_WEB_DEMOS})
set(native_builds)
foreach(target IN LISTS KERIMO_WEB_NATIVE_TARGETS)
    list(APPEND native_builds COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${target})
endforeach()
ExternalProject_Add(web_native_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${KERIMO_WEB_NATIVE_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${KERIMO_HOST_CXX} -DKERIMO_TESTS=OFF
               -DKERIMO_SANITIZE=OFF -DKERIMO_SDL=OFF
    BUILD_COMMAND ${native_builds}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${KERIMO_WEB_NATIVE_OUTPUTS})
# The music library's portable part, and the six calls' declarations the game binds.
add_subdirectory(kbgm32)
add_subdirectory(game)
# The texts' glyphs, rendered by SDL2_ttf on the build machine exactly as kerimo2 renders them
# (tools/glyph_atlas), from the font kerimo2 uses.
include(ShippedFont)
kerimo_host_tool(glyph_atlas_tool SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/glyph_atlas
                 PROGRAM make_glyph_atlas)
# Among the data the page loads into the game's file system before it starts.
set(KERIMO_GLYPH_ATLAS ${KERIMO_WEB_DATA}/glyphs.bin)
add_custom_command(
    OUTPUT ${KERIMO_GLYPH_ATLAS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KERIMO_WEB_DATA}
    COMMAND ${glyph_atlas_tool_PROGRAM} ${KERIMO_TEXT_FONT} ${KERIMO_GLYPH_ATLAS}
    DEPENDS glyph_atlas_tool ${glyph_atlas_tool_PROGRAM} ${KERIMO_TEXT_FONT}
    COMMENT "The texts' glyph atlas"
    VERBATIM)
add_custom_target(glyph_atlas ALL DEPENDS ${KERIMO_GLYPH_ATLAS})
kerimo_web_data(${KERIMO_GLYPH_ATLAS})
add_dependencies(kerimo2_web glyph_atlas)

# The page's data, once every part of the build has named its files.
kerimo_finish_web_data()

if(KERIMO_TESTS)
    # The game without a window (the recording platform, board pictures, random games) and the
    # core's unit tests under node.
    add_subdirectory(headless)
    add_subdirectory(tests/web)
    # The scenario runner fieldsim on the golden scenarios. nlohmann-json is header-only; its headers
    # are copied into the build, since Debian's /usr/include as a whole must not reach em++.
    find_path(KERIMO_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(COPY ${KERIMO_NLOHMANN_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web_include)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                               ${CMAKE_BINARY_DIR}/web_include)
    add_subdirectory(tools/fieldsim)
endif()
