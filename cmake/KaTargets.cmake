# Helpers shared by every module's CMakeLists.txt.

# ka_add_shuffled_test(<executable> [WORKING_DIRECTORY <dir>] [RUN_SERIAL]
#                      [TIMEOUT <s>] [SECONDS_PER_TEST <s>] [ENVIRONMENT <var=value>...]
#                      [OWN_PROGRAM_FOLDER] [NAME <name> [SHARDS <n>]])
# The whole test executable in one process, its tests shuffled in the order the seed KA_SHUFFLE_SEED
# gives, so that a test relying on what an earlier one left behind fails. gtest prints the seed;
# `<executable> --gtest_shuffle --gtest_random_seed=<seed>` replays the order.
# Without NAME it is a second run of an executable whose tests also run one by one (ka_add_test):
# <executable>.shuffled, with the label "shuffled" (`ctest -LE shuffled` skips these second runs,
# `ctest -L shuffled` runs only them). With NAME it is the executable's only run, named <name>; SHARDS
# splits it into <n> processes that run at once, <name>.1 to <name>.<n>, each with its part of the
# tests (gtest's sharding), shuffled.
# The time limit of the run, or of each shard, catches a hang, never a slow machine: TIMEOUT seconds
# (default 300), or SECONDS_PER_TEST (default 30) for each test the run holds when that is more, times
# KA_TEST_TIME_SCALE from the environment of the run (default 1; cmake/ctest/time_limit.cmake). The limit is also
# the run's COST: in a build tree that holds no times of earlier runs, CTest starts the longest runs first. The tests
# are those ka_add_test discovered, or else those the build lists once the executable is linked. The run
# is defined as CTest loads the tests, once those are known: its properties are given here, not by
# set_tests_properties.
# OWN_PROGRAM_FOLDER: the executable lives in a program folder and runs from a private copy of it
# (KA_OWN_PROGRAM_FOLDER). RUN_SERIAL: no other test runs beside it.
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
set(KA_TIME_LIMIT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ctest/time_limit.cmake)
# The SECONDS_PER_TEST of a whole run whose every test starts the whole program in the test's process.
set(KA_PROGRAM_TEST_SECONDS 240)

function(ka_add_shuffled_test exe)
  if(NOT KA_TESTS)
    return()
  endif()
  cmake_parse_arguments(S "OWN_PROGRAM_FOLDER;RUN_SERIAL"
    "WORKING_DIRECTORY;TIMEOUT;SECONDS_PER_TEST;NAME;SHARDS" "ENVIRONMENT" ${ARGN})
  if(NOT S_WORKING_DIRECTORY)
    set(S_WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 300)
  endif()
  if(NOT S_SECONDS_PER_TEST)
    set(S_SECONDS_PER_TEST 30)
  endif()
  set(command $<TARGET_FILE:${exe}>)
  if(S_OWN_PROGRAM_FOLDER)
    set(command ${KA_OWN_PROGRAM_FOLDER} $<TARGET_FILE:${exe}>)
  endif()
  list(APPEND command --gtest_shuffle --gtest_random_seed=${KA_SHUFFLE_SEED})
  set(properties WORKING_DIRECTORY ${S_WORKING_DIRECTORY})
  if(S_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  # The run's tests: those ka_add_test discovered, or else those the build lists.
  get_property(discovered GLOBAL PROPERTY KA_DISCOVERED_TESTS)
  if(exe IN_LIST discovered)
    set(tests - ${exe}_TESTS)
  else()
    get_property(listed GLOBAL PROPERTY KA_TEST_LIST_${exe})
    if(NOT listed)
      set(listed ${CMAKE_CURRENT_BINARY_DIR}/${exe}_listed_tests.cmake)
      add_custom_command(TARGET ${exe} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${exe}> -DOUTPUT=${listed} -DLIST=${exe}_LISTED_TESTS
          -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ctest/list_tests.cmake
        BYPRODUCTS ${listed} VERBATIM)
      set_property(GLOBAL PROPERTY KA_TEST_LIST_${exe} ${listed})
    endif()
    set(tests ${listed} ${exe}_LISTED_TESTS)
  endif()
  set(limit ${S_TIMEOUT} ${S_SECONDS_PER_TEST} ${tests})
  if(S_NAME AND S_SHARDS)
    math(EXPR last "${S_SHARDS} - 1")
    foreach(shard RANGE ${last})
      math(EXPR number "${shard} + 1")
      _ka_add_test_at_load(${S_NAME}.${number} "${command}" "${properties}"
        "KA_BIN_DIR=${KA_BIN_DIR};GTEST_TOTAL_SHARDS=${S_SHARDS};GTEST_SHARD_INDEX=${shard};${S_ENVIRONMENT}"
        "${limit}" ${S_SHARDS})
    endforeach()
  elseif(S_NAME)
    _ka_add_test_at_load(${S_NAME} "${command}" "${properties}" "KA_BIN_DIR=${KA_BIN_DIR};${S_ENVIRONMENT}"
      "${limit}" 1)
  else()
    _ka_add_test_at_load(${exe}.shuffled "${command}" "${properties};LABELS;shuffled"
      "KA_BIN_DIR=${KA_BIN_DIR};${S_ENVIRONMENT}" "${limit}" 1)
  endif()
  _ka_test_executable(${exe})
endfunction()

# A test executable of the suite: its dialogs checked (_ka_check_shown_dialogs), its test names listed.
function(_ka_test_executable exe)
  set_property(GLOBAL APPEND PROPERTY KA_TEST_EXECUTABLES ${exe})
  get_property(deferred GLOBAL PROPERTY KA_SHOWN_DIALOGS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY KA_SHOWN_DIALOGS_DEFERRED ON)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _ka_check_shown_dialogs)")
  endif()
endfunction()

# A test that CTest defines as it loads the tests of this folder, after the tests ka_add_test discovered,
# with its time limit worked out then: <limit> is "<seconds> <seconds per test> <list file> <list variable>"
# (ka_time_limit; the list file, read first, is "-" for discovered tests), split over <shards> runs. The
# command may hold generator expressions; the properties and environment are lists.
function(_ka_add_test_at_load name command properties environment limit shards)
  list(FILTER environment EXCLUDE REGEX "^$")
  list(POP_FRONT limit seconds per_test list_file list_var)
  set(text "include([==[${KA_TIME_LIMIT_SCRIPT}]==])\n")
  if(NOT list_file STREQUAL "-")
    string(APPEND text "include([==[${list_file}]==] OPTIONAL)\n")
  endif()
  string(APPEND text "ka_time_limit(limit ${seconds} ${per_test} \"${list_var}\" ${shards})\n")
  string(APPEND text "add_test([==[${name}]==]")
  foreach(part IN LISTS command)
    string(APPEND text " [==[${part}]==]")
  endforeach()
  string(APPEND text ")\nset_tests_properties([==[${name}]==] PROPERTIES TIMEOUT \${limit} COST \${limit}")
  string(APPEND text " ENVIRONMENT [==[${environment}]==]")
  while(properties)
    list(POP_FRONT properties property value)
    string(APPEND text " ${property} [==[${value}]==]")
  endwhile()
  string(APPEND text ")\n")
  string(MAKE_C_IDENTIFIER "${name}" file)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/ka_tests/${file}.cmake)
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# Each test of <list var> (the tests gtest_discover_tests found) may take KA_TEST_SECONDS (a hang's limit, times
# KA_TEST_TIME_SCALE as CTest loads the tests: ka_time_limit). <cost>, when given, is the seconds a test may
# take in the usual run (a start of the whole program): CTest starts the costliest tests first.
set(KA_TEST_SECONDS 1500)
function(ka_limit_discovered_tests list_var)
  set(cost)
  if(ARGC GREATER 1)
    set(cost " COST ${ARGV1}")
  endif()
  string(MAKE_C_IDENTIFIER "${list_var}" file)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/ka_tests/${file}_each.cmake)
  file(GENERATE OUTPUT ${file} CONTENT "include([==[${KA_TIME_LIMIT_SCRIPT}]==])
ka_time_limit(limit ${KA_TEST_SECONDS} 0 \"\" 1)
if(${list_var})
  set_tests_properties(\${${list_var}} PROPERTIES TIMEOUT \${limit}${cost})
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# ka_add_test(<name> SOURCES <files...> LIBS <targets...> [SHUFFLED_TIMEOUT <s>]
#             [NO_SHUFFLED_RUN])
# A GoogleTest executable run by CTest (with the test registry of testing/ at hand).
# Test binaries live outside the program folder.
# Tests on X11 start private servers of their own (katesting_xvfb), so they run beside each other.
# Each test runs in a process of its own (bounded by KA_TEST_SECONDS); besides, the whole executable runs
# shuffled in one process (ka_add_shuffled_test, bounded by SHUFFLED_TIMEOUT or its count of tests).
# NO_SHUFFLED_RUN: not the whole run, for an executable whose every test starts the programs it drives in
# processes (and X servers) of their own and keeps nothing in its own process for a later test: there is no
# order between its tests to shuffle, and a second run would start every program once more.
function(ka_add_test name)
  if(NOT KA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "NO_SHUFFLED_RUN" "SHUFFLED_TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} katesting_registry GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A parameterised test is named by its case alone (its suite's name generator), not by its parameter's value.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "KA_BIN_DIR=${KA_BIN_DIR}" DISCOVERY_TIMEOUT 60)
  set_property(GLOBAL APPEND PROPERTY KA_DISCOVERED_TESTS ${name})
  set(cost)
  if(T_NO_SHUFFLED_RUN)
    set(cost ${KA_PROGRAM_TEST_SECONDS})
  endif()
  ka_limit_discovered_tests(${name}_TESTS ${cost})
  # The tests the discovery found, as CMake's GoogleTest module writes them for its first discovery of a target.
  set_property(GLOBAL PROPERTY KA_TEST_LISTING_${name} "${CMAKE_CURRENT_BINARY_DIR}/${name}[1]_tests.cmake")
  if(T_NO_SHUFFLED_RUN)
    _ka_test_executable(${name})
    return()
  endif()
  ka_add_shuffled_test(${name} TIMEOUT ${T_SHUFFLED_TIMEOUT})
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
