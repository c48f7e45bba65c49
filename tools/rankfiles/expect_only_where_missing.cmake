# make_rank_files puts all three ranking files, ten empty rows each, into a folder that has none,
# never replaces one that exists, and never writes through a link.
# cmake -DTOOL=<make_rank_files> -DWORK=<scratch folder> -P expect_only_where_missing.cmake
set(names zyou.pod tyuu.pod syo.pod)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_tool)
    execute_process(COMMAND ${TOOL} ${WORK} RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "make_rank_files ${WORK} failed: ${result}")
    endif()
endfunction()

# Ten empty rows: 590 bytes, each the stored form of a zero byte, which the shift makes non-zero.
function(expect_empty_table name)
    file(SIZE ${WORK}/${name} size)
    if(NOT size EQUAL 590)
        message(FATAL_ERROR "${name}: ${size} bytes, wanted 590")
    endif()
    file(READ ${WORK}/${name} content HEX)
    string(SUBSTRING ${content} 0 2 stored_zero)
    string(REPEAT ${stored_zero} 590 wanted)
    if(stored_zero STREQUAL "00" OR NOT content STREQUAL wanted)
        message(FATAL_ERROR "${name} is not 590 equal non-zero bytes:\n${content}")
    endif()
endfunction()

run_tool()
foreach(name IN LISTS names)
    expect_empty_table(${name})
endforeach()

# A player's rankings stay; a file that went missing comes back.
set(players "a player's rankings")
file(WRITE ${WORK}/tyuu.pod ${players})
file(REMOVE ${WORK}/syo.pod)
run_tool()
file(READ ${WORK}/tyuu.pod kept)
if(NOT kept STREQUAL players)
    message(FATAL_ERROR "tyuu.pod was overwritten: ${kept}")
endif()
expect_empty_table(syo.pod)
expect_empty_table(zyou.pod)
file(GLOB leftovers ${WORK}/*.tmp)
if(leftovers)
    message(FATAL_ERROR "left behind: ${leftovers}")
endif()

# A link left under the passing name is the tool's to remove, never to write through.
set(other "another file")
file(WRITE ${WORK}/other ${other})
file(REMOVE ${WORK}/zyou.pod)
file(CREATE_LINK other ${WORK}/zyou.pod.tmp SYMBOLIC)
run_tool()
file(READ ${WORK}/other still)
if(NOT still STREQUAL other)
    message(FATAL_ERROR "written through the link zyou.pod.tmp: ${still}")
endif()
expect_empty_table(zyou.pod)
if(EXISTS ${WORK}/zyou.pod.tmp OR IS_SYMLINK ${WORK}/zyou.pod.tmp)
    message(FATAL_ERROR "zyou.pod.tmp left behind")
endif()

# Each file made is told by its full path, also when the folder was given relative to the working
# folder (the game gives "."): the player must be able to find it.
file(REMOVE ${WORK}/zyou.pod)
get_filename_component(parent ${WORK} DIRECTORY)
get_filename_component(leaf ${WORK} NAME)
execute_process(COMMAND ${TOOL} ${leaf} WORKING_DIRECTORY ${parent} RESULT_VARIABLE result
                OUTPUT_VARIABLE told)
file(REAL_PATH ${WORK} full)
if(NOT result EQUAL 0 OR NOT told STREQUAL "make_rank_files: created ${full}/zyou.pod\n")
    message(FATAL_ERROR "made from ${parent} as ${leaf}, told: ${told} (exit ${result})")
endif()
