# cmake -DEXECUTABLES=<test executables, each ending in |> -P parameterised_names.cmake
# Every parameterised test is named by its case: a name that is only the
# case's index (what a suite without a name generator gets) is an error, as
# the index changes whenever a case is added before it and says nothing of
# what the case tries.
set(named_by_index "")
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
    if(line MATCHES "^([^ #]+/[^ #]+\\.)")  # a parameterised suite: "Prefix/Suite."
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[^ ]")
      set(suite "")
    elseif(suite AND line MATCHES "^  ([^ ]+/[0-9]+)( |$)")
      string(APPEND named_by_index "  ${suite}${CMAKE_MATCH_1} (${exe})\n")
    endif()
  endforeach()
endforeach()
if(named_by_index)
  message(FATAL_ERROR "Parameterised tests named by their index; give their suites a name generator:\n"
                      "${named_by_index}")
endif()
