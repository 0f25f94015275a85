# skeleton-pose prints the world vertices of region and mesh slots, in the skin --skin names:
# in meshes.json's "alt" skin the plain slot shows a linked mesh, moved by its parent's deform keys
# (half of (0, 3) at 0.5), the weighted mesh half its offset, the region on the arm its 4 corners.
# An unknown skin fails; --skin without a name is a usage error.
# cmake -DTOOL=<skeleton-pose> -DSKELETON=<json> -DATLAS=<atlas> -P vertices_and_skin.cmake
execute_process(COMMAND ${TOOL} --skin alt ${SKELETON} ${ATLAS} bend 0.5
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
set(expected "\"vertices\":{\"plain\":[-8.00000,-14.50000,8.00000,-16.00000,8.00000,16.00000,-8.00000,16.00000],"
             "\"weighted\":[10.00000,0.00000,10.00000,18.00000,18.00000,18.00000],"
             "\"box\":[26.00000,-8.00000,26.00000,8.00000,-6.00000,8.00000,-6.00000,-8.00000]}")
string(JOIN "" expected ${expected})
string(FIND "${out}" "${expected}" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "status ${status}, stdout '${out}'")
endif()
execute_process(COMMAND ${TOOL} --skin nosuch ${SKELETON} ${ATLAS} RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 1 OR NOT out STREQUAL "")
  message(FATAL_ERROR "unknown skin: status ${status}, stdout '${out}'")
endif()
execute_process(COMMAND ${TOOL} ${SKELETON} ${ATLAS} --skin RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "usage:")
  message(FATAL_ERROR "--skin without a name: status ${status}, stderr '${err}'")
endif()
