# Helpers shared by every module's CMakeLists.txt.

# ka_add_shuffled_test(<executable> [WORKING_DIRECTORY <dir>] [RESOURCE_LOCK <name>]
#                      [TIMEOUT <s>] [ENVIRONMENT <var=value>...] [OWN_PROGRAM_FOLDER])
# <executable>.shuffled (label "shuffled") runs the whole test executable in one
# process, its tests shuffled in the order the seed KA_SHUFFLE_SEED gives, so that a
# test relying on what an earlier one left behind fails. gtest prints the seed;
# `<executable> --gtest_shuffle --gtest_random_seed=<seed>` replays the order.
# `ctest -LE shuffled` skips these runs, `ctest -L shuffled` runs only them.
# TIMEOUT (seconds, default 300) bounds the whole run. OWN_PROGRAM_FOLDER: the executable lives in a
# program folder and runs from a private copy of it (KA_OWN_PROGRAM_FOLDER).
# Every test executable that goes through here, links the dialog manager
# (w32controls) and lies outside platform/ and testing/ also checks every dialog
# it shows against the text rules of testing/ (katesting_shown_dialogs): a fault
# fails the test that showed the dialog.
# The order of the shuffled runs: one fixed seed, so that a run can be repeated
# exactly; 0 takes a new order from the clock each run.
set(KA_SHUFFLE_SEED 5 CACHE STRING "gtest seed of the shuffled whole-executable runs (0: from the clock)")

# Runs a test executable of a program folder from a private copy of that folder, as the command of a test:
# add_test(NAME <name> COMMAND ${KA_OWN_PROGRAM_FOLDER} $<TARGET_FILE:<executable>> [arguments...])
# What the running program writes beside itself then reaches no other test.
set(KA_OWN_PROGRAM_FOLDER ${CMAKE_CURRENT_LIST_DIR}/../testing/own_program_folder.sh ${CMAKE_CURRENT_LIST_DIR}/../data)

function(ka_add_shuffled_test exe)
  if(NOT KA_TESTS)
    return()
  endif()
  cmake_parse_arguments(S "OWN_PROGRAM_FOLDER" "WORKING_DIRECTORY;RESOURCE_LOCK;TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT S_WORKING_DIRECTORY)
    set(S_WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 300)
  endif()
  set(command ${exe})
  if(S_OWN_PROGRAM_FOLDER)
    set(command ${KA_OWN_PROGRAM_FOLDER} $<TARGET_FILE:${exe}>)
  endif()
  add_test(NAME ${exe}.shuffled COMMAND ${command} --gtest_shuffle --gtest_random_seed=${KA_SHUFFLE_SEED}
    WORKING_DIRECTORY ${S_WORKING_DIRECTORY})
  set_tests_properties(${exe}.shuffled PROPERTIES LABELS shuffled TIMEOUT ${S_TIMEOUT}
    ENVIRONMENT "KA_BIN_DIR=${KA_BIN_DIR}")
  if(S_ENVIRONMENT)
    set_property(TEST ${exe}.shuffled APPEND PROPERTY ENVIRONMENT ${S_ENVIRONMENT})
  endif()
  if(S_RESOURCE_LOCK)
    set_tests_properties(${exe}.shuffled PROPERTIES RESOURCE_LOCK ${S_RESOURCE_LOCK})
  endif()
  set_property(GLOBAL APPEND PROPERTY KA_TEST_EXECUTABLES ${exe})
  get_property(deferred GLOBAL PROPERTY KA_SHOWN_DIALOGS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY KA_SHOWN_DIALOGS_DEFERRED ON)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _ka_check_shown_dialogs)")
  endif()
endfunction()

# ka_add_test(<name> SOURCES <files...> LIBS <targets...> [RESOURCE_LOCK <name>] [SHUFFLED_TIMEOUT <s>])
# A GoogleTest executable run by CTest (with the test registry of testing/ at hand).
# Test binaries live outside the program folder.
# Tests that share a RESOURCE_LOCK (e.g. "xserver" for the X11 tests) never run at once.
# Each test runs in a process of its own; besides, the whole executable runs
# shuffled in one process (ka_add_shuffled_test, bounded by SHUFFLED_TIMEOUT).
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
  # A parameterised test is named by its case alone (its suite's name generator), not by its parameter's value.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "KA_BIN_DIR=${KA_BIN_DIR}" ${lock} DISCOVERY_TIMEOUT 60)
  ka_add_shuffled_test(${name} ${lock} TIMEOUT ${T_SHUFFLED_TIMEOUT})
endfunction()

# Once every folder has defined its targets: the test executables that show the
# program's dialogs get the check of every dialog shown.
function(_ka_check_shown_dialogs)
  if(NOT TARGET katesting_shown_dialogs)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY KA_TEST_EXECUTABLES)
  foreach(test IN LISTS tests)
    get_target_property(dir ${test} SOURCE_DIR)
    if(dir MATCHES "^${CMAKE_SOURCE_DIR}/(platform|testing)/")
      continue()
    endif()
    ka_find_link(${test} w32controls library via)
    if(library)
      target_link_libraries(${test} PRIVATE katesting_shown_dialogs)
    endif()
  endforeach()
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
