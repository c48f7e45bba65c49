# Runs a libFuzzer target for a fixed number of inputs, starting from a fresh copy of the kept
# inputs, so that what the run adds stays in the build folder and a crash fails the test.
# cmake -DFUZZER=<binary> -DSEEDS=<folder> -DCRASHES=<folder> -DWORK=<scratch> -DRUNS=<n> -P ...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
foreach(kept IN ITEMS ${SEEDS} ${CRASHES})
    if(IS_DIRECTORY ${kept})
        file(GLOB inputs ${kept}/*)
        if(inputs)
            file(COPY ${inputs} DESTINATION ${WORK}/corpus)
        endif()
    endif()
endforeach()
execute_process(
    COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -max_len=1024 -artifact_prefix=${WORK}/artifacts/
            ${WORK}/corpus
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${WORK}/artifacts: keep it "
                        "in the target's crashes folder once fixed")
endif()
