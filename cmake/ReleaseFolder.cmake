# The release folder: everything a player needs beside toburo.exe, copied from where the build
# made it. The programs and the music library are written there by their own targets; the target
# `release` brings the data files and waits for those targets, so that building ALL leaves a
# folder that runs as it is.
#
# To ship one more file, add one line to `release_files` (or to `release_targets` for a program).

set(release_files
    ${KERIMO_ASSET_DIR}/music1.mid
    ${KERIMO_ASSET_DIR}/music2.mid
    ${KERIMO_ASSET_DIR}/Clap.wav
    ${KERIMO_HELP_HLP}
    ${KERIMO_HELP_HTML})
# Targets that write their file into ${KERIMO_RELEASE_DIR} themselves, or make the files above.
set(release_targets toburo pelbo kbgm32 sound manual)

set(release_copies)
foreach(source IN LISTS release_files)
    get_filename_component(name ${source} NAME)
    add_custom_command(
        OUTPUT ${KERIMO_RELEASE_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${KERIMO_RELEASE_DIR}/${name}
        DEPENDS ${source}
        COMMENT "Release folder: ${name}"
        VERBATIM)
    list(APPEND release_copies ${KERIMO_RELEASE_DIR}/${name})
endforeach()

add_custom_target(release ALL DEPENDS ${release_copies})
foreach(target IN LISTS release_targets)
    if(TARGET ${target})
        add_dependencies(release ${target})
    endif()
endforeach()
