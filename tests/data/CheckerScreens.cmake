# Runs the content checker on a copy of the shipped data with the mission's screen file
# broken one way (MODE: missing or handler) and fails unless the checker exits non-zero with
# a message naming the file and the fault.
#   cmake -DCHECKER=... -DDATA=... -DWORK=... -DMODE=... -P CheckerScreens.cmake
file(REMOVE_RECURSE ${WORK})
file(COPY ${DATA}/ DESTINATION ${WORK})
if(MODE STREQUAL "missing")
    file(REMOVE ${WORK}/screens/hud.json)
    set(expected "hud.json: the file is missing")
elseif(MODE STREQUAL "handler")
    file(READ ${WORK}/screens/hud.json text)
    string(REPLACE "\"OnPause\"" "\"OnPuase\"" text "${text}")
    file(WRITE ${WORK}/screens/hud.json "${text}")
    set(expected "no handler 'OnPuase'")
else()
    message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
execute_process(COMMAND ${CHECKER} ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORK})
if(status EQUAL 0)
    message(FATAL_ERROR "the checker passed a broken hud.json (${MODE}):\n${out}")
endif()
string(FIND "${out}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not say '${expected}':\n${out}")
endif()
