# One static library from every .cpp of the given folders, so adding a file needs no edit here.
#   qz_module(name DIRS dir... LIBS lib...)
function(qz_module name)
  cmake_parse_arguments(M "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_LIBS})
endfunction()

# One GoogleTest binary per test folder, registered with CTest.
#   qz_test(name dir lib...)
# Binaries listed in QZ_WHOLE_LEAK_CHECK skip the leak check in their one-test-per-process CTest
# runs; scripts/test.sh runs each of them whole with it instead (LeakSanitizer's thread tracer
# trips over Mesa's dynamic TLS in some short GL processes).
set(QZ_WHOLE_LEAK_CHECK test_render test_nodes test_skeleton_node test_game_framework test_game_menukit test_desktop)
function(qz_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} qz_testkit GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE QZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             QZ_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  include(GoogleTest)
  if(name IN_LIST QZ_WHOLE_LEAK_CHECK)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
