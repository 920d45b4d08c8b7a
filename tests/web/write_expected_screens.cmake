# Runs the expected_screens program under node and keeps what it writes.
# Run as: cmake -DNODE=<node> -DPROGRAM=<expected_screens.js> -DOUT=<file> -P <this file>
execute_process(COMMAND ${NODE} ${PROGRAM} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "expected_screens failed: ${result}")
endif()
