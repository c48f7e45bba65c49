# Building again never overwrites a player's rankings: a ranking file changed in the release folder
# stays as it is when the build's ranking step runs again. The file is put back afterwards.
# cmake -DBUILD_DIR=<build> -DRELEASE_DIR=<release folder> -DWORK=<scratch> -P ...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ranking ${RELEASE_DIR}/tyuu.pod)

function(build_ranking_files)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ranking_files
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "building ranking_files failed:\n${output}")
    endif()
endfunction()

build_ranking_files()
file(COPY_FILE ${ranking} ${WORK}/tyuu.pod.before)
set(players "a player's rankings")
file(WRITE ${ranking} ${players})
build_ranking_files()
file(READ ${ranking} after)
file(COPY_FILE ${WORK}/tyuu.pod.before ${ranking})
if(NOT after STREQUAL players)
    message(FATAL_ERROR "the second build overwrote tyuu.pod: ${after}")
endif()
