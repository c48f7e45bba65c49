# Runs FIELDSIM on SCENARIO and fails unless the plain output names its keys in the documented
# order: the top level, the state, every cell, the settle flags and the game context.
execute_process(COMMAND ${FIELDSIM} ${SCENARIO} RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "exit code ${code}")
endif()

set(cell_keys code flown moved triggered launched x y)
set(wanted state phase interval seed board)
foreach(i RANGE 1 96)
    list(APPEND wanted ${cell_keys})
endforeach()
list(APPEND wanted next)
foreach(i RANGE 1 3)
    list(APPEND wanted ${cell_keys})
endforeach()
list(APPEND wanted trio needSpawn paused controlsLive score popped chain pieceCount speedUps
    fastDrop settle compacted reacted context difficulty lastScore lastPopped currentScene log
    results)

# Every object key is a quoted word followed by a colon; event names are never followed by one.
string(REGEX MATCHALL "\"[A-Za-z]+\"[ \t\r\n]*:" found "${out}")
set(got "")
foreach(key IN LISTS found)
    string(REGEX REPLACE "\"([A-Za-z]+)\".*" "\\1" key "${key}")
    list(APPEND got ${key})
endforeach()
if(NOT got STREQUAL wanted)
    list(JOIN got " " got_text)
    list(JOIN wanted " " wanted_text)
    message(FATAL_ERROR "keys out of order\ngot:    ${got_text}\nwanted: ${wanted_text}")
endif()
