# cmake -DEXECUTABLE=<test executable> -DOUTPUT=<file> -DLIST=<variable> -P list_tests.cmake
# Run by the build once the executable is linked, for a test executable whose tests CTest does not discover
# one by one: writes its tests ("Suite.Name") into <file> as set(<variable> ...), for the time limit of its
# runs and the check of its tests' names.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/test_listing.cmake)
ka_list_tests("${EXECUTABLE}" tests error)
if(error)
  message(FATAL_ERROR "${error}")
endif()
file(WRITE "${OUTPUT}.new" "set(${LIST} [==[${tests}]==])\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
