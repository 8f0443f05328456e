# Helpers shared by every module's CMakeLists.txt.

# ka_add_test(<name> SOURCES <files...> LIBS <targets...> [RESOURCE_LOCK <name>])
# A GoogleTest executable run by CTest (with the test registry of testing/ at hand).
# Test binaries live outside the program folder.
# Tests that share a RESOURCE_LOCK (e.g. "xserver" for the X11 tests) never run at once.
function(ka_add_test name)
  if(NOT KA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} katesting_registry GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(lock)
  if(T_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "KA_BIN_DIR=${KA_BIN_DIR}" ${lock} DISCOVERY_TIMEOUT 60)
endfunction()

# ka_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# A Google Benchmark executable; not part of CTest (tools/bench runs them).
function(ka_add_benchmark name)
  if(NOT KA_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()

# ka_plugin_visibility(<target>): a plug-in, wizard or control library exports only
# the entry points it marks as exported.
function(ka_plugin_visibility target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    PREFIX "")
endfunction()
