# cmake -DLISTINGS=<discovered tests files, each ending in |> -DLISTS=<listed tests files (list_tests.cmake), each
#       ending in |> -DEXECUTABLES=<test executables, each ending in |> -P parameterised_names.cmake
# Every parameterised test is named by its case: a name that is only the
# case's index (what a suite without a name generator gets) is an error, as
# the index changes whenever a case is added before it and says nothing of
# what the case tries. The names come from the listings the build made of
# its executables (its discovery of their tests, or its list of them), and
# from any other executable's own listing (--gtest_list_tests).
set(named_by_index "")
# A test "Suite.Name" of the executable (or listing) `from`: flagged when its suite is parameterised
# ("Prefix/Suite") and the test is named by the index alone ("Name/3").
function(check_name suite test from)
  if(suite MATCHES "/" AND test MATCHES "^[^/]+/[0-9]+$")
    set(named_by_index "${named_by_index}  ${suite}.${test} (${from})\n" PARENT_SCOPE)
  endif()
endfunction()

string(REPLACE "|" ";" listings "${LISTINGS}")
foreach(listing IN LISTS listings)
  if(listing STREQUAL "")
    continue()
  endif()
  if(NOT EXISTS "${listing}")
    message(SEND_ERROR "${listing}: the build's discovery left no listing of its tests")
    continue()
  endif()
  file(STRINGS "${listing}" filters REGEX "^add_test\\(")
  foreach(line IN LISTS filters)
    if(line MATCHES "--gtest_filter=([^.]+)\\.([^] ]+)\\]")
      check_name("${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "${listing}")
    endif()
  endforeach()
endforeach()

string(REPLACE "|" ";" lists "${LISTS}")
foreach(list IN LISTS lists)
  if(list STREQUAL "")
    continue()
  endif()
  if(NOT EXISTS "${list}")
    message(SEND_ERROR "${list}: the build left no list of its tests")
    continue()
  endif()
  file(READ "${list}" text)
  if(text MATCHES "\\[==\\[(.*)\\]==\\]")
    set(names "${CMAKE_MATCH_1}")
    foreach(name IN LISTS names)
      if(name MATCHES "^([^.]+)\\.(.+)$")
        check_name("${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "${list}")
      endif()
    endforeach()
  endif()
endforeach()

string(REPLACE "|" ";" executables "${EXECUTABLES}")
foreach(exe IN LISTS executables)
  if(exe STREQUAL "")
    continue()
  endif()
  execute_process(COMMAND "${exe}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result
                  ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "${exe} cannot list its tests (${result})")
    continue()
  endif()
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.")  # a suite: "Suite." or "Prefix/Suite."
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[^ ]")
      set(suite "")
    elseif(suite AND line MATCHES "^  ([^ ]+)( |$)")
      check_name("${suite}" "${CMAKE_MATCH_1}" "${exe}")
    endif()
  endforeach()
endforeach()
if(named_by_index)
  message(FATAL_ERROR "Parameterised tests named by their index; give their suites a name generator:\n"
                      "${named_by_index}")
endif()
