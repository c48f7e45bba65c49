# The release folder: everything a player needs beside toburo.exe, as packaging/release-files.txt
# lists it. The programs and the music library are written there by their own targets, the ranking
# files by the build's ranking step; the target `release` copies the data files from where the
# build made them and waits for the targets that make them, so that building ALL leaves a folder
# that runs as it is.
#
# To ship one more file, add one line to packaging/release-files.txt.

# The font and its licence: cmake/ShippedFont.cmake (included by the top folder).

# Where the files of each origin of the manifest are copied from.
get_filename_component(release_from_help ${KERIMO_HELP_HLP} DIRECTORY)
get_filename_component(release_from_font ${KERIMO_TEXT_FONT} DIRECTORY)
set(release_from_assets ${KERIMO_ASSET_DIR})
get_filename_component(release_from_packaging ${KERIMO_TEXT_FONT_LICENSE} DIRECTORY)

set(release_manifest ${PROJECT_SOURCE_DIR}/packaging/release-files.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${release_manifest})
file(STRINGS ${release_manifest} release_lines ENCODING UTF-8)
set(release_copies)
set(release_targets)
foreach(line IN LISTS release_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^([^ ]+) +([^ ]+) +([^ ]+)$")
        message(FATAL_ERROR "${release_manifest}: want name, origin and target: ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(origin ${CMAKE_MATCH_2})
    if(NOT CMAKE_MATCH_3 STREQUAL "-")
        list(APPEND release_targets ${CMAKE_MATCH_3})
    endif()
    if(origin STREQUAL "built" OR origin STREQUAL "ranking" OR origin STREQUAL "readme")
        continue()  # made in place by its target, or the archive's alone
    endif()
    if(NOT DEFINED release_from_${origin})
        message(FATAL_ERROR "${release_manifest}: ${name} comes from an unknown origin ${origin}")
    endif()
    set(source ${release_from_${origin}}/${name})
    add_custom_command(
        OUTPUT ${KERIMO_RELEASE_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${KERIMO_RELEASE_DIR}/${name}
        # A source made again with the same bytes leaves the copy as it is, but newer than it:
        # without the touch the copy would be made again at every build.
        COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${KERIMO_RELEASE_DIR}/${name}
        DEPENDS ${source}
        COMMENT "Release folder: ${name}"
        VERBATIM)
    list(APPEND release_copies ${KERIMO_RELEASE_DIR}/${name})
endforeach()
list(REMOVE_DUPLICATES release_targets)

add_custom_target(release ALL DEPENDS ${release_copies})
foreach(target IN LISTS release_targets)
    if(TARGET ${target})
        add_dependencies(release ${target})
    endif()
endforeach()
