# cmake -DEXECUTABLE=<test executable> -DOUTPUT=<file> -DLIST=<variable> -P list_tests.cmake
# Run by the build once the executable is linked, for a test executable whose tests CTest does not discover
# one by one: writes its tests ("Suite.Name", as --gtest_list_tests gives them) into <file> as
# set(<variable> ...), for the time limit of its runs and the check of its tests' names.
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result
                ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} cannot list its tests (${result}):\n${errors}")
endif()
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(tests "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[^ ]")
    set(suite "")
  elseif(suite AND line MATCHES "^  ([^ ]+)( |$)")
    list(APPEND tests "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new" "set(${LIST} [==[${tests}]==])\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
