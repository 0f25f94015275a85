# skeleton-pose refuses every time that is not a whole finite number: usage on stderr, status 2,
# nothing on stdout. A good time is printed as a pose, for contrast.
# cmake -DTOOL=<skeleton-pose> -DSKELETON=<json> -DATLAS=<atlas> -P bad_times.cmake
foreach(time abc "" 0.5x nan inf -inf 1e40)
  execute_process(COMMAND ${TOOL} ${SKELETON} ${ATLAS} run 0.1 run ${time}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "usage:")
    message(FATAL_ERROR "time '${time}': status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} ${SKELETON} ${ATLAS} run 1.25 RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "\"time\":1.25,")
  message(FATAL_ERROR "time 1.25: status ${status}, stdout '${out}'")
endif()
