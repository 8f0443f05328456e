# Helpers shared by every module's CMakeLists.txt.

# ka_add_test(<name> SOURCES <files...> LIBS <targets...> [RESOURCE_LOCK <name>] [SHUFFLED_TIMEOUT <s>])
# A GoogleTest executable run by CTest (with the test registry of testing/ at hand).
# Test binaries live outside the program folder.
# Tests that share a RESOURCE_LOCK (e.g. "xserver" for the X11 tests) never run at once.
# Each test runs in a process of its own; besides, <name>.shuffled (label "shuffled")
# runs the whole executable in one process in an order drawn from the clock, so that
# a test relying on what an earlier one left behind fails. gtest prints the seed:
# `<name> --gtest_shuffle --gtest_random_seed=<seed>` replays the order.
# `ctest -LE shuffled` skips these runs, `ctest -L shuffled` runs only them.
# SHUFFLED_TIMEOUT (seconds, default 300) bounds the whole run.
function(ka_add_test name)
  if(NOT KA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "RESOURCE_LOCK;SHUFFLED_TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} katesting_registry GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(lock)
  if(T_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "KA_BIN_DIR=${KA_BIN_DIR}" ${lock} DISCOVERY_TIMEOUT 60)
  if(NOT T_SHUFFLED_TIMEOUT)
    set(T_SHUFFLED_TIMEOUT 300)
  endif()
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(${name}.shuffled PROPERTIES ENVIRONMENT "KA_BIN_DIR=${KA_BIN_DIR}" ${lock}
    LABELS shuffled TIMEOUT ${T_SHUFFLED_TIMEOUT})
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
